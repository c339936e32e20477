// The mask engine under code page 932: patterns compiled into positions and a template, the
// characters each position takes and how it converts them, whole texts tested against the
// mask, display and value texts, the input-mode classes and the positions around the caret.
// Native strings are in that code page: this program asks for it before anything converts.

#include <cstdlib>

namespace {
const int kJapaneseCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
} // namespace

#include "objects/mask_pattern.h"

#include <jex/types/mbcs.h>

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace jex::test {
namespace {

using objects::compatible::MaskEditInfo;
using objects::compatible::MaskPattern;

class MaskEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kJapaneseCodePage, 0);
        Mbcs::initialize(QLocale(QStringLiteral("ja_JP")));
    }
    void TearDown() override { Mbcs::initialize(QLocale::c()); }

    static MaskPattern compiled(const std::string& pattern) {
        MaskPattern mask;
        mask.compile(pattern);
        return mask;
    }
    static std::string sjis(std::int64_t code) { return {char(code >> 8), char(code & 0xFF)}; }
};

TEST_F(MaskEngine, PatternsCompileToPositionsAndATemplate) {
    const struct {
        const char* pattern;
        std::uint64_t length;
        char placeholder;
        const char* emptyDisplay;
    } cases[] = {
        {"999-9999", 8, '_', "___-____"},
        {">LL-0000;*", 7, '*', "**-****"},
        {"99;", 2, '_', "__"},         // a last ";" keeps "_"
        {"99;ab", 2, '_', "__"},       // so do two bytes after it
        {"\\9-9", 3, '_', "9-_"},      // an escaped "9" is a literal
        {"9\\", 2, '_', "_\\"},        // a last "\" is itself the literal
        {";99", 0, '_', ""},           // no position, still a mask
    };
    for (const auto& c : cases) {
        const MaskPattern mask = compiled(c.pattern);
        EXPECT_TRUE(mask.hasMask()) << c.pattern;
        EXPECT_EQ(mask.length(), c.length) << c.pattern;
        EXPECT_EQ(mask.placeholder(), c.placeholder) << c.pattern;
        EXPECT_EQ(mask.displayText("", false), c.emptyDisplay) << c.pattern;
    }
    const MaskPattern kanji = compiled(sjis(0x8ABF) + "9");
    EXPECT_FALSE(kanji.isInput(0));
    EXPECT_FALSE(kanji.isInput(1));
    EXPECT_TRUE(kanji.isInput(2));
    EXPECT_FALSE(compiled("").hasMask());
    EXPECT_EQ(compiled("").displayText("abc", false), "abc");
}

TEST_F(MaskEngine, EachPositionTakesItsClassConvertingWideForms) {
    const struct {
        std::string pattern;
        std::uint64_t pos;
        std::int64_t code;
        std::int64_t stored;
    } cases[] = {
        {"9", 0, '5', '5'},
        {"9", 0, 0x8254, 0x35},     // a full-width five
        {"9", 0, 'a', 0},
        {">L", 0, 'a', 'A'},
        {">L", 0, 0x8281, 'A'},     // a full-width small a
        {"<L", 0, 'Q', 'q'},
        {"<>L", 0, 'q', 'q'},
        {">9", 0, '7', '7'},
        {"#", 0, 0x817C, '-'},
        {"#", 0, 0x8140, ' '},
        {"CC", 0, 0x8ABF, 0x8ABF},  // a kanji fills two equal positions
        {"C-", 0, 0x8ABF, 0},
        {"-9", 0, '5', 0},          // a literal takes nothing
        {"C", 0, 0x1F, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compiled(c.pattern).validateChar(c.pos, c.code), c.stored) << c.pattern << " " << std::hex << c.code;
}

TEST_F(MaskEngine, WholeTextsFitWhenEveryRequiredPositionIsFilled) {
    const struct {
        const char* pattern;
        const char* text;
        bool fits;
    } cases[] = {
        {"999-9999", "12_-34__", true}, {"000-0000", "12_-34__", false}, {"999-9999", "12", true},
        {"000-0000", "123-4567", true}, {"999-9999", "123+4567", false}, {"999-9999", "12a-4567", false},
        {"", "anything", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compiled(c.pattern).validateText(c.text), c.fits) << c.pattern << " " << c.text;
}

TEST_F(MaskEngine, DisplayAndValueTextsKeepOneBytePerPosition) {
    const MaskPattern mask = compiled("999-9999");
    EXPECT_EQ(mask.displayText("1234567", false), "123-4567");
    EXPECT_EQ(mask.displayText("0312", false), "031-2___");
    EXPECT_EQ(mask.displayText("123x45", true), "123-45__") << "a display source's byte at a literal is replaced";
    EXPECT_EQ(mask.valueText("12_-34__"), "12_34__");
}

TEST_F(MaskEngine, InputModesAndTheSpace) {
    using objects::compatible::passesInputMode;
    constexpr std::int64_t kNumeric = 1, kDNumeric = 16, kExSpace = 0x40000000;
    EXPECT_TRUE(passesInputMode(kNumeric, ' '));
    EXPECT_FALSE(passesInputMode(kNumeric | kExSpace, ' '));
    EXPECT_TRUE(passesInputMode(kDNumeric, 0x8140));
    EXPECT_FALSE(passesInputMode(kNumeric, 0x8140));
    EXPECT_TRUE(passesInputMode(kDNumeric, 0x8254));
    EXPECT_FALSE(passesInputMode(kNumeric, 'a'));
    EXPECT_EQ(objects::compatible::characterClass(0x82A0, true), 0x100) << "hiragana";
    EXPECT_EQ(objects::compatible::characterClass(0xB1, true), 0x008) << "half-width katakana";
}

// Outside code page 932 the full-width code points mean nothing.
TEST_F(MaskEngine, WideFormsAreCodePage932Only) {
    Mbcs::initialize(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(compiled("9").validateChar(0, 0x8254), 0);
    EXPECT_EQ(objects::compatible::characterClass(0xB1, true), 0x004);
}

TEST_F(MaskEngine, PositionsLeftAndRightOfTheCaret) {
    const MaskPattern mask = compiled("999-9999");
    MaskEditInfo info;
    info.text = std::string("123-4567") + std::string(8, '\0');
    info.textLength = 8;
    info.selStart = 0;
    ASSERT_TRUE(mask.findLeftPosition(info));
    EXPECT_EQ(info.foundStart, 0u) << "from the first input position, that position";
    info.selStart = 4;
    ASSERT_TRUE(mask.findLeftPosition(info));
    EXPECT_EQ(info.foundStart, 2u) << "over the literal";
    info.selStart = 2;
    ASSERT_TRUE(mask.findRightPosition(info));
    EXPECT_EQ(info.foundStart, 4u);
    info.selStart = 7;
    ASSERT_TRUE(mask.findRightPosition(info));
    EXPECT_EQ(info.foundStart, 8u);
    EXPECT_EQ(info.foundEnd, 8u);
}

} // namespace
} // namespace jex::test
