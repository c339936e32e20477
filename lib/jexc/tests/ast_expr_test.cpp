#include <jexc/common/compiler_errors.h>
#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>
#include <jexc/jex5/lexer.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using jex::Primitive;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::common::SourceHolder;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using jex::compiler::jex5::Bytecode;
using jex::compiler::jex5::Lexer;
using jex::compiler::jex5::qname_id_t;
using jex::compiler::jex5::symbol_with_loc_t;
using jex::compiler::jex5::TypeInfo;
using jex::compiler::jex5::variable_id_t;
using namespace jex::compiler::jex5::ast;
namespace errors = jex::exceptions::Compiler;

using Op = BinaryOperatorType;
using UOp = UnaryOperatorType;

// The owner of a section that is none of the declaration kinds a super reference accepts
// (the main program, a namespace body).
class PlainOwner final : public Decl {
public:
    using Decl::Decl;
    void dump(QTextStream&, int) const override {}
};

// One source with a context and a main section over it; nodes are made with ranges found
// in the source text, so that error positions and dump prefixes are real ones.
class ExprTest : public ::testing::Test {
public:
    void load(const char16_t* code, bool generateMetaInfo = false) {
        mHolder = std::make_unique<SourceHolder>(QUrl(QStringLiteral("file:///scripts/expr.jex")), string_t(code));
        mLexer = std::make_unique<Lexer>(*mHolder);
        mContext = std::make_unique<Context>(*mLexer, generateMetaInfo, false);
        mOwner = mContext->make<PlainOwner>(mHolder->range());
        mSection = mContext->make<CodeSection>(mHolder->range(), Bytecode::SectionType::Main, *mOwner, stmt_list_t{});
    }

    void TearDown() override { mContext.reset(); }

    // The range of the nth occurrence of the text on the 1-based line.
    SourceRange at(int line, const char16_t* text, int nth = 0) const {
        const QString code = mHolder->substr(mHolder->range()).q_str();
        int lineStart = 0;
        for (int l = 1; l < line; ++l)
            lineStart = code.indexOf(QLatin1Char('\n'), lineStart) + 1;
        const QString needle = QString::fromUtf16(text);
        int pos = code.indexOf(needle, lineStart);
        for (int i = 0; i < nth; ++i)
            pos = code.indexOf(needle, pos + 1);
        EXPECT_GE(pos, 0) << "not in the source: " << needle.toStdString();
        return SourceRange(SourceLocation(pos), SourceLocation(pos + needle.size()));
    }
    // From the begin of one text to the end of another on the same line.
    SourceRange span(int line, const char16_t* first, const char16_t* last) const {
        return SourceRange(at(line, first).begin(), at(line, last).end());
    }

    template <class T, class... Args>
    T* make(Args&&... args) {
        return mContext->make<T>(std::forward<Args>(args)...);
    }
    NamedReference* name(int line, const char16_t* text, int nth = 0) {
        return make<NamedReference>(at(line, text, nth), symbol_t(string_t(text)));
    }
    BinaryOperator* binary(Op type, ExprPtr lhs, ExprPtr rhs) {
        const SourceRange range(lhs->range().begin(), rhs->range().end());
        return make<BinaryOperator>(range, type, SourceRange(), std::move(lhs), std::move(rhs));
    }
    Immediate* integer(int line, const char16_t* text, long long value, int nth = 0) {
        return make<Immediate>(at(line, text, nth), Primitive::Integer(value));
    }

    BlockStmt* block(const SourceRange& range, stmt_list_t stmts = {}) {
        return make<BlockStmt>(range, range.begin(), range.end() - 1, std::move(stmts));
    }

    variable_id_t declareLocal(const char16_t* text) {
        return mSection->resolver()->add(symbol_with_loc_t(symbol_t(string_t(text))), TypeInfo(), {});
    }

    // The message a compiler error raised at that place carries.
    string_t errorText(const char* error, SourceRange where) const {
        const auto pos = mContext->location(where.begin());
        return string_t(QStringLiteral("%1(file:///scripts/expr.jex, %2, %3, )")
                            .arg(QLatin1String(error))
                            .arg(pos.line())
                            .arg(pos.col()));
    }

    // The dump lines without their position prefix; each indentation unit shows as "~".
    QStringList dump(const ASTNode& node, int level = 0) const {
        QString out;
        QTextStream s(&out);
        node.dump(s, level);
        s.flush();
        QStringList lines = out.split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.last().isEmpty()) << "the dump ends with a line feed";
        lines.removeLast();
        for (QString& line : lines) {
            line = line.mid(line.indexOf(QStringLiteral(" | ")) + 3);
            line.replace(QString::fromUtf16(u"  \u3000 "), QStringLiteral("~"));
        }
        return lines;
    }

    std::unique_ptr<SourceHolder> mHolder;
    std::unique_ptr<Lexer> mLexer;
    std::unique_ptr<Context> mContext;
    PlainOwner* mOwner = nullptr;
    CodeSection* mSection = nullptr;
};

void expectResult(const Expr& expr, ValueKind kind, variable_id_t varId = variable_id_t()) {
    EXPECT_EQ(static_cast<int>(expr.resultInfo.kind), static_cast<int>(kind));
    EXPECT_EQ(expr.resultInfo.varId, varId);
}

// --- operator texts ---

TEST(AstExprOperatorText, BinaryOperatorsDumpTheirSourceForm) {
    const char16_t* const texts[] = {u"?binary operator?", u"+", u"-", u"*", u"/", u"%", u">", u">=", u"<", u"<=",
                                     u"==", u"!=", u"==&", u"!=&", u"&", u"|", u"&&", u"||", u"+=", u"-=", u"*=",
                                     u"/=", u"%=", u".", u"instanceof", u"=", u"&=", u"<<", u">>", u"[]", u"??"};
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(string_t(binOp2string(static_cast<Op>(i))), string_t(texts[i])) << i;
    for (int i : {-1, 31, 1000})
        EXPECT_EQ(string_t(binOp2string(static_cast<Op>(i))), string_t(u"?binary operator?")) << i;
}

TEST(AstExprOperatorText, UnaryOperatorsShowWhereTheValueStands) {
    const char16_t* const texts[] = {u"?unary operator?", u"v++", u"++v", u"v--", u"--v", u"+v", u"-v", u"!v"};
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(string_t(unOp2string(static_cast<UOp>(i))), string_t(texts[i])) << i;
    for (int i : {-1, 8})
        EXPECT_EQ(string_t(unOp2string(static_cast<UOp>(i))), string_t(u"?unary operator?")) << i;
}

// --- value classification ---

TEST_F(ExprTest, LeafNodesAreClassifiedByKind) {
    load(u"1 $C $$R <<{a}>> this ^ // C");
    struct Case {
        ExprPtr node;
        ValueKind kind;
    };
    const std::vector<Case> cases = {
        {integer(1, u"1", 1), ValueKind::Literal},
        {make<DollarConstant>(at(1, u"$C"), symbol_t(string_t(u"$C"))), ValueKind::Constant},
        {make<ExtResConstant>(at(1, u"$$R"), symbol_t(string_t(u"$$R"))), ValueKind::Constant},
        {make<CustomConstant>(at(1, u"<<{a}>>"), symbol_t(string_t(u"CSV")), std::vector<std::vector<symbol_t>>{},
                              string_t(u"a")),
         ValueKind::Constant},
        {make<ThisReference>(at(1, u"this")), ValueKind::ObjectRef},
        {make<ParentReference>(at(1, u"^")), ValueKind::ObjectRef},
        {make<RootReference>(at(1, u"//")), ValueKind::ObjectRef},
        {make<ClassReference>(at(1, u"C", 1), symbol_t(string_t(u"C"))), ValueKind::Computed},
    };
    for (const Case& c : cases) {
        c.node->fold(*mSection);
        expectResult(*c.node, c.kind);
    }
    EXPECT_TRUE(mSection->foldStack().empty()) << "every fold pops its entry";
}

TEST_F(ExprTest, ImmediateFoldsWithoutASection) {
    load(u"42");
    auto literal = integer(1, u"42", 42);
    expectResult(*literal, ValueKind::Computed);
    literal->fold();
    expectResult(*literal, ValueKind::Literal);
}

TEST_F(ExprTest, OperatorsAreClassifiedByType) {
    load(u"p q");
    struct Case {
        Op type;
        ValueKind kind;
    };
    const std::vector<Case> cases = {
        {Op::Add, ValueKind::Computed},         {Op::Remainder, ValueKind::Computed},
        {Op::StrictNotEqual, ValueKind::Computed}, {Op::LogicalOr, ValueKind::Computed},
        {Op::InstanceOf, ValueKind::Computed},  {Op::AddAssign, ValueKind::Computed},
        {Op::RemainderAssign, ValueKind::Computed}, {Op::StreamLeft, ValueKind::Computed},
        {Op::StreamRight, ValueKind::Computed}, {Op::Reflect, ValueKind::Computed},
        {Op::Member, ValueKind::ObjectRef},     {Op::Subscript, ValueKind::ObjectRef},
        {Op::NullCoalescing, ValueKind::ObjectRef},
    };
    for (const Case& c : cases) {
        auto lhs = name(1, u"p");
        auto rhs = name(1, u"q");
        auto node = binary(c.type, lhs, rhs);
        node->fold(*mSection);
        expectResult(*node, c.kind);
        EXPECT_TRUE(lhs->folded && rhs->folded) << static_cast<int>(c.type);
    }
}

TEST_F(ExprTest, UnknownBinaryOperatorFoldsNothing) {
    load(u"p q");
    auto lhs = name(1, u"p");
    auto rhs = name(1, u"q");
    auto node = binary(static_cast<Op>(31), lhs, rhs);
    node->fold(*mSection);
    expectResult(*node, ValueKind::Computed);
    EXPECT_FALSE(lhs->folded);
    EXPECT_FALSE(rhs->folded);
}

TEST_F(ExprTest, UnaryOperatorsComputeAndFoldTheirOperand) {
    load(u"p");
    for (int type = 1; type <= 8; ++type) {
        auto operand = name(1, u"p");
        auto node = make<UnaryOperator>(at(1, u"p"), static_cast<UOp>(type), SourceRange(), operand);
        node->fold(*mSection);
        expectResult(*node, ValueKind::Computed);
        EXPECT_TRUE(operand->folded) << type;
    }
}

TEST_F(ExprTest, CompositeExpressionsFoldEveryChild) {
    load(u"c t e f a b k v");
    auto c = name(1, u"c"), t = name(1, u"t"), e = name(1, u"e");
    auto cond = make<ConditionalOperator>(span(1, u"c", u"e"), c, t, e);
    cond->fold(*mSection);
    expectResult(*cond, ValueKind::Computed);
    EXPECT_TRUE(c->folded && t->folded && e->folded);

    auto f = name(1, u"f"), a = name(1, u"a"), b = name(1, u"b");
    auto call = make<CallFunction>(span(1, u"f", u"b"), f, ArgumentList{{a, false}, {b, true}});
    call->fold(*mSection);
    expectResult(*call, ValueKind::Computed);
    EXPECT_TRUE(f->folded && a->folded && b->folded);

    auto k = name(1, u"k");
    auto array = make<ArrayLiteral>(at(1, u"k"), std::vector<ExprPtr>{k});
    array->fold(*mSection);
    expectResult(*array, ValueKind::ObjectRef);
    EXPECT_TRUE(k->folded);

    auto v = name(1, u"v");
    auto map = make<MapLiteral>(at(1, u"v"), std::vector<MapLiteral::Entry>{{Primitive::String(string_t(u"k")), v}});
    map->fold(*mSection);
    expectResult(*map, ValueKind::ObjectRef);
    EXPECT_TRUE(v->folded);
}

// --- names and local variables ---

TEST_F(ExprTest, OnlyARelativeOnePartNameCanBeALocal) {
    load(u"a zz p::q ::a");
    const variable_id_t a = declareLocal(u"a");

    auto local = name(1, u"a");
    local->fold(*mSection);
    expectResult(*local, ValueKind::LocalVariable, a);
    EXPECT_EQ(local->varId, a);

    auto unknown = name(1, u"zz");
    unknown->fold(*mSection);
    expectResult(*unknown, ValueKind::ObjectRef);
    EXPECT_TRUE(unknown->varId.empty());

    auto qualified = make<NamedReference>(at(1, u"p::q"),
                                          qname_id_t({symbol_t(string_t(u"p")), symbol_t(string_t(u"q"))}, true));
    qualified->fold(*mSection);
    expectResult(*qualified, ValueKind::ObjectRef);

    auto absolute = make<NamedReference>(at(1, u"::a"), qname_id_t({symbol_t(string_t(u"a"))}, false));
    absolute->fold(*mSection);
    expectResult(*absolute, ValueKind::ObjectRef);
    EXPECT_TRUE(absolute->varId.empty());
}

TEST_F(ExprTest, NamesCompareAsSymbolsIgnoringLetterCase) {
    load(u"COUNT");
    const variable_id_t count = declareLocal(u"count");
    auto ref = name(1, u"COUNT");
    ref->fold(*mSection);
    expectResult(*ref, ValueKind::LocalVariable, count);
}

TEST_F(ExprTest, ANamedReferenceKeepsItsFirstFold) {
    load(u"b");
    auto ref = name(1, u"b");
    ref->fold(*mSection);
    expectResult(*ref, ValueKind::ObjectRef);

    declareLocal(u"b");
    ref->fold(*mSection);
    expectResult(*ref, ValueKind::ObjectRef);
    EXPECT_TRUE(ref->varId.empty());
}

TEST_F(ExprTest, AssignmentTakesOverTheTargetsClassification) {
    load(u"a = 1;\no.a = 1;\n1 = 2;");
    const variable_id_t a = declareLocal(u"a");

    auto toLocal = binary(Op::Assign, name(1, u"a"), integer(1, u"1", 1));
    toLocal->fold(*mSection);
    expectResult(*toLocal, ValueKind::LocalVariable, a);

    auto toMember = binary(Op::Assign, binary(Op::Member, name(2, u"o"), name(2, u"a")), integer(2, u"1", 1));
    toMember->fold(*mSection);
    expectResult(*toMember, ValueKind::ObjectRef);

    auto toLiteral = binary(Op::Assign, integer(3, u"1", 1), integer(3, u"2", 2));
    toLiteral->fold(*mSection);
    expectResult(*toLiteral, ValueKind::Literal);
}

TEST_F(ExprTest, TheNameAfterADotIsAMemberNeverALocal) {
    load(u"obj.x");
    declareLocal(u"x");
    auto member = name(1, u"x");
    auto access = binary(Op::Member, name(1, u"obj"), member);
    access->fold(*mSection);
    expectResult(*member, ValueKind::ObjectRef);
    EXPECT_TRUE(member->varId.empty());
    expectResult(*access, ValueKind::ObjectRef);

    // Outside the member access the local is found again.
    auto plain = name(1, u"x");
    plain->fold(*mSection);
    expectResult(*plain, ValueKind::LocalVariable, mSection->resolver()->find(symbol_t(string_t(u"x"))));
}

TEST_F(ExprTest, AConditionalVariableOverAnExpressionIsThatExpression) {
    load(u"a o.b");
    const variable_id_t a = declareLocal(u"a");

    auto overLocal = make<ConditionalVariableExpr>(at(1, u"a"), ExprPtr(name(1, u"a")));
    overLocal->fold(*mSection);
    expectResult(*overLocal, ValueKind::LocalVariable, a);
    EXPECT_EQ(overLocal->getVarId(), a);

    auto overMember = make<ConditionalVariableExpr>(
        at(1, u"o.b"), ExprPtr(binary(Op::Member, name(1, u"o"), name(1, u"b"))));
    overMember->fold(*mSection);
    expectResult(*overMember, ValueKind::ObjectRef);
    EXPECT_TRUE(overMember->getVarId().empty());
}

// --- reflect right-hand sides ---

struct ReflectCase {
    const char* what;
    std::function<ExprPtr(ExprTest&)> rhs;
    // Where the error is raised on line 1 (the nth occurrence), or nothing when accepted.
    const char16_t* errorAt;
    int nth;
};

void PrintTo(const ReflectCase& c, std::ostream* os) {
    *os << c.what;
}

class ReflectRhsTest : public ExprTest, public ::testing::WithParamInterface<ReflectCase> {};

// y &= <rhs> with a and x declared as locals; each case builds its right-hand side from
// the one source line below.
const char16_t kReflectSource[] = u"y &= a + o.a + o.x + f(q) + ++z + ++a + z++ + $C + $$R + this + ^ + // + 1 + "
                                  u"o[1] + (p ?? q) + (c ? t : e) + (z = 1) + (z += 1) + (z << 1) + (z >> 1) + "
                                  u"(z &= w) + [1] + {k: 1} + <<{raw}>> + super + f(o[a]) + C;";

TEST_P(ReflectRhsTest, IsCheckedWhereverItLies) {
    const ReflectCase& c = GetParam();
    load(kReflectSource);
    declareLocal(u"a");
    declareLocal(u"x");
    ExprPtr rhs = c.rhs(*this);
    auto reflect = binary(Op::Reflect, name(1, u"y"), rhs);
    if (!c.errorAt) {
        EXPECT_NO_THROW(reflect->fold(*mSection)) << c.what;
        expectResult(*reflect, ValueKind::Computed);
    } else {
        try {
            reflect->fold(*mSection);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const jex::jex_exception& e) {
            EXPECT_TRUE(errors::is_Semantics_NotAllowedInReflectRHS(e)) << c.what;
            EXPECT_EQ(e.message(), errorText("Semantics_NotAllowedInReflectRHS", at(1, c.errorAt, c.nth))) << c.what;
        }
    }
    EXPECT_TRUE(mSection->foldStack().empty()) << "an error leaves the fold stack balanced";
}

using RT = ExprTest;
const ReflectCase kReflectCases[] = {
    {"members", [](RT& t) -> ExprPtr {
         return t.binary(Op::Add, t.binary(Op::Member, t.name(1, u"o", 0), t.name(1, u"a", 1)),
                         t.binary(Op::Member, t.name(1, u"o", 1), t.name(1, u"x")));
     },
     nullptr, 0},
    {"local", [](RT& t) -> ExprPtr { return t.name(1, u"a"); }, u"a", 0},
    {"call of a non-local", [](RT& t) -> ExprPtr {
         return t.make<CallFunction>(t.at(1, u"f(q)"), t.name(1, u"f"), ArgumentList{{t.name(1, u"q"), false}});
     },
     nullptr, 0},
    {"local deep inside", [](RT& t) -> ExprPtr {
         auto sub = t.binary(Op::Subscript, t.name(1, u"o", 3), t.name(1, u"a", 4));
         return t.make<CallFunction>(t.at(1, u"f(o[a])"), t.name(1, u"f", 1), ArgumentList{{sub, false}});
     },
     u"a", 4},
    {"increment", [](RT& t) -> ExprPtr {
         return t.make<UnaryOperator>(t.at(1, u"++z"), UOp::PreIncrement, t.at(1, u"++"), t.name(1, u"z"));
     },
     u"++z", 0},
    {"increment of a local reported at the local", [](RT& t) -> ExprPtr {
         return t.make<UnaryOperator>(t.at(1, u"++a"), UOp::PreIncrement, t.at(1, u"++", 1), t.name(1, u"a", 2));
     },
     u"a", 2},
    {"postfix decrement", [](RT& t) -> ExprPtr {
         return t.make<UnaryOperator>(t.at(1, u"z++"), UOp::PostDecrement, SourceRange(), t.name(1, u"z", 1));
     },
     u"z++", 0},
    {"constants, literals and the fixed references", [](RT& t) -> ExprPtr {
         ExprPtr e = t.make<DollarConstant>(t.at(1, u"$C"), symbol_t(string_t(u"$C")));
         e = t.binary(Op::Add, e, t.make<ExtResConstant>(t.at(1, u"$$R"), symbol_t(string_t(u"$$R"))));
         e = t.binary(Op::Add, e, t.make<ThisReference>(t.at(1, u"this")));
         e = t.binary(Op::Add, e, t.make<ParentReference>(t.at(1, u"^")));
         e = t.binary(Op::Add, e, t.make<RootReference>(t.at(1, u"//")));
         e = t.binary(Op::Add, e, t.integer(1, u"1", 1, 0));
         return t.binary(Op::InstanceOf, e, t.make<ClassReference>(t.at(1, u"C;"), symbol_t(string_t(u"C"))));
     },
     nullptr, 0},
    {"subscript, ?? and ?:", [](RT& t) -> ExprPtr {
         auto sub = t.binary(Op::Subscript, t.name(1, u"o", 2), t.integer(1, u"1", 1, 1));
         auto coalesce = t.binary(Op::NullCoalescing, t.name(1, u"p"), t.name(1, u"q", 1));
         auto choice = t.make<ConditionalOperator>(t.at(1, u"c ? t : e"), t.name(1, u"c"), t.name(1, u"t", 1),
                                                   t.name(1, u"e"));
         return t.binary(Op::Add, t.binary(Op::Add, sub, coalesce), choice);
     },
     nullptr, 0},
    {"assignment", [](RT& t) -> ExprPtr { return t.binary(Op::Assign, t.name(1, u"z", 2), t.integer(1, u"1", 1, 2)); },
     u"z = 1", 0},
    {"compound assignment", [](RT& t) -> ExprPtr {
         return t.binary(Op::AddAssign, t.name(1, u"z", 3), t.integer(1, u"1", 1, 3));
     },
     u"z += 1", 0},
    {"stream left", [](RT& t) -> ExprPtr {
         return t.binary(Op::StreamLeft, t.name(1, u"z", 4), t.integer(1, u"1", 1, 4));
     },
     u"z << 1", 0},
    {"stream right", [](RT& t) -> ExprPtr {
         return t.binary(Op::StreamRight, t.name(1, u"z", 5), t.integer(1, u"1", 1, 5));
     },
     u"z >> 1", 0},
    {"nested reflect", [](RT& t) -> ExprPtr { return t.binary(Op::Reflect, t.name(1, u"z", 6), t.name(1, u"w")); },
     u"z &= w", 0},
    {"array literal", [](RT& t) -> ExprPtr {
         return t.make<ArrayLiteral>(t.at(1, u"[1]"), std::vector<ExprPtr>{t.integer(1, u"1", 1, 6)});
     },
     u"[1]", 0},
    {"map literal", [](RT& t) -> ExprPtr {
         return t.make<MapLiteral>(t.at(1, u"{k: 1}"),
                                   std::vector<MapLiteral::Entry>{{Primitive::String(string_t(u"k")),
                                                                   t.integer(1, u"1", 1, 7)}});
     },
     u"{k: 1}", 0},
    {"custom literal", [](RT& t) -> ExprPtr {
         return t.make<CustomConstant>(t.at(1, u"<<{raw}>>"), symbol_t(string_t(u"CSV")),
                                       std::vector<std::vector<symbol_t>>{}, string_t(u"raw"));
     },
     u"<<{raw}>>", 0},
    {"super", [](RT& t) -> ExprPtr { return t.make<SuperReference>(t.at(1, u"super"), symbol_t()); }, u"super", 0},
};

INSTANTIATE_TEST_SUITE_P(AstExpr, ReflectRhsTest, ::testing::ValuesIn(kReflectCases));

TEST_F(ExprTest, AReflectTargetMayBeALocal) {
    load(u"a &= o.b;");
    const variable_id_t a = declareLocal(u"a");
    auto target = name(1, u"a");
    auto reflect = binary(Op::Reflect, target, binary(Op::Member, name(1, u"o"), name(1, u"b")));
    reflect->fold(*mSection);
    expectResult(*target, ValueKind::LocalVariable, a);
}

TEST_F(ExprTest, AMemberNamedLikeALocalIsAcceptedOnTheReflectRightHandSide) {
    // var x; y &= obj.x;
    load(u"y &= obj.x;");
    declareLocal(u"x");
    auto reflect = binary(Op::Reflect, name(1, u"y"), binary(Op::Member, name(1, u"obj"), name(1, u"x")));
    EXPECT_NO_THROW(reflect->fold(*mSection));
}

// --- super outside a member ---

TEST_F(ExprTest, SuperOutsideAMemberIsAnError) {
    load(u"super.f()");
    auto super = make<SuperReference>(at(1, u"super"), symbol_t());
    try {
        super->fold(*mSection);
        ADD_FAILURE() << "accepted";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_IllegalSuperOperator(e));
        EXPECT_EQ(e.message(), errorText("Semantics_IllegalSuperOperator", at(1, u"super")));
    }
    EXPECT_TRUE(mSection->foldStack().empty());
}

// --- expressions over declarations ---

symbol_t symbolOf(const char16_t* text) {
    return symbol_t(string_t(text));
}

// class C { property p { } method C() { } method m() { } }, built without parsing; the
// super references are folded directly in the sections their owners made.
class SuperTest : public ExprTest {
public:
    void SetUp() override {
        load(u"class C { property p { super; } C() { super(); } m() { super; } }");
        const SourceRange whole = mHolder->range();
        PropertyDecl::Part part;
        part.getter = block(at(1, u"{ super; }"));
        property = make<PropertyDecl>(at(1, u"property"), annotation_ids_t{}, symbolOf(u"p"),
                                      Bytecode::NodeType::Single, jex::compiler::jex5::Modifiers(), TypeInfo(),
                                      std::move(part));
        constructor = make<MethodDecl>(at(1, u"C()"), annotation_ids_t{}, symbolOf(u"<init>"),
                                       Bytecode::NodeType::Single, jex::compiler::jex5::Modifiers(), TypeInfo(),
                                       params_t{}, block(at(1, u"{ super(); }")));
        method = make<MethodDecl>(at(1, u"m()"), annotation_ids_t{}, symbolOf(u"m"), Bytecode::NodeType::Single,
                                  jex::compiler::jex5::Modifiers(), TypeInfo(), params_t{},
                                  block(at(1, u"{ super; }", 1)));
        ClassDecl::DeclParts parts;
        parts.properties = {property};
        parts.methods = {constructor, method};
        klass = make<ClassDecl>(whole, annotation_ids_t{}, Bytecode::ClassType::Normal, symbolOf(u"C"), qname_id_t(),
                                symbol_t(), std::vector<qname_id_t>{}, std::move(parts));
        // What the class's fold gives it before its members fold.
        klass->fullName = qname_id_t({symbolOf(u"C")}, false);
    }

    SuperReference* super(const char16_t* member = u"") {
        return make<SuperReference>(at(1, u"super"), symbolOf(member));
    }
    // super(), with the reference as the call's target.
    SuperReference* foldCalled(CodeSection& section) {
        auto ref = super();
        make<CallFunction>(at(1, u"super"), ExprPtr(ref), ArgumentList{})->fold(section);
        return ref;
    }

    PropertyDecl* property = nullptr;
    MethodDecl* constructor = nullptr;
    MethodDecl* method = nullptr;
    ClassDecl* klass = nullptr;
};

TEST_F(SuperTest, ABareSuperInAConstructorNamesTheSuperConstructor) {
    auto ref = foldCalled(*constructor->section);
    EXPECT_EQ(ref->sym, symbolOf(u"<init>"));
    EXPECT_EQ(mContext->combine(ref->ownerName), string_t(u"::C"));
    expectResult(*ref, ValueKind::ObjectRef);
    EXPECT_TRUE(constructor->superInitCalled);
}

TEST_F(SuperTest, ABareSuperUsedAsAValueMarksNoConstructorCall) {
    auto ref = super();
    ref->fold(*constructor->section);
    EXPECT_EQ(ref->sym, symbolOf(u"<init>"));
    EXPECT_FALSE(constructor->superInitCalled);
}

TEST_F(SuperTest, AMethodNamedLikeItsClassIsAConstructorBeforeItsFoldRenamesIt) {
    constructor->name = symbolOf(u"c"); // names compare ignoring letter case
    auto ref = foldCalled(*constructor->section);
    EXPECT_EQ(ref->sym, symbolOf(u"<init>"));
    EXPECT_TRUE(constructor->superInitCalled);
}

TEST_F(SuperTest, ABareSuperElsewhereNamesTheSameMember) {
    auto inMethod = foldCalled(*method->section);
    EXPECT_EQ(inMethod->sym, symbolOf(u"m"));
    EXPECT_EQ(mContext->combine(inMethod->ownerName), string_t(u"::C"));
    EXPECT_FALSE(method->superInitCalled);

    auto inGetter = super();
    inGetter->fold(*property->getter);
    EXPECT_EQ(inGetter->sym, symbolOf(u"p"));
    EXPECT_EQ(mContext->combine(inGetter->ownerName), string_t(u"::C"));

    auto inClassBody = foldCalled(*klass->section);
    EXPECT_EQ(inClassBody->sym, symbolOf(u"<init>"));
    EXPECT_EQ(mContext->combine(inClassBody->ownerName), string_t(u"::C"));
}

TEST_F(SuperTest, ANamedSuperKeepsItsMember) {
    auto ref = super(u"other");
    make<CallFunction>(at(1, u"super"), ExprPtr(ref), ArgumentList{})->fold(*constructor->section);
    EXPECT_EQ(ref->sym, symbolOf(u"other"));
    EXPECT_EQ(mContext->combine(ref->ownerName), string_t(u"::C"));
    EXPECT_FALSE(constructor->superInitCalled);
}

TEST_F(SuperTest, InsideALambdaSuperNamesTheLambdaAndMarksNoConstructor) {
    auto lambda = make<FunctionDecl>(at(1, u"{ super(); }"), annotation_ids_t{}, symbolOf(u"<lambda>"), false,
                                     TypeInfo(), std::vector<FunctionDecl::Capture>{}, params_t{},
                                     block(at(1, u"{ super(); }")));
    auto ref = foldCalled(*lambda->section);
    EXPECT_EQ(ref->sym, symbolOf(u"<lambda>"));
    EXPECT_TRUE(ref->ownerName.empty());
    EXPECT_FALSE(constructor->superInitCalled);
}

TEST_F(ExprTest, NewObjectAndNewLambdaFoldTheirDeclarations) {
    load(u"new C(a); lambda() { };");
    auto arg = name(1, u"a");
    auto object = make<ObjectDecl>(at(1, u"new C(a)"), qname_id_t({symbolOf(u"C")}, true), symbol_t(), symbol_t(),
                                   ArgumentList{{arg, false}}, at(1, u"(a)"), symbol_t());
    auto newObject = make<NewObject>(at(1, u"new C(a)"), object);
    newObject->fold(*mSection);
    expectResult(*newObject, ValueKind::ObjectRef);
    EXPECT_TRUE(arg->folded);
    EXPECT_FALSE(object->direct) << "the object of a new-expression is never direct";

    auto function = make<FunctionDecl>(at(1, u"lambda() { }"), annotation_ids_t{}, symbolOf(u"<lambda>"), false,
                                       TypeInfo(), std::vector<FunctionDecl::Capture>{}, params_t{},
                                       block(at(1, u"{ }")));
    auto newLambda = make<NewLambda>(at(1, u"lambda() { }"), function);
    newLambda->fold(*mSection);
    expectResult(*newLambda, ValueKind::Computed);
    EXPECT_TRUE(function->section->isFolded());
    EXPECT_FALSE(function->direct);

    const QStringList objectLines = dump(*newObject);
    ASSERT_GE(objectLines.size(), 2);
    EXPECT_EQ(objectLines[0], QStringLiteral("new object"));
    EXPECT_EQ(objectLines[1], QStringLiteral("~object"));
    const QStringList lambdaLines = dump(*newLambda);
    ASSERT_GE(lambdaLines.size(), 2);
    EXPECT_EQ(lambdaLines[0], QStringLiteral("new lambda"));
    EXPECT_EQ(lambdaLines[1], QStringLiteral("~function"));
}

TEST_F(ExprTest, NewObjectAndNewLambdaAreRejectedOnAReflectRightHandSide) {
    load(u"y &= new C; y &= lambda() { };");
    auto object = make<ObjectDecl>(at(1, u"new C"), qname_id_t({symbolOf(u"C")}, true), symbol_t(), symbol_t(),
                                   ArgumentList{}, SourceRange(), symbol_t());
    auto function = make<FunctionDecl>(at(1, u"lambda() { }"), annotation_ids_t{}, symbolOf(u"<lambda>"), false,
                                       TypeInfo(), std::vector<FunctionDecl::Capture>{}, params_t{},
                                       block(at(1, u"{ }")));
    const std::vector<ExprPtr> rhs = {make<NewObject>(at(1, u"new C"), object),
                                      make<NewLambda>(at(1, u"lambda() { }"), function)};
    for (const ExprPtr& value : rhs) {
        auto reflect = binary(Op::Reflect, name(1, u"y"), value);
        try {
            reflect->fold(*mSection);
            ADD_FAILURE() << "accepted";
        } catch (const jex::jex_exception& e) {
            EXPECT_EQ(e.message(), errorText("Semantics_NotAllowedInReflectRHS", value->range()));
        }
    }
    EXPECT_FALSE(function->section->isFolded()) << "rejected before the declaration folds";
}

TEST_F(ExprTest, AScopeExpressionRecordsTheVisibleVariablesAndFoldsItsBlock) {
    load(u"o { a; }");
    declareLocal(u"a");
    const auto visible = mSection->resolver()->currentVisibleVariableSetId();
    ASSERT_NE(visible, decltype(visible)());
    auto inner = name(1, u"a");
    auto body = block(at(1, u"{ a; }"), stmt_list_t{make<ExprStmt>(at(1, u"a;"), ExprPtr(inner))});
    auto scope = make<ScopeExpr>(at(1, u"o { a; }"), ExprPtr(name(1, u"o")), body);
    EXPECT_EQ(scope->visibleVarSetId, decltype(visible)());
    scope->fold(*mSection);
    EXPECT_EQ(scope->visibleVarSetId, visible);
    expectResult(*scope, ValueKind::ObjectRef);
    expectResult(*inner, ValueKind::LocalVariable, mSection->resolver()->find(symbolOf(u"a")));
    EXPECT_EQ(dump(*scope), QStringList({"scope", "~ref", "~~@o", "~body", "~~expr", "~~~@a"}));
}

TEST_F(ExprTest, AConditionalVariableDeclarationRegistersTheVariable) {
    load(u"if (var v = a) { }", true);
    const SourceRange declRange = at(1, u"v = a");
    auto decl = make<VariableDecl>(
        VariablePart{annotation_ids_t{}, declRange, symbol_with_loc_t(symbolOf(u"v"), declRange.begin()), TypeInfo(),
                     name(1, u"a")});
    auto head = make<ConditionalVariableExpr>(at(1, u"var v = a"), decl);
    head->fold(*mSection);
    ASSERT_FALSE(decl->varId.empty());
    expectResult(*head, ValueKind::LocalVariable, decl->varId);
    EXPECT_EQ(head->getVarId(), decl->varId);
    EXPECT_EQ(mSection->resolver()->find(symbolOf(u"v")), decl->varId);

    // The "var" record of the code-completion document, marked as a condition's variable.
    ASSERT_FALSE(mContext->metaInfoList().empty());
    const SourceMetaInfo& record = *mContext->metaInfoList().back();
    EXPECT_EQ(record.tag(), symbolOf(u"var"));
    EXPECT_EQ(record.range(), declRange);
    EXPECT_EQ(record.attributes().at(symbolOf(u"isConditionalVariable")), string_t(u"1"));
    EXPECT_EQ(record.attributes().at(symbolOf(u"name")), string_t(u"v"));
    EXPECT_TRUE(mContext->foldMetaStack().empty()) << "the record's scope has ended";

    EXPECT_EQ(dump(*head), QStringList({"cond", "~var @v", "~~@a"}));
}

TEST_F(ExprTest, WithoutMetaInfoAConditionalVariableMakesNoRecord) {
    load(u"if (var v = 1) { }");
    const SourceRange declRange = at(1, u"v = 1");
    auto decl = make<VariableDecl>(VariablePart{annotation_ids_t{}, declRange,
                                                symbol_with_loc_t(symbolOf(u"v"), declRange.begin()), TypeInfo(),
                                                integer(1, u"1", 1)});
    make<ConditionalVariableExpr>(at(1, u"var v = 1"), decl)->fold(*mSection);
    EXPECT_TRUE(mContext->metaInfoList().empty());
    EXPECT_FALSE(decl->varId.empty());
}

// --- dump ---

TEST_F(ExprTest, DumpTextsOfEveryNodeKind) {
    load(u"a b c d 7 $C $$R");
    struct Case {
        ExprPtr node;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {integer(1, u"7", 7), {QStringLiteral("(integer)'7'")}},
        {make<DollarConstant>(at(1, u"$C"), symbol_t(string_t(u"$C"))), {QStringLiteral("$$C")}},
        {make<ExtResConstant>(at(1, u"$$R"), symbol_t(string_t(u"$$R"))), {QStringLiteral("$$$$R")}},
        {make<NamedReference>(at(1, u"a"), qname_id_t({symbol_t(string_t(u"p")), symbol_t(string_t(u"q"))}, true)),
         {QStringLiteral("@p::q")}},
        {make<ClassReference>(at(1, u"a"), qname_id_t({symbol_t(string_t(u"C"))}, false)), {QStringLiteral("@::C")}},
        {make<ThisReference>(at(1, u"a")), {QStringLiteral("<this>")}},
        {make<ParentReference>(at(1, u"a")), {QStringLiteral("<parent>")}},
        {make<RootReference>(at(1, u"a")), {QStringLiteral("<root>")}},
        {make<SuperReference>(at(1, u"a"), symbol_t()), {QStringLiteral("<super>")}},
        {make<SuperReference>(at(1, u"a"), symbol_t(string_t(u"m"))), {QStringLiteral("<super>m")}},
        {binary(Op::Subtract, name(1, u"a"), name(1, u"b")), {"-", "~@a", "~@b"}},
        {binary(Op::RemainderAssign, name(1, u"a"), name(1, u"b")), {"%=", "~@a", "~@b"}},
        {binary(Op::InstanceOf, name(1, u"a"), make<ClassReference>(at(1, u"b"), symbol_t(string_t(u"B")))),
         {"instanceof", "~@a", "~@B"}},
        {binary(static_cast<Op>(99), name(1, u"a"), name(1, u"b")), {"?binary operator?", "~@a", "~@b"}},
        {make<UnaryOperator>(at(1, u"a"), UOp::Negate, SourceRange(), name(1, u"a")), {"-v", "~@a"}},
        {make<UnaryOperator>(at(1, u"a"), static_cast<UOp>(8), SourceRange(), name(1, u"a")),
         {"?unary operator?", "~@a"}},
        {make<ConditionalOperator>(at(1, u"a"), name(1, u"a"), name(1, u"b"), name(1, u"c")),
         {"?:", "~cond", "~~@a", "~then", "~~@b", "~else", "~~@c"}},
        {make<ConditionalVariableExpr>(at(1, u"a"), ExprPtr(name(1, u"a"))), {"cond", "~@a"}},
        {make<CallFunction>(at(1, u"a"), name(1, u"a"), ArgumentList{{name(1, u"b"), false}, {name(1, u"c"), true}}),
         {"call", "~target", "~~@a", "~arg1", "~~@b", "~arg2 (packed)", "~~@c"}},
        {make<CallFunction>(at(1, u"a"), name(1, u"a"), ArgumentList{}), {"call", "~target", "~~@a"}},
        {make<ArrayLiteral>(at(1, u"a"), std::vector<ExprPtr>{}), {"array literal"}},
        {make<ArrayLiteral>(at(1, u"a"), std::vector<ExprPtr>{name(1, u"a"), name(1, u"b")}),
         {"array literal", "~elem1", "~~@a", "~elem2", "~~@b"}},
        {make<MapLiteral>(at(1, u"a"), std::vector<MapLiteral::Entry>{}), {"map literal"}},
        {make<MapLiteral>(at(1, u"a"), std::vector<MapLiteral::Entry>{{Primitive::String(string_t(u"k")),
                                                                       name(1, u"a")},
                                                                      {Primitive::Boolean(true), name(1, u"b")}}),
         {"map literal", "~elem1", "~~(string)'k':", "~~@a", "~elem2", "~~(boolean)'true':", "~~@b"}},
        {make<CustomConstant>(at(1, u"a"), symbol_t(string_t(u"XML")),
                              std::vector<std::vector<symbol_t>>{{symbol_t(string_t(u"a")), symbol_t(string_t(u"b"))},
                                                                 {symbol_t(), symbol_t(string_t(u"c"))}},
                              string_t(u"<x/>")),
         {"<XML>", "~spec", "~~a.b", "~~.c", "~<!--", "~<x/>", "~-->"}},
        {make<CustomConstant>(at(1, u"a"), symbol_t(string_t(u"CSV")), std::vector<std::vector<symbol_t>>{},
                              string_t(u"1,2")),
         {"<CSV>", "~<!--", "~1,2", "~-->"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dump(*c.node), c.lines) << c.lines.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(ExprTest, DumpLinesStartWithTheNodesPositionAndLevel) {
    load(u"\n\n\n\n\n\n\n\n\n\n\nvar answer = compute(left, right) + 1;");
    auto node = make<NamedReference>(span(12, u"compute", u"right)"), symbol_t(string_t(u"f")));
    QString out;
    QTextStream s(&out);
    node->dump(s, 2);
    s.flush();
    // "compute" starts at column 14, and the range ends after ")" at column 34.
    EXPECT_EQ(out, QString::fromUtf16(u"  12: 14 ,   12: 34 |   \u3000   \u3000 @f\n"));
}

// --- broken invariants ---

TEST_F(ExprTest, BrokenInvariantsEndTheProcess) {
    load(u"a b");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<BinaryOperator>(at(1, u"a"), Op::Add, SourceRange(), ExprPtr(), ExprPtr(name(1, u"b")));
        },
        "assert\\(this->lhs != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<BinaryOperator>(at(1, u"a"), Op::Add, SourceRange(), ExprPtr(name(1, u"a")), ExprPtr());
        },
        "assert\\(this->rhs != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<ConditionalVariableExpr>(at(1, u"a"), ExprPtr());
        },
        "assert\\(this->cond != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<ConditionalVariableExpr>(at(1, u"a"), static_cast<VariableDecl*>(nullptr));
        },
        "assert\\(this->decl != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            binary(Op::None, name(1, u"a"), name(1, u"b"))->fold(*mSection);
        },
        "assert\\(false\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<UnaryOperator>(at(1, u"a"), UOp::None, SourceRange(), name(1, u"a"))->fold(*mSection);
        },
        "assert\\(false\\) failed\\.");
}

} // namespace
