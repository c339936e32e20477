#pragma once

// The hidden tab of an IDE document in which its design-time window actor runs, and the way
// the document's designer messages reach the IDE's core actors on behalf of that actor.

#include <jexrt/runtime/actor_address.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QPointer>

#include <any>
#include <unordered_map>

class QWidget;

namespace jex {

class AppContext;
class BaseWidget;
class RootWidget;

class DesignTimeHost {
public:
    // Makes the hidden base widget as a child of the document.
    void create(QWidget* document);
    // Takes a base widget that the document made and placed itself.
    void adopt(BaseWidget* baseWidget);
    BaseWidget* baseWidget() const;
    // The design-time actor's root widget; null while no actor is attached.
    RootWidget* rootWidget() const;
    // The design-time actor; fatal before create().
    ActorAddress actorAddress() const;
    // Adds "command" and the design-time actor's address as "contextId" and multicasts the
    // message to the IDE's core; nothing while no actor is attached.
    void send(AppContext& context, const string_t& command, std::unordered_map<symbol_t, std::any>&& message) const;

private:
    QPointer<BaseWidget> mBaseWidget;
};

} // namespace jex
