// Writing a range's XML body: the rows, the columns and the cells of the range, each record as far
// as it differs from a fresh one. A record goes straight into the buffer and is cut off again when
// it turns out to hold nothing, so that nothing is kept in memory to decide.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

#include <jex/types/assert.h>

#include <QBuffer>

#include <algorithm>
#include <unordered_set>

namespace jex::objects::spread {

namespace {

const QString kRangeXmlSpace = QStringLiteral(" ");

// Every record cut is closed, so the writer's state is the one it had at the position.
void cutRangeXmlBack(QBuffer& buffer, qint64 position) {
    buffer.buffer().truncate(int(position));
    buffer.seek(position);
}

} // namespace

void SpreadSheet::saveRangeToXmlNode(QXmlStreamWriter& writer, const QString& container,
                                     const SpreadRange& range) const {
    auto* buffer = qobject_cast<QBuffer*>(writer.device());
    JEX_ASSERT(buffer != nullptr);
    if (!container.isEmpty())
        writer.writeStartElement(container);
    const SpreadRange r = loopRange(range);
    const auto whole = [](std::int64_t first, std::int64_t last, std::int64_t count) {
        return (first == 1 && last == count) || (first == 0 && last == 0 && count == 0);
    };
    if (mMaxRows >= 1 && whole(r.column1(), r.column2(), mMaxColumns))
        saveLinesToXml(writer, *buffer, true, r);
    if (mMaxColumns >= 1 && whole(r.row1(), r.row2(), mMaxRows))
        saveLinesToXml(writer, *buffer, false, r);
    if (mMaxRows >= 1 && mMaxColumns >= 1)
        saveCellsToXml(writer, *buffer, r);
    if (!container.isEmpty())
        writer.writeEndElement();
}

void SpreadSheet::saveLinesToXml(QXmlStreamWriter& writer, QBuffer& buffer, bool rows, const SpreadRange& r) const {
    const SpreadLines& lines = rows ? mRows : mColumns;
    const SpreadHeaderMerge& spans = (rows ? mRowHeader : mColumnHeader).merges();
    const std::int64_t last = rows ? r.row2() : r.column2();
    writer.writeStartElement(rows ? kRangeRows : kRangeColumns);
    SpreadLine().saveToXmlNode(writer, kRangeDefault, QXmlStreamAttributes(), false);
    const std::int64_t end = std::min(last, lines.size());
    for (std::int64_t i = std::max<std::int64_t>(rows ? r.row1() : r.column1(), 1); i <= end; ++i) {
        // The header span that begins at this line.
        const std::int64_t span = spans.getMergeIndex(i - 1) == i - 1 ? spans.getMergeCount(i - 1) : 0;
        writer.writeCharacters(kRangeXmlSpace);
        const qint64 start = buffer.pos();
        QXmlStreamAttributes attributes;
        attributes.append(kRangePos, (rows ? SpreadIndex(i, -1) : SpreadIndex(-1, i)).text().q_str());
        if (span > 1 && i + span - 1 <= last)
            attributes.append(kRangeSpan, QString::number(span));
        if (!lines[i - 1].saveToXmlNode(writer, rows ? kRangeRow : kRangeColumn, attributes, true) &&
            span <= 1)
            cutRangeXmlBack(buffer, start);
    }
    writer.writeEndElement();
}

void SpreadSheet::saveCellsToXml(QXmlStreamWriter& writer, QBuffer& buffer, const SpreadRange& r) const {
    writer.writeStartElement(kRangeCells);
    SpreadCell().saveToXmlNode(writer, kRangeDefault, QXmlStreamAttributes(), false);
    const std::int64_t top = std::max<std::int64_t>(r.row1(), 1), bottom = std::min(r.row2(), mMaxRows);
    const std::int64_t left = std::max<std::int64_t>(r.column1(), 1), right = std::min(r.column2(), mMaxColumns);
    // A position where no cell was made holds nothing but its lock, and heads no merge unless one
    // starts in its row: such records would only be cut again, leaving the space before them.
    std::unordered_set<std::int64_t> mergeRows;
    for (const SpreadRange& merge : mMerges) {
        if (merge.column1() >= left && merge.column1() <= right)
            mergeRows.insert(merge.row1());
    }
    bool lockedColumn = false;
    for (std::int64_t j = left; j <= right && !lockedColumn; ++j)
        lockedColumn = mColumns[j - 1].defaultLockValue();
    for (std::int64_t i = top; i <= bottom && left <= right; ++i) {
        const auto made = mCells.find(i - 1);
        const std::int64_t madeColumns = made == mCells.end() ? 0 : std::int64_t(made->second.size());
        const bool plainLine = !mRows[i - 1].defaultLockValue() && !mergeRows.count(i);
        writer.writeCharacters(kRangeXmlSpace);
        if (plainLine && !lockedColumn && madeColumns < left)
            continue;
        const qint64 lineStart = buffer.pos();
        writer.writeStartElement(kRangeCellLine);
        writer.writeAttribute(kRangePos, QString::number(i));
        bool stayed = false;
        for (std::int64_t j = left; j <= right; ++j) {
            writer.writeCharacters(kRangeXmlSpace);
            if (plainLine && j > madeColumns && !mColumns[j - 1].defaultLockValue())
                continue;
            std::int64_t colspan = 1, rowspan = 1;
            const std::uint8_t joined = mMerges.getInfo(i - 1, j - 1);
            if (joined != 0 && !(joined & (SpreadMerge::MergedTop | SpreadMerge::MergedLeft))) {
                rowspan = mMerges.getBottomRow(i - 1, j - 1) - (i - 1) + 1;
                colspan = mMerges.getRightColumn(i - 1, j - 1) - (j - 1) + 1;
            }
            const qint64 start = buffer.pos();
            QXmlStreamAttributes attributes;
            attributes.append(kRangePos, SpreadIndex(i, j).text().q_str());
            if (colspan > 1)
                attributes.append(kRangeColspan, QString::number(colspan));
            if (rowspan > 1)
                attributes.append(kRangeRowspan, QString::number(rowspan));
            if (cellRef(i - 1, j - 1)->saveToXmlNode(writer, kRangeCell, attributes, true) || colspan > 1 ||
                rowspan > 1)
                stayed = true;
            else
                cutRangeXmlBack(buffer, start);
        }
        writer.writeEndElement();
        if (!stayed)
            cutRangeXmlBack(buffer, lineStart);
    }
    writer.writeEndElement();
}

} // namespace jex::objects::spread
