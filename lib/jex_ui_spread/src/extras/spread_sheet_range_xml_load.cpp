// Reading a range's XML body into the sheet where its source range lands on a target: the line
// records and the cells are rebuilt from each group's default record and then take what their own
// elements hold; formulas are re-based by the distance they moved. The body comes as a whole
// tree or as a stream of its records.

#include "extras/spread_range_xml_load.h"

#include "extras/spread_xml_names.h"

#include <algorithm>
#include <utility>

namespace jex::objects::spread {

namespace {

// An element's "pos" as a one-based position; parts that are missing, or lie past the worksheet
// limits, read as -1, so that the element is skipped rather than placed by a wrapped offset.
SpreadIndex rangeXmlPosition(const SpreadXmlElement& element) {
    std::int64_t row = -1, column = -1;
    if (!SpreadIndex::columnRowToNumber(&row, &column, element.attributeRef(kRangePos)))
        row = column = -1;
    return SpreadIndex(row <= SpreadSheet::MAX_ROWS ? row : -1, column <= SpreadSheet::MAX_COLUMNS ? column : -1);
}

// A span attribute; 0 when it is absent or does not parse.
std::int64_t rangeXmlSpan(const SpreadXmlElement& element, const QString& name) {
    bool ok = false;
    const std::int64_t span = element.attributeRef(name).toLongLong(&ok);
    return ok ? span : 0;
}

} // namespace

SpreadStyleObject::CStrongRef SpreadSheet::createStyleFromXml(const IJEXObject& owner, const SpreadXmlElement& element) {
    const auto type = constants::CellType(SpreadStyle::cellTypeOfXml(element));
    const symbol_t subType = symbol_t::fromString(string_t(element.attribute(QStringLiteral("subType"))));
    return SpreadStyleObject::CStrongRef(owner, SpreadStyleObject::createObject(owner.context(), type, subType));
}

std::optional<SpreadSheet::RangeXmlLoad::Group> SpreadSheet::RangeXmlLoad::groupNamed(QStringView name) {
    if (name == kRangeRows)
        return Group::Rows;
    if (name == kRangeColumns)
        return Group::Columns;
    if (name == kRangeCells)
        return Group::Cells;
    return std::nullopt;
}

SpreadSheet::RangeXmlLoad::RangeXmlLoad(SpreadSheet& sheet, const IJEXObject& owner, const SpreadRange& source,
                                        const SpreadRange& destination, bool unclipped, std::int64_t modify,
                                        const RowColumnCellIndices& skip)
    : mSheet(sheet), mOwner(owner), mSource(source), mDestination(destination), mArea(destination),
      mUnclipped(unclipped), mModify(modify & 0xffff), mSkip(skip) {}

void SpreadSheet::RangeXmlLoad::tile(std::int64_t rowRepeat, std::int64_t columnRepeat) {
    mRowRepeat = std::max<std::int64_t>(rowRepeat, 1);
    mColumnRepeat = std::max<std::int64_t>(columnRepeat, 1);
    const SpreadRange& d = mDestination;
    mArea = SpreadRange(d.row1(), d.column1(), d.row1() + mRowRepeat * d.rowsCount() - 1,
                        d.column1() + mColumnRepeat * d.columnsCount() - 1);
}

void SpreadSheet::RangeXmlLoad::begin(Group group) {
    mGroup = group;
    mHadRecord = false;
    if (group == Group::Cells) {
        mCell = SpreadCell();
        const bool valuesOnly = mModify == constants::MODIFY_VALUE;
        const SpreadRange& d = mArea;
        // What the body lands on loses its formulas and, unless values only are read, all else;
        // positions where no cell was made hold nothing already.
        for (auto it = mSheet.mCells.lower_bound(d.row1() - 1); it != mSheet.mCells.end() && it->first < d.row2();
             ++it) {
            const std::int64_t r = it->first;
            it->second.each(d.column1() - 1, d.column2() - 1, [&](std::int64_t c, const SpreadCell& cell) {
                if (mSkip.cells.count(SpreadIndex(r + 1, c + 1)))
                    return;
                if (!valuesOnly)
                    mSheet.resetCell(r, c);
                else if (cell.isFormula())
                    mSheet.installFormula(r, c, string_t(), false);
            });
        }
        return;
    }
    mLine = SpreadLine();
    const bool rows = group == Group::Rows;
    SpreadLines& lines = rows ? mSheet.mRows : mSheet.mColumns;
    const std::int64_t first = rows ? mArea.row1() : mArea.column1();
    const std::int64_t last = rows ? mArea.row2() : mArea.column2();
    lines.reset(std::max<std::int64_t>(first, 1) - 1, std::min(last, lines.size()) - 1,
                SpreadLine(rows ? mSheet.m_defaultRowHeight : mSheet.m_defaultColumnWidth, mSheet.mDefaultLock),
                rows ? mSkip.rows : mSkip.columns);
    (rows ? mSheet.mRowHeader : mSheet.mColumnHeader).merges().eraseContained(first - 1, last - 1);
}

void SpreadSheet::RangeXmlLoad::defaults(const SpreadXmlElement& element) {
    if (element.isNull())
        return;
    if (mGroup == Group::Cells)
        mCell.loadFromXmlNode(element, constants::MODIFY_ALL);
    else
        mLine.loadFromXmlNode(element);
}

void SpreadSheet::RangeXmlLoad::record(const SpreadXmlElement& element) {
    mHadRecord = true;
    if (mGroup == Group::Cells)
        cellRecord(element);
    else
        lineRecord(element);
}

void SpreadSheet::RangeXmlLoad::end() {
    if (mGroup != Group::Cells)
        (mGroup == Group::Rows ? mSheet.mRowHeader : mSheet.mColumnHeader).merges().rebuildLineInfo();
}

SpreadRange SpreadSheet::RangeXmlLoad::finish() {
    mSheet.emptyCaches();
    return mDestination;
}

void SpreadSheet::RangeXmlLoad::lineRecord(const SpreadXmlElement& element) {
    const bool rows = mGroup == Group::Rows;
    const SpreadIndex pos = rangeXmlPosition(element);
    const std::int64_t n = rows ? pos.row() : pos.column();
    if (n < 1)
        return;
    const std::int64_t offset = n - (rows ? mSource.row1() : mSource.column1());
    const std::int64_t first = rows ? mDestination.row1() : mDestination.column1();
    const std::int64_t repeat = rows ? mRowRepeat : mColumnRepeat;
    if (repeat == 1) {
        placeLine(element, offset + first);
        return;
    }
    // Tiled: once in each tile, within it.
    const std::int64_t stride = rows ? mDestination.rowsCount() : mDestination.columnsCount();
    if (offset < 0 || offset >= std::min(stride, rows ? mSource.rowsCount() : mSource.columnsCount()))
        return;
    for (std::int64_t i = 0; i < repeat; ++i)
        placeLine(element, first + i * stride + offset);
}

void SpreadSheet::RangeXmlLoad::placeLine(const SpreadXmlElement& element, std::int64_t k) {
    const bool rows = mGroup == Group::Rows;
    SpreadLines& lines = rows ? mSheet.mRows : mSheet.mColumns;
    const std::int64_t count = lines.size();
    const std::int64_t last = rows ? mArea.row2() : mArea.column2();
    if ((rows ? mSkip.rows : mSkip.columns).count(k) || k < 1 || k > count || (!mUnclipped && k > last))
        return;
    SpreadLine line = mLine;
    const SpreadXmlElement style = element.firstChildElement(kStyle);
    if (!style.isNull())
        line.setStyle(createStyleFromXml(mOwner, style));
    line.loadFromXmlNode(element);
    // An element that says what the line holds already (as a document written with every
    // line of the default size does) stores nothing.
    if (!(line == lines[k - 1]))
        lines.edit(k - 1) = std::move(line);
    // A span reaching past the last line is dropped, as a merge leaving the sheet is.
    const std::int64_t span = rangeXmlSpan(element, kRangeSpan);
    if (span > 1 && span <= count - (k - 1))
        (rows ? mSheet.mRowHeader : mSheet.mColumnHeader).merges().insert(k - 1, k - 2 + span);
}

void SpreadSheet::RangeXmlLoad::cellRecord(const SpreadXmlElement& element) {
    const SpreadRange& d = mDestination;
    const SpreadIndex pos = rangeXmlPosition(element);
    if (mCheckSize && mSizeBreached.isEmpty()) {
        if (pos.row() > mSheet.mMaxRows)
            mSizeBreached = QStringLiteral("maxRows");
        else if (pos.column() > mSheet.mMaxColumns)
            mSizeBreached = QStringLiteral("maxColumns");
    }
    if (pos.row() < 1 || pos.column() < 1)
        return;
    const std::int64_t row = pos.row() - mSource.row1(), column = pos.column() - mSource.column1();
    if (mRowRepeat == 1 && mColumnRepeat == 1) {
        placeCell(element, pos, SpreadIndex(row + d.row1(), column + d.column1()));
        return;
    }
    // Tiled: once in each tile (the source's size), within it; a record of no place in the
    // source lands nowhere.
    const std::int64_t height = d.rowsCount(), width = d.columnsCount();
    if (row < 0 || row >= std::min(height, mSource.rowsCount()) || column < 0 ||
        column >= std::min(width, mSource.columnsCount()))
        return;
    for (std::int64_t i = 0; i < mRowRepeat; ++i)
        for (std::int64_t j = 0; j < mColumnRepeat; ++j)
            placeCell(element, pos, SpreadIndex(d.row1() + i * height + row, d.column1() + j * width + column));
}

void SpreadSheet::RangeXmlLoad::placeCell(const SpreadXmlElement& element, const SpreadIndex& pos,
                                          const SpreadIndex& at) {
    const SpreadRange& d = mArea;
    if (mSkip.cells.count(at) || at.row() < 1 || at.row() > mSheet.mMaxRows || (!mUnclipped && at.row() > d.row2()) ||
        at.column() < 1 || at.column() > mSheet.mMaxColumns || (!mUnclipped && at.column() > d.column2()))
        return;
    const std::int64_t r = at.row() - 1, c = at.column() - 1;
    SpreadCell* target = mSheet.cell(r, c);
    if (mModify == constants::MODIFY_ALL) {
        mSheet.unlinkCell(r, c);
        *target = mCell;
        const SpreadXmlElement style = element.firstChildElement(kStyle);
        if (!style.isNull())
            target->setStyle(createStyleFromXml(mOwner, style));
    } else {
        target->setValue(Primitive::String(string_t()));
        target->clearHtml();
    }
    target->loadFromXmlNode(element, mModify);
    if (mModify != constants::MODIFY_VALUE) {
        const string_t text = target->formula();
        mSheet.installMovedFormula(r, c, text, target->isFormulaR1C1(), pos.row() - 1, pos.column() - 1);
    }
    if (mModify != constants::MODIFY_ALL)
        return;
    const std::int64_t colspan = std::min(rangeXmlSpan(element, kRangeColspan), mSheet.mMaxColumns);
    const std::int64_t rowspan = std::min(rangeXmlSpan(element, kRangeRowspan), mSheet.mMaxRows);
    if (colspan > 1 || rowspan > 1)
        mSheet.merge(SpreadRange(at.row(), at.column(), at.row() + std::max<std::int64_t>(rowspan, 1) - 1,
                                 at.column() + std::max<std::int64_t>(colspan, 1) - 1));
}

bool SpreadSheet::RangeXmlLoad::stream(Group group, SpreadXmlStream& stream, SpreadXmlTree& records,
                                       bool defaultsInStream) {
    const QString& lineName = group == Group::Rows ? kRangeRow : kRangeColumn;
    bool hadDefault = false;
    const auto take = [&](void (RangeXmlLoad::*use)(const SpreadXmlElement&)) {
        records.clear();
        const SpreadXmlElement element = stream.read(records);
        if (element.isNull())
            return false;
        (this->*use)(element);
        return true;
    };
    while (stream.nextChild()) {
        const QStringRef name = stream.name();
        if (name == kRangeDefault) {
            if (!defaultsInStream || hadDefault) {
                stream.skip();
                continue;
            }
            // A default after a record would have been the start of the records before it.
            if (mHadRecord)
                return false;
            hadDefault = true;
            if (!take(&RangeXmlLoad::defaults))
                return false;
        } else if (group != Group::Cells) {
            if (name != lineName)
                stream.skip();
            else if (!take(&RangeXmlLoad::record))
                return false;
        } else if (name != kRangeCellLine) {
            stream.skip();
        } else {
            while (stream.nextChild()) {
                if (stream.name() != kRangeCell)
                    stream.skip();
                else if (!take(&RangeXmlLoad::record))
                    return false;
            }
        }
    }
    return !stream.failed();
}

SpreadRange SpreadSheet::loadRangeFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& container,
                                              const SpreadRange& source, const SpreadRange& target, bool unclipped,
                                              std::int64_t modify, const RowColumnCellIndices& skip) {
    const SpreadXmlElement rows = container.firstChildElement(kRangeRows);
    const SpreadXmlElement columns = container.firstChildElement(kRangeColumns);
    const SpreadXmlElement cells = container.firstChildElement(kRangeCells);
    RangeXmlLoad load(*this, owner, source, getPasteRange(source, !rows.isNull(), !columns.isNull(), target, unclipped),
                      unclipped, modify, skip);
    using Group = RangeXmlLoad::Group;
    const std::pair<Group, SpreadXmlElement> groups[] = {{Group::Rows, rows}, {Group::Columns, columns}, {Group::Cells, cells}};
    for (const auto& [group, element] : groups) {
        if (element.isNull() || !load.reads(group))
            continue;
        load.begin(group);
        load.defaults(element.firstChildElement(kRangeDefault));
        if (group == Group::Cells) {
            for (SpreadXmlElement line = element.firstChildElement(kRangeCellLine); !line.isNull();
                 line = line.nextSiblingElement(kRangeCellLine))
                for (SpreadXmlElement cell = line.firstChildElement(kRangeCell); !cell.isNull();
                     cell = cell.nextSiblingElement(kRangeCell))
                    load.record(cell);
        } else {
            const QString& name = group == Group::Rows ? kRangeRow : kRangeColumn;
            for (SpreadXmlElement line = element.firstChildElement(name); !line.isNull();
                 line = line.nextSiblingElement(name))
                load.record(line);
        }
        load.end();
    }
    return load.finish();
}

SpreadRange SpreadSheet::loadRangeFromXmlStream(const IJEXObject& owner, const SpreadXmlElement& container,
                                                SpreadXmlStream& stream, const SpreadRange& source,
                                                const SpreadRange& target, bool unclipped, std::int64_t modify,
                                                const RowColumnCellIndices& skip) {
    RangeXmlLoad load(*this, owner, source,
                      getPasteRange(source, !container.firstChildElement(kRangeRows).isNull(),
                                    !container.firstChildElement(kRangeColumns).isNull(), target, unclipped),
                      unclipped, modify, skip);
    streamXmlBody(load, container, stream);
    return load.finish();
}

void SpreadSheet::streamXmlBody(RangeXmlLoad& load, const SpreadXmlElement& container, SpreadXmlStream& stream) {
    SpreadXmlTree records;
    bool seen[3] = {false, false, false};
    while (stream.nextChild()) {
        const std::optional<RangeXmlLoad::Group> group = RangeXmlLoad::groupNamed(stream.name());
        // Of several groups of a name the first counts.
        if (!group || std::exchange(seen[int(*group)], true) || !load.reads(*group)) {
            stream.skip();
            continue;
        }
        load.begin(*group);
        load.defaults(container.firstChildElement(stream.name()).firstChildElement(kRangeDefault));
        const bool read = load.stream(*group, stream, records, false);
        load.end();
        if (!read)
            break;
    }
}

} // namespace jex::objects::spread
