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
        const int size = line->size() == SpreadLine::defaultSize ? header->defaultSectionSize() : int(line->size());
        if (size != header->sectionSize(section))
            header->resizeSection(section, size);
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
    if (mModel) {
        paintGridAndBorders(event->rect());
        paintSelectionFrame();
    }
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
    // Grid lines first, so that no later cell's grid line crosses a thick border.
    const auto eachCell = [&](const auto& draw) {
        for (int r = firstRow; r <= lastRow; ++r) {
            if (isRowHidden(r))
                continue;
            const int top = rowViewportPosition(r), bottom = top + rowHeight(r) - 1;
            for (int c = firstColumn; c <= lastColumn; ++c)
                if (!isColumnHidden(c)) {
                    const int left = columnViewportPosition(c);
                    draw(r, c, QRect(QPoint(left, top), QPoint(left + columnWidth(c) - 1, bottom)));
                }
        }
    };
    eachCell([&](int r, int c, const QRect& cell) {
        if (sheet.showHorizontalGrid())
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (sheet.showVerticalGrid() && !covered(r, c + 1))
            painter.drawLine(cell.topRight(), cell.bottomRight());
    });
    eachCell([&](int r, int c, const QRect& cell) {
        const SpreadStyle& style = sheet.cellStyle(r, c);
        const int left = cell.left() - 1, top = cell.top() - 1, right = cell.right(), bottom = cell.bottom();
        if (style.bottomBorderIndex != 0)
            drawBorderLine(painter, style.bottomBorderIndex, style.bottomBorderColor.color(), left, bottom, right,
                           bottom);
        if (style.rightBorderIndex != 0)
            drawBorderLine(painter, style.rightBorderIndex, style.rightBorderColor.color(), right, top, right, bottom);
        if (r == firstRow && style.topBorderIndex != 0)
            drawBorderLine(painter, style.topBorderIndex, style.topBorderColor.color(), left, top, right, top);
        if (c == firstColumn && style.leftBorderIndex != 0)
            drawBorderLine(painter, style.leftBorderIndex, style.leftBorderColor.color(), left, top, left, bottom);
    });
}

// One selected range gets a frame two pixels wide just outside its first row and column and on
// its last ones, a white line just inside it, and with auto fill a 5 x 5 handle centred on its
// bottom-right grid corner, which the frame and the white line stop short of.
void JEXSpreadViewBase::paintSelectionFrame() {
    const SpreadSheet& sheet = mModel->sheet();
    const std::int64_t show = sheet.showSelection();
    if ((show & 4) || (show & 3) != 1 || !selectionModel())
        return;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() != 1)
        return;
    const QItemSelectionRange& range = selection.first();
    const int left = columnViewportPosition(range.left()), top = rowViewportPosition(range.top());
    const int right = columnViewportPosition(range.right()) + columnWidth(range.right()) - 1;
    const int bottom = rowViewportPosition(range.bottom()) + rowHeight(range.bottom()) - 1;
    const bool handle = allowAutoFill;
    const int cut = handle ? 3 : 0;
    QPainter painter(viewport());
    const QColor frame = QColor::fromRgb(cFrameColour);
    painter.fillRect(QRect(QPoint(left - 2, top - 2), QPoint(right + 1, top - 1)), frame);
    painter.fillRect(QRect(QPoint(left - 2, top - 2), QPoint(left - 1, bottom + 1)), frame);
    painter.fillRect(QRect(QPoint(left - 2, bottom), QPoint(right + 1 - 2 * cut + (handle ? 1 : 0), bottom + 1)),
                     frame);
    painter.fillRect(QRect(QPoint(right, top - 2), QPoint(right + 1, bottom + 1 - 2 * cut + (handle ? 1 : 0))),
                     frame);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(left, top, right - 1, top);
    painter.drawLine(left, top, left, bottom - 1);
    painter.drawLine(left, bottom - 1, right - 1 - (handle ? 2 : 0), bottom - 1);
    painter.drawLine(right - 1, top, right - 1, bottom - 1 - (handle ? 2 : 0));
    if (handle) {
        painter.drawLine(right - 3, bottom - 1, right - 3, bottom);
        painter.drawLine(right - 1, bottom - 3, right, bottom - 3);
        painter.fillRect(right - 2, bottom - 2, 5, 5, frame);
    }
}

} // namespace jex::objects::spread
