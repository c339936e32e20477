// Reflect bindings ("&=") compiled from scripts and run through the engine: REFLECT and
// ADD_REFLT with the actor's property value observer behind them.

#include "reflect_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/vm/interpreter.h>

#include <QString>
#include <QTextStream>

#include <ostream>

namespace jex::test {
namespace {


class ReflectPrograms : public ReflectWorld, public ::testing::WithParamInterface<Program> {};

TEST_P(ReflectPrograms, ReportWhatTheBindingsComputed) {
    const Program& p = GetParam();
    EXPECT_EQ(run(p.source), p.expected) << p.what;
}

const Program kPrograms[] = {
    {"a binding follows its source",
     "b.y = 0;\n"
     "a.x &= b.y + 1;\n"
     "report(a.x);\n"
     "b.y = 5;\n"
     "report(a.x);\n"
     "b.y = 7;\n"
     "report(a.x);\n",
     {"1", "6", "8"}},
    {"bindings over several properties and objects",
     "b.y = 2; b.z = 3; a.z = 10;\n"
     "a.x &= b.y * b.z + a.z;\n"
     "report(a.x);\n"
     "b.z = 4;\n"
     "a.z = 0;\n"
     "report(a.x);\n",
     {"16", "8"}},
    {"a chain of bindings settles",
     "b.y = 1;\n"
     "a.x &= b.y * 2;\n"
     "b.z &= a.x + 1;\n"
     "a.y &= b.z + a.x;\n"
     "b.y = 3;\n"
     "report(a.x, b.z, a.y);\n",
     {"6 7 13"}},
    {"a direct assignment ends the binding",
     "b.y = 1;\n"
     "a.x &= b.y;\n"
     "a.x = 10;\n"
     "b.y = 2;\n"
     "report(a.x);\n",
     {"10"}},
    {"a binding on an object binds its default property",
     "b.y = 4;\n"
     "a &= b.y;\n"
     "b.y = 9;\n"
     "report(a.x);\n",
     {"9"}},
    {"a default property read is a dependency",
     "b.x = 1;\n"
     "a.y &= b + 1;\n"
     "b.x = 41;\n"
     "report(a.y);\n",
     {"42"}},
    {"an unfound name as target is a null reference",
     "nowhere &= b.y;\n"
     "report(1);\n",
     {"! Script_InvalidReflectOperator(lhs:null)"}},
    {"a volatile dependency cannot be observed",
     "a.x &= b.v;\n",
     {"! PropertyAccess_NonObservableProperty(T::Cell, v)"}},
    {"a binding that feeds itself is stopped",
     "a.x = 0;\n"
     "a.x &= a.x + 1;\n"
     "report(2);\n",
     {"! Script_LoopedReflection"}},
    {"a looped binding is an exception that scripts catch",
     "a.x = 0;\n"
     "try { a.x &= a.x + 1; } catch (e) { report(\"caught\"); }\n"
     "a.x = 5;\n"
     "report(a.x);\n",
     {"caught", "5"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ReflectPrograms, ::testing::ValuesIn(kPrograms));

using ReflectBindings = ReflectWorld;

TEST_F(ReflectBindings, WriteOnlyValuesThatChanged) {
    run("b.y = 1;\n"
        "a.x &= b.y * 0;\n"
        "b.y = 2;\n"
        "b.y = 3;\n");
    EXPECT_EQ(value(a, "x").toInteger(), 0);
    EXPECT_EQ(writes(a, "x"), 1);
    EXPECT_EQ(observer().reflectCount(), 1u);
}

TEST_F(ReflectBindings, RunOncePerBatchOfNotifications) {
    run("b.y = 1; b.z = 2;\n"
        "a.x &= count(b.y + b.z);\n");
    EXPECT_EQ(value(a, "x").toInteger(), 3);
    // The dependency section evaluates the expression too, once, when the rule is made.
    const int made = counted;

    // Two dependencies and the same one twice change before the pass runs.
    const Property::Accessor y = b->property(sym(u"y"), -1);
    y.set(Variant(Primitive::Integer(10)), false);
    y.set(Variant(Primitive::Integer(20)), false);
    b->property(sym(u"z"), -1).set(Variant(Primitive::Integer(5)), false);
    EXPECT_EQ(counted, made) << "notifying runs nothing";
    observer().reflect();
    EXPECT_EQ(counted, made + 1);
    EXPECT_EQ(value(a, "x").toInteger(), 25);
    EXPECT_TRUE(observer().pendingKeys().empty());
}

TEST_F(ReflectBindings, RuleWithoutDependenciesRunsOnceAndIsNotKept) {
    EXPECT_EQ(run("a.x &= 40 + 2;\nreport(a.x);\n"), std::vector<std::string>{"42"});
    EXPECT_EQ(observer().reflectCount(), 0u);
    EXPECT_FALSE(observer().isReflectTarget(reflect::Key(a, sym(u"x"))));
}

TEST_F(ReflectBindings, UnresolvedDependencyIsCapturedAgainLater) {
    // "c" does not exist when the binding is made; the rule stays and waits for it.
    run("b.y = 1;\n"
        "a.x &= b.y + (c == null ? 0 : c.y);\n");
    EXPECT_EQ(value(a, "x").toInteger(), 1);
    ASSERT_EQ(observer().reflectCount(), 1u);

    // Loose equality compares c's default property x with null: it must hold a value.
    const Reference::Local<IJEXObject> c = makeCell(u"c");
    c->property(sym(u"x"), -1).set(Variant(Primitive::Integer(1)), false);
    c->property(sym(u"y"), -1).set(Variant(Primitive::Integer(5)), false);
    observer().reflect(); // captures "c" and "c.y" now; nothing is pending, so nothing runs
    EXPECT_EQ(value(a, "x").toInteger(), 1);
    c->property(sym(u"y"), -1).set(Variant(Primitive::Integer(7)), false);
    observer().reflect();
    EXPECT_EQ(value(a, "x").toInteger(), 8);
}

TEST_F(ReflectBindings, RemovedTargetEndsTheRule) {
    run("b.y = 1;\na.x &= b.y;\n");
    ASSERT_EQ(observer().reflectCount(), 1u);
    observer().removeObserver(b.handleId());
    EXPECT_EQ(observer().reflectCount(), 1u) << "the rule only depends on b";
    observer().removeObserver(a.handleId());
    EXPECT_EQ(observer().reflectCount(), 0u);
}

TEST_F(ReflectBindings, DumpListsTargetAndDependencies) {
    run("b.y = 1;\na.x &= b.y;\n");
    QString text;
    QTextStream stream(&text);
    observer().dumpReflectDependency(stream, false);
    stream.flush();
    const QString tail = QStringLiteral("]\n  Target : \n    %1.x\n  Depends : \n    %2.y\n")
                             .arg(a->makePathName(false).q_str(), b->makePathName(false).q_str());
    EXPECT_TRUE(text.startsWith(QStringLiteral("ID : ["))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(tail)) << text.toStdString();
}

TEST_F(ReflectBindings, LoopedBindingLeavesTheObserverUsable) {
    EXPECT_EQ(run("a.x = 0;\na.x &= a.x + 1;\n"), std::vector<std::string>{"! Script_LoopedReflection"});
    // Bounded: the pass gave up after its repetitions, and the next pass starts afresh.
    EXPECT_LE(value(a, "x").toInteger(), static_cast<long long>(PropertyValueObserver::kMaxReflectRepetitions) + 2);
    EXPECT_TRUE(observer().pendingKeys().empty());
    EXPECT_EQ(run("a.x = 3;\nb.y &= 5;\nreport(a.x, b.y);\n"), std::vector<std::string>{"3 5"});
}

// REFLECT and ADD_REFLT run by hand on cells that a test pushes.
class ReflectInstruction : public ReflectWorld {
protected:
    using SectionType = jex5::Bytecode::SectionType;

    // Section 0 holds the instructions; REFLECT's dependency and value sections (1 and 2) are
    // empty, or the value section holds a using-declaration.
    static std::shared_ptr<const vm::Executable> unit(std::vector<std::pair<OpCode, long long>> ops,
                                                      SectionType type = SectionType::Main,
                                                      bool mutatingValue = false, int variables = 0) {
        UnitBuilder builder;
        builder.section().type = type;
        for (int i = 0; i < variables; ++i)
            builder.variable(u"<refl_tgt>");
        for (const auto& [op, operand] : ops)
            builder.op(op, op == OpCode::REFLECT ? std::vector<Primitive>{I(1), I(2)} : std::vector<Primitive>{I(operand)});
        auto& codes = builder.unit().codes;
        codes.resize(3);
        codes[1].type = SectionType::RefInit;
        codes[1].name = string_t(u"ref_init");
        codes[2].type = SectionType::RefEval;
        codes[2].name = string_t(u"ref_eval");
        if (mutatingValue)
            codes[2].instructions.emplace_back(OpCode::USING_NS, OpFlags::None, compiler::common::SourceLocation(),
                                               std::vector<Primitive>{});
        return builder.build();
    }

    // Runs REFLECT on the cell; what it raised, empty when nothing.
    std::string reflectOn(vm::Variable&& cell, bool mutatingValue = false) {
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal,
                             unit({{OpCode::REFLECT, 0}}, SectionType::Main, mutatingValue),
                             jex5::code_section_id_t(0), root, namespace_t());
        frame.push(std::move(cell));
        try {
            vm::Interpreter(context(), frame).interpret();
        } catch (const jex_exception& e) {
            return str(e.message());
        }
        return {};
    }

    static vm::Variable propertyCell(const Reference::Local<IJEXObject>& object, const Property::Accessor& accr) {
        return vm::Variable::fromProperty(Variant(), object, accr);
    }

    // T::Derived overrides T::Base's x; both keep the value on the object.
    Reference::Local<IJEXObject> derivedObject() {
        const auto bind = [](Class& cls) {
            cls.registerMemberProperty(
                sym(u"x"), ApiVersion::undefined, [](IJEXObject* t) { return static_cast<ProbeObject*>(t)->stored; },
                [](IJEXObject* t, Variant&& v) { static_cast<ProbeObject*>(t)->stored = std::move(v); },
                TypeInfo::Unspecified(), NodeType::Normal);
        };
        registerClass(SpecDraft(u"T::Base").property(u"x"), testFactory(), bind);
        const Class& derived = registerClass(SpecDraft(u"T::Derived").base(u"T::Base").property(u"x"), testFactory(), bind);
        return Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), derived, symbol_t()));
    }
};

TEST_F(ReflectInstruction, TargetsThatCannotBeBoundAreRefused) {
    const Reference::Local<IJEXObject> d = derivedObject();
    const Property::Accessor most = d->property(sym(u"x"), -1);
    const Property::Accessor base = most.super();
    ASSERT_TRUE(base);
    ASSERT_LT(base.member()->depth(), most.member()->depth());

    EXPECT_EQ(reflectOn(propertyCell(d, base)), "Script_InvalidReflectOperator(lhs:super)");
    EXPECT_EQ(reflectOn(vm::Variable(Variant())), "Script_InvalidReflectOperator(lhs:null)");
    EXPECT_EQ(reflectOn(vm::Variable(Variant(Primitive::Integer(1)))),
              "Script_InvalidReflectOperator(lhs:not property)");
    EXPECT_EQ(reflectOn(vm::Variable::fromUnfound(string_t(u"nowhere"), root)),
              "Script_InvalidReflectOperator(lhs:null)");
    EXPECT_EQ(reflectOn(propertyCell(a, a->property(sym(u"x"), -1)), true),
              "Script_InvalidReflectOperator(rhs:mutable instruction)");
    // Without a default property there is nothing to bind an object to.
    EXPECT_EQ(reflectOn(vm::Variable(Variant(root))), "Script_InvalidReflectOperator(lhs:no default property)");

    EXPECT_EQ(reflectOn(propertyCell(d, most)), "");
    EXPECT_EQ(reflectOn(vm::Variable(Variant(a))), "");
    EXPECT_EQ(observer().reflectCount(), 0u) << "rules without dependencies are not kept";
}

TEST_F(ReflectInstruction, DependencyKeepsTheFirstKeyFoundAtItsIndex) {
    vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal,
                         unit({{OpCode::ADD_REFLT, 1}, {OpCode::ADD_REFLT, 1}, {OpCode::ADD_REFLT, 2}},
                              SectionType::RefInit, false, 3),
                         jex5::code_section_id_t(0), root, namespace_t());
    std::vector<reflect::Key> depends;
    frame.rare().reflectDepends = &depends;
    frame.push(vm::Variable::fromUnfound(string_t(u"nowhere"), root));
    frame.push(vm::Variable::fromProperty(Variant(Primitive::Integer(4)), b, b->property(sym(u"y"), -1)));
    frame.push(vm::Variable::fromProperty(Variant(Primitive::Integer(3)), a, a->property(sym(u"y"), -1)));
    vm::Interpreter interpreter(context(), frame);
    while (interpreter.interpret()) {
    }

    ASSERT_EQ(depends.size(), 3u);
    EXPECT_TRUE(depends[0].isUnresolved()) << "an index no instruction reached";
    EXPECT_EQ(depends[1], reflect::Key(a, sym(u"y")));
    EXPECT_FALSE(depends[1].isUnresolved());
    EXPECT_EQ(frame.loadVariable(jex5::variable_id_t(1)).toInteger(), 3) << "the second cell wrote nothing";
    EXPECT_TRUE(depends[2].isUnresolved()) << "an unfound name";
    EXPECT_TRUE(a->isMonitorable());
    EXPECT_FALSE(b->isMonitorable());
}

// A binding on an array's property: the elements take rules, the holder and the prototype
// only in compatibility mode.
class ReflectOnArrays : public ReflectWorld, public ::testing::WithParamInterface<bool> {
protected:
    ReflectOnArrays() : ReflectWorld(GetParam() ? ContextOptions::CompatMode : ContextOptions::None) {
        holder = Reference::Local<TreeArrayHolder>::make(context(), cellClass);
        root->appendChild(Reference::Local<IJEXObject>(holder), sym(u"p"), Handle::Id());
        prototype = Reference::Local<TreeObject>::make(context(), cellClass);
        holder->setPrototype(prototype);
        for (int i = 0; i < 2; ++i) {
            elements.push_back(Reference::Local<IJEXObject>(Reference::Local<TreeObject>::make(context(), cellClass)));
            holder->appendArrayItem(Reference::Local<IJEXObject>(elements.back()), ~std::uint64_t(0));
        }
    }

    Reference::Local<TreeArrayHolder> holder;
    Reference::Local<TreeObject> prototype;
    std::vector<Reference::Local<IJEXObject>> elements;
};

TEST_P(ReflectOnArrays, ElementsFollowTheBinding) {
    const bool compat = GetParam();
    EXPECT_TRUE(run("b.y = 1;\np.x &= b.y;\nb.y = 2;\n").empty());
    for (const auto& element : elements) {
        EXPECT_EQ(value(element, "x").toInteger(), 2);
        EXPECT_TRUE(observer().isReflectTarget(reflect::Key(element, sym(u"x"))));
    }
    EXPECT_EQ(observer().reflectCount(), compat ? 3u : 2u);
    EXPECT_EQ(observer().isReflectTarget(reflect::Key(Reference::Local<IJEXObject>(prototype), sym(u"x"))), compat);
    EXPECT_EQ(value(Reference::Local<IJEXObject>(prototype), "x").toInteger(), compat ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReflectOnArrays, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Compatibility" : "Normal";
                         });

} // namespace
} // namespace jex::test
