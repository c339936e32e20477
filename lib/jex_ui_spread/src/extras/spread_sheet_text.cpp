// Blocks of cells read from and written as delimited text: where a text lands and whether it
// may, the cells it fills, and the lines a range writes.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_delimited_text.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/writer_target.h>
#include <jex_core/xlsx/xlsx_number_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/method.h>

#include <jex/logging/log.h>
#include <jex/types/strings.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

// Where a text goes, decided before any cell changes (0-based start, counts of lines).
struct TextLoadPlan {
    SpreadSheet::LoadResult result;
    std::vector<QStringList> rows;
    bool wholeSheet = false;
    std::int64_t startRow = 0;
    std::int64_t startColumn = 0;
    std::int64_t rowLimit = 0;
    std::int64_t columnLimit = 0;
    // Rows and columns of the text past the sheet's last, which the load leaves out.
    std::int64_t rowsPast = 0;
    std::int64_t columnsPast = 0;
};

TextLoadPlan planTextLoad(const SpreadSheet& sheet, const SpreadRange& range, const string_t& text,
                          const TextDelimiters& delimiters, bool columnTitles, bool rowTitles, bool extend,
                          bool ignoreLocks) {
    TextLoadPlan plan;
    const SpreadRange target = sheet.loopRange(range);
    plan.result.range = target;
    plan.wholeSheet = range.row1() < 0 || range.column1() < 0;
    if (!plan.wholeSheet) {
        plan.startRow = target.row1() - 1;
        plan.startColumn = target.column1() - 1;
        plan.rowLimit = target.rowsCount();
        plan.columnLimit = target.columnsCount();
    } else if (!extend) {
        // Without extending, the whole sheet keeps its size rather than shrinking to nothing.
        plan.rowLimit = sheet.maxRows();
        plan.columnLimit = sheet.maxColumns();
    }
    // A range without extending is full once its rows are read; the rest of the text is left.
    const QString all = text.q_str();
    std::int64_t dataRows = columnTitles ? -1 : 0;
    std::int64_t widest = 0;
    DelimitedTextReader reader(all, delimiters);
    while (!reader.atEnd()) {
        if (!extend && plan.rowLimit > 0 && dataRows >= plan.rowLimit)
            break;
        plan.rows.push_back(reader.nextRow());
        widest = std::max<std::int64_t>(widest, plan.rows.back().size());
        ++dataRows;
    }
    const std::int64_t dataColumns = widest - (rowTitles ? 1 : 0);
    if (dataRows <= 0 || dataColumns <= 0) {
        plan.result.error = constants::OPERATIONERROR_INPUTINVALID;
        plan.result.sourceRange = SpreadRange(0, 0, 0, 0);
        return plan;
    }
    if (extend) {
        plan.rowLimit = std::max(plan.rowLimit, dataRows);
        plan.columnLimit = std::max(plan.columnLimit, dataColumns);
    }
    // The sheet never grows past the worksheet, neither for a range nor for a whole text.
    const std::int64_t rowRoom = plan.wholeSheet ? SpreadSheet::MAX_ROWS : sheet.maxRows() - plan.startRow;
    const std::int64_t columnRoom =
        plan.wholeSheet ? SpreadSheet::MAX_COLUMNS : sheet.maxColumns() - plan.startColumn;
    plan.rowsPast = std::max<std::int64_t>(plan.rowLimit - rowRoom, 0);
    plan.columnsPast = std::max<std::int64_t>(plan.columnLimit - columnRoom, 0);
    plan.rowLimit = std::min(plan.rowLimit, rowRoom);
    plan.columnLimit = std::min(plan.columnLimit, columnRoom);
    if (plan.rowLimit <= 0 || plan.columnLimit <= 0) {
        plan.result.error = constants::OPERATIONERROR_INPUTINVALID;
        return plan;
    }
    plan.result.range = SpreadRange(target.row1(), target.column1(), plan.startRow + plan.rowLimit,
                                    plan.startColumn + plan.columnLimit);
    plan.result.sourceRange = SpreadRange(0, 0, dataRows - 1, dataColumns - 1);
    if (!plan.wholeSheet && sheet.isCrossingMerge(plan.result.range)) {
        plan.result.error = constants::OPERATIONERROR_CROSSINGMERGEDCELL;
        return plan;
    }
    if (!ignoreLocks && sheet.isLocked(plan.wholeSheet ? SpreadRange() : plan.result.range, true)) {
        plan.result.error = constants::OPERATIONERROR_CELLLOCKED;
        return plan;
    }
    plan.result.loaded = true;
    return plan;
}

// A header's automatic text for a 1-based line number.
QString autoTitle(const SpreadHeader& header, std::int64_t number) {
    if (header.autoText() == constants::AUTOTEXT_NUMBER)
        return QString::number(number);
    if (header.autoText() == constants::AUTOTEXT_LETTERS)
        return SpreadIndex::columnNumberToName(number).q_str();
    return QString();
}

QString lineTitle(const SpreadLine* line, const SpreadHeader& header, std::int64_t number) {
    if (line && !line->title().empty())
        return line->title().q_str();
    return autoTitle(header, number);
}

} // namespace

SpreadSheet::LoadResult SpreadSheet::preCheckloadText(const SpreadRange& range, const string_t& text,
                                                      const TextDelimiters& delimiters, bool columnTitles,
                                                      bool rowTitles, bool extend, bool ignoreLocks) const {
    return planTextLoad(*this, range, text, delimiters, columnTitles, rowTitles, extend, ignoreLocks).result;
}

SpreadSheet::LoadResult SpreadSheet::loadText(const SpreadRange& range, const string_t& text,
                                              const TextDelimiters& delimiters, bool columnTitles, bool rowTitles,
                                              bool keepStyles, bool extend, bool ignoreLocks, std::int64_t push,
                                              std::int64_t apiVersion, const std::function<void()>& accepted) {
    const TextLoadPlan plan =
        planTextLoad(*this, range, text, delimiters, columnTitles, rowTitles, extend, ignoreLocks);
    if (!plan.result.loaded)
        return plan.result;
    if (accepted)
        accepted();
    const SpreadRange& target = plan.result.range;
    warnLinesLeftOut("Spread.loadText", "the text", plan.rowsPast, "row", plan.startRow + plan.rowLimit);
    warnLinesLeftOut("Spread.loadText", "the text", plan.columnsPast, "column", plan.startColumn + plan.columnLimit);
    mUndoBuffer.pushRange(push | (keepStyles ? std::int64_t(UNDOPUSH_VALUEONLY) : 0), *this, target);
    if (plan.wholeSheet && (mMaxRows != plan.rowLimit || mMaxColumns != plan.columnLimit))
        allocate(plan.rowLimit, plan.columnLimit);

    std::size_t next = 0;
    if (columnTitles) {
        const QStringList& titles = plan.rows[next++];
        for (std::int64_t i = rowTitles ? 1 : 0, k = plan.startColumn;
             i < titles.size() && k < plan.startColumn + plan.columnLimit; ++i, ++k)
            if (SpreadLine* line = editColumn(k))
                line->setTitle(string_t(titles.at(int(i))));
    }
    const QStringList none;
    for (std::int64_t j = plan.startRow; j < plan.startRow + plan.rowLimit; ++j) {
        const QStringList& cells = next < plan.rows.size() ? plan.rows[next++] : none;
        int i = 0;
        if (rowTitles) {
            if (SpreadLine* line = editRow(j))
                line->setTitle(string_t(cells.isEmpty() ? QString() : cells.front()));
            i = 1;
        }
        for (std::int64_t k = plan.startColumn; k < plan.startColumn + plan.columnLimit; ++k, ++i) {
            // Label cells and, on a protected sheet, locked ones keep what they hold.
            if (isLocked(j, k, true))
                continue;
            SpreadCell* target = cell(j, k);
            if (!target)
                continue;
            if (!keepStyles)
                target->setStyle(SpreadStyleObject::CStrongRef());
            setCell(SpreadRange(), j, k, string_t(i < cells.size() ? cells.at(i) : QString()), apiVersion);
        }
    }
    if (isAutoMergeRowOrColumn(target)) {
        invalidateAutoMergeCache();
        invalidateCellStyleCache(SpreadRange());
    }
    invalidateCellContentSize(target);
    invalidateCellStyleCache(plan.wholeSheet ? SpreadRange() : target);
    return plan.result;
}

bool SpreadSheet::unmadeCellsMayBeTyped(const SpreadRange& area) const {
    const auto typed = [](const SpreadStyleObject* object) {
        return object && object->style().isSpecified(styleMask(STYLE_CELLTYPE));
    };
    if (typed(mDefaultStyle.peek()) || typed(mOddRowStyle.peek()) || typed(mEvenRowStyle.peek()))
        return true;
    // A merged or automatically merged block takes its anchor's style.
    if (mMerges.intersect(area))
        return true;
    const auto typedLine = [&typed](const SpreadLine& line) {
        return typed(line.styleRef().peek()) || line.autoMerge() != constants::AUTOMERGE_NONE;
    };
    return mRows.any(area.row1() - 1, area.row2() - 1, typedLine) ||
           mColumns.any(area.column1() - 1, area.column2() - 1, typedLine);
}

void SpreadSheet::saveText(const ActorContext& context, const SpreadRange& range,
                           const std::function<void(const QString&)>& line, const TextDelimiters& delimiters,
                           bool rawValues, bool columnTitles, bool rowTitles, bool zeroForUnchecked,
                           bool trimmed) const {
    const std::int64_t rows = range.rowsCount(), columns = range.columnsCount();
    const std::int64_t firstRow = range.row1() - 1, firstColumn = range.column1() - 1;
    const std::int64_t lastColumn = firstColumn + columns - 1;
    const auto cellText = [&](std::int64_t r, std::int64_t c) -> QString {
        const SpreadStyle& look = cellStyle(r, c);
        const bool made = isMaterialised(r, c);
        if (look.cellType == constants::CheckBox) {
            const std::int64_t state = made ? cellRef(r, c)->value().toInteger() : 0;
            if (state == 0)
                return zeroForUnchecked ? QStringLiteral("0") : QString();
            return look.threeState && state != 1 ? QStringLiteral("2") : QStringLiteral("1");
        }
        if (!rawValues)
            return text(r, c, context).q_str();
        if (!made)
            return QString();
        // A number's stored value is the one that reads back as the same double.
        const Primitive& value = cellRef(r, c)->value();
        return value.isNumber() ? storedNumberText(value.getNumber()) : value.toQString();
    };
    // A position never made writes nothing, unless a style of its lines or of the sheet makes it
    // an unchecked check box that writes "0": only then is every position of a row read.
    const bool everyPosition = zeroForUnchecked && unmadeCellsMayBeTyped(range);
    QString out;
    if (columnTitles) {
        if (rowTitles)
            out += delimiters.column;
        for (std::int64_t c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn)
                out += delimiters.column;
            appendDelimitedField(out, lineTitle(column(c), mColumnHeader, c + 1), delimiters);
        }
        out += delimiters.row;
        line(out);
    }
    QString emptyField;
    appendDelimitedField(emptyField, QString(), delimiters);
    std::vector<std::pair<std::int64_t, QString>> fields;
    std::int64_t emptyLines = 0;
    for (std::int64_t r = firstRow; r < firstRow + rows; ++r) {
        fields.clear();
        if (everyPosition) {
            for (std::int64_t c = firstColumn; c <= lastColumn; ++c)
                fields.emplace_back(c, cellText(r, c));
        } else {
            eachMadeCellOfLine(true, r, firstColumn, lastColumn,
                               [&](std::int64_t c, const SpreadCell&) { fields.emplace_back(c, cellText(r, c)); });
        }
        // A trimmed text ends each line at its last field that holds text and leaves out the
        // lines after the first at the end that hold none.
        if (trimmed) {
            while (!fields.empty() && fields.back().second.isEmpty())
                fields.pop_back();
            if (fields.empty() && !rowTitles && r > firstRow) {
                ++emptyLines;
                continue;
            }
            for (; emptyLines > 0; --emptyLines)
                line(delimiters.row);
        }
        out.clear();
        if (rowTitles) {
            appendDelimitedField(out, lineTitle(row(r), mRowHeader, r + 1), delimiters);
            out += delimiters.column;
        }
        const std::int64_t end = trimmed ? (fields.empty() ? firstColumn : fields.back().first + 1) : lastColumn + 1;
        std::int64_t c = firstColumn;
        const auto field = [&](const QString& text) {
            if (c++ > firstColumn)
                out += delimiters.column;
            if (text.isEmpty())
                out += emptyField;
            else
                appendDelimitedField(out, text, delimiters);
        };
        // The empty fields between two that hold text go in one piece.
        const auto emptyFields = [&](std::int64_t to) {
            if (c < to && c == firstColumn)
                field(QString());
            if (c < to)
                out += (delimiters.column + emptyField).repeated(int(to - c));
            c = std::max(c, to);
        };
        for (const auto& [at, text] : fields) {
            emptyFields(at);
            field(text);
        }
        emptyFields(end);
        out += delimiters.row;
        line(out);
    }
}

void SpreadSheet::saveText(const ActorContext& context, const SpreadRange& range,
                           const Reference::Local<IJEXObject>& writer, const TextDelimiters& delimiters,
                           bool rawValues, bool columnTitles, bool rowTitles, bool zeroForUnchecked) const {
    const core::WriterTarget target(writer);
    saveText(
        context, range, [&target](const QString& text) { target.write(text.toUtf8()); },
        delimiters, rawValues, columnTitles, rowTitles, zeroForUnchecked);
}

string_t SpreadSheet::getStringFromReader(const Reference::Local<IJEXObject>& reader) {
    const Engine::Invocable read =
        reader ? reader->context().engine().findInvocable(reader, core::sym(u"read"), -1) : Engine::Invocable();
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    Variant result = read.first.invoke({}, false);
    return result.isNull() ? string_t() : strings::from_utf8(*std::move(result).toBinary());
}

} // namespace jex::objects::spread
