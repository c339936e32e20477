// The copy buffer, the document in which a copied block travels between sheets and programs (the
// clipboard, drag and drop): the block's address, then its range body; and its paste. A buffer
// comes from other programs: it is read in two passes, the first through the whole text before
// anything changes, the second taking the body's records one at a time.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_range_xml_load.h"
#include "extras/spread_xml_names.h"
#include "extras/spread_xml_stream.h"

#include <jex/logging/log.h>

#include <QBuffer>

#include <algorithm>

namespace jex::objects::spread {

void SpreadSheet::saveToCopyBufferXml(const SpreadRange& range, QByteArray& bytes) const {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(kCopyBuffer);
    writer.writeStartElement(kCopyRange);
    writer.writeTextElement(kCopyRangeAddress, loopRange(range).text().q_str());
    writer.writeEndElement();
    saveRangeToXmlNode(writer, QString(), range);
    writer.writeEndElement();
    writer.writeEndDocument();
}

void SpreadSheet::saveToCopyBufferXml(const SpreadRange& range, const Reference::Local<IJEXObject>& writer) const {
    writeToObject(writer, [this, &range](QByteArray& bytes) { saveToCopyBufferXml(range, bytes); });
}

SpreadSheet::PasteRangeInfo SpreadSheet::pasteRangeInfo(const SpreadXmlElement& root, const SpreadRange& target,
                                                        bool extend) const {
    PasteRangeInfo info;
    const SpreadXmlElement copied = root.firstChildElement(kCopyRange);
    if (!copied.isNull())
        info.sourceRange.set(string_t(copied.text()));
    info.wholeRows = !root.firstChildElement(kRangeRows).isNull();
    info.wholeColumns = !root.firstChildElement(kRangeColumns).isNull();
    info.pasteRange = getPasteRange(info.sourceRange, info.wholeRows, info.wholeColumns, target, extend);
    const SpreadRange wanted = wantedPasteRange(info.sourceRange, info.wholeRows, info.wholeColumns, target, extend);
    info.rowsPast = std::max<std::int64_t>(wanted.row2() - mMaxRows, 0);
    info.columnsPast = std::max<std::int64_t>(wanted.column2() - mMaxColumns, 0);
    return info;
}

SpreadSheet::PasteRangeInfo SpreadSheet::getPasteRangeInfo(const SpreadRange& target, const QString& text,
                                                           bool extend) const {
    SpreadXmlStream stream(text);
    SpreadXmlTree skeleton;
    const SpreadXmlElement root = readXmlSkeleton(stream, skeleton);
    return root.tagName() == kCopyBuffer ? pasteRangeInfo(root, target, extend) : PasteRangeInfo();
}

SpreadSheet::LoadResult SpreadSheet::loadFromCopyBufferXml(const IJEXObject& owner, const SpreadRange& target,
                                                           const QString& text, bool extend, std::int64_t modify,
                                                           const RowColumnCellIndices& locked, std::int64_t push,
                                                           std::int64_t rowRepeat, std::int64_t columnRepeat) {
    LoadResult result;
    result.range = target;
    SpreadXmlTree skeleton;
    SpreadXmlElement root;
    {
        SpreadXmlStream stream(text);
        root = readXmlSkeleton(stream, skeleton);
    }
    const bool parsed = !root.isNull();
    const PasteRangeInfo info = root.tagName() == kCopyBuffer ? pasteRangeInfo(root, target, extend) : PasteRangeInfo();
    if (!info.placeable()) {
        Log::w(LogType::ClsLib, [parsed](QTextStream& s) {
            s << "Spread: the copy buffer is " << (parsed ? "not a sheet's copy buffer" : "not an XML document")
              << "; nothing is pasted";
        });
        return result;
    }
    result.loaded = true;
    const SpreadRange& source = info.sourceRange;
    result.sourceRange = source;
    const SpreadRange& first = info.pasteRange;
    rowRepeat = std::max<std::int64_t>(rowRepeat, 1);
    columnRepeat = std::max<std::int64_t>(columnRepeat, 1);
    // All the tiles: the first one repeated.
    const SpreadRange paste(first.row1(), first.column1(), first.row1() + rowRepeat * first.rowsCount() - 1,
                            first.column1() + columnRepeat * first.columnsCount() - 1);
    result.error = checkPasteRange(info.wholeRows, info.wholeColumns, paste, modify);
    if (result.error != constants::OPERATIONERROR_NONE) {
        result.loaded = false;
        return result;
    }
    mUndoBuffer.pushRangeAll(push, *this, paste);
    if (info.wholeRows)
        mUndoBuffer.pushRowsAll(SpreadUndoBuffer::continuing(push), *this, paste.row1() - 1, paste.rowsCount());
    if (info.wholeColumns)
        mUndoBuffer.pushColumnsAll(SpreadUndoBuffer::continuing(push), *this, paste.column1() - 1,
                                   paste.columnsCount());
    clearRange(paste.row1() - 1, paste.column1() - 1, paste.row2() - 1, paste.column2() - 1, modify, locked.cells,
               UNDOPUSH_NONE);
    if (info.wholeRows)
        clearRows(paste.row1() - 1, paste.row2() - 1, modify, locked, UNDOPUSH_NONE);
    if (info.wholeColumns)
        clearColumns(paste.column1() - 1, paste.column2() - 1, modify, locked, UNDOPUSH_NONE);
    // Read onto the paste range, which has grown already, and cut to it: a cell that a buffer
    // places outside its own range lands nowhere that was not checked and recorded.
    SpreadXmlStream stream(text);
    stream.documentElement();
    RangeXmlLoad load(*this, owner, source, first, false, modify, locked);
    load.tile(rowRepeat, columnRepeat);
    streamXmlBody(load, root, stream);
    load.finish();
    result.range = paste;
    return result;
}

Validator SpreadSheet::makePasteModeValidator() {
    using namespace constants;
    return Validator::Select(std::vector<std::int64_t>{PASTE_ALL, PASTE_VALUE, PASTE_ALL | PASTE_ADVANCE,
                                                       PASTE_VALUE | PASTE_ADVANCE});
}

} // namespace jex::objects::spread
