// The StyleEdit lexer: keyword and expression slots, their styles and folds, the matcher cache
// and the code page its code-page engine uses.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/lexer_language.h>
#include <jexrt/widgets/code_editor/qsci_lexer_style_edit.h>
#include <jexrt/widgets/code_editor/style_edit_matcher_cache.h>

#include <Qsci/qsciscintilla.h>

#include <memory>

namespace jex::test {
namespace {

// The process's ANSI code page is chosen on first use: Japanese here, as Windows gives it.
const bool kJapanese = qputenv("JEX_ANSI_CODEPAGE", "932");
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct Styled {
    Styled() : edit(std::make_unique<QsciScintilla>()) {
        edit->setUtf8(true);
        lexer = static_cast<QsciLexerStyleEdit*>(createLexer(121, edit.get()));
    }
    void run(const QByteArray& text) {
        edit->setLexer(lexer);
        edit->setText(QString::fromUtf8(text));
        edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    }
    void slot(int n, int mode, const QByteArray& patternOrWords) {
        lexer->setProperty("styleedit.mode." + QByteArray::number(n), QByteArray::number(mode));
        if (mode & 1)
            lexer->setProperty("styleedit.regexp." + QByteArray::number(n), patternOrWords);
        else
            lexer->setKeywords(n, patternOrWords);
    }
    int style(int pos) const { return int(edit->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos)); }
    // The style of every byte, one digit each.
    QByteArray styles() const {
        QByteArray out;
        const int length = int(edit->SendScintilla(QsciScintilla::SCI_GETLENGTH));
        for (int pos = 0; pos < length; ++pos)
            out += char('0' + style(pos));
        return out;
    }
    int level(int line) const { return int(edit->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line)); }
    std::unique_ptr<QsciScintilla> edit;
    QsciLexerStyleEdit* lexer;
};

TEST(StyleEditLexer, SlotNPaintsStyleNPlusOneAndLaterSlotsWin) {
    ASSERT_TRUE(kJapanese);
    EXPECT_EQ(createLexer(120, nullptr) != nullptr, true);
    EXPECT_EQ(createLexer(7, nullptr), nullptr);
    Styled s;
    s.slot(0, 0, "in");
    s.slot(2, 1, "[0-9]+");
    s.slot(5, 1, "[0-9]+");
    s.slot(7, 2, "begin");
    s.run("print 42 BEGIN");
    EXPECT_EQ(s.style(0), 0);
    EXPECT_EQ(s.style(2), 1) << "the in inside print";
    EXPECT_EQ(s.style(6), 6) << "slots 2 and 5 on the same bytes";
    EXPECT_EQ(s.style(9), 8) << "an ignore-case keyword slot";
}

TEST(StyleEditLexer, FoldsAtMatchesWhenFoldIsOn) {
    Styled s;
    s.lexer->setProperty("fold", "1");
    s.slot(0, 8, "start");
    s.slot(1, 16, "end");
    s.run("start start\nx\n\nend end\n");
    EXPECT_EQ(s.level(0) & 0xFFF, 1024);
    EXPECT_EQ(s.level(0) >> 16, 1026);
    EXPECT_TRUE(s.level(0) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_TRUE(s.level(2) & QsciScintilla::SC_FOLDLEVELWHITEFLAG);
    EXPECT_EQ(s.level(3) >> 16, 1024);
}

// Expressions come from scripts: a long line must not exhaust the native stack.
TEST(StyleEditLexer, ALongLineIsMatchedWithoutRecursion) {
    Styled s;
    s.slot(0, 1, "[ab]+x");
    s.run(QByteArray(200000, 'a') + "x\n");
    EXPECT_EQ(s.style(0), 1);
    EXPECT_EQ(s.style(200000), 1);
}

// Each line is the whole subject of an expression, whichever engine runs it, and every match
// is written at its byte offset in the line.
TEST(StyleEditLexer, EveryLineIsItsOwnSubjectAndMatchesLandOnItsBytes) {
    const struct {
        const char* what;
        int mode;
        QByteArray pattern;
        QByteArray text;
        QByteArray styles;
    } cases[] = {
        {"a caret at each line start", 1, "^[0-9]", "1a\n2b\n", "100100"},
        {"no look behind into the line before", 1, "(?<=\\n)y", "a\ny\n", "0000"},
        {"no match across a line end", 1, "b\\n?c", "ab\nc\n", "00000"},
        {"the text engine after characters of two bytes", 1, "b.d", "\xc3\xa9 bxd \xc3\xa9\n", "0001110000"},
        {"keywords in the lines after the first", 0, "ab", "xa\nbab\nab", "000011011"},
        {"ignore-case keywords on every line", 2, "if", "IF\nif\niF\n", "110110110"},
    };
    for (const auto& c : cases) {
        Styled s;
        s.slot(0, c.mode, c.pattern);
        s.run(c.text);
        EXPECT_EQ(s.styles(), c.styles) << c.what;
    }
}

// After an edit the component restyles from the edited line on: offsets there count from it.
TEST(StyleEditLexer, TextTypedAfterTheFirstLinesIsColouredWhereItLands) {
    Styled s;
    s.slot(0, 1, "[0-9]+");
    s.slot(1, 0, "end");
    s.run("a1\nb\n");
    s.edit->SendScintilla(QsciScintilla::SCI_INSERTTEXT, 5L, "x22 end");
    s.edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(s.styles(), QByteArray("010000110222"));
}

TEST(StyleEditLexer, TheCodePageEngineUsesTheAnsiCodePage) {
    Styled s;
    s.slot(0, 1 | 128, "\xe6\x97\xa5.");
    s.run("x\xe6\x97\xa5\xe6\x9c\xacy\n");
    EXPECT_EQ(s.style(0), 0);
    for (int pos = 1; pos < 7; ++pos)
        EXPECT_EQ(s.style(pos), 1) << "the two double-byte characters, at " << pos;
    EXPECT_EQ(s.style(7), 0);
}

TEST(StyleEditLexer, TheHundredAndFirstPatternEvictsTheLeastRecentlyUsed) {
    StyleEditMatcherCache& cache = StyleEditMatcherCache::instance();
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(cache.find("p" + QByteArray::number(i), false, false), nullptr);
    cache.find("p0", false, false);
    cache.find("p100", false, false);
    EXPECT_EQ(cache.size(), 100);
    EXPECT_TRUE(cache.contains("p0", false, false)) << "used again, so kept";
    EXPECT_FALSE(cache.contains("p1", false, false));
    EXPECT_EQ(cache.find("(", false, false), nullptr);
    EXPECT_FALSE(cache.contains("(", false, false));
}

} // namespace
} // namespace jex::test
