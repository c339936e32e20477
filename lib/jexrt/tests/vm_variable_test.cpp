// Cells of the evaluation stack: their kinds, copies and values, and assignment through the
// place a cell stands for.

#include "vm_support.h"

#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jex::test {
namespace {

using vm::StackFrame;
using vm::Variable;
using ObjectRef = Reference::Local<IJEXObject>;

// A probe object that nothing keeps: writes to it are reported as lost.
class TemporaryObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    bool isTemporaryObject() const override { return true; }
};

class VariableTest : public VmTest {
protected:
    VariableTest() {
        // "Box": a default property "value" beside a plain property "p".
        mBox = &define(SpecDraft(u"Test::Box").property(u"value").property(u"p").defaultProperty(u"value"));
        mPlain = &define(SpecDraft(u"Test::Plain").property(u"p"));
        // "Arr": stores elements through "[]=", recording index and value ("[]", "<freeze>"
        // and "length" go with it).
        auto arr = make(
            SpecDraft(u"Test::Arr").method(u"[]=").method(u"[]").method(u"<freeze>").property(u"length"));
        arr->registerMemberProperty(sym(u"length"), ApiVersion::undefined,
                                    [](IJEXObject*) { return Variant(Primitive::Integer(0)); },
                                    [](IJEXObject*, Variant&&) {}, TypeInfo::Unspecified(), NodeType::Normal);
        for (const char16_t* name : {u"[]", u"<freeze>"})
            arr->registerMemberMethod(sym(name), ApiVersion::undefined,
                                      [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
        arr->registerMemberMethod(sym(u"[]="), ApiVersion::undefined,
                                  [](IJEXObject* target, std::vector<Variant>&& args) {
                                      static_cast<ProbeObject*>(target)->calls.push_back(
                                          str(args.at(0).toHRString()) + "=" + str(args.at(1).toHRString()));
                                      return Variant();
                                  },
                                  NodeType::Normal);
        mArr = &manager().registerClass(std::move(arr), false);
        mFrame = frameOf(UnitBuilder().build());
    }

    Variant value(long long v) { return Variant(Primitive::Integer(v)); }
    std::string stored(const ObjectRef& object) { return text(as(object).stored); }

    // The assignment's error, as its message; empty when none was thrown.
    std::string assignError(Variable& cell, Variant&& v) {
        try {
            cell.assignValue(context(), *mFrame, std::move(v));
        } catch (const jex_exception& e) {
            return str(e.message());
        }
        return {};
    }

    const Class* mBox = nullptr;
    const Class* mPlain = nullptr;
    const Class* mArr = nullptr;
    std::unique_ptr<StackFrame> mFrame;
};

TEST_F(VariableTest, KindsAndTests) {
    const ObjectRef box = object(*mBox);
    struct Case {
        const char* name;
        std::function<Variable()> make;
        Variable::Type type;
        bool isNull, isPrimitive, isReference;
    };
    const Case cases[] = {
        {"value", [&] { return Variable(value(1)); }, Variable::Type::Value, false, true, false},
        {"void value", [] { return Variable(); }, Variable::Type::Value, true, true, false},
        {"unfound", [&] { return Variable::fromUnfound(string_t(u"x"), box); }, Variable::Type::FromUnfound, true,
         false, true},
        {"property",
         [&] { return Variable::fromProperty(value(2), box, box->property(sym(u"p"), -1)); },
         Variable::Type::FromProp, false, true, false},
        {"method", [&] { return Variable::fromMethod(box, object(*mArr)->method(sym(u"[]="), -1)); },
         Variable::Type::FromMethod, false, false, true},
        {"element", [&] { return Variable::fromArrayElement(Variant(box), object(*mArr), Primitive::Integer(0)); },
         Variable::Type::FromArray, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Variable cell = c.make();
        for (const Variable* v : {&cell}) {
            EXPECT_EQ(v->type(), c.type);
            EXPECT_EQ(v->isNullReference(), c.isNull);
            EXPECT_EQ(v->isPrimitive(), c.isPrimitive);
            EXPECT_EQ(v->isReference(), c.isReference);
        }
        // A clone is a cell of the same kind with the same answers and origin.
        const Variable copy = cell.clone();
        EXPECT_EQ(copy.type(), c.type);
        EXPECT_EQ(copy.isNullReference(), c.isNull);
        EXPECT_EQ(copy.isReference(), c.isReference);
        if (c.type != Variable::Type::FromMethod) {
            EXPECT_EQ(text(copy.to_variant()), text(cell.to_variant()));
        }
    }
}

TEST_F(VariableTest, RecordsAndClones) {
    const ObjectRef box = object(*mBox);
    const ObjectRef arr = object(*mArr);

    const Variable prop = Variable::fromProperty(value(2), box, box->property(sym(u"p"), -1));
    const Variable propCopy = prop.clone();
    EXPECT_EQ(propCopy.propFrom().handleId(), box.handleId());
    EXPECT_EQ(str(propCopy.propName().str()), "p");

    const Variable mtd = Variable::fromMethod(arr, arr->method(sym(u"[]="), -1));
    const Variable mtdCopy = mtd.clone();
    EXPECT_EQ(mtdCopy.mtdFrom().handleId(), arr.handleId());
    EXPECT_EQ(str(mtdCopy.mtdName().str()), "[]=");

    const Variable element = Variable::fromArrayElement(value(5), arr, Primitive::Integer(3));
    const Variable elementCopy = element.clone();
    EXPECT_EQ(elementCopy.arrayFrom().handleId(), arr.handleId());
    EXPECT_EQ(elementCopy.arrayIndex().getInteger(), 3);
    EXPECT_EQ(text(elementCopy.to_variant()), "(integer)'5'");

    const Variable unfound = Variable::fromUnfound(string_t(u"who"), ObjectRef());
    EXPECT_EQ(str(unfound.clone().unfoundName()), "who");
}

TEST_F(VariableTest, DetachMovesTheValueOut) {
    Variable cell(Variant(Primitive::String(u"text")));
    EXPECT_EQ(text(cell.to_variant()), "(string)'text'");
    EXPECT_EQ(text(cell.detach()), "(string)'text'");
    Variable moved(std::move(cell));
    EXPECT_EQ(moved.type(), Variable::Type::Value);
}

// Reading a method as a value gives a method reference bound to the object; calling it runs
// the method on that object.
TEST_F(VariableTest, MethodCellValueIsAMethodReference) {
    const ObjectRef arr = object(*mArr);
    Variable cell = Variable::fromMethod(arr, arr->method(sym(u"[]="), -1));
    const Reference::Local<IJEXObject> reference = cell.to_variant().toReference(context(), TypeInfo::Any());
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->cls().name().str().q_str(), QStringLiteral("__builtin::__MethodReference"));
    const Method::Accessor invoke = reference->method(sym(u"<invoke>"), -1);
    ASSERT_TRUE(invoke);
    invoke.invoke({value(1), value(2)}, false);
    EXPECT_EQ(as(arr).calls, (std::vector<std::string>{"(integer)'1'=(integer)'2'"}));
    EXPECT_TRUE(cell.detach().toReference(context(), TypeInfo::Any()));
}

TEST_F(VariableTest, AssignThroughProperty) {
    const ObjectRef box = object(*mBox);
    Variable cell = Variable::fromProperty(value(1), box, box->property(sym(u"p"), -1));
    EXPECT_EQ(assignError(cell, value(8)), "");
    EXPECT_EQ(stored(box), "(integer)'8'");
}

TEST_F(VariableTest, AssignThroughElementCallsTheStoreMethod) {
    const ObjectRef arr = object(*mArr);
    Variable cell = Variable::fromArrayElement(value(1), arr, Primitive::Integer(4));
    EXPECT_EQ(assignError(cell, value(9)), "");
    ASSERT_EQ(as(arr).calls.size(), 1u);
    EXPECT_EQ(as(arr).calls[0], "(integer)'4'=(integer)'9'");
}

TEST_F(VariableTest, AssignmentFallsBackToTheDefaultProperty) {
    const ObjectRef box = object(*mBox);
    const ObjectRef plainArray = object(*mPlain); // no "[]=": the element value decides
    struct Case {
        const char* name;
        std::function<Variable()> make;
        std::string error; // empty: the box's default property receives the value
    };
    const std::string nullError = str(exceptions::SYS::Script_AssignToNullReference().message());
    const std::string namedNullError =
        str(exceptions::SYS::Script_AssignToNullReference(string_t(u"ghost")).message());
    const std::string primitiveError =
        str(exceptions::SYS::Internal_IllegalAssignOperation(string_t(u"Set")).message());
    const Case cases[] = {
        {"value cell holding an object", [&] { return Variable(Variant(box)); }, ""},
        {"element of an object without [], holding an object",
         [&] { return Variable::fromArrayElement(Variant(box), plainArray, Primitive::Integer(0)); }, ""},
        {"element holding a number",
         [&] { return Variable::fromArrayElement(value(1), plainArray, Primitive::Integer(0)); }, primitiveError},
        {"value cell holding a number", [&] { return Variable(value(3)); }, primitiveError},
        {"value cell holding void", [] { return Variable(); }, nullError},
        {"value cell holding null", [] { return Variable(Variant(Primitive::Null())); }, nullError},
        {"unfound name", [&] { return Variable::fromUnfound(string_t(u"ghost"), box); }, namedNullError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        as(box).stored = Variant();
        Variable cell = c.make();
        EXPECT_EQ(assignError(cell, value(6)), c.error);
        EXPECT_EQ(stored(box), c.error.empty() ? "(integer)'6'" : "(void)");
    }
}

TEST_F(VariableTest, DefaultPropertyMissingFails) {
    const ObjectRef plain = object(*mPlain);
    Variable cell{Variant(plain)};
    EXPECT_THROW(cell.assignValue(context(), *mFrame, value(1)), jex_exception);
}

TEST_F(VariableTest, WritesToTemporaryObjectsAreReported) {
    const ObjectRef temp(Reference::Local<TemporaryObject>::make(context(), *mBox, symbol_t()));
    LogRecorder log;
    Variable prop = Variable::fromProperty(value(1), temp, temp->property(sym(u"p"), -1));
    prop.assignValue(context(), *mFrame, value(2));
    EXPECT_EQ(stored(temp), "(integer)'2'");
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime,
                       QStringLiteral(" - 一時オブジェクト('Test::Box'クラス)の'p'プロパティを変更しました。"))
                  .size(),
              1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide,
                       QStringLiteral("一時オブジェクト('Test::Box'クラス)の'p'プロパティを変更しました。変更結果は反映されません。@"))
                  .size(),
              1u);

    Variable whole{Variant(temp)};
    whole.assignValue(context(), *mFrame, value(3));
    EXPECT_EQ(stored(temp), "(integer)'3'");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("'クラス)のデフォルトプロパティを変更しました。"))
                  .size(),
              1u);
}

using VariableDeathTest = VariableTest;

TEST_F(VariableDeathTest, RecordAccessorsCheckTheKind) {
    const ObjectRef box = object(*mBox);
    Variable value(Variant(Primitive::Integer(1)));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            (void)value.propFrom();
        },
        "assert\\(isFromProp\\(\\) && ");
    Variable prop = Variable::fromProperty(Variant(), box, box->property(sym(u"p"), -1));
    Variable taken(std::move(prop));
    EXPECT_EQ(prop.type(), Variable::Type::FromProp); // a moved-from cell keeps its kind...
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            (void)prop.propName();
        },
        "assert\\(isFromProp\\(\\) && "); // ...but not its record
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            (void)Variable::fromProperty(Variant(), box, box->property(sym(u"absent"), -1));
        },
        "assert\\(accr\\)");
}

} // namespace
} // namespace jex::test
