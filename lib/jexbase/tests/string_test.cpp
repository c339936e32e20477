#include <jex/types/string.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QTextStream>

#include <unordered_set>

using jex::string_t;

namespace {
const string_t::size_type npos = string_t::npos;

QByteArray dataStreamBytes(const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream ds(&bytes, QIODevice::WriteOnly);
    write(ds);
    return bytes;
}
} // namespace

TEST(StringValue, EmptyAndNull) {
    string_t s;
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.q_str().isNull());
    ASSERT_NE(s.c_str(), nullptr);
    EXPECT_EQ(s.c_str()[0], u'\0');
    s = u"abc";
    EXPECT_EQ(s[3], u'\0');  // the terminator is readable at size()
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.q_str().isNull());
}

TEST(StringValue, CopiesShareUntilWritten) {
    string_t a(u"hello");
    string_t b = a;
    EXPECT_EQ(a.c_str(), b.c_str());
    b[0] = u'j';
    EXPECT_EQ(a, u"hello");
    EXPECT_EQ(b, u"jello");
}

TEST(StringValue, ConstructorsAndConversions) {
    EXPECT_EQ(string_t(3, u'x'), u"xxx");
    EXPECT_EQ(string_t(u"abcdef", 3), u"abc");
    EXPECT_EQ(string_t(std::u16string(u"uv")), u"uv");
    EXPECT_EQ(string_t(std::u16string_view(u"vw")), u"vw");
    const string_t withZero(u"a\0b", 3);
    EXPECT_EQ(withZero.size(), 3u);
    EXPECT_EQ(std::u16string(withZero.c_str()), u"a");
    EXPECT_EQ(string_t(u"h\u00e9llo").toUtf8(), "h\xc3\xa9llo");
    EXPECT_EQ(string_t(u"ab").toStdU16String(), u"ab");
    EXPECT_EQ(string_t(u"ab").toStdWString(), L"ab");
    // A leading byte-order mark is text, not a marker, for the pointer constructor.
    EXPECT_EQ(string_t(u"\ufeffa").size(), 2u);
}

TEST(StringValue, Substr) {
    const string_t s(u"abcdef");
    EXPECT_EQ(s.substr(2, 3), u"cde");
    EXPECT_EQ(s.substr(2, npos), u"cdef");
    EXPECT_EQ(s.substr(2, 100), u"cdef");
    EXPECT_TRUE(s.substr(6).empty());
    EXPECT_FALSE(s.substr(6).q_str().isNull());
    EXPECT_TRUE(s.substr(7).q_str().isNull());
}

TEST(StringValue, EraseByPosition) {
    struct Case { const char16_t* text; string_t::size_type pos, count; const char16_t* expected; };
    const Case cases[] = {
        {u"abcdef", 2, npos, u"ab"}, {u"abcdef", 2, 100, u"ab"}, {u"abc", 10, 1, u"abc"},
        {u"abcdef", 1, 2, u"adef"},  {u"abcdef", 0, 0, u"abcdef"},
    };
    for (const Case& c : cases) {
        string_t s(c.text);
        s.erase(c.pos, c.count);
        EXPECT_EQ(s, c.expected) << string_t(c.text).toUtf8() << " " << c.pos;
    }
}

TEST(StringValue, IteratorsAndRanges) {
    string_t s(u"abcdef");
    auto it = s.erase(s.cbegin() + 1, s.cbegin() + 3);
    EXPECT_EQ(s, u"adef");
    EXPECT_EQ(*it, u'd');
    it = s.erase(s.cbegin());
    EXPECT_EQ(s, u"def");
    EXPECT_EQ(it - s.begin(), 0);
    EXPECT_EQ(string_t(s.rbegin().base() - 2, s.cend()), u"ef");
    std::u16string rev(s.crbegin(), s.crend());
    EXPECT_EQ(rev, u"fed");
    // iterators keep positions, so they survive a detach
    string_t t = s;
    auto p = t.begin() + 1;
    *p = u'X';
    EXPECT_EQ(t, u"dXf");
    EXPECT_EQ(s, u"def");
}

TEST(StringValue, RangeConstructorDropsByteOrderMarkButAppendKeepsIt) {
    const string_t src(u"\ufeffab");
    EXPECT_EQ(string_t(src.cbegin(), src.cend()), u"ab");
    string_t out;
    out.append(src.cbegin(), src.cend());
    EXPECT_EQ(out, src);
}

TEST(StringValue, Modification) {
    string_t s(u"ab");
    s.resize(5, u'x');
    EXPECT_EQ(s, u"abxxx");
    s.resize(1);
    EXPECT_EQ(s, u"a");
    s.append(u"bc").append(2, u'd').append(QString("e")).append(std::u16string(u"f"));
    s += u'g';
    s.push_back(u'h');
    EXPECT_EQ(s, u"abcddefgh");
    s.pop_back();
    s.insert(0, u'<').insert(1, 2, u'-').insert(s.size(), u">");
    EXPECT_EQ(s, u"<--abcddefg>");
    s.replace(1, 2, u"==");
    EXPECT_EQ(s, u"<==abcddefg>");
    string_t a(u"1"), b(u"2");
    swap(a, b);
    EXPECT_EQ(a + b, u"21");
    EXPECT_EQ(u"x" + a, u"x2");
    EXPECT_EQ(QString("q") + a, u"q2");
    EXPECT_EQ(a + std::u16string(u"z"), u"2z");
}

TEST(StringSearch, Find) {
    const string_t s(u"abcabc");
    EXPECT_EQ(s.find(u"bc"), 1u);
    EXPECT_EQ(s.find(u"bc", 2), 4u);
    EXPECT_EQ(s.find(u"zz"), npos);
    EXPECT_EQ(s.find(u'c'), 2u);
    EXPECT_EQ(s.rfind(u"bc"), 4u);
    EXPECT_EQ(s.rfind(u"bc", 3), 1u);
    EXPECT_EQ(s.rfind(u"zz"), npos);
    EXPECT_EQ(s.find(string_t(), 3), 3u);
    EXPECT_EQ(s.find(u"abx", 0, 2), 0u);
}

TEST(StringSearch, SetSearchesStopAtZeroUnit) {
    const string_t s(u"ab\0cd", 5);
    EXPECT_EQ(s.find(u'c'), 3u);
    EXPECT_EQ(s.find_first_of(u"c"), npos);
    const string_t abc(u"abc");
    EXPECT_EQ(abc.find_first_of(u"cb"), 1u);
    EXPECT_EQ(abc.find_first_not_of(u"ab"), 2u);
    EXPECT_EQ(abc.find_last_of(u"ab"), 1u);
    EXPECT_EQ(abc.find_last_not_of(u"c"), 1u);
    EXPECT_EQ(abc.find_last_not_of(u""), 2u);
    EXPECT_EQ(abc.find_last_of(u""), npos);
    EXPECT_EQ(abc.find_first_of(u"a", 3), npos);
}

TEST(StringCompare, Table) {
    struct Case { const char16_t* a; const char16_t* b; int nocase; int cased; bool eqNocase; };
    const Case cases[] = {
        {u"ABC", u"abd", -1, -1, false}, {u"a", u"B", -1, 1, false}, {u"a", u"z", -25, -1, false},
        {u"abc", u"ab", 1, 1, false},    {u"HELLO", u"hello", 0, -1, true},
        {u"\uff21", u"\uff41", -32, -1, false}, {u"\u00c9", u"\u00e9", -32, -1, false},
        {u"[", u"{", -32, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string_t(c.a).toUtf8() + " vs " + string_t(c.b).toUtf8());
        EXPECT_EQ(string_t::compare_nocase(string_t(c.a), string_t(c.b)), c.nocase);
        EXPECT_EQ(string_t::compare_case(c.a, c.b), c.cased);
        EXPECT_EQ(string_t::equals_nocase(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.eqNocase);
        EXPECT_EQ(string_t(c.a).compare(c.b), c.cased);
    }
    EXPECT_EQ(string_t::lower_case(0x40), 0x40);
    EXPECT_EQ(string_t::lower_case(0x5B), 0x5B);
    EXPECT_EQ(string_t::upper_case(0x60), 0x60);
    EXPECT_EQ(string_t::upper_case(0x7B), 0x7B);
    EXPECT_EQ(string_t::compare_nocase(u'A', u'b'), -1);
}

TEST(StringCompare, OrderingIsByCodeUnit) {
    EXPECT_LT(string_t(u"\xd800x"), string_t(u"\xe000"));
    EXPECT_LT(string_t(u"B"), QString("a"));
    EXPECT_GT(u"b", string_t(u"a"));
    EXPECT_LE(string_t(u"a"), std::u16string(u"a"));
    EXPECT_NE(string_t(u"a"), string_t(u"a\0", 2));
}

TEST(StringHash, CaseSensitiveAndConsistent) {
    std::hash<string_t> h;
    EXPECT_NE(h(string_t(u"ABC")), h(string_t(u"abc")));
    EXPECT_EQ(h(string_t(u"abc")), h(string_t(QString("abc"))));
    EXPECT_EQ(h(string_t(u"abc")), static_cast<size_t>(qHash(QString("abc"), 0)));
    std::unordered_set<string_t> set{string_t(u"x"), string_t(u"y")};
    EXPECT_EQ(set.count(string_t(u"x")), 1u);
}

TEST(StringStreams, DataStreamFormsMatchQString) {
    const QByteArray viaQString = dataStreamBytes([](QDataStream& d) { d << QString("ab"); });
    EXPECT_EQ(dataStreamBytes([](QDataStream& d) { d << std::u16string(u"ab"); }), viaQString);
    EXPECT_EQ(dataStreamBytes([](QDataStream& d) { d << u"ab"; }), viaQString);
    EXPECT_EQ(dataStreamBytes([](QDataStream& d) { d << std::wstring(L"ab"); }), viaQString);
    EXPECT_EQ(dataStreamBytes([](QDataStream& d) { d << static_cast<const char16_t*>(nullptr); }),
              dataStreamBytes([](QDataStream& d) { d << QString(); }));

    QByteArray bytes = viaQString;
    QDataStream in(&bytes, QIODevice::ReadOnly);
    std::u16string u;
    in >> u;
    EXPECT_EQ(u, u"ab");
}

TEST(StringStreams, TextStream) {
    QString out;
    QTextStream ts(&out);
    ts << string_t(u"a") << std::u16string(u"b") << std::wstring(L"c") << static_cast<const char16_t*>(nullptr)
       << std::string("d");
    ts.flush();
    EXPECT_EQ(out, "abcd");
}

TEST(StringChecksDeathTest, FailedChecksEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    jex::test::routeFatalLogToStderr();
    string_t s(u"ab");
    EXPECT_DEATH(s.at(2), "assert\\(pos < size\\(\\)\\) failed\\.");
    EXPECT_DEATH(string_t().front(), "assert\\(!empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(string_t().pop_back(), "assert\\(!empty\\(\\)\\) failed\\.");
    string_t other(u"cd");
    EXPECT_DEATH(string_t(s.cbegin(), other.cend()), "assert\\(_v == rhs._v\\) failed\\.");
    EXPECT_DEATH(string_t(s.cend(), s.cbegin()), "assert\\(first <= last\\) failed\\.");
    EXPECT_DEATH(s.cbegin() + 3, "assert\\(_p\\+n <= _v->size\\(\\)\\) failed\\.");
    EXPECT_DEATH(s.cbegin() - 1, "assert\\(_p >= -n\\) failed\\.");
}
