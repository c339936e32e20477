#include <jexrt/widgets/event_filter.h>

#include <jex/logging/log.h>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>
#include <QWidget>

namespace jex {

namespace {

// The widget's own handlers are protected: a subclass of our own names them, and they are
// called through QWidget member pointers on the widget as it is, never through a cast to a
// class the widget is not.
class WidgetAccess : public QWidget {
public:
    using QWidget::contextMenuEvent;
    using QWidget::keyPressEvent;
    using QWidget::keyReleaseEvent;
    using QWidget::mouseDoubleClickEvent;
    using QWidget::mousePressEvent;
    using QWidget::mouseReleaseEvent;
};

bool isActive(QObject* watched) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->isEnabled();
}

// Whether an event the script left alone stays at the watched widget: only with propagation
// prevented, for the watched widget itself (no inner widget).
bool keptAtWidget(bool prevent, bool consumed, bool filteringChild, QWidget* widget) {
    return prevent && !consumed && !filteringChild && widget;
}

void logPrevented(const char* what, QObject* watched, bool active) {
    Log::v(LogType::ClsLib, [&](QTextStream& s) {
        s << "EventFilter: prevent " << what << " propagation : " << watched->metaObject()->className()
          << ", active=" << (active ? 1 : 0);
    });
}

} // namespace

EventFilterClient::~EventFilterClient() = default;

QEventFilter::QEventFilter(QObject* parent) : QObject(parent) {}

QEventFilter::~QEventFilter() = default;

void QEventFilter::setClient(std::unique_ptr<EventFilterClient> client) {
    mOwnClient = std::move(client);
    mClient = mOwnClient ? mOwnClient.get() : this;
}

bool QEventFilter::onLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return emit lButtonPress(pos, mods);
}

bool QEventFilter::onLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return emit lButtonRelease(pos, mods);
}

bool QEventFilter::onLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return emit lButtonDblClick(pos, mods);
}

bool QEventFilter::onRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return emit rButtonPress(pos, mods);
}

bool QEventFilter::onRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return emit rButtonRelease(pos, mods);
}

bool QEventFilter::onContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason) {
    return emit contextMenu(pos, mods, reason);
}

bool QEventFilter::onMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    return emit mouseMove(pos, mods, buttons);
}

void QEventFilter::onEnter() {
    emit enter();
}

void QEventFilter::onLeave() {
    emit leave();
}

bool QEventFilter::onKeyPress(QKeyEvent* event, int_t keyCode, Qt::KeyboardModifiers mods) {
    return emit keyPress(event, keyCode, mods);
}

bool QEventFilter::onKeyRelease(QKeyEvent* event, int_t keyCode, Qt::KeyboardModifiers mods) {
    return emit keyRelease(event, keyCode, mods);
}

void QEventFilter::onTimer(int_t timerId) {
    emit timer(timerId);
}

bool QEventFilter::onDragEnter(const QMimeData* data, Qt::DropAction action) {
    return emit dragEnter(data, action);
}

void QEventFilter::onDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                              Qt::MouseButtons buttons, const QPoint& pos) {
    emit dragMove(data, action, mods, buttons, pos);
}

void QEventFilter::onDrop(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos) {
    emit drop(data, action, mods, buttons, pos);
}

bool QEventFilter::onScrollPrepare(const QPointF& startPos, QPointF* contentPos, QRectF* contentPosRange,
                                   QSizeF* viewportSize) {
    return emit scrollPrepare(startPos, contentPos, contentPosRange, viewportSize);
}

bool QEventFilter::onScroll(const QPointF& contentPos, const QPointF& overshootDistance,
                            QScrollEvent::ScrollState scrollState) {
    return emit scroll(contentPos, overshootDistance, scrollState);
}

void QEventFilter::setProcessDragDrop(bool process) {
    mProcessDragDrop = process;
    mDragMouseButtons = Qt::NoButton;
}

Qt::DropAction QEventFilter::chooseDropAction(const QDropEvent& event,
                                              const std::function<bool(Qt::DropAction)>& takes) {
    const Qt::DropActions offered = event.possibleActions();
    const Qt::KeyboardModifiers mods = event.keyboardModifiers();
    const auto tried = [&](Qt::DropAction action) { return offered.testFlag(action) && takes(action); };
    if (mods.testFlag(Qt::ControlModifier))
        return tried(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    if (!mods.testFlag(Qt::ShiftModifier) && tried(Qt::CopyAction))
        return Qt::CopyAction;
    return tried(Qt::MoveAction) ? Qt::MoveAction : Qt::IgnoreAction;
}

void QEventFilter::addFilteringChild(QWidget* child) {
    if (!child || mFilteringChildren.contains(child))
        return;
    child->installEventFilter(this);
    mFilteringChildren.insert(child);
}

void QEventFilter::removeFilteringChild(QWidget* child) {
    if (!child)
        return;
    child->removeEventFilter(this);
    mFilteringChildren.remove(child);
}

QPoint QEventFilter::adjustPosition(QObject* watched, const QPoint& pos) const {
    auto* parentWidget = qobject_cast<QWidget*>(parent());
    auto* watchedWidget = qobject_cast<QWidget*>(watched);
    if (parentWidget && watchedWidget && parentWidget != watched)
        return watchedWidget->mapTo(parentWidget, pos);
    return pos;
}

bool QEventFilter::isFilteringChild(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && mFilteringChildren.contains(widget);
}

// An event that reached the filter first through an inner widget is not reported again.
bool QEventFilter::isAlreadyFiltered(QObject* watched, const QPoint& pos) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || mFilteringChildren.isEmpty())
        return false;
    QWidget* child = widget->childAt(pos);
    return child && mFilteringChildren.contains(child);
}

bool QEventFilter::reportMouseEvent(QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers mods,
                                  Qt::MouseButton button) {
    switch (type) {
    case QEvent::MouseButtonPress:
        if (button == Qt::LeftButton)
            return mClient->onLButtonPress(pos, mods);
        if (button == Qt::RightButton)
            return mClient->onRButtonPress(pos, mods);
        return false;
    case QEvent::MouseButtonRelease:
        if (button == Qt::LeftButton)
            return mClient->onLButtonRelease(pos, mods);
        if (button == Qt::RightButton)
            return mClient->onRButtonRelease(pos, mods);
        return false;
    case QEvent::MouseButtonDblClick:
        return button == Qt::LeftButton ? mClient->onLButtonDblClick(pos, mods) : false;
    default:
        return false;
    }
}

bool QEventFilter::filterMouseButton(QObject* watched, QMouseEvent* event) {
    if (!isActive(watched)) {
        event->ignore();
        return true;
    }
    bool result = false;
    if (!isAlreadyFiltered(watched, event->pos()))
        result = reportMouseEvent(event->type(), adjustPosition(watched, event->pos()), event->modifiers(),
                                event->button());
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!keptAtWidget(mPreventMouseEventPropagation, result, isFilteringChild(watched), widget))
        return result;
    logPrevented("MouseEvent", watched, true);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        (widget->*&WidgetAccess::mousePressEvent)(event);
        break;
    case QEvent::MouseButtonRelease:
        (widget->*&WidgetAccess::mouseReleaseEvent)(event);
        break;
    default:
        (widget->*&WidgetAccess::mouseDoubleClickEvent)(event);
        break;
    }
    event->accept();
    return true;
}

bool QEventFilter::filterKey(QObject* watched, QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const bool result = press ? mClient->onKeyPress(event, event->key(), event->modifiers())
                              : mClient->onKeyRelease(event, event->key(), event->modifiers());
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!keptAtWidget(mPreventKeyEventPropagation, result, isFilteringChild(watched), widget))
        return result;
    const bool active = isActive(watched);
    logPrevented(press ? "KeyPressEvent" : "KeyReleaseEvent", watched, active);
    if (active) {
        if (press)
            (widget->*&WidgetAccess::keyPressEvent)(event);
        else
            (widget->*&WidgetAccess::keyReleaseEvent)(event);
    }
    event->accept();
    return true;
}

bool QEventFilter::filterContextMenu(QObject* watched, QContextMenuEvent* event) {
    if (!isActive(watched)) {
        event->ignore();
        return true;
    }
    bool result = false;
    if (!isAlreadyFiltered(watched, event->pos()))
        result = mClient->onContextMenu(adjustPosition(watched, event->pos()), event->modifiers(), event->reason());
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!keptAtWidget(mPreventMouseEventPropagation, result, isFilteringChild(watched), widget))
        return result;
    const bool active = widget->contextMenuPolicy() != Qt::NoContextMenu;
    logPrevented("ContextMenuEvent", watched, active);
    if (active)
        (widget->*&WidgetAccess::contextMenuEvent)(event);
    event->accept();
    return true;
}

// A drag that started from the watched widget never drops on it. Every drag event the filter
// handles is taken, accepted or not.
bool QEventFilter::filterDrag(QObject* watched, QEvent* event) {
    if (!mProcessDragDrop)
        return false;
    if (event->type() == QEvent::DragLeave) {
        mDragMouseButtons = Qt::NoButton;
        return false;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    if (event->type() == QEvent::DragEnter)
        mDragMouseButtons = Qt::NoButton;
    drag->ignore();
    if (drag->source() == watched)
        return true;
    const QMimeData* data = drag->mimeData();
    const Qt::DropAction action =
        chooseDropAction(*drag, [&](Qt::DropAction tried) { return mClient->onDragEnter(data, tried); });
    if (action == Qt::IgnoreAction)
        return true;
    drag->setDropAction(action);
    drag->accept();
    if (event->type() == QEvent::DragMove) {
        mDragMouseButtons = drag->mouseButtons();
        mClient->onDragMove(data, action, drag->keyboardModifiers(), mDragMouseButtons, drag->pos());
    } else if (event->type() == QEvent::Drop) {
        const Qt::MouseButtons buttons = mDragMouseButtons;
        mDragMouseButtons = Qt::NoButton;
        mClient->onDrop(data, action, drag->keyboardModifiers(), buttons, drag->pos());
    }
    return true;
}

// The receiver's answer is the event's: the scroller moves only what it was told it may. The
// event stops here either way, so a scroll area's own handling never overrides a refusal.
bool QEventFilter::filterScroll(QObject* watched, QEvent* event) {
    if (isFilteringChild(watched))
        return false;
    bool result = false;
    if (event->type() == QEvent::ScrollPrepare) {
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        QPointF pos = prepare->contentPos();
        QRectF range = prepare->contentPosRange();
        QSizeF size = prepare->viewportSize();
        result = mClient->onScrollPrepare(prepare->startPos(), &pos, &range, &size);
        prepare->setContentPos(pos);
        prepare->setContentPosRange(range);
        prepare->setViewportSize(size);
    } else {
        auto* scrolled = static_cast<QScrollEvent*>(event);
        result = mClient->onScroll(scrolled->contentPos(), scrolled->overshootDistance(), scrolled->scrollState());
    }
    event->setAccepted(result);
    return true;
}

bool QEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Timer:
        mClient->onTimer(static_cast<QTimerEvent*>(event)->timerId());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return filterMouseButton(watched, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (isAlreadyFiltered(watched, mouse->pos()))
            return false;
        return mClient->onMouseMove(adjustPosition(watched, mouse->pos()), mouse->modifiers(), mouse->buttons());
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return filterKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::Enter:
        if (isActive(watched) && !isFilteringChild(watched)) {
            mClient->onEnter();
            return true;
        }
        return false;
    case QEvent::Leave:
        if (isActive(watched) && !isFilteringChild(watched)) {
            mClient->onLeave();
            return true;
        }
        return false;
    case QEvent::ContextMenu:
        return filterContextMenu(watched, static_cast<QContextMenuEvent*>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return filterDrag(watched, event);
    case QEvent::ScrollPrepare:
    case QEvent::Scroll:
        return filterScroll(watched, event);
    default:
        return false;
    }
}

} // namespace jex
