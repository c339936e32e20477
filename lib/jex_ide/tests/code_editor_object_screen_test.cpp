// The IDE's code editor object on an X server of the test's own: it takes the place and size the
// script gives it, a mark set by the script shows in the marker margin, and a person's click in
// that margin with Shift and Control held sets the line's breakpoint, which the screen then
// shows, and reports it to the script.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ide/objects/code_editor_object.h>

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QTest>

namespace jex::test {
namespace {

using objects::ide::CodeEditorObject;

// The marker colours of the editor: bookmarks and breakpoints.
constexpr QRgb kBookmarkColour = qRgb(0x33, 0x66, 0x99);
constexpr QRgb kBreakPointColour = qRgb(0xCC, 0x00, 0x33);

class CodeEditorOnScreen : public UiScript {
protected:
    CodeEditorOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("JEX::Common::UI::Form f { x = 0; y = 0; width = 500; height = 400;\n"
                      "  JEX::IDE::CodeEditor e { x = 20; y = 10; width = 400; height = 360;\n"
                      "    function OnmarginAreaClicked(ev) {\n"
                      "      root.out.report(\"clicked\", ev.line, ev.shiftKey, ev.ctrlKey, ev.altKey,\n"
                      "        root.f.e.isSetBreak(ev.line)); }\n"
                      "  }\n"
                      "}\n"
                      "f.e.value = \"a0\\na1\\na2\\na3\\na4\\na5\\na6\\na7\\na8\\na9\\na10\\na11\\na12\\na13\\n\";\n"
                      "f.e.setMark(3);\n"),
                  std::vector<std::string>{});
        object = dynamic_cast<CodeEditorObject*>(UiScript::object("f.e"));
        ASSERT_NE(object, nullptr);
        edit = dynamic_cast<QCodeEditorScintilla*>(object->editor())->editingWidget();
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    // The marker margin's pixels of a line as the screen shows them.
    int markerPixels(const QImage& shown, int line, QRgb colour) const {
        const int left = edit->marginWidth(0);
        const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
        int count = 0;
        for (int y = line * lineHeight; y < (line + 1) * lineHeight && y < shown.height(); ++y)
            for (int x = left; x < left + edit->marginWidth(1); ++x)
                count += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return count;
    }
    QPoint markerMarginPoint(int line) const {
        const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
        return QPoint(edit->marginWidth(0) + edit->marginWidth(1) / 2, line * lineHeight + lineHeight / 2);
    }

    CodeEditorObject* object = nullptr;
    QsciScintillaGlobalComplete* edit = nullptr;
};

TEST_F(CodeEditorOnScreen, TakesItsPlaceAndShowsTheScriptsMark) {
    QWidget* shownEditor = object->editor()->widget();
    EXPECT_EQ(shownEditor->geometry(), QRect(20, 10, 400, 360));
    EXPECT_EQ(shownEditor->mapTo(&base(), QPoint(0, 0)), QPoint(20, 10));
    const QImage shown = shownAsPainted(*edit->viewport());
    ASSERT_FALSE(shown.isNull()) << "the screen shows the editor";
    EXPECT_GT(markerPixels(shown, 3, kBookmarkColour), 10) << "the mark of line 3";
    EXPECT_EQ(markerPixels(shown, 2, kBookmarkColour), 0);
    EXPECT_EQ(markerPixels(shown, 4, kBookmarkColour), 0);
    for (int line = 0; line < 14; ++line)
        EXPECT_EQ(markerPixels(shown, line, kBreakPointColour), 0) << line;
}

TEST_F(CodeEditorOnScreen, AClickInTheMarginWithShiftAndControlSetsTheBreakpointOfItsLine) {
    const QImage before = shownAsPainted(*edit->viewport());
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(markerPixels(before, 9, kBreakPointColour), 0);
    lines.clear();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      markerMarginPoint(9));
    EXPECT_EQ(lines, std::vector<std::string>{"\"clicked\" 9 true true false true"});
    EXPECT_EQ(object->editor()->getBreakPointList(), QList<int>{9});

    const QImage after = shownAsPainted(*edit->viewport());
    ASSERT_FALSE(after.isNull());
    EXPECT_GT(markerPixels(after, 9, kBreakPointColour), 10) << "the breakpoint's circle on line 9";
    EXPECT_EQ(markerPixels(after, 8, kBreakPointColour), 0);
    EXPECT_EQ(markerPixels(after, 10, kBreakPointColour), 0);
    EXPECT_GT(markerPixels(after, 3, kBookmarkColour), 10) << "the mark stays";
    // Only the marker margin changed: the text of the lines below the caret's is drawn as before.
    const int textLeft = edit->marginWidth(0) + edit->marginWidth(1) + edit->marginWidth(2);
    const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    const QRect text(textLeft, 5 * lineHeight, before.width() - textLeft, 8 * lineHeight);
    EXPECT_EQ(before.copy(text), after.copy(text));
}

} // namespace
} // namespace jex::test
