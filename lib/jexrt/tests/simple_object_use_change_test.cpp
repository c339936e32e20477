// Change reporting of generic objects: notifyChange records a changed property with the
// actor's property value observer, and useChange raises "Change" on the object when the
// class's default property changes (sent at once, posted in compatibility mode).

#include "event_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class UseChangeTest : public EventTest {
protected:
    explicit UseChangeTest(ContextOptions options = ContextOptions::None, bool rootHandles = true)
        : EventTest(options, rootHandles) {
        valued = &defineNode(u"T::Valued", {u"OnChange"}, u"value");
        field = make(*valued, u"field");
        form->appendChild(field, sym(u"field"), Handle::Id());
        testObject(field).addSpecialProperty(sym(u"value"), SimpleObject::SpecialPropertyType::Event,
                                             Variant(Primitive::Integer(1)), true);
    }

    PropertyValueObserver& observer() { return context().pvo(); }

    // Writes the default property, reports the change and runs the observer's pass.
    void change(long long value) { change(field, value); }
    void change(const Reference::Local<IJEXObject>& object, long long value) {
        testObject(object).setSpecialValue(sym(u"value"), Variant(Primitive::Integer(value)));
        testObject(object).notifyChange(sym(u"value"));
        observer().reflect();
    }

    const Class* valued = nullptr;
    Reference::Local<IJEXObject> field;
};

TEST_F(UseChangeTest, NotifyChangeRecordsOnlyChangesOfMonitorableObjects) {
    testObject(field).notifyChange(sym(u"value"));
    EXPECT_TRUE(observer().pendingKeys().empty());
    ASSERT_TRUE(field->setMonitorable());
    testObject(field).notifyChange(sym(u"value"));
    EXPECT_EQ(observer().pendingKeys(), PropertyValueObserver::KeySet{reflect::Key(field, sym(u"value"))});
}

TEST_F(UseChangeTest, ChangeOfTheDefaultPropertyIsSentToTheObjectAtOnce) {
    TestObject& object = testObject(field);
    EXPECT_FALSE(object.useChange());
    object.setUseChange(true);
    object.setUseChange(true);
    EXPECT_TRUE(object.useChange());
    EXPECT_EQ(observer().changeHandlerCount(), 1u) << "switching on twice registers one handler";

    change(2);
    ASSERT_EQ(callNames(), std::vector<std::string>{"field.OnChange"});
    auto* event = dynamic_cast<TestEvent*>(calls.front().argument);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(str(event->eventName().str()), "Change");
    EXPECT_EQ(event->eventFrom().get(), field.get());
    EXPECT_EQ(calls.front().handlingModel, EventModel::Send);

    calls.clear();
    change(2);
    EXPECT_TRUE(calls.empty()) << "an unchanged value raises nothing";

    object.setUseChange(false);
    EXPECT_FALSE(object.useChange());
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
    change(3);
    EXPECT_TRUE(calls.empty());

    object.setUseChange(true);
    EXPECT_EQ(observer().changeHandlerCount(), 1u) << "switching on again registers a new handler";
    change(4);
    EXPECT_EQ(callNames(), std::vector<std::string>{"field.OnChange"});
}

// Unlinking drops the object's observers with it; linked again, an object whose useChange is
// still on raises "Change" as before, through one handler.
TEST_F(UseChangeTest, AnObjectLinkedAgainKeepsRaisingChange) {
    TestObject& object = testObject(field);
    object.setUseChange(true);
    ASSERT_TRUE(form->removeChild(sym(u"field")));
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
    EXPECT_TRUE(object.useChange());
    form->appendChild(field, sym(u"field"), Handle::Id());
    EXPECT_EQ(observer().changeHandlerCount(), 1u);
    change(5);
    EXPECT_EQ(callNames(), std::vector<std::string>{"field.OnChange"});

    // Switched off while unlinked, it stays off when linked again.
    calls.clear();
    ASSERT_TRUE(form->removeChild(sym(u"field")));
    object.setUseChange(false);
    form->appendChild(field, sym(u"field"), Handle::Id());
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
    change(6);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UseChangeTest, WithoutAnObservableDefaultPropertyOnlyAWarningIsLogged) {
    struct Case {
        const char* name;
        const char16_t* defaultProperty;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no default property", nullptr, "デフォルトプロパティが存在しません"},
        {"the object lacks the property", u"missing", "監視不可能プロパティです"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string className = u"T::Quiet" + std::u16string(1, char16_t(u'0' + n++));
        const Class& quiet = defineNode(className.c_str(), {u"OnChange"}, c.defaultProperty);
        const Reference::Local<IJEXObject> object = make(quiet, u"quiet");
        form->appendChild(object, sym(u"quiet"), Handle::Id());

        LogRecorder log;
        testObject(object).setUseChange(true);
        const QString expected = QString::fromUtf8("Object : 'useChange'はクラス'") + QString::fromStdU16String(className) +
                                 QString::fromUtf8("'では効果を持ちません (") + QString::fromUtf8(c.reason) + ')';
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, expected).size(), 1u);
        EXPECT_TRUE(testObject(object).useChange()) << "the flag stays on";
        EXPECT_EQ(observer().changeHandlerCount(), 0u);
        testObject(object).setUseChange(false);
    }
}

// Under a root without handlers, two objects of a class without handlers: "lone" right below
// the root, "near" below the form.
class QuietUseChangeTest : public UseChangeTest {
protected:
    QuietUseChangeTest() : UseChangeTest(ContextOptions::None, false) {
        const Class& plainValued = defineNode(u"T::PlainValued", {}, u"value");
        lone = place(plainValued, root, u"lone");
        near = place(plainValued, form, u"near");
    }

    Reference::Local<IJEXObject> place(const Class& cls, const Reference::Local<IJEXObject>& parent,
                                       const char16_t* name) {
        Reference::Local<IJEXObject> object = make(cls, name);
        parent->appendChild(object, sym(name), Handle::Id());
        testObject(object).addSpecialProperty(sym(u"value"), SimpleObject::SpecialPropertyType::Event,
                                              Variant(Primitive::Integer(1)), true);
        testObject(object).setUseChange(true);
        return object;
    }

    Reference::Local<IJEXObject> lone;
    Reference::Local<IJEXObject> near;
};

TEST_F(QuietUseChangeTest, AChangeThatNothingHandlesMakesNoEvent) {
    change(lone, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(eventsMade, 0u);

    change(near, 2);
    EXPECT_EQ(callNames(), std::vector<std::string>{"form.OnEvent"}) << "the form's generic handler sees it";
    EXPECT_EQ(eventsMade, 1u);
}

class CompatUseChangeTest : public UseChangeTest {
protected:
    CompatUseChangeTest() : UseChangeTest(ContextOptions::CompatMode) {}
};

TEST_F(CompatUseChangeTest, ChangeIsPostedAndRunsWithTheQueue) {
    testObject(field).setUseChange(true);
    change(2);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(engine().executePostedEvent());
    ASSERT_EQ(callNames(), std::vector<std::string>{"field.OnChange"});
    EXPECT_EQ(calls.front().handlingModel, EventModel::Post);
    EXPECT_FALSE(engine().executePostedEvent());
}

} // namespace
} // namespace jex::test
