#include "ast_tree_fixture.h"

#include "support/fatal_log.h"

#include <gtest/gtest.h>

namespace {

using jex::string_t;
using jex::symbol_t;
using jex::compiler::jex5::symbol_with_loc_t;
using jex::compiler::jex5::TypeInfo;
using jex::compiler::jex5::variable_id_t;
using jex::compiler::jex5::visible_variable_set_id_t;
using namespace jex::compiler::jex5::ast;
using namespace jex::compiler::jex5::ast::test;
namespace errors = jex::exceptions::Compiler;
using Op = BinaryOperatorType;

class StmtTest : public TreeTest {};

bool isLocal(const Expr& expr, long long id) {
    return expr.resultInfo.kind == ValueKind::LocalVariable && expr.resultInfo.varId == variable_id_t(id);
}
bool isRunTimeName(const Expr& expr) {
    return expr.resultInfo.kind == ValueKind::ObjectRef && expr.resultInfo.varId.empty();
}

// --- scopes ---

// { var a = 1; } a;  for (var i = 0; i; i) ;  i;
// A block always ends its variables; a loop head's variables outlive the loop only in
// compatibility mode.
TEST_F(StmtTest, BlocksAndLoopHeadsEndTheirVariables) {
    for (const bool compat : {false, true}) {
        SCOPED_TRACE(compat ? "compatibility mode" : "normal mode");
        load(u"{ var a = 1; }\n"
             u"a;\n"
             u"for (var i = 0; i; i) ;\n"
             u"i;\n",
             false, compat);
        auto afterBlock = name(2, u"a");
        auto loopCond = name(3, u"i", 1);
        auto loopStep = name(3, u"i", 2);
        auto afterLoop = name(4, u"i");
        auto inner = block(at(1, u"{"), at(1, u"}"), {varStmt(var(1, u"a", integer(1, u"1", 1), {}, 1))});
        auto loop = make<For3ExprStmt>(span(at(3, u"for"), at(3, u";", 2)), cond(var(3, u"i", integer(3, u"0", 0))),
                                       loopCond, loopStep, make<NullStmt>(at(3, u";", 2)));
        auto root = unit({inner, exprStmt(afterBlock), loop, exprStmt(afterLoop)});
        root->fold();

        EXPECT_TRUE(isRunTimeName(*afterBlock));
        EXPECT_TRUE(isLocal(*loopCond, 1));
        EXPECT_TRUE(isLocal(*loopStep, 1));
        if (compat)
            EXPECT_TRUE(isLocal(*afterLoop, 1));
        else
            EXPECT_TRUE(isRunTimeName(*afterLoop));
        EXPECT_TRUE(root->section->foldStack().empty());
    }
}

TEST_F(StmtTest, IfAndWhileHeadsScopeTheirConditionVariable) {
    for (const bool compat : {false, true}) {
        SCOPED_TRACE(compat ? "compatibility mode" : "normal mode");
        load(u"if (var c = 1) c; else c;\n"
             u"while (var v = 2) v;\n"
             u"c; v;\n",
             false, compat);
        auto thenRef = name(1, u"c", 1);
        auto elseRef = name(1, u"c", 2);
        auto whileRef = name(2, u"v", 1);
        auto afterIf = name(3, u"c");
        auto afterWhile = name(3, u"v");
        auto ifStmt = make<IfStmt>(at(1, u"if (var c = 1) c; else c;"), cond(var(1, u"c", integer(1, u"1", 1))),
                                   exprStmt(thenRef), exprStmt(elseRef));
        auto whileStmt = make<WhileStmt>(at(2, u"while (var v = 2) v;"), cond(var(2, u"v", integer(2, u"2", 2))),
                                         exprStmt(whileRef));
        auto root = unit({ifStmt, whileStmt, exprStmt(afterIf), exprStmt(afterWhile)});
        root->fold();

        EXPECT_TRUE(isLocal(*thenRef, 0));
        EXPECT_TRUE(isLocal(*elseRef, 0));
        EXPECT_TRUE(isLocal(*whileRef, 1));
        EXPECT_EQ(isLocal(*afterIf, 0), compat);
        EXPECT_EQ(isLocal(*afterWhile, 1), compat);
    }
}

// var x = 1; for (var x in x) x;
TEST_F(StmtTest, ForInReadsTheCollectionBeforeDeclaringTheLoopVariable) {
    load(u"var x = 1;\n"
         u"for (var x in x) x;\n");
    auto collection = name(2, u"x", 1);
    auto body = name(2, u"x", 2);
    auto loop = make<ForInStmt>(at(2, u"for (var x in x) x;"), cond(var(2, u"x")), collection, exprStmt(body));
    auto root = unit({varStmt(var(1, u"x", integer(1, u"1", 1))), loop});
    root->fold();

    EXPECT_TRUE(isLocal(*collection, 0));
    EXPECT_TRUE(isLocal(*body, 1));
    EXPECT_EQ(loop->loopVar->getVarId(), variable_id_t(1));
}

// do var y = 1; while (y)  y;
TEST_F(StmtTest, DoOpensNoScopeOfItsOwn) {
    load(u"do var y = 1; while (y)\n"
         u"y;\n");
    auto condRef = name(1, u"y", 1);
    auto after = name(2, u"y");
    auto loop = make<DoStmt>(at(1, u"do var y = 1; while (y)"), varStmt(var(1, u"y", integer(1, u"1", 1))), condRef);
    auto root = unit({loop, exprStmt(after)});
    root->fold();

    EXPECT_TRUE(isLocal(*condRef, 0));
    EXPECT_TRUE(isLocal(*after, 0));
}

// --- visible sets ---

TEST_F(StmtTest, StatementsRecordTheVariablesVisibleAtThem) {
    load(u"var a = 1;\n"
         u"{ var b = 2; ; }\n"
         u"break; continue; return;\n");
    auto inBlock = make<NullStmt>(at(2, u";", 1));
    auto inner = block(at(2, u"{"), at(2, u"}"), {varStmt(var(2, u"b", integer(2, u"2", 2))), inBlock});
    auto brk = make<BreakStmt>(at(3, u"break;"));
    auto cont = make<ContinueStmt>(at(3, u"continue;"));
    auto ret = make<ReturnStmt>(at(3, u"return;"), nullptr);
    auto first = varStmt(var(1, u"a", integer(1, u"1", 1), {}, 1));
    auto root = unit({first, inner, brk, cont, ret});
    root->fold();

    const auto& sets = root->section->resolver()->getVisibleVariableSet();
    auto setOf = [&](visible_variable_set_id_t id) { return sets.at(id.id()); };
    using Set = std::vector<variable_id_t>;
    EXPECT_EQ(setOf(first->visibleVarSetId), Set{});
    EXPECT_EQ(setOf(inBlock->visibleVarSetId), (Set{variable_id_t(0), variable_id_t(1)}));
    EXPECT_EQ(setOf(inner->endVisibleVarSetId), (Set{variable_id_t(0), variable_id_t(1)}));
    // Leaving the block returns to the set that held only a.
    EXPECT_EQ(setOf(brk->visibleVarSetId), Set{variable_id_t(0)});
    EXPECT_EQ(brk->visibleVarSetId, cont->visibleVarSetId);
    EXPECT_EQ(brk->visibleVarSetId, ret->visibleVarSetId);
}

// --- switch ---

TEST_F(StmtTest, SwitchKeepsItsTopLevelLabelsAndTheLastDefault) {
    load(u"switch (k) {\n"
         u"case 1: default: { case 2: } default: ;\n"
         u"}\n");
    auto case1 = make<CaseLabel>(at(2, u"case 1:"), integer(2, u"1", 1));
    auto default1 = make<DefaultLabel>(at(2, u"default:"));
    auto nested = make<CaseLabel>(at(2, u"case 2:"), integer(2, u"2", 2));
    auto default2 = make<DefaultLabel>(at(2, u"default:", 1));
    auto body = block(at(1, u"{"), at(3, u"}"),
                      {case1, default1, block(at(2, u"{"), at(2, u"}"), {nested}), default2,
                       make<NullStmt>(at(2, u";"))});
    auto stmt = make<SwitchStmt>(span(at(1, u"switch"), at(3, u"}")), cond(name(1, u"k")), body);
    EXPECT_TRUE(body->stmts.empty()) << "the switch takes the block's statements over";
    ASSERT_EQ(stmt->cases.size(), 1u);
    EXPECT_EQ(stmt->cases[0], case1);
    EXPECT_EQ(stmt->defaultLabel, default2);
    EXPECT_EQ(stmt->stmts.size(), 5u);

    auto root = unit({stmt});
    root->fold();
    EXPECT_EQ(dump(*stmt), lines({"switch", "~cond", "~~cond", "~~~@k", "~body", "~~case label", "~~~(integer)'1'",
                                  "~~default labeu", "~~block", "~~~case label", "~~~~(integer)'2'", "~~default labeu", "~~;"}));
}

// --- try, catch, throw ---

TEST_F(StmtTest, HandlersDeclareTheirExceptionVariableAndRethrowsFindIt) {
    load(u"try { throw; } catch { throw; } catch (e) { var z; throw; } finally { throw; }\n"
         u"throw;\n");
    auto inTry = make<ThrowStmt>(at(1, u"throw;"), nullptr);
    auto inCatch = make<ThrowStmt>(at(1, u"throw;", 1), nullptr);
    auto inNamed = make<ThrowStmt>(at(1, u"throw;", 2), nullptr);
    auto inFinally = make<ThrowStmt>(at(1, u"throw;", 3), nullptr);
    auto outside = make<ThrowStmt>(at(2, u"throw;"), nullptr);

    std::vector<TryStmt::CatchInfo> catches(2);
    // An unnamed clause (the grammar names it "<exp>" already; an empty name is completed).
    catches[0].body = block(at(1, u"{", 1), at(1, u"}", 1), {inCatch});
    catches[1].body = block(at(1, u"{", 2), at(1, u"}", 2), {varStmt(var(1, u"z")), inNamed});
    catches[1].expSym = symbol_with_loc_t(symbol(u"e"), at(1, u"e").begin());
    auto stmt = make<TryStmt>(span(at(1, u"try"), at(1, u"}", 3)), block(at(1, u"{"), at(1, u"}"), {inTry}),
                              std::move(catches), block(at(1, u"{", 3), at(1, u"}", 3), {inFinally}));
    auto root = unit({stmt, outside});
    root->fold();

    const auto& resolver = *root->section->resolver();
    EXPECT_EQ(stmt->catches[0].expSym.sym, symbol(u"<exp>"));
    EXPECT_EQ(stmt->catches[0].expSym.loc, at(1, u"{", 1).begin());
    EXPECT_EQ(stmt->catches[0].expVarId, variable_id_t(0));
    EXPECT_EQ(stmt->catches[1].expVarId, variable_id_t(1));
    EXPECT_EQ(stmt->finallyExpVarId, variable_id_t(3)) << "z took id 2";
    EXPECT_EQ(resolver.variableList().at(3).name, symbol(u"<exp>"));
    EXPECT_EQ(resolver.variableList().at(3).position, at(1, u"{", 3).begin());

    EXPECT_TRUE(inTry->expVarId.empty());
    EXPECT_EQ(inCatch->expVarId, variable_id_t(0));
    EXPECT_EQ(inNamed->expVarId, variable_id_t(1));
    EXPECT_EQ(inFinally->expVarId, variable_id_t(3));
    EXPECT_TRUE(outside->expVarId.empty());
    EXPECT_EQ(resolver.getVisibleVariableSet().at(inNamed->visibleVarSetId.id()),
              (std::vector<variable_id_t>{variable_id_t(1), variable_id_t(2)}));

    EXPECT_EQ(dump(*stmt), lines({"try-catch", "~try", "~~block", "~~~throw", "~~~~;", "~catch", "~var = <exp>",
                                  "~catch", "~var = e", "~finally", "~~throw", "~~~;"}));
}

TEST_F(StmtTest, BrokenStatementsAreFatal) {
    load(u"try {} catch {}\nPoint p = 1;\n");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            std::vector<TryStmt::CatchInfo> catches(1);
            catches[0].expSym = symbol_with_loc_t(symbol(u"<exp>"));
            auto stmt = make<TryStmt>(at(1, u"try {} catch {}"), block(at(1, u"{"), at(1, u"}")), std::move(catches),
                                      nullptr);
            unit({stmt})->fold();
        },
        "assert\\(ci\\.body != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            unit({make<ObjectDeclStmt>(at(2, u"Point p = 1;"), std::vector<ObjectDeclStmt::Part>{})})->fold();
        },
        "assert\\(!objs\\.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            auto object = make<ObjectDecl>(at(2, u"p"), qname({symbol(u"Point")}), symbol_t(), symbol_t(),
                                           ArgumentList(), SourceRange(), symbol(u"p"));
            auto stmt = make<ObjectDeclStmt>(at(2, u"Point p = 1;"),
                                             std::vector<ObjectDeclStmt::Part>{{object, Op::Assign, nullptr, nullptr}});
            rawDump(*stmt);
        },
        "assert\\(initExpr\\) failed\\.");
}

TEST_F(StmtTest, UnknownInitialiserOperatorIsFatalWhenRecorded) {
    load(u"Point p -= 1;\n", true);
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            auto object = make<ObjectDecl>(at(1, u"Point p"), qname({symbol(u"Point")}), symbol_t(), symbol_t(),
                                           ArgumentList(), SourceRange(), symbol(u"p"));
            unit({make<ObjectDeclStmt>(at(1, u"Point p -= 1;"), std::vector<ObjectDeclStmt::Part>{
                                                                      {object, Op::SubtractAssign, integer(1, u"1", 1), nullptr}})})
                ->fold();
        },
        "assert\\(false\\) failed \\[unknown op 19\\]\\.");
}

// --- dumps ---

TEST_F(StmtTest, DumpTextsOfTheSimpleStatements) {
    load(u"import \"lib.jex\", \"2\"\n"
         u"using class a::B = C; using namespace ::x; using function f.g; using const k.*;\n"
         u"for (; i; ) ; return 1; throw 2; continue; break;\n");
    struct Case {
        StmtPtr stmt;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {make<ImportStmt>(at(1, u"import \"lib.jex\", \"2\""), string_t(u"lib.jex"), string_t(u"2")),
         lines({"import", "~url lib.jex", "~ver 2"})},
        {make<ImportStmt>(at(1, u"import \"lib.jex\""), string_t(u"lib.jex"), string_t()),
         lines({"import", "~url lib.jex", "~ver "})},
        {make<UsingClassStmt>(at(2, u"using class a::B = C;"), qname({symbol(u"a"), symbol(u"B")}),
                              symbol_with_loc_t(symbol(u"C"), at(2, u"C").begin())),
         lines({"using class a::B = C"})},
        {make<UsingClassStmt>(at(2, u"using class a::B"), qname({symbol(u"a"), symbol(u"B")}), symbol_with_loc_t()),
         lines({"using class a::B"})},
        {make<UsingNamespaceStmt>(at(2, u"using namespace ::x;"), qname({symbol(u"x")}, false)),
         lines({"using namespace ::x"})},
        {make<UsingFunctionStmt>(at(2, u"using function f.g;"), qname({symbol(u"f")}), symbol(u"g")),
         lines({"using function f.g"})},
        {make<UsingConstantStmt>(at(2, u"using const k.*;"), qname({symbol(u"k")}), symbol(u"*")),
         lines({"using const k.*"})},
        {make<For3ExprStmt>(at(3, u"for (; i; ) ;"), static_cast<ConditionalVariableExpr*>(nullptr), name(3, u"i"),
                            nullptr, make<NullStmt>(at(3, u";", 2))),
         lines({"for", "~cont", "~~@i", "~body", "~~;"})},
        {make<ReturnStmt>(at(3, u"return 1;"), integer(3, u"1", 1)), lines({"return", "~(integer)'1'"})},
        {make<ThrowStmt>(at(3, u"throw 2;"), integer(3, u"2", 2)), lines({"throw", "~(integer)'2'"})},
        {make<ContinueStmt>(at(3, u"continue;")), lines({"continue"})},
        {make<BreakStmt>(at(3, u"break;")), lines({"break"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dump(*c.stmt), c.expected);
}

// The three-part loop heads its condition "cont" and its step "cond"; the dump line
// carries the statement's source position.
TEST_F(StmtTest, ForLoopDumpWithPositions) {
    load(u"\n"
         u"    for (var i = 0; i < n; i += 1) { }\n");
    auto loop = make<For3ExprStmt>(at(2, u"for (var i = 0; i < n; i += 1) { }"), cond(var(2, u"i", integer(2, u"0", 0))),
                                   binary(Op::Less, name(2, u"i", 1), name(2, u"n")),
                                   binary(Op::AddAssign, name(2, u"i", 2), integer(2, u"1", 1)),
                                   block(at(2, u"{"), at(2, u"}")));
    const QStringList raw = rawDump(*loop, 1).split(QLatin1Char('\n'));
    EXPECT_EQ(raw.at(0), QString::fromUtf16(u"   2:  5 ,    2: 39 |   \u3000 for"));
    EXPECT_EQ(strip(rawDump(*loop)),
              lines({"for", "~init(cond)", "~~cond", "~~~var @i", "~~~~(integer)'0'", "~cont", "~~<", "~~~@i", "~~~@n", "~cond",
                     "~~+=", "~~~@i", "~~~(integer)'1'", "~body", "~~block"}));
}

TEST_F(StmtTest, ObjectDeclarationDump) {
    load(u"Point p1 = 1, p2 { x = 2; }\n");
    auto p1 = make<ObjectDecl>(span(at(1, u"Point"), at(1, u"1", 1)), qname({symbol(u"Point")}), symbol_t(), symbol_t(),
                               ArgumentList(), SourceRange(), symbol(u"p1"));
    auto p2 = make<ObjectDecl>(span(at(1, u"p2"), at(1, u"}")), qname({symbol(u"Point")}), symbol_t(), symbol_t(),
                               ArgumentList(), SourceRange(), symbol(u"p2"));
    auto body = block(at(1, u"{"), at(1, u"}"),
                      {exprStmt(binary(Op::Assign, name(1, u"x"), integer(1, u"2", 2, 1)))});
    auto stmt = make<ObjectDeclStmt>(at(1, u"Point p1 = 1, p2 { x = 2; }"),
                                     std::vector<ObjectDeclStmt::Part>{{p1, Op::Assign, integer(1, u"1", 1, 1), nullptr},
                                                                       {p2, Op::None, nullptr, body}});
    EXPECT_EQ(dump(*stmt), lines({"object", "~type", "~~Point", "~name", "~~p1", "~initOp", "~~=", "~initExpr", "~~(integer)'1'",
                                  "object", "~type", "~~Point", "~name", "~~p2", "~~initBlock", "~~~expr", "~~~~=",
                                  "~~~~~@x", "~~~~~(integer)'2'"}));
    unit({stmt})->fold();
    EXPECT_TRUE(p1->direct) << "an object declared at the top of a section";
    EXPECT_EQ(dump(*stmt).at(0), QStringLiteral("object [direct]"));
}

// --- object declarations ---

TEST_F(StmtTest, ReflectInitialValueMayNotReadLocals) {
    load(u"var loc = 1;\n"
         u"Point p &= loc;\n");
    auto object = make<ObjectDecl>(at(2, u"Point p"), qname({symbol(u"Point")}), symbol_t(), symbol_t(), ArgumentList(),
                                   SourceRange(), symbol(u"p"));
    auto value = name(2, u"loc");
    auto stmt = make<ObjectDeclStmt>(at(2, u"Point p &= loc;"),
                                     std::vector<ObjectDeclStmt::Part>{{object, Op::Reflect, value, nullptr}});
    auto root = unit({varStmt(var(1, u"loc", integer(1, u"1", 1))), stmt});
    try {
        root->fold();
        FAIL() << "a local variable in a reflect value folded";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_NotAllowedInReflectRHS(e));
        EXPECT_EQ(e.message(), errorText("Semantics_NotAllowedInReflectRHS", at(2, u"loc")));
    }
}

TEST_F(StmtTest, PlainInitialValueMayReadLocals) {
    load(u"var loc = 1;\n"
         u"Point p = loc;\n");
    auto object = make<ObjectDecl>(at(2, u"Point p"), qname({symbol(u"Point")}), symbol_t(), symbol_t(), ArgumentList(),
                                   SourceRange(), symbol(u"p"));
    auto value = name(2, u"loc");
    auto stmt = make<ObjectDeclStmt>(at(2, u"Point p = loc;"),
                                     std::vector<ObjectDeclStmt::Part>{{object, Op::Assign, value, nullptr}});
    unit({varStmt(var(1, u"loc", integer(1, u"1", 1))), stmt})->fold();
    EXPECT_TRUE(isLocal(*value, 0));
}

// --- code-completion records ---

TEST_F(StmtTest, ImportAndUsingRecords) {
    load(u"import \"lib.jex\", \"2\"\n"
         u"import \"x.jex\"\n"
         u"using class a::B = C; using namespace x; using function f.g; using const k.*;\n",
         true);
    auto root = unit({
        make<ImportStmt>(at(1, u"import \"lib.jex\", \"2\""), string_t(u"lib.jex"), string_t(u"2")),
        make<ImportStmt>(at(2, u"import \"x.jex\""), string_t(u"x.jex"), string_t()),
        make<UsingClassStmt>(at(3, u"using class a::B = C;"), qname({symbol(u"a"), symbol(u"B")}),
                             symbol_with_loc_t(symbol(u"C"), at(3, u"C").begin())),
        make<UsingNamespaceStmt>(at(3, u"using namespace x;"), qname({symbol(u"x")})),
        make<UsingFunctionStmt>(at(3, u"using function f.g;"), qname({symbol(u"f")}), symbol(u"g")),
        make<UsingConstantStmt>(at(3, u"using const k.*;"), qname({symbol(u"k")}), symbol(u"*")),
    });
    root->fold();

    const auto imports = records(u"import");
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(attr(imports[0], u"url"), QStringLiteral("lib.jex"));
    EXPECT_EQ(attr(imports[0], u"ver"), QStringLiteral("2"));
    EXPECT_EQ(attr(imports[1], u"ver"), QStringLiteral("<none>"));
    const auto usings = records(u"using");
    ASSERT_EQ(usings.size(), 4u);
    const char* const expected[][4] = {
        {"class", "a::B", "C", "<none>"},
        {"namespace", "x", "<none>", "<none>"},
        {"function", "f", "<none>", "g"},
        {"const", "k", "<none>", "*"},
    };
    for (std::size_t i = 0; i < usings.size(); ++i) {
        EXPECT_EQ(attr(usings[i], u"type"), QLatin1String(expected[i][0]));
        EXPECT_EQ(attr(usings[i], u"name"), QLatin1String(expected[i][1]));
        EXPECT_EQ(attr(usings[i], u"alias"), QLatin1String(expected[i][2]));
        EXPECT_EQ(attr(usings[i], u"func"), QLatin1String(expected[i][3]));
        EXPECT_EQ(usings[i]->parent(), context().metaInfoList().front().get()) << "under the root";
    }
}

// Point p1 = 1, p2 &= q, p3 { ... }: one record per object, positioned; assignments to
// one-part names directly in the body become "setprop", scope expressions "scope".
TEST_F(StmtTest, ObjectRecordsAndPropertyAssignmentsInTheBody) {
    load(u"Point p1 = 1, p2 &= q, p3 {\n"
         u"  x = 1; y &= z; w.v = 2; n += 1; m { }\n"
         u"  { d = 4; }\n"
         u"}\n",
         true);
    auto object = [&](const SourceRange& range, const char16_t* objectName) {
        return make<ObjectDecl>(range, qname({symbol(u"Point")}), symbol_t(), symbol_t(), ArgumentList(),
                                SourceRange(), symbol(objectName));
    };
    auto p1 = object(span(at(1, u"Point"), at(1, u",")), u"p1");
    auto p2 = object(span(at(1, u"p2"), at(1, u",", 1)), u"p2");
    auto p3 = object(span(at(1, u"p3"), at(4, u"}")), u"p3");
    auto member = make<BinaryOperator>(at(2, u"w.v"), Op::Member, at(2, u"."), name(2, u"w"), name(2, u"v"));
    auto scope = make<ScopeExpr>(at(2, u"m { }"), name(2, u"m"), block(at(2, u"{"), at(2, u"}")));
    auto body = block(at(1, u"{"), at(4, u"}"),
                      {
                          exprStmt(binary(Op::Assign, name(2, u"x"), integer(2, u"1", 1))),
                          exprStmt(binary(Op::Reflect, name(2, u"y"), name(2, u"z"))),
                          exprStmt(binary(Op::Assign, member, integer(2, u"2", 2))),
                          exprStmt(binary(Op::AddAssign, name(2, u"n"), integer(2, u"1", 1, 1))),
                          exprStmt(scope),
                          block(at(3, u"{"), at(3, u"}"), {exprStmt(binary(Op::Assign, name(3, u"d"), integer(3, u"4", 4)))}),
                      });
    auto stmt = make<ObjectDeclStmt>(span(at(1, u"Point"), at(4, u"}")),
                                     std::vector<ObjectDeclStmt::Part>{{p1, Op::Assign, integer(1, u"1", 1, 1), nullptr},
                                                                       {p2, Op::Reflect, name(1, u"q"), nullptr},
                                                                       {p3, Op::None, nullptr, body}});
    unit({stmt})->fold();

    const auto objects = records(u"object");
    ASSERT_EQ(objects.size(), 3u);
    const char* const expected[][4] = {{"first", "eq", "1", "p1"}, {"mid", "refeq", "q", "p2"}, {"last", "block", "<none>", "p3"}};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(attr(objects[i], u"defpos"), QLatin1String(expected[i][0]));
        EXPECT_EQ(attr(objects[i], u"hasExpr"), QLatin1String(expected[i][1]));
        EXPECT_EQ(attr(objects[i], u"value"), QLatin1String(expected[i][2]));
        EXPECT_EQ(attr(objects[i], u"name"), QLatin1String(expected[i][3]));
        EXPECT_EQ(attr(objects[i], u"class"), QStringLiteral("Point"));
        EXPECT_EQ(attr(objects[i], u"subtype"), QString());
    }
    const auto setprops = records(u"setprop");
    ASSERT_EQ(setprops.size(), 2u) << "w.v = 2, n += 1 and the nested d = 4 make none";
    EXPECT_EQ(attr(setprops[0], u"name"), QStringLiteral("x"));
    EXPECT_EQ(attr(setprops[0], u"value"), QStringLiteral("1"));
    EXPECT_EQ(attr(setprops[0], u"refeq"), QStringLiteral("0"));
    EXPECT_EQ(attr(setprops[1], u"name"), QStringLiteral("y"));
    EXPECT_EQ(attr(setprops[1], u"value"), QStringLiteral("z"));
    EXPECT_EQ(attr(setprops[1], u"refeq"), QStringLiteral("1"));
    EXPECT_EQ(setprops[0]->parent(), objects[2]);
    const auto scopes = records(u"scope");
    ASSERT_EQ(scopes.size(), 1u);
    EXPECT_EQ(attr(scopes[0], u"name"), QStringLiteral("m"));
    EXPECT_EQ(scopes[0]->parent(), objects[2]);

    // The document nests the records without overlap and reproduces the source.
    const QDomDocument doc = context().exportCodeCompletionInfo();
    EXPECT_EQ(doc.documentElement().text(), mHolder->substr_q(mHolder->range()));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("object")).size(), 3);
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("setprop")).size(), 2);
}

TEST_F(StmtTest, SingleObjectAndStreamInitialiser) {
    load(u"Log l << 5;\n", true);
    auto object = make<ObjectDecl>(at(1, u"Log l"), qname({symbol(u"Log")}), symbol_t(), symbol_t(), ArgumentList(),
                                   SourceRange(), symbol(u"l"));
    unit({make<ObjectDeclStmt>(at(1, u"Log l << 5;"),
                               std::vector<ObjectDeclStmt::Part>{{object, Op::StreamLeft, integer(1, u"5", 5), nullptr}})})
        ->fold();
    const auto objects = records(u"object");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(attr(objects[0], u"defpos"), QStringLiteral("single"));
    EXPECT_EQ(attr(objects[0], u"hasExpr"), QStringLiteral("stream"));
    EXPECT_EQ(attr(objects[0], u"value"), QStringLiteral("5"));
}

TEST_F(StmtTest, VariableRecordsCarryNameAndType) {
    load(u"var a : int[] = 1, b;\n", true);
    TypeInfo type(qname({symbol(u"int")}), true);
    auto a = var(1, u"a", integer(1, u"1", 1), type, 1);
    auto b = var(1, u"b");
    unit({make<VariableDeclStmt>(at(1, u"var a : int[] = 1, b;"), std::vector<VariableDecl*>{a, b})})
        ->fold();
    const auto vars = records(u"var");
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(attr(vars[0], u"name"), QStringLiteral("a"));
    EXPECT_EQ(attr(vars[0], u"type"), QStringLiteral("int[]"));
    EXPECT_EQ(attr(vars[0], u"typeClass"), QStringLiteral("int"));
    EXPECT_EQ(attr(vars[0], u"typeIsArray"), QStringLiteral("1"));
    EXPECT_EQ(attr(vars[1], u"name"), QStringLiteral("b"));
    EXPECT_EQ(attr(vars[1], u"type"), QStringLiteral("<none>"));
    EXPECT_EQ(a->varId, variable_id_t(0));
    EXPECT_EQ(b->varId, variable_id_t(1));
}

TEST_F(StmtTest, NoRecordsWithoutMetaInfoGeneration) {
    load(u"import \"x.jex\"\nPoint p = 1;\n");
    auto object = make<ObjectDecl>(at(2, u"Point p"), qname({symbol(u"Point")}), symbol_t(), symbol_t(), ArgumentList(),
                                   SourceRange(), symbol(u"p"));
    unit({make<ImportStmt>(at(1, u"import \"x.jex\""), string_t(u"x.jex"), string_t()),
          make<ObjectDeclStmt>(at(2, u"Point p = 1;"),
                               std::vector<ObjectDeclStmt::Part>{{object, Op::Assign, integer(2, u"1", 1), nullptr}})})
        ->fold();
    EXPECT_TRUE(context().metaInfoList().empty());
}

} // namespace
