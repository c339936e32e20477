// Writing a range's XML body: the rows, the columns and the cells of the range, each record as far
// as it differs from a fresh one. A record goes straight into the buffer and is cut off again when
// it turns out to hold nothing, so that nothing is kept in memory to decide.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

#include <jex/types/assert.h>

#include <QBuffer>

#include <algorithm>
#include <map>
#include <vector>

namespace jex::objects::spread {

namespace {

const QString kRangeXmlSpace = QStringLiteral(" ");

// Whether a made cell holds nothing that a place where no cell was made does not hold, once a
// document's reader has given it its lines' lock.
bool bare(const SpreadCell& cell, bool lock) {
    return cell.lock() == lock && cell.tag().empty() && cell.comment().empty() && !cell.hasHtml() &&
           !cell.isFormula() && !cell.isError() && (cell.value().isVoid() || cell.value().isNull()) && !cell.style();
}

// Every record cut is closed, so the writer's state is the one it had at the position.
void cutRangeXmlBack(QBuffer& buffer, qint64 position) {
    buffer.buffer().truncate(int(position));
    buffer.seek(position);
}

} // namespace

void SpreadSheet::saveRangeToXmlNode(QXmlStreamWriter& writer, const QString& container, const SpreadRange& range,
                                     XmlBody body) const {
    auto* buffer = qobject_cast<QBuffer*>(writer.device());
    JEX_ASSERT(buffer != nullptr);
    if (!container.isEmpty())
        writer.writeStartElement(container);
    const SpreadRange r = loopRange(range);
    const auto whole = [](std::int64_t first, std::int64_t last, std::int64_t count) {
        return (first == 1 && last == count) || (first == 0 && last == 0 && count == 0);
    };
    const bool rows = mMaxRows >= 1 && whole(r.column1(), r.column2(), mMaxColumns);
    const bool columns = mMaxColumns >= 1 && whole(r.row1(), r.row2(), mMaxRows);
    if (rows)
        saveLinesToXml(writer, *buffer, true, r, body);
    if (columns)
        saveLinesToXml(writer, *buffer, false, r, body);
    // A position where no cell was made takes its lock from its lines: the reader has them
    // only where both groups are written.
    if (mMaxRows >= 1 && mMaxColumns >= 1)
        saveCellsToXml(writer, *buffer, r, rows && columns ? body : XmlBody::CopyBuffer);
    if (!container.isEmpty())
        writer.writeEndElement();
}

void SpreadSheet::saveLinesToXml(QXmlStreamWriter& writer, QBuffer& buffer, bool rows, const SpreadRange& r,
                                 XmlBody body) const {
    const SpreadLines& lines = rows ? mRows : mColumns;
    const SpreadHeaderMerge& spans = (rows ? mRowHeader : mColumnHeader).merges();
    const std::int64_t last = rows ? r.row2() : r.column2();
    writer.writeStartElement(rows ? kRangeRows : kRangeColumns);
    SpreadLine().saveToXmlNode(writer, kRangeDefault, QXmlStreamAttributes(), false);
    const std::int64_t end = std::min(last, lines.size());
    // A document's reader makes every line the sheet's fresh one first: only the others, and
    // those where a header span begins, are looked at, page by page.
    const bool document = body == XmlBody::Document;
    const SpreadLine plain(rows ? m_defaultRowHeight : m_defaultColumnWidth, mDefaultLock);
    auto span = spans.begin();
    const auto nextLine = [&](std::int64_t i) {
        if (!document)
            return i;
        const std::int64_t own = lines.find(i - 1, 1, [&plain](const SpreadLine& line) { return !(line == plain); });
        while (span != spans.end() && span->first < i - 1)
            ++span;
        const std::int64_t spanned = span == spans.end() ? end + 1 : span->first + 1;
        return std::min(own < 0 ? end + 1 : own + 1, spanned);
    };
    for (std::int64_t i = nextLine(std::max<std::int64_t>(rows ? r.row1() : r.column1(), 1)); i <= end;
         i = nextLine(i + 1)) {
        // The header span that begins at this line.
        const std::int64_t count = spans.getMergeIndex(i - 1) == i - 1 ? spans.getMergeCount(i - 1) : 0;
        if (!document)
            writer.writeCharacters(kRangeXmlSpace);
        const qint64 start = buffer.pos();
        QXmlStreamAttributes attributes;
        attributes.append(kRangePos, (rows ? SpreadIndex(i, -1) : SpreadIndex(-1, i)).text().q_str());
        if (count > 1 && i + count - 1 <= last)
            attributes.append(kRangeSpan, QString::number(count));
        if (document)
            writer.writeCharacters(kRangeXmlSpace);
        if (!lines[i - 1].saveToXmlNode(writer, rows ? kRangeRow : kRangeColumn, attributes, true) && count <= 1)
            cutRangeXmlBack(buffer, start);
    }
    writer.writeEndElement();
}

void SpreadSheet::saveCellsToXml(QXmlStreamWriter& writer, QBuffer& buffer, const SpreadRange& r, XmlBody body) const {
    writer.writeStartElement(kRangeCells);
    SpreadCell().saveToXmlNode(writer, kRangeDefault, QXmlStreamAttributes(), false);
    const std::int64_t top = std::max<std::int64_t>(r.row1(), 1), bottom = std::min(r.row2(), mMaxRows);
    const std::int64_t left = std::max<std::int64_t>(r.column1(), 1), right = std::min(r.column2(), mMaxColumns);
    // A position where no cell was made holds nothing but its lock, and heads no merge unless one
    // starts in its row: such records would only be cut again, leaving the space before them. A
    // document's reader gives such a position its lock from the lines it reads: there it holds
    // nothing at all, and only the rows with cells or merges are looked at.
    const bool document = body == XmlBody::Document;
    // The columns of the merges that begin in each row.
    std::map<std::int64_t, std::vector<std::int64_t>> mergeHeads;
    for (const SpreadRange& merge : mMerges) {
        if (merge.column1() >= left && merge.column1() <= right)
            mergeHeads[merge.row1()].push_back(merge.column1());
    }
    bool lockedColumn = false;
    for (std::int64_t j = left; j <= right && !lockedColumn && !document; ++j)
        lockedColumn = mColumns[j - 1].defaultLockValue();
    auto made = mCells.lower_bound(top - 1);
    auto merged = mergeHeads.lower_bound(top);
    const auto nextRow = [&](std::int64_t i) {
        if (!document)
            return i;
        while (made != mCells.end() && made->first < i - 1)
            ++made;
        while (merged != mergeHeads.end() && merged->first < i)
            ++merged;
        return std::min(made == mCells.end() ? bottom + 1 : made->first + 1,
                        merged == mergeHeads.end() ? bottom + 1 : merged->first);
    };
    // A document's row visits only its made cells and the merges that begin in it, whatever
    // column they stand in.
    std::vector<std::int64_t> visited;
    for (std::int64_t i = nextRow(top); i <= bottom && left <= right; i = nextRow(i + 1)) {
        const auto stored = mCells.find(i - 1);
        const CellRow* cells = stored == mCells.end() ? nullptr : &stored->second;
        const auto heads = mergeHeads.find(i);
        const bool mergesBegin = heads != mergeHeads.end();
        const bool plainLine = document || (!mRows[i - 1].defaultLockValue() && !mergesBegin);
        if (!document)
            writer.writeCharacters(kRangeXmlSpace);
        if (plainLine && !lockedColumn && !mergesBegin &&
            !(cells && cells->any(left - 1, right - 1, [](std::int64_t, const SpreadCell&) { return true; })))
            continue;
        const qint64 lineStart = buffer.pos();
        if (document)
            writer.writeCharacters(kRangeXmlSpace);
        writer.writeStartElement(kRangeCellLine);
        writer.writeAttribute(kRangePos, QString::number(i));
        bool stayed = false;
        const auto position = [&](std::int64_t j) {
            std::int64_t colspan = 1, rowspan = 1;
            const std::uint8_t joined = mMerges.getInfo(i - 1, j - 1);
            const bool heads = joined != 0 && !(joined & (SpreadMerge::MergedTop | SpreadMerge::MergedLeft));
            const SpreadCell* own = cells ? cells->find(j - 1) : nullptr;
            if (document && !heads && (!own || bare(*own, freshLock(i - 1, j - 1))))
                return;
            writer.writeCharacters(kRangeXmlSpace);
            if (plainLine && !own && !heads && !mColumns[j - 1].defaultLockValue())
                return;
            if (heads) {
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
            // A record's cell reads back unlocked unless the record says otherwise: one unlocked
            // where its lines lock it keeps its record though it holds nothing else.
            const SpreadCell& held = *cellRef(i - 1, j - 1);
            if (held.saveToXmlNode(writer, kRangeCell, attributes, true) || colspan > 1 || rowspan > 1 ||
                held.lock() != freshLock(i - 1, j - 1))
                stayed = true;
            else
                cutRangeXmlBack(buffer, start);
        };
        if (!document && plainLine && !lockedColumn) {
            // Every position but the made cells writes its space alone: the spaces between them
            // go in one piece each.
            std::int64_t next = left;
            const auto spaces = [&](std::int64_t to) {
                if (to > next)
                    writer.writeCharacters(QString(int(to - next), QLatin1Char(' ')));
            };
            if (cells)
                cells->each(left - 1, right - 1, [&](std::int64_t c, const SpreadCell&) {
                    spaces(c + 1);
                    position(c + 1);
                    next = c + 2;
                });
            spaces(right + 1);
        } else if (!document) {
            for (std::int64_t j = left; j <= right; ++j)
                position(j);
        } else {
            visited.clear();
            if (cells)
                cells->each(left - 1, right - 1, [&visited](std::int64_t c, const SpreadCell&) { visited.push_back(c + 1); });
            if (mergesBegin) {
                visited.insert(visited.end(), heads->second.begin(), heads->second.end());
                std::sort(visited.begin(), visited.end());
                visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
            }
            for (const std::int64_t j : visited)
                position(j);
        }
        writer.writeEndElement();
        if (!stayed)
            cutRangeXmlBack(buffer, lineStart);
    }
    writer.writeEndElement();
}

} // namespace jex::objects::spread
