// The holder class "JEX::Common::Core::Reference": scripts holding objects and boxed values
// in it and calling through it, and the ownership, invoker flags and cloning that native code
// relies on.

#include <jex_core/objects/reference_object.h>

#include "class_support.h"
#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ReferenceObject;

TEST(ReferenceDeclaration, IsACloneableCallableHolderWhoseValueIsItsTarget) {
    const ClassSpec& spec = ReferenceObject::spec();
    EXPECT_EQ(&spec, &ReferenceObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Reference"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    const std::vector<MethodSpec>& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0].name(), sym(u"<init>"));
    EXPECT_FALSE(methods[0].apiInfo().isHidden());
    EXPECT_EQ(methods[0].minArgs(), 0u);
    EXPECT_EQ(methods[0].maxArgs(), 1u);
    EXPECT_EQ(methods[1].name(), sym(u"<invoke>"));
    EXPECT_TRUE(methods[1].apiInfo().isHidden());
    EXPECT_EQ(methods[1].modifiers(), MethodModifier::Constant);

    struct PropertyRow {
        const char16_t* name;
        bool hidden;
        bool writable;
    };
    const PropertyRow rows[] = {
        {u"value", false, true}, {u"<is_static_invoker>", true, false}, {u"<is_const_invoker>", true, false}};
    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), std::size(rows));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        SCOPED_TRACE(str(string_t(rows[i].name)));
        EXPECT_EQ(properties[i].name(), sym(rows[i].name));
        EXPECT_EQ(properties[i].apiInfo().isHidden(), rows[i].hidden);
        EXPECT_TRUE(properties[i].isReadable());
        EXPECT_EQ(properties[i].isWritable(), rows[i].writable);
    }
}

// --- scripts ---

class ReferenceScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ReferenceScript, Reports) {
    EXPECT_EQ(run(GetParam().source), GetParam().expected);
}

const ScriptCase kHolding[] = {
    {"a new Reference holds nothing", "var r = new Reference(); out.report(r.value);", {"null"}},
    {"an object is held as itself",
     "var o = new Record(); var r = new Reference(o); r.value.useChange = true; out.report(r.value, o.useChange);",
     {"<JEX::Common::Core::Record> true"}},
    {"a number is boxed into a new Number object",
     "var r = new Reference(5); out.report(r.value, r.value.className, r.value + 1);",
     {"<JEX::Common::Core::Number> \"JEX::Common::Core::Number\" 6"}},
    {"a text is boxed into a new String object", "var r = new Reference(); r.value = \"abc\"; out.report(r.value.className);",
     {"\"JEX::Common::Core::String\""}},
    {"assigning null empties it", "var r = new Reference(new Record()); r.value = null; out.report(r.value);", {"null"}},
};
INSTANTIATE_TEST_SUITE_P(Holding, ReferenceScript, ::testing::ValuesIn(kHolding));

const ScriptCase kCalling[] = {
    {"a call goes to the held function with its arguments",
     "var r = new Reference(lambda(a, b) { return a * 10 + b; }); out.report(r(4, 2));", {"42"}},
    {"a call of an empty Reference names null", "var r = new Reference(); r();",
     {"! SYS-23:6 MethodAccess_NonCallableObject(null)"}},
    {"a call of a Reference to an object that cannot be called names its class",
     "var r = new Reference(new Record()); r(1);",
     {"! SYS-23:6 MethodAccess_NonCallableObject(JEX::Common::Core::Record)"}},
    {"an error of the target passes through unchanged",
     "var r = new Reference(lambda() { undefinedName(); }); r();",
     {"! SYS-23:1 MethodAccess_MethodNotFound(undefinedName)"}},
};
INSTANTIATE_TEST_SUITE_P(Calling, ReferenceScript, ::testing::ValuesIn(kCalling));

// --- native code ---

class ReferenceNative : public CoreScript {
protected:
    Reference::Local<ReferenceObject> makeReference(std::vector<Variant> args = {}) {
        const Reference::Local<IJEXObject> made = Class::getClassFromSpec(context(), ReferenceObject::spec())
                                                      .instantiation(std::move(args), symbol_t(), symbol_t(), false);
        return made.cast<ReferenceObject>();
    }

    static Variant value(IJEXObject& reference) { return reference.property(sym(u"value"), -1).get(); }
    static void setValue(IJEXObject& reference, Variant&& v) {
        reference.property(sym(u"value"), -1).set(std::move(v), false);
    }
    static bool flag(IJEXObject& object, const char16_t* name) {
        const Property::Accessor accessor = object.property(sym(name), -1);
        return accessor && accessor.get().toBoolean();
    }

    // A function object made by a script: its flags are the ones a Reference to it forwards.
    Reference::Local<IJEXObject> scriptFunction(const char* source) {
        run(std::string("out.report(") + source + ");\n");
        EXPECT_EQ(values.size(), 1u);
        return values.empty() ? Reference::Local<IJEXObject>() : values.front().front().getReference();
    }

    void collect() { context().referenceManager().fullGC(false); }
};

TEST_F(ReferenceNative, InvokerFlagsAreTheTargetsOwn) {
    const Reference::Local<ReferenceObject> reference = makeReference();
    EXPECT_FALSE(flag(*reference, u"<is_static_invoker>"));
    EXPECT_FALSE(flag(*reference, u"<is_const_invoker>"));

    setValue(*reference, Variant(context().makeRecordObject()));
    EXPECT_FALSE(flag(*reference, u"<is_static_invoker>")) << "a target without the flags";
    EXPECT_FALSE(flag(*reference, u"<is_const_invoker>"));

    struct FunctionCase {
        const char* source;
        bool constant;
    };
    for (const FunctionCase& c : {FunctionCase{"lambda(a) { a.useChange = true; }", false},
                                  FunctionCase{"lambda(a) const { return a; }", true}}) {
        SCOPED_TRACE(c.source);
        const Reference::Local<IJEXObject> function = scriptFunction(c.source);
        ASSERT_TRUE(function);
        ASSERT_EQ(flag(*function, u"<is_const_invoker>"), c.constant);
        setValue(*reference, Variant(function));
        EXPECT_EQ(flag(*reference, u"<is_static_invoker>"), flag(*function, u"<is_static_invoker>"));
        EXPECT_EQ(flag(*reference, u"<is_const_invoker>"), flag(*function, u"<is_const_invoker>"));
    }
}

TEST_F(ReferenceNative, TheTargetLivesWhileTheReferenceHoldsIt) {
    const Reference::Local<ReferenceObject> reference = makeReference();
    Reference::Weak<IJEXObject> watched;
    {
        const Reference::Local<IJEXObject> record = context().makeRecordObject();
        watched.assign(record);
        setValue(*reference, Variant(record));
        setValue(*reference, Variant(record));
    }
    collect();
    ASSERT_TRUE(watched.toLocal()) << "held only by the Reference";
    EXPECT_EQ(value(*reference).object(), watched.toLocal().get());
    setValue(*reference, Variant(Primitive::Null()));
    collect();
    EXPECT_FALSE(watched.toLocal()) << "one assignment of null lets the twice-assigned target go";

    Reference::Weak<IJEXObject> boxed;
    {
        const Reference::Local<ReferenceObject> holder = makeReference({Variant(Primitive::Integer(5))});
        boxed.assign(value(*holder).getReference());
        collect();
        EXPECT_TRUE(boxed.toLocal()) << "the boxed value lives with its holder";
    }
    collect();
    EXPECT_FALSE(boxed.toLocal()) << "and goes with it";
}

TEST_F(ReferenceNative, ACloneHoldsTheSameTargetOnItsOwn) {
    const Reference::Local<ReferenceObject> source = makeReference();
    Reference::Weak<IJEXObject> watched;
    Reference::Local<IJEXObject> clone;
    {
        const Reference::Local<IJEXObject> record = context().makeRecordObject();
        watched.assign(record);
        setValue(*source, Variant(record));
        clone = source->clone();
    }
    ASSERT_TRUE(clone.cast<ReferenceObject>());
    EXPECT_EQ(value(*clone).object(), watched.toLocal().get());

    setValue(*clone, Variant(Primitive::Null()));
    collect();
    ASSERT_TRUE(watched.toLocal()) << "the source still holds the target";
    EXPECT_EQ(value(*source).object(), watched.toLocal().get());

    setValue(*clone, Variant(watched.toLocal()));
    setValue(*source, Variant(Primitive::Null()));
    collect();
    EXPECT_TRUE(watched.toLocal()) << "and the clone holds it on its own";

    const Reference::Local<IJEXObject> emptyClone = makeReference()->clone();
    ASSERT_TRUE(emptyClone);
    EXPECT_EQ(value(*emptyClone).object(), nullptr);
}

TEST_F(ReferenceNative, IsNotMarshallable) {
    try {
        makeReference()->marshal();
        FAIL() << "a Reference was marshalled";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
}

} // namespace
} // namespace jex::test
