// Event hooks: native handlers of one event on one object, consulted before the object's
// script handlers.

#include <jexrt/runtime/engine.h>

#include <jex/types/assert.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex {

symbol_t Engine::eventHandlerName(const symbol_t& eventName) {
    // Every send asks twice (whether it is heard, then its walk), and a widget's sends come in
    // turns of a few events (a click's press, release and touch): each event's handler name
    // is made once a thread and then found by the event's text, compared exactly (the
    // handler's name keeps the event's spelling) where the hashes agree. A thread that sends
    // more kinds of event than the list holds makes the oldest name again.
    constexpr std::size_t kKept = 32;
    struct Named {
        symbol_t event;
        symbol_t handler;
    };
    thread_local std::vector<Named> kept;
    thread_local std::size_t oldest = 0;
    const string_t& text = eventName.str();
    // The same record as a kept name's (a widget's names are interned): found by its address.
    for (const Named& named : kept) {
        if (&named.event.str() == &text)
            return named.handler;
    }
    const std::size_t hash = eventName.hash();
    for (const Named& named : kept) {
        if (named.event.hash() == hash && named.event.str() == text)
            return named.handler;
    }
    string_t handlerText(u"On");
    handlerText += text;
    Named made{eventName, symbol_t::intern(symbol_t(std::move(handlerText)))};
    if (kept.size() < kKept) {
        kept.push_back(made);
    } else {
        kept[oldest] = made;
        oldest = (oldest + 1) % kKept;
    }
    return made.handler;
}

Engine::event_hook_id_t Engine::addEventHook(const Reference::Local<IJEXObject>& target, const symbol_t& eventName,
                                             EventHook hook) {
    if (!hook)
        assertion_failed(__FILE__, __LINE__, "proc != nullptr");
    const reflect::Key key(target, eventHandlerName(eventName));
    const event_hook_id_t id = event_hook_id_t::issue();
    HookList& list = mEventHooksByKey[key];
    auto hooks = list ? std::make_shared<std::vector<HookEntry>>(*list) : std::make_shared<std::vector<HookEntry>>();
    hooks->emplace_back(id, std::move(hook));
    list = std::move(hooks);
    mEventHookKeys.emplace(id, key);
    ++mEventHookChanges;
    return id;
}

void Engine::removeEventHook(event_hook_id_t id) {
    const auto entry = mEventHookKeys.find(id);
    if (entry == mEventHookKeys.end())
        return;
    const auto list = mEventHooksByKey.find(entry->second);
    if (list != mEventHooksByKey.end()) {
        auto hooks = std::make_shared<std::vector<HookEntry>>();
        for (const HookEntry& hook : *list->second)
            if (hook.first != id)
                hooks->push_back(hook);
        if (hooks->empty())
            mEventHooksByKey.erase(list);
        else
            list->second = std::move(hooks);
    }
    mEventHookKeys.erase(entry);
    ++mEventHookChanges;
}

Engine::HookList Engine::eventHooks(const Reference::Local<IJEXObject>& object, const symbol_t& handlerName) const {
    if (mEventHooksByKey.empty())
        return HookList();
    const auto list = mEventHooksByKey.find(reflect::Key(object, handlerName));
    return list == mEventHooksByKey.end() ? HookList() : list->second;
}

} // namespace jex
