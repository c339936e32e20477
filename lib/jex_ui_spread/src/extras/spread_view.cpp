#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/assert.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace jex::objects::spread {

JEXSpreadView::JEXSpreadView(JEXSpreadModel& model, QWidget* parent) : JEXSpreadViewBase(parent) {
    redrawTimer.setSingleShot(true);
    redrawTimer.setInterval(1);
    initDragScroll();
    for (ViewPos pos : {CornerPane, TopPane, LeftPane}) {
        views[pos] = new JEXSpreadViewBase(this);
        // What the user does in any pane is the whole view's to report.
        connect(views[pos], &JEXSpreadViewBase::jexMouseEvent, this, &JEXSpreadViewBase::jexMouseEvent);
        connect(views[pos], &JEXSpreadViewBase::jexBlockSelected, this, &JEXSpreadViewBase::jexBlockSelected);
        connect(views[pos], &JEXSpreadViewBase::startAutoFill, this, &JEXSpreadViewBase::startAutoFill);
        connect(views[pos], &JEXSpreadViewBase::startDragRange, this, &JEXSpreadViewBase::startDragRange);
    }
    views[MainPane] = this;
    eachView([](JEXSpreadViewBase* pane) {
        pane->setMouseTracking(true);
        pane->setDragEnabled(false);
    });
    views[CornerPane]->frozenColumnsPane = views[CornerPane]->frozenRowsPane = true;
    views[TopPane]->frozenRowsPane = true;
    views[LeftPane]->frozenColumnsPane = true;

    horizontalItemBar = new QScrollBar(Qt::Horizontal, horizontalScrollBar()->parentWidget());
    verticalItemBar = new QScrollBar(Qt::Vertical, verticalScrollBar()->parentWidget());
    horizontalItemBar->installEventFilter(this);
    verticalItemBar->installEventFilter(this);

    // The corner over the top band over the left band over the main viewport.
    views[TopPane]->stackUnder(views[CornerPane]);
    views[LeftPane]->stackUnder(views[TopPane]);
    viewport()->stackUnder(views[LeftPane]);
    horizontalItemBar->raise();
    verticalItemBar->raise();

    eachSubView([](JEXSpreadViewBase* pane) {
        pane->hide();
        pane->setFocusPolicy(Qt::NoFocus);
        pane->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    });
    views[CornerPane]->horizontalHeader()->hide();
    views[CornerPane]->verticalHeader()->hide();
    views[TopPane]->horizontalHeader()->hide();
    views[LeftPane]->verticalHeader()->hide();
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    for (ViewPos pos : {MainPane, CornerPane, LeftPane})
        connect(views[pos]->horizontalHeader(), &QHeaderView::sectionResized, this, &JEXSpreadView::updateSectionWidth);
    for (ViewPos pos : {MainPane, CornerPane, TopPane})
        connect(views[pos]->verticalHeader(), &QHeaderView::sectionResized, this, &JEXSpreadView::updateSectionHeight);
    QScrollBar* topBar = views[TopPane]->horizontalScrollBar();
    QScrollBar* leftBar = views[LeftPane]->verticalScrollBar();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, topBar, &QScrollBar::setValue);
    connect(topBar, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
    connect(leftBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // Any pixel scrolling (wheel, keys, the table's own scrolling) snaps to whole lines, but not
    // while the table view itself adjusts its scroll bars.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!inGeometryUpdate)
            fitHorizontalScrollFromPixelToItem();
    }, Qt::DirectConnection);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!inGeometryUpdate)
            fitVerticalScrollFromPixelToItem();
    }, Qt::DirectConnection);
    connect(horizontalItemBar, &QScrollBar::valueChanged, this, [this](int value) {
        finishEditing();
        horizontalScrollByItemPosition(value);
    }, Qt::DirectConnection);
    connect(verticalItemBar, &QScrollBar::valueChanged, this, [this](int value) {
        finishEditing();
        verticalScrollByItemPosition(value);
    }, Qt::DirectConnection);
    for (ViewPos pos : {MainPane, CornerPane, LeftPane})
        connect(views[pos]->columnHeader(), &JEXSpreadHeaderView::jexMouseEvent, this, &JEXSpreadViewBase::jexMouseEvent);
    for (ViewPos pos : {MainPane, CornerPane, TopPane})
        connect(views[pos]->rowHeader(), &JEXSpreadHeaderView::jexMouseEvent, this, &JEXSpreadViewBase::jexMouseEvent);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Qt connects it by name, so it is cut by name.
        disconnect(corner, SIGNAL(clicked()), this, SLOT(selectAll()));
        connect(corner, &QAbstractButton::pressed, this, &JEXSpreadView::cornerPressed);
        corner->installEventFilter(this);
    }
    connect(&redrawTimer, &QTimer::timeout, this, &JEXSpreadView::delayedRedraw);

    model.setView(this);
    setModel(&model);
    mDelegate = new JEXSpreadDelegate(model, this);
    applyItemDelegate(mDelegate);
    layoutViews();
}

JEXSpreadView::~JEXSpreadView() {
    for (ViewPos pos : {CornerPane, TopPane, LeftPane})
        delete views[pos].data();
    if (JEXSpreadModel* shown = spreadModel())
        shown->setView(nullptr);
}

JEXSpreadView* JEXSpreadView::of(const QWidget* pane) {
    if (!pane)
        return nullptr;
    if (auto* whole = qobject_cast<JEXSpreadView*>(const_cast<QWidget*>(pane)))
        return whole;
    return qobject_cast<JEXSpreadView*>(pane->parentWidget());
}

JEXSpreadView* JEXSpreadView::wholeView(JEXSpreadViewBase* pane) {
    JEXSpreadView* whole = of(pane);
    JEX_ASSERT_X(whole, "JEXSpreadView::wholeView: not found");
    return whole;
}

const JEXSpreadView* JEXSpreadView::wholeView(const JEXSpreadViewBase* pane) {
    return wholeView(const_cast<JEXSpreadViewBase*>(pane));
}

void JEXSpreadView::setModel(QAbstractItemModel* model) {
    JEXSpreadViewBase::setModel(model);
    eachSubView([this](JEXSpreadViewBase* pane) { pane->shareModel(spreadModel(), selectionModel()); });
}

void JEXSpreadView::eachView(const std::function<void(JEXSpreadViewBase*)>& fn) const {
    for (const auto& pane : views)
        if (pane)
            fn(pane);
}

void JEXSpreadView::eachSubView(const std::function<void(JEXSpreadViewBase*)>& fn) const {
    eachSubViewPos([&fn](JEXSpreadViewBase* pane, ViewPos) { fn(pane); });
}

void JEXSpreadView::eachSubViewPos(const std::function<void(JEXSpreadViewBase*, ViewPos)>& fn) const {
    for (ViewPos pos : {CornerPane, TopPane, LeftPane})
        if (views[pos])
            fn(views[pos], pos);
}

void JEXSpreadView::eachColumnHeader(const std::function<void(QHeaderView*)>& fn) const {
    for (ViewPos pos : {LeftPane, MainPane})
        if (views[pos])
            fn(views[pos]->horizontalHeader());
}

void JEXSpreadView::eachRowHeader(const std::function<void(QHeaderView*)>& fn) const {
    for (ViewPos pos : {TopPane, MainPane})
        if (views[pos])
            fn(views[pos]->verticalHeader());
}

JEXSpreadViewBase* JEXSpreadView::viewOf(const QModelIndex& index, bool scrollFirst) {
    if (scrollFirst)
        scrollToIndex(index, EnsureVisible, false);
    const bool frozenRow = index.row() < mLockRows, frozenColumn = index.column() < mLockColumns;
    return views[frozenRow && frozenColumn ? CornerPane : frozenRow ? TopPane : frozenColumn ? LeftPane : MainPane];
}

void JEXSpreadView::setOperationModeFlags(std::int64_t mode) {
    const auto in = [mode](std::initializer_list<std::int64_t> modes) {
        for (std::int64_t m : modes)
            if (m == mode)
                return true;
        return false;
    };
    operationModeAllowEdit = !in({1, 3, 4, 5, 7});
    operationModeAllowNoSelection = !in({0, 2, 3, 6, 7});
    operationModeAllowSelection = mode != 1;
    operationModeAllowSelectionMultiple = !in({1, 2, 3, 6, 7});
    operationModeRowSelection = in({2, 3, 4, 5});
    operationModeRowSelectionSingle = in({2, 3});
    operationModeRowSelectionMultiple = in({4, 5});
    operationModeRowSelectionExtended = mode == 5;
    operationModeColumnSelection = mode == 7;
}

void JEXSpreadView::applySelectionModes() {
    eachSubView([this](JEXSpreadViewBase* pane) {
        pane->setSelectionMode(operationModeAllowSelection && operationModeAllowSelectionMultiple ? ExtendedSelection
                               : operationModeAllowSelection                                      ? SingleSelection
                                                                                                  : NoSelection);
        pane->setSelectionBehavior(operationModeRowSelection      ? SelectRows
                                   : operationModeColumnSelection ? SelectColumns
                                                                  : SelectItems);
    });
}

void JEXSpreadView::setAllowColumnMove(bool allow) {
    allowColumnMove = allow;
    horizontalHeader()->setSectionsMovable(allow);
}

void JEXSpreadView::setAllowRowMove(bool allow) {
    allowRowMove = allow;
    verticalHeader()->setSectionsMovable(allow);
}

void JEXSpreadView::setAllowAutoFill(bool allow) {
    if (allowAutoFill == allow)
        return;
    eachView([allow](JEXSpreadViewBase* pane) { pane->allowAutoFill = allow; });
    update();
}

void JEXSpreadView::applyColumnWidth(int column, int width) {
    eachSubView([=](JEXSpreadViewBase* pane) { pane->setColumnWidth(column, width); });
    setColumnWidth(column, width);
}

void JEXSpreadView::applyColumnHidden(int column, bool hidden) {
    eachSubView([=](JEXSpreadViewBase* pane) { pane->setColumnHidden(column, hidden); });
    setColumnHidden(column, hidden);
}

void JEXSpreadView::applyRowHeight(int row, int height) {
    eachSubView([=](JEXSpreadViewBase* pane) { pane->setRowHeight(row, height); });
    setRowHeight(row, height);
}

void JEXSpreadView::applyRowHidden(int row, bool hidden) {
    eachSubView([=](JEXSpreadViewBase* pane) { pane->setRowHidden(row, hidden); });
    setRowHidden(row, hidden);
}

void JEXSpreadView::applyItemDelegate(QAbstractItemDelegate* delegate) {
    eachSubView([delegate](JEXSpreadViewBase* pane) { pane->setItemDelegate(delegate); });
    setItemDelegate(delegate);
}

void JEXSpreadView::syncLineSizes() {
    eachSubView([](JEXSpreadViewBase* pane) { pane->syncLineSizes(); });
    JEXSpreadViewBase::syncLineSizes();
    requestLayout();
}

int JEXSpreadView::totalRowHeight() const {
    int sum = 0;
    for (int r = 0; r < mLockRows && r < model()->rowCount(); ++r)
        sum += rowHeight(r);
    return sum;
}

int JEXSpreadView::totalColumnWidth() const {
    int sum = 0;
    for (int c = 0; c < mLockColumns && c < model()->columnCount(); ++c)
        sum += columnWidth(c);
    return sum;
}

bool JEXSpreadView::selectionVisible() const {
    const std::int64_t show = spreadModel()->sheet().showSelection();
    if (show & 8)
        return false;
    if ((show & 3) == 1)
        return true;
    return (show & 3) == 2 && (hasFocus() || isEditing());
}

bool JEXSpreadView::showActiveFrame() const {
    const SpreadSheet& sheet = spreadModel()->sheet();
    const SpreadRangeArray& ranges = sheet.selectedRanges();
    return ranges.size() != 1 || !selectionVisible() || !ranges.front().block().contain(sheet.activeCellIndex());
}

bool JEXSpreadView::isCellRedrawDeferred(const QModelIndex& index) const {
    return (index.column() >= mLockColumns && horizontalScrollPending) ||
           (index.row() >= mLockRows && verticalScrollPending);
}

bool JEXSpreadView::isAutoMergeCovered(const QModelIndex& index) const {
    if (!paintingCells)
        return false;
    std::int64_t top = index.row(), left = index.column(), bottom = top, right = left;
    spreadModel()->sheet().getAutoMergeSize(index.row(), index.column(), &top, &left, &bottom, &right);
    return top < index.row() || index.row() < bottom || left < index.column() || index.column() < right;
}

bool JEXSpreadView::isPressedIndex(const QModelIndex& index) const {
    const JEXSpreadViewBase* shown = const_cast<JEXSpreadView*>(this)->viewOf(index, false);
    return shown && (shown == this ? JEXSpreadViewBase::isPressedIndex(index) : shown->isPressedIndex(index));
}

void JEXSpreadView::setCellDragEnabled(bool enable) {
    eachView([enable](JEXSpreadViewBase* pane) { pane->setDragEnabled(enable); });
}

void JEXSpreadView::finishEditing() {
    if (!mDelegate || !mDelegate->openEditor() || !mDelegate->editingIndex().isValid())
        return;
    if (JEXSpreadViewBase* pane = viewOf(mDelegate->editingIndex(), false))
        pane->commitAndCloseEditor(mDelegate->openEditor());
}

bool JEXSpreadView::isEditing() const { return mDelegate && mDelegate->openEditor(); }

// The corner button reports its presses to the script; a right press goes no further. A held
// item scroll bar is remembered, so that losing the focus can release it.
bool JEXSpreadView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (mouse && watched == findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* e = static_cast<QMouseEvent*>(event);
        auto* button = static_cast<QWidget*>(watched);
        const bool left = e->button() == Qt::LeftButton;
        const char* name = type == QEvent::MouseButtonPress     ? (left ? "Clicked" : "RClicked")
                           : type == QEvent::MouseButtonRelease ? (left ? "LButtonUp" : "RButtonUp")
                                                                : (left ? "DoubleClicked" : "RDoubleClicked");
        if (type == QEvent::MouseButtonPress && left)
            cornerPressTime = e->timestamp();
        const Qt::KeyboardModifiers mods = e->modifiers();
        emit jexMouseEvent(symbol_t(string_t(QString::fromLatin1(name))), -1, -1, e->x() - button->width(),
                           e->y() - button->height(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                           mods & Qt::AltModifier);
        return e->button() == Qt::RightButton;
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        (watched == horizontalItemBar || watched == verticalItemBar)) {
        auto* e = static_cast<QMouseEvent*>(event);
        bool& pressed = watched == horizontalItemBar ? horizontalItemBarPressed : verticalItemBarPressed;
        if (type == QEvent::MouseButtonPress) {
            pressed = true;
            itemBarPressPos = e->localPos();
            itemBarPressedButtons |= e->button();
            itemBarPressModifiers = e->modifiers();
        } else {
            pressed = false;
            itemBarPressedButtons &= ~e->button();
            if (redrawPending && deferRedrawOnScroll)
                startRedrawTimer(1);
        }
    }
    return false;
}

void JEXSpreadView::cornerPressed() {
    if (cornerClickPending && cornerPressTime - cornerClickTime < ulong(QApplication::doubleClickInterval())) {
        cornerClickPending = false;
        emit jexCornerDoubleClicked();
    } else {
        cornerClickPending = true;
        cornerClickTime = cornerPressTime;
        emit jexCornerClicked();
    }
}

void JEXSpreadView::forgetItemBarPress() {
    horizontalItemBarPressed = verticalItemBarPressed = false;
    itemBarPressedButtons = Qt::NoButton;
    itemBarPressModifiers = Qt::NoModifier;
}

// A selection shown only while the sheet has the focus is drawn again.
void JEXSpreadView::focusMoved() {
    JEX_ASSERT(spreadModel());
    if ((spreadModel()->sheet().showSelection() & 3) == 2)
        eachView([](JEXSpreadViewBase* pane) { pane->viewport()->update(); });
}

void JEXSpreadView::focusInEvent(QFocusEvent* event) {
    forgetItemBarPress();
    QAbstractItemView::focusInEvent(event);
    const bool byClick = event->reason() == Qt::MouseFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (byClick && !isEditing() && spreadModel() && !spreadModel()->sheet().moveActiveOnFocus()) {
        focusClickTimer.start();
        focusClickState = 1;
    }
    focusMoved();
}

// A scroll bar that loses the mouse to a dialog does not stay in a drag: each held button is
// released to it.
void JEXSpreadView::focusOutEvent(QFocusEvent* event) {
    QScrollBar* held = horizontalItemBarPressed ? horizontalItemBar.data()
                       : verticalItemBarPressed ? verticalItemBar.data()
                                                : nullptr;
    if (held && itemBarPressedButtons) {
        Qt::MouseButtons still = itemBarPressedButtons;
        for (int bit = 0; bit <= 25; ++bit) {
            const auto button = Qt::MouseButton(1u << bit);
            if (!(itemBarPressedButtons & button))
                continue;
            still &= ~button;
            QCoreApplication::postEvent(held, new QMouseEvent(QEvent::MouseButtonRelease, itemBarPressPos, button,
                                                              still, itemBarPressModifiers));
        }
    }
    forgetItemBarPress();
    QAbstractItemView::focusOutEvent(event);
    focusMoved();
}

void JEXSpreadView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    requestLayout();
}

void JEXSpreadView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit jexShow();
}

void JEXSpreadView::hideEvent(QHideEvent* event) {
    // Qt passes the focus on from inside a widget it hides; from an open editor it would land
    // in this hidden view and outlive it. So the editor lets the focus go and the edit ends.
    if (QWidget* editor = isEditing() ? mDelegate->openEditor() : nullptr) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            focus->clearFocus();
        finishEditing();
    }
    QWidget::hideEvent(event);
    emit jexHide();
}

void JEXSpreadView::keyboardSearch(const QString&) {}

// The indexes are copied first: Qt hands over references into its selection model's current
// index, which a handler of the first signal may move and so free. That index is held until the
// event loop runs again, for the receivers of this change after this view.
void JEXSpreadView::currentChanged(const QModelIndex& currentRef, const QModelIndex& previousRef) {
    if (heldCurrents.empty())
        QTimer::singleShot(0, this, [this] { heldCurrents.clear(); });
    heldCurrents.emplace_back(currentRef);
    const QModelIndex current = currentRef;
    const QModelIndex previous = previousRef;
    emit activeCellChanging(current, previous);
    if (currentIndex() != current)
        return;
    QTableView::currentChanged(current, previous);
    emit activeCellChanged(current, previous);
}

void JEXSpreadView::updateGeometries() {
    inGeometryUpdate = true;
    QTableView::updateGeometries();
    inGeometryUpdate = false;
    if (!layoutBusy)
        requestLayout();
}

} // namespace jex::objects::spread
