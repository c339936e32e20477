#include <jex_ui_spread/extras/spread_header_view.h>

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex/types/assert.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace jex::objects::spread {

JEXSpreadHeaderView::JEXSpreadHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

const JEXSpreadModel& JEXSpreadHeaderView::spreadModel() const {
    const auto* spread = qobject_cast<const JEXSpreadModel*>(model());
    JEX_ASSERT(spread);
    return *spread;
}

const SpreadHeaderMerge& JEXSpreadHeaderView::headerMerge() const {
    const SpreadSheet& sheet = spreadModel().sheet();
    return orientation() == Qt::Horizontal ? sheet.columnHeader().merges() : sheet.rowHeader().merges();
}

void JEXSpreadHeaderView::updateMergedSection(int logicalIndex) {
    const SpreadHeaderMerge& merges = headerMerge();
    const std::int64_t first = merges.getMergeIndex(logicalIndex), count = merges.getMergeCount(logicalIndex);
    for (std::int64_t i = 0; i < count; ++i)
        updateSection(int(first + i));
}

int JEXSpreadHeaderView::gripMargin() const { return style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this); }

void JEXSpreadHeaderView::paintEvent(QPaintEvent* e) {
    mLastPaintedMerge = -1;
    QHeaderView::paintEvent(e);
    mLastPaintedMerge = -1;
}

// Qt paints sections in visual order, so the first member of a run that needs painting paints
// the whole run, over its shown sections, with the text and look of its first section.
void JEXSpreadHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const SpreadHeaderMerge& merges = headerMerge();
    const int first = int(merges.getMergeIndex(logicalIndex)), n = int(merges.getMergeCount(logicalIndex));
    if (n <= 1) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    if (first == mLastPaintedMerge)
        return;
    int from = std::max(first, 0), to = std::min(first + n - 1, count() - 1);
    while (from < logicalIndex && isSectionHidden(from))
        ++from;
    while (to > logicalIndex && isSectionHidden(to))
        --to;
    const int shift = sectionViewportPosition(from) - sectionViewportPosition(logicalIndex);
    const int length = sectionViewportPosition(to) - sectionViewportPosition(from) + sectionSize(to);
    QRect run = rect;
    if (orientation() == Qt::Horizontal) {
        run.translate(shift, 0);
        run.setWidth(length);
    } else {
        run.translate(0, shift);
        run.setHeight(length);
    }
    QHeaderView::paintSection(painter, run, first);
    mLastPaintedMerge = first;
}

// The hovered section is the first of the run under the pointer, so the whole run shows the
// hover look: Qt's own hover tracking is told the pointer is over that first section.
bool JEXSpreadHeaderView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (mHovered != -1)
            updateMergedSection(mHovered);
        mHovered = -1;
        return QHeaderView::event(e);
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        auto* hover = static_cast<QHoverEvent*>(e);
        const int under = logicalIndexAt(hover->pos());
        const int now = int(headerMerge().getMergeIndex(under));
        if (now != mHovered) {
            if (mHovered != -1)
                updateMergedSection(mHovered);
            mHovered = now;
            if (now != -1)
                updateMergedSection(now);
        }
        if (now == -1 || now == under || isSectionHidden(now))
            return QHeaderView::event(e);
        const int start = sectionViewportPosition(now);
        const QPointF first = orientation() == Qt::Horizontal ? QPointF(start, hover->posF().y())
                                                              : QPointF(hover->posF().x(), start);
        QHoverEvent moved(e->type(), first, hover->oldPosF(), hover->modifiers());
        return QHeaderView::event(&moved);
    }
    default:
        return QHeaderView::event(e);
    }
}

void JEXSpreadHeaderView::report(QMouseEvent* event, const char* left, const char* right, bool press) {
    auto* pane = qobject_cast<JEXSpreadViewBase*>(parentWidget());
    if (!pane || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    JEXSpreadView::wholeView(pane);
    const int line = logicalIndexAt(along(event->pos()));
    if (line < 0 || (press && line >= count()))
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const QPoint p = event->pos();
    const Qt::KeyboardModifiers mods = event->modifiers();
    emit jexMouseEvent(symbol_t(string_t(QString::fromLatin1(event->button() == Qt::LeftButton ? left : right))),
                       horizontal ? -1 : line, horizontal ? line : -1, horizontal ? p.x() : p.x() - width(),
                       horizontal ? p.y() - height() : p.y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                       mods & Qt::AltModifier);
}

int JEXSpreadHeaderView::sectionHandleAt(int pos) const {
    int visual = visualIndexAt(pos);
    const int logical = visual < 0 ? count() - 1 : logicalIndex(visual);
    const int start = sectionViewportPosition(logical), size = sectionSize(logical), grip = gripMargin();
    bool atStart = start > 0 && pos < start + grip, atEnd = pos > start + size - grip;
    if (visual < 0) {
        if (pos < 0 || count() == 0 || pos >= start + size + grip)
            return -1;
        visual = visualIndex(count() - 1) + 1;
        atStart = true;
        atEnd = false;
    } else if (atStart && atEnd) {
        if (pos - start < start + size - pos - 1)
            atEnd = false;
        else
            atStart = false;
    }
    if (orientation() == Qt::Horizontal && isRightToLeft())
        std::swap(atStart, atEnd);
    if (atStart)
        return visual > 0 ? logicalIndex(visual - 1) : -1;
    return atEnd ? logical : -1;
}

// Just past the part of the main pane's header that the frozen band's own header covers: a
// press there would resize a section scrolled away under the band.
bool JEXSpreadHeaderView::atFrozenBoundary(const QPoint& pos) const {
    auto* pane = qobject_cast<JEXSpreadViewBase*>(parentWidget());
    const JEXSpreadView* whole = pane ? JEXSpreadView::of(pane) : nullptr;
    if (!whole || pane != whole)
        return false;
    const int grip = gripMargin();
    if (orientation() == Qt::Horizontal) {
        const JEXSpreadViewBase* band = whole->pane(JEXSpreadView::LeftPane);
        if (!band || !band->isVisible())
            return false;
        const QHeaderView* header = band->horizontalHeader();
        const int edge = header->mapTo(whole, QPoint(header->width(), 0)).x() - mapTo(whole, QPoint(0, 0)).x();
        return edge < pos.x() && pos.x() <= edge + grip;
    }
    const JEXSpreadViewBase* band = whole->pane(JEXSpreadView::TopPane);
    if (!band || !band->isVisible())
        return false;
    const QHeaderView* header = band->verticalHeader();
    const int edge = header->mapTo(whole, QPoint(0, header->height())).y() - mapTo(whole, QPoint(0, 0)).y();
    return edge < pos.y() && pos.y() <= edge + grip;
}

bool JEXSpreadHeaderView::selectLinesOnPress(QMouseEvent* event) {
    auto* pane = qobject_cast<JEXSpreadViewBase*>(parentWidget());
    if (event->button() != Qt::LeftButton || !pane)
        return false;
    const JEXSpreadView& whole = *JEXSpreadView::wholeView(pane);
    const int pos = along(event->pos()), visual = visualIndexAt(pos);
    const int logical = visual < 0 ? count() - 1 : logicalIndex(visual);
    const int start = sectionViewportPosition(logical), size = sectionSize(logical), grip = gripMargin();
    if (visual >= 0 ? (start >= 1 && pos < start + grip) || pos > start + size - grip
                    : count() > 0 && start + size <= pos && pos < start + size + grip)
        return false;
    const bool horizontal = orientation() == Qt::Horizontal;
    if (!whole.operationModeAllowSelection ||
        !(horizontal ? whole.columnHeaderClickAction : whole.rowHeaderClickAction))
        return true;
    if (!whole.operationModeRowSelection) {
        if (!whole.operationModeColumnSelection)
            return !whole.operationModeAllowSelectionMultiple;
        if (!horizontal)
            return true;
    } else {
        if (horizontal)
            return true;
        if (whole.operationModeRowSelectionExtended)
            return false;
    }
    QAbstractItemModel* m = pane->model();
    const int line = logicalIndexAt(pos);
    if (line < 0 || line >= (horizontal ? m->columnCount() : m->rowCount()))
        return false;
    const QItemSelectionRange range = horizontal ? QItemSelectionRange(m->index(0, line), m->index(m->rowCount() - 1, line))
                                                 : QItemSelectionRange(m->index(line, 0), m->index(line, m->columnCount() - 1));
    QItemSelectionModel* selection = pane->selectionModel();
    QItemSelection selected;
    if (whole.operationModeRowSelectionMultiple) {
        selected = selection->selection();
        selected.merge(QItemSelection(range.topLeft(), range.bottomRight()), QItemSelectionModel::Toggle);
    } else {
        selected.append(range);
    }
    selection->setCurrentIndex(range.topLeft(), QItemSelectionModel::NoUpdate);
    selection->select(selected, QItemSelectionModel::ClearAndSelect);
    return true;
}

void JEXSpreadHeaderView::mousePressEvent(QMouseEvent* event) {
    report(event, "Clicked", "RClicked", true);
    if (mState != State::Idle || event->button() != Qt::LeftButton)
        return;
    const int pos = along(event->pos());
    if (selectLinesOnPress(event))
        return;
    if (atFrozenBoundary(event->pos())) {
        // The first scrolled section is pressed, not the frozen one under the band resized.
        const int pressed = logicalIndexAt(pos);
        if (sectionsClickable() && pressed != -1) {
            emit sectionPressed(pressed);
            updateSection(pressed);
        }
        return;
    }
    const int handle = sectionHandleAt(pos);
    if (handle != -1 && sectionResizeMode(handle) == Interactive) {
        mState = State::Resizing;
        mSection = handle;
        mOriginalSize = sectionSize(handle);
        mPressPos = pos;
        return;
    }
    const int pressed = logicalIndexAt(pos);
    if (handle == -1 && sectionsMovable() && pressed != -1) {
        // The line is selected at once; dragging it then moves it.
        if (sectionsClickable())
            emit sectionPressed(pressed);
        mState = State::MovePressed;
        mSection = mTarget = pressed;
        mPressPos = pos;
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void JEXSpreadHeaderView::mouseMoveEvent(QMouseEvent* event) {
    const int pos = along(event->pos());
    switch (mState) {
    case State::Resizing: {
        // A hidden section dragged open becomes visible.
        if (isSectionHidden(mSection))
            setSectionHidden(mSection, false);
        const int delta = (orientation() == Qt::Horizontal && isRightToLeft()) ? mPressPos - pos : pos - mPressPos;
        resizeSection(mSection, std::max(mOriginalSize + delta, minimumSectionSize()));
        return;
    }
    case State::MovePressed:
        if (std::abs(pos - mPressPos) < QApplication::startDragDistance())
            return;
        mState = State::Moving;
        setCursor(Qt::ClosedHandCursor);
        [[fallthrough]];
    case State::Moving: {
        const int visual = visualIndexAt(pos);
        if (visual >= 0)
            mTarget = logicalIndex(visual);
        else if (pos > 0 && count() > 0)
            mTarget = logicalIndex(count() - 1);
        return;
    }
    case State::Idle:
        break;
    }
    if (atFrozenBoundary(event->pos())) {
        unsetCursor();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
    // The grip of the last section reaches into the empty header after it.
    const int handle = sectionHandleAt(pos);
    if (visualIndexAt(pos) < 0 && pos > 0 && handle != -1 && sectionResizeMode(handle) == Interactive)
        setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void JEXSpreadHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    report(event, "LButtonUp", "RButtonUp", false);
    const State state = mState;
    mState = State::Idle;
    switch (state) {
    case State::Resizing:
        emit sectionResizeCompleted(mSection, sectionSize(mSection));
        return;
    case State::MovePressed:
    case State::Moving: {
        unsetCursor();
        const int from = visualIndex(mSection), to = visualIndex(mTarget), moved = mSection;
        mSection = mTarget = -1;
        updateSection(logicalIndex(from));
        // The sheet moves the line's data; the sections keep their order.
        if (from == to) {
            if (logicalIndexAt(along(event->pos())) == moved)
                emit sectionClicked(moved);
        } else {
            emit sectionMoveOperation(moved, from, to);
        }
        return;
    }
    case State::Idle:
        break;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void JEXSpreadHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    report(event, "DoubleClicked", "RDoubleClicked", false);
    QHeaderView::mouseDoubleClickEvent(event);
}

} // namespace jex::objects::spread
