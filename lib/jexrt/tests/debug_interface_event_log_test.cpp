// The debugger's event log: each event with its sender and named arguments, and an argument
// whose text cannot be made does not break the event's handling.

#include "debug_receiver_support.h"
#include "event_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/exceptions/sys_errors.h>

#include <gtest/gtest.h>

#include <QJsonArray>

namespace jex::test {
namespace {

class DebuggerEventLog : public EventTest {
protected:
    DebuggerEventLog() : EventTest(ContextOptions::DebuggingEnabled) { context().appContext().setDebugReceiver(&mIde); }
    ~DebuggerEventLog() override { context().appContext().setDebugReceiver(nullptr); }

    DebugInterface& debug() { return context().debugInterface(); }

    // An object whose default property cannot be read: it has no text.
    Reference::Local<IJEXObject> withoutText() {
        SpecDraft draft(u"T::NoText");
        draft.base(u"__builtin::__Object").property(u"value").defaultProperty(u"value");
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion::undefined,
            [](IJEXObject*) -> Variant { throw exceptions::SYS::Type_InvalidCast(string_t(u"a"), string_t(u"b")); },
            [](IJEXObject*, Variant&&) {}, TypeInfo::Unspecified(), NodeType::Normal);
        return make(manager().registerClass(std::move(cls), false), u"broken");
    }

    RecordingDebugReceiver mIde;
};

TEST_F(DebuggerEventLog, AnArgumentWithoutTextIsLoggedWithItsErrorInstead) {
    const Reference::Local<IJEXObject> event = eventFrom(button, u"OnClick");
    testEvent(event).updateEventFrom(button);
    testEvent(event).addSpecialEventProperty(sym(u"count"), Variant(Primitive::Integer(2)), false);
    const Reference::Local<IJEXObject> broken = withoutText();
    ASSERT_THROW(Variant(broken).toString(), jex_exception);
    testEvent(event).addSpecialEventProperty(sym(u"target"), Variant(broken), false);

    debug().postEventLog(event, true);
    EXPECT_EQ(mIde.count("eventLog"), 0) << "the log is off";
    debug().enableEventLog(true);
    EXPECT_NO_THROW(debug().postEventLog(event, false));
    const QJsonObject entry = mIde.last("eventLog");
    EXPECT_EQ(entry.value(QStringLiteral("name")), QJsonValue(QStringLiteral("OnClick")));
    EXPECT_EQ(entry.value(QStringLiteral("post")), QJsonValue(false));
    EXPECT_EQ(entry.value(QStringLiteral("from")), QJsonValue(button->makePathName(false).q_str()));
    const QJsonObject params = entry.value(QStringLiteral("params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("count")).toArray().at(0), QJsonValue(QStringLiteral("2")));
    EXPECT_FALSE(params.value(QStringLiteral("target")).toArray().at(0).toString().isEmpty());
}

} // namespace
} // namespace jex::test
