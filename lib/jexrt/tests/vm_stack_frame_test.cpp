// Stack frames: construction, parameters, typed variables and their bindings, captions,
// debug stack marks and the references a frame holds.

#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/strong_variant.h>

#include <gtest/gtest.h>

#include <string>

namespace jex::test {
namespace {

using vm::StackFrame;
using ObjectRef = Reference::Local<IJEXObject>;

jex5::variable_id_t vid(long long id) {
    return jex5::variable_id_t(static_cast<std::int64_t>(id));
}


// A section with the parameters and locals given, parameters first.
// `typedLocal` names the class of the first local, or of variable `typedAt` when given: a class
// of the namespace Test, or with `relative` a bare name that the frame's namespace resolves.
std::shared_ptr<const vm::Executable> sectionWith(int params, int locals, bool variadicLast = false,
                                                  const char16_t* typedLocal = nullptr, int typedAt = -1,
                                                  bool relative = false) {
    auto unit = std::make_shared<jex5::Bytecode>();
    auto& section = unit->codes[0];
    for (int i = 0; i < params + locals; ++i) {
        jex5::Bytecode::VariableInfo info;
        info.varId = jex5::variable_id_t(i);
        info.kind = i < params ? jex5::Bytecode::kParameter : jex5::Bytecode::kLocalVariable;
        info.name = symbol_t(string_t(QStringLiteral("v%1").arg(i)));
        if (variadicLast && i == params - 1)
            info.type = jex5::TypeInfo(jex5::varargs_type_info_tag());
        if (typedLocal && i == (typedAt < 0 ? params : typedAt))
            info.type = jex5::TypeInfo(
                relative ? jex5::qname_id_t(symbol_t(string_t(typedLocal)), true)
                         : jex5::qname_id_t({symbol_t(string_t(u"Test")), symbol_t(string_t(typedLocal))}, false),
                false);
        section.all_vars.push_back(std::move(info));
    }
    section.param_start = 0;
    section.param_num = static_cast<std::uint32_t>(params);
    section.variable_start = static_cast<std::uint32_t>(params);
    section.variable_num = static_cast<std::uint32_t>(locals);
    return std::make_shared<const vm::Executable>(unit);
}

class StackFrameTest : public VmTest {};

TEST_F(StackFrameTest, Construction) {
    const auto unit = sectionWith(1, 2);
    StackFrame first(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    StackFrame second(context(), StackFrame::Mode::Event, unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_GT(first.frameId.id(), 0u);
    EXPECT_EQ(second.frameId.id(), first.frameId.id() + 1);
    EXPECT_EQ(first.mode, StackFrame::Mode::Normal);
    EXPECT_TRUE(first.traced);
    EXPECT_FALSE(second.traced);
    EXPECT_EQ(first.variableCount(), 3u);
    // The later frame's window starts where the earlier one's ends, with its variables below
    // its stack.
    ASSERT_TRUE(first.calcStack.isOpen() && second.calcStack.isOpen());
    EXPECT_EQ(second.mVariableStack.data(), first.calcStack.end());
    EXPECT_EQ(second.calcStack.begin(), second.mVariableStack.data() + 3);
    EXPECT_TRUE(first.targetStack.empty());

    const Class& box = define(SpecDraft(u"Test::Box"));
    ObjectRef target = object(box);
    StackFrame withTarget(context(), unit, jex5::code_section_id_t(0), target, namespace_t());
    ASSERT_EQ(withTarget.targetStack.size(), 1u);
    EXPECT_EQ(&withTarget.targetObject(), target.get());
}

TEST_F(StackFrameTest, Parameters) {
    struct Case {
        int params;
        int given;
        const char* values; // the parameters after binding
    };
    const Case cases[] = {
        {3, 1, "(integer)'0' (void) (void)"},
        {2, 2, "(integer)'0' (integer)'1'"},
        {2, 5, "(integer)'0' (integer)'1'"},
        {0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params * 10 + c.given);
        StackFrame frame(context(), sectionWith(c.params, 1), jex5::code_section_id_t(0), ObjectRef(), namespace_t());
        std::vector<Variant> args;
        for (int i = 0; i < c.given; ++i)
            args.emplace_back(Primitive::Integer(i));
        frame.setParams(std::move(args));
        std::string values;
        for (int i = 0; i < c.params; ++i)
            values += (values.empty() ? "" : " ") + text(frame.loadVariable(vid(i)));
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(text(frame.loadVariable(vid(c.params))), "(void)"); // the local stays void
    }
}

TEST_F(StackFrameTest, TypedVariablesConvertOrRefuse) {
    define(SpecDraft(u"Test::Box"));
    StackFrame frame(context(), sectionWith(0, 2, false, u"Box"), jex5::code_section_id_t(0), ObjectRef(),
                     namespace_t());
    EXPECT_TRUE(frame.getVariableType(vid(1)).isUnspecified());
    EXPECT_FALSE(frame.getVariableType(vid(0)).isUnspecified());
    EXPECT_TRUE(frame.getVariableType(vid(7)).isUnspecified()); // beyond the slots: no failure

    frame.storeVariable(vid(1), Variant(Primitive::Integer(3)));
    EXPECT_EQ(text(frame.loadVariable(vid(1))), "(integer)'3'");
    EXPECT_THROW(frame.storeVariable(vid(0), Variant(Primitive::String(u"no box"))), jex_exception);
    EXPECT_EQ(text(frame.loadVariable(vid(0))), "(void)"); // nothing written
    frame.storeVariable(vid(0), Variant(Primitive::Null()));
}

// A bare class name in a declared type is resolved for each activation from the frame's
// namespace with the classes registered then: a class registered under a nearer namespace takes
// the name over for the next frames of the same section, a frame from another namespace finds
// its own class, and an activation keeps the type it resolved.
TEST_F(StackFrameTest, ARelativeDeclaredTypeIsResolvedWithTheClassesOfEachActivation) {
    define(SpecDraft(u"Outer::Box"));
    const auto unit = sectionWith(0, 1, false, u"Box", 0, true);
    const namespace_t inner = qn(u"Outer::Inner::X").ns();
    const namespace_t outer = qn(u"Outer::X").ns();
    const auto typeSeen = [&](const namespace_t& from) {
        StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), from);
        return str(frame.getVariableType(vid(0)).toSignature());
    };
    EXPECT_EQ(typeSeen(inner), "Outer::Box?");
    StackFrame earlier(context(), unit, jex5::code_section_id_t(0), ObjectRef(), inner);
    EXPECT_EQ(str(earlier.getVariableType(vid(0)).toSignature()), "Outer::Box?");

    define(SpecDraft(u"Outer::Inner::Box"));
    EXPECT_EQ(typeSeen(inner), "Outer::Inner::Box?");
    EXPECT_EQ(typeSeen(outer), "Outer::Box?");
    EXPECT_EQ(typeSeen(inner), "Outer::Inner::Box?");
    EXPECT_EQ(str(earlier.getVariableType(vid(0)).toSignature()), "Outer::Box?");
}

// An object of the declared class, of a class derived from it or of another class: the first
// two are stored as they are, the last is refused and leaves the variable as it was.
TEST_F(StackFrameTest, ATypedVariableTakesObjectsOfItsClassTreeOnly) {
    const Class& box = define(SpecDraft(u"Test::Box"));
    const Class& crate = define(SpecDraft(u"Test::Crate").base(u"Test::Box"));
    const Class& other = define(SpecDraft(u"Test::Other"));
    struct Case {
        const Class* cls;
        bool taken;
    };
    const Case cases[] = {{&box, true}, {&crate, true}, {&other, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.cls->name().str()));
        StackFrame frame(context(), sectionWith(0, 1, false, u"Box"), jex5::code_section_id_t(0), ObjectRef(),
                         namespace_t());
        const ObjectRef value = object(*c.cls);
        if (c.taken) {
            frame.storeVariable(vid(0), Variant(value));
            EXPECT_EQ(frame.loadVariable(vid(0)).object(), value.get());
        } else {
            EXPECT_THROW(frame.storeVariable(vid(0), Variant(value)), jex_exception);
            EXPECT_EQ(text(frame.loadVariable(vid(0))), "(void)");
        }
    }
}

// What a store into a typed variable makes of an object: "taken", or the code of the error
// that refused it ("cast", "missing"); a refused store leaves the variable as it was.
std::string storeOutcome(StackFrame& frame, const ObjectRef& value) {
    const std::string before = text(frame.loadVariable(vid(0)));
    const IJEXObject* held = frame.loadVariable(vid(0)).object();
    try {
        frame.storeVariable(vid(0), Variant(value));
    } catch (const jex_exception& e) {
        EXPECT_EQ(text(frame.loadVariable(vid(0))), before);
        EXPECT_EQ(frame.loadVariable(vid(0)).object(), held);
        if (exceptions::SYS::is_Type_InvalidCast(e))
            return "cast";
        return exceptions::SYS::is_ClassAccess_ClassNotFound(e) ? "missing" : "other error";
    }
    return frame.loadVariable(vid(0)).object() == value.get() ? "taken" : "changed";
}

// One unit's typed variable across activations while the classes change: a class registered
// after a store failed for want of it is found by the next store, of the same activation or a
// later one, and only objects of that very class tree fit, not those of a class of the same
// short name elsewhere.
TEST_F(StackFrameTest, ADeclaredClassRegisteredAfterTheFirstStoreIsFound) {
    const auto unit = sectionWith(0, 1, false, u"Late");
    const Class& elsewhere = define(SpecDraft(u"Elsewhere::Late"));
    StackFrame first(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_EQ(storeOutcome(first, object(elsewhere)), "missing");

    const Class& late = define(SpecDraft(u"Test::Late"));
    const Class& derived = define(SpecDraft(u"Test::Later").base(u"Test::Late"));
    EXPECT_EQ(storeOutcome(first, object(late)), "taken");
    for (int activation = 0; activation < 2; ++activation) {
        SCOPED_TRACE(activation);
        StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
        // The derived class's answer is remembered: the other class must not share it.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(storeOutcome(frame, object(derived)), "taken");
            EXPECT_EQ(storeOutcome(frame, object(elsewhere)), "cast");
            EXPECT_EQ(storeOutcome(frame, object(late)), "taken");
        }
    }
}

// A bare class name seen from a namespace: a class registered in a nearer namespace after the
// name was resolved shadows the outer one for the next activations seen from there, so objects
// of the outer class (and of classes derived from it, found to fit before) are refused there
// from then on; activations seen from the outer namespace, which the new class does not
// shadow, go on taking them, whichever namespace resolved the name last.
TEST_F(StackFrameTest, AClassOfANearerNamespaceRegisteredLaterShadowsTheResolvedOne) {
    const Class& outerBox = define(SpecDraft(u"Outer::Box"));
    const Class& outerCrate = define(SpecDraft(u"Outer::Crate").base(u"Outer::Box"));
    const auto unit = sectionWith(0, 1, false, u"Box", 0, true);
    const namespace_t inner = qn(u"Outer::Inner::X").ns();
    const namespace_t outer = qn(u"Outer::X").ns();
    const auto outcomes = [&](const namespace_t& from, std::initializer_list<const Class*> classes) {
        StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), from);
        std::string seen;
        for (const Class* cls : classes)
            seen += (seen.empty() ? "" : " ") + storeOutcome(frame, object(*cls));
        return seen;
    };
    EXPECT_EQ(outcomes(inner, {&outerBox, &outerCrate}), "taken taken");
    EXPECT_EQ(outcomes(inner, {&outerCrate, &outerBox}), "taken taken");

    const Class& innerBox = define(SpecDraft(u"Outer::Inner::Box"));
    EXPECT_EQ(outcomes(inner, {&outerBox, &outerCrate, &innerBox}), "cast cast taken");
    EXPECT_EQ(outcomes(outer, {&outerBox, &outerCrate, &innerBox}), "taken taken cast");
    EXPECT_EQ(outcomes(inner, {&outerCrate, &innerBox, &outerBox}), "cast taken cast");
    EXPECT_EQ(outcomes(outer, {&innerBox, &outerCrate}), "cast taken");
}

// Arguments are bound as stores are: a typed parameter converts or refuses its argument, an
// untyped one takes it as it is.
TEST_F(StackFrameTest, TypedParametersConvertOrRefuse) {
    define(SpecDraft(u"Test::Box"));
    const auto unit = sectionWith(2, 0, false, u"Box", 0);
    StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    std::vector<Variant> args;
    args.emplace_back(Primitive::Null());
    args.emplace_back(Primitive::String(u"as is"));
    frame.setParams(std::move(args));
    EXPECT_FALSE(frame.getVariableType(vid(0)).isUnspecified());
    EXPECT_TRUE(frame.getVariableType(vid(1)).isUnspecified());
    EXPECT_EQ(text(frame.loadVariable(vid(1))), text(Variant(Primitive::String(u"as is"))));

    StackFrame refusing(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    std::vector<Variant> wrong;
    wrong.emplace_back(Primitive::String(u"no box"));
    EXPECT_THROW(refusing.setParams(std::move(wrong)), jex_exception);
    EXPECT_EQ(text(refusing.loadVariable(vid(0))), "(void)");
}

TEST_F(StackFrameTest, UnknownDeclaredClassFails) {
    StackFrame frame(context(), sectionWith(0, 1, false, u"Missing"), jex5::code_section_id_t(0), ObjectRef(),
                     namespace_t());
    try {
        frame.storeVariable(vid(0), Variant(Primitive::Integer(1)));
        ADD_FAILURE();
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
    }
}

TEST_F(StackFrameTest, BoundVariables) {
    StackFrame frame(context(), sectionWith(0, 2), jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    Variant outside(Primitive::Integer(10));
    frame.storeVariable(vid(0), Variant(Primitive::Integer(1)));
    frame.storeVariableRef(vid(0), &outside);
    EXPECT_EQ(text(frame.loadVariable(vid(0))), "(integer)'10'"); // the own value is gone
    frame.storeVariable(vid(0), Variant(Primitive::Integer(11)));
    EXPECT_EQ(text(outside), "(integer)'11'");

    const Class& box = define(SpecDraft(u"Test::Box"));
    ObjectRef owner = object(box);
    StrongVariant held(owner.handleId(), Variant(Primitive::String(u"held")));
    frame.storeVariableRef(vid(1), owner.handleId(), &held);
    EXPECT_EQ(text(frame.loadVariable(vid(1))), "(string)'held'");
    frame.storeVariable(vid(1), Variant(owner));
    EXPECT_TRUE(held.isReference());
    // Rebinding to a plain value releases the strong binding.
    frame.storeVariableRef(vid(1), &outside);
    EXPECT_EQ(text(frame.loadVariable(vid(1))), "(integer)'11'");
}

// Frames of an actor reuse the storage of frames that ended: nothing of an earlier frame's
// values, bindings, declared types, targets, stacks, constants, visible variables, stack
// marks or caption may show in a later one, whether the later frame has more variables or as
// many (a recursive call), and what the earlier frame held is released when it ends.
TEST_F(StackFrameTest, LaterFramesStartClean) {
    const Class& box = define(SpecDraft(u"Test::Box"));
    ObjectRef target = object(box);
    ObjectRef held = object(box);
    Variant outside(Primitive::Integer(10));
    ReferenceManager& references = context().referenceManager();
    const std::uint64_t holdersBefore = references.getLocalReferencedCount(held.handleId());
    const vm::Variable* earlierBegin = nullptr;
    const auto earlierFrame = [&] {
        StackFrame frame(context(), sectionWith(0, 2, false, u"Box"), jex5::code_section_id_t(0), target,
                         namespace_t());
        frame.storeVariable(vid(0), Variant(held));
        frame.storeVariableRef(vid(1), &outside);
        earlierBegin = frame.mVariableStack.data();
        frame.push(Variant(held));
        frame.push(Variant(Primitive::Integer(1)));
        frame.targetStack.push_back(held);
        frame.rare().specialConstants.emplace(sym(u"K"), Variant(held));
        frame.setVisibleVariables({0, 1});
        frame.markStackSizeForDebug(7);
        frame.setCaption(string_t(u"earlier"));
        frame.setResult(Variant(held));
        EXPECT_TRUE(frame.isReferencedHandle(held.handleId()));
    };
    for (const int variables : {3, 2, 2}) {
        SCOPED_TRACE(variables);
        earlierFrame();
        StackFrame later(context(), sectionWith(0, variables), jex5::code_section_id_t(0), ObjectRef(),
                         namespace_t());
        EXPECT_TRUE(later.calcStack.empty());
        // The earlier frame's window is closed: the later one opens where it was.
        EXPECT_EQ(later.mVariableStack.data(), earlierBegin);
        EXPECT_EQ(later.calcStack.begin(), earlierBegin + variables);
        EXPECT_TRUE(later.targetStack.empty());
        ASSERT_EQ(later.variableCount(), static_cast<std::size_t>(variables));
        for (long long id = 0; id < variables; ++id) {
            EXPECT_EQ(text(later.loadVariable(vid(id))), "(void)");
            EXPECT_TRUE(later.getVariableType(vid(id)).isUnspecified());
        }
        EXPECT_FALSE(later.isReferencedHandle(held.handleId()));
        EXPECT_EQ(later.findSpecialConstant(sym(u"K")), nullptr);
        EXPECT_TRUE(later.getVisibleVariables().empty());
        later.checkStackSizeForDebug(7); // no mark of the earlier frame: ignored
        EXPECT_EQ(str(later.makeCaption()), "");
        EXPECT_TRUE(later.result().isVoid());
        // No binding survived: writing the variable leaves the outside value alone.
        later.storeVariable(vid(1), Variant(Primitive::String(u"own")));
        EXPECT_EQ(text(outside), "(integer)'10'");
        EXPECT_EQ(text(later.loadVariable(vid(1))), "(string)'own'");
    }
    EXPECT_EQ(references.getLocalReferencedCount(held.handleId()), holdersBefore);
}

TEST_F(StackFrameTest, ReferencedHandles) {
    const Class& box = define(SpecDraft(u"Test::Box"));
    ObjectRef inVariable = object(box);
    ObjectRef asTarget = object(box);
    ObjectRef onStackOnly = object(box);
    StackFrame frame(context(), sectionWith(0, 1), jex5::code_section_id_t(0), asTarget, namespace_t());
    frame.storeVariable(vid(0), Variant(inVariable));
    frame.push(Variant(onStackOnly));
    EXPECT_TRUE(frame.isReferencedHandle(inVariable.handleId()));
    EXPECT_TRUE(frame.isReferencedHandle(asTarget.handleId()));
    EXPECT_FALSE(frame.isReferencedHandle(onStackOnly.handleId()));
}

TEST_F(StackFrameTest, Captions) {
    StackFrame frame(context(), sectionWith(0, 0), jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_EQ(str(frame.makeCaption()), "");
    const string_t computed(u"computed");
    frame.setCaption([](const void* data) { return *static_cast<const string_t*>(data); }, &computed);
    EXPECT_EQ(str(frame.makeCaption()), "computed");
    frame.setCaption(string_t(u"<eval>"));
    EXPECT_EQ(str(frame.makeCaption()), "<eval>");
    EXPECT_FALSE(frame.captionFunction);
    frame.setCaption([](const void*) { return string_t(u"again"); }, nullptr);
    EXPECT_FALSE(frame.caption.has_value());
    EXPECT_EQ(str(frame.toString(false)), "again -  [0, 0]");
    EXPECT_EQ(str(frame.toString(true)), "again -  [0, 0](Section=0, PC=0)");
}

TEST_F(StackFrameTest, TextNamesThePlaceOfTheLastInstruction) {
    auto frame = frameOf(compileScript(QStringLiteral("var a = 1;\nvar b = a;\n")));
    frame->pc = 4; // just ran instruction 3, on the second line
    EXPECT_EQ(str(frame->toString(true)), "file:///test/script.jex [2, 9](Section=0, PC=3)");
}

TEST_F(StackFrameTest, NamesAndSpecialConstants) {
    StackFrame frame(context(), sectionWith(0, 3), jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_EQ(frame.findSpecialConstant(sym(u"K")), nullptr);
    frame.rare().specialConstants.emplace(sym(u"K"), Variant(Primitive::Integer(5)));
    ASSERT_NE(frame.findSpecialConstant(sym(u"k")), nullptr); // symbols compare without case
    EXPECT_FALSE(frame.findVisibleVariable(sym(u"v1")).has_value());
    frame.setVisibleVariables({0, 1});
    ASSERT_TRUE(frame.findVisibleVariable(sym(u"v1")).has_value());
    EXPECT_EQ(frame.findVisibleVariable(sym(u"v1"))->id(), 1);
    EXPECT_FALSE(frame.findVisibleVariable(sym(u"v2")).has_value());
}

TEST_F(StackFrameTest, DebugStackMarks) {
    const Class& box = define(SpecDraft(u"Test::Box"));
    StackFrame frame(context(), sectionWith(0, 0), jex5::code_section_id_t(0), object(box), namespace_t());
    frame.checkStackSizeForDebug(1); // never marked: ignored
    frame.push(Variant());
    frame.markStackSizeForDebug(1);
    frame.push(Variant());
    frame.markStackSizeForDebug(1); // the later mark counts
    frame.checkStackSizeForDebug(1);
    frame.pop();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            frame.checkStackSizeForDebug(1);
        },
        "curCalcStackSize == prevCalcStackSize.* Serial=1 Size=1 \\(expect 2\\)");
}

using StackFrameDeathTest = StackFrameTest;

TEST_F(StackFrameDeathTest, BrokenInvariants) {
    auto unit = sectionWith(0, 1);
    StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            frame.loadVariable(vid(1));
        },
        "varId < mVariableStack.size\\(\\)");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            frame.storeVariable(vid(-1), Variant());
        },
        "varId < mVariableStack.size\\(\\)");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            frame.targetObject();
        },
        "!targetStack.empty\\(\\)");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            frame.markStackSizeForDebug(1);
        },
        "curTargetStackSize >= 1");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            StackFrame(context(), nullptr, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
        },
        "executable != nullptr");
}

// A malformed unit whose parameters lie beyond its variables fails at binding, also when
// its last parameter would be read as variadic.
TEST_F(StackFrameDeathTest, ParametersBeyondTheVariables) {
    auto bytecode = std::make_shared<jex5::Bytecode>();
    auto& section = bytecode->codes[0];
    section.all_vars.resize(1);
    section.param_start = 1;
    section.param_num = 1;
    const auto unit = std::make_shared<const vm::Executable>(bytecode);
    StackFrame frame(context(), unit, jex5::code_section_id_t(0), ObjectRef(), namespace_t());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            std::vector<Variant> args;
            args.emplace_back(Primitive::Integer(1));
            frame.setParams(std::move(args));
        },
        "varId < mVariableStack.size\\(\\)");
}

} // namespace
} // namespace jex::test
