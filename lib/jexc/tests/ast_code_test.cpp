#include <jexc/common/compiler_errors.h>
#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ast/stmt.h>
#include <jexc/jex5/lexer.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace jex;
using namespace jex::compiler;
using namespace jex::compiler::jex5;
using namespace jex::compiler::jex5::ast;
using common::SourceLocation;
using common::SourceRange;
using SectionType = Bytecode::SectionType;

SourceRange R(std::int64_t b, std::int64_t e) {
    return SourceRange(SourceLocation(b), SourceLocation(e));
}

symbol_t Y(const char16_t* text) {
    return symbol_t(string_t(text));
}

symbol_with_loc_t N(const char16_t* text, std::int64_t at = -1) {
    return symbol_with_loc_t(Y(text), SourceLocation(at));
}

TypeInfo T(const char16_t* name, bool array = false) {
    return TypeInfo(qname_id_t({Y(name)}, true), array);
}

struct Compilation {
    explicit Compilation(const QString& text = QStringLiteral("a b c d e f g h i j k l m n o p"),
                         bool metaInfo = false)
        : holder(QUrl(QStringLiteral("file:///s/t.jex")), string_t(text)), lexer(holder),
          context(lexer, metaInfo, false) {}

    common::SourceHolder holder;
    Lexer lexer;
    Context context;
};

class TestDecl final : public Decl {
public:
    using Decl::Decl;
    void dump(QTextStream& s, int level) const override { indent(s, level) << "decl" << ends; }
};

// A statement whose fold runs a test's action.
class ActionStmt final : public Stmt {
public:
    ActionStmt(Context& context, const SourceRange& range, QString name, std::function<void(CodeSection&)> action)
        : Stmt(context, range), mName(std::move(name)), mAction(std::move(action)) {}
    void dump(QTextStream& s, int level) const override { indent(s, level) << mName << ends; }
    void fold(CodeSection& section) override {
        FoldStack::Scope scope(section.foldStack(), this);
        if (mAction)
            mAction(section);
    }
    // These stand-ins only fold.
    void assemble(jex::compiler::jex5::assemble::Assembler&) const override {}

private:
    QString mName;
    std::function<void(CodeSection&)> mAction;
};

// A direct-capable statement.
class DirectStmt final : public Stmt, public IDirectNodePart {
public:
    using Stmt::Stmt;
    void dump(QTextStream&, int) const override {}
    void fold(CodeSection&) override {}
    void assemble(jex::compiler::jex5::assemble::Assembler&) const override {}
};

// The numbers of a list or a visible set of variable ids.
template <class Ids>
std::vector<std::int64_t> ids(const Ids& v) {
    std::vector<std::int64_t> out;
    for (variable_id_t id : v)
        out.push_back(id.id());
    return out;
}

// --- variable numbering and resolution -----------------------------------------------------

TEST(AstResolver, CapturesThenParametersThenLocals) {
    Compilation comp;
    VariableResolver r(&comp.context);
    EXPECT_EQ(r.addCaptured(N(u"c", 3), T(u"Int"), {}).id(), 0);
    EXPECT_EQ(r.addCaptured(N(u"d"), TypeInfo(), {}).id(), 1);
    EXPECT_EQ(r.addParameter(N(u"a"), TypeInfo(), {}).id(), 2);
    EXPECT_EQ(r.addParameter(N(u"b"), TypeInfo(), {}).id(), 3);
    EXPECT_EQ(r.nextVariableId().id(), 4);
    EXPECT_EQ(r.add(N(u"x", 7), T(u"Str"), {annotation_id_t(2)}).id(), 4);

    ASSERT_EQ(r.capturedList().size(), 2u);
    ASSERT_EQ(r.paramList().size(), 2u);
    ASSERT_EQ(r.variableList().size(), 1u);
    const Bytecode::VariableInfo& x = r.variableList()[0];
    EXPECT_EQ(x.kind, Bytecode::kLocalVariable);
    EXPECT_EQ(x.name, Y(u"x"));
    EXPECT_EQ(x.type.str(), string_t(u"Str"));
    EXPECT_EQ(x.position, SourceLocation(7));
    ASSERT_EQ(x.annotationIds.size(), 1u);
    EXPECT_EQ(r.capturedList()[0].kind, Bytecode::kCapturedVariable);
    EXPECT_EQ(r.capturedList()[0].position, SourceLocation(3));
    EXPECT_EQ(r.paramList()[1].kind, Bytecode::kParameter);

    // Names compare as symbols do.
    EXPECT_EQ(r.find(Y(u"C")).id(), 0);
    EXPECT_EQ(r.find(Y(u"b")).id(), 3);
    EXPECT_TRUE(r.find(Y(u"zz")).empty());

    EXPECT_EQ(r._find(variable_id_t(4)), &r.variableList()[0]);
    EXPECT_EQ(r._find(variable_id_t(2)), &r.paramList()[0]);
    EXPECT_EQ(r._find(variable_id_t(1)), &r.capturedList()[1]);
    EXPECT_EQ(r._find(variable_id_t(9)), nullptr);

    const VariableResolver::VariableInfo* reflect = r._find(r.addReflectTarget(N(u"<ref>"), {}));
    ASSERT_NE(reflect, nullptr);
    EXPECT_EQ(reflect->varId.id(), 5);
    EXPECT_TRUE(reflect->type.empty());
    EXPECT_EQ(reflect->kind, Bytecode::kLocalVariable);
}

TEST(AstResolver, InnerLocalHidesAParameterUntilItsScopeEnds) {
    Compilation comp;
    VariableResolver r(&comp.context);
    r.addParameter(N(u"a"), TypeInfo(), {});
    r.addParameter(N(u"b"), TypeInfo(), {});
    {
        VariableResolver::Scope block(r, symbol_with_loc_t());
        EXPECT_TRUE(block.expVarId().empty());
        EXPECT_EQ(r.add(N(u"a"), TypeInfo(), {}).id(), 2);
        EXPECT_EQ(r.find(Y(u"a")).id(), 2);
        {
            VariableResolver::Scope inner(r, symbol_with_loc_t());
            EXPECT_EQ(r.add(N(u"A"), TypeInfo(), {}).id(), 3);
            EXPECT_EQ(r.find(Y(u"a")).id(), 3);
        }
        EXPECT_EQ(r.find(Y(u"a")).id(), 2);
    }
    EXPECT_EQ(r.find(Y(u"a")).id(), 0);
    EXPECT_EQ(r.add(N(u"c"), TypeInfo(), {}).id(), 4); // ids are never reused
}

TEST(AstResolver, VisibleSetsAreDeduplicatedAndReused) {
    Compilation comp;
    VariableResolver r(&comp.context);
    using V = std::vector<std::int64_t>;
    EXPECT_EQ(r.currentVisibleVariableSetId().id(), 0u);
    r.addParameter(N(u"a"), TypeInfo(), {}); // set 1 {0}
    r.addParameter(N(u"b"), TypeInfo(), {}); // set 2 {0, 1}
    {
        VariableResolver::Scope block(r, symbol_with_loc_t());
        EXPECT_EQ(r.currentVisibleVariableSetId().id(), 2u); // entering changes nothing
        r.add(N(u"a"), TypeInfo(), {});                     // set 3 {1, 2}: a hides the parameter
        r.add(N(u"c"), TypeInfo(), {});                     // set 4 {1, 2, 3}
        EXPECT_EQ(r.currentVisibleVariableSetId().id(), 4u);
    }
    EXPECT_EQ(r.currentVisibleVariableSetId().id(), 2u); // back to an earlier combination
    {
        VariableResolver::Scope empty(r, symbol_with_loc_t());
    }
    EXPECT_EQ(r.currentVisibleVariableSetId().id(), 2u);
    r.add(N(u"d"), TypeInfo(), {}); // set 5 {0, 1, 4}
    const auto& sets = r.getVisibleVariableSet();
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(ids(sets[0]), V{});
    EXPECT_EQ(ids(sets[1]), V{0});
    EXPECT_EQ(ids(sets[2]), (V{0, 1}));
    EXPECT_EQ(ids(sets[3]), (V{1, 2}));
    EXPECT_EQ(ids(sets[4]), (V{1, 2, 3}));
    EXPECT_EQ(ids(sets[5]), (V{0, 1, 4}));
    // A redeclaration in the same scope hides the earlier one there too.
    r.add(N(u"d"), TypeInfo(), {});
    EXPECT_EQ(ids(sets.back()), (V{0, 1, 5}));
}

TEST(AstResolver, NamedScopesDeclareTheExceptionVariable) {
    Compilation comp;
    VariableResolver r(&comp.context);
    r.add(N(u"x"), TypeInfo(), {});
    EXPECT_TRUE(r.getExceptionVariable().empty());
    {
        VariableResolver::Scope catchScope(r, N(u"<exp>", 4));
        EXPECT_EQ(catchScope.expVarId().id(), 1);
        EXPECT_EQ(r.getExceptionVariable().id(), 1);
        {
            VariableResolver::Scope named(r, N(u"e"));
            EXPECT_EQ(named.expVarId().id(), 2);
            EXPECT_EQ(r.getExceptionVariable().id(), 2);
            EXPECT_EQ(r.find(Y(u"e")).id(), 2);
        }
        EXPECT_EQ(r.getExceptionVariable().id(), 1);
        EXPECT_EQ(r.add(N(u"y"), TypeInfo(), {}).id(), 3); // one higher for the "<exp>" local
    }
    EXPECT_TRUE(r.getExceptionVariable().empty());
    EXPECT_TRUE(r.find(Y(u"<exp>")).empty());
    EXPECT_EQ(r._find(variable_id_t(1))->position, SourceLocation(4));
}

TEST(AstResolver, DisabledScopesLeaveTheirVariablesVisible) {
    Compilation comp;
    VariableResolver r(&comp.context);
    {
        VariableResolver::Scope head(r, N(u"ignored"), false);
        EXPECT_TRUE(head.expVarId().empty());
        r.add(N(u"v"), TypeInfo(), {});
    }
    EXPECT_EQ(r.find(Y(u"v")).id(), 0);
    EXPECT_EQ(r.nextVariableId().id(), 1);
}

TEST(AstResolver, MemberNamesAreNeverResolvedToLocals) {
    Compilation comp;
    auto r = std::make_shared<VariableResolver>(&comp.context);
    r->add(N(u"name"), TypeInfo(), {});
    {
        VariableResolver::MemberNameScope member(*r);
        EXPECT_TRUE(r->find(Y(u"name")).empty());
        {
            VariableResolver::MemberNameScope nested(*r);
            EXPECT_TRUE(r->find(Y(u"name")).empty());
        }
        EXPECT_TRUE(r->find(Y(u"name")).empty());
    }
    EXPECT_EQ(r->find(Y(u"name")).id(), 0);
    VariableResolver::Scope viaShared(r, symbol_with_loc_t());
}

TEST(AstResolver, CopiesAreIndependent) {
    Compilation comp;
    VariableResolver r(&comp.context);
    r.add(N(u"a"), TypeInfo(), {});
    VariableResolver copy = r;
    copy.add(N(u"b"), TypeInfo(), {});
    EXPECT_TRUE(r.find(Y(u"b")).empty());
    EXPECT_EQ(copy.find(Y(u"b")).id(), 1);
    EXPECT_EQ(r.getVisibleVariableSet().size(), 2u);
}

TEST(AstResolver, ManyLocalsInManyScopesStayCheap) {
    // The shape of a long script: many blocks, each with a few locals, many lookups. Each
    // registration and lookup is constant time; a quadratic resolver takes seconds here.
    Compilation comp;
    VariableResolver r(&comp.context);
    r.add(N(u"shared"), TypeInfo(), {});
    for (int i = 0; i < 20000; ++i) {
        VariableResolver::Scope block(r, symbol_with_loc_t());
        const symbol_t name(string_t(QString::number(i % 50)));
        r.add(symbol_with_loc_t(name), TypeInfo(), {});
        ASSERT_EQ(r.find(name).id(), i + 1);
        ASSERT_EQ(r.find(Y(u"shared")).id(), 0);
    }
    EXPECT_EQ(r.currentVisibleVariableSetId().id(), 1u);
    EXPECT_EQ(r.getVisibleVariableSet().size(), 20002u);
}

TEST(AstResolverDeathTest, RegistrationOrderAndNamesAreInvariants) {
    Compilation comp;
    struct Case {
        const char* expr;
        std::function<void(VariableResolver&)> run;
    } cases[] = {
        {"!sym\\.empty\\(\\)", [](VariableResolver& r) { r.add(symbol_with_loc_t(), TypeInfo(), {}); }},
        {"paramList\\(\\)\\.empty\\(\\)",
         [](VariableResolver& r) {
             r.addParameter(N(u"p"), TypeInfo(), {});
             r.addCaptured(N(u"c"), TypeInfo(), {});
         }},
        {"variableList\\(\\)\\.empty\\(\\)",
         [](VariableResolver& r) {
             r.add(N(u"v"), TypeInfo(), {});
             r.addParameter(N(u"p"), TypeInfo(), {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        VariableResolver r(&comp.context);
        EXPECT_DEATH(
            {
                test::routeFatalLogToStderr();
                c.run(r);
            },
            std::string("assert\\(") + c.expr + "\\) failed\\.");
    }
}

// --- fold stack ----------------------------------------------------------------------------

TEST(AstFoldStack, DirectChainsAndReflectRightHandSides) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    auto main = std::make_shared<CodeSection>(ctx, R(0, 1), SectionType::Main, owner, stmt_list_t());
    auto method = std::make_shared<CodeSection>(ctx, R(0, 1), SectionType::Method, owner, stmt_list_t());
    EXPECT_TRUE(main->isDirectNodePart());
    EXPECT_FALSE(method->isDirectNodePart());

    auto direct = ctx.make<DirectStmt>(R(0, 1));
    auto plain = ctx.make<ActionStmt>(R(0, 1), QString(), nullptr);

    FoldStack& fs = main->foldStack();
    {
        FoldStack::Scope section(fs, main.get());
        EXPECT_TRUE(section.isDirectNode());
        FoldStack::Scope d(fs, direct);
        EXPECT_TRUE(d.isDirectNode());
        {
            FoldStack::Scope p(fs, plain);
            EXPECT_FALSE(p.isDirectNode());
            FoldStack::Scope underPlain(fs, direct);
            EXPECT_FALSE(underPlain.isDirectNode()); // the chain is broken above it
            EXPECT_FALSE(underPlain.isReflectRhsExpr());
        }
        {
            FoldStack::ReflectRhsScope rhs(fs, plain);
            EXPECT_FALSE(rhs.isReflectRhsExpr()); // the entry below the top decides
            FoldStack::Scope value(fs, direct);
            EXPECT_TRUE(value.isReflectRhsExpr());
            FoldStack::Scope deeper(fs, direct);
            EXPECT_TRUE(deeper.isReflectRhsExpr());
        }
        EXPECT_EQ(fs.size(), 2u);
    }
    EXPECT_TRUE(fs.empty());

    // A section that is not itself direct still starts a chain: the test is on the kind.
    FoldStack::Scope m(method->foldStack(), method.get());
    EXPECT_TRUE(m.isDirectNode());
}

// A run pushes its nodes as nested scopes would, takes them off innermost first and leaves
// the entries below it, and what it still holds at its end goes with it.
TEST(AstFoldStack, ARunStacksLikeNestedScopesAndLeavesWhatLiesBelow) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    CodeSection main(ctx, R(0, 1), SectionType::Main, owner, stmt_list_t());
    auto direct = ctx.make<DirectStmt>(R(0, 1));
    auto plain = ctx.make<ActionStmt>(R(0, 1), QString(), nullptr);

    FoldStack& fs = main.foldStack();
    FoldStack::Scope section(fs, &main);
    FoldStack::ReflectRhsScope rhs(fs, direct);
    {
        FoldStack::Run run(fs);
        run.push(direct);
        run.push(plain);
        run.push(direct);
        ASSERT_EQ(fs.size(), 5u);
        const std::vector<FoldStack::Entry>& e = fs.entries();
        EXPECT_TRUE(e[2].direct);
        EXPECT_FALSE(e[3].direct);
        EXPECT_FALSE(e[4].direct); // broken above it, as under nested scopes
        EXPECT_TRUE(e[4].reflectRhs);
        EXPECT_EQ(e[4].node, direct);
        run.pop();
        ASSERT_EQ(fs.size(), 4u);
        EXPECT_EQ(fs.entries().back().node, plain);
        {
            FoldStack::Scope inner(fs, direct);
            EXPECT_FALSE(inner.isDirectNode());
        }
        EXPECT_EQ(fs.size(), 4u);
    }
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(fs.entries().back().node, direct);
    {
        FoldStack::Run empty(fs);
    }
    EXPECT_EQ(fs.size(), 2u);
}

TEST(AstFoldStack, TheCompilersOwnKindsAreToldApartByTheirTag) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    CodeSection main(ctx, R(0, 1), SectionType::Main, owner, stmt_list_t());
    auto block = ctx.make<BlockStmt>(R(0, 1), SourceLocation(0), SourceLocation(1), stmt_list_t());
    auto objects = ctx.make<ObjectDeclStmt>(R(0, 1), std::vector<ObjectDeclStmt::Part>());
    auto null = ctx.make<NullStmt>(R(0, 1));
    auto plain = ctx.make<ActionStmt>(R(0, 1), QString(), nullptr);

    Stmt* asStmt = block;
    EXPECT_EQ(node_cast<BlockStmt>(asStmt), block);
    EXPECT_EQ(node_cast<ObjectDeclStmt>(asStmt), nullptr);
    EXPECT_EQ(node_cast<BlockStmt>(static_cast<Stmt*>(nullptr)), nullptr);
    const Stmt* constStmt = objects;
    EXPECT_EQ(node_cast<ObjectDeclStmt>(constStmt), objects);
    EXPECT_EQ(plain->kind(), NodeKind::Other);
    EXPECT_EQ(node_cast<BlockStmt>(static_cast<Stmt*>(plain)), nullptr);
    EXPECT_EQ(&node_as<CodeSection>(static_cast<const ASTNode&>(main)), &main);

    FoldStack& fs = main.foldStack();
    FoldStack::Scope section(fs, &main);
    FoldStack::Scope b(fs, block);
    EXPECT_TRUE(b.isDirectNode());
    FoldStack::Scope o(fs, objects);
    EXPECT_TRUE(o.isDirectNode());
    FoldStack::Scope n(fs, null);
    EXPECT_FALSE(n.isDirectNode());
    FoldStack::Scope underNull(fs, block);
    EXPECT_FALSE(underNull.isDirectNode());
}

TEST(AstFoldStack, SuperCallsAndStatementsInObjectBodies) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    CodeSection section(ctx, R(0, 1), SectionType::Method, owner, stmt_list_t());
    auto super = ctx.make<SuperReference>(R(0, 1), symbol_t());
    auto call = ctx.make<CallFunction>(R(0, 1), super, ArgumentList());
    auto block = ctx.make<BlockStmt>(R(0, 1), SourceLocation(0), SourceLocation(1), stmt_list_t());
    auto objects = ctx.make<ObjectDeclStmt>(R(0, 1), std::vector<ObjectDeclStmt::Part>());
    auto stmt = ctx.make<ActionStmt>(R(0, 1), QString(), nullptr);

    FoldStack& fs = section.foldStack();
    {
        FoldStack::Scope alone(fs, super);
        EXPECT_FALSE(alone.isSuperCall());
    }
    {
        FoldStack::Scope c(fs, call);
        FoldStack::Scope s(fs, super);
        EXPECT_TRUE(s.isSuperCall());
        FoldStack::Scope other(fs, stmt);
        EXPECT_FALSE(other.isSuperCall());
    }
    {
        FoldStack::Scope o(fs, objects);
        FoldStack::Scope b(fs, block);
        FoldStack::Scope s(fs, stmt);
        EXPECT_TRUE(s.isObjectDeclDirectUnder());
        FoldStack::Scope deeper(fs, stmt);
        EXPECT_FALSE(deeper.isObjectDeclDirectUnder());
    }
    {
        FoldStack::Scope b(fs, block);
        FoldStack::Scope s(fs, stmt);
        EXPECT_FALSE(s.isObjectDeclDirectUnder());
    }
}

// --- code sections -------------------------------------------------------------------------

TEST(AstCodeSection, ParametersAndCapturesAreRegisteredAtConstruction) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    const params_t captures = {param_t(Y(u"c"), R(0, 1), T(u"Int")), param_t(Y(u"d"), R(2, 3), TypeInfo())};
    const params_t params = {param_t(Y(u"a"), R(4, 5), TypeInfo()),
                             param_t(Y(u"rest"), R(6, 7), TypeInfo(varargs_type_info_tag{}))};
    CodeSection section(ctx, R(0, 9), SectionType::Function, owner, T(u"Str"), captures, params, stmt_list_t());
    const VariableResolver& r = *section.resolver();
    EXPECT_EQ(r.find(Y(u"c")).id(), 0);
    EXPECT_EQ(r.find(Y(u"d")).id(), 1);
    EXPECT_EQ(r.find(Y(u"a")).id(), 2);
    EXPECT_EQ(r.find(Y(u"rest")).id(), 3);
    EXPECT_EQ(r.paramList()[0].position, SourceLocation(4));
    EXPECT_EQ(&section.owner(), &owner);
    EXPECT_EQ(section.sectionType(), SectionType::Function);
    EXPECT_FALSE(section.isConstant());
}

TEST(AstCodeSection, AParameterAfterAPackIsAnError) {
    Compilation comp(QStringLiteral("function f(a..., b) {}"));
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    const params_t params = {param_t(Y(u"a"), R(11, 15), TypeInfo(varargs_type_info_tag{})),
                             param_t(Y(u"b"), R(17, 18), TypeInfo())};
    try {
        CodeSection section(ctx, R(0, 22), SectionType::Function, owner, TypeInfo(), {}, params, stmt_list_t());
        FAIL() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::Compiler::is_Semantics_IllegalParameterPackSpecification(e));
        EXPECT_EQ(e.message(), string_t(u"Semantics_IllegalParameterPackSpecification(file:///s/t.jex, 1, 18, )"));
    }
}

TEST(AstCodeSection, FoldRunsEachStatementOnceInsideItsOwnScope) {
    Compilation comp(QStringLiteral("function f(p : Int) { a; b; }"), true);
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    std::vector<QString> order;
    stmt_list_t body;
    body.push_back(ctx.make<ActionStmt>(R(22, 24), QStringLiteral("a"), [&](CodeSection& s) {
        order.push_back("a");
        EXPECT_EQ(s.foldStack().size(), 2u);
        EXPECT_EQ(s.resolver()->find(Y(u"p")).id(), 0);
        s.resolver()->add(N(u"local"), TypeInfo(), {});
    }));
    body.push_back(ctx.make<ActionStmt>(R(25, 27), QStringLiteral("b"), [&](CodeSection& s) {
        order.push_back("b");
        EXPECT_EQ(s.resolver()->find(Y(u"local")).id(), 1);
    }));
    CodeSection section(ctx, R(20, 29), SectionType::Function, owner, TypeInfo(), {},
                        {param_t(Y(u"p"), R(11, 18), T(u"Int"))}, std::move(body));

    // The records of the parameters become children of the record that is open.
    SourceMetaInfo* fn = ctx.makeMetaInfoNoParent(R(0, 29), sym(u"function"));
    {
        FoldMetaStack::Scope scope(ctx, false);
        scope.set(fn);
        section.fold();
    }
    EXPECT_EQ(order, (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(section.isFolded());
    EXPECT_TRUE(section.foldStack().empty());
    EXPECT_TRUE(section.resolver()->find(Y(u"local")).empty()); // the section's scope is closed
    EXPECT_EQ(section.resolver()->find(Y(u"p")).id(), 0);

    ASSERT_EQ(fn->children().size(), 1u);
    const SourceMetaInfo* param = fn->children().begin()->second;
    EXPECT_EQ(param->tag(), Y(u"param"));
    EXPECT_EQ(param->range(), R(11, 18));
    EXPECT_EQ(param->attributes().at(Y(u"name")), string_t(u"p"));
    EXPECT_EQ(param->attributes().at(Y(u"typeClass")), string_t(u"Int"));

    // Afterwards a statement can be put in front and folded there.
    bool folded = false;
    auto front = ctx.make<ActionStmt>(R(20, 20), QStringLiteral("front"), [&](CodeSection& s) {
        folded = true;
        EXPECT_EQ(s.foldStack().size(), 1u); // no section entry is open any more
    });
    section.push_front_and_fold(front);
    EXPECT_TRUE(folded);
    ASSERT_EQ(section.body().size(), 3u);
    EXPECT_EQ(section.body().front(), front);
}

TEST(AstCodeSectionDeathTest, FoldInvariants) {
    Compilation comp;
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            CodeSection s(ctx, R(0, 1), SectionType::Main, owner, stmt_list_t());
            s.fold();
            s.fold();
        },
        "assert\\(!folded\\) failed\\.");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            CodeSection s(ctx, R(0, 1), SectionType::Main, owner, stmt_list_t());
            s.push_front_and_fold(ctx.make<ActionStmt>(R(0, 1), QString(), nullptr));
        },
        "assert\\(folded\\) failed\\.");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            CodeSection s(ctx, R(0, 1), SectionType::RefInit, owner, TypeInfo(),
                          {param_t(Y(u"c"), R(0, 1), TypeInfo())}, {}, stmt_list_t());
        },
        "assert\\(captures.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            CodeSection s(ctx, R(0, 1), SectionType::RefEval, owner, TypeInfo(), {},
                          {param_t(Y(u"p"), R(0, 1), TypeInfo())}, stmt_list_t());
        },
        "assert\\(params.empty\\(\\)\\) failed\\.");
}

TEST(AstCodeSection, DumpListsResultTypeCapturesParamsAndBody) {
    Compilation comp(QStringLiteral("abc"));
    Context& ctx = comp.context;
    TestDecl owner(ctx, R(0, 1));
    stmt_list_t body;
    body.push_back(ctx.make<ActionStmt>(R(0, 3), QStringLiteral("stmt"), nullptr));
    CodeSection section(ctx, R(0, 3), SectionType::Function, owner, T(u"Str", true),
                        {param_t(Y(u"c"), R(0, 1), T(u"Int"))},
                        {param_t(Y(u"a"), R(0, 1), T(u"Int")), param_t(Y(u"b"), R(0, 1), TypeInfo()),
                         param_t(Y(u"rest"), R(0, 1), TypeInfo(varargs_type_info_tag{}))},
                        std::move(body));
    QString out;
    QTextStream s(&out);
    section.dump(s, 0);
    s.flush();
    const QString p = QStringLiteral("   1:  1 ,    1:  4 | ");
    const QString u = QString::fromUtf16(u"  \u3000 ");
    EXPECT_EQ(out, p + "code\n" +                                //
                       p + u + "result type\n" +                 //
                       p + u + u + "Str[]\n" +                   //
                       p + u + "captured variables\n" +          //
                       p + u + u + "c\n" +                       //
                       p + u + "params\n" +                      //
                       p + u + u + "a : Int\n" +                 //
                       p + u + u + "b\n" +                       //
                       p + u + u + "rest...\n" +                 //
                       p + u + "body\n" +                        //
                       p + u + u + "stmt\n");

    out.clear();
    CodeSection bare(ctx, R(0, 3), SectionType::Main, owner, stmt_list_t());
    bare.dump(s, 1, string_t(u"main"));
    s.flush();
    EXPECT_EQ(out, p + u + "main\n" + p + u + u + "body\n");
}

} // namespace
