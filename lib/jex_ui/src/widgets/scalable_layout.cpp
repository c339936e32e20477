#include <jex_ui/widgets/scalable_layout.h>

#include <QDynamicPropertyChangeEvent>
#include <QWidget>

#include <algorithm>

namespace jex {

QJEXScalableLayout::QJEXScalableLayout(QWidget* parent) : QLayout(parent) {}

// The items are the layout's own.
QJEXScalableLayout::~QJEXScalableLayout() {
    qDeleteAll(mItems);
}

namespace {

constexpr const char* kFrame = "jex_frame";
constexpr const char* kIgnoreHorizontal = "jex_ignore_horizontal_scaling";
constexpr const char* kIgnoreVertical = "jex_ignore_vertical_scaling";

} // namespace

// A read by name looks through all of the class's declared properties before the dynamic ones:
// a mark the widget does not hold is not read at all.
QJEXScalableLayout::Marks QJEXScalableLayout::marksOf(const QWidget& widget) {
    const QList<QByteArray> held = widget.dynamicPropertyNames();
    const auto read = [&](const char* name) {
        const bool holds = std::any_of(held.begin(), held.end(), [name](const QByteArray& n) { return n == name; });
        return holds ? widget.property(name) : QVariant();
    };
    return Marks{read(kFrame).toRect(), read(kIgnoreHorizontal).toBool(), read(kIgnoreVertical).toBool()};
}

QRect QJEXScalableLayout::scaled(const Marks& marks, const ScaleFactor& scale) {
    const QRect& frame = marks.frame;
    const auto by = [](int value, double factor) { return int(double(value) * factor); };
    QRect target(by(frame.x(), scale.horizontal), by(frame.y(), scale.vertical), by(frame.width(), scale.horizontal),
                 by(frame.height(), scale.vertical));
    if (marks.ignoreHorizontal) {
        target.moveLeft(frame.left());
        target.setWidth(frame.width());
    }
    if (marks.ignoreVertical) {
        target.moveTop(frame.top());
        target.setHeight(frame.height());
    }
    return target;
}

QRect QJEXScalableLayout::scaledFrame(const QWidget& widget, const ScaleFactor& scale) {
    return scaled(marksOf(widget), scale);
}

void QJEXScalableLayout::addItem(QLayoutItem* item) {
    mItems.append(item);
    if (QWidget* widget = item->widget()) {
        mMarks.insert(widget, marksOf(*widget));
        widget->installEventFilter(this);
    }
}

bool QJEXScalableLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        const auto found = mMarks.find(static_cast<const QWidget*>(watched));
        if (found != mMarks.end()) {
            const QByteArray& name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
            if (name == kFrame)
                found->frame = watched->property(kFrame).toRect();
            else if (name == kIgnoreHorizontal)
                found->ignoreHorizontal = watched->property(kIgnoreHorizontal).toBool();
            else if (name == kIgnoreVertical)
                found->ignoreVertical = watched->property(kIgnoreVertical).toBool();
        }
    }
    return QLayout::eventFilter(watched, event);
}

QLayoutItem* QJEXScalableLayout::itemAt(int index) const {
    return index >= 0 && index < mItems.size() ? mItems.at(index) : nullptr;
}

QLayoutItem* QJEXScalableLayout::takeAt(int index) {
    if (index < 0 || index >= mItems.size())
        return nullptr;
    QLayoutItem* item = mItems.takeAt(index);
    if (QWidget* widget = item->widget(); widget && mMarks.remove(widget) > 0)
        widget->removeEventFilter(this);
    return item;
}

void QJEXScalableLayout::clear() {
    for (QLayoutItem* item : qAsConst(mItems)) {
        if (QWidget* widget = item->widget())
            widget->removeEventFilter(this);
        delete item;
    }
    mItems.clear();
    mMarks.clear();
    invalidate();
}

// The smaller of (-1, -1) and the frames' right and bottom edges, unscaled: children at
// non-negative places ask for no size, so the owner sizes the container as it wishes.
QSize QJEXScalableLayout::sizeHint() const {
    QSize size(-1, -1);
    for (const Marks& marks : mMarks) {
        const QRect& frame = marks.frame;
        if (size.width() >= frame.right())
            size.setWidth(frame.right());
        if (size.height() >= frame.bottom())
            size.setHeight(frame.bottom());
    }
    return size;
}

void QJEXScalableLayout::setGeometry(const QRect& rect) {
    if (rect == geometry())
        return;
    QLayout::setGeometry(rect);
    doLayout();
}

void QJEXScalableLayout::setScale(const ScaleFactor& scale) {
    if (scale == mScale)
        return;
    mScale = scale;
    doLayout();
}

void QJEXScalableLayout::doLayout(QWidget* widget) {
    if (holds(widget))
        place(widget);
}

void QJEXScalableLayout::doLayout() {
    for (QLayoutItem* item : mItems)
        if (QWidget* widget = item->widget())
            place(widget);
}

void QJEXScalableLayout::place(QWidget* widget) const {
    const QRect target = scaled(mMarks.value(widget), mScale);
    if (target != widget->geometry())
        widget->setGeometry(target);
}

} // namespace jex
