// The Scintilla editor as a person sees it, on a real X display (Xvfb, started by the test): a
// 600x400 editor holding a script shows its keyword in the keyword colour and its comment in
// the comment colour right of the margins, whose widths the screen shows as the line-number,
// marker and fold margins. The requested font is not installed, so glyph shapes are not
// compared; an unsmoothed font keeps glyph pixels at their style's exact colour.

#include "../xvfb_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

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

} // namespace
} // namespace jex::test
