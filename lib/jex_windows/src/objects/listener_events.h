#pragma once

// The event sink that an EventListener connects to its COM listener: it hands each received
// event to its owner. Owned by the EventListener; its references count nothing.

#include <merrow/interfaces.h>

#include <cstdint>

namespace jex::objects::windows {

class EventListenerObject;

class ListenerEvents final : public merrow::ITamberEventListenerEvents {
public:
    explicit ListenerEvents(EventListenerObject& owner) : mOwner(owner) {}

    merrow::HRESULT QueryInterface(const QUuid& iid, void** object) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    merrow::HRESULT TamberExternalEvent(const QString& eventName, const QString& eventParam) override;

    // The connection's cookie; 0 while not connected.
    std::uint32_t cookie = 0;
    // Whether the log said that the event given now waits for the paused program.
    bool toldPaused = false;

private:
    EventListenerObject& mOwner;
};

} // namespace jex::objects::windows
