// Mixin parts built on MixinObject: super access from a mixin to the levels of its host's
// class chain below it, static invocation, synchronisation requests for the host, and finding
// the part from the mixin's declaration.

#include "simple_object_support.h"

#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace jex::test {
namespace {

using objects::builtin::MixinObject;

// A mixin part with state of its own; the protected super access is opened for the tests.
class ProbeMixin : public MixinObject {
public:
    using MixinObject::MixinObject;
    using MixinObject::getSuperPropertyValue;
    using MixinObject::invokeSuper;
    using MixinObject::invokeSuperStatic;
    using MixinObject::setSuperPropertyValue;
    using MixinObject::superMethod;
    using MixinObject::superProperty;

    Variant own;
};

Variant text(const std::string& value) { return Variant(Primitive::String(string_t(QString::fromStdString(value)))); }

class MixinObjectTest : public SimpleObjectTest {
protected:
    // Methods answer "<class>.<method>"; properties of ordinary classes store in the host,
    // those of mixins in the mixin's part, which they find from the mixin's declaration as a
    // class library's member functions do.
    const Class& define(SpecDraft draft) {
        if (draft.super.empty() && !flagged(draft.features & ClassFeature::Mixin))
            draft.base(u"__builtin::__Object");
        const ClassSpec& spec = keep(draft);
        const bool isMixin = flagged(spec.features() & ClassFeature::Mixin);
        std::unique_ptr<Class> cls;
        if (isMixin) {
            auto made = std::make_shared<const Class*>(nullptr);
            cls = Class::makeMixin(
                context(), spec,
                [made](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
                    return std::make_unique<ProbeMixin>(host, **made);
                },
                {});
            *made = cls.get();
        } else {
            cls = Class::make(context(), spec, testObjectFactory(), {});
        }
        const std::string tag = str(cls->simpleName().str());
        for (const auto& [name, method] : cls->specTables().memberMethods[0]) {
            const std::string call = tag + "." + str(name.str());
            cls->registerMemberMethod(
                name, ApiVersion::undefined, [call](IJEXObject*, std::vector<Variant>&&) { return text(call); },
                NodeType::Normal);
        }
        for (const auto& [name, property] : cls->specTables().memberProperties[0]) {
            if (isMixin)
                cls->registerMemberProperty(
                    name, ApiVersion::undefined, [&spec](IJEXObject* o) { return part(*o, spec).own; },
                    [&spec](IJEXObject* o, Variant&& v) { part(*o, spec).own = std::move(v); },
                    TypeInfo::Unspecified(), NodeType::Normal);
            else
                cls->registerMemberProperty(
                    name, ApiVersion::undefined, [](IJEXObject* o) { return static_cast<TestObject*>(o)->stored; },
                    [](IJEXObject* o, Variant&& v) { static_cast<TestObject*>(o)->stored = std::move(v); },
                    TypeInfo::Unspecified(), NodeType::Normal);
        }
        for (const auto& [name, method] : cls->specTables().staticMethods) {
            const std::string call = tag + "." + str(name.str());
            cls->registerStaticMethod(name, ApiVersion::undefined,
                                      [call](ActorContext&, std::vector<Variant>&&) { return text(call); });
        }
        return manager().registerClass(std::move(cls), false);
    }

    static ProbeMixin& part(IJEXObject& host, const ClassSpec& mixinSpec) {
        return static_cast<ProbeMixin&>(Class::getMixinObjectFromSpec(host, mixinSpec));
    }
    static ProbeMixin& part(const Reference::Local<IJEXObject>& host, const Class& mixin) {
        return part(*host, mixin.spec());
    }

    // Base declares what the mixins and hosts extend.
    void SetUp() override {
        define(SpecDraft(u"T::Base").method(u"greet").property(u"title").staticMethod(u"create"));
        mix = &define(SpecDraft(u"T::Mix").with(ClassFeature::Mixin).method(u"greet").method(u"wave")
                          .property(u"title").property(u"extra"));
    }

    static std::string call(ProbeMixin& mixin, const char16_t* name) {
        const Variant result = mixin.invokeSuper(sym(name), {}, false);
        return result.isVoid() ? std::string("<none>") : str(result.toString());
    }

    const Class* mix = nullptr;
};

TEST_F(MixinObjectTest, SuperAccessSkipsTheMixinAndEveryLevelAboveIt) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::Mix").method(u"greet"));
    Reference::Local<IJEXObject> object = make(host, u"h1");
    ProbeMixin& mixin = part(object, *mix);

    ASSERT_EQ(host.depth(), 3);
    // The host's own lookup sees the deepest level; the part's plain lookup is the host's.
    EXPECT_EQ(str(mixin.method(sym(u"greet"), -1).invoke({}, false).toString()), "Host.greet");
    EXPECT_EQ(str(mixin.method(sym(u"greet"), 2).invoke({}, false).toString()), "Base.greet");
    // Super: the base's implementation, found at the base's depth.
    EXPECT_EQ(call(mixin, u"greet"), "Base.greet");
    EXPECT_EQ(mixin.superMethod(sym(u"greet")).depth(), 1);
    // Only the mixin declares "wave": nothing below it.
    EXPECT_FALSE(mixin.superMethod(sym(u"wave")));
    EXPECT_EQ(call(mixin, u"wave"), "<none>");

    EXPECT_EQ(&mixin.cls(), &host);
    EXPECT_EQ(&mixin.mixinClass(), mix);
    EXPECT_EQ(&mixin.context(), &context());
    EXPECT_EQ(mixin.name(), sym(u"h1"));
    EXPECT_EQ(mixin.handleId(), object.handleId());
}

TEST_F(MixinObjectTest, SuperAccessOfAMixinNamedByABaseClassStaysBelowThatBase) {
    define(SpecDraft(u"T::Mid").base(u"T::Base").mixin(u"T::Mix"));
    const Class& leaf = define(SpecDraft(u"T::Leaf").base(u"T::Mid").method(u"greet"));
    Reference::Local<IJEXObject> object = make(leaf);
    ProbeMixin& mixin = part(object, *mix);

    EXPECT_EQ(&mixin.cls(), &leaf);
    EXPECT_EQ(str(object->method(sym(u"greet"), -1).invoke({}, false).toString()), "Leaf.greet");
    EXPECT_EQ(call(mixin, u"greet"), "Base.greet");
}

TEST_F(MixinObjectTest, ALaterMixinExtendsTheMixinsNamedBeforeIt) {
    const Class& first = define(SpecDraft(u"T::First").with(ClassFeature::Mixin).method(u"greet").method(u"wave"));
    const Class& host =
        define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::First").mixin(u"T::Mix").method(u"greet"));
    Reference::Local<IJEXObject> object = make(host);

    EXPECT_EQ(call(part(object, *mix), u"greet"), "First.greet");
    EXPECT_EQ(call(part(object, *mix), u"wave"), "First.wave");
    EXPECT_EQ(call(part(object, first), u"greet"), "Base.greet");
    EXPECT_EQ(call(part(object, first), u"wave"), "<none>");
}

TEST_F(MixinObjectTest, SuperPropertiesReadAndWriteTheLevelBelowTheMixin) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::Mix"));
    Reference::Local<IJEXObject> object = make(host);
    ProbeMixin& mixin = part(object, *mix);

    // The host's "title" is the mixin's, kept in the part.
    object->property(sym(u"title"), -1).set(text("mixin"), false);
    EXPECT_EQ(str(mixin.own.toString()), "mixin");

    mixin.setSuperPropertyValue(sym(u"title"), text("base"));
    EXPECT_EQ(str(testObject(object).stored.toString()), "base");
    EXPECT_EQ(str(mixin.getSuperPropertyValue(sym(u"title")).toString()), "base");
    EXPECT_EQ(str(mixin.own.toString()), "mixin");
    EXPECT_EQ(str(mixin.property(sym(u"title"), -1).get().toString()), "mixin");

    // Nothing below the mixin declares "extra": writes change nothing, reads give void.
    mixin.own = text("kept");
    EXPECT_FALSE(mixin.superProperty(sym(u"extra")));
    EXPECT_NO_THROW(mixin.setSuperPropertyValue(sym(u"extra"), text("lost")));
    EXPECT_EQ(str(mixin.own.toString()), "kept");
    EXPECT_TRUE(mixin.getSuperPropertyValue(sym(u"extra")).isVoid());
    EXPECT_TRUE(mixin.getSuperPropertyValue(sym(u"missing")).isVoid());
}

TEST_F(MixinObjectTest, AMixinOutsideTheHostsChainSearchesWithoutLimit) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").method(u"greet"));
    Reference::Local<IJEXObject> object = make(host);
    ASSERT_EQ(host.getDepthInThisClass(*mix), -1);

    ProbeMixin stray(*object, *mix);
    EXPECT_EQ(call(stray, u"greet"), "Host.greet");
    stray.setSuperPropertyValue(sym(u"title"), text("direct"));
    EXPECT_EQ(str(testObject(object).stored.toString()), "direct");
}

TEST_F(MixinObjectTest, StaticInvocationGoesToTheNamedClass) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::Mix"));
    Reference::Local<IJEXObject> object = make(host);
    ProbeMixin& mixin = part(object, *mix);

    EXPECT_EQ(str(mixin.invokeSuperStatic(qn(u"T::Base"), sym(u"create"), {}).toString()), "Base.create");
    // Inherited statics are found through a derived class too.
    EXPECT_EQ(str(mixin.invokeSuperStatic(qn(u"T::Host"), sym(u"create"), {}).toString()), "Base.create");
    EXPECT_TRUE(mixin.invokeSuperStatic(qn(u"T::Base"), sym(u"missing"), {}).isVoid());
    try {
        (void)mixin.invokeSuperStatic(qn(u"T::Nowhere"), sym(u"create"), {});
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
    }
}

TEST_F(MixinObjectTest, RegSyncQueuesTheHostOnce) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::Mix"));
    Reference::Local<IJEXObject> object = make(host);
    ProbeMixin& mixin = part(object, *mix);
    ObjectManager& objects = context().objectManager();
    ASSERT_EQ(objects.getSyncTargetObjectCount(), 0u);

    mixin.regSync();
    mixin.regSync();
    EXPECT_EQ(objects.getSyncTargetObjectCount(), 1u);
    // The host asking for itself joins the same entry.
    static_cast<SimpleObject&>(*object).regSync();
    EXPECT_EQ(objects.getSyncTargetObjectCount(), 1u);
}

TEST_F(MixinObjectTest, NotifyChangeReportsTheHostsPropertyOnlyWhileMonitorable) {
    const Class& host = define(SpecDraft(u"T::Host").base(u"T::Base").mixin(u"T::Mix"));
    Reference::Local<IJEXObject> object = make(host);
    ProbeMixin& mixin = part(object, *mix);
    const PropertyValueObserver& observer = context().pvo();

    mixin.notifyChange(sym(u"extra"));
    EXPECT_TRUE(observer.pendingKeys().empty());
    ASSERT_TRUE(object->setMonitorable());
    mixin.notifyChange(sym(u"extra"));
    EXPECT_EQ(observer.pendingKeys(), PropertyValueObserver::KeySet{reflect::Key(object, sym(u"extra"))});
}

TEST_F(MixinObjectTest, EachPartIsFoundFromItsMixinsDeclaration) {
    const Class& first = define(SpecDraft(u"T::First").with(ClassFeature::Mixin));
    define(SpecDraft(u"T::Mid").base(u"T::Base").mixin(u"T::First"));
    const Class& leaf = define(SpecDraft(u"T::Leaf").base(u"T::Mid").mixin(u"T::Mix"));
    Reference::Local<IJEXObject> a = make(leaf);
    Reference::Local<IJEXObject> b = make(leaf);

    // One part per mixin, from the class itself and from its base, owned by that host.
    for (const Reference::Local<IJEXObject>& host : {a, b}) {
        for (const Class* mixin : {mix, &first}) {
            SCOPED_TRACE(str(mixin->name().str()));
            const IJEXMixinObject& found = Class::getMixinObjectFromSpec(std::as_const(*host), mixin->spec());
            EXPECT_EQ(&found.mixinClass(), mixin);
            EXPECT_EQ(found.handleId(), host.handleId());
            EXPECT_EQ(&Class::getMixinObjectFromSpec(*host, mixin->spec()), &found);
            EXPECT_NE(dynamic_cast<const MixinObject*>(&found), nullptr);
        }
    }
    EXPECT_NE(&part(a, *mix), &part(b, *mix));
    EXPECT_NE(&part(a, *mix), static_cast<IJEXMixinObject*>(&part(a, first)));
}

} // namespace
} // namespace jex::test
