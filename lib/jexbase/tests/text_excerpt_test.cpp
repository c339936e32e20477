// Excerpts of texts shown to a person: the first characters of a text, and a text put
// together from parts up to a number of characters.

#include <jex/types/text_excerpt.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace jex::test {
namespace {

QString excerptOf(int characters, std::initializer_list<const char16_t*> parts, bool leftOut = false) {
    TextExcerpt excerpt(characters);
    for (const char16_t* part : parts)
        excerpt.append(QStringView(part));
    if (leftOut)
        excerpt.leaveOut();
    return excerpt.text();
}

TEST(TextExcerpt, PartsAreTakenUpToTheCharactersAndTheRestIsSaidToFollow) {
    const struct {
        int characters;
        std::initializer_list<const char16_t*> parts;
        bool leftOut;
        const char16_t* expected;
    } cases[] = {
        {5, {}, false, u""},
        {5, {u"ab", u"cd"}, false, u"abcd"},
        {5, {u"ab", u"cde"}, false, u"abcde"},
        {5, {u"ab", u"cdef"}, false, u"abcde..."},
        {5, {u"abcde", u""}, false, u"abcde"},
        {5, {u"abcde", u"f"}, false, u"abcde..."},
        {5, {u"abc"}, true, u"abc..."},
        {0, {u"a"}, false, u"..."},
        // A pair above the basic plane counts as one character and is never cut.
        {2, {u"\U0001F600\U0001F601"}, false, u"\U0001F600\U0001F601"},
        {2, {u"\U0001F600", u"\U0001F601\U0001F602"}, false, u"\U0001F600\U0001F601..."},
        {TextExcerpt::kWhole, {u"ab", u"cd"}, false, u"abcd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(excerptOf(c.characters, c.parts, c.leftOut), QString::fromUtf16(c.expected))
            << c.characters << " " << QString::fromUtf16(c.expected).toStdString();
}

TEST(TextExcerpt, ItsRoomIsWhatIsLeftAndOneMore) {
    TextExcerpt excerpt(4);
    EXPECT_EQ(excerpt.room(), 5);
    excerpt.append(u"ab");
    EXPECT_EQ(excerpt.room(), 3);
    EXPECT_FALSE(excerpt.full());
    excerpt.append(u"cdefgh");
    EXPECT_TRUE(excerpt.full()) << "it took one character more than it shows";
    EXPECT_EQ(excerpt.room(), 1);
    EXPECT_EQ(TextExcerpt(TextExcerpt::kWhole).room(), TextExcerpt::kWhole);
}

TEST(TextExcerpt, AQuotedTextIsCutAfterItsFirstCharacters) {
    EXPECT_EQ(textExcerpt(QStringLiteral("abcdef"), 3), QStringLiteral("abc..."));
    EXPECT_EQ(textExcerpt(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    EXPECT_EQ(characterCount(QString::fromUtf16(u"a\U0001F600")), 2);
    EXPECT_EQ(characterEnd(QString::fromUtf16(u"\U0001F600b"), 1), 2);
}

} // namespace
} // namespace jex::test
