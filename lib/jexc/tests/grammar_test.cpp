// The script grammar itself: the size of its automaton, operator precedence and
// associativity, and which expression forms the two expression families accept.

#include "jex5_script.h"
#include "support/case_names.h"

#include <jexc/common/compiler_errors.h>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using jex::test::compactExpr;
using jex::test::Script;
namespace Compiler = jex::exceptions::Compiler;

// The Bison report written when the grammar is generated.
QString grammarReport() {
    QFile file(QStringLiteral(JEX5_GRAMMAR_REPORT));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(ScriptGrammar, AutomatonHas613StatesAnd352Productions) {
    const QString report = grammarReport();
    ASSERT_FALSE(report.isEmpty()) << JEX5_GRAMMAR_REPORT;

    const QRegularExpression state(QStringLiteral("^State (\\d+)$"), QRegularExpression::MultilineOption);
    int states = 0;
    int lastState = -1;
    for (auto it = state.globalMatch(report); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        EXPECT_EQ(n, lastState + 1);
        lastState = n;
        ++states;
    }
    EXPECT_EQ(states, 613);

    // The grammar section lists the rules numbered from 0 ($accept) on.
    const int grammarBegin = report.indexOf(QStringLiteral("\nGrammar\n"));
    const int grammarEnd = report.indexOf(QStringLiteral("\nTerminals, with rules where they appear"));
    ASSERT_GE(grammarBegin, 0);
    ASSERT_GT(grammarEnd, grammarBegin);
    const QString grammar = report.mid(grammarBegin, grammarEnd - grammarBegin);
    const QRegularExpression rule(QStringLiteral("^\\s+(\\d+) "), QRegularExpression::MultilineOption);
    int rules = 0;
    for (auto it = rule.globalMatch(grammar); it.hasNext(); it.next())
        ++rules;
    EXPECT_EQ(rules, 352);
    EXPECT_TRUE(grammar.contains(QStringLiteral("    0 $accept: translation_unit $end")));

    // The four expected shift/reduce conflicts, each settled by shifting ("else" to the
    // nearest "if", "new C(" and "new C[" keep their arguments, "new C :" a subtype).
    const QRegularExpression conflict(QStringLiteral("^State \\d+ conflicts: (\\d+) shift/reduce$"),
                                      QRegularExpression::MultilineOption);
    int conflicts = 0;
    for (auto it = conflict.globalMatch(report); it.hasNext();)
        conflicts += it.next().captured(1).toInt();
    EXPECT_EQ(conflicts, 4);
    EXPECT_FALSE(report.contains(QStringLiteral("reduce/reduce")));
}

struct Grouping {
    const char16_t* source;
    const char* tree;
};

void PrintTo(const Grouping& c, std::ostream* os) {
    jex::test::printCaseName(os, c.source);
}

class ScriptGrammarPrecedence : public testing::TestWithParam<Grouping> {};

TEST_P(ScriptGrammarPrecedence, GroupsAsTheTableSays) {
    EXPECT_EQ(compactExpr(QString::fromUtf16(GetParam().source)), GetParam().tree) << QString::fromUtf16(GetParam().source).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptGrammarPrecedence,
    testing::Values(
        // Assignments and the conditional.
        Grouping{u"a = b ? c : d", "(a = (b ? c : d))"},
        Grouping{u"a ? b : c = d", "((a ? b : c) = d)"},
        Grouping{u"a ? b : c ? d : e", "(a ? b : (c ? d : e))"},
        Grouping{u"a ? b = c : d", "(a ? (b = c) : d)"},
        Grouping{u"a = b = c", "(a = (b = c))"},
        Grouping{u"a += b -= c *= d /= e %= f &= g", "(a += (b -= (c *= (d /= (e %= (f &= g))))))"},
        Grouping{u"a ?? b ?? c", "(a ?? (b ?? c))"},
        Grouping{u"a ?? b = c", "((a ?? b) = c)"},
        Grouping{u"a ? b : c ?? d", "(a ? b : (c ?? d))"},
        Grouping{u"a ?? b || c", "(a ?? (b || c))"},
        // One level for the four logical and bit operators, grouped from the left.
        Grouping{u"a || b && c | d & e", "((((a || b) && c) | d) & e)"},
        Grouping{u"a & b && c || d | e", "((((a & b) && c) || d) | e)"},
        Grouping{u"a & b == c", "(a & (b == c))"},
        Grouping{u"a == b != c ==& d !=& e", "((((a == b) != c) ==& d) !=& e)"},
        Grouping{u"a == b < c", "(a == (b < c))"},
        Grouping{u"a < b instanceOf C", "((a < b) instanceOf C)"},
        Grouping{u"a instanceOf x::C < b", "((a instanceOf x::C) < b)"},
        Grouping{u"a < b << c", "(a < (b << c))"},
        Grouping{u"a << b + c", "(a << (b + c))"},
        Grouping{u"a >> b << c", "((a >> b) << c)"},
        Grouping{u"a - b - c", "((a - b) - c)"},
        Grouping{u"a + b * c - d / e % f", "((a + (b * c)) - ((d / e) % f))"},
        // Prefix operators bind tighter than every binary one, looser than the postfix chain.
        Grouping{u"-a * b", "((-a) * b)"},
        Grouping{u"-a.b", "(-(a.b))"},
        Grouping{u"-a++", "(-(a++))"},
        Grouping{u"!a instanceOf B", "((!a) instanceOf B)"},
        Grouping{u"++a[b]", "(++(a[b]))"},
        Grouping{u"--a(b)", "(--a(b))"},
        Grouping{u"+-!a", "(+(-(!a)))"},
        Grouping{u"a.b++", "((a.b)++)"},
        Grouping{u"a.b.c[d](e)", "(((a.b).c)[d])(e)"},
        Grouping{u"a++ + ++b", "((a++) + (++b))"},
        Grouping{u"(a + b) * c", "((a + b) * c)"},
        Grouping{u"-a { }", "(-a{0})"},
        Grouping{u"a = b { x; }", "(a = b{1})"},
        // Literals, references and object creation.
        Grouping{u"x = [1, \"s\", null, true,]", "(x = [1, \"s\", null, true])"},
        Grouping{u"x = {k: 1, 2: 3, true: 4, \"true\": 5,}", "(x = {\"k\": 1, 2: 3, true: 4, \"true\": 5})"},
        Grouping{u"x = {}", "(x = {})"},
        Grouping{u"x = []", "(x = [])"},
        Grouping{u"x = [1][0]", "(x = ([1][0]))"},
        Grouping{u"x = [1] == [2]", "(x = ([1] == [2]))"},
        Grouping{u"x = {a: 1}.a", "(x = ({\"a\": 1}.a))"},
        Grouping{u"([1, 2]) instanceOf Array", "([1, 2] instanceOf Array)"},
        Grouping{u"x = [1] ?? [2] >> y", "(x = ([1] ?? ([2] >> y)))"},
        Grouping{u"f(a..., 1) { }", "f(a..., 1){0}"},
        Grouping{u"new Foo", "new Foo"},
        Grouping{u"new (m) Foo(1)", "new (m) Foo(1)"},
        Grouping{u"new () a::Foo:sub(1, b...)", "new a::Foo:sub(1, b...)"},
        Grouping{u"new Foo[10]", "new Foo[10]"},
        Grouping{u"new Foo[]", "new Foo[]"},
        Grouping{u"new Foo().x", "(new Foo().x)"},
        Grouping{u"obj.^", "(obj.^)"},
        Grouping{u"//", "//"},
        Grouping{u"^.x", "(^.x)"},
        Grouping{u"this.x", "(this.x)"},
        Grouping{u"obj.$NAME", "(obj.$NAME)"},
        Grouping{u"$C + $$res.name", "($C + $$res.name)"},
        Grouping{u"::a::b.c", "(::a::b.c)"},
        Grouping{u"super", "super"},
        Grouping{u"super f(1)", "super f(1)"},
        Grouping{u"x << {a,b}", "(x << CSV<<a,b>>)"},
        Grouping{u"lambda [a, b = 1](x) const : int { return x; }", "lambda"},
        Grouping{u"`odd name` + 1", "(odd name + 1)"}));

// Forms that the two expression families leave out: each is a syntax error. (In
// "x = [1] + 1" the literal is not the left operand: that is "(x = [1]) + 1".)
class ScriptGrammarRejects : public testing::TestWithParam<const char16_t*> {};

TEST_P(ScriptGrammarRejects, IsASyntaxError) {
    Script script(QString::fromUtf16(GetParam()));
    try {
        script.parse();
        ADD_FAILURE() << "accepted: " << QString::fromUtf16(GetParam()).toStdString();
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(Compiler::is_Syntax_SyntaxError(e)) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptGrammarRejects,
                         testing::Values(u"x = -[1];", u"x = ([1](2));", u"x = ([1] + 1);", u"x = ({} * 2);",
                                         u"x = ([1] < 2);", u"x = ([1] && y);", u"x = ([1] ? a : b);",
                                         u"x = ([1]++);", u"f([1] - 1);",
                                         u"[1];", u"{a: 1};", u"x = a ? b;", u"x = (a;", u"x = a +;",
                                         u"x = new;", u"x = new Foo:;", u"x = a.1;", u"x = lambda { };",
                                         u"x = f(a,);", u"x = [,];", u"x = {a: 1,,};", u"typeof x;",
                                         u"x = with;", u"catchEvent(x);", u"@export x;", u"@include x;",
                                         u"x = a b;"));

} // namespace
