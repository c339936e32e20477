// The sheet on the system clipboard: a copy puts the selected block there twice, as plain text
// for other programs and as the sheet's copy buffer; a cut copies and clears; a paste prefers
// the copy buffer over text. The user's refusals become "OperationError", a script's throw.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/exceptions/spread_errors.h>
#include <jex_ui_spread/extras/spread_delimited_text.h>
#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include <set>

namespace jex::objects::spread {

namespace {

const QString kCopyBufferMime = QStringLiteral("application/norvane-spread-copy-buffer");
constexpr std::int64_t kElementMask = 0xFFFF;

[[noreturn]] void invalidElement(const char16_t* method) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(u"JEX::Common::Spread::Spread")),
                                                    symbol_t(string_t(method)));
}

// The refusal of a script's clipboard call for an OperationError reason.
[[noreturn]] void refuse(std::int64_t reason) {
    if (reason == constants::OPERATIONERROR_CELLLOCKED)
        throw exceptions::UI::Spread::CopyBuffer_Locked();
    if (reason == constants::OPERATIONERROR_CROSSINGMERGEDCELL)
        throw exceptions::UI::Spread::CopyBuffer_CrossingToMergedCells();
    throw exceptions::UI::Spread::CopyBuffer_SelectionInvalid();
}

// The first cell the refusal names, 0-based as jexEditError takes it (an open side stays -1
// after its shift back).
SpreadIndex firstCellOf(const SpreadRangeArray& ranges) {
    if (ranges.empty())
        return SpreadIndex(0, 0);
    return SpreadIndex(ranges.front().row1() - 1, ranges.front().column1() - 1);
}

} // namespace

bool SpreadObject::checkCellModifyElement(std::int64_t element) {
    return (element & kElementMask) < 3;
}

std::int64_t SpreadObject::convertPasteModeToCellModifyElement(std::int64_t mode) {
    const std::int64_t element =
        (mode & kElementMask) == constants::PASTE_ALL ? constants::MODIFY_ALL : constants::MODIFY_VALUE;
    return element | (mode & constants::PASTE_ADVANCE ? std::int64_t(constants::MODIFY_ADVANCE) : 0);
}

std::int64_t SpreadObject::resolveCellModifyElement(std::int64_t element) const {
    if ((element & kElementMask) != constants::MODIFY_DEFAULT)
        return element;
    return convertPasteModeToCellModifyElement(pasteMode()) | (element & constants::MODIFY_ADVANCE);
}

bool SpreadObject::hasCopyBufferInClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && (data->hasFormat(kCopyBufferMime) || data->hasText());
}

bool SpreadObject::clipboardCopy(const SpreadRangeArray& ranges, bool byUser) {
    if (ranges.size() != 1) {
        if (!byUser)
            refuse(constants::OPERATIONERROR_INVALIDSELECTION);
        const SpreadIndex at = firstCellOf(ranges);
        jexEditError(at.row(), at.column(), constants::OPERATIONERROR_INVALIDSELECTION);
        return false;
    }
    const SpreadRange r = mSheet.loopRange(ranges.front());
    if (mSheet.isCrossingMerge(r)) {
        if (!byUser)
            refuse(constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        jexEditError(r.row1() - 1, r.column1() - 1, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        return false;
    }
    // The sheet's flag: the property's getter is the script's, and every read of it warns.
    if (!mSheet.copyable())
        return false;
    // The text for other programs names what the block holds: lines end at their last cell
    // that shows text, so a block of whole columns of a large sheet does not write a field for
    // every position.
    QString text;
    mSheet.saveText(
        context(), r, [&text](const QString& line) { text += line; }, TextDelimiters(), false, false, false, true,
        true);
    QByteArray xml;
    mSheet.saveToCopyBufferXml(r, xml);
    QByteArray buffer;
    {
        QDataStream stream(&buffer, QIODevice::WriteOnly);
        stream << QString::fromUtf8(xml);
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kCopyBufferMime, buffer);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

// After a user's cut or paste: one "Change" per changed cell, the sort indicator cleared
// before the first change in its column; a script's change only drops the indicator.
void SpreadObject::reportClipboardChange(const SpreadRange& area, bool byUser, std::int64_t push) {
    if (byUser && (push & UNDOPUSH_RECORD)) {
        std::set<SpreadIndex> changed;
        mSheet.undoBuffer().collectChangedCells(mSheet, changed);
        for (const SpreadIndex& cell : changed) {
            if (lastSortIndex() >= 0 && cell.column() == lastSortIndex() + 1)
                clearLastSort(push | 12);
            raiseEvent(u"Change", {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(cell.column()))},
                                   {symbol_t(string_t(u"row")), Variant(Primitive::Integer(cell.row()))}});
        }
    } else if (lastSortIndex() >= 0 && area.column1() <= lastSortIndex() + 1 &&
               lastSortIndex() + 1 <= area.column2()) {
        clearLastSort(push | 12);
    }
    // Pasted or cleared styles and texts change how the area is drawn and sized.
    mSheet.invalidateCellStyleCache(area);
    mSheet.invalidateCellContentSize(area);
    mSheet.invalidateAutoMergeCache(area);
    regSyncUpdateLines();
    regSyncMerge();
    regSyncUpdateGeometry();
}

void SpreadObject::clipboardCut(const SpreadRangeArray& ranges, std::int64_t element, bool byUser,
                                std::int64_t push) {
    if (!mSheet.copyable() || ranges.empty())
        return;
    const SpreadIndex at = firstCellOf(ranges);
    if (!checkCellModifyElement(element)) {
        if (!byUser)
            invalidElement(u"clipboardCut");
        jexEditError(at.row(), at.column(), constants::OPERATIONERROR_INPUTINVALID);
        return;
    }
    const std::int64_t e = resolveCellModifyElement(element);
    if (!(e & constants::MODIFY_ADVANCE) && mSheet.isLocked(ranges, true)) {
        if (!byUser)
            refuse(constants::OPERATIONERROR_CELLLOCKED);
        jexEditError(at.row(), at.column(), constants::OPERATIONERROR_CELLLOCKED);
        return;
    }
    const SpreadRange r = mSheet.loopRange(ranges.front());
    const bool wholeRows = r.column1() == 1 && r.column2() == maxColumns();
    const bool wholeColumns = r.row1() == 1 && r.row2() == maxRows();
    if ((wholeRows && mSheet.rowHeader().merges().cross(r.row1() - 1, r.row2() - 1)) ||
        (wholeColumns && mSheet.columnHeader().merges().cross(r.column1() - 1, r.column2() - 1))) {
        if (!byUser)
            refuse(constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        jexEditError(at.row(), at.column(), constants::OPERATIONERROR_CROSSINGMERGEDCELL);
        return;
    }
    if (!clipboardCopy(ranges, byUser))
        return;
    mSheet.undoBuffer().pushStep(push, mSheet);
    const SpreadSheet::RowColumnCellIndices locked = mSheet.getLockedIndices();
    const std::int64_t pt = push | 12;
    if (wholeRows)
        mSheet.clearRows(r.row1() - 1, r.row2() - 1, e, locked, pt);
    if (wholeColumns)
        mSheet.clearColumns(r.column1() - 1, r.column2() - 1, e, locked, pt);
    mSheet.clearRange(r.row1() - 1, r.column1() - 1, r.row2() - 1, r.column2() - 1, e,
                      e & constants::MODIFY_ADVANCE ? locked.cells : std::set<SpreadIndex>(), pt);
    if (autoCalc())
        updateDependency(r, false);
    reportClipboardChange(r, byUser, push);
}

void SpreadObject::clipboardPaste(const SpreadRangeArray& ranges, std::int64_t options, std::int64_t element,
                                  bool byUser, std::int64_t push) {
    if (ranges.size() != 1) {
        if (!byUser)
            refuse(constants::OPERATIONERROR_INVALIDSELECTION);
        const SpreadIndex at = firstCellOf(ranges);
        jexEditError(at.row(), at.column(), constants::OPERATIONERROR_INVALIDSELECTION);
        return;
    }
    const SpreadRange target = mSheet.loopRange(ranges.front());
    const auto refused = [&](std::int64_t reason) {
        if (!byUser)
            refuse(reason);
        jexEditError(ranges.front().row1() - 1, ranges.front().column1() - 1, reason);
    };
    if (!checkCellModifyElement(element)) {
        if (!byUser)
            invalidElement(u"clipboardPaste");
        refused(constants::OPERATIONERROR_INPUTINVALID);
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !hasCopyBufferInClipboard())
        return;
    const std::int64_t e = resolveCellModifyElement(element);
    const bool overflow = options != constants::CLIPBOARDPASTEOPTIONS_CLIPBYSELECTION;
    const bool tiling = options == constants::CLIPBOARDPASTEOPTIONS_TILINGPASTE;
    const std::int64_t pt = push | 12;
    SpreadRange pasted;
    if (data->hasFormat(kCopyBufferMime)) {
        QByteArray buffer = data->data(kCopyBufferMime);
        QDataStream stream(&buffer, QIODevice::ReadOnly);
        QString text;
        stream >> text;
        const SpreadSheet::PasteRangeInfo info = mSheet.getPasteRangeInfo(target, text, overflow);
        if (!info.placeable()) {
            Log::w(LogType::ClsLib, u"Spread.clipboardPaste: the copy buffer cannot be read; nothing is pasted");
            return;
        }
        const SpreadSheet::TileInfo tiles = mSheet.getPasteTileInfo(info.sourceRange, info.pasteRange, tiling);
        if (const std::int64_t reason = mSheet.checkPasteRange(info.wholeRows, info.wholeColumns, tiles.range, e)) {
            refused(reason);
            return;
        }
        // What lies past the sheet's edge is left out, and said.
        warnLinesLeftOut("Spread.clipboardPaste", "the copied cells", info.rowsPast, "row", maxRows());
        warnLinesLeftOut("Spread.clipboardPaste", "the copied cells", info.columnsPast, "column", maxColumns());
        mSheet.undoBuffer().pushStep(push | UNDOPUSH_NOSELECTION, mSheet);
        const SpreadSheet::RowColumnCellIndices locked = mSheet.getLockedIndices();
        if (tiling) {
            // One read of the buffer for all the tiles, from the first.
            const SpreadRange first(tiles.range.row1(), tiles.range.column1(),
                                    tiles.range.row1() + info.sourceRange.rowsCount() - 1,
                                    tiles.range.column1() + info.sourceRange.columnsCount() - 1);
            mSheet.loadFromCopyBufferXml(*this, first, text, overflow, e, locked, pt, tiles.rowRepeat,
                                         tiles.columnRepeat);
            pasted = tiles.range;
        } else {
            mSheet.loadFromCopyBufferXml(*this, info.pasteRange, text, overflow, e, locked, pt);
            pasted = info.pasteRange;
        }
    } else {
        const std::vector<QStringList> rows = readClipboardText(data->text());
        std::int64_t width = 0;
        for (const QStringList& row : rows)
            width = std::max<std::int64_t>(width, row.size());
        if (rows.empty() || width == 0)
            return;
        const std::int64_t height = std::int64_t(rows.size());
        // The block from the target's first cell, cut to the selection unless it overflows and
        // always to the sheet.
        std::int64_t bottom = target.row1() + height - 1, right = target.column1() + width - 1;
        if (!overflow) {
            bottom = std::min(bottom, target.row2());
            right = std::min(right, target.column2());
        }
        const SpreadRange block(target.row1(), target.column1(), std::min(bottom, maxRows()),
                                std::min(right, maxColumns()));
        const SpreadSheet::TileInfo tiles = mSheet.getPasteTileInfo(block, target, tiling);
        pasted = SpreadRange(tiles.range.row1(), tiles.range.column1(), std::min(tiles.range.row2(), maxRows()),
                             std::min(tiles.range.column2(), maxColumns()));
        if (mSheet.isCrossingMerge(pasted)) {
            refused(constants::OPERATIONERROR_CROSSINGMERGEDCELL);
            return;
        }
        const bool advance = e & constants::MODIFY_ADVANCE;
        if (!advance && mSheet.isLocked(pasted, true)) {
            refused(constants::OPERATIONERROR_CELLLOCKED);
            return;
        }
        // What lies past the sheet's edge is left out of a paste that is made, and said.
        warnLinesLeftOut("Spread.clipboardPaste", "the text", bottom - std::min(bottom, maxRows()), "row", maxRows());
        warnLinesLeftOut("Spread.clipboardPaste", "the text", right - std::min(right, maxColumns()), "column",
                         maxColumns());
        mSheet.undoBuffer().pushStep(push | UNDOPUSH_NOSELECTION, mSheet);
        mSheet.undoBuffer().pushRange(SpreadUndoBuffer::continuing(pt), mSheet, pasted);
        const std::int64_t api = std::int64_t(std::uint8_t(context().apiVersion()));
        for (std::int64_t row = pasted.row1(); row <= pasted.row2(); ++row)
            for (std::int64_t column = pasted.column1(); column <= pasted.column2(); ++column) {
                if (advance && mSheet.isLocked(row - 1, column - 1, true))
                    continue;
                const QStringList& line = rows[std::size_t((row - pasted.row1()) % block.rowsCount())];
                const std::int64_t offset = (column - pasted.column1()) % block.columnsCount();
                const QString cell = offset < line.size() ? line.at(int(offset)) : QString();
                mSheet.setCell(SpreadRange(), row - 1, column - 1, string_t(cell), api);
            }
    }
    if (pasted.rowsCount() >= 1 && pasted.columnsCount() >= 1 && pasted.row1() > 0 && pasted.column1() > 0) {
        mSheet.setSelectedRanges(SpreadRangeArray(pasted));
        updateSelectionToWidget(true);
    }
    updateDependency(pasted, false);
    reportClipboardChange(pasted, byUser, push);
}

Variant SpreadObject::fncClipboardCopy(std::vector<Variant>&&) {
    clipboardCopy(mSheet.selectedRanges(), false);
    return Variant();
}

Variant SpreadObject::fncClipboardCut(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const SpreadRangeArray ranges = mSheet.selectedRanges();
    clipboardCut(ranges, args.empty() ? std::int64_t(constants::MODIFY_DEFAULT) : args[0].toInteger(), false, UNDOPUSH_CLEAR);
    return Variant();
}

Variant SpreadObject::fncClipboardPaste(std::vector<Variant>&& args) {
    closeCellEditor();
    undoClear();
    const SpreadRangeArray ranges = mSheet.selectedRanges();
    clipboardPaste(ranges,
                   args.empty() ? std::int64_t(constants::CLIPBOARDPASTEOPTIONS_OVERFLOWSELECTION) : args[0].toInteger(),
                   args.size() < 2 ? std::int64_t(constants::MODIFY_DEFAULT) : args[1].toInteger(), false,
                   UNDOPUSH_CLEAR);
    return Variant();
}

} // namespace jex::objects::spread
