#include <jexc/jex5/bytecode.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QTextStream>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using jex::namespace_t;
using jex::Primitive;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using namespace jex::compiler::jex5;

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
namespace_t ns(const char16_t* text) { return namespace_t::fromString(string_t(text)); }
std::string utf8(const string_t& text) { return text.q_str().toStdString(); }

// ---------------------------------------------------------------------------
// Bytecode

static_assert(!std::is_copy_constructible_v<Bytecode>, "a unit's id names one unit");
static_assert(std::is_move_constructible_v<Bytecode>);
static_assert(std::is_same_v<bytecode_ptr_t, std::shared_ptr<const Bytecode>>);
static_assert(std::is_same_v<decltype(std::declval<const Bytecode&>().code(code_section_id_t())),
                             const Bytecode::CodeSection&>,
              "a shared unit is read only");

TEST(Bytecode, NewUnitHoldsOnlyTheMainSection) {
    const Bytecode bc;
    EXPECT_FALSE(bc.id.isNull());
    EXPECT_FALSE(bc.encrypted);
    EXPECT_TRUE(bc.annotations.empty());
    EXPECT_TRUE(bc.namespaces.empty());
    EXPECT_TRUE(bc.classes.empty());
    EXPECT_TRUE(bc.src.constants.empty());
    EXPECT_TRUE(bc.src.resourceId.empty());
    EXPECT_TRUE(bc.src.extResPath.empty());
    EXPECT_EQ(bc.src.symbols.count(), 1u);
    ASSERT_EQ(bc.codes.size(), 1u);

    const Bytecode::CodeSection& main = bc.code(code_section_id_t(0));
    EXPECT_EQ(&main, &bc.codes[0]);
    EXPECT_EQ(utf8(main.name), "main");
    EXPECT_EQ(main.type, Bytecode::SectionType::Main);
    EXPECT_EQ(main.range, SourceRange(SourceLocation(-1), SourceLocation(-1)));
    EXPECT_TRUE(main.instructions.empty());
    EXPECT_TRUE(main.all_vars.empty());
    EXPECT_TRUE(main.returnType.empty());

    EXPECT_NE(Bytecode().id, Bytecode().id);
}

TEST(Bytecode, DefaultRecords) {
    const Bytecode::CodeSection code;
    EXPECT_TRUE(code.name.empty());
    EXPECT_EQ(code.type, Bytecode::SectionType::Main);
    EXPECT_FALSE(code.pure);
    EXPECT_EQ(code.captured_num + code.param_num + code.variable_num, 0u);

    const BreakablePoint bp;
    EXPECT_EQ(bp.pc, 0xFFFFFFFFu);
    EXPECT_EQ(bp.range, SourceRange());
    EXPECT_EQ(bp.line, 0);
    EXPECT_EQ(bp.hitLines, std::make_pair(std::int64_t{0}, std::int64_t{0}));
    EXPECT_EQ(bp.level, 0);

    const TryFrame frame;
    EXPECT_EQ(frame.tryBegin, 0u);
    EXPECT_EQ(frame.tryEnd, 0u);
    EXPECT_TRUE(frame.catches.empty());

    EXPECT_TRUE(Bytecode::VariableInfo().varId.empty());
    EXPECT_TRUE(Bytecode::NamespaceSection().range.empty());
    EXPECT_EQ(Bytecode::PropertyInfo().setter.id(), 0u);
}

TEST(Bytecode, RecordsKeepTheirConstructorOrder) {
    const TryFrame::CatchScope scope(ExceptionInfo(ns(u"SYS"), 5, 2), 9, variable_id_t(3), 4, 1);
    EXPECT_EQ(utf8(scope.info.str()), "SYS-5:2");
    EXPECT_EQ(scope.catchBegin, 9u);
    EXPECT_EQ(scope.expVarId.id(), 3);
    EXPECT_EQ(scope.stackDepth, 4u);
    EXPECT_EQ(scope.thisDepth, 1u);

    const BreakablePoint bp(7, SourceRange(SourceLocation(10), SourceLocation(20)), 3, {3, 5}, 2);
    EXPECT_EQ(bp.pc, 7u);
    EXPECT_EQ(bp.range.end(), SourceLocation(20));
    EXPECT_EQ(bp.line, 3);
    EXPECT_EQ(bp.hitLines.second, 5);
    EXPECT_EQ(bp.level, 2);
}

TEST(Bytecode, EnumerationValues) {
    using T = Bytecode::SectionType;
    const std::pair<T, int> types[] = {{T::Main, 0},     {T::Namespace, 1}, {T::Class, 2},    {T::Method, 3},
                                       {T::PropertyInit, 4}, {T::Getter, 5}, {T::Setter, 6},  {T::Function, 7},
                                       {T::Lambda, 8},   {T::Constant, 9},  {T::RefInit, 10}, {T::RefEval, 11}};
    for (const auto& [type, value] : types)
        EXPECT_EQ(static_cast<int>(type), value);
    EXPECT_EQ(static_cast<int>(Bytecode::ClassType::Normal), 0);
    EXPECT_EQ(static_cast<int>(Bytecode::ClassType::Mixin), 1);
    EXPECT_EQ(static_cast<int>(Bytecode::NodeType::Single), 0);
    EXPECT_EQ(static_cast<int>(Bytecode::NodeType::Spread), 1);
    EXPECT_EQ(static_cast<int>(Bytecode::NodeType::Array), 2);
    EXPECT_EQ(variable_id_t().id(), std::numeric_limits<std::int64_t>::min());
}

TEST(Bytecode, CodeSectionsById) {
    Bytecode bc;
    bc.codes.resize(3);
    bc.codes[2].name = string_t(u"lambda");
    EXPECT_EQ(utf8(bc.code(code_section_id_t(2)).name), "lambda");
    bc.code(code_section_id_t(1)).pure = true;
    EXPECT_TRUE(std::as_const(bc).code(code_section_id_t(1)).pure);
}

TEST(Bytecode, MovingKeepsTheIdAndTables) {
    Bytecode source;
    source.src.symbols.add(sym(u"foo"));
    source.codes.resize(2);
    const QUuid id = source.id;
    const Bytecode moved(std::move(source));
    EXPECT_EQ(moved.id, id);
    EXPECT_EQ(moved.codes.size(), 2u);
    EXPECT_EQ(moved.src.symbols.count(), 2u);
}

TEST(Bytecode, ToAnnotationsCopiesInTheGivenOrder) {
    Bytecode bc;
    bc.annotations = {Annotation(sym(u"a")), Annotation(sym(u"b")), Annotation(sym(u"c"))};
    const std::vector<Annotation> list =
        bc.to_annotations({annotation_id_t(2), annotation_id_t(0), annotation_id_t(2)});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(utf8(list[0].toString()), "c");
    EXPECT_EQ(utf8(list[1].toString()), "a");
    EXPECT_EQ(utf8(list[2].toString()), "c");
    EXPECT_TRUE(bc.to_annotations({}).empty());
}

TEST(BytecodeDeathTest, CodeSectionIdOutOfRange) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            const Bytecode bc;
            bc.code(code_section_id_t(1));
        },
        "assert\\(secId.id\\(\\) < codes.size\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Bytecode bc;
            bc.code(code_section_id_t(0xFFFFFFFFu)).pure = true;
        },
        "assert\\(secId.id\\(\\) < codes.size\\(\\)\\) failed\\.");
}

TEST(BytecodeDeathTest, AnnotationIdOutOfRange) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            Bytecode bc;
            bc.annotations.emplace_back(sym(u"a"));
            bc.to_annotations({annotation_id_t(0), annotation_id_t(1)});
        },
        "assert\\(annotationId.id\\(\\) < annotations.size\\(\\)\\) failed\\.");
}

// ---------------------------------------------------------------------------
// ExceptionInfo

TEST(ExceptionInfo, HitTest) {
    struct Case {
        ExceptionInfo filter;
        const char16_t* category;
        std::int64_t code;
        std::int64_t subCode;
        bool hit;
    };
    const Case cases[] = {
        {ExceptionInfo(), u"SYS", 1, 1, true},
        {ExceptionInfo(), u"", 0, 0, true},
        {ExceptionInfo(ns(u"SYS"), 0, 0), u"SYS", 7, 3, true},
        {ExceptionInfo(ns(u"SYS"), 0, 0), u"App", 7, 3, false},
        {ExceptionInfo(ns(u"SYS"), 0, 0), u"SYS::Sub", 7, 3, false},
        {ExceptionInfo(ns(u"SYS"), 0, 0), u"sys", 7, 3, true},
        {ExceptionInfo(ns(u"SYS"), 5, 0), u"SYS", 5, 9, true},
        {ExceptionInfo(ns(u"SYS"), 5, 0), u"SYS", 6, 9, false},
        {ExceptionInfo(ns(u"SYS"), 5, 2), u"SYS", 5, 2, true},
        {ExceptionInfo(ns(u"SYS"), 5, 2), u"SYS", 5, 3, false},
        {ExceptionInfo(ns(u"SYS"), 5, 2), u"App", 5, 2, false},
        {ExceptionInfo(ns(u"SYS"), -1, 2), u"SYS", 8, 8, true},
        {ExceptionInfo(ns(u"SYS"), 5, -1), u"SYS", 5, 8, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.filter.hitTest(ns(c.category), c.code, c.subCode), c.hit)
            << utf8(c.filter.str()) << " vs " << utf8(string_t(c.category)) << " " << c.code << ":" << c.subCode;
    }
}

TEST(ExceptionInfo, TextForms) {
    const std::pair<ExceptionInfo, const char*> cases[] = {
        {ExceptionInfo(), "*"},
        {ExceptionInfo(namespace_t(), 5, 2), "*"},
        {ExceptionInfo(ns(u"SYS"), 5, 0), "SYS-5:*"},
        {ExceptionInfo(ns(u"SYS"), 5, 2), "SYS-5:2"},
        {ExceptionInfo(ns(u"SYS"), 0, 7), "SYS-*:*"},
        {ExceptionInfo(ns(u"App::Io"), 12, -3), "App::Io-12:*"},
    };
    for (const auto& [info, text] : cases) {
        EXPECT_EQ(utf8(info.str()), text);
        QString streamed;
        QTextStream stream(&streamed);
        stream << info;
        stream.flush();
        EXPECT_EQ(streamed.toStdString(), text);
    }
    const ExceptionInfo info(ns(u"SYS"), 5, 2);
    EXPECT_EQ(utf8(info.category().str()), "SYS");
    EXPECT_EQ(info.code(), 5);
    EXPECT_EQ(info.subCode(), 2);
}

// ---------------------------------------------------------------------------
// Annotation

Annotation meta() {
    Annotation a(sym(u"meta"));
    a.addParam(sym(u"name"), Primitive::String(string_t(u"a")));
    a.addParam(sym(u"size"), Primitive::Integer(3));
    return a;
}

TEST(Annotation, TextForm) {
    EXPECT_EQ(utf8(meta().toString()), "meta(name='a', size='3')");
    EXPECT_EQ(utf8(Annotation(sym(u"deprecated")).toString()), "deprecated");
    EXPECT_EQ(utf8(Annotation().toString()), "");
}

TEST(Annotation, ParametersByKey) {
    Annotation a = meta();
    a.addParam(sym(u"NAME"), Primitive::String(string_t(u"b")));
    EXPECT_EQ(a.param(sym(u"Name")), Primitive::String(string_t(u"a")));
    EXPECT_TRUE(a.param(sym(u"absent")).isVoid());
    EXPECT_EQ(&a.param(sym(u"absent")), &Annotation().param(sym(u"other")));

    const Annotation::params_t names = a.params(sym(u"name"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].second, Primitive::String(string_t(u"a")));
    EXPECT_EQ(names[1].second, Primitive::String(string_t(u"b")));
    EXPECT_TRUE(a.params(sym(u"absent")).empty());
    EXPECT_EQ(a.params().size(), 3u);

    a.setName(sym(u"other"));
    EXPECT_EQ(utf8(a.name().str()), "other");
}

TEST(Annotation, Equality) {
    const Annotation a = meta();
    EXPECT_EQ(a, a);
    EXPECT_EQ(a, meta());

    Annotation reordered(sym(u"meta"));
    reordered.addParam(sym(u"size"), Primitive::Integer(3));
    reordered.addParam(sym(u"name"), Primitive::String(string_t(u"a")));
    EXPECT_NE(a, reordered);

    Annotation renamed = meta();
    renamed.setName(sym(u"other"));
    EXPECT_NE(a, renamed);

    Annotation longer = meta();
    longer.addParam(sym(u"x"), Primitive());
    EXPECT_NE(a, longer);

    Annotation otherValue(sym(u"META"));
    otherValue.addParam(sym(u"name"), Primitive::String(string_t(u"a")));
    otherValue.addParam(sym(u"size"), Primitive::Integer(4));
    EXPECT_NE(a, otherValue);
    // Names and keys compare as symbols do, without regard to letter case.
    otherValue = meta();
    otherValue.setName(sym(u"META"));
    EXPECT_EQ(a, otherValue);
}

// ---------------------------------------------------------------------------
// Visible variable sets

std::vector<std::int64_t> numbers(const std::vector<variable_id_t>& set) {
    std::vector<std::int64_t> out;
    for (const variable_id_t id : set)
        out.push_back(id.id());
    return out;
}

TEST(VisibleVariableSets, DerivedSetsDropTheHiddenIdAndKeepEveryEarlierSet) {
    VisibleVariableSets sets;
    sets.append({});
    // Each set from the one before, many times over: the list the base is read from grows
    // (and moves) while it is read.
    for (int i = 0; i < 300; ++i)
        sets.appendDerived(sets.size() - 1, variable_id_t(i % 3 == 2 ? i - 1 : -1), variable_id_t(i));
    ASSERT_EQ(sets.size(), 301u);
    EXPECT_TRUE(sets[0].empty());
    EXPECT_EQ(numbers(sets[1]), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(numbers(sets[3]), (std::vector<std::int64_t>{0, 2})); // 2 hides 1
    EXPECT_EQ(numbers(sets[5]), (std::vector<std::int64_t>{0, 2, 3, 4}));
    EXPECT_EQ(sets.back().size(), 200u);
    EXPECT_EQ(sets.back()[199].id(), 299);

    // From an earlier set, not the last.
    sets.appendDerived(3, variable_id_t(0), variable_id_t(300));
    EXPECT_EQ(numbers(sets.back()), (std::vector<std::int64_t>{2, 300}));
    EXPECT_EQ(numbers(sets.at(3)), (std::vector<std::int64_t>{0, 2}));
}

TEST(VisibleVariableSets, CopiesAndListedSetsCompareByTheirIds) {
    const VisibleVariableSets listed = {{}, {variable_id_t(0), variable_id_t(2)}};
    VisibleVariableSets built;
    built.append({});
    built.appendDerived(0, variable_id_t(), variable_id_t(0));
    EXPECT_NE(built, listed);
    built = VisibleVariableSets();
    built.append({});
    built.append({variable_id_t(0), variable_id_t(2)});
    EXPECT_EQ(built, listed);
    VisibleVariableSets copy = listed;
    copy.append({variable_id_t(1)});
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(copy.size(), 3u);
    // The same ids split otherwise are other sets.
    EXPECT_NE(VisibleVariableSets({{variable_id_t(0)}, {variable_id_t(2)}}),
              VisibleVariableSets({{variable_id_t(0), variable_id_t(2)}, {}}));
}

TEST(VisibleVariableSetsDeathTest, AnIndexPastTheSetsIsABrokenInvariant) {
    const VisibleVariableSets sets = {{}};
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)sets.at(1);
        },
        "assert\\(idx < mSetSteps.size\\(\\)\\) failed\\.");
}

} // namespace
