// The Scintilla editor as a person sees it, on a real X display (Xvfb, started by the test): a
// 600x400 editor holding a script shows its keyword in the keyword colour and its comment in
// the comment colour right of the margins, whose widths the screen shows as the line-number,
// marker and fold margins. The requested font is not installed, so glyph shapes are not
// compared; an unsmoothed font keeps glyph pixels at their style's exact colour.

#include "../xvfb_app_support.h"
#include "message_box_support.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <QDeadlineTimer>
#include <QWindow>

#include <Qsci/qscilexer.h>

#include <algorithm>
#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);

// The x of the pixels of a colour in a row band of an image.
QList<int> columnsOf(const QImage& image, int top, int bottom, QRgb colour) {
    QList<int> xs;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                xs.append(x);
    return xs;
}

TEST(ScintillaEditorOnScreen, KeywordCommentAndMarginsShowTheirColoursAndWidths) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    QWidget window;
    window.setGeometry(40, 30, 600, 400);
    ICodeEditor* editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &window);
    auto* scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
    QsciScintillaGlobalComplete* edit = scintilla->editingWidget();
    scintilla->setGeometry(0, 0, 600, 400);
    editor->setJexLexer();
    QFont font(QStringLiteral("DejaVu Sans Mono"), 14);
    font.setStyleStrategy(QFont::NoAntialias);
    editor->setLexerFont(font);
    editor->setPlainText(QStringLiteral("# a comment\nnew Form\nvar x = 1;\n"));
    editor->setPosition(editor->length());
    window.show();
    const QDeadlineTimer shownBy(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !shownBy.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(window.windowHandle()->isExposed());

    const QPoint origin = edit->viewport()->mapToGlobal(QPoint(0, 0));
    const QSize size = edit->viewport()->size();
    // Painted once the screen shows what the viewport paints.
    QImage shown;
    QImage painted;
    const QDeadlineTimer deadline(5000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        painted = edit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown = screenArea(QRect(origin, size));
    } while (shown != painted && !deadline.hasExpired());
    ASSERT_EQ(shown, painted) << "the screen shows the editor's own pixels";
    EXPECT_EQ(scintilla->size(), QSize(600, 400));

    const int numbers = int(edit->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER,
                                                "999"));
    EXPECT_EQ(edit->marginWidth(0), numbers);
    const int textLeft = numbers + 16 + 14;
    const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));

    // Below the text: the number and marker margins in the line-number background, then the
    // fold margin's pattern, then the paper.
    const int y = size.height() - 5;
    const QRgb marginBack = shown.pixel(0, y);
    int run = 0;
    while (run < shown.width() && shown.pixel(run, y) == marginBack)
        ++run;
    EXPECT_GE(run, numbers + 16);
    EXPECT_LE(run, numbers + 16 + 1) << "the fold margin starts after the marker margin";
    const QColor paper = edit->lexer()->defaultPaper(0);
    EXPECT_NE(QColor(shown.pixel(textLeft - 1, y)), paper);
    EXPECT_EQ(QColor(shown.pixel(textLeft + 2, y)), paper);

    const QList<int> comment = columnsOf(shown, 0, lineHeight, qRgb(0x00, 0x7F, 0x00));
    ASSERT_FALSE(comment.isEmpty()) << "the comment's colour";
    EXPECT_GE(*std::min_element(comment.begin(), comment.end()), textLeft);
    const QList<int> keyword = columnsOf(shown, lineHeight, 2 * lineHeight, qRgb(0x00, 0x00, 0xFF));
    ASSERT_FALSE(keyword.isEmpty()) << "the keyword's colour";
    EXPECT_GE(*std::min_element(keyword.begin(), keyword.end()), textLeft);
    const int newWidth = int(edit->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, 5, "new"));
    EXPECT_LE(*std::max_element(keyword.begin(), keyword.end()), textLeft + newWidth + 1);
    EXPECT_FALSE(columnsOf(shown, 2 * lineHeight, 3 * lineHeight, qRgb(0x00, 0x00, 0xFF)).isEmpty())
        << "var is a keyword too";
    EXPECT_TRUE(columnsOf(shown, 0, shown.height(), qRgb(0x00, 0x7F, 0x00)).size() == comment.size())
        << "no comment colour outside the comment's line";
}


// A 600x400 editor in a window of its own at the place, with the text in an unsmoothed font and
// no caret drawn.
struct ShownEditor {
    explicit ShownEditor(const QPoint& place, const QString& text) {
        window.setGeometry(QRect(place, QSize(600, 400)));
        editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &window);
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        edit = scintilla->editingWidget();
        scintilla->setGeometry(0, 0, 600, 400);
        QFont font(QStringLiteral("DejaVu Sans Mono"), 14);
        font.setStyleStrategy(QFont::NoAntialias);
        editor->setFont(font);
        editor->setPlainText(text);
        edit->SendScintilla(QsciScintilla::SCI_SETCARETSTYLE, QsciScintilla::CARETSTYLE_INVISIBLE);
        window.show();
    }
    QWidget window;
    ICodeEditor* editor = nullptr;
    QCodeEditorScintilla* scintilla = nullptr;
    QsciScintillaGlobalComplete* edit = nullptr;
};

// A person ticks "Regular Expression", types a pattern with a group and a replacement naming it
// into the search bar and clicks Replace All: the editor then shows every line as the
// replacement writes it, pixel for pixel what an editor given that text shows.
TEST(ScintillaEditorOnScreen, ReplaceAllOfAPatternShowsTheGroupsItWrote) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    MessageBoxAnswerer boxes;
    ShownEditor typed(QPoint(20, 20), QStringLiteral("line 1\nline 22\nline 333\n"));
    typed.scintilla->setShowFindBar(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&typed.window));
    QCodeEditorSearchBar* bar = typed.scintilla->searchBar();
    QCheckBox* regex = nullptr;
    for (QCheckBox* box : bar->findChildren<QCheckBox*>())
        if (box->text() == QLatin1String("Regular Expression"))
            regex = box;
    QPushButton* replaceAll = nullptr;
    for (QPushButton* button : bar->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Replace All"))
            replaceAll = button;
    const QList<QComboBox*> fields = bar->findChildren<QComboBox*>();
    ASSERT_TRUE(regex && replaceAll && fields.size() == 2);
    QTest::mouseClick(regex, Qt::LeftButton, Qt::NoModifier, QPoint(5, regex->height() / 2));
    ASSERT_TRUE(regex->isChecked());
    fields[0]->lineEdit()->selectAll();
    QTest::keyClicks(fields[0]->lineEdit(), QStringLiteral("line ([0-9]+)"));
    QTest::keyClicks(fields[1]->lineEdit(), QStringLiteral("L\\1-$1"));
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    const auto shown = boxes.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("3 items have been replaced."));
    typed.scintilla->setShowFindBar(false);
    typed.editor->setPosition(0);
    const QImage replaced = shownAsPainted(*typed.edit->viewport());
    typed.window.hide();

    // At the same place, an editor given the text the replacement should have written.
    ShownEditor given(QPoint(20, 20), QStringLiteral("L1-1\nL22-22\nL333-333\n"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&given.window));
    given.editor->setPosition(0);
    EXPECT_EQ(typed.editor->plainText(), given.editor->plainText());
    const QImage expected = shownAsPainted(*given.edit->viewport());
    ASSERT_FALSE(replaced.isNull());
    ASSERT_FALSE(expected.isNull());
    // The three lines of text, and the empty one after them.
    const int lineHeight = int(given.edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    const QRect lines(0, 0, expected.width(), 4 * lineHeight);
    EXPECT_TRUE(replaced.copy(lines) == expected.copy(lines)) << "the screen shows the replaced lines";
    int ink = 0;
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < expected.width(); ++x)
            ink += qGray(expected.pixel(x, y)) < 100;
    EXPECT_GT(ink, 30) << "the first line's text is drawn";
}

} // namespace
} // namespace jex::test
