#pragma once

// Events for tests: an event object class of the test's own (registered under the name that
// the actor's event factory makes), and a booted actor with a small tree of objects whose
// handler methods record what they are given.

#include "simple_object_support.h"

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex::test {

// An event object: its name comes from its constructor's argument, its named arguments are
// special properties of the event kind.
class TestEvent : public SimpleObject, public IJEXEventObject {
public:
    TestEvent(ActorContext& context, const Class& cls, const symbol_t& subType) : SimpleObject(context, cls, subType) {}

    using SimpleObject::hideProperty;

    const symbol_t& eventName() const override { return mEventName; }
    void initEventName(const symbol_t& name) override { mEventName = name; }
    Reference::Local<IJEXObject> eventFrom() override { return mFrom.toLocal(); }
    void updateEventFrom(const Reference::Local<IJEXObject>& source) override {
        mFrom.assign(handleId(), source.handleId());
    }
    void addSpecialEventProperty(const symbol_t& name, Variant&& value, bool writable) override {
        addSpecialProperty(name, SpecialPropertyType::Event, std::move(value), writable);
    }
    std::unordered_map<symbol_t, Variant> getAllSpecialEventProperty() override {
        std::unordered_map<symbol_t, Variant> values;
        for (const auto& [name, accessor] : getSpecialProperties(SpecialPropertyType::Event))
            values.emplace(name, accessor.get());
        return values;
    }
    const Reference::Weak<IJEXObject>& eventPreviousHandled() const override { return mPrevious; }
    void updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) override {
        mPrevious.assign(handler);
    }

    void setEventName(const symbol_t& name) { mEventName = name; }

private:
    symbol_t mEventName;
    Reference::Strong<IJEXObject> mFrom;
    Reference::Weak<IJEXObject> mPrevious;
};

inline TestEvent& testEvent(const Reference::Local<IJEXObject>& event) {
    auto* ev = dynamic_cast<TestEvent*>(event.get());
    EXPECT_NE(ev, nullptr);
    return *ev;
}

// What one handler call saw.
struct HandlerCall {
    std::string call; // "<object>.<method>"
    IJEXObject* argument = nullptr;
    IJEXObject* handlingEvent = nullptr;
    EventModel handlingModel = EventModel::Post;
};

// The tree root("root", OnEvent) -> form("form", OnEvent and OnClick) -> button("button",
// no handlers), rooted at the actor's root object; with `rootHandles` false the root has no
// handler.
class EventTest : public SimpleObjectTest {
protected:
    explicit EventTest(ContextOptions options = ContextOptions::None, bool rootHandles = true)
        : SimpleObjectTest(options) {
        defineEventClass();
        plain = &defineNode(u"T::Plain", {});
        generic = &defineNode(u"T::Generic", {u"OnEvent"});
        both = &defineNode(u"T::Both", {u"OnEvent", u"OnClick"});
        root = make(rootHandles ? *generic : *plain, u"root");
        context()._setRootObject(root);
        form = make(*both, u"form");
        root->appendChild(form, sym(u"form"), Handle::Id());
        button = make(*plain, u"button");
        form->appendChild(button, sym(u"button"), Handle::Id());
    }

    Engine& engine() { return context().engine(); }
    TestActor& actor() { return dynamic_cast<TestActor&>(context().actor()); }

    // Handler methods that record "<object>.<method>" and answer what `answers` holds for
    // that text (void otherwise); the answer "throw" throws a SYS error instead. The default
    // property is only named; objects give it as a special property where they need it.
    const Class& defineNode(const char16_t* name, const std::vector<const char16_t*>& handlers,
                            const char16_t* defaultProperty = nullptr) {
        SpecDraft draft(name);
        draft.base(u"__builtin::__Object");
        if (defaultProperty)
            draft.defaultProperty(defaultProperty);
        for (const char16_t* handler : handlers)
            draft.method(handler);
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        for (const char16_t* handler : handlers) {
            const std::string method = str(string_t(handler));
            cls->registerMemberMethod(
                sym(handler), ApiVersion::undefined,
                [this, method](IJEXObject* target, std::vector<Variant>&& args) {
                    HandlerCall seen;
                    seen.call = str(target->name().str()) + "." + method;
                    seen.argument = args.empty() ? nullptr : args.front().object();
                    const auto handling = engine().getHandlingEventObject();
                    seen.handlingEvent = handling.first.get();
                    seen.handlingModel = handling.second;
                    calls.push_back(seen);
                    const auto answer = answers.find(seen.call);
                    if (answer == answers.end())
                        return Variant();
                    if (answer->second.isPrimitive() && answer->second.toString() == string_t(u"throw"))
                        throw exceptions::SYS::General_UnknownError(string_t(u"from a handler"));
                    return answer->second;
                },
                NodeType::Normal);
        }
        return manager().registerClass(std::move(cls), false);
    }

    // A class whose objects are callable: they answer "child".
    const Class& callable() {
        SpecDraft draft(u"T::Callable");
        draft.base(u"__builtin::__Object").with(ClassFeature::ScriptDefined).method(u"<invoke>");
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        cls->registerMemberMethod(
            sym(u"<invoke>"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(string_t(u"child"))); },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    // An event object of the name from the source, as the actor's factory makes it.
    Reference::Local<IJEXObject> eventFrom(const Reference::Local<IJEXObject>& source, const char16_t* name) {
        return context().makeEventObject(sym(name), source);
    }

    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const HandlerCall& call : calls)
            names.push_back(call.call);
        return names;
    }

    std::size_t postedCount(std::uint32_t header) {
        std::size_t count = 0;
        for (const auto& posted : actor().posted)
            count += posted.header == header ? 1 : 0;
        return count;
    }

    const Class* plain = nullptr;
    const Class* generic = nullptr;
    const Class* both = nullptr;
    Reference::Local<IJEXObject> root;
    Reference::Local<IJEXObject> form;
    Reference::Local<IJEXObject> button;
    std::map<std::string, Variant> answers;
    std::vector<HandlerCall> calls;
    // Event objects made so far.
    std::size_t eventsMade = 0;

private:
    void defineEventClass() {
        SpecDraft draft(u"JEX::Common::Core::Event");
        draft.base(u"__builtin::__Object").method(u"<init>");
        std::unique_ptr<Class> cls = Class::make(
            context(), keep(draft),
            [this](ActorContext& c, const Class& k, const symbol_t& subType) {
                ++eventsMade;
                return Reference::Local<IJEXObject>(Reference::Local<TestEvent>::make(c, k, subType));
            },
            {});
        cls->registerMemberMethod(
            sym(u"<init>"), ApiVersion::undefined,
            [](IJEXObject* target, std::vector<Variant>&& args) {
                if (!args.empty())
                    static_cast<TestEvent*>(target)->setEventName(symbol_t(args.front().toString()));
                return Variant();
            },
            NodeType::Normal);
        manager().registerClass(std::move(cls), false);
    }
};

} // namespace jex::test
