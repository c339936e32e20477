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
    autoFitLine(false, column, maxWidth, push);
}

void SpreadObject::autoFitRowHeight(std::int64_t row, std::int64_t maxHeight, std::int64_t push) {
    autoFitLine(true, row, maxHeight, push);
}

// A column without content keeps its width, while a row still takes at least the default
// height.
void SpreadObject::autoFitLine(bool rows, std::int64_t line, std::int64_t maximum, std::int64_t push) {
    // A line outside the sheet (a header click beyond its last line) has nothing to fit.
    if (line < 0 || line >= (rows ? maxRows() : maxColumns()))
        return;
    const double given = rows ? mVerticalScale : mHorizontalScale;
    const double scale = given < 0 ? 1.0 : given;
    mSheet.invalidateCellContentSize(rows ? SpreadRange(line + 1, -1, line + 1, -1)
                                          : SpreadRange(-1, line + 1, -1, line + 1));
    const std::int64_t across = rows ? maxColumns() : maxRows();
    std::vector<std::int64_t> extents(std::size_t(std::max<std::int64_t>(across, 0)));
    QSize content;
    for (std::int64_t i = 0; i < across; ++i) {
        calculateCellContentSize(rows ? line : i, rows ? i : line, content);
        extents[std::size_t(i)] = rows ? content.height() : content.width();
    }
    const std::int64_t largest = rows ? mSheet.getMaxRowHeight(line, extents) : mSheet.getMaxColumnWidth(line, extents);
    if (!rows && largest < 0)
        return;
    std::int64_t size = std::int64_t(std::ceil(double(largest) / scale)) + 1;
    if (maximum >= 0 && maximum < size)
        size = maximum;
    if (rows)
        size = std::max(size, mSheet.defaultRowHeight());
    SpreadLine* settings = rows ? mSheet.editRow(line) : mSheet.editColumn(line);
    if (!settings)
        return;
    if (rows)
        mSheet.undoBuffer().pushRowHeight(push, mSheet, line, 1);
    else
        mSheet.undoBuffer().pushColumnWidth(push, mSheet, line, 1);
    settings->setSize(size);
    updateLineSizes(rows, line, line);
    regSyncUpdate();
}

} // namespace jex::objects::spread
