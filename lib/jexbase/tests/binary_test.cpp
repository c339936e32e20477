#include <jex/types/binary.h>
#include <jex/types/strings.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QTextCodec>

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

using jex::binary_t;
using jex::string_t;

namespace {

binary_t bytes(std::initializer_list<unsigned char> list) {
    return binary_t::fromBytes(std::data(list), list.size());
}

constexpr std::size_t all = std::numeric_limits<std::size_t>::max();

} // namespace

TEST(Binary, ValueAndSharing) {
    binary_t a(QByteArray("abc"));
    binary_t b = a;
    EXPECT_EQ(b->constData(), a->constData()) << "copies share the bytes";
    b[0] = 'x';
    EXPECT_EQ(a.native_str(), "abc") << "writing detaches the copy";
    EXPECT_EQ(b.native_str(), "xbc");
    EXPECT_EQ(a.size(), 3u);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.at(2), 'c');
    EXPECT_EQ(static_cast<const QByteArray&>(a), QByteArray("abc"));
    a = QByteArray("z");
    EXPECT_EQ(*a, QByteArray("z"));
    EXPECT_TRUE(binary_t().empty());
    EXPECT_EQ(binary_t(), binary_t(QByteArray(""))) << "empty and null are the same value";
}

TEST(Binary, AppendResizeAndConcatenate) {
    binary_t b = bytes({1});
    b.append(bytes({2}));
    b.append(QByteArray("\x03", 1));
    const unsigned char four = 4;
    b.append(&four, 1);
    b += bytes({5});
    EXPECT_EQ(b, bytes({1, 2, 3, 4, 5}));
    EXPECT_EQ(bytes({1}) + bytes({2, 3}), bytes({1, 2, 3}));
    EXPECT_EQ(binary_t() + binary_t(), binary_t());

    b.resize(7, 0xEE);
    EXPECT_EQ(b, bytes({1, 2, 3, 4, 5, 0xEE, 0xEE}));
    b.resize(2, 0xEE);
    EXPECT_EQ(b, bytes({1, 2}));
    b.resize(3);
    EXPECT_EQ(b.size(), 3u);
    b.clear();
    EXPECT_TRUE(b.empty());
}

TEST(Binary, Compare) {
    struct Case {
        binary_t left, right;
        int result;
    };
    const Case cases[] = {
        {bytes({1, 2}), bytes({1, 2, 3}), -1},
        {bytes({2}), bytes({1, 0xFF}), 1},
        {bytes({0x7F}), bytes({0x80}), -1}, // bytes compare unsigned
        {bytes({1, 2, 3}), bytes({1, 2, 3}), 0},
        {binary_t(), binary_t(), 0},
        {binary_t(), bytes({0}), -1},
        {bytes({9, 9}), bytes({9, 8, 200}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(c.left.compare(c.right), c.result);
        EXPECT_EQ(c.right.compare(c.left), -c.result);
        EXPECT_EQ(c.left == c.right, c.result == 0);
        EXPECT_EQ(c.left != c.right, c.result != 0);
        EXPECT_EQ(c.left < c.right, c.result < 0);
        EXPECT_EQ(c.left <= c.right, c.result <= 0);
        EXPECT_EQ(c.left > c.right, c.result > 0);
        EXPECT_EQ(c.left >= c.right, c.result >= 0);
    }
    const binary_t self = bytes({4});
    EXPECT_EQ(self.compare(self), 0);
}

TEST(Binary, Hash) {
    EXPECT_EQ(binary_t().hash(), 0u);
    EXPECT_EQ(binary_t(QByteArray("abc")).hash(), 0x3EF5599325E8C2Bu);
    // Only the size and the first eight bytes enter the hash.
    const binary_t a(QByteArray("12345678-tail-a"));
    const binary_t b(QByteArray("12345678-tail-b"));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a.hash(), binary_t(QByteArray("12345678-tail-ab")).hash());
    EXPECT_NE(binary_t(QByteArray("a")).hash(), binary_t(QByteArray("b")).hash());
}

TEST(Binary, HexText) {
    EXPECT_EQ(binary_t().hex_str(), u"");
    EXPECT_EQ(bytes({0x0A}).hex_str(), u"0A");
    EXPECT_EQ(bytes({0x00, 0xAB, 0xFF}).hex_str(), u"00ABFF");
}

TEST(Binary, TextConversions) {
    const binary_t utf8(QByteArray("a\xC3\xA9"));
    EXPECT_EQ(utf8.str(), u"a\u00e9");
    EXPECT_EQ(utf8.str(nullptr), u"a\u00e9");
    EXPECT_EQ(utf8.str(QTextCodec::codecForName("ISO-8859-1")), u"a\u00c3\u00a9");
    EXPECT_EQ(jex::strings::from_utf8(utf8), u"a\u00e9");
    EXPECT_TRUE(binary_t().str().empty());
    EXPECT_TRUE(binary_t().str(QTextCodec::codecForName("ISO-8859-1")).empty());
    // Zero bytes are part of the text.
    EXPECT_EQ(binary_t(QByteArray("a\0b", 3)).str().size(), 3u);
    EXPECT_EQ(binary_t(QByteArray("a\0b", 3)).native_str(), std::string("a\0b", 3));

    EXPECT_EQ(binary_t::fromString(string_t(u"a\u00e9")), binary_t(QByteArray("a\xC3\xA9")));
    EXPECT_EQ(binary_t::fromString(u"a\u00e9", QTextCodec::codecForName("ISO-8859-1")),
              binary_t(QByteArray("a\xE9")));
    EXPECT_EQ(binary_t::fromString(u"abc", 2, nullptr), binary_t(QByteArray("ab")));
    for (QTextCodec* codec : {static_cast<QTextCodec*>(nullptr), QTextCodec::codecForName("UTF-16"),
                              QTextCodec::codecForName("ISO-8859-1")}) {
        EXPECT_TRUE(binary_t::fromString(string_t()).empty());
        EXPECT_TRUE(binary_t::fromString(string_t(u""), codec).empty());
        EXPECT_TRUE(binary_t::fromString(u"", codec).empty());
        EXPECT_TRUE(binary_t::fromString(static_cast<const char16_t*>(nullptr), codec).empty());
        EXPECT_TRUE(binary_t::fromString(u"abc", 0, codec).empty());
    }
}

TEST(Binary, ToStringDecodesARange) {
    const binary_t b(QByteArray("ab\xC3\xA9z"));
    EXPECT_EQ(b.toString(2, 3), u"\u00e9z");
    EXPECT_EQ(b.toString(0, 5), u"ab\u00e9z");
    EXPECT_EQ(b.toString(5, 0), u"");
}

TEST(Binary, SubRanges) {
    std::vector<unsigned char> ten(10);
    for (unsigned char i = 0; i < 10; ++i)
        ten[i] = i;
    const QByteArray tenQ(reinterpret_cast<const char*>(ten.data()), 10);
    struct Case {
        std::size_t pos, len;
        std::size_t first, count;
    };
    const Case cases[] = {
        {3, all, 3, 7}, {3, 100, 3, 7}, {3, 0, 0, 0}, {3, 2, 3, 2}, {0, 10, 0, 10}, {9, 1, 9, 1}, {50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " len " << c.len);
        const binary_t expected = binary_t::fromBytes(ten.data() + c.first, c.count);
        EXPECT_EQ(binary_t::fromBytes(ten, c.pos, c.len), expected);
        EXPECT_EQ(binary_t::fromBytes(tenQ, c.pos, c.len), expected);
    }
    EXPECT_TRUE(binary_t::fromBytes(std::vector<unsigned char>(), 0, all).empty());
    EXPECT_TRUE(binary_t::fromBytes(QByteArray(), 5, all).empty());
    EXPECT_TRUE(binary_t::fromBytes(nullptr, 4).empty());
}

class BinaryDeathTest : public testing::Test {
protected:
    void SetUp() override { jex::test::routeFatalLogToStderr(); }
};

TEST_F(BinaryDeathTest, BrokenInvariantsAreFatal) {
    EXPECT_DEATH((void)bytes({1, 2}).at(2), "binary\\.h:[0-9]+ - assert\\(pos < size\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            const binary_t b;
            (void)b.at(0);
        },
        "assert\\(pos < size\\(\\)\\) failed\\.");
    EXPECT_DEATH(binary_t::fromBytes(std::vector<unsigned char>(10), 10, 1),
                 "binary\\.cpp:[0-9]+ - assert\\(pos < bytes\\.size\\(\\)\\) failed\\.");
    EXPECT_DEATH(binary_t::fromBytes(QByteArray(), 0, 1), "assert\\(pos < bytes\\.size\\(\\)\\)");
    EXPECT_DEATH((void)binary_t(QByteArray("abcde")).toString(3, 3),
                 "binary\\.cpp:[0-9]+ - assert\\(offset \\+ len <= size\\(\\)\\) failed\\.");
    // A sum that would wrap around to a small value is still out of range.
    EXPECT_DEATH((void)binary_t(QByteArray("abcde")).toString(all, 2), "assert\\(offset \\+ len <= size\\(\\)\\)");
}
