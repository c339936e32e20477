#include <jexc/common/source_holder.h>

#include <gtest/gtest.h>

using jex::string_t;
using namespace jex::compiler::common;

namespace {

SourceHolder holder(const char16_t* text) { return SourceHolder(QUrl(), string_t(text)); }

string_t units(std::initializer_list<char16_t> list) { return string_t(std::u16string(list)); }

} // namespace

TEST(SourceLocation, DefaultIsEmptyAndArithmeticWorks) {
    SourceLocation none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.pos(), -1);

    SourceLocation l(5);
    EXPECT_FALSE(l.empty());
    EXPECT_EQ((l + 3).pos(), 8);
    EXPECT_EQ((l - 5).pos(), 0);
    EXPECT_EQ(SourceLocation(9) - l, 4);
    EXPECT_EQ((++l).pos(), 6);
    EXPECT_EQ((--l).pos(), 5);
    EXPECT_TRUE(SourceLocation(-1) < SourceLocation(0));
    EXPECT_TRUE(SourceLocation(3) >= SourceLocation(3));
    EXPECT_NE(SourceLocation(3), SourceLocation(4));
}

TEST(SourceRange, ConstructorsEmptinessAndContainment) {
    EXPECT_TRUE(SourceRange().empty());
    EXPECT_EQ(SourceRange().begin().pos(), -1);

    const SourceRange at7(SourceLocation(7), std::uint64_t(0));
    EXPECT_EQ(at7.distance(), 0);
    EXPECT_FALSE(at7.empty());
    EXPECT_FALSE(at7.contains(SourceLocation(7)));

    const SourceRange point(SourceLocation(4));
    EXPECT_EQ(point.begin(), point.end());
    EXPECT_FALSE(point.empty());

    SourceRange r(SourceLocation(2), SourceLocation(6));
    EXPECT_EQ(r.distance(), 4);
    EXPECT_TRUE(r.contains(SourceLocation(2)));
    EXPECT_TRUE(r.contains(SourceLocation(5)));
    EXPECT_FALSE(r.contains(SourceLocation(6)));
    EXPECT_TRUE(r.contains(SourceRange(SourceLocation(2), SourceLocation(6))));
    EXPECT_FALSE(r.contains(SourceRange(SourceLocation(1), SourceLocation(3))));
    EXPECT_EQ(static_cast<SourceLocation>(r).pos(), 2);

    r.setBegin(SourceLocation(9)); // nothing checks begin <= end
    EXPECT_EQ(r.distance(), -3);
    r.setEnd(SourceLocation(12));
    EXPECT_EQ(r, SourceRange(SourceLocation(9), std::uint64_t(3)));
}

TEST(LinePosition, EmptinessAndText) {
    EXPECT_TRUE(LinePosition().empty());
    EXPECT_EQ(LinePosition().toString(), u"0, 0");
    EXPECT_EQ(LinePosition(3, 14).toString(), u"3, 14");
    EXPECT_FALSE(LinePosition(1, 0).empty());
}

TEST(SourceHolder, EmptyText) {
    const SourceHolder h = holder(u"");
    EXPECT_EQ(h.totalLines(), 1u);
    EXPECT_EQ(h.line(SourceLocation(0)), 1);
    EXPECT_EQ(h.location(SourceLocation(0)), LinePosition(1, 1));
    EXPECT_TRUE(h.getLine(SourceLocation(0)).empty());
    EXPECT_EQ(h.range(), SourceRange(SourceLocation(0), SourceLocation(0)));
    EXPECT_EQ(h.getChar(SourceLocation(0)), u'\0');
}

TEST(SourceHolder, DefaultConstructed) {
    const SourceHolder h;
    EXPECT_EQ(h.totalLines(), 0u);
    EXPECT_EQ(h.location(SourceLocation(0)), LinePosition(1, 1));
    EXPECT_EQ(h.line(SourceLocation(1)), 0);
    EXPECT_TRUE(h.url().isEmpty());
    EXPECT_TRUE(h.code().empty());
}

TEST(SourceHolder, CarriageReturnBelongsToItsLine) {
    const SourceHolder h(QUrl("file:///x.jex"), units({u'a', u'\r', u'\n', u'b'}));
    EXPECT_EQ(h.totalLines(), 2u);
    EXPECT_EQ(h.location(SourceLocation(1)), LinePosition(1, 2));
    EXPECT_EQ(h.location(SourceLocation(2)), LinePosition(1, 3));
    EXPECT_EQ(h.location(SourceLocation(3)), LinePosition(2, 1));
    EXPECT_EQ(h.getLine(SourceLocation(0)), units({u'a', u'\r', u'\n'}));
    EXPECT_EQ(h.getLine(SourceLocation(2)), units({u'a', u'\r', u'\n'}));
    EXPECT_EQ(h.getLine(SourceLocation(3)), u"b");
    EXPECT_EQ(h.url().toString(), "file:///x.jex");
}

TEST(SourceHolder, LoneCarriageReturnDoesNotEndALine) {
    const SourceHolder h = holder(u"a\rb\rc");
    EXPECT_EQ(h.totalLines(), 1u);
    EXPECT_EQ(h.location(SourceLocation(4)), LinePosition(1, 5));
}

TEST(SourceHolder, TextEndingWithLineFeedHasEmptyLastLine) {
    const SourceHolder h = holder(u"x\n");
    EXPECT_EQ(h.totalLines(), 2u);
    EXPECT_EQ(h.location(SourceLocation(2)), LinePosition(2, 1));
    EXPECT_EQ(h.line(SourceLocation(2)), 2);
    EXPECT_TRUE(h.getLine(SourceLocation(2)).empty());
    EXPECT_EQ(h.getLine(SourceLocation(1)), u"x\n");
}

TEST(SourceHolder, TabIsOneColumnAndSurrogatePairIsTwo) {
    EXPECT_EQ(holder(u"\tx").location(SourceLocation(1)), LinePosition(1, 2));
    // U+1F600 is two UTF-16 units, so x sits in column 3.
    EXPECT_EQ(holder(u"\U0001F600x").location(SourceLocation(2)), LinePosition(1, 3));
}

TEST(SourceHolder, OutOfRangeOffsetsAnswerNothing) {
    const SourceHolder h = holder(u"ab\ncd");
    EXPECT_EQ(h.location(SourceLocation(-1)), LinePosition());
    EXPECT_EQ(h.location(SourceLocation(6)), LinePosition());
    EXPECT_EQ(h.line(SourceLocation(-1)), 0);
    EXPECT_EQ(h.line(SourceLocation(6)), 0);
    EXPECT_EQ(h.line(SourceLocation(5)), 2); // the end of the text is on the last line
    EXPECT_EQ(h.location(SourceLocation(5)), LinePosition(2, 3));
    EXPECT_TRUE(h.getLine(SourceLocation(-1)).empty());
    EXPECT_TRUE(h.getLine(SourceLocation(5)).empty());
    EXPECT_EQ(h.getChar(SourceLocation(-1)), u'\0');
    EXPECT_EQ(h.getChar(SourceLocation(5)), u'\0');
    EXPECT_EQ(h.getChar(SourceLocation(3)), u'c');
}

TEST(SourceHolder, LinesOfManyLineText) {
    const SourceHolder h = holder(u"a\nbb\n\nccc\nd");
    const struct {
        std::int64_t pos, line, col;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {4, 2, 3}, {5, 3, 1}, {6, 4, 1}, {9, 4, 4}, {10, 5, 1}, {11, 5, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(h.location(SourceLocation(c.pos)), LinePosition(c.line, c.col)) << c.pos;
        EXPECT_EQ(h.line(SourceLocation(c.pos)), c.line) << c.pos;
    }
    EXPECT_EQ(h.totalLines(), 5u);
    EXPECT_EQ(h.getLine(SourceLocation(7)), u"ccc\n");
    EXPECT_EQ(h.getLine(SourceLocation(5)), u"\n");
}

TEST(SourceHolder, Substrings) {
    const SourceHolder h = holder(u"0123456789");
    EXPECT_TRUE(h.substr(SourceRange(SourceLocation(5), SourceLocation(3))).empty());
    EXPECT_TRUE(h.substr(SourceRange(SourceLocation(-1), SourceLocation(4))).empty());
    EXPECT_TRUE(h.substr(SourceRange()).empty());
    EXPECT_EQ(h.substr(SourceRange(SourceLocation(2), SourceLocation(1000))), u"23456789");
    EXPECT_TRUE(h.substr(SourceRange(SourceLocation(12), SourceLocation(1000))).empty());
    EXPECT_EQ(h.substr_q(SourceRange(SourceLocation(1), std::uint64_t(3))), QString("123"));
    EXPECT_EQ(h.substr(h.range()), u"0123456789");
}

TEST(SourceHolder, CopiesAreIndependentValues) {
    SourceHolder copy;
    {
        const SourceHolder original(QUrl("file:///a"), string_t(u"x\ny"));
        copy = original;
    }
    EXPECT_EQ(copy.code(), u"x\ny");
    EXPECT_EQ(copy.location(SourceLocation(2)), LinePosition(2, 1));
    const SourceHolder again(copy);
    EXPECT_EQ(again.totalLines(), 2u);
    EXPECT_EQ(again.url(), copy.url());
}
