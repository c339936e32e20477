#include <jex_ui_spread/extras/spread_model.h>

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/key_tables.h>

#include <QBrush>

#include <algorithm>

namespace jex::objects::spread {

namespace uic = jex::objects::ui::constants;

JEXSpreadModel::JEXSpreadModel(SpreadSheet& sheet, const ActorContext& context, QObject* parent)
    : QAbstractTableModel(parent), mSheet(sheet), mLook(sheet, context) {}

int JEXSpreadModel::rowCount(const QModelIndex&) const { return int(mSheet.maxRows()); }

int JEXSpreadModel::columnCount(const QModelIndex&) const { return int(mSheet.maxColumns()); }

bool JEXSpreadModel::cellSelected(const QModelIndex& index) const {
    return mSelection && mSelection->cellSelected(index) && (!mView || mView->selectionVisible());
}

namespace {
const symbol_t& spreadModelSubType(int which) {
    static const symbol_t names[] = {symbol_t::fromStringLiteral(u"Date", 4),
                                     symbol_t::fromStringLiteral(u"Integer", 7),
                                     symbol_t::fromStringLiteral(u"Number", 6),
                                     symbol_t::fromStringLiteral(u"Fixed", 5),
                                     symbol_t::fromStringLiteral(u"String", 6),
                                     symbol_t::fromStringLiteral(u"NativeString", 12)};
    return names[which];
}
enum { kModelDate, kModelInteger, kModelNumber, kModelFixed, kModelString, kModelNativeString };

// The text an editor starts from: the formula, the rich text or the value; a fixed list keeps
// only texts it holds.
QString spreadModelEditText(const SpreadSheet& sheet, const SpreadCell& cell, const SpreadStyle& style,
                            std::int64_t kind) {
    QString text;
    if (!cell.formula().empty() && sheet.allowUserFormulas())
        text = QLatin1Char('=') + cell.formula().q_str();
    else if (cell.hasHtml())
        text = cell.html().q_str();
    else
        text = cell.value().toQString();
    if (kind == 3 && !style.editable) {
        const Qt::CaseSensitivity cs = (style.selectionMode & 1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (const string_t& entry : style.list)
            if (entry.q_str().compare(text, cs) == 0)
                return text;
        return QString();
    }
    return text;
}
} // namespace

QVariant JEXSpreadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    if (mView && (mView->isCellRedrawDeferred(index) || mView->isAutoMergeCovered(index)))
        return QVariant();
    const std::int64_t row = index.row(), column = index.column();
    switch (role) {
    case Qt::EditRole: {
        const SpreadCell* cell = mLook.record(row, column);
        if (!cell)
            return QVariant();
        const SpreadStyle& style = mSheet.cellStyle(row, column);
        const std::int64_t kind = cell->editType(style.defaultEditType());
        if (kind == 4 && style.subType == spreadModelSubType(kModelDate)) {
            bool ok = false;
            const date_t date = SpreadFormatter::fromExcelSerial(cell->value(), &ok);
            return QVariant(ok ? *date : *SpreadFormatter::fromExcelSerial(0.0));
        }
        if (kind == 4 && (style.subType == spreadModelSubType(kModelInteger) ||
                          style.subType == spreadModelSubType(kModelNumber) ||
                          style.subType == spreadModelSubType(kModelFixed))) {
            bool ok = false;
            const double serial = SpreadFormatter::toExcelSerial(cell->value(), &ok);
            return ok ? serial : 0.0;
        }
        return spreadModelEditText(mSheet, *cell, style, kind);
    }
    case Qt::DisplayRole:
        if (!mLook.record(row, column))
            return QVariant();
        return mLook.displayText(row, column).q_str();
    case Qt::FontRole: {
        bool explicitFont = false;
        const QFont font = mLook.font(mSheet.cellStyle(row, column), &explicitFont);
        return explicitFont ? QVariant(font) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return mLook.alignment(row, column);
    case Qt::BackgroundRole:
        return QBrush(mLook.background(row, column, cellSelected(index)));
    case Qt::ForegroundRole:
        return QBrush(mLook.foreground(row, column, cellSelected(index)));
    default:
        return QVariant();
    }
}

bool JEXSpreadModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const std::int64_t row = index.row(), column = index.column();
    if (row < 0 || row >= mSheet.maxRows() || column < 0 || column >= mSheet.maxColumns())
        return false;
    if (role != Qt::EditRole)
        return true;
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    if (style.cellType == 2 && value.toString().isEmpty() && !(style.selectionMode & 2) &&
        std::find_if(style.list.begin(), style.list.end(), [](const string_t& e) { return e.empty(); }) ==
            style.list.end())
        return true;
    if (!storeEdit)
        return false;
    Primitive stored = SpreadSheet::qvariantToPrimitive(value);
    bool parseText = true;
    if (style.cellType == 0 || style.cellType == 2) {
        const symbol_t& sub = style.subType;
        const bool isText = stored.type() == Primitive::Type::String || stored.type() == Primitive::Type::NativeString;
        if (sub == spreadModelSubType(kModelString)) {
            stored = Primitive::String(stored.toString());
            parseText = false;
        } else if (sub == spreadModelSubType(kModelNativeString)) {
            stored = Primitive::NativeString(stored.toNativeString());
            parseText = false;
        } else if (sub == spreadModelSubType(kModelInteger) || sub == spreadModelSubType(kModelNumber) ||
                   sub == spreadModelSubType(kModelFixed)) {
            if (isText)
                stored = SpreadCell::primitive(stored.toString(), mSheet.maxTwoDigitYear(), false);
            const Primitive::Type type = stored.type();
            const bool numeric = type == Primitive::Type::Integer || type == Primitive::Type::Number ||
                                 type == Primitive::Type::Fixed;
            if (numeric && sub == spreadModelSubType(kModelInteger))
                stored = Primitive::Integer(stored.toInteger());
            else if (numeric && sub == spreadModelSubType(kModelNumber))
                stored = Primitive::Number(stored.toNumber());
            else if (numeric && sub == spreadModelSubType(kModelFixed))
                stored = Primitive::Fixed(stored.toFixed());
        }
    }
    storeEdit(row, column, stored, parseText);
    return true;
}

QVariant JEXSpreadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool columns = orientation == Qt::Horizontal;
    const SpreadLine* line = columns ? mSheet.column(section) : mSheet.row(section);
    if (!line)
        return QVariant();
    const SpreadHeader& header = columns ? mSheet.columnHeader() : mSheet.rowHeader();
    switch (role) {
    case Qt::DisplayRole:
        if (!line->title().empty() || section >= 2147483647)
            return line->title().q_str();
        switch (header.autoText()) {
        case 1: return QString::number(std::int64_t(section) + 1);
        case 2: return SpreadIndex::columnNumberToName(std::int64_t(section) + 1).q_str();
        default: return QString();
        }
    case Qt::FontRole: {
        const QFont font = mLook.scaled(line->titleFont().resolve() != 0 ? line->titleFont() : mLook.sheetFont);
        return font.resolve() != 0 ? QVariant(font) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        int flags = Qt::AlignHCenter | Qt::AlignVCenter;
        if (!columns) {
            switch (header.verticalAlignment()) {
            case 0: case 3: flags = Qt::AlignHCenter | Qt::AlignBottom; break;
            case 1: flags = Qt::AlignHCenter | Qt::AlignTop; break;
            case 2: flags = Qt::AlignHCenter | Qt::AlignVCenter; break;
            default: flags = Qt::AlignHCenter; break;
            }
        }
        if (line->displayStyle() == 3)
            flags |= Qt::TextWrapAnywhere;
        return flags;
    }
    case Qt::ForegroundRole: {
        const auto usable = [](const QColor& c) { return c.isValid() && c.rgba() != 0; };
        QColor colour = line->titleFgColor();
        if (!usable(colour))
            colour = usable(header.fgColor()) ? header.fgColor() : QColor(0, 0, 0);
        if (!usable(colour))
            return QVariant();
        colour.setAlpha(255);
        return colour;
    }
    default:
        return QVariant();
    }
}

QStringList JEXSpreadModel::mimeTypes() const {
    QStringList types = QAbstractTableModel::mimeTypes();
    if (mLook.acceptDrop & uic::DROP_STRING)
        types << QStringLiteral("text/plain");
    if (mLook.acceptDrop & uic::DROP_FILE)
        types << QStringLiteral("text/uri-list");
    if (mLook.acceptDrop & uic::DROP_OBJECT)
        types << ui::cObjectMimeType;
    return types;
}

Qt::DropActions JEXSpreadModel::supportedDropActions() const {
    const bool copy = mLook.acceptDrop & uic::DROP_COPYMODE, move = mLook.acceptDrop & uic::DROP_MOVEMODE;
    if (!copy && !move)
        return Qt::CopyAction;
    Qt::DropActions actions;
    if (copy)
        actions |= Qt::CopyAction;
    if (move)
        actions |= Qt::MoveAction;
    return actions;
}

Qt::ItemFlags JEXSpreadModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    switch (mSheet.cellStyleCellType(index.row(), index.column())) {
    case 1: case 3: case 4: result &= ~Qt::ItemIsEditable; break;
    case 0: case 2: case 255: result |= Qt::ItemIsEditable; break;
    default: break;
    }
    // Read-only, single, multiple, extended and column selection modes edit nothing.
    switch (mSheet.operationMode()) {
    case 1: case 3: case 4: case 5: case 7: result &= ~Qt::ItemIsEditable; break;
    default: break;
    }
    return result;
}

} // namespace jex::objects::spread
