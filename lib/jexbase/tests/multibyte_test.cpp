// The double-byte tables, which hold for the bytes of native strings in a Windows code page:
// this program asks for code page 932 before anything converts.

#include <cstdlib>

namespace {
const int kDoubleByteCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
} // namespace

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>
#include <jex/types/text_converter.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTextCodec>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using jex::CodePage;
using jex::Mbcs;

const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

void use(const char* locale) { ASSERT_EQ(Mbcs::initialize(QLocale(QString::fromLatin1(locale))), 0) << locale; }

// Runs an in-place conversion on a copy of the bytes.
std::string converted(unsigned char* (*convert)(unsigned char*), const std::string& text) {
    std::string copy = text;
    EXPECT_EQ(convert(reinterpret_cast<unsigned char*>(&copy[0])), reinterpret_cast<unsigned char*>(&copy[0]));
    return copy;
}

std::uint32_t convertedCode(unsigned char* (*convert)(unsigned char*), std::uint32_t c) {
    const std::string out = converted(convert, std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)});
    return (std::uint32_t{static_cast<unsigned char>(out[0])} << 8) | static_cast<unsigned char>(out[1]);
}

QString decode(QTextCodec* codec, std::uint32_t c) {
    const char two[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return c > 0xFF ? codec->toUnicode(two, 2) : codec->toUnicode(two + 1, 1);
}

// The process-wide code page is left single-byte after each test.
class Multibyte : public ::testing::Test {
protected:
    void TearDown() override { use("C"); }
};

} // namespace

TEST_F(Multibyte, LocaleSelectsTheCodePage) {
    ASSERT_EQ(kDoubleByteCodePage, 0);
    ASSERT_EQ(jex::ansiCodePage(), 932);
    const struct {
        const char* locale;
        CodePage codePage;
    } cases[] = {
        {"ja_JP", CodePage::Japanese},          {"zh_CN", CodePage::SimplifiedChinese},
        {"zh_TW", CodePage::TraditionalChinese}, {"zh_HK", CodePage::TraditionalChinese},
        {"ko_KR", CodePage::Korean},            {"en_US", CodePage::SingleByte},
        {"de_DE", CodePage::SingleByte},        {"C", CodePage::SingleByte},
        {"ja_JP", CodePage::Japanese},          {"ja_JP", CodePage::Japanese},
    };
    for (const auto& c : cases) {
        use(c.locale);
        EXPECT_EQ(Mbcs::codepage(), c.codePage) << c.locale;
    }
}

TEST_F(Multibyte, LeadBytes) {
    const struct {
        const char* locale;
        std::vector<std::uint32_t> lead, notLead;
    } cases[] = {
        {"ja_JP", {0x81, 0x9F, 0xE0, 0xFC, 0x181}, {0x00, 0x41, 0x80, 0xA0, 0xA6, 0xDF, 0xFD, 0xFF}},
        {"zh_CN", {0x81, 0xA3, 0xFE}, {0x00, 0x41, 0x80, 0xFF}},
        {"ko_KR", {0x81, 0xB0, 0xFE}, {0x00, 0x41, 0x80, 0xFF}},
        {"zh_TW", {0x81, 0xA4, 0xFE}, {0x00, 0x41, 0x80, 0xFF}},
        {"en_US", {}, {0x00, 0x41, 0x81, 0xA4, 0xFE}},
    };
    for (const auto& c : cases) {
        use(c.locale);
        for (std::uint32_t b : c.lead)
            EXPECT_NE(Mbcs::ismbblead(b), 0) << c.locale << " " << b;
        for (std::uint32_t b : c.notLead)
            EXPECT_EQ(Mbcs::ismbblead(b), 0) << c.locale << " " << b;
    }
    use("ja_JP");
    EXPECT_NE(Mbcs::ismbblead(static_cast<std::uint32_t>(static_cast<char>(0x81))), 0) << "a signed char";
}

// The codec's view: a byte that is a character by itself is no lead byte, and a byte that is
// none by itself but starts a two-byte character is one. (Lead bytes without any assigned
// character, such as 0x85 in 932, are neither and not judged.)
TEST_F(Multibyte, LeadBytesAgreeWithTheCodec) {
    const auto valid = [](const QString& u) { return u.size() == 1 && u.at(0) != QChar::ReplacementCharacter; };
    for (const char* locale : {"ja_JP", "zh_CN", "ko_KR", "zh_TW"}) {
        use(locale);
        QTextCodec* codec = jex::codecForCodePage(static_cast<int>(Mbcs::codepage()));
        ASSERT_NE(codec, nullptr) << locale;
        for (std::uint32_t b = 0x80; b <= 0xFF; ++b) {
            if (valid(decode(codec, b))) {
                EXPECT_EQ(Mbcs::ismbblead(b), 0) << locale << std::hex << " " << b;
                continue;
            }
            bool startsPair = false;
            for (std::uint32_t trail = 0x40; trail <= 0xFE && !startsPair; ++trail)
                startsPair = valid(decode(codec, b << 8 | trail));
            if (startsPair) {
                EXPECT_NE(Mbcs::ismbblead(b), 0) << locale << std::hex << " " << b;
            }
        }
    }
}

TEST_F(Multibyte, CharacterClasses) {
    const struct {
        const char* locale;
        int (*test)(std::uint32_t);
        const char* name;
        std::vector<std::uint32_t> yes, no;
    } cases[] = {
        {"ja_JP", Mbcs::ismbcdigit, "digit", {'0', '9', 0x824F, 0x8258}, {'a', '/', 0x824E, 0x8259, 0xB0}},
        {"zh_CN", Mbcs::ismbcdigit, "digit", {'5', 0xA3B0, 0xA3B9}, {0x824F, 0xA3BA}},
        {"zh_TW", Mbcs::ismbcdigit, "digit", {0xA2AF, 0xA2B8}, {0xA3B0}},
        {"en_US", Mbcs::ismbcdigit, "digit", {'0', '9'}, {0x824F, 0xA3B0}},
        {"ja_JP", Mbcs::ismbchira, "hiragana", {0x829F, 0x82A0, 0x82F1}, {0x829E, 0x82F2, 0x8340}},
        {"ja_JP", Mbcs::ismbckata, "katakana", {0x8340, 0x837E, 0x8380, 0x8396}, {0x833F, 0x837F, 0x8397}},
        {"ja_JP", Mbcs::ismbcl1, "level 1", {0x889F, 0x9872, 0x9040}, {0x889E, 0x9873, 0x989F, 0x907F, 0x90FD}},
        {"ja_JP", Mbcs::ismbcl2, "level 2", {0x989F, 0xEAA4, 0xE040}, {0x9872, 0xEAA5, 0xE07F}},
        {"zh_CN", Mbcs::ismbchira, "hiragana", {}, {0x82A0}},
        {"zh_CN", Mbcs::ismbckata, "katakana", {}, {0x8340}},
        {"zh_CN", Mbcs::ismbcl1, "level 1", {}, {0x889F}},
        {"zh_CN", Mbcs::ismbcl2, "level 2", {}, {0x989F}},
    };
    for (const auto& c : cases) {
        use(c.locale);
        for (std::uint32_t v : c.yes)
            EXPECT_NE(c.test(v), 0) << c.locale << " " << c.name << " " << std::hex << v;
        for (std::uint32_t v : c.no)
            EXPECT_EQ(c.test(v), 0) << c.locale << " " << c.name << " " << std::hex << v;
    }
}

TEST_F(Multibyte, TrailPositionsAndStepping) {
    use("ja_JP");
    const unsigned char* s = bytes("a\x82\xA0" "b\x88\x9F\x81\x81\x81");
    const int trail[] = {0, 0, -1, 0, 0, -1, 0, -1, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Mbcs::ismbstrail(s, s + i), trail[i]) << i;

    EXPECT_EQ(Mbcs::mbsinc(s), s + 1);
    EXPECT_EQ(Mbcs::mbsinc(s + 1), s + 3);
    const unsigned char* cut = bytes("\x82");
    EXPECT_EQ(Mbcs::mbsinc(cut), cut + 1) << "a lead byte before the NUL steps onto the NUL";
    EXPECT_EQ(Mbcs::ismbstrail(cut, cut + 1), 0);

    use("en_US");
    EXPECT_EQ(Mbcs::ismbstrail(s, s + 2), 0);
    EXPECT_EQ(Mbcs::mbsinc(s + 1), s + 2);
}

TEST_F(Multibyte, SearchesStopOnlyAtCharacterBoundaries) {
    use("ja_JP");
    const unsigned char* s = bytes("\x82\x60" "a`");
    EXPECT_EQ(Mbcs::mbschr(s, 0x60), s + 3) << "the trail byte 0x60 is no backquote";
    EXPECT_EQ(Mbcs::mbschr(s, 0x8260), s);
    EXPECT_EQ(Mbcs::mbschr(s, 'a'), s + 2);
    EXPECT_EQ(Mbcs::mbschr(s, 0), s + 4);
    EXPECT_EQ(Mbcs::mbschr(s, 'z'), nullptr);
    EXPECT_EQ(Mbcs::mbschr(bytes("\x82"), 0), nullptr) << "a cut character ends the search";

    const unsigned char* t = bytes("\x82\x60`x");
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("`x")), t + 2);
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("\x60`")), nullptr) << "would start on the trail byte";
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("\x82\x60`x")), t);
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("\x82\x60`xy")), nullptr);
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("")), t);
    EXPECT_EQ(Mbcs::mbsstr(bytes(""), bytes("")), nullptr);
    EXPECT_EQ(Mbcs::mbsstr(bytes("\x82"), bytes("x")), nullptr);

    use("en_US");
    EXPECT_EQ(Mbcs::mbschr(s, 0x60), s + 1);
    EXPECT_EQ(Mbcs::mbschr(s, 0x160), nullptr) << "no single byte equals a value above 0xFF";
    EXPECT_EQ(Mbcs::mbsstr(t, bytes("\x60`")), t + 1);
    const unsigned char* empty = bytes("");
    EXPECT_EQ(Mbcs::mbsstr(empty, empty), empty) << "single-byte: the plain substring search";
}

TEST_F(Multibyte, CaseConversionOfBytes) {
    const struct {
        const char* locale;
        unsigned char* (*convert)(unsigned char*);
        std::string in, out;
    } cases[] = {
        {"ja_JP", Mbcs::mbsupr, "\x82\x81" "b", "\x82\x60" "B"},
        {"ja_JP", Mbcs::mbslwr, "\x84\x40", "\x84\x70"},        // Cyrillic A
        {"ja_JP", Mbcs::mbslwr, "\x84\x4F\x84\x60", "\x84\x80\x84\x91"},
        {"ja_JP", Mbcs::mbsupr, "\x84\x80\x84\x7E", "\x84\x4F\x84\x4E"},
        {"ja_JP", Mbcs::mbslwr, "\x83\x9F" "A", "\x83\xBF" "a"},  // Greek alpha
        {"ja_JP", Mbcs::mbsupr, "\x82\x61" "a", "\x82\x61" "A"},  // a trail byte that reads "a" stays
        {"ja_JP", Mbcs::mbslwr, "\x82\x41" "A", "\x82\x41" "a"},
        {"ja_JP", Mbcs::mbsupr, "a\x82", "A\x82"},                // a cut character ends the walk
        {"ja_JP", Mbcs::mbsupr, "\xB1" "z", "\xB1" "Z"},          // half-width kana is single-byte
        {"zh_TW", Mbcs::mbslwr, "\xA2\xCF", "\xA2\xE9"},
        {"zh_TW", Mbcs::mbslwr, "\xA2\xE5\xA2\xE8", "\xA3\x40\xA3\x43"}, // W, Z: the lead byte changes
        {"zh_TW", Mbcs::mbsupr, "\xA3\x40\xA2\xFE", "\xA2\xE5\xA2\xE4"},
        {"zh_CN", Mbcs::mbsupr, "\xA3\xE1" "q", "\xA3\xC1" "Q"},
        {"ko_KR", Mbcs::mbslwr, "\xA3\xDA" "Q", "\xA3\xFA" "q"},
        {"en_US", Mbcs::mbslwr, "ABC xyz \xC0", "abc xyz \xC0"},
        {"en_US", Mbcs::mbsupr, "ABC xyz \xE0", "ABC XYZ \xE0"},
    };
    for (const auto& c : cases) {
        use(c.locale);
        EXPECT_EQ(converted(c.convert, c.in), c.out) << c.locale << " " << c.in;
    }
    EXPECT_EQ(Mbcs::mbslwr(nullptr), nullptr);
}

// Exhaustively: every double-byte character the case conversion changes turns into the
// character the codec calls its other case, and every full-width Latin, Greek and Cyrillic
// capital is changed.
TEST_F(Multibyte, CaseConversionAgreesWithTheCodec) {
    for (const char* locale : {"ja_JP", "zh_CN", "ko_KR", "zh_TW"}) {
        use(locale);
        QTextCodec* codec = jex::codecForCodePage(static_cast<int>(Mbcs::codepage()));
        ASSERT_NE(codec, nullptr);
        int changed = 0;
        for (std::uint32_t c = 0x8140; c <= 0xFEFE; ++c) {
            if (!Mbcs::ismbblead(c >> 8) || (c & 0xFF) < 0x40)
                continue;
            const QString u = decode(codec, c);
            if (u.size() != 1 || u.at(0) == QChar::ReplacementCharacter)
                continue;
            const QChar ch = u.at(0);
            const std::uint32_t lower = convertedCode(Mbcs::mbslwr, c);
            const std::uint32_t upper = convertedCode(Mbcs::mbsupr, c);
            if (lower != c) {
                EXPECT_EQ(decode(codec, lower), QString(ch.toLower())) << locale << std::hex << " " << c;
                ++changed;
            }
            if (upper != c) {
                EXPECT_EQ(decode(codec, upper), QString(ch.toUpper())) << locale << std::hex << " " << c;
            }
            const ushort v = ch.unicode();
            const bool latin = v >= 0xFF21 && v <= 0xFF3A;
            const bool greekOrCyrillic = (v >= 0x0391 && v <= 0x03A9) || (v >= 0x0410 && v <= 0x042F) || v == 0x0401;
            if (latin || (greekOrCyrillic && Mbcs::codepage() == CodePage::Japanese)) {
                EXPECT_NE(lower, c) << locale << std::hex << " " << c;
            }
        }
        EXPECT_GE(changed, 26) << locale;
    }
}

TEST_F(Multibyte, FullAndHalfWidth) {
    use("ja_JP");
    const struct {
        std::uint32_t narrow, wide;
    } toWide[] = {{0x41, 0x8260}, {0x5C, 0x818F}, {0xB1, 0x8341}, {0xDC, 0x838F}, {0x20, 0x8140},
                  {0x30, 0x824F}, {0x7A, 0x829A}, {0xA6, 0x8392}, {0xDE, 0x814A}, {0xA1, 0x8142},
                  {0x7F, 0x7F},   {0xA0, 0xA0},   {0xE0, 0xE0},   {0x1F, 0x1F},   {0x8260, 0x8260}};
    for (const auto& c : toWide)
        EXPECT_EQ(Mbcs::mbbtombc(c.narrow), c.wide) << std::hex << c.narrow;

    const struct {
        std::uint32_t wide, narrow;
    } toNarrow[] = {{0x834B, 0xB6}, {0x82A0, 0xB1}, {0x8140, 0x20}, {0x8260, 0x41}, {0x838E, 0xDC},
                    {0x8370, 0xCA}, {0x836E, 0xCA}, {0x82D2, 0xCB}, {0x8394, 0xB3}, {0x815B, 0xB0},
                    {0x8397, 0x8397}, {0x889F, 0x889F}, {0x837F, 0x837F}, {0x41, 0x41}};
    for (const auto& c : toNarrow)
        EXPECT_EQ(Mbcs::mbctombb(c.wide), c.narrow) << std::hex << c.wide;

    // Every single-byte character survives the way there and back.
    for (std::uint32_t c = 0; c <= 0xFF; ++c)
        EXPECT_EQ(Mbcs::mbctombb(Mbcs::mbbtombc(c)), c) << std::hex << c;

    use("zh_CN");
    EXPECT_EQ(Mbcs::mbbtombc(0x41), 0x41u);
    EXPECT_EQ(Mbcs::mbctombb(0x8260), 0x8260u);
}

// The tables agree with Unicode: the compatibility form of the full-width character is the
// single-byte one (the sound marks and a few ASCII look-alikes have no such pairing).
TEST_F(Multibyte, WidthTablesAgreeWithTheCodec) {
    use("ja_JP");
    QTextCodec* codec = jex::codecForCodePage(932);
    ASSERT_NE(codec, nullptr);
    const std::string noCompatibilityPair = "\"'-\\`~\xDE\xDF";
    for (std::uint32_t c = 0x21; c <= 0xDF; ++c) {
        if ((c > 0x7E && c < 0xA1) || noCompatibilityPair.find(static_cast<char>(c)) != std::string::npos)
            continue;
        const QString wide = decode(codec, Mbcs::mbbtombc(c)).normalized(QString::NormalizationForm_KC);
        EXPECT_EQ(wide, decode(codec, c).normalized(QString::NormalizationForm_KC)) << std::hex << c;
    }
}

TEST_F(Multibyte, SwitchingCodePagesWhileOtherThreadsReadIsSafe) {
    // Both pages share the lead byte 0x81 and ASCII case conversion: a reader must never see
    // a half-switched table.
    const QLocale japanese(QStringLiteral("ja_JP"));
    const QLocale taiwanese(QStringLiteral("zh_TW"));
    Mbcs::initialize(japanese);
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!done.load()) {
                char text[] = "ab";
                Mbcs::mbsupr(reinterpret_cast<unsigned char*>(text));
                const CodePage cp = Mbcs::codepage();
                if (!Mbcs::ismbblead(0x81) || std::strcmp(text, "AB") != 0 ||
                    (cp != CodePage::Japanese && cp != CodePage::TraditionalChinese))
                    faults.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 20000; ++i)
        Mbcs::initialize(i % 2 ? japanese : taiwanese);
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(faults.load(), 0);
}

// --- line ends and Base64 ---

TEST(TextConverter, ChangeCR) {
    const struct {
        std::int64_t kind;
        std::string in, out;
    } cases[] = {
        {1, "a\r\nb\rc", "a\nb\nc"},
        {0, "x\r", "x\r\n"},
        {0, "a\nb\r\nc", "a\r\nb\r\nc"},
        {2, "a\r\n\nb", "a\r\rb"},
        {3, "a\r\nb\nc\r", "abc"},
        {-1, "a\n", "a"},
        {1, "a\r\r\nb", "a\n\nb"}, // the byte after a lone CR is a line end of its own
        {0, "\r\r", "\r\n\r\n"},
        {1, "\n\r", "\n\n"},
        {1, std::string("a\0\r\0", 4), std::string("a\0\n\0", 4)},
        {1, "plain", "plain"},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        const jex::binary_t in(QByteArray(c.in.data(), static_cast<int>(c.in.size())));
        EXPECT_EQ(jex::TextConverter::changeCR(c.kind, in).native_str(), c.out) << c.kind << " " << c.in;
    }
}

TEST(TextConverter, Base64RoundTripsAndFollowsTheRfcVectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(jex::TextConverter::encodeBase64(QByteArray(v.plain)).native_str(), v.encoded);
        EXPECT_EQ(jex::TextConverter::encodeBase64(QByteArray(v.plain), 2).native_str(), v.encoded);
        EXPECT_EQ(jex::TextConverter::decodeBase64(QByteArray(v.encoded)).native_str(), v.plain);
    }
    // Lenient decoding: anything outside the alphabet is skipped, padding is optional.
    EXPECT_EQ(jex::TextConverter::decodeBase64(QByteArray("Zm9v\r\nYmFy")).native_str(), "foobar");
    EXPECT_EQ(jex::TextConverter::decodeBase64(QByteArray("Zm9vYg")).native_str(), "foob");
    EXPECT_EQ(jex::TextConverter::decodeBase64(QByteArray(" Zm9v!-_Yg==\n")).native_str(), "foob");

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    for (std::int64_t groups : {-1, 0, 1, 5, 64, 65, 1000})
        EXPECT_EQ(*jex::TextConverter::decodeBase64(jex::TextConverter::encodeBase64(all, groups)), all) << groups;
}

TEST(TextConverter, Base64LineBreaks) {
    const QByteArray data(100, 'x');
    const auto lines = [&](std::int64_t groups) {
        return QString::fromLatin1(*jex::TextConverter::encodeBase64(data, groups)).split(QStringLiteral("\r\n"));
    };
    const QStringList short8 = lines(2);
    ASSERT_EQ(short8.size(), 17);
    for (const QString& line : short8)
        EXPECT_EQ(line.size(), 8);
    EXPECT_EQ(short8.join(QString()), QString::fromLatin1(data.toBase64()));

    for (std::int64_t groups : {0, -7}) {
        const QStringList wide = lines(groups);
        ASSERT_EQ(wide.size(), 2) << groups;
        EXPECT_EQ(wide[0].size(), 72);
        EXPECT_EQ(wide[1].size(), 64);
    }
    EXPECT_EQ(lines(34).size(), 1) << "exactly one line: no line end after it";
    EXPECT_EQ(lines(33).size(), 2);
    EXPECT_EQ(lines(INT64_MAX).size(), 1);
    EXPECT_EQ(lines(std::int64_t{1} << 40).size(), 1);
    EXPECT_TRUE(jex::TextConverter::encodeBase64(QByteArray(), 2).empty());
}

// Native strings in UTF-8 have no double-byte characters, whatever the locale: their bytes are
// never read as lead and trail bytes, so a search finds what follows a Japanese character.
TEST(MultibyteDeathTest, UnderUtf8EveryLocaleIsSingleByte) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("JEX_ANSI_CODEPAGE");
            ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
            bool single = jex::ansiCodePage() == jex::kUtf8CodePage;
            for (const char* locale : {"ja_JP", "zh_CN", "ko_KR", "zh_TW"}) {
                Mbcs::initialize(QLocale(QString::fromLatin1(locale)));
                single = single && Mbcs::codepage() == CodePage::SingleByte && Mbcs::ismbblead(0xE3) == 0;
            }
            // "\u3042A": in code page 932 the 0x82 of the hiragana would lead the "A" away.
            const char* text = "\xe3\x81\x82" "A";
            std::exit(single && Mbcs::mbsstr(bytes(text), bytes("A")) == bytes(text) + 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
