// The stack information object "__builtin::__StackInfo": its declaration, its properties,
// finding a frame's caller in a stack trace, and the refusal to clone or marshal it.

#include "simple_object_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_stack_info_object.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/vm/stack_digest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::StackInfoObject;
using vm::StackDigest;
using ObjectRef = Reference::Local<IJEXObject>;

// Opens the hooks that the base's clone and marshalling would call.
class ProbeStackInfo : public StackInfoObject {
public:
    using StackInfoObject::onCloning;
    using StackInfoObject::onMarshalling;
    using StackInfoObject::StackInfoObject;
};

// Whether the call fails with the system error that test recognises.
template <typename Call>
bool throwsSys(Call&& call, bool (*test)(const jex_exception&)) {
    try {
        call();
    } catch (const jex_exception& e) {
        return test(e);
    }
    return false;
}

StackDigest digestAt(std::uint64_t frameId, std::int64_t line, std::int64_t col) {
    StackDigest digest(compileScript(QStringLiteral("var a = 1;\n")));
    digest.frameId = frameId;
    digest.position = compiler::common::LinePosition(line, col);
    return digest;
}

class StackInfoTest : public SimpleObjectTest {
protected:
    StackInfoTest() : cls(manager().get(StackInfoObject::spec())) {}

    Variant read(const ObjectRef& object, const char16_t* name) {
        const Property::Accessor accessor = object->property(symbol_t(name), -1);
        EXPECT_TRUE(accessor) << str(string_t(name));
        return accessor ? accessor.get() : Variant();
    }

    const Class& cls;
};

TEST_F(StackInfoTest, Declaration) {
    const ClassSpec& spec = StackInfoObject::spec();
    EXPECT_EQ(str(spec.name().str()), "__builtin::__StackInfo");
    EXPECT_EQ(str(spec.super().str()), "__builtin::__Object");
    EXPECT_EQ(static_cast<std::uint32_t>(spec.features()), 0x203u);
    const std::vector<std::string> members = {"sourceUrl", "sourceLine", "sourceCol", "caller"};
    ASSERT_EQ(spec.properties(false).size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const PropertySpec& property = spec.properties(false)[i];
        EXPECT_EQ(str(property.name().str()), members[i]);
        EXPECT_TRUE(property.isReadable()) << members[i];
        EXPECT_FALSE(property.isWritable()) << members[i];
    }
    ASSERT_EQ(spec.properties(true).size(), 1u);
    EXPECT_EQ(str(spec.properties(true)[0].name().str()), "top");
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_TRUE(spec.methods(false).empty());
    EXPECT_TRUE(spec.defaultPropertyName().empty());
}

TEST_F(StackInfoTest, OnlyTheRuntimeMakesInstances) {
    EXPECT_TRUE(throwsSys([&] { (void)cls.instantiation({}, symbol_t(), symbol_t(), false); },
                          &exceptions::SYS::is_ClassAccess_IndirectClassInstanciation));
}

TEST_F(StackInfoTest, PropertiesShowTheDigest) {
    const ObjectRef info(StackInfoObject::make(context(), digestAt(42, 3, 7)));
    EXPECT_TRUE(info->name().empty());
    EXPECT_TRUE(info->rawSubType().empty());
    EXPECT_EQ(&info->cls(), &cls);
    const Variant url = read(info, u"sourceUrl");
    ASSERT_TRUE(url.isString());
    EXPECT_EQ(str(url.toString()), "file:///test/script.jex");
    const Variant line = read(info, u"sourceLine");
    const Variant col = read(info, u"sourceCol");
    ASSERT_TRUE(line.isInteger());
    ASSERT_TRUE(col.isInteger());
    EXPECT_EQ(line.toInteger(), 3);
    EXPECT_EQ(col.toInteger(), 7);

    const ObjectRef empty(StackInfoObject::make(context(), StackDigest()));
    EXPECT_EQ(str(read(empty, u"sourceUrl").toString()), "");
    EXPECT_EQ(read(empty, u"sourceLine").toInteger(), 0);
    EXPECT_EQ(read(empty, u"sourceCol").toInteger(), 0);
}

TEST_F(StackInfoTest, PropertiesAreReadOnly) {
    const ObjectRef info(StackInfoObject::make(context(), digestAt(1, 1, 1)));
    for (const char16_t* name : {u"sourceUrl", u"sourceLine", u"sourceCol"}) {
        const Property::Accessor accessor = info->property(symbol_t(name), -1);
        ASSERT_TRUE(accessor);
        EXPECT_THROW(accessor.set(Variant(Primitive::Integer(1)), false), jex_exception) << str(string_t(name));
    }
}

TEST_F(StackInfoTest, CallerIsOneStepOutward) {
    const std::vector<StackDigest> trace = {digestAt(10, 1, 1), digestAt(20, 2, 1), digestAt(30, 3, 1)};
    const struct {
        std::uint64_t frame;
        std::uint64_t caller; // 0: none
    } cases[] = {{30, 20}, {20, 10}, {10, 0}, {99, 0}};
    for (const auto& c : cases) {
        const StackDigest* caller = StackInfoObject::callerOf(trace, c.frame);
        EXPECT_EQ(caller ? caller->frameId : 0u, c.caller) << c.frame;
    }
    EXPECT_EQ(StackInfoObject::callerOf({}, 10), nullptr);
}

// "top" shows the innermost executing frame and "caller" the traced frame one step outward.
TEST_F(StackInfoTest, TopAndCallerReadTheEngineStack) {
    const auto frame = [&](const char* text) {
        return std::make_unique<vm::StackFrame>(context(), vm::StackFrame::Mode::Normal, compileScript(QString::fromUtf8(text)),
                                                compiler::jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    };
    const Property::Accessor top = IJEXObject::staticProperty(context(), StackInfoObject::spec(), symbol_t(u"top"), -1);
    ASSERT_TRUE(top);
    const auto topInfo = [&] { return top.get().toReference(context(), TypeInfo::Any()); };
    EXPECT_EQ(read(topInfo(), u"sourceUrl").toString().q_str(), QString()) << "no frame runs";

    const auto outer = frame("var a = 1;\n");
    const auto hidden = frame("var b = 2;\n");
    hidden->traced = false;
    const auto inner = frame("var c = 3;\n");
    Engine::PushedFrame one(context().engine(), *outer);
    Engine::PushedFrame two(context().engine(), *hidden);
    Engine::PushedFrame three(context().engine(), *inner);

    const ObjectRef innermost = topInfo();
    ASSERT_TRUE(innermost);
    EXPECT_EQ(static_cast<StackInfoObject&>(*innermost).digest().frameId, inner->frameId.id());
    // The untraced frame between them is not a caller.
    const ObjectRef caller = read(innermost, u"caller").toReference(context(), TypeInfo::Any());
    ASSERT_TRUE(caller);
    EXPECT_EQ(static_cast<StackInfoObject&>(*caller).digest().frameId, outer->frameId.id());
    EXPECT_FALSE(read(caller, u"caller").toReference(context(), TypeInfo::Any())) << "the outermost frame has no caller";

    const std::vector<StackDigest> trace = context().engine().getStackTrace(vm::StackDigestOption::Simple);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].frameId, outer->frameId.id());
    EXPECT_EQ(trace[1].frameId, inner->frameId.id());
}

// Mended: the class has no factory, so the generic clone and the receiving actor's
// unmarshalling could only end the process; both are refused with the catalogued errors.
TEST_F(StackInfoTest, CloneAndMarshalAreRefused) {
    const ObjectRef info(StackInfoObject::make(context(), digestAt(5, 1, 1)));
    EXPECT_TRUE(throwsSys([&] { (void)info->clone(); }, &exceptions::SYS::is_ObjectAccess_NonClonableObject));
    EXPECT_TRUE(throwsSys([&] { (void)info->marshal(); }, &exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
}

// The generic roads reach the same refusal: a value on its way to another actor, and the
// clone of a parent that holds one.
TEST_F(StackInfoTest, GenericCloneAndMarshalAreRefused) {
    const ObjectRef info(StackInfoObject::make(context(), digestAt(5, 1, 1)));
    EXPECT_TRUE(throwsSys([&] { (void)context().objectManager().marshal(Variant(info)); },
                          &exceptions::SYS::is_ObjectAccess_NonMarshallableObject));

    const Class& box = defineTest(SpecDraft(u"Test::Box").with(ClassFeature::Cloneable | ClassFeature::Marshallable));
    const ObjectRef parent = make(box);
    parent->appendChild(info, sym(u"frame"), Handle::Id());
    EXPECT_TRUE(throwsSys([&] { (void)parent->clone(); }, &exceptions::SYS::is_ObjectAccess_NonClonableObject));
    EXPECT_TRUE(throwsSys([&] { (void)context().objectManager().marshal(parent); },
                          &exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
}

TEST_F(StackInfoTest, HooksCarryTheDigest) {
    const auto source = Reference::Local<ProbeStackInfo>::make(context(), cls, symbol_t(), digestAt(77, 4, 2));
    Parcel parcel = source->onMarshalling();

    const auto received = Reference::Local<ProbeStackInfo>::make(context(), cls, symbol_t(), StackDigest());
    parcel.resetCheckPoint();
    received->unmarshal(parcel);
    EXPECT_EQ(received->digest().frameId, 77u);
    EXPECT_EQ(received->digest().position, compiler::common::LinePosition(4, 2));
    EXPECT_EQ(received->digest().executable, source->digest().executable);

    const auto copy = Reference::Local<ProbeStackInfo>::make(context(), cls, symbol_t(), StackDigest());
    source->onCloning(*copy);
    EXPECT_EQ(copy->digest().frameId, 77u);
    EXPECT_EQ(read(ObjectRef(copy), u"sourceLine").toInteger(), 4);
}

} // namespace
} // namespace jex::test
