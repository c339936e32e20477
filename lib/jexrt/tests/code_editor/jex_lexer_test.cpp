// The script language's lexer on an editing widget: the styles of keywords, class names,
// comments, strings and numbers, its keyword sets, colour keys and fold levels.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct Styled {
    explicit Styled(const QByteArray& text, const QStringList& classes = {}) {
        edit = std::make_unique<QsciScintillaGlobalComplete>();
        edit->setUtf8(true);
        lexer = new QsciLexerJEX(edit.get());
        lexer->setClassNames(classes);
        edit->setLexer(lexer);
        edit->setText(QString::fromUtf8(text));
        edit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    }
    int style(int pos) const { return int(edit->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos)); }
    int level(int line) const { return int(edit->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line)); }
    std::unique_ptr<QsciScintillaGlobalComplete> edit;
    QsciLexerJEX* lexer;
};

TEST(JexLexer, NewClassNameAndLookAhead) {
    const Styled s("new Form", {QStringLiteral("Form")});
    EXPECT_EQ(s.style(0), 5);
    EXPECT_EQ(s.style(4), 16);
    EXPECT_EQ(QByteArray(s.lexer->keywords(2)), "form ");

    const Styled uses("Form.x = 1; Form = 2; Form", {QStringLiteral("Form")});
    EXPECT_EQ(uses.style(0), 16) << "followed by a member access";
    EXPECT_EQ(uses.style(12), 11) << "followed by an operator";
    EXPECT_EQ(uses.style(22), 11) << "followed by nothing";
}

TEST(JexLexer, CommentsStringsNumbersAndKeywords) {
    const Styled s("# note\nx = \"abc\n1.5e3x INSTANCEOF /* a\nb */ 'q'");
    EXPECT_EQ(s.style(0), 2);
    EXPECT_EQ(s.style(6), 2) << "the line comment holds its line end";
    EXPECT_EQ(s.style(7), 11);
    EXPECT_EQ(s.style(9), 10);
    for (int pos = 11; pos <= 15; ++pos)
        EXPECT_EQ(s.style(pos), 12) << "the unclosed string to the end of its line, at " << pos;
    for (int pos = 16; pos < 22; ++pos)
        EXPECT_EQ(s.style(pos), 4) << "one number, at " << pos;
    EXPECT_EQ(s.style(23), 5) << "keywords match without regard to case";
    for (int pos : {34, 39, 42})
        EXPECT_EQ(s.style(pos), 1) << pos;
    EXPECT_EQ(s.style(44), 7);
}

TEST(JexLexer, ABackslashContinuesAStringOnTheNextLine) {
    const Styled s("x = \"a\\\nb\nc");
    EXPECT_EQ(s.style(4), 6) << "the first line's part stays a string";
    EXPECT_EQ(s.style(8), 12) << "the line where it stays unclosed";
    EXPECT_EQ(s.style(10), 11) << "the next line starts afresh";
}

TEST(JexLexer, StatementKeywordsAndColourKeys) {
    const QList<QByteArray> words = QByteArray(QsciLexerJEX().keywords(1)).split(' ');
    EXPECT_EQ(words.size() - 1, 61);
    EXPECT_EQ(words.last(), "");
    EXPECT_EQ(words[words.size() - 3], "catchEvent");
    EXPECT_EQ(words[words.size() - 2], "peekEvent");
    const QsciLexerJEX lexer;
    EXPECT_EQ(lexer.colorStyles(QStringLiteral("comment_color")), (QSet<int>{1, 2, 15}));
    EXPECT_TRUE(lexer.colorStyles(QStringLiteral("COMMENT_COLOR")).isEmpty());
    EXPECT_EQ(lexer.defaultColor(5), QColor(0x00, 0x00, 0xFF));
}

TEST(JexLexer, BracesFoldOutsideCommentsAndStrings) {
    const Styled s("if (a) {\n  x\n}\n# {\n\"{\"\n");
    EXPECT_TRUE(s.level(0) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_EQ(s.level(1) & QsciScintilla::SC_FOLDLEVELNUMBERMASK, 1025);
    EXPECT_EQ(s.level(2) & QsciScintilla::SC_FOLDLEVELNUMBERMASK, 1025);
    EXPECT_EQ(s.level(3) & QsciScintilla::SC_FOLDLEVELNUMBERMASK, 1024);
    EXPECT_FALSE(s.level(3) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_FALSE(s.level(4) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
}

} // namespace
} // namespace jex::test
