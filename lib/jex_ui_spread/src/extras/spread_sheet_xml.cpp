// The sheet XML document: the whole sheet (settings, headers, selection, rows, columns, cells,
// images and theme data) as one document with the root "spread", and its loading. A loaded
// document comes from anywhere: every setting is checked against the values the sheet's script
// properties accept, sizes are capped at the worksheet limits and pictures at the image limits,
// so that no document can leave the sheet in a state its other operations do not expect. A
// document is read as a stream, element by element, into a sheet made aside: what it costs beyond
// the sheet it makes is the record being read, whatever the document's size.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_range_xml_load.h"
#include "extras/spread_xml_names.h"
#include "extras/spread_xml_stream.h"

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/writer_target.h>

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/method.h>

#include <jex/logging/log.h>

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace jex::objects::spread {

namespace {

const QString kSpread = QStringLiteral("spread");
const QString kSelectionRange = QStringLiteral("range");
const QString kImages = QStringLiteral("images");
const QString kImage = QStringLiteral("image");
const QString kImageIndex = QStringLiteral("index");
const QString kImageData = QStringLiteral("data");
const QString kTheme = QStringLiteral("theme");

using Accepts = std::function<bool(std::int64_t)>;

Accepts within(std::int64_t low, std::int64_t high) {
    return [low, high](std::int64_t v) { return v >= low && v <= high; };
}

Accepts bits(std::int64_t mask) {
    return [mask](std::int64_t v) { return (v & ~mask) == 0; };
}

// A loaded range must lie inside the sheet (unset sides span it whole).
bool insideSheet(const SpreadRange& r, std::int64_t rows, std::int64_t columns) {
    const auto fits = [](std::int64_t first, std::int64_t last, std::int64_t count) {
        return (first < 0 && last < 0) || (first >= 1 && first <= count && last <= count);
    };
    return fits(r.row1(), r.row2(), rows) && fits(r.column1(), r.column2(), columns);
}

} // namespace

struct SpreadSheet::XmlSetting {
    enum Kind { Boolean, Integer, Color, Number, Header, Style, Lock, Rows, Columns, Selection };
    QString name;
    Kind kind;
    bool SpreadSheet::*boolean = nullptr;
    std::int64_t SpreadSheet::*integer = nullptr;
    QColor SpreadSheet::*color = nullptr;
    SpreadHeader SpreadSheet::*header = nullptr;
    SpreadStyleObject::CStrongRef SpreadSheet::*style = nullptr;
    // The integers a loaded document may give; the sheet's script properties accept the same.
    Accepts accepts{};
    // An enumeration (or set of flags) refuses the whole document when out of range: a count or
    // size outside its range is only left at its default.
    bool enumerated = false;
};

const std::vector<SpreadSheet::XmlSetting>& SpreadSheet::xmlSettings() {
    using S = XmlSetting;
    const auto flag = [](const char* name, bool SpreadSheet::*field) {
        S s{QLatin1String(name), S::Boolean};
        s.boolean = field;
        return s;
    };
    const auto integer = [](const char* name, std::int64_t SpreadSheet::*field, Accepts accepts) {
        S s{QLatin1String(name), S::Integer};
        s.integer = field;
        s.accepts = std::move(accepts);
        return s;
    };
    const auto choice = [integer](const char* name, std::int64_t SpreadSheet::*field, Accepts accepts) {
        S s = integer(name, field, std::move(accepts));
        s.enumerated = true;
        return s;
    };
    const auto color = [](const char* name, QColor SpreadSheet::*field) {
        S s{QLatin1String(name), S::Color};
        s.color = field;
        return s;
    };
    const auto header = [](const char* name, SpreadHeader SpreadSheet::*field) {
        S s{QLatin1String(name), S::Header};
        s.header = field;
        return s;
    };
    const auto style = [](const char* name, SpreadStyleObject::CStrongRef SpreadSheet::*field) {
        S s{QLatin1String(name), S::Style};
        s.style = field;
        return s;
    };
    const auto other = [](const char* name, S::Kind kind) { return S{QLatin1String(name), kind}; };
    const Accepts count = [](std::int64_t v) { return v >= 0; };
    const Accepts size = [](std::int64_t v) { return v >= 1; };
    using namespace constants;
    static const std::vector<S> settings{
        choice("activeCellHighlightStyle", &SpreadSheet::m_activeCellHighlightStyle, within(0, 2)),
        flag("allowColumnMove", &SpreadSheet::m_allowColumnMove),
        flag("allowRowMove", &SpreadSheet::m_allowRowMove),
        flag("arrowsExitEditMode", &SpreadSheet::m_arrowsExitEditMode),
        choice("backColorStyle", &SpreadSheet::m_backColorStyle, within(0, 3)),
        choice("comboBoxArrowsExitEditMode", &SpreadSheet::m_comboBoxArrowsExitEditMode, within(0, 2)),
        flag("copyable", &SpreadSheet::m_copyable),
        flag("changeMade", &SpreadSheet::m_changeMade),
        header("columnHeader", &SpreadSheet::mColumnHeader),
        choice("columnHeaderClickAction", &SpreadSheet::m_columnHeaderClickAction, bits(0xF)),
        choice("cornerClickAction", &SpreadSheet::m_cornerClickAction, bits(0x8)),
        other("defaultLock", S::Lock),
        style("defaultStyle", &SpreadSheet::mDefaultStyle),
        choice("dragEnabled", &SpreadSheet::m_dragEnabled, bits(0xF)),
        choice("editEnterAction", &SpreadSheet::m_editEnterAction, within(0, 8)),
        flag("editModePermanent", &SpreadSheet::m_editModePermanent),
        flag("editModeReplace", &SpreadSheet::m_editModeReplace),
        style("evenRowStyle", &SpreadSheet::mEvenRowStyle),
        flag("showHorizontalGrid", &SpreadSheet::m_showHorizontalGrid),
        flag("showVerticalGrid", &SpreadSheet::m_showVerticalGrid),
        integer("lockColumns", &SpreadSheet::m_lockColumns, within(0, MAX_COLUMNS)),
        integer("lockRows", &SpreadSheet::m_lockRows, within(0, MAX_ROWS)),
        other("maxColumns", S::Columns),
        other("maxRows", S::Rows),
        integer("maxTwoDigitYear", &SpreadSheet::m_maxTwoDigitYear, count),
        flag("moveActiveOnFocus", &SpreadSheet::m_moveActiveOnFocus),
        style("oddRowStyle", &SpreadSheet::mOddRowStyle),
        choice("operationMode", &SpreadSheet::m_operationMode, within(0, 7)),
        choice("pasteMode", &SpreadSheet::m_pasteMode,
                [](std::int64_t v) { return (v & ~PASTE_ADVANCE) == PASTE_ALL || (v & ~PASTE_ADVANCE) == PASTE_VALUE; }),
        choice("processTab", &SpreadSheet::m_processTab, within(0, 2)),
        flag("protect", &SpreadSheet::m_protect),
        choice("referenceStyle", &SpreadSheet::m_referenceStyle, within(REFERENCESTYLE_A1, REFERENCESTYLE_R1C1)),
        header("rowHeader", &SpreadSheet::mRowHeader),
        choice("rowHeaderClickAction", &SpreadSheet::m_rowHeaderClickAction, bits(0x8)),
        color("selectedBgColor", &SpreadSheet::m_selectedBgColor),
        color("selectedFgColor", &SpreadSheet::m_selectedFgColor),
        choice("selfDropEventPolicy", &SpreadSheet::m_selfDropEventPolicy, bits(0x7)),
        other("selection", S::Selection),
        choice("showSelection", &SpreadSheet::m_showSelection, within(0, 15)),
        // A recorded sort names a column of the sheet, checked once the sheet has its size.
        integer("lastSortIndex", &SpreadSheet::m_lastSortIndex, within(-1, MAX_COLUMNS - 1)),
        choice("lastSortOrder", &SpreadSheet::m_lastSortOrder, within(SORTORDER_NONE, SORTORDER_DESCENDING)),
        choice("processDelete", &SpreadSheet::m_processDelete, within(0, 2)),
        flag("allowUserFormulas", &SpreadSheet::m_allowUserFormulas),
        flag("autoCalc", &SpreadSheet::m_autoCalc),
        choice("buttonDrawMode", &SpreadSheet::m_buttonDrawMode, bits(0x1F)),
        other("scale", S::Number),
        integer("defaultRowHeight", &SpreadSheet::m_defaultRowHeight, size),
        integer("defaultColumnWidth", &SpreadSheet::m_defaultColumnWidth, size),
        color("editBgColor", &SpreadSheet::m_editBgColor),
        color("editFgColor", &SpreadSheet::m_editFgColor),
        flag("redrawOnScroll", &SpreadSheet::m_redrawOnScroll),
    };
    return settings;
}

// --- saving

void SpreadSheet::saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const SpreadRange& range) const {
    writer.writeStartElement(name);
    for (const XmlSetting& s : xmlSettings()) {
        switch (s.kind) {
        case XmlSetting::Boolean: writeXmlBoolean(writer, s.name, this->*s.boolean); break;
        case XmlSetting::Integer: writeXmlInteger(writer, s.name, this->*s.integer); break;
        case XmlSetting::Color: writeXmlColor(writer, s.name, this->*s.color); break;
        case XmlSetting::Number: writeXmlNumber(writer, s.name, m_scale); break;
        case XmlSetting::Header: (this->*s.header).saveToXmlNode(writer, s.name); break;
        case XmlSetting::Style:
            if (const Reference::Local<SpreadStyleObject> style = (this->*s.style).get())
                style->saveToXmlNode(writer, s.name);
            break;
        case XmlSetting::Lock: writeXmlBoolean(writer, s.name, mDefaultLock); break;
        case XmlSetting::Rows: writeXmlInteger(writer, s.name, mMaxRows); break;
        case XmlSetting::Columns: writeXmlInteger(writer, s.name, mMaxColumns); break;
        case XmlSetting::Selection:
            writer.writeStartElement(s.name);
            for (const SpreadRange& selected : mSelectedRanges)
                writer.writeTextElement(kSelectionRange, selected.text().q_str());
            writer.writeEndElement();
            break;
        }
    }
    saveRangeToXmlNode(writer, QString(), range, XmlBody::Document);
    if (!mImages.isEmpty()) {
        // By index, so that the same sheet always gives the same bytes.
        std::map<std::int64_t, const QPixmap*> ordered;
        for (auto it = mImages.constBegin(); it != mImages.constEnd(); ++it)
            ordered.emplace(it.key(), &it.value());
        writer.writeStartElement(kImages);
        for (const auto& [index, pixmap] : ordered) {
            writer.writeStartElement(kImage);
            writeXmlInteger(writer, kImageIndex, index);
            writeXmlImage(writer, kImageData, *pixmap);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    if (!mTheme.isEmpty())
        writer.writeTextElement(kTheme, QString::fromLatin1(mTheme.toBase64()));
    writer.writeEndElement();
}

void SpreadSheet::saveXml(const SpreadRange& range, QByteArray& bytes) const {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument(QStringLiteral("1.0"));
    saveToXmlNode(writer, kSpread, range);
    writer.writeEndDocument();
}

void SpreadSheet::writeToObject(const Reference::Local<IJEXObject>& writer,
                                const std::function<void(QByteArray&)>& make) {
    const core::WriterTarget target(writer);
    QByteArray bytes;
    make(bytes);
    target.write(bytes);
}

void SpreadSheet::saveXml(const SpreadRange& range, const Reference::Local<IJEXObject>& writer) const {
    writeToObject(writer, [this, &range](QByteArray& bytes) { saveXml(range, bytes); });
}

// --- loading

bool SpreadSheet::loadXml(const IJEXObject& owner, const SpreadRange& range,
                          const Reference::Local<IJEXObject>& reader, const std::function<void()>& accepted) {
    const Engine::Invocable read =
        reader ? reader->context().engine().findInvocable(reader, core::sym(u"read"), -1) : Engine::Invocable();
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    Variant result = read.first.invoke({}, false);
    const binary_t bytes = result.isNull() ? binary_t() : std::move(result).toBinary();
    return loadXml(owner, range, *bytes, accepted);
}

// The document goes into a sheet made aside, of this one's size, pictures, theme, selection and
// style objects, which takes this one's place only once the whole document has been read and
// found well-formed; the style objects' data, which the load writes, is given back otherwise.
bool SpreadSheet::loadXml(const IJEXObject& owner, const SpreadRange& range, const QByteArray& bytes,
                          const std::function<void()>& accepted) {
    std::vector<std::pair<Reference::Local<SpreadStyleObject>, SpreadStyle>> styles;
    for (const SpreadStyleObject::CStrongRef* holder : {&mDefaultStyle, &mEvenRowStyle, &mOddRowStyle})
        if (Reference::Local<SpreadStyleObject> style = holder->get())
            styles.emplace_back(style, std::as_const(*style).style());
    const auto giveStylesBack = [&styles] {
        for (auto& [style, data] : styles)
            style->style() = data;
    };
    std::optional<SpreadSheet> aside;
    const auto makeAside = [this, &aside]() -> SpreadSheet& {
        SpreadSheet& sheet = aside.emplace();
        sheet.mDefaultStyle = mDefaultStyle;
        sheet.mEvenRowStyle = mEvenRowStyle;
        sheet.mOddRowStyle = mOddRowStyle;
        sheet.mSelectedRanges = mSelectedRanges;
        sheet.mActiveCellIndex = mActiveCellIndex;
        sheet.mImages = mImages;
        sheet.mTheme = mTheme;
        return sheet;
    };
    XmlLoad outcome = makeAside().loadXmlInOnePass(owner, range, bytes, mMaxRows, mMaxColumns);
    if (outcome == XmlLoad::Reordered) {
        giveStylesBack();
        outcome = makeAside().loadXmlInTwoPasses(owner, range, bytes, mMaxRows, mMaxColumns);
    }
    if (outcome != XmlLoad::Loaded) {
        giveStylesBack();
        return false;
    }
    if (accepted)
        accepted();
    *this = std::move(*aside);
    return true;
}

namespace {

void warnNotXml(const SpreadXmlStream& stream) {
    Log::w(LogType::ClsLib, [&stream](QTextStream& s) {
        s << "Spread.load: not an XML document (" << stream.failure() << "); the sheet is left as it was";
    });
}

} // namespace

bool SpreadSheet::isXmlSettingName(QStringView name) {
    const std::vector<XmlSetting>& settings = xmlSettings();
    return std::any_of(settings.begin(), settings.end(), [name](const XmlSetting& s) { return s.name == name; });
}

void SpreadSheet::warnRefusedXmlSetting(const QString& refused) {
    Log::w(LogType::ClsLib, [&refused](QTextStream& s) {
        s << "Spread.load: the setting \"" << refused << "\" holds a value the sheet does not accept; "
          << "the sheet is left as it was";
    });
}

void SpreadSheet::warnCellsPastTheSize(const QString& setting) {
    Log::w(LogType::ClsLib, [&setting](QTextStream& s) {
        s << "Spread.load: the document holds cells past its \"" << setting << "\"; the sheet is left as it was";
    });
}

// The settings come first and the body after them, as the sheet writes its documents: the body
// is read into the sheet as it streams. A document in another order (a setting after the body,
// a default record after the records it is the default of) or a body of part of the sheet is
// left to the reading in two passes.
SpreadSheet::XmlLoad SpreadSheet::loadXmlInOnePass(const IJEXObject& owner, const SpreadRange& range,
                                                   const QByteArray& bytes, std::int64_t rows,
                                                   std::int64_t columns) {
    SpreadXmlStream stream(bytes);
    SpreadXmlTree settings;
    const auto failed = [&stream] {
        warnNotXml(stream);
        return XmlLoad::Failed;
    };
    if (!stream.documentElement())
        return failed();
    const SpreadXmlElement root = stream.start(settings);
    if (root.tagName() != kSpread) {
        stream.skip();
        if (!stream.finish())
            return failed();
        loadFromXmlNode(owner, SpreadXmlElement(), range, false, constants::MODIFY_ALL, rows, columns);
        return XmlLoad::Loaded;
    }
    const RowColumnCellIndices none;
    std::optional<RangeXmlLoad> body;
    SpreadXmlTree records;
    bool seen[3] = {false, false, false};
    // The settings read so far are applied at the body's first group (or the document's end).
    const auto begin = [&]() -> XmlLoad {
        if (const QString refused = refusedXmlSetting(root); !refused.isEmpty()) {
            // A document that is no XML is reported as such rather than for a setting.
            stream.skip();
            if (!stream.finish())
                return failed();
            warnRefusedXmlSetting(refused);
            return XmlLoad::Refused;
        }
        beginXmlLoad(root, rows, columns, true);
        const SpreadRange whole = loopRange(SpreadRange());
        if (loopRange(range) != whole)
            return XmlLoad::Reordered;
        body.emplace(*this, owner, whole, getPasteRange(whole, true, true, whole, false), false,
                     constants::MODIFY_ALL, none);
        body->checkDocumentSize();
        return XmlLoad::Loaded;
    };
    while (stream.nextChild()) {
        const QStringRef name = stream.name();
        if (const std::optional<RangeXmlLoad::Group> group = RangeXmlLoad::groupNamed(name)) {
            if (!body)
                if (const XmlLoad begun = begin(); begun != XmlLoad::Loaded)
                    return begun;
            // Of several groups of a name the first counts.
            if (std::exchange(seen[int(*group)], true)) {
                stream.skip();
                continue;
            }
            body->begin(*group);
            const bool read = body->stream(*group, stream, records, true);
            body->end();
            if (!read)
                return stream.failed() ? failed() : XmlLoad::Reordered;
        } else {
            // A setting after the body would have applied to it.
            if (body && root.firstChildElement(name).isNull() && isXmlSettingName(name))
                return XmlLoad::Reordered;
            if (stream.read(settings, root).isNull())
                return failed();
        }
    }
    if (stream.failed() || !stream.finish())
        return failed();
    if (!body)
        if (const XmlLoad begun = begin(); begun != XmlLoad::Loaded)
            return begun;
    if (const QString& breached = body->sizeBreached(); !breached.isEmpty()) {
        warnCellsPastTheSize(breached);
        return XmlLoad::Refused;
    }
    body->finish();
    endXmlLoad(root);
    return XmlLoad::Loaded;
}

SpreadSheet::XmlLoad SpreadSheet::loadXmlInTwoPasses(const IJEXObject& owner, const SpreadRange& range,
                                                     const QByteArray& bytes, std::int64_t rows,
                                                     std::int64_t columns) {
    SpreadXmlTree skeleton;
    SpreadXmlElement root;
    {
        SpreadXmlStream stream(bytes);
        root = readXmlSkeleton(stream, skeleton);
        if (root.isNull()) {
            warnNotXml(stream);
            return XmlLoad::Failed;
        }
    }
    if (root.tagName() != kSpread) {
        loadFromXmlNode(owner, SpreadXmlElement(), range, false, constants::MODIFY_ALL, rows, columns);
        return XmlLoad::Loaded;
    }
    if (const QString refused = refusedXmlSetting(root); !refused.isEmpty()) {
        warnRefusedXmlSetting(refused);
        return XmlLoad::Refused;
    }
    beginXmlLoad(root, rows, columns, true);
    const SpreadRange body = loopRange(range);
    const RowColumnCellIndices none;
    RangeXmlLoad load(*this, owner, body,
                      getPasteRange(body, !root.firstChildElement(kRangeRows).isNull(),
                                    !root.firstChildElement(kRangeColumns).isNull(), body, false),
                      false, constants::MODIFY_ALL, none);
    load.checkDocumentSize();
    SpreadXmlStream stream(bytes);
    stream.documentElement();
    streamXmlBody(load, root, stream);
    if (!load.sizeBreached().isEmpty()) {
        warnCellsPastTheSize(load.sizeBreached());
        return XmlLoad::Refused;
    }
    load.finish();
    endXmlLoad(root);
    return XmlLoad::Loaded;
}

SpreadXmlElement SpreadSheet::readXmlSkeleton(SpreadXmlStream& stream, SpreadXmlTree& tree) {
    if (!stream.documentElement())
        return SpreadXmlElement();
    const SpreadXmlElement root = stream.start(tree);
    while (stream.nextChild()) {
        if (!RangeXmlLoad::groupNamed(stream.name())) {
            if (stream.read(tree, root).isNull())
                return SpreadXmlElement();
            continue;
        }
        // A group without its records: the first default record is all that is read of it.
        const SpreadXmlElement group = stream.start(tree, root);
        bool defaults = false;
        while (stream.nextChild()) {
            if (defaults || stream.name() != kRangeDefault) {
                stream.skip();
            } else {
                defaults = true;
                if (stream.read(tree, group).isNull())
                    return SpreadXmlElement();
            }
        }
    }
    return stream.finish() ? root : SpreadXmlElement();
}

QString SpreadSheet::refusedXmlSetting(const SpreadXmlElement& element) {
    for (const XmlSetting& s : xmlSettings()) {
        const SpreadXmlElement node = element.firstChildElement(s.name);
        if (node.isNull())
            continue;
        std::int64_t integer = 0;
        if (s.kind == XmlSetting::Integer && s.enumerated && !(readXmlInteger(node, integer) && s.accepts(integer)))
            return s.name;
        // A size that is no whole number of at least 0 (negative, empty, a text, 2.5, past 64
        // bits) is none the sheet can take; a larger one than the worksheet's is cut to it as
        // the script's maxRows and maxColumns cut it. Cells past a size it can take refuse the
        // document as the body is read.
        if ((s.kind == XmlSetting::Rows || s.kind == XmlSetting::Columns) &&
            !(readXmlInteger(node, integer) && integer >= 0))
            return s.name;
        if (s.kind == XmlSetting::Header)
            if (const QString refused = SpreadHeader::refusedXmlSetting(node); !refused.isEmpty())
                return s.name + QLatin1Char('/') + refused;
    }
    return QString();
}

SpreadRange SpreadSheet::loadFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& element,
                                         const SpreadRange& range, bool unclipped, std::int64_t modify) {
    return loadFromXmlNode(owner, element, range, unclipped, modify, mMaxRows, mMaxColumns);
}

SpreadRange SpreadSheet::loadFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& element,
                                         const SpreadRange& range, bool unclipped, std::int64_t modify,
                                         std::int64_t rows, std::int64_t columns) {
    beginXmlLoad(element, rows, columns);
    const SpreadRange body = loopRange(range);
    const SpreadRange written = loadRangeFromXmlNode(owner, element, body, body, unclipped, modify, {});
    endXmlLoad(element);
    return written;
}

void SpreadSheet::beginXmlLoad(const SpreadXmlElement& element, std::int64_t rows, std::int64_t columns,
                               bool documentSize) {
    clear();
    const auto child = [&element](const QString& name) { return element.firstChildElement(name); };
    std::int64_t integer = 0;
    if (readXmlInteger(child(QStringLiteral("maxRows")), integer))
        rows = documentSize ? std::min(integer, MAX_ROWS) : std::max(rows, std::min(integer, MAX_ROWS));
    if (readXmlInteger(child(QStringLiteral("maxColumns")), integer))
        columns = documentSize ? std::min(integer, MAX_COLUMNS) : std::max(columns, std::min(integer, MAX_COLUMNS));
    allocate(rows, columns);

    for (const XmlSetting& s : xmlSettings()) {
        const SpreadXmlElement node = child(s.name);
        if (node.isNull())
            continue;
        bool flag = false;
        double number = 0;
        switch (s.kind) {
        case XmlSetting::Boolean:
            if (readXmlBoolean(node, flag))
                this->*s.boolean = flag;
            break;
        case XmlSetting::Integer:
            if (readXmlInteger(node, integer) && s.accepts(integer))
                this->*s.integer = integer;
            break;
        case XmlSetting::Color: readXmlColor(node, this->*s.color); break;
        case XmlSetting::Number:
            if (readXmlNumber(node, number) && std::isfinite(number) && number >= 0 && number <= 10)
                m_scale = number;
            break;
        case XmlSetting::Header: (this->*s.header).loadFromXmlNode(node); break;
        case XmlSetting::Style:
            if (const Reference::Local<SpreadStyleObject> style = (this->*s.style).get())
                style->style().loadFromXmlNode(node);
            break;
        case XmlSetting::Lock:
            if (readXmlBoolean(node, flag))
                setDefaultLock(flag);
            break;
        case XmlSetting::Rows:
        case XmlSetting::Columns: break;
        case XmlSetting::Selection: {
            SpreadRangeArray selection;
            for (SpreadXmlElement r = node.firstChildElement(kSelectionRange); !r.isNull();
                 r = r.nextSiblingElement(kSelectionRange)) {
                SpreadRange selected(-1, -1, -1, -1);
                selected.set(string_t(r.text()));
                if (insideSheet(selected, mMaxRows, mMaxColumns))
                    selection.push_back(selected);
            }
            if (!selection.empty())
                mSelectedRanges = std::move(selection);
            break;
        }
        }
    }
    if (m_lastSortIndex >= mMaxColumns) {
        m_lastSortIndex = -1;
        m_lastSortOrder = constants::SORTORDER_NONE;
    }
}

void SpreadSheet::endXmlLoad(const SpreadXmlElement& element) {
    const SpreadXmlElement images = element.firstChildElement(kImages);
    if (!images.firstChildElement(kImage).isNull()) {
        QHash<std::int64_t, QPixmap> table;
        for (SpreadXmlElement image = images.firstChildElement(kImage); !image.isNull();
             image = image.nextSiblingElement(kImage)) {
            std::int64_t index = 0;
            QPixmap pixmap;
            if (readXmlInteger(image.firstChildElement(kImageIndex), index) && !table.contains(index) &&
                readXmlImage(image.firstChildElement(kImageData), pixmap))
                table.insert(index, pixmap);
        }
        mImages = std::move(table);
    }
    const SpreadXmlElement theme = element.firstChildElement(kTheme);
    if (!theme.isNull())
        mTheme = QByteArray::fromBase64(theme.text().toLatin1());
}

} // namespace jex::objects::spread
