#include <jex/types/codepage.h>
#include <jex/types/primitive.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTextCodec>

#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

QString u(const char16_t* text) { return QString::fromUtf16(text); }

// The local encoding is chosen once per process, so every choice is checked in a fresh one,
// which takes its locale from the environment as the runtime does when it starts.
void freshProcess(const char* lcAll, const char* lcCtype, const char* lang, const char* override) {
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    set("LC_ALL", lcAll);
    set("LC_CTYPE", lcCtype);
    set("LANG", lang);
    set("JEX_ANSI_CODEPAGE", override);
    std::setlocale(LC_ALL, "");
}

[[noreturn]] void exitWith(bool ok) { std::exit(ok ? 0 : 1); }

} // namespace

TEST(CodePage, ChoiceFromTheLocaleName) {
    struct Case {
        const char* locale;
        int codePage;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", 932}, {"ja", 932},          {"ja_JP.eucJP@x", 932}, {"zh_CN.GBK", 936},
        {"zh_SG", 936},       {"zh", 936},          {"zh_TW.UTF-8", 950},   {"zh-TW", 950},
        {"zh_HK.UTF-8", 950}, {"ko_KR.UTF-8", 949}, {"ko", 949},            {"de_DE.UTF-8@euro", 1252},
        {"en_US", 1252},      {"C", 1252},          {"C.UTF-8", 1252},      {"POSIX", 1252},
        {"", 1252},           {"jax_JP", 1252},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jex::ansiCodePageForLocale(QString::fromLatin1(c.locale)), c.codePage) << c.locale;
}

TEST(CodePage, EveryChoiceHasACodecThatKeepsAscii) {
    QByteArray ascii;
    for (int i = 0; i < 128; ++i)
        ascii.append(static_cast<char>(i));
    for (int cp : {932, 936, 949, 950, 1252, 1250, 1251}) {
        QTextCodec* codec = jex::codecForCodePage(cp);
        ASSERT_NE(codec, nullptr) << cp;
        EXPECT_EQ(codec->toUnicode(ascii), QString::fromLatin1(ascii.constData(), ascii.size())) << cp;
        EXPECT_EQ(codec->fromUnicode(QString::fromLatin1(ascii.constData(), ascii.size())), ascii) << cp;
    }
    EXPECT_EQ(jex::codecForCodePage(0), nullptr);
    EXPECT_EQ(jex::codecForCodePage(-5), nullptr);
    EXPECT_EQ(jex::codecForCodePage(99999), nullptr);
}

TEST(CodePage, Windows932) {
    QTextCodec* codec = jex::codecForCodePage(932);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec, jex::codecForCodePage(932)) << "made once";
    EXPECT_EQ(codec->fromUnicode(u(u"\u65e5\u672c\\~\x7f")), QByteArray("\x93\xfa\x96\x7b\\~\x7f"));
    EXPECT_EQ(codec->toUnicode(QByteArray("\x93\xfa\xb1\x1a\x1c\x7f")), u(u"\u65e5\uff71\x1a\x1c\x7f"));
    // A character split across two chunks is joined through the converter state.
    QTextCodec::ConverterState state;
    const QString first = codec->toUnicode("\x93", 1, &state);
    const QString second = codec->toUnicode("\xfa\x7f", 2, &state);
    EXPECT_EQ(first + second, u(u"\u65e5\x7f"));
}

TEST(CodePage, Windows1252) {
    QTextCodec* codec = jex::codecForCodePage(1252);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->toUnicode(QByteArray("\x80\xe9")), u(u"\u20ac\u00e9"));
    EXPECT_EQ(codec->fromUnicode(u(u"\u20ac\u00e9\u65e5")), QByteArray("\x80\xe9?"));
}

TEST(CodePage, LocalCodecIsConsistentAndShared) {
    QTextCodec* codec = jex::localCodec();
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec, jex::codecForCodePage(jex::ansiCodePage()));

    const QString text = u(u"plain ASCII text, then \u00e9");
    const std::string expected = jex::toLocal8(text);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (jex::localCodec() != codec || jex::toLocal8(text) != expected ||
                    jex::fromLocal8(expected) != jex::fromLocal8(expected.data(), expected.size()))
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

TEST(CodePage, NullAndEmptyBytes) {
    EXPECT_TRUE(jex::fromLocal8(nullptr, 4).isNull());
    const QString empty = jex::fromLocal8("", 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(jex::toLocal8(QString()), std::string());
    EXPECT_EQ(jex::fromLocal8(std::string("a\0b", 3)).size(), 3);
}

using CodePageDeathTest = testing::Test;

// In every locale the runtime starts in, the encoding is the locale's own as Qt has it, UTF-8.
TEST_F(CodePageDeathTest, WithoutACodePageAskedForTheLocalesEncodingHolds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // each check in a process that chose nothing yet
    for (const char* locale : {"C", "C.UTF-8", "POSIX", "ja_JP.UTF-8"}) {
        EXPECT_EXIT((freshProcess(locale, nullptr, nullptr, nullptr),
                     exitWith(jex::ansiCodePage() == jex::kUtf8CodePage &&
                              jex::localCodec() == QTextCodec::codecForLocale() &&
                              jex::localCodec()->mibEnum() == 106)),
                    testing::ExitedWithCode(0), "")
            << locale;
    }
    EXPECT_EXIT((freshProcess(nullptr, "ja_JP.UTF-8", "C", nullptr), exitWith(jex::ansiCodePage() == jex::kUtf8CodePage)),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, nullptr, nullptr), exitWith(jex::ansiCodePage() == jex::kUtf8CodePage)),
                testing::ExitedWithCode(0), "");
}

// Text made into local bytes and a native string, and read back, is the same text in each of
// those locales, characters beyond Latin-1, beyond code page 932 and beyond the BMP with it.
TEST_F(CodePageDeathTest, TextComesBackWholeInEveryLocale) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* locale : {"C", "C.UTF-8", "ja_JP.UTF-8"}) {
        EXPECT_EXIT(
            {
                freshProcess(locale, nullptr, nullptr, nullptr);
                const QString text = u(u"\u65e5\u672c\u8a9e \u00fc \u03a9 \u00e9 \u682a \U0001F600 a\x7f");
                const std::string bytes = jex::toLocal8(text);
                const jex::Primitive native = jex::Primitive::NativeString(jex::string_t(text));
                exitWith(bytes == text.toUtf8().toStdString() && jex::fromLocal8(bytes) == text &&
                         native.getNativeString() == bytes && jex::fromLocal8(native.getNativeString()) == text);
            },
            testing::ExitedWithCode(0), "")
            << locale;
    }
}

TEST_F(CodePageDeathTest, EnvironmentOverride) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, "C", "932"),
                 exitWith(jex::ansiCodePage() == 932 && jex::localCodec() == jex::codecForCodePage(932))),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((freshProcess("ja_JP.UTF-8", nullptr, nullptr, "cp1251"),
                 exitWith(jex::ansiCodePage() == 1251 && jex::toLocal8(u(u"\u0416")) == "\xc6")),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, "ko_KR", "windows-936"), exitWith(jex::ansiCodePage() == 936)),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, "ja_JP.UTF-8", "65001"),
                 exitWith(jex::ansiCodePage() == jex::kUtf8CodePage && jex::localCodec()->mibEnum() == 106)),
                testing::ExitedWithCode(0), "");
    // An override that names no code page is reported and the locale's encoding holds.
    EXPECT_EXIT((freshProcess(nullptr, nullptr, "ja_JP.UTF-8", "utf-8"), exitWith(jex::ansiCodePage() == jex::kUtf8CodePage)),
                testing::ExitedWithCode(0), "JEX_ANSI_CODEPAGE");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, "ja_JP.UTF-8", "cp4"), exitWith(jex::ansiCodePage() == jex::kUtf8CodePage)),
                testing::ExitedWithCode(0), "JEX_ANSI_CODEPAGE");
}

TEST_F(CodePageDeathTest, ConversionsUnderCodePage932) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            freshProcess(nullptr, nullptr, "ja_JP.UTF-8", "932");
            const QString text = u(u"\u65e5\u672ca\x7f");
            const std::string bytes = jex::toLocal8(text);
            exitWith(bytes == "\x93\xfa\x96\x7b" "a\x7f" && jex::fromLocal8(bytes) == text &&
                     jex::toLocal8(u(u"\u00e9")) == "?" && jex::fromLocal8("abc", 3) == u(u"abc"));
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(CodePageDeathTest, ConversionsUnderCodePage1252) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            freshProcess("C", nullptr, nullptr, "1252");
            const std::string bytes = jex::toLocal8(u(u"\u20ac\u00e9\u65e5"));
            exitWith(bytes == "\x80\xe9?" && jex::fromLocal8(std::string("\x80\xe9")) == u(u"\u20ac\u00e9"));
        },
        testing::ExitedWithCode(0), "");
}

// Where a cut of UTF-8 bytes falls inside a character, the character starts before it: a,
// U+00FC (2 bytes), U+682A (3), U+1F600 (4), a byte that goes on with nothing, b.
bool utf8CharactersStartWhereTheyDo() {
    const std::string bytes = "a\xc3\xbc\xe6\xa0\xaa\xf0\x9f\x98\x80\x80" "b";
    const std::vector<std::size_t> starts = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 12};
    for (std::size_t at = 0; at <= bytes.size(); ++at)
        if (jex::characterStart(bytes, at) != starts[at])
            return false;
    return true;
}

// Other encodings' characters are no business of this function.
TEST_F(CodePageDeathTest, TheStartOfACharacterAtAByte) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((freshProcess("C.UTF-8", nullptr, nullptr, nullptr), exitWith(utf8CharactersStartWhereTheyDo())),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((freshProcess(nullptr, nullptr, nullptr, "932"),
                 exitWith(jex::characterStart("\x93\xfa\x96\x7b", 1) == 1)),
                testing::ExitedWithCode(0), "");
}
