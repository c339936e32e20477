#include <jexc/common/compiler_errors.h>
#include <jexc/common/source_holder.h>
#include <jexc/common/tokenizer.h>
#include <jexc/jex5/annotation.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/meta_info.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/lexer.h>

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

// Counts the allocations of the whole test program, to show that nodes come from the arena.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace jex;
using namespace jex::compiler;
using namespace jex::compiler::jex5;
using namespace jex::compiler::jex5::ast;
using common::SourceLocation;
using common::SourceRange;

SourceRange R(std::int64_t b, std::int64_t e) {
    return SourceRange(SourceLocation(b), SourceLocation(e));
}

string_t S(const char16_t* text) {
    return string_t(text);
}

// A context over a source text, as the engine builds it.
struct Compilation {
    explicit Compilation(const QString& text, bool metaInfo = true, bool compat = false)
        : holder(QUrl(QStringLiteral("file:///s/t.jex")), string_t(text)), lexer(holder),
          context(lexer, metaInfo, compat) {}

    common::SourceHolder holder;
    Lexer lexer;
    Context context;
};

// Writes its name to a list when it is destroyed.
class DeathNote {
public:
    DeathNote(QString name, QStringList* deaths) : mName(std::move(name)), mDeaths(deaths) {}
    ~DeathNote() {
        if (mDeaths)
            mDeaths->append(mName);
    }
    const QString& name() const { return mName; }

private:
    QString mName;
    QStringList* mDeaths;
};

// A node that dumps its name; nothing to fold.
class NamedNode final : public Stmt {
public:
    NamedNode(Context& context, const SourceRange& range, QString name, QStringList* deaths = nullptr)
        : Stmt(context, range), mNote(std::move(name), deaths) {}
    void dump(QTextStream& s, int level) const override { indent(s, level) << mNote.name() << ends; }
    void fold(CodeSection&) override {}
    void assemble(jex::compiler::jex5::assemble::Assembler&) const override {}

private:
    DeathNote mNote;
};

// A node whose constructor fails after its members were made.
class FailingNode final : public Stmt {
public:
    FailingNode(Context& context, const SourceRange& range, QStringList* deaths)
        : Stmt(context, range), mNote(QStringLiteral("failed"), deaths) {
        throw std::runtime_error("no node");
    }
    void dump(QTextStream&, int) const override {}
    void fold(CodeSection&) override {}
    void assemble(jex::compiler::jex5::assemble::Assembler&) const override {}

private:
    DeathNote mNote;
};

// The whole token list with comments and line breaks, which the lexer leaves out.
std::vector<common::Token> allTokens(const Compilation& comp) {
    return common::Tokenizer::tokenize(comp.holder, common::Tokenizer::Option{}, {});
}

// --- range trimming ------------------------------------------------------------------------

TEST(AstContext, RangesAreTrimmedToTheirMeaningfulTokens) {
    struct Case {
        const char* name;
        QString text;
        std::int64_t begin, end;
        std::int64_t wantBegin, wantEnd;
    } cases[] = {
        {"comments and line breaks at both ends", "# c\nfoo bar # d\n", 0, 16, 4, 11},
        {"comment, line break before; blank, comment after", "/*a*/\nfoo(1) #z\n", 0, 16, 6, 12},
        {"unset begin counts from the start", "  x  ", -1, 5, 2, 3},
        {"unset range stays unset", "x", -1, -1, -1, -1},
        {"begin inside a token widens to the token", "foo bar", 1, 5, 0, 3},
        {"end on a token's begin stops before it", "foo bar", 0, 4, 0, 3},
        {"empty range in a gap stays", "a  b", 2, 2, 2, 2},
        {"empty range on a token's begin stays", "a b", 2, 2, 2, 2},
        {"range over tokens only is unchanged", "a+b", 0, 3, 0, 3},
        {"a comment right after a token keeps its range", "x=1;#note\ny", 4, 9, 4, 9},
        {"a block comment right before a token keeps its range", "/*c*/y", 0, 5, 0, 5},
        {"range past the end of the text", "ab ", 0, 40, 0, 2},
        {"empty range at the start of the text", "package p {}", 0, 0, 0, 0},
        {"range ending on the first token's begin", "  x", 0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compilation comp(c.text);
        const SourceRange got = comp.context.adjustRange(R(c.begin, c.end));
        EXPECT_EQ(got.begin().pos(), c.wantBegin);
        EXPECT_EQ(got.end().pos(), c.wantEnd);
    }
}

TEST(AstContext, TokenHintsAreTrustedOnlyWhenTheyNameTheRangesOwnTokens) {
    // The lexer's list of "# c\nfoo bar # d\nbaz": 0 foo [4,7), 1 bar [8,11), 2 baz [16,19), 3 Eof.
    struct Case {
        const char* name;
        std::int64_t begin;
        std::uint32_t beginToken;
        std::int64_t end;
        std::uint32_t endToken;
        std::int64_t wantBegin, wantEnd;
    } cases[] = {
        {"hints naming the range's own tokens", 4, 0, 11, 1, 4, 11},
        {"hints naming the first and last names", 4, 0, 19, 2, 4, 19},
        {"a begin in the comment with the hint of the next name", 0, 0, 11, 1, 4, 11},
        {"an end after the comment with the hint of the name before", 4, 0, 15, 1, 4, 11},
        {"a begin inside a name with that name's hint", 5, 0, 11, 1, 4, 11},
        {"hints past the list", 0, 40, 15, 41, 4, 11},
        {"hints in reverse order", 0, 1, 15, 0, 4, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compilation comp(QStringLiteral("# c\nfoo bar # d\nbaz"));
        const SourceRange got = comp.context.adjustRange(
            SourceRange(SourceLocation(c.begin, c.beginToken), SourceLocation(c.end, c.endToken)));
        EXPECT_EQ(got.begin().pos(), c.wantBegin);
        EXPECT_EQ(got.end().pos(), c.wantEnd);
    }
}

TEST(AstContextDeathTest, ReversedRangeIsABrokenInvariant) {
    Compilation comp(QStringLiteral("a b c"));
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            (void)comp.context.adjustRange(R(3, 1));
        },
        "assert\\(range.begin\\(\\) <= range.end\\(\\)\\) failed\\.");
}

TEST(AstContext, NodesStoreTrimmedRanges) {
    Compilation comp(QStringLiteral("# lead\n  value  # trail\n"));
    auto node = comp.context.make<NamedNode>(R(-1, 24), QStringLiteral("n"));
    EXPECT_EQ(node->range(), R(9, 14));
    EXPECT_EQ(node->position(), SourceLocation(9));
    EXPECT_EQ(node->location(), common::LinePosition(2, 3));
    node->setRange(R(0, 8)); // no token to trim against
    EXPECT_EQ(node->range(), R(0, 8));
}

// --- node factory --------------------------------------------------------------------------

TEST(AstContext, NodesLiveInTheArenaAndDieWithTheirContextNewestFirst) {
    QStringList deaths;
    {
        Compilation comp(QStringLiteral("x"));
        comp.context.make<NamedNode>(R(0, 1), QStringLiteral("first"), &deaths);
        EXPECT_THROW(comp.context.make<FailingNode>(R(0, 1), &deaths), std::runtime_error);
        // The failed node's members went with the exception; the context does not know it.
        EXPECT_EQ(deaths, QStringList{QStringLiteral("failed")});
        comp.context.make<NamedNode>(R(0, 1), QStringLiteral("second"), &deaths);
        EXPECT_EQ(deaths.size(), 1) << "nodes live as long as their context";
    }
    EXPECT_EQ(deaths, (QStringList{QStringLiteral("failed"), QStringLiteral("second"), QStringLiteral("first")}));
}

TEST(AstContext, MakingANodeIsABumpInTheArena) {
    Compilation comp(QStringLiteral("x"));
    // Past the arena's first blocks, making a node is a bump in the arena: no allocation
    // per node (the names are shared empty texts, and the arena grows geometrically).
    for (int i = 0; i < 100; ++i)
        comp.context.make<NamedNode>(R(0, 1), QString());
    const long before = gAllocations.load();
    for (int i = 0; i < 1000; ++i)
        comp.context.make<NamedNode>(R(0, 1), QString());
    EXPECT_LT(gAllocations.load() - before, 10);
}

// --- dump layout ---------------------------------------------------------------------------

TEST(AstContext, DumpLinePrefixShowsBothEndsAndTheLevel) {
    // Line 12, columns 5 to 30.
    QString text = QString(11, QLatin1Char('\n')) + QStringLiteral("    ") + QString(25, QLatin1Char('a'));
    Compilation comp(text);
    const std::int64_t begin = 11 + 4;
    auto node = comp.context.make<NamedNode>(R(begin, begin + 25), QStringLiteral("node"));

    QString out;
    QTextStream s(&out);
    node->indent(s, 2) << "x" << ends;
    s.flush();
    EXPECT_EQ(out, QStringLiteral("  12:  5 ,   12: 30 | ") + QString::fromUtf16(u"  \u3000   \u3000 ") + "x\n");

    out.clear();
    node->dump(s, 0);
    s.flush();
    EXPECT_EQ(out, QStringLiteral("  12:  5 ,   12: 30 | node\n"));
}

TEST(AstContext, UnmappablePositionsPrintAsZero) {
    Compilation comp(QStringLiteral("ab"));
    auto node = comp.context.make<NamedNode>(R(-1, -1), QStringLiteral("n"));
    QString out;
    QTextStream s(&out);
    node->indent(s, 0);
    s.flush();
    EXPECT_EQ(out, QStringLiteral("   0:  0 ,    0:  0 | "));
}

TEST(AstContext, AnnotationLinesFollowTheNodePrefix) {
    Compilation comp(QStringLiteral("ab"));
    Annotation mock(symbol_t(S(u"@mock")));
    Annotation meta(symbol_t(S(u"@meta")));
    meta.addParam(symbol_t(S(u"k")), Primitive::String(S(u"v")));
    const annotation_id_t a = comp.context.regAnnotation(mock);
    const annotation_id_t b = comp.context.regAnnotation(meta);
    auto node = comp.context.make<NamedNode>(R(0, 2), QStringLiteral("n"));

    QString out;
    QTextStream s(&out);
    node->dumpAnnotation(s, 1, annotation_ids_t{b, a});
    const QString prefix = QStringLiteral("   1:  1 ,    1:  3 | ") + QString::fromUtf16(u"  \u3000 ");
    // The lines are flushed, so they are there without flushing here.
    EXPECT_EQ(out, prefix + QString(meta.toString()) + "\n" + prefix + QString(mock.toString()) + "\n");
}

// --- messages and names --------------------------------------------------------------------

TEST(AstContext, ErrorTupleCarriesUrlLineAndColumn) {
    Compilation comp(QStringLiteral("a\n  b"));
    const auto args = comp.context.exp_msg(SourceLocation(4), S(u"near b"));
    EXPECT_EQ(std::get<0>(args), S(u"file:///s/t.jex"));
    EXPECT_EQ(std::get<1>(args), 2);
    EXPECT_EQ(std::get<2>(args), 3);
    EXPECT_EQ(std::get<3>(args), S(u"near b"));
    const jex_exception e = exceptions::Compiler::Semantics_IllegalSuperOperator(comp.context.exp_msg(SourceLocation(4), {}));
    EXPECT_EQ(e.message(), S(u"Semantics_IllegalSuperOperator(file:///s/t.jex, 2, 3, )"));
}

TEST(AstContext, QualifiedNamesConvertToTextNamespacesAndNames) {
    Compilation comp(QStringLiteral("x"));
    const qname_id_t rel({symbol_t(S(u"a")), symbol_t(S(u"b")), symbol_t(S(u"C"))}, true);
    const qname_id_t abs({symbol_t(S(u"a")), symbol_t(S(u"C"))}, false);
    EXPECT_EQ(comp.context.combine(rel), S(u"a::b::C"));
    EXPECT_EQ(comp.context.combine(abs), S(u"::a::C"));
    EXPECT_EQ(comp.context.to_ns(rel).str(), S(u"a::b::C"));
    EXPECT_EQ(comp.context.to_qname(abs).str(), S(u"a::C"));
    auto node = comp.context.make<NamedNode>(R(0, 1), QString());
    EXPECT_EQ(node->combine(abs), S(u"::a::C"));
}

TEST(AstContext, ClassDeclaredTwiceIsALocatedCompileError) {
    Compilation comp(QStringLiteral("class A {}\nclass a {}\n"));
    const qname_id_t first({symbol_t(S(u"n")), symbol_t(S(u"A"))}, false);
    const qname_id_t second({symbol_t(S(u"N")), symbol_t(S(u"a"))}, false);
    const qname_id_t other({symbol_t(S(u"m")), symbol_t(S(u"A"))}, false);
    comp.context.declareClass(first, SourceLocation(0));
    comp.context.declareClass(other, SourceLocation(0));
    try {
        comp.context.declareClass(second, SourceLocation(11));
        FAIL() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::Compiler::is_Semantics_DuplicatedClassDeclaration(e));
        EXPECT_EQ(e.message(), S(u"Semantics_DuplicatedClassDeclaration(file:///s/t.jex, 2, 1, ::N::a)"));
    }
}

// --- annotations ---------------------------------------------------------------------------

Annotation annotation(const char16_t* name, std::vector<std::pair<const char16_t*, Primitive>> params = {}) {
    Annotation a(symbol_t(S(name)));
    for (auto& p : params)
        a.addParam(symbol_t(S(p.first)), std::move(p.second));
    return a;
}

TEST(AstContext, EqualAnnotationsShareOneId) {
    Compilation comp(QStringLiteral("x"));
    const annotation_id_t a = comp.context.regAnnotation(annotation(u"@mock"));
    const annotation_id_t b = comp.context.regAnnotation(annotation(u"@feature", {{u"value", Primitive::String(S(u"f"))}}));
    const annotation_id_t c = comp.context.regAnnotation(annotation(u"@mock"));
    const Annotation feature = annotation(u"@feature", {{u"value", Primitive::String(S(u"f"))}});
    const annotation_id_t d = comp.context.regAnnotation(feature);
    EXPECT_EQ(a.id(), 0u);
    EXPECT_EQ(b.id(), 1u);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
    EXPECT_EQ(comp.context.annotations().size(), 2u);
}

TEST(AstContext, AnnotationsAreCheckedAgainstTheirRules) {
    using L = AnnotationLocation;
    const Primitive text = Primitive::String(S(u"x"));
    struct Case {
        const char* name;
        Annotation a;
        L location;
        bool valid;
    } cases[] = {
        {"comment anywhere", annotation(u"@comment"), L::Namespace, true},
        {"comment with parameters", annotation(u"@comment", {{u"a", Primitive::Integer(1)}}), L::Variable, true},
        {"comment in other letter case", annotation(u"@COMMENT"), L::Function, true},
        {"mock on a class", annotation(u"@mock"), L::Class, true},
        {"mock on a method", annotation(u"@mock"), L::Method, true},
        {"mock on a property", annotation(u"@mock"), L::Property, true},
        {"mock on a namespace", annotation(u"@mock"), L::Namespace, false},
        {"mock with a parameter", annotation(u"@mock", {{u"a", text}}), L::Class, false},
        {"feature with value", annotation(u"@feature", {{u"value", text}}), L::Class, true},
        {"feature with remove", annotation(u"@feature", {{u"value", text}, {u"remove", Primitive::Boolean(true)}}),
         L::Class, true},
        {"feature with a non-boolean remove", annotation(u"@feature", {{u"value", text}, {u"remove", text}}),
         L::Class, false},
        {"feature without value", annotation(u"@feature"), L::Class, false},
        {"feature with an empty value", annotation(u"@feature", {{u"value", Primitive::String(S(u""))}}), L::Class,
         false},
        {"feature with a number value", annotation(u"@feature", {{u"value", Primitive::Integer(3)}}), L::Class,
         false},
        {"feature on a method", annotation(u"@feature", {{u"value", text}}), L::Method, false},
        {"meta with one parameter", annotation(u"@meta", {{u"k", text}}), L::Class, true},
        {"meta with two parameters", annotation(u"@meta", {{u"k", text}, {u"l", text}}), L::Class, false},
        {"meta without parameters", annotation(u"@meta"), L::Class, false},
        {"meta with an unnamed parameter", annotation(u"@meta", {{u"", text}}), L::Class, false},
        {"modifier on a property", annotation(u"@modifier", {{u"value", text}}), L::Property, true},
        {"modifier on a method", annotation(u"@modifier", {{u"value", text}}), L::Method, true},
        {"modifier on a class", annotation(u"@modifier", {{u"value", text}}), L::Class, false},
        {"unknown annotation", annotation(u"@unknown"), L::Class, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compilation comp(QStringLiteral("x"));
        const annotation_id_t id = comp.context.regAnnotation(c.a);
        EXPECT_EQ(comp.context.isSemanticValidAnnotation(c.location, {id}), c.valid);
        // One bad annotation spoils the list; an empty list passes.
        const annotation_id_t ok = comp.context.regAnnotation(annotation(u"@comment"));
        EXPECT_EQ(comp.context.isSemanticValidAnnotation(c.location, {ok, id}), c.valid);
        EXPECT_TRUE(comp.context.isSemanticValidAnnotation(c.location, {}));
    }
}

TEST(AstContext, ModifiersPrintTheWordsThatAreSet) {
    Modifiers none;
    EXPECT_TRUE(none.toString().empty());
    EXPECT_FALSE(none.hasStatic());
    EXPECT_FALSE(none.isDefault());
    Modifiers both;
    both.setDefault(true);
    both.setStatic(true);
    EXPECT_EQ(both.toString(), S(u"static default"));
    Modifiers off;
    off.setStatic(false);
    EXPECT_TRUE(off.hasStatic());
    EXPECT_FALSE(off.isStatic());
    EXPECT_TRUE(off.toString().empty());
    Modifiers d;
    d.setDefault(true);
    EXPECT_EQ(d.toString(), S(u"default"));
    Modifiers copy = d;
    EXPECT_TRUE(copy.isDefault());
    EXPECT_FALSE(copy.hasStatic());
}

// --- meta-info records ---------------------------------------------------------------------

TEST(AstMetaInfo, AttributesKeepTheLastValueAndTypesGiveThree) {
    Compilation comp(QStringLiteral("var x"));
    SourceMetaInfo* mi = comp.context.makeMetaInfoNoParent(R(0, 5), sym(u"var"));
    mi->set(sym(u"name"), symbol_t(S(u"x")))
        .set(sym(u"name"), S(u"y"))
        .set(sym(u"full"), qname_id_t({symbol_t(S(u"a")), symbol_t(S(u"B"))}, false))
        .set(sym(u"type"), TypeInfo(qname_id_t({symbol_t(S(u"Str"))}, true), true))
        .set(sym(u"none"), TypeInfo());
    std::map<QString, QString> got;
    for (const auto& a : mi->attributes())
        got[a.first.str()] = a.second;
    const std::map<QString, QString> want = {
        {"name", "y"}, {"full", "::a::B"}, {"type", "Str[]"}, {"typeClass", "Str"}, {"typeIsArray", "1"}};
    EXPECT_EQ(got, want);
}

TEST(AstMetaInfo, ChildrenMustLieInsideTheirParent) {
    Compilation comp(QStringLiteral("0123456789"));
    Context& ctx = comp.context;
    SourceMetaInfo* parent = ctx.makeMetaInfoNoParent(R(0, 10), sym(u"p"));
    parent->setRange(R(2, 8));
    test::LogRecorder log;

    SourceMetaInfo unset(&ctx, R(-1, -1), sym(u"c"));
    SourceMetaInfo empty(&ctx, R(3, 3), sym(u"c"));
    SourceMetaInfo outside(&ctx, R(3, 9), sym(u"c"));
    SourceMetaInfo before(&ctx, R(1, 4), sym(u"c"));
    SourceMetaInfo inside(&ctx, R(3, 5), sym(u"c"));
    SourceMetaInfo sameBegin(&ctx, R(3, 4), sym(u"c"));
    SourceMetaInfo whole(&ctx, R(2, 8), sym(u"c"));
    for (SourceMetaInfo* c : {&unset, &empty, &outside, &before, &inside, &sameBegin, &whole})
        parent->addChild(c);

    EXPECT_EQ(unset.parent(), nullptr);
    EXPECT_EQ(empty.parent(), nullptr);
    EXPECT_EQ(outside.parent(), nullptr);
    EXPECT_EQ(before.parent(), nullptr);
    EXPECT_EQ(inside.parent(), parent);
    EXPECT_EQ(sameBegin.parent(), parent); // not entered, but it names the parent
    EXPECT_EQ(whole.parent(), parent);
    ASSERT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(parent->children().at(SourceLocation(3)), &inside);
    EXPECT_EQ(parent->children().at(SourceLocation(2)), &whole);

    EXPECT_TRUE(log.has(LogLevel::Warning,
                        QString::fromUtf16(u"SourceMetaInfo : Consistency check failed & skip - [2, 8] not\u220B[3, 9]")));
    EXPECT_TRUE(log.has(LogLevel::Warning,
                        QString::fromUtf16(u"SourceMetaInfo : Consistency check failed & skip - [2, 8] not\u220B[1, 4]")));
    EXPECT_EQ(log.entries().size(), 2u);

    parent->removeChild(&inside);
    EXPECT_EQ(inside.parent(), nullptr);
    EXPECT_EQ(parent->children().size(), 1u);
    parent->removeChild(&inside); // no longer a child: nothing happens
    EXPECT_EQ(parent->children().size(), 1u);
}

TEST(AstMetaInfo, FoldMetaScopesNestRecords) {
    // One-letter tokens at the even offsets.
    Compilation comp(QStringLiteral("a b c d e f g h i j k l"));
    Context& ctx = comp.context;
    SourceMetaInfo* root = ctx.makeMetaInfoNoParent(R(0, 23), sym(u"jex"));
    {
        FoldMetaStack::Scope outer(ctx, false);
        outer.set(root);
        SourceMetaInfo* a = nullptr;
        {
            FoldMetaStack::Scope inner(ctx, false);
            a = ctx.makeMetaInfo(R(2, 9), sym(u"a"));
            inner.set(a);
            EXPECT_EQ(inner.get(), a);
            EXPECT_EQ(ctx.foldMetaStack().size(), 2u);
            SourceMetaInfo* b = ctx.makeMetaInfo(R(4, 5), sym(u"b"));
            EXPECT_EQ(b->parent(), a);
        }
        EXPECT_EQ(a->parent(), root);
        EXPECT_EQ(ctx.foldMetaStack().size(), 1u);
        {
            // A detaching scope takes its record (and everything under it) out again.
            FoldMetaStack::Scope detached(ctx, true);
            SourceMetaInfo* p = ctx.makeMetaInfo(R(12, 17), sym(u"propInit"));
            detached.set(p);
            detached->set(sym(u"name"), S(u"n"));
            EXPECT_EQ(p->parent(), root);
            EXPECT_EQ(root->children().size(), 2u);
        }
        EXPECT_EQ(root->children().size(), 1u);
        SourceMetaInfo* loose = ctx.makeMetaInfo(root, R(14, 15), sym(u"c"));
        EXPECT_EQ(loose->parent(), root);
    }
    EXPECT_TRUE(ctx.foldMetaStack().empty());
    // With no open record, a record has no parent.
    EXPECT_EQ(ctx.makeMetaInfo(R(2, 3), sym(u"x"))->parent(), nullptr);
    EXPECT_EQ(ctx.metaInfoList().size(), 6u);
}

TEST(AstMetaInfoDeathTest, ArrowOnAnEmptyScopeIsABrokenInvariant) {
    Compilation comp(QStringLiteral("x"));
    FoldMetaStack::Scope scope(comp.context, false);
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            scope->set(sym(u"a"), S(u"b"));
        },
        "assert\\(mCurrentMetaInfo != nullptr\\) failed\\.");
}

// --- comments and the code-completion document ---------------------------------------------

// Builds the records a fold would make: the root over the whole source, then the children.
SourceMetaInfo* makeRoot(Context& ctx) {
    FoldMetaStack::Scope scope(ctx, false);
    SourceMetaInfo* root = ctx.makeMetaInfoNoParent(R(-1, -1), sym(u"jex"));
    root->setRange(ctx.src().range());
    return root;
}

std::string serialise(const QDomDocument& doc) {
    return doc.toString(-1).toStdString();
}

TEST(AstCodeCompletion, DocumentReproducesTheSourceWithCommentsInTheInnermostRecord) {
    const QString text = QStringLiteral("# head\nclass A { # in class\n  x = 1; /* in x */ }\n# tail");
    Compilation comp(text);
    Context& ctx = comp.context;
    SourceMetaInfo* root = makeRoot(ctx);
    const std::int64_t classBegin = text.indexOf("class");
    const std::int64_t classEnd = text.indexOf("}") + 1;
    SourceMetaInfo* cls = ctx.makeMetaInfo(root, R(classBegin, classEnd), sym(u"class"));
    cls->set(sym(u"name"), S(u"A"));
    const std::int64_t xBegin = text.indexOf("x =");
    SourceMetaInfo* x = ctx.makeMetaInfo(cls, R(xBegin, xBegin + 6), sym(u"setprop"));
    x->set(sym(u"name"), S(u"x"));

    ctx.implementCommentInfo(allTokens(comp));
    const QDomDocument doc = ctx.exportCodeCompletionInfo();
    ASSERT_FALSE(doc.isNull());

    EXPECT_EQ(serialise(doc),
              std::string("<?xml version='1.0'?>\n<jex><comment># head</comment>\n"
                             "<class name=\"A\">class A { <comment># in class</comment>\n"
                             "  <setprop name=\"x\">x = 1;</setprop> <comment>/* in x */</comment> }</class>\n"
                             "<comment># tail</comment></jex>"));
    EXPECT_EQ(doc.documentElement().text(), text);
    // The document: the processing instruction, the (empty) text before the root, the root.
    const QDomNodeList top = doc.childNodes();
    ASSERT_EQ(top.size(), 3);
    EXPECT_TRUE(top.at(0).isProcessingInstruction());
    EXPECT_TRUE(top.at(1).isText());
    EXPECT_TRUE(top.at(1).toText().data().isEmpty());
    EXPECT_EQ(top.at(2).nodeName(), QStringLiteral("jex"));

    // Exporting again walks the records afresh.
    EXPECT_EQ(serialise(ctx.exportCodeCompletionInfo()), serialise(doc));
}

TEST(AstCodeCompletion, TextWritesAttributesInTheRecordsOrder) {
    const QString text = QStringLiteral("namespace n {\n  class B extends A { }\n}\n");
    Compilation comp(text);
    Context& ctx = comp.context;
    SourceMetaInfo* root = makeRoot(ctx);
    SourceMetaInfo* ns = ctx.makeMetaInfo(root, R(0, text.lastIndexOf("}") + 1), sym(u"namespace"));
    ns->set(sym(u"name"), S(u"n")).set(sym(u"full_name"), S(u"n"));
    const std::int64_t classBegin = text.indexOf("class");
    SourceMetaInfo* cls = ctx.makeMetaInfo(ns, R(classBegin, text.indexOf("{ }") + 3), sym(u"class"));
    // Set in an order unlike the records' own, with a value that needs every escape.
    cls->set(sym(u"super_name"), S(u"A"))
        .set(sym(u"name"), S(u"B"))
        .set(sym(u"full_name"), S(u"n::B"))
        .set(sym(u"Value"), S(u"<\"&'\t\n\r]]>"));

    const std::string expected =
        "<?xml version='1.0'?>\n"
        "<jex><namespace full_name=\"n\" name=\"n\">namespace n {\n  "
        "<class full_name=\"n::B\" name=\"B\" super_name=\"A\" "
        "Value=\"&lt;&quot;&amp;'&#x9;&#xa;&#xd;]]&gt;\">class B extends A { }</class>\n}</namespace>\n</jex>";
    EXPECT_EQ(ctx.exportCodeCompletionText().toStdString(), expected);
    // The same every time.
    EXPECT_EQ(ctx.exportCodeCompletionText().toStdString(), expected);
}

TEST(AstCodeCompletion, TextIsWhatTheDomWritesForSingleAttributes) {
    // Text escapes differ from attribute escapes: quotes, tabs and line feeds stay.
    const QString text = QStringLiteral("a = \"<&>\";\r\n\tb = ']]>';\n# \U0001F600\n{ }");
    Compilation comp(text);
    Context& ctx = comp.context;
    SourceMetaInfo* root = makeRoot(ctx);
    ctx.makeMetaInfo(root, R(0, 11), sym(u"setprop"))->set(sym(u"value"), S(u"\"<&>\"\r\n"));
    ctx.makeMetaInfo(root, R(13, 23), sym(u"setprop"));
    ctx.makeMetaInfo(root, R(text.size() - 3, text.size()), sym(u"scope"));
    ctx.implementCommentInfo(allTokens(comp));
    EXPECT_EQ(ctx.exportCodeCompletionText().toStdString(), serialise(ctx.exportCodeCompletionInfo()));
}

TEST(AstCodeCompletion, CommentRightAfterARecordIsDroppedWithTheWarning) {
    const QString text = QStringLiteral("a = 1;# note\nb");
    Compilation comp(text);
    Context& ctx = comp.context;
    SourceMetaInfo* root = makeRoot(ctx);
    ctx.makeMetaInfo(root, R(0, 6), sym(u"setprop"));
    test::LogRecorder log;
    ctx.implementCommentInfo(allTokens(comp));
    EXPECT_TRUE(log.has(LogLevel::Warning,
                        QString::fromUtf16(u"SourceMetaInfo : Consistency check failed & skip - [0, 6] not\u220B[6, 12]")));
    EXPECT_EQ(serialise(ctx.exportCodeCompletionInfo()),
              std::string("<?xml version='1.0'?>\n<jex><setprop>a = 1;</setprop># note\nb</jex>"));
}

TEST(AstCodeCompletion, WithoutMetaInfoThereIsNoDocument) {
    Compilation comp(QStringLiteral("# c\nx"), false);
    comp.context.implementCommentInfo(allTokens(comp));
    EXPECT_TRUE(comp.context.metaInfoList().empty());
    EXPECT_TRUE(comp.context.exportCodeCompletionInfo().isNull());
    EXPECT_TRUE(comp.context.exportCodeCompletionText().isNull());
}

TEST(AstCodeCompletionDeathTest, OverlappingSiblingsAreABrokenInvariant) {
    const QString text = QStringLiteral("abc def\nghi");
    Compilation comp(text);
    Context& ctx = comp.context;
    SourceMetaInfo* root = makeRoot(ctx);
    SourceMetaInfo* cls = ctx.makeMetaInfo(root, R(0, 11), sym(u"class"));
    ctx.makeMetaInfo(cls, R(0, 7), sym(u"a"));
    // Entered under another begin, then stretched back over its sibling.
    SourceMetaInfo* b = ctx.makeMetaInfo(cls, R(8, 11), sym(u"b"));
    b->setRange(R(4, 11));
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            (void)ctx.exportCodeCompletionInfo();
        },
        "assert\\(p <= mi->range.begin\\(\\)\\) failed \\[jex/class/b, 7\\(L:1\\), \\[4\\(L:1\\):11\\(L:2\\)\\]\\]\\.");
}

TEST(AstCodeCompletionDeathTest, ExportWithoutRecordsIsABrokenInvariant) {
    Compilation comp(QStringLiteral("x"));
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            (void)comp.context.exportCodeCompletionInfo();
        },
        "assert\\(!mMetaInfoList.empty\\(\\)\\) failed\\.");
}

} // namespace
