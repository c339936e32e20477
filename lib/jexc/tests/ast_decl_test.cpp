#include "ast_tree_fixture.h"

#include "support/fatal_log.h"

#include <jexc/jex5/annotation.h>

#include <gtest/gtest.h>

namespace {

using jex::Primitive;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::jex5::Annotation;
using jex::compiler::jex5::Bytecode;
using jex::compiler::jex5::Modifiers;
using jex::compiler::jex5::qname_id_t;
using jex::compiler::jex5::symbol_with_loc_t;
using jex::compiler::jex5::TypeInfo;
using jex::compiler::jex5::varargs_type_info_tag;
using jex::compiler::jex5::variable_id_t;
using namespace jex::compiler::jex5::ast;
using namespace jex::compiler::jex5::ast::test;
namespace errors = jex::exceptions::Compiler;
using Op = BinaryOperatorType;

class DeclTest : public TreeTest {
protected:
    MethodDecl* method(const SourceRange& range, const char16_t* methodName,
                                       BlockStmt* body, const params_t& params = {}) {
        return make<MethodDecl>(range, annotation_ids_t(), symbol(methodName), Bytecode::NodeType::Single, Modifiers(),
                                TypeInfo(), params, body);
    }
    ClassDecl* klass(const SourceRange& range, const char16_t* className,
                                     std::vector<MethodDecl*> methods,
                                     Bytecode::ClassType type = Bytecode::ClassType::Normal,
                                     qname_id_t superName = {}, symbol_t superSubtype = {},
                                     std::vector<qname_id_t> mixins = {}, annotation_ids_t annotations = {}) {
        ClassDecl::DeclParts parts;
        parts.methods = std::move(methods);
        return make<ClassDecl>(range, std::move(annotations), type, symbol(className), std::move(superName),
                               std::move(superSubtype), std::move(mixins), std::move(parts));
    }
    NamespaceDecl* ns(const SourceRange& range, qname_id_t nsName, NamespaceDecl::DeclParts parts,
                                      bool package = false, annotation_ids_t annotations = {}) {
        return make<NamespaceDecl>(range, std::move(annotations), std::move(nsName), package, std::move(parts));
    }
    NamespaceDecl* ns(const SourceRange& range, qname_id_t nsName, std::vector<ClassDecl*> classes) {
        NamespaceDecl::DeclParts parts;
        parts.classes = std::move(classes);
        return ns(range, std::move(nsName), std::move(parts));
    }
    NamespaceDeclStmt* nsStmt(NamespaceDecl* decl) {
        return make<NamespaceDeclStmt>(std::move(decl));
    }
    FunctionDecl* function(const SourceRange& range, const char16_t* functionName,
                                           BlockStmt* body, const params_t& params = {},
                                           std::vector<FunctionDecl::Capture> captures = {}) {
        return make<FunctionDecl>(range, annotation_ids_t(), symbol(functionName), false, TypeInfo(),
                                  std::move(captures), params, body);
    }
    param_t param(int line, const char16_t* text, TypeInfo type = {}, int nth = 0) {
        return param_t(symbol(text), at(line, text, nth), std::move(type));
    }
    annotation_ids_t annotation(const char16_t* annotationName) {
        Annotation a;
        a.setName(symbol(annotationName));
        return {context().regAnnotation(a)};
    }

    // The implicit super constructor call at the front of a constructor's body.
    static const SuperReference* implicitSuper(const MethodDecl& method) {
        const auto* stmt = dynamic_cast<const ExprStmt*>(method.section->body().front());
        const auto* callExpr = stmt ? dynamic_cast<const CallFunction*>(stmt->expr) : nullptr;
        return callExpr && callExpr->args.empty() ? dynamic_cast<const SuperReference*>(callExpr->target)
                                                  : nullptr;
    }
};

// --- constructors ---

TEST_F(DeclTest, MethodsNamedLikeTheirClassBecomeConstructorsWithASuperCall) {
    load(u"namespace a::b {\n"
         u"  class Form extends Base : impl mixin A, B {\n"
         u"    function FORM() { var q = 1; }\n"
         u"    function other() { }\n"
         u"  }\n"
         u"  mixin class M { function m() { } }\n"
         u"  class S { function S() { super(1); } }\n"
         u"  class L { function l() { var f = lambda() { super(); }; } }\n"
         u"}\n",
         true);
    auto firstStmt = varStmt(var(3, u"q", integer(3, u"1", 1)));
    auto formCtor = method(span(at(3, u"function"), at(3, u"}")), u"FORM", block(at(3, u"{"), at(3, u"}"), {firstStmt}));
    auto other = method(span(at(4, u"function"), at(4, u"}")), u"other", block(at(4, u"{"), at(4, u"}")));
    auto form = klass(span(at(2, u"class"), at(5, u"}")), u"Form", {formCtor, other}, Bytecode::ClassType::Normal,
                      qname({symbol(u"Base")}), symbol(u"impl"), {qname({symbol(u"A")}), qname({symbol(u"B")})});

    auto mixinCtor = method(span(at(6, u"function"), at(6, u"}")), u"m", block(at(6, u"{", 1), at(6, u"}")));
    auto mixin = klass(span(at(6, u"mixin"), at(6, u"}", 1)), u"M", {mixinCtor}, Bytecode::ClassType::Mixin);

    auto explicitSuper = make<SuperReference>(at(7, u"super"), symbol_t());
    auto sCtor = method(span(at(7, u"function"), at(7, u"}")), u"S",
                        block(at(7, u"{", 1), at(7, u"}"),
                              {exprStmt(call(explicitSuper, {{integer(7, u"1", 1), false}}))}));
    auto s = klass(span(at(7, u"class"), at(7, u"}", 1)), u"S", {sCtor});

    auto lambdaBody = block(at(8, u"{", 2), at(8, u"}"),
                            {exprStmt(call(make<SuperReference>(at(8, u"super"), symbol_t())))});
    auto lambda = make<NewLambda>(span(at(8, u"lambda"), at(8, u"}")),
                                  function(span(at(8, u"lambda"), at(8, u"}")), u"<lambda>", lambdaBody));
    auto lCtor = method(span(at(8, u"function"), at(8, u"}", 1)), u"l",
                        block(at(8, u"{", 1), at(8, u"}", 1), {varStmt(var(8, u"f", lambda, {}, 1))}));
    auto l = klass(span(at(8, u"class"), at(8, u"}", 2)), u"L", {lCtor});

    auto root = unit({nsStmt(ns(span(at(1, u"namespace"), at(9, u"}")), qname({symbol(u"a"), symbol(u"b")}),
                                {form, mixin, s, l}))});
    root->fold();

    EXPECT_EQ(form->fullName.str(), string_t(u"::a::b::Form"));
    EXPECT_EQ(formCtor->name.str(), string_t(u"<init>")) << "letter case plays no part";
    EXPECT_EQ(other->name.str(), string_t(u"other"));
    EXPECT_EQ(other->section->body().size(), 0u) << "only constructors get the call";

    // Form(): the call stands first, the reference at the first statement's begin.
    ASSERT_EQ(formCtor->section->body().size(), 2u);
    const SuperReference* super = implicitSuper(*formCtor);
    ASSERT_NE(super, nullptr);
    EXPECT_EQ(super->range(), SourceRange(firstStmt->position(), firstStmt->position()));
    EXPECT_EQ(formCtor->section->body().front()->range(), SourceRange(formCtor->position(), formCtor->position()));
    EXPECT_EQ(super->sym.str(), string_t(u"<init>"));
    EXPECT_EQ(super->ownerName.str(), string_t(u"::a::b::Form"));
    EXPECT_TRUE(formCtor->superInitCalled);

    // An empty constructor of a mixin gets it at the method's begin.
    ASSERT_EQ(mixinCtor->section->body().size(), 1u);
    ASSERT_NE(implicitSuper(*mixinCtor), nullptr);
    EXPECT_EQ(implicitSuper(*mixinCtor)->position(), mixinCtor->position());

    // A constructor that calls super itself gets none; a super call inside a lambda does
    // not count.
    EXPECT_EQ(sCtor->section->body().size(), 1u);
    EXPECT_TRUE(sCtor->superInitCalled);
    EXPECT_EQ(lCtor->section->body().size(), 2u);
    EXPECT_NE(implicitSuper(*lCtor), nullptr);

    const auto methods = records(u"method");
    ASSERT_EQ(methods.size(), 5u);
    EXPECT_EQ(attr(methods[0], u"name"), QStringLiteral("<init>"));
    EXPECT_EQ(attr(methods[0], u"static"), QStringLiteral("0"));
    EXPECT_EQ(attr(methods[1], u"name"), QStringLiteral("other"));
    const auto classes = records(u"class");
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(attr(classes[0], u"name"), QStringLiteral("Form"));
    EXPECT_EQ(attr(classes[0], u"full_name"), QStringLiteral("::a::b::Form"));
    EXPECT_EQ(attr(classes[0], u"super_name"), QStringLiteral("Base"));
    EXPECT_EQ(attr(classes[1], u"super_name"), QStringLiteral("<none>"));
    EXPECT_EQ(methods[0]->parent(), classes[0]);

    const QStringList formDump = dump(*form);
    EXPECT_EQ(formDump.mid(0, 5), lines({"class Form", "~ extends Base : impl", "~ mixin A, B", "~method <init>", "~~body"}));
    EXPECT_EQ(dump(*mixin).at(0), QStringLiteral("mixin class M"));
}

TEST_F(DeclTest, ParameterPackMustBeTheLastParameter) {
    load(u"function f(a..., b) { }\n"
         u"function g(a, b...) { }\n");
    try {
        method(span(at(1, u"function"), at(1, u"}")), u"f", block(at(1, u"{"), at(1, u"}")),
               {param(1, u"a", TypeInfo(varargs_type_info_tag{})), param(1, u"b")});
        ADD_FAILURE() << "a parameter after a pack was accepted";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_IllegalParameterPackSpecification(e));
        EXPECT_EQ(e.message(), errorText("Semantics_IllegalParameterPackSpecification", at(1, u"b")));
    }
    EXPECT_THROW(function(span(at(1, u"function"), at(1, u"}")), u"f", block(at(1, u"{"), at(1, u"}")),
                          {param(1, u"a", TypeInfo(varargs_type_info_tag{})), param(1, u"b")}),
                 jex::jex_exception);
    auto g = function(span(at(2, u"function"), at(2, u"}")), u"g", block(at(2, u"{"), at(2, u"}")),
                      {param(2, u"a"), param(2, u"b", TypeInfo(varargs_type_info_tag{}))});
    EXPECT_EQ(g->section->resolver()->paramList().size(), 2u);
}

// --- namespaces and classes ---

TEST_F(DeclTest, NamespacesAndPackagesCompleteTheirFullNames) {
    load(u"namespace a { namespace ::x { } class C { } }\n"
         u"package p::q { }\n",
         true);
    auto package = ns(at(2, u"package p::q { }"), qname({symbol(u"p"), symbol(u"q")}), {}, true);
    auto inner = ns(at(1, u"namespace ::x { }"), qname({symbol(u"x")}, false), NamespaceDecl::DeclParts{});
    auto c = klass(at(1, u"class C { }"), u"C", {});
    NamespaceDecl::DeclParts parts;
    parts.namespaces = {inner};
    parts.classes = {c};
    auto outer = ns(span(at(1, u"namespace"), at(1, u"}", 2)), qname({symbol(u"a")}), std::move(parts));
    auto root = unit({nsStmt(outer), nsStmt(package)});

    // A package brings itself into use: a using statement with an empty name, at its begin.
    ASSERT_EQ(package->section->body().size(), 1u);
    const auto* implicitUsing = dynamic_cast<const UsingNamespaceStmt*>(package->section->body().back());
    ASSERT_NE(implicitUsing, nullptr);
    EXPECT_TRUE(implicitUsing->name.empty());
    EXPECT_EQ(implicitUsing->range(), SourceRange(package->position(), package->position()));
    EXPECT_TRUE(outer->section->body().empty());

    root->fold();
    EXPECT_EQ(package->fullName.str(), string_t(u"::p::q"));
    EXPECT_EQ(outer->fullName.str(), string_t(u"::a"));
    EXPECT_EQ(inner->fullName.str(), string_t(u"::a::x"));
    EXPECT_EQ(c->fullName.str(), string_t(u"::a::C"));

    const auto packages = records(u"package");
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(attr(packages[0], u"name"), QStringLiteral("p::q"));
    EXPECT_EQ(attr(packages[0], u"full_name"), QStringLiteral("::p::q"));
    const auto namespaces = records(u"namespace");
    ASSERT_EQ(namespaces.size(), 2u);
    EXPECT_EQ(attr(namespaces[0], u"name"), QStringLiteral("a"));
    EXPECT_EQ(attr(namespaces[1], u"name"), QStringLiteral("::x"));
    EXPECT_EQ(attr(namespaces[1], u"full_name"), QStringLiteral("::a::x"));
    EXPECT_EQ(namespaces[1]->parent(), namespaces[0]);
    // The package's using statement makes an (empty, so unattached) record of its own.
    EXPECT_EQ(records(u"using").size(), 1u);
    EXPECT_EQ(records(u"using")[0]->parent(), nullptr);

    const auto& root0 = context().metaInfoList().front();
    EXPECT_EQ(root0->tag(), symbol(u"jex"));
    EXPECT_EQ(root0->range(), mHolder->range()) << "the root spans the whole source";

    EXPECT_EQ(dump(*outer), lines({"namespace a", "~namespace ::x", "~~body", "~~~body", "~class C", "~~body",
                                   "~~~body", "~body", "~~body"}));
}

// A package that opens the source: its implicit using statement stands at offset 0.
TEST_F(DeclTest, PackageAtTheStartOfTheSource) {
    load(u"package p { }\n", true);
    auto package = ns(at(1, u"package p { }"), qname({symbol(u"p")}), {}, true);
    unit({nsStmt(package)})->fold();
    EXPECT_EQ(package->section->body().back()->range(), SourceRange(SourceLocation(0), SourceLocation(0)));
    EXPECT_EQ(records(u"package").size(), 1u);
}

// A second class of one full name in a unit is a located error, whatever its letter case
// and wherever the namespace is opened again; the same name in another namespace is fine.
TEST_F(DeclTest, ClassDeclaredTwiceIsACompileError) {
    load(u"namespace a { class C { } }\n"
         u"namespace b { class C { } }\n"
         u"namespace a { class c { } }\n");
    auto first = klass(at(1, u"class C { }"), u"C", {});
    auto other = klass(at(2, u"class C { }"), u"C", {});
    auto again = klass(at(3, u"class c { }"), u"c", {});
    auto root = unit({nsStmt(ns(at(1, u"namespace a { class C { } }"), qname({symbol(u"a")}), {first})),
                      nsStmt(ns(at(2, u"namespace b { class C { } }"), qname({symbol(u"b")}), {other})),
                      nsStmt(ns(at(3, u"namespace a { class c { } }"), qname({symbol(u"a")}), {again}))});
    try {
        root->fold();
        ADD_FAILURE() << "the second class a::c was accepted";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_DuplicatedClassDeclaration(e));
        EXPECT_EQ(e.message(), errorText("Semantics_DuplicatedClassDeclaration", at(3, u"class"), "::a::c"));
    }
    EXPECT_EQ(other->fullName.str(), string_t(u"::b::C"));
}

TEST_F(DeclTest, AnnotationsMustFitTheirDeclaration) {
    load(u"@mock namespace a { }\n"
         u"@comment namespace b { @comment class C { } }\n");
    auto bad = ns(at(1, u"@mock namespace a { }"), qname({symbol(u"a")}), {}, false, annotation(u"@mock"));
    try {
        unit({nsStmt(bad)})->fold();
        ADD_FAILURE() << "@mock on a namespace was accepted";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_IllegalAnnotationModifier(e));
        EXPECT_EQ(e.message(), errorText("Semantics_IllegalAnnotationModifier", at(1, u"@mock")));
        EXPECT_TRUE(bad->fullName.empty()) << "nothing of the declaration is folded";
    }
    auto c = klass(at(2, u"@comment class C { }"), u"C", {}, Bytecode::ClassType::Normal, {}, {}, {},
                   annotation(u"@comment"));
    NamespaceDecl::DeclParts parts;
    parts.classes = {c};
    auto good = ns(at(2, u"@comment namespace b { @comment class C { } }"), qname({symbol(u"b")}), std::move(parts),
                   false, annotation(u"@comment"));
    EXPECT_EQ(good->annotations, c->annotations) << "equal annotations share one id";
    unit({nsStmt(good)})->fold();
    EXPECT_EQ(c->fullName.str(), string_t(u"::b::C"));
    EXPECT_EQ(dump(*good).mid(0, 2), lines({"@comment", "namespace b"}));
}

TEST_F(DeclTest, SuperOutsideAClassIsAnError) {
    load(u"super();\n");
    auto ref = make<SuperReference>(at(1, u"super"), symbol_t());
    try {
        unit({exprStmt(call(ref))})->fold();
        ADD_FAILURE() << "super in the main section was accepted";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(errors::is_Semantics_IllegalSuperOperator(e));
        EXPECT_EQ(e.message(), errorText("Semantics_IllegalSuperOperator", at(1, u"super")));
    }
}

// --- members ---

TEST_F(DeclTest, PropertyAccessorsCaptureThePropertyVariables) {
    load(u"namespace n { class C {\n"
         u"  static property p : int { var v = 1; var w; get { } set(x) { } }\n"
         u"  property r { get { } }\n"
         u"} }\n",
         true);
    PropertyDecl::Part full;
    full.getter = block(at(2, u"{", 1), at(2, u"}"));
    full.setter = block(at(2, u"{", 2), at(2, u"}", 1));
    full.setterValue = {symbol(u"x"), at(2, u"x")};
    VariablePart v;
    v.range = at(2, u"v = 1");
    v.name = symbol_with_loc_t(symbol(u"v"), at(2, u"v = 1").begin());
    v.initValue = integer(2, u"1", 1);
    VariablePart w;
    w.range = at(2, u"w");
    w.name = symbol_with_loc_t(symbol(u"w"), at(2, u"w").begin());
    full.variables = {v, w};
    Modifiers isStatic;
    isStatic.setStatic(true);
    auto p = make<PropertyDecl>(at(2, u"static property p : int { var v = 1; var w; get { } set(x) { } }"),
                                annotation_ids_t(), symbol(u"p"), Bytecode::NodeType::Single, isStatic,
                                TypeInfo(qname({symbol(u"int")}), false), std::move(full));
    PropertyDecl::Part getterOnly;
    getterOnly.getter = block(at(3, u"{"), at(3, u"}"));
    auto r = make<PropertyDecl>(at(3, u"property r { get { } }"), annotation_ids_t(), symbol(u"r"),
                                Bytecode::NodeType::Single, Modifiers(), TypeInfo(), std::move(getterOnly));

    for (const auto& section : {p->getter, p->setter}) {
        const auto& captured = section->resolver()->capturedList();
        ASSERT_EQ(captured.size(), 2u);
        EXPECT_EQ(captured[0].name, symbol(u"v"));
        EXPECT_EQ(captured[1].name, symbol(u"w"));
    }
    ASSERT_EQ(p->setter->resolver()->paramList().size(), 1u);
    EXPECT_EQ(p->setter->resolver()->paramList()[0].name, symbol(u"x"));
    EXPECT_EQ(p->setter->resolver()->paramList()[0].varId, variable_id_t(2));
    EXPECT_EQ(r->setter, nullptr);

    ClassDecl::DeclParts parts;
    parts.properties = {p, r};
    parts.stmts = {make<PropertyInitStmt>(p), make<PropertyInitStmt>(r)};
    auto c = make<ClassDecl>(span(at(1, u"class"), at(4, u"}")), annotation_ids_t(), Bytecode::ClassType::Normal,
                             symbol(u"C"), qname_id_t(), symbol_t(), std::vector<qname_id_t>(), std::move(parts));
    EXPECT_EQ(p->ownerClass, c);
    // The static property's own variables start in a section of their own, the instance
    // property's in the body.
    ASSERT_EQ(c->section->body().size(), 1u);
    EXPECT_EQ(dump(*c->section->body()[0]), lines({"property init : .r"}));
    ASSERT_EQ(c->staticInits.size(), 1u);
    EXPECT_EQ(c->staticInits[0].property, 0u);
    EXPECT_EQ(c->staticInits[0].section->sectionType(), Bytecode::SectionType::PropertyInit);
    EXPECT_EQ(&c->staticInits[0].section->owner(), p);
    ASSERT_EQ(c->staticInits[0].section->body().size(), 1u);
    EXPECT_EQ(dump(*c->staticInits[0].section->body()[0]), lines({"property init : .p"}));
    unit({nsStmt(ns(span(at(1, u"namespace"), at(4, u"}", 1)), qname({symbol(u"n")}), {c}))})->fold();

    const auto properties = records(u"property");
    ASSERT_EQ(properties.size(), 2u);
    const char* const expected[][5] = {{"p", "int", "1", "1", "1"}, {"r", "<none>", "0", "1", "0"}};
    for (std::size_t i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(attr(properties[i], u"name"), QLatin1String(expected[i][0]));
        EXPECT_EQ(attr(properties[i], u"propType"), QLatin1String(expected[i][1]));
        EXPECT_EQ(attr(properties[i], u"static"), QLatin1String(expected[i][2]));
        EXPECT_EQ(attr(properties[i], u"readable"), QLatin1String(expected[i][3]));
        EXPECT_EQ(attr(properties[i], u"writable"), QLatin1String(expected[i][4]));
    }
    // The initialisation statements' records never reach the document.
    const auto inits = records(u"propInit");
    ASSERT_EQ(inits.size(), 2u);
    for (const auto& [begin, child] : records(u"class")[0]->children()) {
        EXPECT_NE(child, inits[0]) << begin.pos();
        EXPECT_NE(child, inits[1]) << begin.pos();
    }
    EXPECT_EQ(v.initValue->resultInfo.kind, ValueKind::Literal) << "folded in the property's own section";
    const QDomDocument doc = context().exportCodeCompletionInfo();
    EXPECT_EQ(doc.documentElement().text(), mHolder->substr_q(mHolder->range()));
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("property")).size(), 2);
    EXPECT_EQ(doc.elementsByTagName(QStringLiteral("propInit")).size(), 0);

    EXPECT_EQ(dump(*c->section->body()[0]), lines({"property init : ::n::C.r"}));
    EXPECT_EQ(dump(*c->staticInits[0].section->body()[0]), lines({"property init : ::n::C.p"}));
    EXPECT_EQ(dump(*p), lines({"staticproperty p", "~var @v", "~~(integer)'1'", "~var @w", "~getter",
                               "~~captured variables", "~~~v", "~~~w", "~~body", "~setter", "~~captured variables",
                               "~~~v", "~~~w", "~~params", "~~~x", "~~body"}));
}

// --- functions and variables ---

TEST_F(DeclTest, FunctionVariablesNumberCapturesThenParametersThenLocals) {
    load(u"var outer = 1;\n"
         u"var fn = lambda[ca = outer, cb](p1, p2) { var loc = p1; };\n");
    auto local = var(2, u"loc", name(2, u"p1", 1));
    auto body = block(at(2, u"{"), at(2, u"}"), {varStmt(local)});
    auto captureInit = name(2, u"outer");
    std::vector<FunctionDecl::Capture> captures;
    captures.emplace_back(param(2, u"ca"), captureInit);
    captures.emplace_back(param(2, u"cb"), nullptr);
    auto fn = function(span(at(2, u"lambda"), at(2, u"}")), u"<lambda>", body, {param(2, u"p1"), param(2, u"p2")},
                       std::move(captures));
    auto root = unit({varStmt(var(1, u"outer", integer(1, u"1", 1))),
                      varStmt(var(2, u"fn", make<NewLambda>(fn->range(), fn)))});
    root->fold();

    const auto& resolver = *fn->section->resolver();
    ASSERT_EQ(resolver.capturedList().size(), 2u);
    EXPECT_EQ(resolver.capturedList()[0].varId, variable_id_t(0));
    EXPECT_EQ(resolver.capturedList()[1].varId, variable_id_t(1));
    EXPECT_EQ(resolver.paramList()[0].varId, variable_id_t(2));
    EXPECT_EQ(resolver.paramList()[1].varId, variable_id_t(3));
    EXPECT_EQ(local->varId, variable_id_t(4));
    EXPECT_EQ(local->initValue->resultInfo.varId, variable_id_t(2)) << "x = a reads the parameter";
    EXPECT_EQ(captureInit->resultInfo.varId, variable_id_t(0)) << "capture values are read where the lambda is made";
    EXPECT_EQ(fn->section->sectionType(), Bytecode::SectionType::Lambda);
    EXPECT_FALSE(fn->direct) << "a lambda is never direct";
    EXPECT_EQ(dump(*fn).mid(0, 6), lines({"function", "~name", "~~<lambda>", "~capture initExprs", "~~@outer", "~~<>"}));
}

TEST_F(DeclTest, InitialValueReadsTheOlderVariableOfTheSameName) {
    load(u"function f(x) { var x = x + 1; }\n");
    auto local = var(1, u"x", binary(Op::Add, name(1, u"x", 2), integer(1, u"1", 1)), {}, 1);
    auto f = function(span(at(1, u"function"), at(1, u"}")), u"f", block(at(1, u"{"), at(1, u"}"), {varStmt(local)}),
                      {param(1, u"x")});
    unit({make<FunctionDeclStmt>(f)})->fold();
    const auto* sum = dynamic_cast<const BinaryOperator*>(local->initValue);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->lhs->resultInfo.varId, variable_id_t(0));
    EXPECT_EQ(local->varId, variable_id_t(1));
}

// Functions declared at the top of a section or in plain blocks are direct, inside an if
// statement not; so are objects declared at the top or in an object's body, a new object never.
TEST_F(DeclTest, DirectDeclarations) {
    load(u"function top() { }\n"
         u"{ function nested() { } }\n"
         u"if (c) function cond() { }\n"
         u"Point p { Point q; }\n"
         u"new Point();\n",
         true);
    auto top = function(at(1, u"function top() { }"), u"top", block(at(1, u"{"), at(1, u"}")));
    auto nested = function(at(2, u"function nested() { }"), u"nested", block(at(2, u"{", 1), at(2, u"}")));
    auto inIf = function(at(3, u"function cond() { }"), u"cond", block(at(3, u"{"), at(3, u"}")));
    auto point = [&](const SourceRange& range, const char16_t* objectName) {
        return make<ObjectDecl>(range, qname({symbol(u"Point")}), symbol_t(), symbol_t(), ArgumentList(),
                                SourceRange(), symbol(objectName));
    };
    auto q = point(at(4, u"Point q"), u"q");
    auto qStmt = make<ObjectDeclStmt>(at(4, u"Point q;"), std::vector<ObjectDeclStmt::Part>{{q, Op::None, nullptr, nullptr}});
    auto p = point(at(4, u"Point p { Point q; }"), u"p");
    auto pStmt = make<ObjectDeclStmt>(at(4, u"Point p { Point q; }"),
                                      std::vector<ObjectDeclStmt::Part>{{p, Op::None, nullptr, block(at(4, u"{"), at(4, u"}"), {qStmt})}});
    auto anonymous = make<ObjectDecl>(at(5, u"Point()"), qname({symbol(u"Point")}), symbol_t(), symbol_t(),
                                      ArgumentList(), at(5, u"()"), symbol_t());
    auto root = unit({make<FunctionDeclStmt>(top), block(at(2, u"{"), at(2, u"}", 1), {make<FunctionDeclStmt>(nested)}),
                      make<IfStmt>(at(3, u"if (c) function cond() { }"), cond(name(3, u"c")), make<FunctionDeclStmt>(inIf),
                                   nullptr),
                      pStmt, exprStmt(make<NewObject>(at(5, u"new Point()"), anonymous))});
    root->fold();
    EXPECT_TRUE(top->direct);
    EXPECT_TRUE(nested->direct);
    EXPECT_FALSE(inIf->direct);
    EXPECT_TRUE(p->direct);
    EXPECT_TRUE(q->direct);
    EXPECT_FALSE(anonymous->direct);
    EXPECT_EQ(dump(*top).mid(0, 3), lines({"function [direct]", "~name", "~~top"}));

    const auto functions = records(u"function");
    ASSERT_EQ(functions.size(), 3u);
    EXPECT_EQ(attr(functions[0], u"name"), QStringLiteral("top"));
    EXPECT_EQ(attr(functions[0], u"returnType"), QStringLiteral("<none>"));
    EXPECT_EQ(records(u"object").size(), 2u) << "a new object makes no record";
}

TEST_F(DeclTest, ObjectDeclarationRecordsAndDumps) {
    load(u"Point:big(mode) p(1, 2), arr[n + 1];\n", true);
    auto p = make<ObjectDecl>(at(1, u"Point:big(mode) p(1, 2)"), qname({symbol(u"Point")}), symbol(u"big"),
                              symbol(u"mode"), ArgumentList{{integer(1, u"1", 1), false}, {name(1, u"n", 1), true}},
                              at(1, u"(1, 2)"), symbol(u"p"));
    auto count = binary(Op::Add, name(1, u"n", 1), integer(1, u"1", 1, 1));
    auto arr = make<ArrayObjectDecl>(at(1, u"arr[n + 1]"), qname({symbol(u"Point")}), symbol(u"big"), symbol_t(),
                                     count, symbol(u"arr"));
    auto stmt = make<ObjectDeclStmt>(at(1, u"Point:big(mode) p(1, 2), arr[n + 1];"),
                                     std::vector<ObjectDeclStmt::Part>{{p, Op::None, nullptr, nullptr},
                                                                       {arr, Op::None, nullptr, nullptr}});
    EXPECT_EQ(dump(*p), lines({"object", "~type", "~~Point : big", "~mode", "~~mode", "~name", "~~p", "~arg1",
                               "~~(integer)'1'", "~arg2 (packed)", "~~@n"}));
    EXPECT_EQ(dump(*arr), lines({"object[]", "~type", "~~Point : big", "~name", "~~arr", "~[]", "~~+", "~~~@n",
                                 "~~~(integer)'1'"}));
    unit({stmt})->fold();
    const auto objects = records(u"object");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(attr(objects[0], u"initArgs"), QStringLiteral("1, 2"));
    EXPECT_EQ(attr(objects[0], u"subtype"), QStringLiteral("big"));
    EXPECT_EQ(attr(objects[0], u"hasExpr"), QStringLiteral("<none>"));
    EXPECT_EQ(attr(objects[1], u"initSubsc"), QStringLiteral("n + 1"));
    EXPECT_EQ(attr(objects[1], u"initArgs"), QStringLiteral("<none>"));
}

TEST_F(DeclTest, NamespaceConstants) {
    for (const bool meta : {true, false}) {
        load(u"namespace n { const $k = 1; const k = 2; }\n", meta);
        auto dollar = make<NamespaceConstantDecl>(at(1, u"const $k = 1;"), annotation_ids_t(), symbol(u"$k"),
                                                  integer(1, u"1", 1));
        auto plain = make<NamespaceConstantDecl>(at(1, u"const k = 2;"), annotation_ids_t(), symbol(u"k"),
                                                 integer(1, u"2", 2));
        NamespaceDecl::DeclParts parts;
        parts.constants = {dollar, plain};
        auto decl = ns(at(1, u"namespace n { const $k = 1; const k = 2; }"), qname({symbol(u"n")}), std::move(parts));
        EXPECT_EQ(dollar->ownerNamespace, decl);
        unit({nsStmt(decl)})->fold();
        EXPECT_EQ(records(u"dollar_const").size(), meta ? 1u : 0u);
        EXPECT_EQ(records(u"namespace_const").size(), meta ? 1u : 0u);
        EXPECT_EQ(dump(*plain), lines({"const k = ", "~initValue", "~~body", "~~~return", "~~~~(integer)'2'"}));
    }
}

TEST_F(DeclTest, UnitDumpsItsMainSection) {
    load(u"# comment\nbreak;\nfunction f() { }\n");
    auto f = function(at(3, u"function f() { }"), u"f", block(at(3, u"{"), at(3, u"}")));
    auto root = unit({make<BreakStmt>(at(2, u"break;")), make<FunctionDeclStmt>(f)});
    EXPECT_EQ(dump(*root), lines({"main", "~body", "~~break", "~~def function", "~~~function", "~~~~name", "~~~~~f",
                                  "~~~~body", "~~~~~body"}));
    EXPECT_EQ(root->section->body()[1]->range(), f->range()) << "the statement stands where its declaration does";
}

TEST_F(DeclTest, BrokenDeclarationsAreFatal) {
    load(u"namespace n { class C { function m() { } property p { } } }\nvar v;\n");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<VariableDecl>(VariablePart{});
        },
        "assert\\(!name\\.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            method(at(1, u"function m() { }"), u"m", block(at(1, u"{", 2), at(1, u"}")))->fold();
        },
        "assert\\(ownerClass != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            make<PropertyDecl>(at(1, u"property p { }"), annotation_ids_t(), symbol(u"p"), Bytecode::NodeType::Single,
                               Modifiers(), TypeInfo(), PropertyDecl::Part{});
        },
        "assert\\(part\\.getter\\) failed\\.");
}

} // namespace
