#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_border_line.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace jex::objects::spread {

JEXSpreadViewBase::JEXSpreadViewBase(QWidget* parent) : QTableView(parent) {
    // The pane draws the grid itself: Qt's grid cannot leave out a line that text crosses.
    setShowGrid(false);
    setStyleSheet(QStringLiteral("QTableView { background: #A0A0A0; }"));
    // Whole lines scroll, as a worksheet does.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void JEXSpreadViewBase::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    mModel = qobject_cast<JEXSpreadModel*>(model);
    if (!model)
        return;
    auto* selection = new JEXSpreadSelectionModel(model, this);
    QItemSelectionModel* previous = selectionModel();
    setSelectionModel(selection);
    if (previous && previous->parent() == this)
        previous->deleteLater();
    if (mModel)
        mModel->setSelectionModel(selection);
    syncLineSizes();
}

JEXSpreadSelectionModel* JEXSpreadViewBase::spreadSelectionModel() const {
    return qobject_cast<JEXSpreadSelectionModel*>(selectionModel());
}

void JEXSpreadViewBase::syncLineSizes() {
    if (!mModel)
        return;
    const SpreadSheet& sheet = mModel->sheet();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(int(sheet.defaultColumnWidth()));
    verticalHeader()->setDefaultSectionSize(int(sheet.defaultRowHeight()));
    const auto apply = [](QHeaderView* header, const SpreadLine* line, int section) {
        if (line->size() != SpreadLine::defaultSize && line->size() != header->sectionSize(section))
            header->resizeSection(section, int(line->size()));
        if (header->isSectionHidden(section) == line->visible())
            header->setSectionHidden(section, !line->visible());
    };
    for (std::int64_t c = 0; c < sheet.maxColumns(); ++c)
        apply(horizontalHeader(), sheet.column(c), int(c));
    for (std::int64_t r = 0; r < sheet.maxRows(); ++r)
        apply(verticalHeader(), sheet.row(r), int(r));
}

void JEXSpreadViewBase::paintEvent(QPaintEvent* event) {
    mCoveredGridLines.clear();
    QTableView::paintEvent(event);
    if (mModel)
        paintGridAndBorders(event->rect());
}

// Each cell's grid lines are its last pixel column and row. Its right and bottom borders lie on
// them; the combined style already took the stronger of two neighbours' facing borders, so the
// first visible line also draws its top and left ones.
void JEXSpreadViewBase::paintGridAndBorders(const QRect& area) {
    const SpreadSheet& sheet = mModel->sheet();
    const int firstRow = rowAt(area.top()), firstColumn = columnAt(area.left());
    int lastRow = rowAt(area.bottom()), lastColumn = columnAt(area.right());
    if (firstRow < 0 || firstColumn < 0)
        return;
    if (lastRow < 0)
        lastRow = int(sheet.maxRows()) - 1;
    if (lastColumn < 0)
        lastColumn = int(sheet.maxColumns()) - 1;
    QPainter painter(viewport());
    painter.setPen(QColor::fromRgb(cGridColour));
    const auto covered = [this](int row, int column) {
        for (const auto& mark : mCoveredGridLines)
            if (mark.first == row && mark.second == column)
                return true;
        return false;
    };
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        const int top = rowViewportPosition(r), bottom = top + rowHeight(r) - 1;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (isColumnHidden(c))
                continue;
            const int left = columnViewportPosition(c), right = left + columnWidth(c) - 1;
            if (sheet.showHorizontalGrid())
                painter.drawLine(left, bottom, right, bottom);
            if (sheet.showVerticalGrid() && !covered(r, c + 1))
                painter.drawLine(right, top, right, bottom);
        }
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        const int top = rowViewportPosition(r), bottom = top + rowHeight(r) - 1;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (isColumnHidden(c))
                continue;
            const int left = columnViewportPosition(c), right = left + columnWidth(c) - 1;
            const SpreadStyle& style = sheet.cellStyle(r, c);
            if (style.bottomBorderIndex != 0)
                drawBorderLine(painter, style.bottomBorderIndex, style.bottomBorderColor.color(), left - 1, bottom,
                               right, bottom);
            if (style.rightBorderIndex != 0)
                drawBorderLine(painter, style.rightBorderIndex, style.rightBorderColor.color(), right, top - 1, right,
                               bottom);
            if (r == firstRow && style.topBorderIndex != 0)
                drawBorderLine(painter, style.topBorderIndex, style.topBorderColor.color(), left - 1, top - 1, right,
                               top - 1);
            if (c == firstColumn && style.leftBorderIndex != 0)
                drawBorderLine(painter, style.leftBorderIndex, style.leftBorderColor.color(), left - 1, top - 1,
                               left - 1, bottom);
        }
    }
}

} // namespace jex::objects::spread
