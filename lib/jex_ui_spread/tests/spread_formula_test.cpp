// Formulas as the sheet handles them: tokens, trees, the text written back, the script text they
// become and their references re-based across copies, insertions and deletions.

#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>

#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace jex::objects::spread {
namespace {

using Token = SpreadFormulaToken;
using Node = SpreadFormulaNode;

struct Parsed {
    bool ok = false;
    SpreadFormula formula;
};

Parsed parse(const QString& text, std::int64_t row = 1, std::int64_t column = 1, bool a1 = true) {
    Parsed out;
    auto tokens = std::make_shared<SpreadFormulaTokenizer>();
    out.ok = tokens->tokenize(text, a1) && out.formula.parse(tokens, row, column, a1);
    return out;
}

TEST(SpreadFormulaTokenizer, DecidesTheKindOfEachWord) {
    struct Row { const char16_t* text; bool a1; bool ok; std::vector<std::int32_t> kinds; };
    const Row rows[] = {
        {u"XFD1048576", true, true, {Token::CellReference}},
        {u"XFE1", true, true, {Token::Identifier}},
        {u"A0", true, true, {Token::Identifier}},
        {u"A1048577", true, true, {Token::Identifier}},
        {u"$A$1", true, true, {Token::CellReference}},
        {u"R[0]C1", false, true, {Token::Identifier}},
        {u"R[-1]C", false, true, {Token::CellReference}},
        {u"A1", false, true, {Token::Identifier}},
        {u"#", true, false, {}},
        {u"#DIV/0!", true, true, {Token::Error}},
        // An error literal ends where the error's name ends: #N/A/10 is #N/A divided by 10.
        {u"#N/A/10", true, true, {Token::Error, Token::MulDiv, Token::Integer}},
        {u"#n/a/0.1", true, true, {Token::Error, Token::MulDiv, Token::Real}},
        {u"#DIV/0!/2", true, true, {Token::Error, Token::MulDiv, Token::Integer}},
        {u"#NAME?A1", true, true, {Token::Error, Token::CellReference}},
        {u"#NAMES", true, true, {Token::Error}},
        {u"#N/AX", true, true, {Token::Error, Token::Identifier}},
        {u"1.5E+3", true, true, {Token::Real}},
        // An exponent without its sign is one number, as a worksheet reads it.
        {u"1e3", true, true, {Token::Real}},
        {u"2.5E2*2", true, true, {Token::Real, Token::MulDiv, Token::Integer}},
        {u"1E", true, true, {Token::Integer, Token::Identifier}},
        {u"1.", true, false, {}},
        {u"\"a\"\"b\"", true, true, {Token::String}},
        {u"\"ab", true, false, {}},
        {u"<>", true, true, {Token::Equality}},
        {u"STDEV.S(", true, true, {Token::Function}},
        {u"SUM (", true, true, {Token::Identifier, Token::LeftParen}},
        {u"Sheet1!A1", true, true, {Token::Identifier, Token::Exclamation, Token::CellReference}},
        {u"'", true, false, {}},
        {u"A\xD800", true, false, {}},  // broken UTF-16 from a file
        {u"   ", true, true, {}},
        {u"", true, false, {}},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        SpreadFormulaTokenizer tokens;
        ASSERT_EQ(tokens.tokenize(text, row.a1), row.ok);
        if (!row.ok)
            continue;
        std::vector<std::int32_t> kinds;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            kinds.push_back(tokens.at(i).kind);
        EXPECT_EQ(kinds, row.kinds);
    }
}

TEST(SpreadFormulaParser, BuildsTreesByPrecedence) {
    auto power = parse(QStringLiteral("-2^2"));
    ASSERT_TRUE(power.ok);
    EXPECT_EQ(power.formula.root->kind, Node::PowerExp);
    EXPECT_EQ(power.formula.root->mChildren[0]->kind, Node::UnaryPrefixExp);

    auto chain = parse(QStringLiteral("2^3^2"));
    ASSERT_TRUE(chain.ok);
    EXPECT_EQ(chain.formula.root->mChildren[0]->kind, Node::PowerExp);
    EXPECT_EQ(chain.formula.root->mChildren[1]->kind, Node::Number);

    auto unionRefs = parse(QStringLiteral("A1,B1"));
    ASSERT_TRUE(unionRefs.ok);
    EXPECT_EQ(unionRefs.formula.root->kind, Node::CellRefRangeAdd);
}

TEST(SpreadFormulaParser, WritesTextBackOrRefusesIt) {
    struct Row { const char16_t* text; bool a1; bool ok; const char16_t* written; };
    const Row rows[] = {
        {u"a1+b$2", true, true, u"A1 + B$2"},
        {u"sum(a1,b1)", true, true, u"sum(A1, B1)"},
        {u"1:3", true, true, u"1:3"},
        {u"A1%%", true, true, u"A1 % %"},
        {u"{1,2;3,4}", true, true, u"{1, 2; 3, 4}"},
        {u"SUM(1,2", true, false, nullptr},
        {u"()", true, false, nullptr},
        {u"(1", true, false, nullptr},
        {u"0:3", true, false, nullptr},
        {u"{-1}", true, false, nullptr},
        {u"A1,SUM(", true, false, nullptr},
        {u"R2", false, true, u"$2:$2"},
        // Whole columns: column letters on both sides of the colon, and the A1 text of C3.
        {u"a:c", true, true, u"A:C"},
        {u"SUM($A:xfd)", true, true, u"SUM($A:XFD)"},
        {u"C3", false, true, u"$C:$C"},
        {u"A:3", true, false, nullptr},
        {u"A1:B", true, false, nullptr},
        {u"3:A", true, false, nullptr},
        {u"SUM(A:)", true, false, nullptr},
        // Numbers are written back as they were typed; nothing may be left over after the
        // formula, or it would be dropped from what is computed.
        {u"1E3*2", true, true, u"1E3 * 2"},
        {u"2.5e-2", true, true, u"2.5e-2"},
        {u"1 2", true, false, nullptr},
        {u"A1)", true, false, nullptr},
        {u"SUM(1)2", true, false, nullptr},
        {u"1E3 E", true, false, nullptr},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        auto p = parse(text, 1, 1, row.a1);
        ASSERT_EQ(p.ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(p.formula.toA1Text(), QString::fromUtf16(row.written));
        }
    }
    EXPECT_EQ(parse(QStringLiteral("R[-1]C[1]"), 5, 5, false).formula.toR1C1Text(), QStringLiteral("R[-1]C[1]"));
    EXPECT_EQ(parse(QStringLiteral("R2"), 5, 5, false).formula.toR1C1Text(), QStringLiteral("R2"));
}

TEST(SpreadFormulaParser, RefusesNestingBeyondItsCapWithoutExhaustingTheStack) {
    const QString parens = QString(100000, u'(') + u'1' + QString(100000, u')');
    EXPECT_FALSE(parse(parens).ok);
    EXPECT_FALSE(parse(QString(100000, u'-') + u'1').ok);
    EXPECT_FALSE(parse(u'1' + QString(100000, u'%')).ok);
    EXPECT_TRUE(parse(QString(50, u'(') + u'1' + QString(50, u')')).ok);
    // The cap counts levels, whatever they are made of.
    EXPECT_TRUE(parse(QString(Node::maxNesting - 1, u'(') + u'1' + QString(Node::maxNesting - 1, u')')).ok);
    EXPECT_FALSE(parse(QString(Node::maxNesting, u'(') + u'1' + QString(Node::maxNesting, u')')).ok);
    QString calls;
    for (std::uint32_t i = 1; i < Node::maxNesting; ++i)
        calls += QStringLiteral("ABS(1+");
    EXPECT_FALSE(parse(calls + u'1' + QString(Node::maxNesting - 1, u')')).ok) << "a call and its sum nest twice";
}

// Why a formula is refused, in words for the person who typed it; nothing for one that parses.
TEST(SpreadFormulaParser, SaysWhyItRefusesAFormula) {
    struct Row { QString text; bool a1; const char* why; };
    const Row rows[] = {
        {QStringLiteral("1+"), true, "it ends where a value is missing"},
        {QStringLiteral("1+)"), true, "')' stands where a value belongs"},
        {QStringLiteral("SUM(1,2"), true, "'SUM(' is not closed by ')'"},
        {QStringLiteral("(1+2"), true, "a '(' is not closed by ')'"},
        {QStringLiteral("(1 \"a\")"), true, "'\"a\"' stands where a ')' belongs"},
        {QStringLiteral("()"), true, "the parentheses '()' hold nothing"},
        {QStringLiteral("{1,A1}"), true, "'A1' cannot stand in an array of constants"},
        {QStringLiteral("{1,2"), true, "a '{' is not closed by '}'"},
        {QStringLiteral("A1:"), true, "it ends where a value is missing"},
        {QStringLiteral("\"abc"), true, "a text in quotes is not closed"},
        {QStringLiteral("1+#"), true, "'#' begins no error value such as #N/A"},
        {QStringLiteral("1+'a'"), true, "the character ''' cannot stand in a formula"},
        {QStringLiteral("R[99999999999999]C"), false, "'99999999999999' lies past every sheet"},
        {QStringLiteral("(1 \"") + QString(40, u'x') + QStringLiteral("\")"), true,
         "'\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026' stands where a ')' belongs"},
        {QStringLiteral("   "), true, "it holds nothing to compute"},
        {QString(300, u'(') + u'1' + QString(300, u')'), true, "it nests deeper than 256 levels"},
        {QStringLiteral("1 2"), true, "'2' stands after the end of the formula"},
        {QStringLiteral("A1)"), true, "')' stands after the end of the formula"},
        {QStringLiteral("SUM(1,2)"), true, ""},
        {QStringLiteral("1") + QStringLiteral("+1").repeated(4095), true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.left(40).toStdString());
        EXPECT_EQ(SpreadFormula::refusal(row.text, row.a1).toStdString(), row.why);
    }
}

// Runs the checks on a thread with a native stack of 1 MiB, as a window actor may have.
template <class Checks>
void onSmallStack(Checks&& checks) {
    std::unique_ptr<QThread> thread(QThread::create(std::forward<Checks>(checks)));
    thread->setStackSize(1u << 20);
    thread->start();
    thread->wait();
}

// A chain of operands is no nesting, however long: "1+1+...+1" of 100,000 terms parses, is
// written back, translated, listed, copied, re-based and released on a stack of 1 MiB, each
// without recursing along the chain (which would overflow that stack many times over).
void expectLongChainsHandled() {
    struct Chain { const char16_t* first; const char16_t* next; const char16_t* joined; };
    const Chain chains[] = {
        {u"1", u"+1", u" + 1"},
        {u"A1", u"*B$2", u" * B$2"},
        {u"\"a\"", u"&A1", u" & A1"},
        {u"1", u"-2*3", u" - 2 * 3"},
    };
    for (const Chain& chain : chains) {
        // Named in each message: a trace would be kept per thread, and this one ends.
        const std::string which = QString::fromUtf16(chain.next).toStdString();
        QString text = QString::fromUtf16(chain.first), written = text;
        for (int i = 1; i < 100000; ++i) {
            text += QString::fromUtf16(chain.next);
            written += QString::fromUtf16(chain.joined);
        }
        Parsed p = parse(text, 3, 3);
        ASSERT_TRUE(p.ok) << which;
        EXPECT_LE(p.formula.root->nesting(), 4u) << which;
        EXPECT_EQ(p.formula.toA1Text(), written) << which;
        EXPECT_FALSE(p.formula.toR1C1Text().isEmpty()) << which;
        EXPECT_GT(p.formula.toScript(SpreadReferenceFunctions::builtIn()).size(), text.size()) << which;
        const std::size_t references = std::size_t(p.formula.references().size());
        SpreadFormula copy = p.formula;
        EXPECT_TRUE(copy.moveTo(4, 4)) << which;
        EXPECT_TRUE(copy.insertDelete(1, 0, 2, 0, 1048576, 16384)) << which;
        copy.moveBlock(1, 1, 1, 1, 9, 9);
        copy.swapBlocks(1, 1, 1, 1, 9, 9, 0, 0);
        EXPECT_EQ(std::size_t(copy.references().size()), references) << which;
        EXPECT_EQ(p.formula.toA1Text(), written) << "the copy is a tree of its own: " << which;
    }
}

TEST(SpreadFormulaParser, TakesChainsOfAnyLength) {
    onSmallStack(expectLongChainsHandled);
}

TEST(SpreadFormulaScript, TranslatesIntoTheSpreadObjectsCalls) {
    struct Row { const char16_t* text; bool a1; const char16_t* script; };
    const Row rows[] = {
        {u"#DIV/0!", true, u"cellError(4)"},
        {u"#n/a", true, u"cellError(1)"},
        {u"IF(A1,1)", true, u"( (cellValue(-2, -2, 3)) ? (1) : (false) )"},
        // A condition that may be an error value is read so that the error is the result.
        {u"IF(#N/A,1,2)", true, u"( (cellCondition(cellError(1))) ? (1) : (2) )"},
        {u"IF(rate,1)", true, u"( (cellCondition(cellError(6))) ? (1) : (false) )"},
        {u"IF(IF(A1,#N/A),1,2)", true,
         u"( (cellCondition(( (cellValue(-2, -2, 3)) ? (cellError(1)) : (false) ))) ? (1) : (2) )"},
        {u"IF(AND(A1),1,2)", true, u"( (spread_AND(cellValue(-2, -2, 3))) ? (1) : (2) )"},
        {u"SUM(A1)", true, u"spread_SUM(relativeCell(-2, -2, 3))"},
        {u"ABS(A1)", true, u"spread_ABS(cellValue(-2, -2, 3))"},
        {u"A1+B$2*2", true,
         u"cellNumber(-2, -2, 3) + cellNumber(2, -1, 2) * 2"},
        {u"SUM(A1:B2,C5)&\"x\"", true,
         u"toExcelString(spread_SUM(cellRange(1, 1, 2, 2), relativeCell(2, 0, 3))) + \"x\""},
        {u"-A1%", true, u"((-cellNumber(-2, -2, 3)) * 0.01)"},
        {u"--A1", true, u"-(-cellNumber(-2, -2, 3))"},
        {u"2---1", true, u"2 - -(-1)"},
        {u"A1<>#N/A", true, u"!cellEqual(cellValue(-2, -2, 3) , cellError(1))"},
        // A cell compared with a literal is read by the comparison; with anything else, which
        // may fail or change the sheet, before it.
        {u"$A$1=\"a\"", true, u"cellEqual(1, 1, 0 , \"a\")"},
        {u"A$1<=TRUE", true, u"cellInequal(1, -2, 2 , \"<=\" , true)"},
        {u"A1>B1", true, u"cellInequal(cellValue(-2, -2, 3) , \">\" , cellValue(-2, -1, 3))"},
        {u"1<A1", true, u"cellInequal(1 , \"<\" , cellValue(-2, -2, 3))"},
        {u"$A1+A$1", true, u"cellNumber(-2, 1, 1) + cellNumber(1, -2, 2)"},
        {u"R[-1]C+R1C[2]", false, u"cellNumber(-1, 0, 3) + cellNumber(1, 2, 2)"},
        // A choice between two numbers is one; any other result of a function is converted.
        {u"1+IF(A1>0,2,-3)", true, u"1 + ( (cellInequal(-2, -2, 3 , \">\" , 0)) ? (2) : (-3) )"},
        {u"1+IF(A1>0,2)", true, u"1 + toExcelNumber(( (cellInequal(-2, -2, 3 , \">\" , 0)) ? (2) : (false) ))"},
        {u"1+IF(A1>0,2,\"x\")", true,
         u"1 + toExcelNumber(( (cellInequal(-2, -2, 3 , \">\" , 0)) ? (2) : (\"x\") ))"},
        {u"1+IF(A1>0,2,A1)", true,
         u"1 + toExcelNumber(( (cellInequal(-2, -2, 3 , \">\" , 0)) ? (2) : (cellValue(-2, -2, 3)) ))"},
        {u"1+ROUND(2,1)", true, u"1 + toExcelNumber(spread_ROUND(2, 1))"},
        {u"(A1)*TRUE", true, u"toExcelNumber((cellValue(-2, -2, 3))) * toExcelNumber(true)"},
        {u"R2", false, u"cellRange(2, 0, 2, 0)"},
        {u"SUM(B:C)", true, u"spread_SUM(cellRange(0, 2, 0, 3))"},
        {u"2^3", true, u"spread_power(2, 3)"},
        {u"\"a\"\"b\\\"", true, u"\"a\\\"b\\\\\""},
        // Words typed into a cell never reach the script as names; any function becomes a
        // method of the Spread object whose name begins with spread_.
        {u"foo", true, u"cellError(6)"},
        {u"1+system(\"x\")", true, u"1 + toExcelNumber(spread_system(\"x\"))"},
        {u"STDEV.S(A1)", true, u"spread_STDEV_dot_S(cellValue(-2, -2, 3))"},
        {u"#FOO", true, u"cellError(6)"},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        auto p = parse(text, 3, 3, row.a1);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.formula.toScript(SpreadReferenceFunctions::builtIn()), QString::fromUtf16(row.script));
    }
    SpreadReferenceFunctions added = SpreadReferenceFunctions::builtIn();
    added.add(QStringLiteral("MyFunc"), {1});
    EXPECT_EQ(parse(QStringLiteral("MYFUNC($A$1,$B$1)")).formula.toScript(SpreadReferenceFunctions::builtIn()),
              QStringLiteral("spread_MYFUNC(cellValue(1, 1), cellValue(1, 2))"))
        << "a name the reference table does not hold";
    EXPECT_EQ(parse(QStringLiteral("MYFUNC($A$1,$B$1)")).formula.toScript(added),
              QStringLiteral("spread_MYFUNC(cellValue(1, 1), cell(1, 2))"));
}

TEST(SpreadFormulaAdjust, FollowsInsertedAndDeletedLines) {
    struct Row { const char16_t* text; std::int64_t row, column, rowDelta, columnDelta; const char16_t* after; };
    const Row rows[] = {
        {u"A1+1", 1, 0, 2, 0, u"A3 + 1"},
        {u"SUM(A1:A10)", 1, 0, 2, 0, u"SUM(A3:A12)"},
        {u"SUM(A6:A10)", 5, 0, -4, 0, u"SUM(A5:A6)"},
        {u"A10", 5, 0, -4, 0, u"A6"},
        {u"SUM(A6:A10)", 5, 0, -2, 0, u"SUM(A5:A8)"},
        {u"SUM(A3:A6)", 5, 0, -4, 0, u"SUM(A3:A4)"},
        {u"SUM(A5:A8)", 5, 0, -4, 0, u"SUM(#REF!)"},
        {u"SUM(E1:G1)", 0, 3, 0, -2, u"SUM(C1:E1)"},
        {u"C1", 0, 3, 0, -2, u"#REF!"},
        {u"SUM(A1:F1)", 0, 3, 0, -2, u"SUM(A1:D1)"},
        {u"SUM(1:1)", 0, 3, 0, -2, u"SUM(1:1)"},
        {u"A99", 1, 0, 2, 0, u"#REF!"},  // pushed past the last row
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        auto p = parse(text, 20, 20);
        ASSERT_TRUE(p.ok);
        p.formula.insertDelete(row.row, row.column, row.rowDelta, row.columnDelta, 100, 50);
        EXPECT_EQ(p.formula.toA1Text(), QString::fromUtf16(row.after));
    }
}

// A moved formula is written as it was written, only its references changed; where the edit
// changed more than references (one lost), it is written anew.
TEST(SpreadFormulaAdjust, KeepsItsTextAsWrittenButForItsReferences) {
    struct Row { const char16_t* written; const char16_t* after; };
    const Row rows[] = {
        {u"B2  *  -5%+SUM( B2 : B3 )", u"B4  *  -5%+SUM( B4 : B5 )"},
        {u"sum(a1:a10)*1E3+\"A1 \"&TRUE", u"sum(A3:A12)*1E3+\"A1 \"&TRUE"},
        {u"A99 + 1", u"#REF! + 1"},
    };
    for (const Row& row : rows) {
        const QString written = QString::fromUtf16(row.written);
        SCOPED_TRACE(written.toStdString());
        auto p = parse(written, 20, 20);
        ASSERT_TRUE(p.ok);
        p.formula.insertDelete(1, 0, 2, 0, 100, 50);
        EXPECT_EQ(p.formula.toTextAsWritten(written), QString::fromUtf16(row.after));
    }
    // A formula of 8,000 characters keeps its length.
    QString chain = QStringLiteral("A1");
    while (chain.size() < 8000)
        chain += QStringLiteral("+A1");
    auto p = parse(chain, 20, 20);
    ASSERT_TRUE(p.ok);
    p.formula.insertDelete(1, 0, 2, 0, 100, 50);
    EXPECT_EQ(p.formula.toTextAsWritten(chain), QString(chain).replace(QStringLiteral("A1"), QStringLiteral("A3")));
}

TEST(SpreadFormulaAdjust, CopiesFollowTheirRelativeReferences) {
    auto p = parse(QStringLiteral("A1+$B$1"), 3, 3);
    SpreadFormula copy = p.formula;
    ASSERT_TRUE(copy.moveTo(4, 3));
    EXPECT_EQ(copy.toA1Text(), QStringLiteral("A2 + $B$1"));
    EXPECT_EQ(p.formula.toA1Text(), QStringLiteral("A1 + $B$1"));

    auto up = parse(QStringLiteral("A1"), 2, 1);
    EXPECT_FALSE(up.formula.moveTo(1, 1));
    EXPECT_EQ(up.formula.toA1Text(), QStringLiteral("#REF!"));
    EXPECT_EQ(up.formula.toScript(SpreadReferenceFunctions::builtIn()), QStringLiteral("cellError(3)"));
    auto sum = parse(QStringLiteral("A1+1"), 2, 1);
    EXPECT_FALSE(sum.formula.moveTo(1, 1));
    EXPECT_EQ(sum.formula.toScript(SpreadReferenceFunctions::builtIn()), QStringLiteral("toExcelNumber(cellError(3)) + 1"))
        << "a lost cell is still an operand's error";
}

// Blocks cut and pasted (the destination's cells are overwritten) or exchanged; a move of
// columns E:Z onto C:X is what a deletion of C:D does to the block after it.
TEST(SpreadFormulaAdjust, BlocksMoveAndSwapTheirReferences) {
    struct Row {
        const char16_t* text;
        bool swap;
        SpreadRange block;
        std::int64_t toRow, toColumn;
        const char16_t* after;
    };
    const SpreadRange c3d4(3, 3, 4, 4), eToZ(1, 5, 100, 26), cToX(1, 3, 100, 24), a1a2(1, 1, 2, 1);
    const Row rows[] = {
        {u"C3+F3", false, c3d4, 3, 6, u"F3 + #REF!"},
        {u"SUM(C3:D4)", false, c3d4, 3, 6, u"SUM(F3:G4)"},
        {u"SUM(E1:G1)", false, eToZ, 1, 3, u"SUM(C1:E1)"},
        {u"SUM(A1:F1)", false, eToZ, 1, 3, u"SUM(A1:D1)"},
        {u"C1", false, eToZ, 1, 3, u"#REF!"},
        {u"SUM(C1:D1)", false, eToZ, 1, 3, u"SUM(#REF!)"},
        {u"SUM(A1:D1)+C1", false, cToX, 1, 5, u"SUM(A1:F1) + E1"},
        {u"SUM(1:1)", false, eToZ, 1, 3, u"SUM(1:1)"},
        {u"SUM(A1:A2)+C2", true, a1a2, 1, 3, u"SUM(C1:C2) + A2"},
        {u"SUM(A1:C1)", true, a1a2, 1, 3, u"SUM(A1:C1)"},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        auto p = parse(text, 50, 30);
        ASSERT_TRUE(p.ok);
        const SpreadRange& b = row.block;
        if (row.swap)
            p.formula.swapBlocks(b.row1(), b.column1(), b.row2(), b.column2(), row.toRow, row.toColumn, 0, 0);
        else
            p.formula.moveBlock(b.row1(), b.column1(), b.row2(), b.column2(), row.toRow, row.toColumn);
        EXPECT_EQ(p.formula.toA1Text(), QString::fromUtf16(row.after));
    }
    // The formula's own cell goes with the block it lies in.
    auto inside = parse(QStringLiteral("C3*2"), 4, 3);
    inside.formula.moveBlock(3, 3, 4, 4, 3, 6);
    EXPECT_EQ(inside.formula.baseRow, 4);
    EXPECT_EQ(inside.formula.baseColumn, 6);
    EXPECT_EQ(inside.formula.toA1Text(), QStringLiteral("F3 * 2"));
}

} // namespace
} // namespace jex::objects::spread
