// The script parser driver with the grammar's actions: the trees that declarations and
// statements build, directives, supplied semicolons, the context-dependent words, syntax
// errors with their messages and positions, and the constructs the grammar rejects.

#include "jex5_script.h"
#include "support/case_names.h"

#include <jexc/common/compiler_errors.h>

#include <gtest/gtest.h>

#include <QDomDocument>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::test::compact;
using jex::test::Script;
namespace jex5 = jex::compiler::jex5;
namespace ast = jex::compiler::jex5::ast;
namespace Compiler = jex::exceptions::Compiler;
using jex5::ParserOption;

QString q(const char16_t* text) { return QString::fromUtf16(text); }

// The exception a parse raises, if any.
std::optional<jex::jex_exception> parseError(const QString& text, ParserOption options = ParserOption::None) {
    Script script(text, options);
    try {
        script.parse();
    } catch (const jex::jex_exception& e) {
        return e;
    }
    return std::nullopt;
}

// "Syntax_SyntaxError(url, line, column, detail)" as the catalogue writes it.
QString errorText(const char* name, int line, int column, const QString& detail) {
    return QStringLiteral("%1(file:///test/script.jex, %2, %3, %4)")
        .arg(QString::fromLatin1(name))
        .arg(line)
        .arg(column)
        .arg(detail);
}

template <class T>
const T* as(ast::Stmt* stmt) {
    return dynamic_cast<const T*>(stmt);
}

// ---------------------------------------------------------------------------------------
// Files and directives

TEST(ScriptParser, EmptySourceIsAnEmptyTranslationUnit) {
    for (const char16_t* text : {u"", u"  \n", u"# only a comment\n"}) {
        Script script(q(text));
        ASSERT_TRUE(script.parse());
        ASSERT_TRUE(script.context().rootNode());
        EXPECT_TRUE(script.statements().empty());
    }
}

TEST(ScriptParser, NodesMadeAfterTheParseAreStillTrimmedToTheirTokens) {
    // The parse frees its token list; a later node's range is trimmed from a list made again.
    Script script(q(u"x = 1; /* note */\n  y = 2;"));
    ASSERT_TRUE(script.parse());
    using jex::compiler::common::SourceLocation;
    using jex::compiler::common::SourceRange;
    const auto stmt = script.context().make<ast::NullStmt>(SourceRange(SourceLocation(6), SourceLocation(27)));
    EXPECT_EQ(stmt->range().begin().pos(), 20);
    EXPECT_EQ(stmt->range().end().pos(), 26);
}

TEST(ScriptParser, ResourceDirectiveSetsTheExternalResourcePath) {
    Script script(q(u"@resource \"res/strings.xml\"\nx = 1;"));
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(script.context().externalResourcePath(), jex::string_t(u"res/strings.xml"));
    EXPECT_EQ(script.statements().size(), 1u);
}

TEST(ScriptParser, EncodingDirectiveStopsTheFirstParseAndIsIgnoredOnceFixed) {
    const QString text = q(u"@encoding \"Shift_JIS\"\n@resource \"r\"\nx = 1;");
    Script first(text);
    EXPECT_FALSE(first.parse());
    EXPECT_EQ(first.parser().detectedEncoding(), jex::string_t(u"Shift_JIS"));
    EXPECT_FALSE(first.context().rootNode());

    Script second(text, ParserOption::EncodingFixed);
    ASSERT_TRUE(second.parse());
    EXPECT_TRUE(second.parser().detectedEncoding().empty());
    EXPECT_EQ(second.context().externalResourcePath(), jex::string_t(u"r"));
    EXPECT_EQ(second.statements().size(), 1u);
}

TEST(ScriptParser, ParserOptionsAreFlags) {
    Script script(q(u""), ParserOption::EncodingFixed | ParserOption::CompatMode);
    EXPECT_TRUE(script.parser().flags(ParserOption::EncodingFixed));
    EXPECT_TRUE(script.parser().flags(ParserOption::CompatMode));
    EXPECT_EQ(script.parser().flags(), ParserOption::EncodingFixed | ParserOption::CompatMode);
    Script plain(q(u""));
    EXPECT_FALSE(plain.parser().flags(ParserOption::CompatMode));
}

TEST(ScriptParser, DirectivesStandOnlyBeforeTheFirstStatement) {
    const auto e = parseError(q(u"x = 1;\n@resource \"r\""));
    ASSERT_TRUE(e);
    EXPECT_TRUE(Compiler::is_Syntax_SyntaxError(*e));
    EXPECT_EQ(e->message().q_str(), errorText("Syntax_SyntaxError", 2, 1, q(u"不正な'@resource'です。 (';'を処理中)[2, 1]")));
}

// ---------------------------------------------------------------------------------------
// Declarations

TEST(ScriptParser, NamespaceWithConstantsClassesAndStatements) {
    Script script(q(u"package a::b {\n"
                    u"  const K = 1;\n"
                    u"  static const $D = 2;\n"
                    u"  namespace inner { }\n"
                    u"  mixin class M { }\n"
                    u"  x = K;\n"
                    u"}\n"));
    ASSERT_TRUE(script.parse());
    ASSERT_EQ(script.statements().size(), 1u);
    const auto* stmt = as<ast::NamespaceDeclStmt>(script.statements()[0]);
    ASSERT_TRUE(stmt);
    const ast::NamespaceDecl& ns = *stmt->decl;
    EXPECT_TRUE(ns.isPackage);
    EXPECT_EQ(ns.name.str(), jex::string_t(u"a::b"));
    EXPECT_TRUE(ns.name.isAmbiguous());
    ASSERT_EQ(ns.constants.size(), 2u);
    EXPECT_EQ(ns.constants[0]->name.str(), jex::string_t(u"K"));
    EXPECT_EQ(ns.constants[1]->name.str(), jex::string_t(u"$D"));
    ASSERT_EQ(ns.namespaces.size(), 1u);
    EXPECT_FALSE(ns.namespaces[0]->isPackage);
    ASSERT_EQ(ns.classes.size(), 1u);
    EXPECT_EQ(ns.classes[0]->classType, jex5::Bytecode::ClassType::Mixin);
    EXPECT_EQ(ns.classes[0]->name.str(), jex::string_t(u"M"));
    EXPECT_EQ(ns.classes[0]->fullName.str(), jex::string_t(u"::a::b::M"));
}

TEST(ScriptParser, ClassHeaderNamesItsBaseSubtypeAndMixins) {
    Script script(q(u"namespace n {\n"
                    u"  class A extends a::B : impl mixin M1, ::x::M2 { }\n"
                    u"  class C extends ::a::B { }\n"
                    u"  class D { }\n"
                    u"}\n"));
    ASSERT_TRUE(script.parse());
    const ast::NamespaceDecl& ns = *as<ast::NamespaceDeclStmt>(script.statements()[0])->decl;
    ASSERT_EQ(ns.classes.size(), 3u);
    const ast::ClassDecl& a = *ns.classes[0];
    EXPECT_EQ(a.classType, jex5::Bytecode::ClassType::Normal);
    EXPECT_EQ(a.superName.str(), jex::string_t(u"a::B"));
    EXPECT_TRUE(a.superName.isAmbiguous());
    EXPECT_EQ(a.superSubtype.str(), jex::string_t(u"impl"));
    ASSERT_EQ(a.mixins.size(), 2u);
    EXPECT_EQ(a.mixins[0].str(), jex::string_t(u"M1"));
    EXPECT_EQ(a.mixins[1].str(), jex::string_t(u"::x::M2"));
    EXPECT_EQ(ns.classes[1]->superName.str(), jex::string_t(u"::a::B"));
    EXPECT_FALSE(ns.classes[1]->superName.isAmbiguous());
    EXPECT_TRUE(ns.classes[1]->superSubtype.empty());
    EXPECT_TRUE(ns.classes[2]->superName.empty());
    EXPECT_TRUE(ns.classes[2]->mixins.empty());
}

TEST(ScriptParser, ClassBodyMembersAndPropertyInitialisationInSourceOrder) {
    Script script(q(u"namespace n { class A {\n"
                    u"  a = 1;\n"
                    u"  const K = 2;\n"
                    u"  static property p[] : int { get { return 1; } var v = 3; SET(x) { } }\n"
                    u"  b = 2;\n"
                    u"  property q[...] { GET() { return 2; } }\n"
                    u"  static function f[](a, b : int[], c...) const : int { return a; }\n"
                    u"  function g() { }\n"
                    u"} }\n"));
    ASSERT_TRUE(script.parse());
    const ast::ClassDecl& a = *as<ast::NamespaceDeclStmt>(script.statements()[0])->decl->classes[0];
    ASSERT_EQ(a.constants.size(), 1u);
    ASSERT_EQ(a.properties.size(), 2u);
    ASSERT_EQ(a.methods.size(), 2u);

    const ast::PropertyDecl& p = *a.properties[0];
    EXPECT_EQ(p.nodeType, jex5::Bytecode::NodeType::Array);
    EXPECT_TRUE(p.modifiers.isStatic());
    EXPECT_EQ(p.type.str(), jex::string_t(u"int"));
    ASSERT_EQ(p.variables.size(), 1u);
    EXPECT_EQ(p.variables[0].name.sym.str(), jex::string_t(u"v"));
    EXPECT_TRUE(p.getter);
    ASSERT_TRUE(p.setter);
    ASSERT_EQ(p.setter->params().size(), 1u);
    EXPECT_EQ(std::get<0>(p.setter->params()[0]).str(), jex::string_t(u"x"));
    EXPECT_EQ(a.properties[1]->nodeType, jex5::Bytecode::NodeType::Spread);
    EXPECT_FALSE(a.properties[1]->setter);

    const ast::MethodDecl& f = *a.methods[0];
    EXPECT_EQ(f.nodeType, jex5::Bytecode::NodeType::Array);
    EXPECT_TRUE(f.modifiers.isStatic());
    ASSERT_EQ(f.section->params().size(), 3u);
    EXPECT_TRUE(std::get<2>(f.section->params()[1]).isArray());
    EXPECT_TRUE(std::get<2>(f.section->params()[2]).isVarArgs());
    EXPECT_EQ(f.section->resultType().str(), jex::string_t(u"int"));
    // A method's "const" is accepted and not kept.
    EXPECT_FALSE(f.section->isConstant());

    // The class body's statements: one initialisation per instance property, among the others;
    // the static property's own variables start in a section of their own.
    const ast::stmt_list_t& body = a.section->body();
    ASSERT_GE(body.size(), 3u);
    EXPECT_TRUE(as<ast::ExprStmt>(body[body.size() - 3]));
    EXPECT_TRUE(as<ast::ExprStmt>(body[body.size() - 2]));
    EXPECT_TRUE(as<ast::PropertyInitStmt>(body[body.size() - 1]));
    ASSERT_EQ(a.staticInits.size(), 1u);
    EXPECT_EQ(a.staticInits[0].property, 0u);
    ASSERT_EQ(a.staticInits[0].section->body().size(), 1u);
    EXPECT_TRUE(as<ast::PropertyInitStmt>(a.staticInits[0].section->body()[0]));
}

TEST(ScriptParser, FunctionParametersConstFlagAndReturnType) {
    Script script(q(u"function f(a, b : int[], c...) const : x::R { return a; }\nfunction g() { }"));
    ASSERT_TRUE(script.parse());
    ASSERT_EQ(script.statements().size(), 2u);
    const auto* stmt = as<ast::FunctionDeclStmt>(script.statements()[0]);
    ASSERT_TRUE(stmt);
    const ast::FunctionDecl& f = *stmt->decl;
    EXPECT_EQ(f.name.str(), jex::string_t(u"f"));
    EXPECT_TRUE(f.isConst);
    EXPECT_TRUE(f.section->isConstant());
    EXPECT_EQ(f.section->resultType().str(), jex::string_t(u"x::R"));
    const ast::params_t& params = f.section->params();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_TRUE(std::get<2>(params[0]).empty());
    EXPECT_TRUE(std::get<2>(params[1]).isArray());
    EXPECT_EQ(std::get<2>(params[1]).str(), jex::string_t(u"int[]"));
    EXPECT_TRUE(std::get<2>(params[2]).isVarArgs());
    EXPECT_FALSE(as<ast::FunctionDeclStmt>(script.statements()[1])->decl->isConst);
}

TEST(ScriptParser, LambdaCapturesAreReferencesToTheirNamesUnlessGiven) {
    Script script(q(u"f = lambda [a, b = 1 + c](x) { return a; };"));
    ASSERT_TRUE(script.parse());
    const auto* assign = dynamic_cast<const ast::BinaryOperator*>(as<ast::ExprStmt>(script.statements()[0])->expr);
    ASSERT_TRUE(assign);
    const auto* lambda = dynamic_cast<const ast::NewLambda*>(assign->rhs);
    ASSERT_TRUE(lambda);
    const ast::FunctionDecl& decl = *lambda->decl;
    EXPECT_EQ(decl.name.str(), jex::string_t(u"<lambda>"));
    ASSERT_EQ(decl.captureInits.size(), 2u);
    EXPECT_EQ(compact(decl.captureInits[0]), "a");
    EXPECT_EQ(compact(decl.captureInits[1]), "(1 + c)");
    ASSERT_EQ(decl.section->captures().size(), 2u);
    EXPECT_EQ(std::get<0>(decl.section->captures()[1]).str(), jex::string_t(u"b"));
    EXPECT_EQ(decl.section->params().size(), 1u);
}

TEST(ScriptParser, AnnotationsAreRegisteredOnceWithTheirParameters) {
    Script script(q(u"namespace n {\n"
                    u"  @comment(a.b = 1, \"x\", c-d = void) class A { }\n"
                    u"  @comment(a.b = 1, \"x\", c-d = void) @mock class B { }\n"
                    u"  @comment var v = 1;\n"
                    u"}\n"));
    ASSERT_TRUE(script.parse());
    const std::vector<jex5::Annotation>& annotations = script.context().annotations();
    ASSERT_EQ(annotations.size(), 3u);
    const jex5::Annotation& first = annotations[0];
    EXPECT_EQ(first.name().str(), jex::string_t(u"@comment"));
    ASSERT_EQ(first.params().size(), 3u);
    EXPECT_EQ(first.params()[0].first.str(), jex::string_t(u"a.b"));
    EXPECT_EQ(first.params()[0].second.toInteger(), 1);
    EXPECT_EQ(first.params()[1].first.str(), jex::string_t(u"value"));
    EXPECT_EQ(first.params()[1].second.toString(), jex::string_t(u"x"));
    EXPECT_EQ(first.params()[2].first.str(), jex::string_t(u"c-d"));
    EXPECT_EQ(first.params()[2].second.type(), jex::Primitive::Type::Void);

    const ast::NamespaceDecl& ns = *as<ast::NamespaceDeclStmt>(script.statements()[0])->decl;
    // Equal annotations share one id.
    ASSERT_EQ(ns.classes[0]->annotations.size(), 1u);
    ASSERT_EQ(ns.classes[1]->annotations.size(), 2u);
    EXPECT_EQ(ns.classes[0]->annotations[0], ns.classes[1]->annotations[0]);
    EXPECT_NE(ns.classes[1]->annotations[0], ns.classes[1]->annotations[1]);
    const auto* vars = as<ast::VariableDeclStmt>(ns.section->body()[0]);
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->decls[0]->annotations.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Statements

TEST(ScriptParser, StatementTreesMatchTheirDumps) {
    Script script(q(u"if (a) if (b) x; else y;\n"
                    u"while (var i = n) ;\n"
                    u"do x++; while (x < 3)\n"
                    u"for (var i = 0; i < 10; i++) { }\n"
                    u"for (;;) break;\n"
                    u"for (Point p = a; p; ) continue;\n"
                    u"for (var e in list) { }\n"
                    u"switch (v) { case 1: x; default: y; }\n"
                    u"return;\n"));
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(script.dump().toStdString(), R"(main
  body
    if
      cond
        cond
          @a
      then
        if
          cond
            cond
              @b
          then
            expr
              @x
          else
            expr
              @y
    while
      cond
        cond
          var @i
            @n
      body
        ;
    do
      cond
        <
          @x
          (integer)'3'
      body
        expr
          v++
            @x
    for
      init(cond)
        cond
          var @i
            (integer)'0'
      cont
        <
          @i
          (integer)'10'
      cond
        v++
          @i
      body
        block
    for
      body
        break
    for
      init(decl)
        object
          type
            Point
          name
            p
          initOp
            =
          initExpr
            @a
      cont
        @p
      body
        continue
    for-in
      init
        cond
          var @e
      target
        @list
      body
        block
    switch
      cond
        cond
          @v
      body
        case label
          (integer)'1'
        expr
          @x
        default labeu
        expr
          @y
    return
      ;
)");
}

TEST(ScriptParser, TryCatchClausesWithFiltersAndVariables) {
    Script script(q(u"try { } catch a-10:2 | b (e) { } catch c-5 { } catch { } finally { }\n"
                    u"try { } finally { }\n"));
    ASSERT_TRUE(script.parse());
    const auto* first = as<ast::TryStmt>(script.statements()[0]);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->catches.size(), 3u);
    const ast::TryStmt::CatchInfo& c0 = first->catches[0];
    EXPECT_EQ(c0.expSym.sym.str(), jex::string_t(u"e"));
    ASSERT_EQ(c0.filters.size(), 2u);
    EXPECT_TRUE(c0.filters[0].hitTest(jex::namespace_t::fromString(u"a"), 10, 2));
    EXPECT_TRUE(c0.filters[1].hitTest(jex::namespace_t::fromString(u"b"), 0, 0));
    ASSERT_EQ(first->catches[1].filters.size(), 1u);
    EXPECT_TRUE(first->catches[1].filters[0].hitTest(jex::namespace_t::fromString(u"c"), 5, 0));
    // A handler without a variable binds the exception to "<exp>".
    EXPECT_EQ(first->catches[1].expSym.sym.str(), jex::string_t(u"<exp>"));
    EXPECT_TRUE(first->catches[2].filters.empty());
    EXPECT_TRUE(first->finallyBlock);

    const auto* second = as<ast::TryStmt>(script.statements()[1]);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->catches.empty());
    EXPECT_TRUE(second->finallyBlock);
}

TEST(ScriptParser, ImportAndUsingForms) {
    Script script(q(u"import \"lib/a.jex\"; import w import \"u\", \"1.2\" import v, \"3\"\n"
                    u"using class C; using class A = x::B; using namespace ::n;\n"
                    u"using function n; using function n.*; using function n.f;\n"
                    u"using const n; using const n.*;\n"));
    ASSERT_TRUE(script.parse());
    const ast::stmt_list_t& s = script.statements();
    ASSERT_EQ(s.size(), 13u);
    // The ";" after an import is a statement of its own.
    EXPECT_EQ(as<ast::ImportStmt>(s[0])->url, jex::string_t(u"lib/a.jex"));
    EXPECT_TRUE(as<ast::NullStmt>(s[1]));
    EXPECT_EQ(as<ast::ImportStmt>(s[2])->url, jex::string_t(u"w.jex"));
    EXPECT_TRUE(as<ast::ImportStmt>(s[2])->version.empty());
    EXPECT_EQ(as<ast::ImportStmt>(s[3])->version, jex::string_t(u"1.2"));
    EXPECT_EQ(as<ast::ImportStmt>(s[4])->url, jex::string_t(u"v.jex"));
    EXPECT_EQ(as<ast::ImportStmt>(s[4])->version, jex::string_t(u"3"));

    EXPECT_TRUE(as<ast::UsingClassStmt>(s[5])->alias.empty());
    EXPECT_TRUE(as<ast::UsingClassStmt>(s[5])->alias.loc.empty());
    EXPECT_EQ(as<ast::UsingClassStmt>(s[6])->alias.sym.str(), jex::string_t(u"A"));
    EXPECT_EQ(as<ast::UsingClassStmt>(s[6])->name.str(), jex::string_t(u"x::B"));
    EXPECT_EQ(as<ast::UsingNamespaceStmt>(s[7])->name.str(), jex::string_t(u"::n"));
    EXPECT_EQ(as<ast::UsingFunctionStmt>(s[8])->member.str(), jex::string_t(u"*"));
    EXPECT_EQ(as<ast::UsingFunctionStmt>(s[9])->member.str(), jex::string_t(u"*"));
    EXPECT_EQ(as<ast::UsingFunctionStmt>(s[10])->member.str(), jex::string_t(u"f"));
    EXPECT_EQ(as<ast::UsingConstantStmt>(s[11])->member.str(), jex::string_t(u"*"));
    EXPECT_EQ(as<ast::UsingConstantStmt>(s[12])->member.str(), jex::string_t(u"*"));
}

TEST(ScriptParser, ObjectDeclarationsSpanTheirClassNameAndSeparators) {
    //                      0         1         2
    //                      0123456789012345678901234567
    Script script(q(u"Point p1 = a, p2 = b;\nP:s x(1, 2), y[3] << c, z { };"));
    ASSERT_TRUE(script.parse());
    ASSERT_EQ(script.statements().size(), 2u);
    const auto* points = as<ast::ObjectDeclStmt>(script.statements()[0]);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->objs.size(), 2u);
    const ast::AbstractObjectDecl& p1 = *std::get<0>(points->objs[0]);
    const ast::AbstractObjectDecl& p2 = *std::get<0>(points->objs[1]);
    // The first begins at the class name and ends after its comma; the last ends with the list.
    EXPECT_EQ(p1.range(), jex::compiler::common::SourceRange(jex::compiler::common::SourceLocation(0),
                                                             jex::compiler::common::SourceLocation(13)));
    EXPECT_EQ(p2.range(), jex::compiler::common::SourceRange(jex::compiler::common::SourceLocation(14),
                                                             jex::compiler::common::SourceLocation(20)));
    EXPECT_EQ(p1.className.str(), jex::string_t(u"Point"));
    EXPECT_EQ(p2.className.str(), jex::string_t(u"Point"));
    EXPECT_EQ(std::get<1>(points->objs[0]), ast::BinaryOperatorType::Assign);

    const auto* mixed = as<ast::ObjectDeclStmt>(script.statements()[1]);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->objs.size(), 3u);
    const auto* x = dynamic_cast<const ast::ObjectDecl*>(std::get<0>(mixed->objs[0]));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->subtype.str(), jex::string_t(u"s"));
    EXPECT_EQ(x->args.size(), 2u);
    // The argument range holds the parentheses.
    EXPECT_EQ(x->argRange, jex::compiler::common::SourceRange(jex::compiler::common::SourceLocation(27),
                                                              jex::compiler::common::SourceLocation(33)));
    const auto* y = dynamic_cast<const ast::ArrayObjectDecl*>(std::get<0>(mixed->objs[1]));
    ASSERT_TRUE(y);
    EXPECT_EQ(compact(y->count), "3");
    EXPECT_EQ(std::get<1>(mixed->objs[1]), ast::BinaryOperatorType::StreamLeft);
    EXPECT_EQ(std::get<1>(mixed->objs[2]), ast::BinaryOperatorType::None);
    EXPECT_TRUE(std::get<3>(mixed->objs[2]));
}

TEST(ScriptParser, ParseStackGrowsPastItsFirstTwoHundredEntries) {
    const int depth = 1000;
    Script script(QStringLiteral("x = ") + QString(depth, u'(') + QStringLiteral("-1") + QString(depth, u')') +
                  QStringLiteral(";"));
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(compact(as<ast::ExprStmt>(script.statements()[0])->expr), "(x = (-1))");
}

// ---------------------------------------------------------------------------------------
// Names

TEST(ScriptParser, EveryNameKeepsItsOwnSpellingAcrossRepeats) {
    // Names differing only in letter case, or only after the 16 units that the symbol hash
    // reads, are told apart; a backquoted name is its inner text. Three hundred more names,
    // each written twice, fill the parse's table of names past its first size.
    std::vector<std::pair<QString, std::string>> names = {
        {QStringLiteral("Abc"), "Abc"},
        {QStringLiteral("ABC"), "ABC"},
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("abcdefghijklmnopFirst"), "abcdefghijklmnopFirst"},
        {QStringLiteral("abcdefghijklmnopSecond"), "abcdefghijklmnopSecond"},
        {QStringLiteral("`odd name`"), "odd name"},
        {QStringLiteral("odd"), "odd"},
    };
    for (int i = 0; i < 300; ++i)
        names.emplace_back(QStringLiteral("n%1").arg(i), "n" + std::to_string(i));
    QString text;
    for (int round = 0; round < 2; ++round) {
        for (const auto& name : names)
            text += QStringLiteral("x = %1;\n").arg(name.first);
    }
    Script script(text);
    ASSERT_TRUE(script.parse());
    const auto& stmts = script.statements();
    ASSERT_EQ(stmts.size(), 2 * names.size());
    for (std::size_t i = 0; i < stmts.size(); ++i) {
        const auto* stmt = as<ast::ExprStmt>(stmts[i]);
        ASSERT_TRUE(stmt);
        EXPECT_EQ(compact(stmt->expr), "(x = " + names[i % names.size()].second + ")") << i;
    }
}

// ---------------------------------------------------------------------------------------
// Supplied semicolons

struct Completion {
    const char16_t* source;
    std::size_t statements; // 0: a syntax error
    ParserOption options = ParserOption::None;
};

void PrintTo(const Completion& c, std::ostream* os) {
    jex::test::printCaseName(os, c.source);
    if (c.options == ParserOption::CompatMode)
        *os << " (compatibility mode)";
}

class ScriptParserSemicolon : public testing::TestWithParam<Completion> {};

TEST_P(ScriptParserSemicolon, IsSuppliedOnlyAfterABlock) {
    const Completion& c = GetParam();
    Script script(q(c.source), c.options);
    if (c.statements == 0) {
        try {
            script.parse();
            ADD_FAILURE() << "accepted";
        } catch (const jex::jex_exception& e) {
            EXPECT_TRUE(Compiler::is_Syntax_SyntaxError(e)) << e.what();
        }
        return;
    }
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(script.statements().size(), c.statements);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserSemicolon,
    testing::Values(
        // A: an expression statement ending in a block.
        Completion{u"a = B { x = 1; } b = 2;", 2}, Completion{u"a = 1 + B { } c;", 2},
        Completion{u"-B { } c;", 2}, Completion{u"B { }", 1}, Completion{u"a = b c;", 0},
        Completion{u"a = B { }; c;", 2}, Completion{u"f() { } }", 0},
        // B: throw, in compatibility mode only.
        Completion{u"try { } catch { throw }", 1, ParserOption::CompatMode},
        Completion{u"try { } catch { throw e }", 1, ParserOption::CompatMode},
        Completion{u"try { } catch { throw }", 0}, Completion{u"throw e x = 1;", 0},
        // C: an object declaration whose last object has a block.
        Completion{u"Point p { x = 1; } q = 1;", 2}, Completion{u"Point a, b { } c;", 2},
        Completion{u"Point p = B { } q;", 0}, Completion{u"Point p q;", 0},
        // D: a variable whose initial value is a class name with a block.
        Completion{u"var a = B { } b;", 2}, Completion{u"var a, b = B { } c;", 2},
        Completion{u"var a = 1 + B { } b;", 0}, Completion{u"var a = 1 b;", 0},
        // At the end of the text.
        Completion{u"a = B { }", 1}, Completion{u"var a = B { }", 1}, Completion{u"Point p { }", 1}));

TEST(ScriptParser, SuppliedSemicolonEndsTheStatementAtItsBlock) {
    Script script(q(u"a = B { }   \n# comment\nb;"));
    ASSERT_TRUE(script.parse());
    ASSERT_EQ(script.statements().size(), 2u);
    EXPECT_EQ(script.statements()[0]->range().end().pos(), 9);
    EXPECT_EQ(script.statements()[1]->range().begin().pos(), 23);
}

// ---------------------------------------------------------------------------------------
// Words that are keywords only by their neighbours

TEST(ScriptParser, VarClassAndMixinAreNamesUnlessTheirNeighboursSayOtherwise) {
    Script script(q(u"var = 1; var.x = 2; class = 3; mixin = 4; var v; var w : int = 1, z;\n"
                    u"namespace n { mixin class M { } class C mixin M { mixin = 5; } }"));
    ASSERT_TRUE(script.parse());
    const ast::stmt_list_t& s = script.statements();
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(compact(as<ast::ExprStmt>(s[0])->expr), "(var = 1)");
    EXPECT_EQ(compact(as<ast::ExprStmt>(s[1])->expr), "((var.x) = 2)");
    EXPECT_EQ(compact(as<ast::ExprStmt>(s[2])->expr), "(class = 3)");
    EXPECT_EQ(compact(as<ast::ExprStmt>(s[3])->expr), "(mixin = 4)");
    EXPECT_EQ(as<ast::VariableDeclStmt>(s[4])->decls.size(), 1u);
    ASSERT_EQ(as<ast::VariableDeclStmt>(s[5])->decls.size(), 2u);
    EXPECT_EQ(as<ast::VariableDeclStmt>(s[5])->decls[0]->type.str(), jex::string_t(u"int"));
    const ast::NamespaceDecl& ns = *as<ast::NamespaceDeclStmt>(s[6])->decl;
    ASSERT_EQ(ns.classes.size(), 2u);
    EXPECT_EQ(ns.classes[0]->classType, jex5::Bytecode::ClassType::Mixin);
    ASSERT_EQ(ns.classes[1]->mixins.size(), 1u);
    EXPECT_EQ(ns.classes[1]->mixins[0].str(), jex::string_t(u"M"));
}

// ---------------------------------------------------------------------------------------
// Syntax errors

struct SyntaxCase {
    const char16_t* source;
    int line;
    int column;
    const char16_t* detail;
};

void PrintTo(const SyntaxCase& c, std::ostream* os) {
    jex::test::printCaseName(os, c.source);
}

class ScriptParserSyntaxError : public testing::TestWithParam<SyntaxCase> {};

TEST_P(ScriptParserSyntaxError, NamesTheTokenThePreviousOneAndThePosition) {
    const SyntaxCase& c = GetParam();
    const auto e = parseError(q(c.source));
    ASSERT_TRUE(e) << "no error";
    EXPECT_TRUE(Compiler::is_Syntax_SyntaxError(*e));
    EXPECT_EQ(e->message().q_str().toStdString(),
              errorText("Syntax_SyntaxError", c.line, c.column, q(c.detail)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserSyntaxError,
    testing::Values(
        SyntaxCase{u"a;\nb;\nx   }", 3, 5, u"不正な'}'です。 (シンボル \"x\"を処理中)[3, 5]"},
        SyntaxCase{u"}", 1, 1, u"不正な'}'です。 (ファイル先頭を処理中)[1, 1]"},
        SyntaxCase{u"  # note\n  )", 2, 3, u"不正な')'です。 (ファイル先頭を処理中)[2, 3]"},
        SyntaxCase{u"x = 1;\n@ y", 2, 1, u"不正なトークン \"@\"です。 (';'を処理中)[2, 1]"},
        SyntaxCase{u"x = ", 1, 5, u"不正なファイル終端です。 ('='を処理中)[1, 5]"},
        SyntaxCase{u"x \"a long text\";", 1, 3, u"不正な文字列\"a lon...\"です。 (シンボル \"x\"を処理中)[1, 3]"},
        SyntaxCase{u"class A { }", 1, 1, u"不正な'class'です。 (ファイル先頭を処理中)[1, 1]"},
        SyntaxCase{u"x = 1;\nconst K = 1;", 2, 1, u"不正な'const'です。 (';'を処理中)[2, 1]"},
        SyntaxCase{u"else x;", 1, 1, u"不正な'else'です。 (ファイル先頭を処理中)[1, 1]"},
        SyntaxCase{u"case 1:", 1, 1, u"不正な'case'です。 (ファイル先頭を処理中)[1, 1]"},
        SyntaxCase{u"try { }\nx;", 2, 1, u"不正なシンボル \"x\"です。 ('}'を処理中)[2, 1]"},
        SyntaxCase{u"try { } finally { } catch { }", 1, 21, u"不正な'catch'です。 ('}'を処理中)[1, 21]"},
        SyntaxCase{u"x = 1 y;", 1, 7, u"不正なシンボル \"y\"です。 ('1'を処理中)[1, 7]"},
        // A name in backquotes with nothing between them names nothing.
        SyntaxCase{u"var `` = 1;", 1, 5, u"不正なシンボル \"``\"です。 ('var'を処理中)[1, 5]"},
        SyntaxCase{u"x = a.``;", 1, 7, u"不正なシンボル \"``\"です。 ('.'を処理中)[1, 7]"}));

// ---------------------------------------------------------------------------------------
// Constructs the grammar accepts but rejects: each is reported at its own place.

struct Rejection {
    const char16_t* source;
    bool (*is)(const jex::jex_exception&);
    int line;
    int column;
};

void PrintTo(const Rejection& c, std::ostream* os) {
    jex::test::printCaseName(os, c.source);
}

class ScriptParserRejects : public testing::TestWithParam<Rejection> {};

TEST_P(ScriptParserRejects, WithItsCataloguedErrorAtTheConstruct) {
    const Rejection& r = GetParam();
    const auto e = parseError(q(r.source));
    ASSERT_TRUE(e) << "no error";
    EXPECT_TRUE(r.is(*e)) << e->what();
    const QString prefix = QStringLiteral("(file:///test/script.jex, %1, %2, ").arg(r.line).arg(r.column);
    EXPECT_TRUE(e->message().q_str().contains(prefix)) << e->message().q_str().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserRejects,
    testing::Values(
        Rejection{u"namespace n {\n  default const K = 1;\n}", &Compiler::is_Semantics_IllegalDefaultModifier, 2, 3},
        Rejection{u"namespace n {\n  default const $K = 1;\n}", &Compiler::is_Semantics_IllegalDefaultModifier, 2, 3},
        Rejection{u"namespace n { class A {\n  default const K = 1; } }", &Compiler::is_Semantics_IllegalDefaultModifier, 2, 3},
        Rejection{u"namespace n { class A {\n  static static function f() { } } }",
                  &Compiler::is_Semantics_IllegalStaticModifier, 2, 10},
        Rejection{u"namespace n { class A {\n  default static default property p { get { } } } }",
                  &Compiler::is_Semantics_IllegalDefaultModifier, 2, 18},
        Rejection{u"namespace n { class A {\n  public function f() { } } }",
                  &Compiler::is_Semantics_IllegalAccessModifier, 2, 3},
        Rejection{u"namespace n { class A {\n  static protected property p { get { } } } }",
                  &Compiler::is_Semantics_IllegalAccessModifier, 2, 10},
        Rejection{u"namespace n { class A {\n  private const K = 1; } }", &Compiler::is_Semantics_IllegalAccessModifier, 2, 3},
        Rejection{u"namespace n { class A {\n  property p { set(v) { } } } }",
                  &Compiler::is_Semantics_IllegalPropertyDeclaration, 2, 3},
        Rejection{u"namespace n { class A {\n  property p { get { } get() { } } } }",
                  &Compiler::is_Semantics_IllegalPropertyDeclaration, 2, 24},
        Rejection{u"namespace n { class A {\n  property p { get { } set(a) { } set(b) { } } } }",
                  &Compiler::is_Semantics_IllegalPropertyDeclaration, 2, 35},
        Rejection{u"namespace n { class A {\n  property p { got { } } } }",
                  &Compiler::is_Semantics_IllegalPropertyDeclaration, 2, 16},
        Rejection{u"namespace n { class A {\n  property p { get { } put(v) { } } } }",
                  &Compiler::is_Semantics_IllegalPropertyDeclaration, 2, 24}));

// ---------------------------------------------------------------------------------------
// Nesting depth: a script nests as deep as it is long, and folding, dumping and releasing
// the tree recurse along it.

constexpr int kMegabyte = 1 << 20;
// Far past the bound, yet quick to parse in a debug build: what the parser must shift before
// its first reduction is the whole text.
constexpr int kLong = 1 << 17;

// `unit` repeated until the text reaches `size`, between `head` and `tail`.
QString repeated(const QString& head, const QString& unit, const QString& tail, int size) {
    return head + unit.repeated(size / unit.size()) + tail;
}

struct DeepCase {
    const char* name;
    QString text;
};

std::vector<DeepCase> deepCases() {
    return {
        {"member chain", repeated(q(u"x = a"), q(u".b"), q(u";"), kMegabyte)},
        {"call chain", repeated(q(u"x = f"), q(u"()"), q(u";"), kMegabyte)},
        {"subscript chain", repeated(q(u"x = a"), q(u"[0]"), q(u";"), kMegabyte)},
        {"right-associative chain", repeated(QString(), q(u"a="), q(u"1;"), kLong)},
        {"unary chain", repeated(q(u"x = "), q(u"!"), q(u"a;"), kLong)},
        {"nested blocks", QString(kLong / 2, u'{') + QString(kLong / 2, u'}')},
        {"nested ifs", repeated(QString(), q(u"if(a)"), q(u"x;"), kLong)},
        {"else-if chain", repeated(QString(), q(u"if(a)x;else "), q(u"x;"), kLong)},
        {"nested lambdas", repeated(q(u"f = "), q(u"lambda(){return "), q(u"1"), kLong) +
                               q(u";}").repeated(kLong / 16) + u';'},
        {"bracketed operators", repeated(q(u"x = "), q(u"(a+"), q(u"a"), kLong) + QString(kLong / 3, u')') + u';'},
    };
}

TEST(ScriptParserNesting, DeepInputsAreRejectedWithTheCataloguedError) {
    for (const DeepCase& c : deepCases()) {
        SCOPED_TRACE(c.name);
        const auto e = parseError(c.text);
        ASSERT_TRUE(e) << "accepted";
        EXPECT_TRUE(Compiler::is_Syntax_NestingTooDeep(*e)) << e->what();
    }
}

TEST(ScriptParserNesting, LongFlatInputsAreNotDeep) {
    const struct {
        QString text;
        std::size_t statements;
    } cases[] = {
        {repeated(QString(), q(u"a;"), QString(), kLong), kLong / 2},
        // Brackets alone make no node.
        {q(u"x = ") + QString(kLong / 2, u'(') + u'1' + QString(kLong / 2, u')') + u';', 1},
        {repeated(q(u"x = f("), q(u"a,"), q(u"a);"), kLong), 1},
        // A left-associative chain of operators is no nesting.
        {repeated(q(u"x = "), q(u"a+"), q(u"a;"), kMegabyte), 1},
        {repeated(q(u"x = "), q(u"a<b*c-"), q(u"a;"), kMegabyte), 1},
        // Nor is one of short-circuit operators, alone or between bit operators.
        {repeated(q(u"x = "), q(u"a&&"), q(u"a;"), kMegabyte), 1},
        {repeated(q(u"x = "), q(u"a||b&&"), q(u"a;"), kMegabyte), 1},
        {repeated(q(u"x = "), q(u"a&b&&c|"), q(u"a;"), kMegabyte), 1},
    };
    for (const auto& c : cases) {
        Script script(c.text);
        ASSERT_TRUE(script.parse()) << c.text.left(20).toStdString();
        EXPECT_EQ(script.statements().size(), c.statements);
    }
}

// "a+(a+(...+a));" with k operands: k-1 operators, each over the next, under the assignment,
// the statement and the unit.
QString nested(int operands) {
    return q(u"\n\nx = ") + q(u"a+(").repeated(operands - 1) + u'a' + QString(operands - 1, u')') + u';';
}

// "a+a+...+a;" with k operands: a flat chain, however long.
QString chain(int operands) {
    return q(u"\n\nx = ") + q(u"a+").repeated(operands - 1) + q(u"a;");
}

TEST(ScriptParserNesting, TheDeepestAllowedTreeFoldsDumpsAndIsReleased) {
    // Depth operands + 3: the assignment, the statement and the unit above the operators.
    const int operands = static_cast<int>(jex5::Parser::MaxNestingDepth) - 3;
    {
        Script script(nested(operands));
        ASSERT_TRUE(script.parse());
        // Per operator its line and its operator line, then x, a, the statement and the unit.
        EXPECT_EQ(script.dump().count(u'\n'), (operands - 1) * 2 + 6);
    }
    const auto e = parseError(nested(operands + 1));
    ASSERT_TRUE(e);
    EXPECT_TRUE(Compiler::is_Syntax_NestingTooDeep(*e)) << e->what();
}

TEST(ScriptParserNesting, TheErrorStandsAtTheConstructThatGrewTooDeep) {
    // Built from the inside out, the first operator to pass the bound is the 2000th of the
    // 3999 from the outside, at its first operand.
    const auto e = parseError(nested(static_cast<int>(jex5::Parser::MaxNestingDepth) * 2));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message().q_str().toStdString(),
              errorText("Syntax_NestingTooDeep", 3, 5 + 3 * 1999, q(u"入れ子が深すぎます。(上限 2000)")).toStdString());
}

// A flat chain of operands as many as the bound allows levels: folded, dumped and released
// link by link.
TEST(ScriptParserNesting, AFlatChainAsLongAsTheBoundIsNoNesting) {
    const int operands = static_cast<int>(jex5::Parser::MaxNestingDepth);
    Script script(chain(operands));
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(script.dump().count(u'\n'), (operands - 1) * 2 + 6);
}

TEST(ScriptParserNesting, DeepTreesAreReleasedWhenALaterErrorStopsTheParse) {
    const QString text = nested(static_cast<int>(jex5::Parser::MaxNestingDepth) - 3) + q(u"\n}");
    const auto e = parseError(text);
    ASSERT_TRUE(e);
    EXPECT_TRUE(Compiler::is_Syntax_SyntaxError(*e)) << e->what();
}

// ---------------------------------------------------------------------------------------
// Comments in the code-completion document

TEST(ScriptParserComments, ReachTheCodeCompletionDocument) {
    const QString text = q(u"# head\nvar v = 1; /* after v */\nf(v); # call\n/* tail */");
    Script script(text, ParserOption::None, true);
    ASSERT_TRUE(script.parse());
    EXPECT_EQ(script.context().exportCodeCompletionText().toStdString(),
              std::string("<?xml version='1.0'?>\n"
                          "<jex><comment># head</comment>\n"
                          "var <var name=\"v\">v = 1</var>; <comment>/* after v */</comment>\n"
                          "f(v); <comment># call</comment>\n"
                          "<comment>/* tail */</comment></jex>"));
    const QDomDocument doc = script.context().exportCodeCompletionInfo();
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("comment")).size(), 4);
    EXPECT_EQ(doc.documentElement().text(), text);
}

TEST(ScriptParserComments, AreNotCollectedWithoutMetaInformation) {
    Script script(q(u"# c\nx = 1; /* d */"));
    ASSERT_TRUE(script.parse());
    EXPECT_TRUE(script.context().metaInfoList().empty());
    EXPECT_TRUE(script.context().exportCodeCompletionText().isNull());
}

} // namespace
