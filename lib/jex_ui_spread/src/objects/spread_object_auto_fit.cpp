// Content sizes laid out the way the view paints a cell, and the fitting of one column's width
// or one row's height to them.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QFontMetrics>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace jex::objects::spread {

void SpreadObject::calculateCellContentSize(std::int64_t row, std::int64_t column, QSize& size,
                                            std::int64_t* overflow) const {
    size = QSize(0, 0);
    if (overflow)
        *overflow = 0;
    const SpreadCell* cell = mSheet.cellRef(row, column);
    if (!cell || !mModel || !mDelegate)
        return;
    const QModelIndex index = mModel->index(int(row), int(column));
    const QString text = mModel->data(index, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QVariant fontData = mModel->data(index, Qt::FontRole);
    const QFont font = fontData.isValid() ? fontData.value<QFont>().resolve(mView->font()) : mView->font();
    const int alignment = mModel->data(index, Qt::TextAlignmentRole).toInt();
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    const bool limited = !mSheet.intersectMerge(SpreadRange(row + 1, column + 1, row + 1, column + 1)) &&
                         (style.displayStyle == constants::DISPLAY_MULTILINE || style.cellType == 1);
    const int columnRoom = mView->columnWidth(int(column)) - 1;
    QTextDocument document;
    mDelegate->prepareTextDocument(document, font, limited ? columnRoom : -1, text, cell->hasHtml(), style, alignment,
                                   limited);
    const QSizeF laid = document.size();
    size = QSize(int(std::ceil(laid.width())), int(std::ceil(laid.height())) - QFontMetrics(font).leading());
    if (overflow && style.displayStyle == 1 /* overflow */ && size.width() > columnRoom)
        *overflow = std::int64_t(std::floor((size.width() - columnRoom) * (style.horizontalAlignment == 2 ? 0.5 : 1.0)));
}

void SpreadObject::autoFitColumnWidth(std::int64_t column, std::int64_t maxWidth, std::int64_t push) {
    const double scale = mHorizontalScale < 0 ? 1.0 : mHorizontalScale;
    mSheet.invalidateCellContentSize(SpreadRange(-1, column + 1, -1, column + 1));
    std::vector<std::int64_t> widths(std::size_t(std::max<std::int64_t>(maxRows(), 0)));
    QSize content;
    for (std::int64_t r = 0; r < maxRows(); ++r) {
        calculateCellContentSize(r, column, content);
        widths[std::size_t(r)] = content.width();
    }
    const std::int64_t widest = mSheet.getMaxColumnWidth(column, widths);
    if (widest < 0)
        return;
    std::int64_t size = std::int64_t(std::ceil(double(widest) / scale)) + 1;
    if (maxWidth >= 0 && maxWidth < size)
        size = maxWidth;
    SpreadLine* line = mSheet.column(column);
    if (!line)
        return;
    mSheet.undoBuffer().pushColumnWidth(push, mSheet, column, 1);
    line->setSize(size);
    updateColumnWidth(column, column);
    regSyncUpdate();
}

// Unlike a column, an empty row still takes at least the default height.
void SpreadObject::autoFitRowHeight(std::int64_t row, std::int64_t maxHeight, std::int64_t push) {
    const double scale = mVerticalScale < 0 ? 1.0 : mVerticalScale;
    mSheet.invalidateCellContentSize(SpreadRange(row + 1, -1, row + 1, -1));
    std::vector<std::int64_t> heights(std::size_t(std::max<std::int64_t>(maxColumns(), 0)));
    QSize content;
    for (std::int64_t c = 0; c < maxColumns(); ++c) {
        calculateCellContentSize(row, c, content);
        heights[std::size_t(c)] = content.height();
    }
    const std::int64_t tallest = mSheet.getMaxRowHeight(row, heights);
    std::int64_t size = std::int64_t(std::ceil(double(tallest) / scale)) + 1;
    if (maxHeight >= 0 && maxHeight < size)
        size = maxHeight;
    size = std::max(size, mSheet.defaultRowHeight());
    SpreadLine* line = mSheet.row(row);
    if (!line)
        return;
    mSheet.undoBuffer().pushRowHeight(push, mSheet, row, 1);
    line->setSize(size);
    updateRowHeight(row, row);
    regSyncUpdate();
}

} // namespace jex::objects::spread
