// Code generation of the syntax tree: scripts are parsed and folded, generated into an
// assembly context without optimisation, and each section's instruction list is compared
// with its expected listing. Labels are shown by kind and order of first appearance
// ("if-false:2"), constants by value, symbols by name, variables by id and void slots as "_".

#include "ast_tree_fixture.h"
#include "jex5_script.h"

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/asm/assembler.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/opcode.h>
#include <jexc/jex5/symbol_table.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jex::compiler::jex5::test {
namespace {

namespace errors = jex::exceptions::Compiler;
using jex::test::Script;

class Listing {
public:
    Listing(const assemble::Context& ctx, const assemble::SectionInfo& section) : mCtx(ctx) {
        for (const Instruction& in : section.insts())
            mLines.push_back(line(in));
    }

    std::string text() const {
        std::string out;
        for (const std::string& l : mLines)
            out += l + "\n";
        return out;
    }
    // Without the main section's prologue and epilogue (PREP_SRC ... PUSH void, RET).
    std::string body() const {
        std::string out;
        for (std::size_t i = 1; i + 2 < mLines.size(); ++i)
            out += mLines[i] + "\n";
        return out;
    }

private:
    enum class Kind { Plain, Const, Symbol, SymbolBinary, QName, Label, Labels };

    static std::vector<Kind> kinds(OpCode op) {
        using K = Kind;
        switch (op) {
        case OpCode::PUSH: return {K::Const};
        case OpCode::GET_ANY:
        case OpCode::GET_PROP: return {K::SymbolBinary};
        case OpCode::GET_DCONST:
        case OpCode::GET_ECONST:
        case OpCode::GET_SUPER: return {K::Symbol};
        case OpCode::GET_NS: return {K::Plain, K::Symbol};
        case OpCode::NEW_FUNC: return {K::Symbol};
        case OpCode::NEW_OBJ:
        case OpCode::NEW_ARR: return {K::Symbol, K::QName, K::Symbol, K::Symbol};
        case OpCode::NEW_CCONST: return {K::Symbol};
        case OpCode::ISOF: return {K::QName};
        case OpCode::USING_NS:
        case OpCode::USING_CLS:
        case OpCode::USING_FUNC:
        case OpCode::USING_CONST: return {K::Symbol};
        case OpCode::JUMP:
        case OpCode::JT:
        case OpCode::JF:
        case OpCode::JNN:
        case OpCode::JSR:
        case OpCode::JESC:
        case OpCode::LABEL: return {K::Label};
        case OpCode::SWITCH: return {K::Labels};
        default: return {};
        }
    }

    static bool repeatsLast(OpCode op) {
        return op == OpCode::GET_NS || op == OpCode::USING_NS || op == OpCode::USING_CLS ||
               op == OpCode::USING_FUNC || op == OpCode::USING_CONST;
    }

    std::string line(const Instruction& in) {
        std::string out = QString::fromUtf16(opCode2str(in.opc())).toStdString();
        out += QString(opFlags2str(in.opc(), in.opf())).toStdString();
        const std::vector<Kind> ks = kinds(in.opc());
        const auto& ops = in.operands();
        std::vector<std::string> parts;
        std::size_t i = 0;
        if (!ks.empty() && (ks[0] == Kind::Label || ks[0] == Kind::Labels)) {
            // One label, or (SWITCH) a list of them; JESC's depths follow as integers.
            for (; i + 1 < ops.size() && (i == 0 || ks[0] == Kind::Labels); i += 2)
                parts.push_back(label(ops[i].getInteger(), ops[i + 1].getInteger()));
        }
        for (; i < ops.size(); ++i) {
            Kind k = Kind::Plain;
            if (i < ks.size())
                k = ks[i];
            else if (repeatsLast(in.opc()))
                k = ks.back();
            parts.push_back(operand(k, ops[i]));
        }
        for (std::size_t p = 0; p < parts.size(); ++p)
            out += (p ? ", " : " ") + parts[p];
        return out;
    }

    std::string label(long long id, long long tag) {
        auto it = mLabels.find(id);
        if (it == mLabels.end())
            it = mLabels.emplace(id, static_cast<int>(mLabels.size()) + 1).first;
        return QString::fromUtf16(labelType2str(static_cast<LabelType>(tag))).toStdString() + ":" +
               std::to_string(it->second);
    }

    static std::string plain(const Primitive& p) {
        if (p.isVoid())
            return "_";
        if (p.isNull())
            return "null";
        if (p.isString())
            return "\"" + p.toString().q_str().toStdString() + "\"";
        if (p.isNativeString())
            return "n\"" + p.getNativeString() + "\"";
        return p.toString().q_str().toStdString();
    }

    std::string operand(Kind k, const Primitive& p) const {
        switch (k) {
        case Kind::Const: {
            const Primitive& value = mCtx.consts().at(static_cast<std::size_t>(p.getInteger()));
            return value.isVoid() ? "void" : plain(value);
        }
        case Kind::Symbol: {
            const symbol_t& s = mCtx.symbolTable()[symbol_id_t(static_cast<unsigned>(p.getInteger()))];
            return s.empty() ? "''" : s.str().q_str().toStdString();
        }
        case Kind::SymbolBinary: {
            // Little-endian 4-byte symbol ids.
            const binary_t& bytes = p.getBinary();
            std::string out;
            for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
                const unsigned id = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | unsigned(bytes[i + 3]) << 24;
                out += (i ? "." : "") + mCtx.symbolTable()[symbol_id_t(id)].str().q_str().toStdString();
            }
            return out;
        }
        case Kind::QName:
            return qname_id_t::fromBinary(mCtx.symbolTable(), p.getBinary()).str().q_str().toStdString();
        default: return plain(p);
        }
    }

    const assemble::Context& mCtx;
    std::vector<std::string> mLines;
    std::map<long long, int> mLabels;
};

class CodegenTest : public ::testing::Test {
protected:
    // Parses, folds and generates the script.
    void generate(const char16_t* code, assemble::AssembleMode mode = assemble::AssembleMode::Normal,
                  bool breakPoints = false, jex5::ParserOption options = jex5::ParserOption::None) {
        mCtx.reset();
        mScript = std::make_unique<Script>(QString::fromUtf16(code), options);
        ASSERT_TRUE(mScript->parse());
        mCtx = std::make_unique<assemble::Context>(mScript->context(), mode);
        mCtx->setBreakPointEnabled(breakPoints);
        mScript->context().rootNode()->assemble(*mCtx);
    }

    // The error that generating the script raises: its name and 1-based line and column.
    std::string failure(const char16_t* code) {
        mCtx.reset();
        mScript = std::make_unique<Script>(QString::fromUtf16(code));
        EXPECT_TRUE(mScript->parse());
        mCtx = std::make_unique<assemble::Context>(mScript->context(), assemble::AssembleMode::Normal);
        try {
            mScript->context().rootNode()->assemble(*mCtx);
        } catch (const jex::jex_exception& e) {
            return e.what();
        }
        return "<no error>";
    }

    std::string section(std::size_t id) const {
        EXPECT_LT(id, mCtx->sections().size());
        return Listing(*mCtx, *mCtx->sections().at(id)).text();
    }
    std::string mainBody() const { return Listing(*mCtx, *mCtx->sections().at(0)).body(); }
    std::size_t sectionCount() const { return mCtx->sections().size(); }
    const assemble::Context& ctx() const { return *mCtx; }

    void TearDown() override { mCtx.reset(); }

private:
    std::unique_ptr<Script> mScript;
    std::unique_ptr<assemble::Context> mCtx;
};

struct Case {
    const char16_t* code;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << QString::fromUtf16(c.code).toStdString();
}

class ExpressionCode : public CodegenTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ExpressionCode, MainBody) {
    generate(GetParam().code);
    EXPECT_EQ(mainBody(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, ExpressionCode,
    ::testing::Values(
        Case{u"a + b * 2;", "GET_ANY a, _\nGET_ANY b, _\nPUSH 2\nMUL _, _\nADD _, _\nPOP\n"},
        // Longer than the room a chain keeps inline: the links past it come in the same order.
        Case{u"a+b-c+d-e+f-g+h-i+j-k;",
             "GET_ANY a, _\nGET_ANY b, _\nADD _, _\nGET_ANY c, _\nSUB _, _\nGET_ANY d, _\n"
             "ADD _, _\nGET_ANY e, _\nSUB _, _\nGET_ANY f, _\nADD _, _\nGET_ANY g, _\n"
             "SUB _, _\nGET_ANY h, _\nADD _, _\nGET_ANY i, _\nSUB _, _\nGET_ANY j, _\n"
             "ADD _, _\nGET_ANY k, _\nSUB _, _\nPOP\n"},
        Case{u"var x = 1; x = x - 2;",
             "PUSH 1\nSTO 0, _\nLOAD 0\nPUSH 2\nSUB _, _\nLOAD 0\nPOP\nSTO 0, _\nLOAD 0\nPOP\n"},
        Case{u"o.p = 3;", "PUSH 3\nGET_ANY o, _\nGET_PROP p, _, _\nXCHG\nSET _, _, _\nPOP\n"},
        Case{u"var x; x += 2; o.p *= 3;",
             "PUSH null\nSTO 0, _\nPUSH 2\nLOAD 0\nPOP\nCOMP_STO 0, 0, _\nPUSH void\nPOP\n"
             "PUSH 3\nGET_ANY o, _\nGET_PROP p, _, _\nXCHG\nCOMP_SET 2, _\nPUSH void\nPOP\n"},
        Case{u"var i; i++; --o.n;",
             "PUSH null\nSTO 0, _\nLOAD 0\nPOP\nINCR_STO 1, 0, _\nPOP\nGET_ANY o, _\nGET_PROP n, _, _\nINCR_SET 2, _\nPOP\n"},
        Case{u"-a; !b; +c;", "GET_ANY a, _\nNEG _\nPOP\nGET_ANY b, _\nNOT _\nPOP\nGET_ANY c, _\nUNBOX\nPOP\n"},
        Case{u"a && b;",
             "GET_ANY a, _\nJF short-circuit-interrupt:1, _\nGET_ANY b, _\nJUMP short-circuit-end:2\n"
             "__LABEL__ short-circuit-interrupt:1\nPUSH false\n__LABEL__ short-circuit-end:2\nPOP\n"},
        Case{u"a || b;",
             "GET_ANY a, _\nJF short-circuit-interrupt:1, _\nPUSH true\nJUMP short-circuit-end:2\n"
             "__LABEL__ short-circuit-interrupt:1\nGET_ANY b, _\n__LABEL__ short-circuit-end:2\nPOP\n"},
        // A chain of short-circuit and bitwise links: each link as the recursion generates it.
        Case{u"a && b || c & d && e + f;",
             "GET_ANY a, _\nJF short-circuit-interrupt:1, _\nGET_ANY b, _\nJUMP short-circuit-end:2\n"
             "__LABEL__ short-circuit-interrupt:1\nPUSH false\n__LABEL__ short-circuit-end:2\nJF short-circuit-interrupt:3, _\n"
             "PUSH true\nJUMP short-circuit-end:4\n__LABEL__ short-circuit-interrupt:3\nGET_ANY c, _\n"
             "__LABEL__ short-circuit-end:4\nGET_ANY d, _\nAND _, _\nJF short-circuit-interrupt:5, _\nGET_ANY e, _\n"
             "GET_ANY f, _\nADD _, _\nJUMP short-circuit-end:6\n__LABEL__ short-circuit-interrupt:5\nPUSH false\n"
             "__LABEL__ short-circuit-end:6\nPOP\n"},
        Case{u"a ?? b;", "GET_ANY a, _\nJNN short-circuit-end:1, _\nGET_ANY b, _\n__LABEL__ short-circuit-end:1\nPOP\n"},
        Case{u"c ? 1 : 2;",
             "GET_ANY c, _\nJF if-false:1, _\n__LABEL__ if-true:2\nPUSH 1\nJUMP if-end:3\n__LABEL__ if-false:1\n"
             "PUSH 2\n__LABEL__ if-end:3\nPOP\n"},
        Case{u"a.b.c; a.^;", "GET_ANY a, _\nGET_PROP b, _, _\nGET_PROP c, _, _\nPOP\nGET_ANY a, _\nGET_PARENT\nPOP\n"},
        Case{u"f(a, b, c...);",
             "GET_ANY a, _\nGET_ANY b, _\nPUSH 2\nGET_ANY c, _\nEXPAND _\nGET_ANY f, _\nCALL 2, _\nPOP\n"},
        Case{u"f(); g(a...);", "GET_ANY f, _\nCALL 0, _\nPOP\nGET_ANY a, _\nEXPAND _\nGET_ANY g, _\nCALL 1, _\nPOP\n"},
        Case{u"a[1]; s << 2;",
             "GET_ANY a, _\nPUSH 1\nSUBSC _, _, _\nPOP\nGET_ANY s, _\nPUSH 2\nSTREAM_L\nPOP\n"},
        Case{u"x instanceOf p::T;", "GET_ANY x, _\nISOF p::T\nPOP\n"},
        Case{u"this; //; ^; $c; $$e; n::m;",
             "GET_THIS\nPOP\nGET_ROOT\nPOP\nGET_THIS\nGET_PARENT\nPOP\nGET_DCONST $c\nPOP\nGET_ECONST $$e\nPOP\n"
             "GET_NS true, n, m\nPOP\n"},
        Case{u"new p::T(1);", "PUSH 1\nPUSH 1\nNEW_OBJ '', p::T, '', '', 1, _\nPOP\n"},
        Case{u"new T[];", "PUSH 0\nNEW_ARR '', T, '', '', _\nPOP\n"},
        Case{u"x = [];", "NEW_OBJ '', ::JEX::Common::Core::Array, '', '', 0, _\nGET_ANY x, _\nXCHG\nSET _, _, _\nPOP\n"},
        Case{u"x = [a];",
             "NEW_OBJ '', ::JEX::Common::Core::Array, '', '', 0, _\nDUP\nPUSH 0\nSUBSC _, _, _\nGET_ANY a, _\n"
             "SET _, _, _\nPOP\nGET_ANY x, _\nXCHG\nSET _, _, _\nPOP\n"}));

// A long chain of short-circuit operators is generated link by link, without a native stack
// frame per link.
TEST_F(CodegenTest, ALongShortCircuitChainIsGeneratedLinkByLink) {
    constexpr int kOperands = 20000;
    QString code = QStringLiteral("x = ");
    for (int i = 1; i < kOperands; ++i)
        code += i % 2 ? QStringLiteral("a && ") : QStringLiteral("b || ");
    code += QStringLiteral("c;");
    generate(reinterpret_cast<const char16_t*>(code.utf16()));
    const std::string body = mainBody();
    std::size_t jumps = 0;
    for (std::size_t at = body.find("\nJF "); at != std::string::npos; at = body.find("\nJF ", at + 1))
        ++jumps;
    EXPECT_EQ(jumps, std::size_t(kOperands - 1));
}

TEST_F(CodegenTest, ProgramFrameAndEvalMode) {
    generate(u"1;");
    EXPECT_EQ(section(0), "PREP_SRC\nPUSH 1\nPOP\nPUSH void\nRET _\n");
    generate(u"1;", assemble::AssembleMode::Eval);
    EXPECT_EQ(section(0), "PREP_SRC\nPUSH 1\nSTO_RET _\nHALT\n");
}

TEST_F(CodegenTest, StopPointsOnlyWithBreakPoints) {
    generate(u"x;", assemble::AssembleMode::Normal, true);
    const std::string listing = section(0);
    EXPECT_NE(listing.find("_D_VV"), std::string::npos) << listing;
    EXPECT_NE(listing.find("_D_BP 0, 2, 0"), std::string::npos) << listing;
    generate(u"x;");
    EXPECT_EQ(section(0).find("_D_"), std::string::npos);
}

TEST_F(CodegenTest, CompatModeStringsBecomeNativeStrings) {
    generate(u"\"s\"; 1;", assemble::AssembleMode::Normal, false, jex5::ParserOption::CompatMode);
    EXPECT_EQ(mainBody(), "PUSH n\"s\"\nPOP\nPUSH 1\nPOP\n");
    generate(u"\"s\";");
    EXPECT_EQ(mainBody(), "PUSH \"s\"\nPOP\n");
}

class StatementCode : public CodegenTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StatementCode, MainBody) {
    generate(GetParam().code);
    EXPECT_EQ(mainBody(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, StatementCode,
    ::testing::Values(
        Case{u"if (c) a;", "GET_ANY c, _\nJF if-end:1, _\n__LABEL__ if-true:2\nGET_ANY a, _\nPOP\n__LABEL__ if-end:1\n"},
        Case{u"if (c) a; else b;",
             "GET_ANY c, _\nJF if-false:1, _\n__LABEL__ if-true:2\nGET_ANY a, _\nPOP\nJUMP if-end:3\n"
             "__LABEL__ if-false:1\nGET_ANY b, _\nPOP\n__LABEL__ if-end:3\n"},
        Case{u"while (c) break;",
             "__LABEL__ continue:1\nGET_ANY c, _\nJF break:2, _\nJESC break:2, 0, 1\nJUMP continue:1\n__LABEL__ break:2\n"},
        Case{u"do continue; while (c);",
             "__LABEL__ continue:1\nJESC continue:1, 0, 1\nGET_ANY c, _\nJF break:2, _\nJUMP continue:1\n"
             "__LABEL__ break:2\n"},
        Case{u"for (;;) ;",
             "JUMP for-first:1\n__LABEL__ continue:2\n__LABEL__ for-first:1\nPUSH true\nJF break:3, _\n"
             "JUMP continue:2\n__LABEL__ break:3\n"},
        Case{u"for (var i = 0; i < 3; i++) ;",
             "PUSH 0\nSTO 0, _\nLOAD 0\nPOP\nJUMP for-first:1\n__LABEL__ continue:2\nLOAD 0\nPOP\nINCR_STO 1, 0, _\n"
             "POP\n__LABEL__ for-first:1\nLOAD 0\nPUSH 3\nLT _, _\nJF break:3, _\nJUMP continue:2\n__LABEL__ break:3\n"},
        Case{u"for (var e in l) break;",
             "PUSH null\nSTO 0, _\nLOAD 0\nPOP\nGET_ANY l, _\nGET_PROP <iterator>, _, _\nCALL 0, _\n"
             "__LABEL__ continue:1\nDUP\nGET_PROP hasNext, _, _\nJF for-last:2, _\nDUP\nGET_PROP next, _, _\n"
             "CALL 0, _\nSTO 0, _\nJESC break:3, 1, 1\nJUMP continue:1\n__LABEL__ for-last:2\n__LABEL__ break:3\nPOP\n"},
        Case{u"switch (v) { case 1: a; default: b; }",
             "PUSH 1\nGET_ANY v, _\nSWITCH default:1, case:2\n__LABEL__ case:2\nGET_ANY a, _\nPOP\n"
             "__LABEL__ default:1\nGET_ANY b, _\nPOP\n__LABEL__ break:3\n"},
        Case{u"switch (v) { }", "GET_ANY v, _\nSWITCH break:1\n__LABEL__ break:1\n"},
        Case{u"while (c) switch (v) { case 1: continue; }",
             "__LABEL__ continue:1\nGET_ANY c, _\nJF break:2, _\nPUSH 1\nGET_ANY v, _\nSWITCH break:3, case:4\n"
             "__LABEL__ case:4\nJESC continue:1, 0, 1\n__LABEL__ break:3\nJUMP continue:1\n__LABEL__ break:2\n"},
        Case{u"throw e;", "GET_ANY e, _\nTHROW _\n"},
        Case{u"return;", "PUSH void\nRET _\n"},
        Case{u"import \"u\";", "IMPORT \"u\", \"\"\n"},
        Case{u"using namespace a::b; using function n.f;", "USING_NS a, b\nUSING_FUNC n, f\n"},
        Case{u"try { a; } catch (e) { throw; }",
             "__LABEL__ try-begin:1\nGET_ANY a, _\nPOP\n__LABEL__ try-end:2\nJUMP catch-complete:3\n"
             "__LABEL__ catch-begin:4\nLOAD 0\nTHROW _\nJUMP catch-complete:3\n__LABEL__ catch-complete:3\n"},
        Case{u"try { } finally { f; }",
             "__LABEL__ try-begin:1\n__LABEL__ try-begin:2\n__LABEL__ try-end:3\nJUMP catch-complete:4\n"
             "__LABEL__ catch-complete:4\nJSR finally-begin:5\nJUMP finally-complete:6\n__LABEL__ try-end:7\n"
             "__LABEL__ catch-begin:8\nJSR finally-begin:5\nLOAD 0\nTHROW _\n__LABEL__ finally-begin:5\n"
             "GET_ANY f, _\nPOP\nJRET\n__LABEL__ finally-complete:6\n"}));

TEST_F(CodegenTest, ReturnCallsEveryFinallyInnermostFirst) {
    generate(u"try { try { return 1; } finally { a; } } finally { b; }");
    const std::string body = mainBody();
    const auto ret = body.find("PUSH 1\n");
    ASSERT_NE(ret, std::string::npos) << body;
    EXPECT_EQ(body.substr(ret, body.find("RET _", ret) - ret), "PUSH 1\nJSR finally-begin:5\nJSR finally-begin:6\n")
        << body;
    // The first one called is the inner block's subroutine.
    EXPECT_NE(body.find("__LABEL__ finally-begin:5\nGET_ANY a, _"), std::string::npos) << body;
    EXPECT_NE(body.find("__LABEL__ finally-begin:6\nGET_ANY b, _"), std::string::npos) << body;
}

TEST_F(CodegenTest, TryScopesReachTheSection) {
    generate(u"try { } catch (e) { }");
    const auto& scopes = ctx().sections().at(0)->tryScopeList();
    ASSERT_EQ(scopes.size(), 1u);
    ASSERT_EQ(scopes.front().catches.size(), 1u);
    EXPECT_EQ(scopes.front().catches.front().stackDepth, 0u);
    EXPECT_EQ(scopes.front().catches.front().thisDepth, 1u);
    EXPECT_EQ(scopes.front().catches.front().catchBeginLabel.tag(), LabelType::CatchBegin);
}

TEST_F(CodegenTest, FunctionsAndLambdasGetTheirOwnSections) {
    // The capture a without initialiser reads the name a.
    generate(u"function f() { return 1; }\nx = lambda [a, b = 2]() { };");
    EXPECT_EQ(mainBody(),
              "NEW_FUNC[SdSt] f, 1, 0, _\nPOP\nGET_ANY a, _\nPUSH 2\nNEW_FUNC <lambda>, 2, 2, _\nGET_ANY x, _\nXCHG\n"
              "SET _, _, _\nPOP\n");
    ASSERT_EQ(sectionCount(), 3u);
    EXPECT_EQ(section(1), "PUSH 1\nRET _\n");
}

TEST_F(CodegenTest, ObjectDeclarationStatements) {
    generate(u"T a { x = 1; }\nU b = 2;\nV c &= d;");
    const std::string body = mainBody();
    EXPECT_EQ(body,
              "NEW_OBJ[SdSt] a, T, '', '', 0, _\nPUSH_THIS\nPUSH 1\nGET_ANY x, _\nXCHG\nSET _, _, _\nPOP\n"
              "_CB_OBJDEF_COMP\nPOP_THIS _\nPOP\n"
              "PUSH 2\nNEW_OBJ[SdSt] b, U, '', '', 0, _\nXCHG\nSET _, _, _\nPOP\n"
              "NEW_OBJ[SdSt] c, V, '', '', 0, _\nREFLECT 1, 2\n");
    ASSERT_EQ(sectionCount(), 3u);
    EXPECT_EQ(section(1), "GET_ANY d, _\nDUP\nADD_REFLT 0\nPOP\n");
    EXPECT_EQ(section(2), "GET_ANY d, _\nRET _\n");
}

TEST_F(CodegenTest, NamespacesAndClassesFillTheirRecords) {
    generate(u"namespace n {\n class A extends B mixin M {\n  property p { get { return 1; } }\n  default property q { get { return 2; } set (v) { } }\n"
             u"  static function m() { }\n } }");
    EXPECT_EQ(section(0), "PREP_SRC\nPREP_NS 0\nPUSH void\nRET _\n");
    ASSERT_EQ(ctx().namespaceSections().size(), 1u);
    ASSERT_EQ(ctx().classSections().size(), 1u);
    const Bytecode::ClassSection& klass = *ctx().classSections().front();
    EXPECT_EQ(QString(klass.name.str()).toStdString(), "n::A");
    ASSERT_EQ(klass.properties.size(), 2u);
    EXPECT_EQ(klass.properties[0].setter.id(), 0u);
    EXPECT_NE(klass.properties[1].setter.id(), 0u);
    EXPECT_EQ(QString(klass.defProp.str()).toStdString(), "q");
    ASSERT_EQ(klass.methods.size(), 1u);
    EXPECT_TRUE(klass.methods[0].isStatic);
    // namespace body, getter p, getter q, setter q, method m, class body
    EXPECT_EQ(klass.section.id(), 6u);
    EXPECT_EQ(ctx().namespaceSections().front()->section.id(), 1u);
}

struct ErrorCase {
    const char16_t* code;
    const char* error;
    const char* where; // "(line, column" as the message shows it
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.code).toStdString();
}

class MisplacedCode : public CodegenTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(MisplacedCode, RaisesItsErrorAtThePosition) {
    const std::string message = failure(GetParam().code);
    EXPECT_NE(message.find(GetParam().error), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MisplacedCode,
    ::testing::Values(ErrorCase{u"a;\n  break;", "IllegalBreakStatement", ", 2, 3,"},
                      ErrorCase{u"a;\n switch (v) { case 1: continue; }", "IllegalContinueStatement", ", 2, 23,"},
                      ErrorCase{u"a;\nthrow;", "IllegalThrowStatement", ", 2, 1,"},
                      ErrorCase{u"1 = a;", "NonAssignableLHS", ", 1, 3,"},
                      ErrorCase{u"$c = a;", "NonAssignableLHS", ", 1, 4,"},
                      ErrorCase{u"f() += 1;", "NonAssignableLHS", ", 1, 1,"},
                      ErrorCase{u"1++;", "NonAssignableLHS", ", 1, 1,"},
                      ErrorCase{u"namespace n { mixin class M extends B { } }", "NotAllowedExtendsAtMixin", ", 1, 15,"},
                      ErrorCase{u"namespace n { class A { default function f() { } } }", "IllegalDefaultModifier",
                                ", 1, 25,"}));

TEST_F(CodegenTest, AssignmentToCallResultCompilesToSet) {
    generate(u"f() = 1;");
    EXPECT_EQ(mainBody(), "PUSH 1\nGET_ANY f, _\nCALL 0, _\nXCHG\nSET _, _, _\nPOP\n");
}

// A scope of many variables: every declaration starts a visible set one longer than the one
// before, so sets held as lists of ids would take room for n * n / 2 of them (40 GB here).
TEST(ManyVariables, AHundredThousandInOneScopeCompileInLinearRoom) {
    constexpr int count = 100000;
    QString text;
    text.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("var v%1;\n").arg(i);
    text += QStringLiteral("v5 = 1;\n");
    Script script(text);
    ASSERT_TRUE(script.parse());
    assemble::Context ctx(script.context(), assemble::AssembleMode::Normal);
    ctx.setBreakPointEnabled(true);
    const bytecode_ptr_t unit = ctx.compile();
    const VisibleVariableSets& sets = unit->codes.at(0).visibleVarSets;
    ASSERT_EQ(sets.size(), std::size_t(count) + 1);
    EXPECT_TRUE(sets.at(0).empty());
    const std::vector<variable_id_t> last = sets.back();
    ASSERT_EQ(last.size(), std::size_t(count));
    EXPECT_EQ(last.front().id(), 0);
    EXPECT_EQ(last.back().id(), count - 1);
    EXPECT_EQ(sets.at(3), (std::vector<variable_id_t>{variable_id_t(0), variable_id_t(1), variable_id_t(2)}));
}

// Trees the grammar never builds: labels outside a switch, a dot with another right operand.
class HandBuiltTree : public ast::test::TreeTest {
protected:
    std::string failure(ast::stmt_list_t stmts) {
        auto root = make<ast::TranslationUnit>(std::move(stmts));
        root->fold();
        assemble::Context ctx(context(), assemble::AssembleMode::Normal);
        try {
            root->assemble(ctx);
        } catch (const jex::jex_exception& e) {
            return e.what();
        }
        return "<no error>";
    }
};

TEST_F(HandBuiltTree, LabelsOutsideASwitch) {
    load(u"default:\ncase 1:\n");
    const std::string def = failure({make<ast::DefaultLabel>(at(1, u"default:"))});
    EXPECT_NE(def.find("IllegalDefaultStatement(file:///scripts/tree.jex, 1, 1,"), std::string::npos) << def;
    const std::string cs = failure({make<ast::CaseLabel>(at(2, u"case 1:"), integer(2, u"1", 1))});
    EXPECT_NE(cs.find("IllegalCaseStatement(file:///scripts/tree.jex, 2, 1,"), std::string::npos) << cs;
}

TEST_F(HandBuiltTree, DotWithAnotherRightOperand) {
    load(u"a.this;");
    auto dot = make<ast::BinaryOperator>(at(1, u"a.this"), ast::BinaryOperatorType::Member, at(1, u"."), name(1, u"a"),
                                         make<ast::ThisReference>(at(1, u"this")));
    const std::string message = failure({exprStmt(dot)});
    EXPECT_NE(message.find("InvalidDotOperatorRHS(file:///scripts/tree.jex, 1, 2,"), std::string::npos) << message;
}

} // namespace
} // namespace jex::compiler::jex5::test
