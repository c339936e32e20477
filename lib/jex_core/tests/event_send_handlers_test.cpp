// Single sends from native code to script handlers, one after another from one sender, as a
// widget sends on every input: each send reaches the handler that a fresh walk from the sender
// finds then, however the handlers, the sender's place and its hooks changed since the last.

#include "core_script_support.h"

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>

#include <functional>
#include <optional>
#include <string>

namespace jex::test {
namespace {

class EventSendHandlers : public CoreScript {
public:
    // For the steps' changes.
    using CoreScript::context;
    using CoreScript::run;

    EventSendHandlers() {
        run("JEX::Common::Core::Object holder;\n"
            "holder { function OnTick(e) { return e.row + 5000; } }\n"
            "JEX::Common::Core::Object plain;\n"
            "plain { function OnTick(e) { return e.row; } }\n");
        holder = context().rootObject()->getChild(sym(u"holder"));
        plain = context().rootObject()->getChild(sym(u"plain"));
    }

    // By name, as a widget sends: the send asks first whether anything hears it.
    IJEXObject::EventResult send(std::int64_t row) {
        return IJEXObject::sendEvent(Reference::Local<IJEXObject>(plain), sym(u"Tick"),
                                     {{sym(u"row"), Variant(Primitive::Integer(row))}}, nullptr);
    }
    // An event made beforehand, which goes to its handlers at once.
    IJEXObject::EventResult sendMade(std::int64_t row) {
        const Reference::Local<IJEXObject> event = context().makeEventObject(sym(u"Tick"), plain);
        dynamic_cast<IJEXEventObject&>(*event).addSpecialEventProperty(sym(u"row"), Variant(Primitive::Integer(row)),
                                                                       false);
        return IJEXObject::issueEvent(event, EventModel::Send);
    }

    Reference::Local<IJEXObject> holder;
    Reference::Local<IJEXObject> plain;
};

TEST_F(EventSendHandlers, EachSendReachesTheHandlerAFreshWalkFinds) {
    struct Step {
        const char* what;
        std::function<void(EventSendHandlers&)> change;
        bool handled;
        std::int64_t answer;
    };
    std::optional<Engine::event_hook_id_t> hook;
    const Step steps[] = {
        {"the first handler", {}, true, 1},
        {"the same again", {}, true, 2},
        {"replaced by a block", [](EventSendHandlers& t) { t.run("plain { function OnTick(e) { return e.row + 1000; } }\n"); },
         true, 1003},
        {"a generic handler that consumes the event come on the sender",
         [](EventSendHandlers& t) { t.run("plain { function OnEvent(e) { return true; } }\n"); }, false, 0},
        {"the generic handler gone", [](EventSendHandlers& t) { t.plain->removeChild(sym(u"OnEvent")); }, true, 1005},
        {"the handler gone", [](EventSendHandlers& t) { t.plain->removeChild(sym(u"OnTick")); }, false, 0},
        {"the sender moved under a parent with a handler",
         [](EventSendHandlers& t) {
             t.context().rootObject()->removeChild(sym(u"plain"));
             t.holder->appendChild(t.plain, sym(u"plain"), Handle::Id());
         },
         true, 5007},
        {"a hook of the sender",
         [&hook](EventSendHandlers& t) {
             hook = t.context().engine().addEventHook(
                 t.plain, sym(u"Tick"),
                 [](const Reference::Local<IJEXObject>&, const Reference::Local<IJEXObject>&, EventModel) {
                     return std::optional<Variant>(Variant(Primitive::Integer(77)));
                 });
         },
         true, 77},
        {"the hook gone", [&hook](EventSendHandlers& t) { t.context().engine().removeEventHook(*hook); }, true, 5009},
        {"a handler given again to the sender",
         [](EventSendHandlers& t) { t.run("holder.plain { function OnTick(e) { return e.row + 2000; } }\n"); }, true,
         2010},
    };
    std::int64_t row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change)
            step.change(*this);
        // The made event first: no send has asked anything since the change.
        const IJEXObject::EventResult made = sendMade(row + 1);
        const IJEXObject::EventResult sent = send(++row);
        for (const IJEXObject::EventResult& result : {made, sent}) {
            EXPECT_EQ(result.first, step.handled);
            if (step.handled) {
                EXPECT_EQ(result.second.toInteger(), step.answer);
            }
        }
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

} // namespace
} // namespace jex::test
