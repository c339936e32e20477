#include <jex/types/qname.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>
#include <QTextStream>

#include <stdexcept>
#include <thread>
#include <unordered_map>

using jex::namespace_t;
using jex::qname_t;
using jex::string_t;
using jex::symbol_t;

namespace {

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

namespace_t ns(std::initializer_list<const char16_t*> parts) {
    std::vector<symbol_t> symbols;
    for (const char16_t* p : parts)
        symbols.push_back(sym(p));
    return namespace_t::fromSymbols(std::move(symbols));
}

std::vector<string_t> texts(const namespace_t& n) {
    std::vector<string_t> out;
    for (std::size_t i = 0; i < n.size(); ++i)
        out.push_back(n[i].str());
    return out;
}

std::vector<string_t> texts(std::initializer_list<const char16_t*> parts) {
    std::vector<string_t> out;
    for (const char16_t* p : parts)
        out.emplace_back(p);
    return out;
}

std::string narrow(const string_t& s) { return s.q_str().toStdString(); }

} // namespace

// Every text parses to some parts, never fails; the table covers separators in all
// positions and malformed runs of them.
TEST(NameParsing, PartsOfEveryTextShape) {
    struct Case {
        const char16_t* text;
        std::initializer_list<const char16_t*> parts;
    };
    const Case cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a::b", {u"a", u"b"}},
        {u"a.b", {u"a", u"b"}},
        {u"a.b::c", {u"a.b", u"c"}},
        {u"a::b.c", {u"a", u"b", u"c"}},
        {u"::a", {u"a"}},
        {u".a", {u"a"}},
        {u"a::", {u"a"}},
        {u"a.", {u"a"}},
        {u"a::::b", {u"a", u"", u"b"}},
        {u"a..b", {u"a", u"", u"b"}},
        {u"a:b::c", {u"a:b::c"}},
        {u"a:b.c", {u"a:b", u"c"}},
        {u":", {u":"}},
        {u"::", {}},
        {u"a:", {u"a:"}},
        {u":::", {u":"}},
        {u"::::", {u""}},
        {u".", {}},
        {u"..", {u""}},
        {u"...", {u"", u""}},
        {u"::.", {u""}},
        {u"x.::y", {u"x.", u"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.text)));
        EXPECT_EQ(texts(namespace_t::fromString(string_t(c.text))), texts(c.parts));
        const qname_t q = qname_t::fromString(string_t(c.text));
        EXPECT_EQ(texts(q.to_ns()).size(), c.parts.size() == 0 ? 1u : c.parts.size());
        if (c.parts.size() != 0)
            EXPECT_EQ(q.name().str(), string_t(*(c.parts.end() - 1)));
        else
            EXPECT_TRUE(q.empty());
    }
}

TEST(NameParsing, OddUnitsAndLongTextsDoNotBreakIt) {
    std::u16string text(100000, u':');
    text += u"end";
    const namespace_t many = namespace_t::fromString(string_t(text));
    EXPECT_EQ(many.size(), 49999u + 1);  // empty parts between the pairs, then "end"
    EXPECT_EQ(many.last().str(), string_t(u"end"));

    // Many dots and no "::": the splitter must stay linear, not rescan the tail per part.
    std::u16string dots;
    for (int k = 0; k < 200000; ++k)
        dots += u"a.";
    EXPECT_EQ(namespace_t::fromString(string_t(dots)).size(), 200000u);
    std::u16string colons;
    for (int k = 0; k < 100000; ++k)
        colons += u"a:";
    EXPECT_EQ(namespace_t::fromString(string_t(colons)).size(), 1u);

    const char16_t withZero[] = {u'a', 0, u':', u':', u'b'};
    const namespace_t z = namespace_t::fromString(string_t(withZero, 5));
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].size(), 2u);
}

TEST(Namespace, HashesFollowTheFormula) {
    EXPECT_EQ(namespace_t().hash(), 0u);
    EXPECT_EQ(ns({u"a", u"b"}).hash(), 0x40596809A494u);
    EXPECT_EQ(ns({u"a", u"b", u"c"}).hash(), 0x11CAF8A5594C8FA3u);
    EXPECT_EQ(qname_t::fromString(string_t(u"a::b")).hash(), 0x47BC3CF384F4u);
    EXPECT_NE(qname_t::fromString(string_t(u"a::b")).hash(), ns({u"a", u"b"}).hash());
    EXPECT_EQ(qHash(qname_t::fromString(string_t(u"a::b")), 0), 0x3CF384F4u);
    EXPECT_EQ(qHash(qname_t::fromString(string_t(u"a::b")), 0x10), 0x3CF38504u);
    EXPECT_EQ(qHash(qname_t::fromString(string_t(u"a::b")), 0xFFFFFFFFu), 0x3CF384F3u);  // wraps
}

TEST(Namespace, DotAndColonFormsAndCaseAreEqual) {
    const namespace_t colon = namespace_t::fromString(string_t(u"a::b"));
    const namespace_t dot = namespace_t::fromString(string_t(u"a.b"));
    const namespace_t upper = namespace_t::fromString(string_t(u"A::B"));
    EXPECT_EQ(colon, dot);
    EXPECT_EQ(colon.hash(), dot.hash());
    EXPECT_EQ(colon, upper);
    EXPECT_EQ(colon.hash(), upper.hash());
    EXPECT_NE(colon, ns({u"a", u"c"}));
    EXPECT_NE(colon, ns({u"a"}));
    EXPECT_EQ(colon, colon);
}

TEST(Namespace, BuildingKeepsTheHashCurrent) {
    namespace_t n;
    n.append(sym(u"a"));
    n.append(sym(u"b"));
    EXPECT_EQ(n, ns({u"a", u"b"}));
    EXPECT_EQ(n.hash(), ns({u"a", u"b"}).hash());

    namespace_t m;
    m.append(ns({u"a"}));
    m.append(ns({u"b", u"c"}));
    EXPECT_EQ(m, ns({u"a", u"b", u"c"}));
    EXPECT_EQ(m.hash(), ns({u"a", u"b", u"c"}).hash());

    const namespace_t a = ns({u"a"});
    EXPECT_EQ(namespace_t(a, sym(u"b")).hash(), ns({u"a", u"b"}).hash());
    EXPECT_EQ(namespace_t(ns({u"a"}), sym(u"b")).hash(), ns({u"a", u"b"}).hash());
    EXPECT_EQ(namespace_t(a, ns({u"b", u"c"})).hash(), ns({u"a", u"b", u"c"}).hash());
    EXPECT_EQ(namespace_t(ns({u"a"}), ns({u"b", u"c"})).hash(), ns({u"a", u"b", u"c"}).hash());
    n.append(std::move(m));
    EXPECT_EQ(n.hash(), ns({u"a", u"b", u"a", u"b", u"c"}).hash());
}

TEST(Namespace, AccessAndParent) {
    const namespace_t abc = ns({u"a", u"b", u"c"});
    EXPECT_EQ(abc.at(2).str(), string_t(u"c"));
    EXPECT_THROW(abc.at(3), std::out_of_range);
    EXPECT_EQ(abc.last().str(), string_t(u"c"));
    EXPECT_EQ(abc.parent(), ns({u"a", u"b"}));
    EXPECT_EQ(abc.parent().hash(), ns({u"a", u"b"}).hash());
    EXPECT_EQ(namespace_t(abc).parent(), ns({u"a", u"b"}));
    EXPECT_TRUE(namespace_t().parent().empty());
    EXPECT_TRUE(namespace_t(namespace_t()).parent().empty());
    EXPECT_EQ(abc.to_symbols().size(), 3u);
    EXPECT_EQ(namespace_t(abc).to_symbols().size(), 3u);
}

TEST(Namespace, PopRemovesAndRehashes) {
    namespace_t n = ns({u"a", u"b", u"c"});
    n.pop(0);
    EXPECT_EQ(texts(n), texts({u"b", u"c"}));
    EXPECT_EQ(n.hash(), ns({u"b", u"c"}).hash());
    n.pop(1);
    EXPECT_EQ(texts(n), texts({u"b"}));
}

TEST(NamespaceDeathTest, BrokenInvariantsAreFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    jex::test::routeFatalLogToStderr();
    EXPECT_DEATH((void)namespace_t().last(), "assert\\(!mNS\\.empty\\(\\)\\) failed\\.");
    namespace_t abc = ns({u"a", u"b", u"c"});
    EXPECT_DEATH(abc.pop(3), "assert\\(index < mNS\\.size\\(\\)\\) failed\\.");
    qname_t q = qname_t::fromString(string_t(u"a::b"));
    EXPECT_DEATH(q.popFromNS(1), "assert\\(index < mNS\\.size\\(\\)\\) failed\\.");
}

TEST(Namespace, StartsWith) {
    const namespace_t ab = ns({u"a", u"b"});
    EXPECT_TRUE(ab.startsWith(ab));
    EXPECT_TRUE(ab.startsWith(namespace_t()));
    EXPECT_TRUE(ab.startsWith(ns({u"A"})));
    EXPECT_TRUE(ab.startsWith(ns({u"a", u"B"})));
    EXPECT_FALSE(ab.startsWith(ns({u"a", u"b", u"c"})));
    EXPECT_FALSE(ab.startsWith(ns({u"b"})));
    EXPECT_TRUE(namespace_t().startsWith(namespace_t()));
}

TEST(Namespace, TextForms) {
    const namespace_t ab = ns({u"a", u"b"});
    EXPECT_EQ(ab.str(), string_t(u"a::b"));
    EXPECT_EQ(ab.str(string_t(u"/")), string_t(u"a/b"));
    EXPECT_EQ(ab.str(u"."), string_t(u"a.b"));
    EXPECT_EQ(ab.str(static_cast<const char16_t*>(nullptr)), string_t(u"ab"));
    EXPECT_TRUE(namespace_t().str().empty());

    QString out;
    QTextStream stream(&out);
    stream << ab;
    stream.flush();
    EXPECT_EQ(out, QStringLiteral("a::b"));
}

TEST(Namespace, Ordering) {
    struct Case {
        namespace_t a;
        namespace_t b;
        int result;
    };
    const Case cases[] = {
        {ns({u"a", u"b"}), ns({u"a", u"b", u"c"}), -1},
        {ns({u"a", u"b", u"c"}), ns({u"a", u"b"}), 1},
        {ns({u"a"}), ns({u"C"}), -2},
        {ns({u"A", u"b"}), ns({u"a", u"B"}), 0},
        {namespace_t(), namespace_t(), 0},
        {namespace_t(), ns({u""}), -1},
        {ns({u"b"}), ns({u"a", u"z"}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.a.str()) + " / " + narrow(c.b.str()));
        EXPECT_EQ(c.a.compare(c.b), c.result);
        EXPECT_EQ(c.a < c.b, c.result < 0);
        EXPECT_EQ(c.a <= c.b, c.result <= 0);
        EXPECT_EQ(c.a > c.b, c.result > 0);
        EXPECT_EQ(c.a >= c.b, c.result >= 0);
    }
    const namespace_t self = ns({u"x"});
    EXPECT_FALSE(self < self);
    EXPECT_TRUE(self <= self);
}

TEST(Namespace, ToQName) {
    EXPECT_TRUE(namespace_t().to_qname().empty());
    EXPECT_EQ(namespace_t().to_qname().hash(), 0u);
    const qname_t q = ns({u"a", u"b"}).to_qname();
    EXPECT_EQ(q.str(), string_t(u"a::b"));
    EXPECT_EQ(q.hash(), 0x47BC3CF384F4u);
    const namespace_t ab = ns({u"a", u"b"});
    EXPECT_EQ(ab.to_qname(), q);
}

TEST(QName, FromStringAndTextForms) {
    struct Case {
        const char16_t* text;
        const char16_t* str;
        const char16_t* slashed;
    };
    const Case cases[] = {
        {u"", u"", u""},
        {u"a", u"a", u"a"},
        {u"a::b", u"a::b", u"a/b"},
        {u"a.b.c", u"a::b::c", u"a/b/c"},
        {u"a::", u"a", u"a"},
        {u"a::::b", u"a::::b", u"a//b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.text)));
        const qname_t q = qname_t::fromString(string_t(c.text));
        EXPECT_EQ(q.str(), string_t(c.str));
        EXPECT_EQ(q.str(string_t(u"/")), string_t(c.slashed));
        EXPECT_EQ(q.str(static_cast<const char16_t*>(nullptr)), string_t(c.str));
        // The text form parses back to an equal name.
        EXPECT_EQ(qname_t::fromString(q.str()), q);
    }
    const qname_t a = qname_t::fromString(string_t(u"a"));
    EXPECT_TRUE(a.ns().empty());
    EXPECT_EQ(a.name().str(), string_t(u"a"));
    EXPECT_EQ(qname_t::fromString(string_t()).hash(), 0u);
    EXPECT_TRUE(qname_t::fromString(string_t()).empty());

    // A namespace part with an empty name ends in the separator.
    const qname_t trailing(ns({u"a"}), symbol_t());
    EXPECT_EQ(trailing.str(), string_t(u"a::"));
    EXPECT_FALSE(trailing.empty());
}

TEST(QName, ConstructionAndConversion) {
    const qname_t q(ns({u"a"}), sym(u"b"));
    EXPECT_EQ(q, qname_t::fromString(string_t(u"a::b")));
    const qname_t nested(ns({u"x", u"y"}), q);
    EXPECT_EQ(nested.str(), string_t(u"x::y::a::b"));
    EXPECT_EQ(nested.hash(), qname_t::fromString(string_t(u"x::y::a::b")).hash());
    EXPECT_EQ(qname_t(ns({u"x", u"y"}), qname_t(q)).str(), string_t(u"x::y::a::b"));

    EXPECT_EQ(q.to_ns(), ns({u"a", u"b"}));
    EXPECT_EQ(qname_t(q).to_ns(), ns({u"a", u"b"}));
    EXPECT_EQ(q.to_symbols().size(), 2u);
    EXPECT_EQ(qname_t(q).to_symbols().size(), 2u);

    // The empty qualified name becomes a namespace of one empty part.
    const namespace_t fromEmpty = qname_t().to_ns();
    ASSERT_EQ(fromEmpty.size(), 1u);
    EXPECT_TRUE(fromEmpty[0].empty());

    const std::vector<symbol_t> parts{sym(u"p"), sym(u"q"), sym(u"r")};
    EXPECT_EQ(qname_t::fromSymbols(parts).str(), string_t(u"p::q::r"));
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_TRUE(qname_t::fromSymbols(std::vector<symbol_t>()).empty());
}

TEST(QName, PopFromNSRehashes) {
    qname_t q = qname_t::fromString(string_t(u"a::b::c"));
    q.popFromNS(0);
    EXPECT_EQ(q, qname_t::fromString(string_t(u"b::c")));
    EXPECT_EQ(q.hash(), qname_t::fromString(string_t(u"b::c")).hash());
}

TEST(QName, EqualityAndOrdering) {
    const qname_t ab = qname_t::fromString(string_t(u"a::b"));
    EXPECT_EQ(ab, qname_t::fromString(string_t(u"A.B")));
    EXPECT_NE(ab, qname_t::fromString(string_t(u"a::c")));
    EXPECT_NE(ab, qname_t::fromString(string_t(u"b")));
    // Same name text, different split: not equal.
    EXPECT_NE(qname_t::fromString(string_t(u"a::b::c")), qname_t(ns({u"a"}), sym(u"b::c")));

    struct Case {
        const char16_t* a;
        const char16_t* b;
        int result;
    };
    const Case cases[] = {
        {u"a::b", u"a::c", -1}, {u"a::b", u"a::B", 0}, {u"a::b", u"b::a", -1},
        {u"x", u"a::x", -1},    {u"a::z", u"a", 1},    {u"a::b::c", u"a::b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.a)) + " / " + narrow(string_t(c.b)));
        const qname_t a = qname_t::fromString(string_t(c.a));
        const qname_t b = qname_t::fromString(string_t(c.b));
        EXPECT_EQ(a.compare(b) < 0, c.result < 0);
        EXPECT_EQ(a.compare(b) > 0, c.result > 0);
        EXPECT_EQ(a < b, c.result < 0);
        EXPECT_EQ(a >= b, c.result >= 0);
    }
    EXPECT_EQ(ab.compare(ab), 0);
    EXPECT_FALSE(ab > ab);
    EXPECT_TRUE(ab >= ab);
}

TEST(QName, HashContainersMatchIgnoringCase) {
    std::unordered_map<qname_t, int> map;
    map[qname_t::fromString(string_t(u"spread.errno"))] = 4;
    EXPECT_EQ(map.count(qname_t::fromString(string_t(u"Spread::ERRNO"))), 1u);

    QHash<qname_t, int> qmap;
    qmap.insert(qname_t::fromString(string_t(u"A::B")), 7);
    EXPECT_EQ(qmap.value(qname_t::fromString(string_t(u"a::b"))), 7);

    QString out;
    QTextStream stream(&out);
    stream << qname_t::fromString(string_t(u"a.b"));
    stream.flush();
    EXPECT_EQ(out, QStringLiteral("a::b"));
}

TEST(NameLiteral, CachedPerThreadAndMadeOfLiteralSymbols) {
    static const char16_t text[] = u"Lit::Space::Name";
    const qname_t& q1 = qname_t::fromStringLiteral(text, 16);
    const qname_t& q2 = qname_t::fromStringLiteral(text, 16);
    EXPECT_EQ(&q1, &q2);
    EXPECT_EQ(q1.str(), string_t(u"Lit::Space::Name"));
    EXPECT_EQ(q1, qname_t::fromString(string_t(u"lit.space.name")));
    // Parts are the thread's literal symbols of the parts' own addresses.
    EXPECT_EQ(&q1.ns()[1].str(), &symbol_t::fromStringLiteral(text + 5, 5).str());

    static const char16_t nsText[] = u"Lit.Space";
    const namespace_t& n1 = namespace_t::fromStringLiteral(nsText, 9);
    EXPECT_EQ(&n1, &namespace_t::fromStringLiteral(nsText, 9));
    EXPECT_EQ(n1, ns({u"lit", u"space"}));
    EXPECT_EQ(n1.hash(), ns({u"lit", u"space"}).hash());

    EXPECT_TRUE(namespace_t::fromStringLiteral(nullptr, 3).empty());
    EXPECT_TRUE(namespace_t::fromStringLiteral(nsText, 0).empty());
    EXPECT_TRUE(qname_t::fromStringLiteral(nullptr, 3).empty());
    EXPECT_TRUE(qname_t::fromStringLiteral(text, 0).empty());
}

// One literal used as a symbol, a namespace and a qualified name: no kind may answer
// with another kind's entry or with a part of the literal instead of the whole.
TEST(NameLiteral, KindsSharingOneAddressDoNotCollide) {
    static const char16_t text[] = u"a::b";
    const symbol_t& whole1 = symbol_t::fromStringLiteral(text, 4);
    const namespace_t& n = namespace_t::fromStringLiteral(text, 4);
    const qname_t& q = qname_t::fromStringLiteral(text, 4);
    const symbol_t& whole2 = symbol_t::fromStringLiteral(text, 4);

    EXPECT_EQ(whole1.str(), string_t(u"a::b"));
    EXPECT_EQ(&whole1, &whole2);
    EXPECT_EQ(texts(n), texts({u"a", u"b"}));
    EXPECT_EQ(q.ns(), ns({u"a"}));
    EXPECT_EQ(q.name().str(), string_t(u"b"));

    // And the other order: the namespace first, then the symbol of the whole literal.
    static const char16_t other[] = u"c.d";
    const namespace_t& n2 = namespace_t::fromStringLiteral(other, 3);
    EXPECT_EQ(texts(n2), texts({u"c", u"d"}));
    EXPECT_EQ(symbol_t::fromStringLiteral(other, 3).str(), string_t(u"c.d"));
    EXPECT_EQ(qname_t::fromStringLiteral(other, 3).str(), string_t(u"c::d"));
}

// A different text later at the same address gets a fresh entry; what was handed out
// before stays valid and unchanged.
TEST(NameLiteral, ReusedAddressIsNotAnsweredFromTheCache) {
    char16_t buffer[] = u"x::y";
    const namespace_t& before = namespace_t::fromStringLiteral(buffer, 4);
    const qname_t& qBefore = qname_t::fromStringLiteral(buffer, 4);
    std::copy_n(u"p.qq", 4, buffer);
    const namespace_t& after = namespace_t::fromStringLiteral(buffer, 4);
    const qname_t& qAfter = qname_t::fromStringLiteral(buffer, 4);
    EXPECT_EQ(texts(after), texts({u"p", u"qq"}));
    EXPECT_EQ(qAfter.str(), string_t(u"p::qq"));
    EXPECT_EQ(texts(before), texts({u"x", u"y"}));
    EXPECT_EQ(qBefore.str(), string_t(u"x::y"));
}

TEST(NameLiteral, EachThreadHasItsOwnCache) {
    static const char16_t text[] = u"Threaded::Name";
    const qname_t& here = qname_t::fromStringLiteral(text, 14);
    const qname_t* there = nullptr;
    qname_t copy;
    std::thread([&] {
        there = &qname_t::fromStringLiteral(text, 14);
        copy = *there;  // the reference dies with the thread; keep a copy
    }).join();
    EXPECT_NE(&here, there);
    EXPECT_EQ(copy, here);
}
