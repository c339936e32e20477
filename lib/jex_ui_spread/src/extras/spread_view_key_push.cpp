// The pressed look of a check box or button pushed with the space key, and its end.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <QTimer>

namespace jex::objects::spread {

void JEXSpreadViewBase::holdKeyPush(const QModelIndex& index, std::function<void()> released) {
    mKeyPushIndex = index;
    viewport()->update(visualRect(index));
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("keyPush"));
    timer->setSingleShot(true);
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, [this, timer, index = QPersistentModelIndex(index),
                                            released = std::move(released)] {
        timer->stop();
        timer->deleteLater();
        if (mKeyPushIndex == index)
            mKeyPushIndex = QPersistentModelIndex();
        if (index.isValid())
            viewport()->update(visualRect(index));
        released();
    });
    timer->start();
}

} // namespace jex::objects::spread
