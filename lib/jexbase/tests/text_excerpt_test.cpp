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

// A long text is named by its ends, each end whole characters: a character outside the BMP at a
// cut stays whole (a half of it would show as "?"), and a text of four ends or fewer is whole.
TEST(TextExcerpt, ALongTextIsNamedByItsEnds) {
    const QString face = QString::fromUtf16(u"\U0001F600");
    const struct {
        QString text;
        QString named;
    } cases[] = {
        {QString(40, QLatin1Char('a')), QString(40, QLatin1Char('a'))},
        {QString(41, QLatin1Char('a')), QString(10, QLatin1Char('a')) + QChar(0x2026) + QString(10, QLatin1Char('a'))},
        {face.repeated(50), face.repeated(10) + QChar(0x2026) + face.repeated(10)},
        {face.repeated(40), face.repeated(40)},
        {QStringLiteral("x") + face.repeated(45), QStringLiteral("x") + face.repeated(9) + QChar(0x2026) + face.repeated(10)},
        {QString(5000, QChar(0x05D0)), QString(10, QChar(0x05D0)) + QChar(0x2026) + QString(10, QChar(0x05D0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textByItsEnds(c.text, 10), c.named) << c.text.size();
}

// In a message each long word is named by its ends, and the words and blanks around it stay.
TEST(TextExcerpt, EachLongWordOfAMessageIsNamedByItsEnds) {
    const QString address = QStringLiteral("http://h/") + QString(5000, QLatin1Char('a'));
    const QString named = QStringLiteral("http://h/a") + QChar(0x2026) + QString(9, QLatin1Char('a'));
    EXPECT_EQ(wordsByTheirEnds(QStringLiteral("Could not open ") + address + QStringLiteral(": refused.\n(") + address +
                                   QStringLiteral(")  end"),
                               10),
              QStringLiteral("Could not open ") + named + QStringLiteral(": refused.\n(") +
                  QStringLiteral("http://h/") + QChar(0x2026) + QString(9, QLatin1Char('a')) + QStringLiteral(")  end"));
    EXPECT_EQ(wordsByTheirEnds(QStringLiteral(" a  b "), 10), QStringLiteral(" a  b "));
    EXPECT_EQ(wordsByTheirEnds(QString(), 10), QString());
}

} // namespace
} // namespace jex::test
