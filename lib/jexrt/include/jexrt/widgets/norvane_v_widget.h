#pragma once

// The tab page of an application of the previous product generation. That generation's
// runtime is a COM server of another platform and is not available here: the page says so,
// takes part in no event exchange and never stands in the way of closing.

#include <jexrt/widgets/actor_holder.h>

#include <jex/types/string.h>

#include <QUrl>
#include <QWidget>

namespace jex {

class NorvaneVWidget : public QWidget, public IActorHolder {
    Q_OBJECT

public:
    NorvaneVWidget(QWidget* parent, const QUrl& url, const string_t& messagingId);

    // No actor of this runtime has it; the main window registers it while the tab exists.
    ActorAddress actorAddress() const override { return mAddress; }
    const QUrl& url() const noexcept { return mUrl; }
    const string_t& messagingId() const noexcept { return mMessagingId; }

    // Nothing hosted can refuse.
    bool onCloseConfirming(bool windowClosing);
    // There is no runtime to tell: never delivered.
    bool postComEvent(const QString& eventName, const QString& parameter);

private:
    const ActorAddress mAddress;
    const QUrl mUrl;
    const string_t mMessagingId;
};

} // namespace jex
