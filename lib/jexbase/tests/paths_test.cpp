#include <jex/types/host_locator.h>
#include <jex/types/virtual_path.h>

#include <gtest/gtest.h>

#include <QUrl>

#include <cstdint>
#include <unordered_map>

using jex::HostLocator;
using jex::string_t;
using jex::symbol_t;
using jex::VirtualPath;

namespace {

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
std::string narrow(const string_t& s) { return s.q_str().toStdString(); }

} // namespace

// Any text is a valid path: separators of both kinds in any number, "." and ".." in any
// position, and ".." never climbs above the root.
TEST(VirtualPathParsing, NormalisesEveryTextShape) {
    struct Case {
        const char16_t* text;
        const char16_t* str;
        std::size_t count;
        bool lastSeparator;
    };
    const Case cases[] = {
        {u"a/./b/../c/", u"/a/c/", 2, true},
        {u"\\x\\y", u"/x/y", 2, false},
        {u"../a", u"/a", 1, false},
        {u"/", u"/", 0, true},
        {u"", u"/", 0, false},
        {u"a", u"/a", 1, false},
        {u"//a///b//", u"/a/b/", 2, true},
        {u"a\\b/", u"/a/b/", 2, true},
        {u"a/b\\", u"/a/b/", 2, true},
        {u"..", u"/", 0, false},
        {u"../../..", u"/", 0, false},
        {u"../../../", u"/", 0, true},
        {u"a/../../b", u"/b", 1, false},
        {u".", u"/", 0, false},
        {u"./", u"/", 0, true},
        {u"...", u"/...", 1, false},  // only exactly ".." goes up
        {u"a/..b/.c", u"/a/..b/.c", 3, false},
        {u"A/B", u"/A/B", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.text)));
        const VirtualPath p{string_t(c.text)};
        EXPECT_EQ(p.toString(), string_t(c.str));
        EXPECT_EQ(p.count(), c.count);
        EXPECT_EQ(p.hasLastSeparater(), c.lastSeparator);
        for (std::size_t i = 0; i < p.count(); ++i) {
            const string_t part = p.at(i);
            EXPECT_FALSE(part.empty());
            EXPECT_NE(part, string_t(u"."));
            EXPECT_NE(part, string_t(u".."));
            EXPECT_EQ(part.find(u'/'), string_t::npos);
            EXPECT_EQ(part.find(u'\\'), string_t::npos);
        }
    }
}

TEST(VirtualPathParsing, LongAndOddTexts) {
    std::u16string up;
    for (int i = 0; i < 10000; ++i)
        up += u"../";
    up += u"z";
    EXPECT_EQ(VirtualPath(string_t(up)).toString(), string_t(u"/z"));

    const char16_t withZero[] = {u'a', 0, u'b', u'/', u'c'};
    const VirtualPath z{string_t(withZero, 5)};
    ASSERT_EQ(z.count(), 2u);
    EXPECT_EQ(z.at(0).size(), 3u);
}

TEST(VirtualPath, ChdirIsRelativeUnlessAbsolute) {
    struct Case {
        const char16_t* base;
        const char16_t* change;
        const char16_t* result;
        bool lastSeparator;
    };
    const Case cases[] = {
        {u"/a/b/", u"c", u"/a/b/c", false},
        {u"/a/b", u"/c", u"/c", false},
        {u"/a/b", u"\\c", u"/c", false},
        {u"/a/b", u"../c/", u"/a/c/", true},
        {u"/a/b/", u"", u"/a/b", false},  // an empty text only clears the flag
        {u"/a/b", u"../../..", u"/", false},
        {u"/a", u".", u"/a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.base)) + " + " + narrow(string_t(c.change)));
        VirtualPath p{string_t(c.base)};
        p.chdir(string_t(c.change));
        EXPECT_EQ(p.toString(), string_t(c.result));
        EXPECT_EQ(p.hasLastSeparater(), c.lastSeparator);
        EXPECT_EQ(VirtualPath(VirtualPath(string_t(c.base)), string_t(c.change)).toString(), string_t(c.result));
    }
    VirtualPath p{string_t(u"/a/b")};
    p.setPath(string_t(u"c/d"));
    EXPECT_EQ(p.toString(), string_t(u"/c/d"));
}

TEST(VirtualPath, IndexedAccessNeverFails) {
    const VirtualPath p{string_t(u"/a/b/c")};
    EXPECT_EQ(p.at(0), string_t(u"a"));
    EXPECT_EQ(p.at(2), string_t(u"c"));
    EXPECT_TRUE(p.at(3).empty());
    EXPECT_TRUE(p.at(VirtualPath::npos).empty());
    EXPECT_EQ(p.last(), string_t(u"c"));
    EXPECT_TRUE(VirtualPath().last().empty());
}

TEST(VirtualPath, SubpathsAndPartialText) {
    const VirtualPath p{string_t(u"/a/b/c/")};
    struct Case {
        std::size_t start;
        std::size_t count;
        const char16_t* text;
    };
    const Case cases[] = {
        {1, 1, u"/b/"},
        {0, VirtualPath::npos, u"/a/b/c/"},
        {1, VirtualPath::npos, u"/b/c/"},
        {2, 100, u"/c/"},
        {5, VirtualPath::npos, u"/"},
        {VirtualPath::npos, VirtualPath::npos, u"/"},
        {0, 0, u"/"},
        {VirtualPath::npos - 1, 5, u"/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.count));
        EXPECT_EQ(p.toString(c.start, c.count), string_t(c.text));
        const VirtualPath sub = p.makeSubpath(c.start, c.count);
        EXPECT_EQ(sub.toString(), string_t(c.text));
        EXPECT_TRUE(sub.hasLastSeparater());
    }
    const VirtualPath noFlag{string_t(u"/a/b/c")};
    EXPECT_EQ(noFlag.toString(1, 1), string_t(u"/b"));
    EXPECT_EQ(noFlag.makeSubpath(5).count(), 0u);
    EXPECT_EQ(noFlag.makeSubpath(5).toString(), string_t(u"/"));
}

TEST(VirtualPath, EqualityIgnoresCaseAndFlag) {
    EXPECT_EQ(VirtualPath(string_t(u"/A/b")), VirtualPath(string_t(u"/a/B")));
    EXPECT_EQ(VirtualPath(string_t(u"/a/b/")), VirtualPath(string_t(u"/a/b")));
    EXPECT_NE(VirtualPath(string_t(u"/a/b")), VirtualPath(string_t(u"/a")));
    EXPECT_NE(VirtualPath(string_t(u"/a/b")), VirtualPath(string_t(u"/a/c")));
    EXPECT_EQ(VirtualPath(), VirtualPath(string_t(u"/")));
}

TEST(VirtualPath, Ordering) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    };
    const Case cases[] = {
        {u"/a", u"/a/b", -1}, {u"/a/b", u"/a", 1}, {u"/a/B", u"/A/b/", 0},
        {u"/a/c", u"/a/b", 1}, {u"/", u"/a", -1}, {u"/", u"/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.a)) + " / " + narrow(string_t(c.b)));
        const VirtualPath a{string_t(c.a)}, b{string_t(c.b)};
        const int r = a.compare(b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(a < b, c.sign < 0);
    }
    const VirtualPath p{string_t(u"/a")};
    EXPECT_EQ(p.compare(p), 0);
    EXPECT_EQ(VirtualPath(string_t(u"/a")).compare(VirtualPath(string_t(u"/c"))), -2);
}

TEST(VirtualPath, SubpathOf) {
    const VirtualPath a{string_t(u"/a")};
    const VirtualPath ab{string_t(u"/a/b")};
    EXPECT_TRUE(a.subpathOf(ab));
    EXPECT_FALSE(ab.subpathOf(a));
    EXPECT_TRUE(ab.subpathOf(ab));
    EXPECT_TRUE(VirtualPath(string_t(u"/A")).subpathOf(ab));
    EXPECT_TRUE(VirtualPath().subpathOf(ab));
    EXPECT_TRUE(VirtualPath().subpathOf(VirtualPath()));
    EXPECT_FALSE(VirtualPath(string_t(u"/b")).subpathOf(ab));
}

TEST(VirtualPath, TrailingSeparatorForms) {
    const VirtualPath p{string_t(u"/a/b")};
    const VirtualPath with = p.appendLastSeparator();
    EXPECT_TRUE(with.hasLastSeparater());
    EXPECT_FALSE(p.hasLastSeparater());
    EXPECT_EQ(with.toString(), string_t(u"/a/b/"));
    EXPECT_EQ(with.removeLastSeparator().toString(), string_t(u"/a/b"));
    EXPECT_EQ(VirtualPath(p).appendLastSeparator().toString(), string_t(u"/a/b/"));
    EXPECT_EQ(VirtualPath(with).removeLastSeparator().toString(), string_t(u"/a/b"));
}

TEST(VirtualPath, Extensions) {
    struct Case {
        const char16_t* name;
        bool fromFirst;
        const char16_t* ext;
    };
    const Case cases[] = {
        {u"archive.tar.gz", false, u"gz"},
        {u"archive.tar.gz", true, u"tar.gz"},
        {u"README", false, u""},
        {u"README", true, u""},
        {u"", false, u""},
        {u"file.", false, u""},
        {u".hidden", false, u"hidden"},
        {u"a.TXT", false, u"txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.name)));
        const symbol_t ext = VirtualPath::getExtension(string_t(c.name), c.fromFirst);
        EXPECT_EQ(ext, sym(c.ext));
    }
    EXPECT_EQ(VirtualPath::getExtension(string_t(u"a.TXT")).str(), string_t(u"TXT"));
}

TEST(HostLocator, TextForms) {
    struct Case {
        const char16_t* scheme;
        const char16_t* host;
        std::int64_t port;
        const char16_t* text;
        const char16_t* hostAndPort;
        const char16_t* filePath;
    };
    const Case cases[] = {
        {u"tcp", u"node-1", -1, u"tcp://node-1", u"node-1", u"tcp_node-1"},
        {u"tcp", u"my_host", 8080, u"tcp://my_host:8080", u"my_host:8080", u"tcp_my%5fhost_8080"},
        {u"http", u"a b.example", 0, u"http://a b.example:0", u"a b.example:0", u"http_a b.example_0"},
        {u"x", u"h\u00e9:/", 7, u"x://h\u00e9:/:7", u"h\u00e9:/:7", u"x_h%c3%a9%3a%2f_7"},
        {u"", u"", -1, u"://", u"", u"_"},
        {u"s", u"h", -5, u"s://h:-5", u"h:-5", u"s_h_-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(string_t(c.text)));
        const HostLocator l(sym(c.scheme), sym(c.host), c.port);
        EXPECT_EQ(l.toString(), string_t(c.text));
        EXPECT_EQ(l.makeHostAndPort(), string_t(c.hostAndPort));
        EXPECT_EQ(l.toFilePathString(), string_t(c.filePath));
    }
}

TEST(HostLocator, HashAndEquality) {
    const HostLocator def;
    EXPECT_TRUE(def.empty());
    EXPECT_EQ(def.port(), -1);
    EXPECT_EQ(def.hash(), UINT64_MAX);

    const HostLocator a(sym(u"tcp"), sym(u"Node"), 80);
    const HostLocator b(sym(u"TCP"), sym(u"node"), 80);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.hash(), std::uint64_t(symbol_t::calcHash(u"node", 4)) * 3319u + 80u +
                            std::uint64_t(symbol_t::calcHash(u"tcp", 3)) * 17713u);
    EXPECT_NE(a, HostLocator(sym(u"tcp"), sym(u"node"), 81));
    EXPECT_NE(a, HostLocator(sym(u"udp"), sym(u"node"), 80));
    EXPECT_FALSE(a.empty());
    EXPECT_FALSE(HostLocator(symbol_t(), symbol_t(), 0).empty());

    std::unordered_map<HostLocator, int> map;
    map[a] = 1;
    EXPECT_EQ(map.count(b), 1u);
}

TEST(HostLocator, Ordering) {
    const HostLocator a(sym(u"http"), sym(u"b"), 80);
    EXPECT_LT(HostLocator(sym(u"ftp"), sym(u"z"), 99), a);   // scheme first
    EXPECT_LT(HostLocator(sym(u"HTTP"), sym(u"a"), 99), a);  // then host
    EXPECT_LT(HostLocator(sym(u"http"), sym(u"B"), 79), a);  // then port
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(HostLocator(sym(u"HTTP"), sym(u"B"), 80) < a);
}

// Whatever QUrl makes of a text, the locator takes its parts and never fails: invalid
// or relative URLs give empty parts and port -1.
TEST(HostLocator, FromUrlsOfEveryShape) {
    struct Case {
        const char* url;
        const char16_t* text;
        const char16_t* filePath;
    };
    const Case cases[] = {
        {"", u"://", u"_"},
        {"relative/path", u"://", u"_"},
        {"http://h:99999/", u"http://h", u"http_h"},  // QUrl drops an invalid port
        {"http://[::1]:81/x", u"http://::1:81", u"http_%3a%3a1_81"},
        {"HTTP://Host", u"http://host", u"http_host"},
        {"tcp://node-1:0", u"tcp://node-1:0", u"tcp_node-1_0"},
        {"mailto:someone@example.com", u"mailto://", u"mailto_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HostLocator l{QUrl(QString::fromUtf8(c.url))};
        EXPECT_EQ(l.toString(), string_t(c.text));
        EXPECT_EQ(l.toFilePathString(), string_t(c.filePath));
    }
}

TEST(HostLocator, FromAndToUrl) {
    const HostLocator l(QUrl(QStringLiteral("https://Example.COM:8443/x/y?q=1")));
    EXPECT_EQ(l.scheme().str(), string_t(u"https"));
    EXPECT_EQ(l.host().str(), string_t(u"example.com"));  // QUrl normalises host case
    EXPECT_EQ(l.port(), 8443);

    const HostLocator noPort(QUrl(QStringLiteral("file:///tmp/a")));
    EXPECT_EQ(noPort.port(), -1);
    EXPECT_TRUE(noPort.host().empty());

    const HostLocator bad{QUrl(QStringLiteral("::not a url::"))};
    EXPECT_EQ(bad.port(), -1);

    const QUrl url = l.toUrl(string_t(u"/a b/c"));
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("example.com"));
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), QStringLiteral("/a b/c"));
    EXPECT_EQ(url.toString(), QStringLiteral("https://example.com:8443/a b/c"));

    const QUrl bare = HostLocator(sym(u"tcp"), sym(u"node-1"), -1).toUrl(string_t());
    EXPECT_EQ(bare.port(), -1);
    EXPECT_TRUE(bare.path().isEmpty());
    EXPECT_EQ(bare.toString(), QStringLiteral("tcp://node-1"));

    // A port beyond 16 bits cannot become some other, valid port.
    const QUrl tooBig = HostLocator(sym(u"tcp"), sym(u"h"), (std::int64_t(1) << 32) + 80).toUrl(string_t());
    EXPECT_FALSE(tooBig.isValid());
    EXPECT_NE(tooBig.port(), 80);
}
