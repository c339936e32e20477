#include <jex_ui/widgets/scalable_layout.h>

#include <QWidget>

namespace jex {

QJEXScalableLayout::QJEXScalableLayout(QWidget* parent) : QLayout(parent) {}

// The items are the layout's own.
QJEXScalableLayout::~QJEXScalableLayout() {
    qDeleteAll(mItems);
}

QRect QJEXScalableLayout::scaledFrame(const QWidget& widget, const ScaleFactor& scale) {
    const QRect frame = widget.property("jex_frame").toRect();
    const auto by = [](int value, double factor) { return int(double(value) * factor); };
    QRect target(by(frame.x(), scale.horizontal), by(frame.y(), scale.vertical), by(frame.width(), scale.horizontal),
                 by(frame.height(), scale.vertical));
    if (widget.property("jex_ignore_horizontal_scaling").toBool()) {
        target.moveLeft(frame.left());
        target.setWidth(frame.width());
    }
    if (widget.property("jex_ignore_vertical_scaling").toBool()) {
        target.moveTop(frame.top());
        target.setHeight(frame.height());
    }
    return target;
}

void QJEXScalableLayout::addItem(QLayoutItem* item) {
    mItems.append(item);
}

QLayoutItem* QJEXScalableLayout::itemAt(int index) const {
    return index >= 0 && index < mItems.size() ? mItems.at(index) : nullptr;
}

QLayoutItem* QJEXScalableLayout::takeAt(int index) {
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

// The smaller of (-1, -1) and the frames' right and bottom edges, unscaled: children at
// non-negative places ask for no size, so the owner sizes the container as it wishes.
QSize QJEXScalableLayout::sizeHint() const {
    QSize size(-1, -1);
    for (QLayoutItem* item : mItems) {
        const QRect frame = item->widget() ? item->widget()->property("jex_frame").toRect() : QRect();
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
    for (QLayoutItem* item : mItems) {
        if (item->widget() == widget) {
            doLayout(item, mScale);
            return;
        }
    }
}

void QJEXScalableLayout::doLayout() {
    for (QLayoutItem* item : mItems)
        doLayout(item, mScale);
}

void QJEXScalableLayout::doLayout(QLayoutItem* item, const ScaleFactor& scale) {
    QWidget* widget = item->widget();
    if (!widget)
        return;
    const QRect target = scaledFrame(*widget, scale);
    if (target != widget->geometry())
        widget->setGeometry(target);
}

} // namespace jex
