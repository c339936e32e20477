#include <jexrt/widgets/norvane_v_widget.h>

#include <jex/logging/log.h>

#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

namespace jex {

NorvaneVWidget::NorvaneVWidget(QWidget* parent, const QUrl& url, const string_t& messagingId)
    : QWidget(parent), mAddress(ActorAddress::create()), mUrl(url), mMessagingId(messagingId) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* notice = new QLabel(tr("not available"), this);
    notice->setObjectName(QStringLiteral("notAvailable"));
    notice->setAlignment(Qt::AlignCenter);
    layout->addWidget(notice);
    Log::w(LogType::Runtime, [&url](QTextStream& s) {
        s << "NorvaneVWidget : the previous generation's runtime is not available for " << url.toString();
    });
}

bool NorvaneVWidget::onCloseConfirming(bool) {
    return true;
}

bool NorvaneVWidget::postComEvent(const QString&, const QString&) {
    return false;
}

} // namespace jex
