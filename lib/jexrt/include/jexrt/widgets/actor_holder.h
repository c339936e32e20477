#pragma once

// What every tab page that stands for an actor offers the main window: a fixed holder id and
// the address of the actor it shows at the moment (null while none).

#include <jexrt/runtime/actor_address.h>

#include <QUuid>

namespace jex {

class IActorHolder {
public:
    IActorHolder() : mHolderId(QUuid::createUuid()) {}
    IActorHolder(const IActorHolder&) = delete;
    IActorHolder& operator=(const IActorHolder&) = delete;
    virtual ~IActorHolder() = default;

    // Made with the holder; the same whatever actor the page shows.
    const QUuid& holderId() const noexcept { return mHolderId; }
    virtual ActorAddress actorAddress() const = 0;

private:
    const QUuid mHolderId;
};

} // namespace jex
