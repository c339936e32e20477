#include <jex_ui/widgets/qjex_button.h>

#include <jex_ui/widgets/contents_fill.h>

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace jex::objects::ui {

QJEXButton::QJEXButton(QWidget& label) : mFilled(&label) {
    label.setParent(this);
}

void QJEXButton::fillWith(QWidget& inner) {
    mFilled = &inner;
    fillContentsRect(*this, mFilled);
}

void QJEXButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    fillContentsRect(*this, mFilled);
}

void QJEXButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (movesContentsRect(*event))
        fillContentsRect(*this, mFilled);
}

void QJEXButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!mDarkenOnInactive)
        option.state |= QStyle::State_Enabled;
    const QIcon icon = option.icon;
    if (!mAutoIconPosition)
        option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    if (mAutoIconPosition || icon.isNull())
        return;
    const QIcon::Mode mode = !option.state.testFlag(QStyle::State_Enabled) ? QIcon::Disabled
                             : option.state.testFlag(QStyle::State_HasFocus) ? QIcon::Active
                                                                              : QIcon::Normal;
    const QIcon::State state = option.state.testFlag(QStyle::State_On) ? QIcon::On : QIcon::Off;
    const QPixmap pixmap = icon.pixmap(option.iconSize, mode, state);
    const qreal ratio = pixmap.devicePixelRatio();
    painter.drawPixmap(QRect(mImagePos, QSize(int(pixmap.width() / ratio), int(pixmap.height() / ratio))), pixmap);
}

} // namespace jex::objects::ui
