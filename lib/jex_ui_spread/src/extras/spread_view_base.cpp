#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_border_line.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_scroll_geometry.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace jex::objects::spread {

namespace {
bool spreadViewBaseHasFill(const SpreadStyle& style) {
    return style.isSpecified(styleMask(STYLE_PATTERNTYPE)) && style.isSpecified(styleMask(STYLE_PATTERNBGCOLOR)) &&
           style.patternType != 0;
}
} // namespace

JEXSpreadViewBase::JEXSpreadViewBase(QWidget* parent) : QTableView(parent) {
    auto* rows = new JEXSpreadHeaderView(Qt::Vertical, this);
    rows->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    rows->setMinimumSectionSize(0);
    rows->setSectionsMovable(false);
    setVerticalHeader(rows);
    // The pane draws the grid itself: Qt's grid cannot leave out a line that text crosses.
    setShowGrid(false);
    setGridStyle(Qt::NoPen);
    auto* columns = new JEXSpreadHeaderView(Qt::Horizontal, this);
    columns->setMinimumSectionSize(0);
    columns->setSectionsMovable(false);
    setHorizontalHeader(columns);
    // A double click on a section edge does not fit the line to its contents here.
    disconnect(rows, &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeRowToContents);
    disconnect(columns, &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
    setStyleSheet(QStringLiteral("QTableView { background: #A0A0A0; }"));
    // Whole lines scroll, as a worksheet does; a whole view scrolls its panes by item bars.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Typing on a cell starts editing it through the keyboard hook, not the key's delivery.
    setEditTriggers(DoubleClicked | EditKeyPressed);
    installTypingHook();
}

JEXSpreadViewBase::~JEXSpreadViewBase() {
    removeTypingHook();
}

JEXSpreadHeaderView* JEXSpreadViewBase::rowHeader() const {
    return static_cast<JEXSpreadHeaderView*>(verticalHeader());
}

JEXSpreadHeaderView* JEXSpreadViewBase::columnHeader() const {
    return static_cast<JEXSpreadHeaderView*>(horizontalHeader());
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

void JEXSpreadViewBase::shareModel(JEXSpreadModel* model, QItemSelectionModel* selection) {
    QTableView::setModel(model);
    mModel = model;
    QItemSelectionModel* previous = selectionModel();
    setSelectionModel(selection);
    if (previous && previous != selection && previous->parent() == this)
        previous->deleteLater();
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

bool JEXSpreadViewBase::isPressedIndex(const QModelIndex& index) const {
    return index.isValid() && (index == mKeyPushIndex ||
                               (index == mPressedIndex && (QGuiApplication::mouseButtons() & Qt::LeftButton)));
}

void JEXSpreadViewBase::commitAndCloseEditor(QWidget* editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Whole lines: the item bar of the whole view moves so that the cell shows, by the nearest
// line when the cell lies before the shown part and so that its far edge meets the end of the
// room when it lies after it. Frozen lines never scroll.
void JEXSpreadViewBase::scrollTo(const QModelIndex& index, ScrollHint hint) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (!whole || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const auto scroll = [&](bool horizontal) {
        const bool frozen = horizontal ? frozenColumnsPane : frozenRowsPane;
        const int lock = int(horizontal ? whole->lockColumns() : whole->lockRows());
        const int line = horizontal ? index.column() : index.row();
        if (frozen || line < lock)
            return;
        const QHeaderView& header = horizontal ? *horizontalHeader() : *verticalHeader();
        const int room = (horizontal ? header.width() : header.height()) -
                         (horizontal ? whole->totalColumnWidth() : whole->totalRowHeight());
        const int p = sectionsExtent(header, lock, line), q = p + header.sectionSize(line);
        const int o = itemsExtent(header, lock, whole->itemScrollPosition(horizontal));
        const int e = room < 0 ? o : o + room;
        if (p >= o && q <= e)
            return;
        const int n = o < p ? itemPositionBeginningBefore(header, lock, q + o - e) : nearestItemPosition(header, lock, p);
        whole->itemBar(horizontal ? Qt::Horizontal : Qt::Vertical)->setValue(n);
    };
    if (frozenRowsPane && whole->lockRows() == 0)
        return;
    scroll(false);
    scroll(true);
}

bool JEXSpreadViewBase::gridLineCovered(int row, int column) const {
    for (const auto& mark : mCoveredGridLines)
        if (mark.first == row && mark.second == column)
            return true;
    return false;
}

void JEXSpreadViewBase::paintEvent(QPaintEvent* event) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (whole && mModel &&
        ((!frozenColumnsPane && whole->horizontalScrollPending) || (!frozenRowsPane && whole->verticalScrollPending))) {
        // Scrolling: the cells come later, all at once.
        if (whole->deferRedrawOnScroll)
            whole->startRedrawTimer(whole->redrawTimer.interval());
        paintSkeleton(event->rect());
        return;
    }
    mCoveredGridLines.clear();
    if (whole)
        whole->paintingCells = true;
    QTableView::paintEvent(event);
    if (whole)
        whole->paintingCells = false;
    if (mModel) {
        QPainter painter(viewport());
        paintAutoMergedAreas(painter, event->rect());
        paintGridAndBorders(painter, event->rect());
        paintSelectionFrame(painter);
    }
}

void JEXSpreadViewBase::clearDropTarget() {
    if (dropTargetTop >= 0 || dropTargetLeft >= 0)
        dropTargetTop = dropTargetLeft = dropTargetBottom = dropTargetRight = -1;
}

namespace {
// Calls `draw` (row, column, cell rect whose last pixel row and column are its grid lines) for
// every shown cell the area touches.
template <typename Draw>
void spreadViewBaseEachCell(const JEXSpreadViewBase& pane, const QRect& area, const Draw& draw) {
    const int firstRow = pane.rowAt(area.top()), firstColumn = pane.columnAt(area.left());
    int lastRow = pane.rowAt(area.bottom()), lastColumn = pane.columnAt(area.right());
    if (firstRow < 0 || firstColumn < 0)
        return;
    if (lastRow < 0)
        lastRow = pane.model()->rowCount() - 1;
    if (lastColumn < 0)
        lastColumn = pane.model()->columnCount() - 1;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (pane.isRowHidden(r))
            continue;
        const int top = pane.rowViewportPosition(r), bottom = top + pane.rowHeight(r) - 1;
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (!pane.isColumnHidden(c)) {
                const int left = pane.columnViewportPosition(c);
                draw(r, c, QRect(QPoint(left, top), QPoint(left + pane.columnWidth(c) - 1, bottom)));
            }
    }
}
} // namespace

// Each cell of an area of equal values that the sheet merges by itself shows its slice of the
// area's top-left cell stretched over the whole area, in its own selected state.
void JEXSpreadViewBase::paintAutoMergedAreas(QPainter& painter, const QRect& area) {
    const SpreadSheet& sheet = mModel->sheet();
    JEXSpreadSelectionModel* selection = spreadSelectionModel();
    spreadViewBaseEachCell(*this, area, [&](int r, int c, const QRect& cell) {
        std::int64_t top = r, left = c, bottom = r, right = c;
        sheet.getAutoMergeSize(r, c, &top, &left, &bottom, &right);
        const QModelIndex anchor = model()->index(int(top), int(left));
        if ((top == r && bottom == r && left == c && right == c) || !anchor.isValid() || !selection)
            return;
        painter.save();
        painter.setClipRect(QRect(cell.topLeft(), cell.size() + QSize(1, 1)));
        const bool overridden = selection->selectedOverride;
        const bool value = overridden ? selection->selectedOverrideValue : selection->isSelected(model()->index(r, c));
        selection->selectedOverride = true;
        selection->selectedOverrideValue = value;
        QStyleOptionViewItem option = viewOptions();
        option.rect = QRect(QPoint(columnViewportPosition(int(left)), rowViewportPosition(int(top))),
                            QPoint(columnViewportPosition(int(right)) + columnWidth(int(right)) - 1,
                                   rowViewportPosition(int(bottom)) + rowHeight(int(bottom)) - 1));
        if (value)
            option.state |= QStyle::State_Selected;
        itemDelegate(anchor)->paint(&painter, option, anchor);
        selection->selectedOverride = overridden;
        painter.restore();
    });
}

void JEXSpreadViewBase::paintSkeleton(const QRect& area) {
    const SpreadSheet& sheet = mModel->sheet();
    QPainter painter(viewport());
    painter.fillRect(area, QColor::fromRgb(cOutsideColour));
    painter.setPen(QColor::fromRgb(cGridColour));
    spreadViewBaseEachCell(*this, area, [&](int, int, const QRect& cell) {
        painter.fillRect(cell, Qt::white);
        if (sheet.showHorizontalGrid())
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (sheet.showVerticalGrid())
            painter.drawLine(cell.topRight(), cell.bottomRight());
    });
}

// Each cell's grid lines are its last pixel column and row. A grid line goes where two filled
// cells meet when the sheet's fill covers the grid, inside merged and automatically merged
// areas, under a border and where text overflows across it. Borders lie on the grid lines; the
// combined style already took the stronger of two neighbours' facing borders, so the first
// visible line also draws its top and left ones.
void JEXSpreadViewBase::paintGridAndBorders(QPainter& painter, const QRect& area) {
    const SpreadSheet& sheet = mModel->sheet();
    const int firstRow = rowAt(area.top()), firstColumn = columnAt(area.left());
    painter.setPen(QColor::fromRgb(cGridColour));
    const std::int64_t backColorStyle = sheet.backColorStyle();
    const bool fillOverVertical = backColorStyle == 0 || backColorStyle == 2;
    const bool fillOverHorizontal = backColorStyle == 0 || backColorStyle == 3;
    // Grid lines first, so that no later cell's grid line crosses a thick border.
    spreadViewBaseEachCell(*this, area, [&](int r, int c, const QRect& cell) {
        bool h = sheet.showHorizontalGrid(), v = sheet.showVerticalGrid();
        if (!h && !v)
            return;
        const SpreadStyle& style = sheet.cellStyle(r, c);
        const bool filled = spreadViewBaseHasFill(style);
        const std::int64_t right = sheet.visibleRightColumn(c), down = sheet.visibleLowerRow(r);
        if (v && filled && fillOverVertical && right < sheet.maxColumns() &&
            spreadViewBaseHasFill(sheet.cellStyle(r, right)))
            v = false;
        if (h && filled && fillOverHorizontal && down < sheet.maxRows() &&
            spreadViewBaseHasFill(sheet.cellStyle(down, c)))
            h = false;
        const std::uint8_t merged = sheet.getMerges().getInfo(r, c);
        std::int64_t areaBottom = r, areaRight = c;
        sheet.getAutoMergeSize(r, c, nullptr, nullptr, &areaBottom, &areaRight);
        if ((merged & SpreadMerge::MergedBottom) || areaBottom > r || style.bottomBorderIndex != 0)
            h = false;
        if ((merged & SpreadMerge::MergedRight) || areaRight > c || style.rightBorderIndex != 0 ||
            gridLineCovered(r, int(right)))
            v = false;
        if (h)
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (v)
            painter.drawLine(cell.topRight(), cell.bottomRight());
    });
    spreadViewBaseEachCell(*this, area, [&](int r, int c, const QRect& cell) {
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
// bottom-right grid corner, which the frame and the white line stop short of. The block a
// dragged range would land on gets the frame with a black inner line.
void JEXSpreadViewBase::paintSelectionFrame(QPainter& painter) {
    const SpreadSheet& sheet = mModel->sheet();
    const std::int64_t show = sheet.showSelection();
    if (!selectionModel())
        return;
    const JEXSpreadView* whole = JEXSpreadView::of(this);
    const bool shown = !(show & 4) && ((show & 3) == 1 ||
                                       ((show & 3) == 2 && whole && (whole->hasFocus() || whole->isEditing())));
    const QItemSelection selection = selectionModel()->selection();
    const bool dropTarget = dropTargetTop >= 0 || dropTargetLeft >= 0;
    if (selection.size() != 1 && !dropTarget)
        return;
    if (shown && selection.size() == 1)
        paintFrame(painter, selection.first(), QColor(255, 255, 255), allowAutoFill);
    if (dropTarget && model()->hasIndex(std::max(dropTargetTop, 0), std::max(dropTargetLeft, 0)) &&
        model()->hasIndex(dropTargetBottom, dropTargetRight))
        paintFrame(painter,
                   QItemSelectionRange(model()->index(std::max(dropTargetTop, 0), std::max(dropTargetLeft, 0)),
                                       model()->index(dropTargetBottom, dropTargetRight)),
                   QColor(0, 0, 0), false);
    paintDropMarkers(painter);
}

void JEXSpreadViewBase::paintFrame(QPainter& painter, const QItemSelectionRange& range, const QColor& inner,
                                   bool handle) {
    const int left = columnViewportPosition(range.left()), top = rowViewportPosition(range.top());
    const int right = columnViewportPosition(range.right()) + columnWidth(range.right()) - 1;
    const int bottom = rowViewportPosition(range.bottom()) + rowHeight(range.bottom()) - 1;
    const int cut = handle ? 3 : 0;
    const QColor frame = QColor::fromRgb(cFrameColour);
    painter.fillRect(QRect(QPoint(left - 2, top - 2), QPoint(right + 1, top - 1)), frame);
    painter.fillRect(QRect(QPoint(left - 2, top - 2), QPoint(left - 1, bottom + 1)), frame);
    painter.fillRect(QRect(QPoint(left - 2, bottom), QPoint(right + 1 - 2 * cut + (handle ? 1 : 0), bottom + 1)),
                     frame);
    painter.fillRect(QRect(QPoint(right, top - 2), QPoint(right + 1, bottom + 1 - 2 * cut + (handle ? 1 : 0))),
                     frame);
    painter.setPen(inner);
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

// The line a dragged row or column would go before, three pixels wide: one at the top (left) of
// the first shown line at or after the marker and two at the bottom (right) of the shown line
// before it.
void JEXSpreadViewBase::paintDropMarkers(QPainter& painter) {
    const SpreadSheet& sheet = mModel->sheet();
    painter.setPen(QColor::fromRgb(cFrameColour));
    // Across the cells only, not the area past them.
    const QRect shown = viewport()->rect() &
                        QRect(0, 0, horizontalHeader()->length() - horizontalHeader()->offset(),
                              verticalHeader()->length() - verticalHeader()->offset());
    if (dropMarkerRow >= 0) {
        for (int r = std::max(rowAt(0), 0); r < model()->rowCount() && rowViewportPosition(r) <= shown.bottom(); ++r) {
            if (isRowHidden(r))
                continue;
            const int y = rowViewportPosition(r), h = rowHeight(r) - 1;
            if (sheet.visibleUpperRow(r) < dropMarkerRow && dropMarkerRow <= r) {
                painter.drawLine(0, y, shown.right(), y);
                break;
            }
            if (r < dropMarkerRow && dropMarkerRow <= sheet.visibleLowerRow(r)) {
                painter.drawLine(0, y + h, shown.right(), y + h);
                painter.drawLine(0, y + h - 1, shown.right(), y + h - 1);
            }
        }
    }
    if (dropMarkerColumn >= 0) {
        for (int c = std::max(columnAt(0), 0); c < model()->columnCount() && columnViewportPosition(c) <= shown.right();
             ++c) {
            if (isColumnHidden(c))
                continue;
            const int x = columnViewportPosition(c), w = columnWidth(c) - 1;
            if (sheet.visibleLeftColumn(c) < dropMarkerColumn && dropMarkerColumn <= c) {
                painter.drawLine(x, 0, x, shown.bottom());
                break;
            }
            if (c < dropMarkerColumn && dropMarkerColumn <= sheet.visibleRightColumn(c)) {
                painter.drawLine(x + w, 0, x + w, shown.bottom());
                painter.drawLine(x + w - 1, 0, x + w - 1, shown.bottom());
            }
        }
    }
}

} // namespace jex::objects::spread
