// A script document as a person sees it, on a real X display (Xvfb, started by the test): after
// a parse that fails twice, the line of the syntax error carries the compiler's message in an
// annotation row under it and a red squiggle under exactly the refused token.

#include "context_support.h"
#include "script_pane_support.h"
#include "xvfb_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_script_widget.h>

#include <gtest/gtest.h>

#include <QWindow>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The x of the red pixels, and the number of pixels unlike the background, in a row band.
struct Band {
    QList<int> redColumns;
    int inked = 0;
};

Band bandOf(const QImage& image, int top, int bottom, int left) {
    Band band;
    const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = left; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isRed(pixel))
                band.redColumns.append(x);
            if (pixel != background)
                ++band.inked;
        }
    return band;
}

TEST(ScriptDocumentOnScreen, TheSecondTrialsErrorShowsAsAnnotationAndSquiggleUnderItsToken) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    IdeScriptWidget document(ContextWorld::app(), nullptr);
    document.initialize();
    // Eleven good lines, then one whose "abc" (columns 5 to 7) the parser refuses.
    const QString text = QStringLiteral("var a = 1;\n").repeated(11) + QStringLiteral("a b abc;\n");
    document.newFile(symbol_t(string_t(u"script1")), QString(), QStringLiteral("p"), QStringLiteral("s.jex"), text);
    document.setGeometry(40, 30, 700, 560);
    document.show();
    const QDeadlineTimer shownBy(5000);
    while (!(document.windowHandle() && document.windowHandle()->isExposed()) && !shownBy.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(document.windowHandle()->isExposed());

    ScriptPane* pane = document.scriptPane();
    QsciScintilla* edit = view(*pane, 0)->editingWidget();
    QWidget* viewport = edit->viewport();
    edit->setCaretWidth(0); // a blinking caret would change the pixels between grabs
    auto yOfLine = [edit](int line) {
        return int(edit->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0,
                                       edit->positionFromLineIndex(line, 0)));
    };
    auto xOfIndex = [edit](int line, int index) {
        return int(edit->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0,
                                       edit->positionFromLineIndex(line, index)));
    };
    const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 11));
    const int textLeft = xOfIndex(11, 0) + 2; // right of the margin's edge line
    const int y11 = yOfLine(11);
    const QImage before = shownAsPainted(*viewport);
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(bandOf(before, 0, before.height(), textLeft).redColumns.isEmpty());
    EXPECT_EQ(yOfLine(12), y11 + lineHeight);

    pane->editorView()->parseDocument(false);
    const QImage after = shownAsPainted(*viewport);
    ASSERT_FALSE(after.isNull());
    const int y12 = yOfLine(12);
    EXPECT_GE(y12 - y11, 2 * lineHeight) << "an annotation row under the line of the error";
    EXPECT_EQ(bandOf(before, y11 + lineHeight, y11 + 2 * lineHeight, textLeft).inked, 0) << "empty before";
    EXPECT_GT(bandOf(after, y11 + lineHeight, y12, textLeft).inked, 20) << "the message shows in that row";

    const Band squiggle = bandOf(after, y11, y11 + lineHeight, textLeft);
    ASSERT_FALSE(squiggle.redColumns.isEmpty()) << "a red squiggle on the line";
    const int from = xOfIndex(11, 4);
    const int to = xOfIndex(11, 7);
    for (int x : squiggle.redColumns)
        ASSERT_TRUE(x >= from - 1 && x <= to + 1) << "red at " << x << " outside " << from << ".." << to;
    EXPECT_LE(*std::min_element(squiggle.redColumns.begin(), squiggle.redColumns.end()), from + 2);
    EXPECT_GE(*std::max_element(squiggle.redColumns.begin(), squiggle.redColumns.end()), to - 3);
    for (int line = 0; line < 11; ++line)
        EXPECT_TRUE(bandOf(after, yOfLine(line), yOfLine(line) + lineHeight, textLeft).redColumns.isEmpty())
            << "line " << line;
}

} // namespace
} // namespace jex::test
