// Reading a range's XML body into the sheet where its source range lands on a target: the line
// records and the cells are rebuilt from each group's default record and then take what their own
// elements hold; formulas are re-based by the distance they moved.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

#include <algorithm>

namespace jex::objects::spread {

namespace {

// An element's "pos" as a one-based position; parts that are missing, or lie past the worksheet
// limits, read as -1, so that the element is skipped rather than placed by a wrapped offset.
SpreadIndex rangeXmlPosition(const QDomElement& element) {
    const SpreadIndex pos(string_t(element.attribute(kRangePos)));
    return SpreadIndex(pos.row() <= SpreadSheet::MAX_ROWS ? pos.row() : -1,
                       pos.column() <= SpreadSheet::MAX_COLUMNS ? pos.column() : -1);
}

// A span attribute; 0 when it is absent or does not parse.
std::int64_t rangeXmlSpan(const QDomElement& element, const QString& name) {
    bool ok = false;
    const std::int64_t span = element.attribute(name).toLongLong(&ok);
    return ok ? span : 0;
}

} // namespace

SpreadStyleObject::CStrongRef SpreadSheet::createStyleFromXml(const IJEXObject& owner, const QDomElement& element) {
    const auto type = constants::CellType(SpreadStyle::cellTypeOfXml(element));
    const symbol_t subType = symbol_t::fromString(string_t(element.attribute(QStringLiteral("subType"))));
    return SpreadStyleObject::CStrongRef(owner, SpreadStyleObject::createObject(owner.context(), type, subType));
}

SpreadRange SpreadSheet::loadRangeFromXmlNode(const IJEXObject& owner, const QDomElement& container,
                                              const SpreadRange& source, const SpreadRange& target, bool unclipped,
                                              std::int64_t modify, const RowColumnCellIndices& skip) {
    const QDomElement rows = container.firstChildElement(kRangeRows);
    const QDomElement columns = container.firstChildElement(kRangeColumns);
    const QDomElement cells = container.firstChildElement(kRangeCells);
    const SpreadRange destination = getPasteRange(source, !rows.isNull(), !columns.isNull(), target, unclipped);
    const std::int64_t kind = modify & 0xffff;
    if (kind == constants::MODIFY_ALL) {
        if (!rows.isNull())
            loadLinesFromXml(owner, rows, true, source.row1(), destination, unclipped, skip.rows);
        if (!columns.isNull())
            loadLinesFromXml(owner, columns, false, source.column1(), destination, unclipped, skip.columns);
    }
    if (!cells.isNull())
        loadCellsFromXml(owner, cells, source, destination, unclipped, kind, skip.cells);
    emptyCaches();
    return destination;
}

void SpreadSheet::loadLinesFromXml(const IJEXObject& owner, const QDomElement& group, bool rows,
                                   std::int64_t sourceFirst, const SpreadRange& destination, bool unclipped,
                                   const std::unordered_set<std::int64_t>& skip) {
    SpreadLines& lines = rows ? mRows : mColumns;
    SpreadHeaderMerge& spans = (rows ? mRowHeader : mColumnHeader).merges();
    const std::int64_t count = lines.size();
    const std::int64_t first = rows ? destination.row1() : destination.column1();
    const std::int64_t last = rows ? destination.row2() : destination.column2();
    lines.reset(std::max<std::int64_t>(first, 1) - 1, std::min(last, count) - 1,
                SpreadLine(rows ? m_defaultRowHeight : m_defaultColumnWidth, mDefaultLock), skip);
    spans.eraseContained(first - 1, last - 1);
    SpreadLine fresh;
    const QDomElement defaults = group.firstChildElement(kRangeDefault);
    if (!defaults.isNull())
        fresh.loadFromXmlNode(defaults);
    const QString& name = rows ? kRangeRow : kRangeColumn;
    for (QDomElement element = group.firstChildElement(name); !element.isNull();
         element = element.nextSiblingElement(name)) {
        const SpreadIndex pos = rangeXmlPosition(element);
        const std::int64_t n = rows ? pos.row() : pos.column();
        const std::int64_t k = n - sourceFirst + first;
        if (n < 1 || skip.count(k) || k < 1 || k > count || (!unclipped && k > last))
            continue;
        SpreadLine line = fresh;
        const QDomElement style = element.firstChildElement(kStyle);
        if (!style.isNull())
            line.setStyle(createStyleFromXml(owner, style));
        line.loadFromXmlNode(element);
        // An element that says what the line holds already (as a document written with every
        // line of the default size does) stores nothing.
        if (!(line == lines[k - 1]))
            lines.edit(k - 1) = std::move(line);
        // A span reaching past the last line is dropped, as a merge leaving the sheet is.
        const std::int64_t span = rangeXmlSpan(element, kRangeSpan);
        if (span > 1 && span <= count - (k - 1))
            spans.insert(k - 1, k - 2 + span);
    }
    spans.rebuildLineInfo();
}

void SpreadSheet::loadCellsFromXml(const IJEXObject& owner, const QDomElement& group, const SpreadRange& source,
                                   const SpreadRange& destination, bool unclipped, std::int64_t modify,
                                   const std::set<SpreadIndex>& skip) {
    const bool valuesOnly = modify == constants::MODIFY_VALUE;
    // What the body lands on loses its formulas and, unless values only are read, all else;
    // positions where no cell was made hold nothing already.
    for (auto it = mCells.lower_bound(destination.row1() - 1); it != mCells.end() && it->first < destination.row2();
         ++it) {
        const std::int64_t r = it->first;
        const std::int64_t end = std::min<std::int64_t>(destination.column2(), std::int64_t(it->second.size()));
        for (std::int64_t c = std::max<std::int64_t>(destination.column1() - 1, 0); c < end; ++c) {
            if (skip.count(SpreadIndex(r + 1, c + 1)))
                continue;
            if (!valuesOnly)
                resetCell(r, c);
            else if (it->second[std::size_t(c)].isFormula())
                installFormula(r, c, string_t(), false);
        }
    }
    SpreadCell fresh;
    const QDomElement defaults = group.firstChildElement(kRangeDefault);
    if (!defaults.isNull())
        fresh.loadFromXmlNode(defaults, constants::MODIFY_ALL);
    const std::int64_t rowOffset = destination.row1() - source.row1();
    const std::int64_t columnOffset = destination.column1() - source.column1();
    for (QDomElement line = group.firstChildElement(kRangeCellLine); !line.isNull();
         line = line.nextSiblingElement(kRangeCellLine)) {
        for (QDomElement element = line.firstChildElement(kRangeCell); !element.isNull();
             element = element.nextSiblingElement(kRangeCell)) {
            const SpreadIndex pos = rangeXmlPosition(element);
            const SpreadIndex at(pos.row() + rowOffset, pos.column() + columnOffset);
            if (pos.row() < 1 || pos.column() < 1 || skip.count(at) || at.row() < 1 || at.row() > mMaxRows ||
                (!unclipped && at.row() > destination.row2()) || at.column() < 1 || at.column() > mMaxColumns ||
                (!unclipped && at.column() > destination.column2()))
                continue;
            const std::int64_t r = at.row() - 1, c = at.column() - 1;
            SpreadCell* target = cell(r, c);
            if (modify == constants::MODIFY_ALL) {
                unlinkCell(r, c);
                *target = fresh;
                const QDomElement style = element.firstChildElement(kStyle);
                if (!style.isNull())
                    target->setStyle(createStyleFromXml(owner, style));
            } else {
                target->setValue(Primitive::String(string_t()));
                target->clearHtml();
            }
            target->loadFromXmlNode(element, modify);
            if (!valuesOnly) {
                const string_t text = target->formula();
                installMovedFormula(r, c, text, target->isFormulaR1C1(), pos.row() - 1, pos.column() - 1);
            }
            if (modify != constants::MODIFY_ALL)
                continue;
            const std::int64_t colspan = std::min(rangeXmlSpan(element, kRangeColspan), mMaxColumns);
            const std::int64_t rowspan = std::min(rangeXmlSpan(element, kRangeRowspan), mMaxRows);
            if (colspan > 1 || rowspan > 1)
                merge(SpreadRange(at.row(), at.column(), at.row() + std::max<std::int64_t>(rowspan, 1) - 1,
                                  at.column() + std::max<std::int64_t>(colspan, 1) - 1));
        }
    }
}

} // namespace jex::objects::spread
