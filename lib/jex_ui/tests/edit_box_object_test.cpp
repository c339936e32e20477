// The EditBox on a shown form: leaving an edited box decides with "Validate" and "Touch", the
// value reaches the widget at the sync, the maximum length with "EditChanged" and
// "MaxLengthReached", selections by script, overwrite mode, Tab typed or moving on, and the
// compatibility line ends.

#include "editor_form_support.h"

#include <jex_ui/objects/edit_box_object.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextDocument>

namespace jex::test {
namespace {

using objects::ui::EditBoxObject;
using objects::ui::QJEXTextEdit;

TEST(EditBoxLineEnds, ALineFeedAfterAnythingButACarriageReturnBecomesCrLf) {
    struct Case {
        const char* text;
        const char* converted;
    } const cases[] = {
        {"a\nb", "a\r\nb"},       {"a\r\nb", "a\r\nb"}, {"\nb", "\nb"},
        {"a\n\nb", "a\r\n\nb"}, {"", ""},             {"a\n", "a\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditBoxObject::toCompatLineEnds(QString::fromLatin1(c.text)), QString::fromLatin1(c.converted))
            << c.text;
}

class EditBoxes : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 200; width = 200; height = 24; }\n"
                      "  EditBox e { x = 10; y = 10; width = 200; height = 120;\n"
                      "    function OnValidate(ev) { root.out.report(\"validate\", ev.currentValue, ev.newValue); }\n"
                      "    function OnTouch(ev) { root.out.report(\"touch\"); }\n"
                      "    function OnEditChanged(ev) { root.out.report(\"edit\"); }\n"
                      "    function OnMaxLengthReached(ev) { root.out.report(\"max\"); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.u");
        lines.clear();
    }
    EditBoxObject& box() { return dynamic_cast<EditBoxObject&>(*object("f.e")); }
    QJEXTextEdit& edit() { return *box().textEdit(); }
    void focus() {
        widget("f.e")->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void leave() {
        focusOn("f.u");
    }
};

TEST_F(EditBoxes, TypedLinesAreValidatedAndTouchedOnLeaving) {
    focus();
    QTest::keyClicks(widget("f.e"), "ab");
    // Enter decides before the widget breaks the line.
    QTest::keyClick(widget("f.e"), Qt::Key_Return);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"ab\"", "\"touch\""}));
    QTest::keyClicks(widget("f.e"), "c");
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"ab\" \"ab\nc\"", "\"touch\""}));
    EXPECT_EQ(run("out.report(f.e.value);\n"), std::vector<std::string>{"\"ab\nc\""});
}

// Tab types a tab while nextTabKey is 0 (KEY_STD); with KEY_TAB it moves the focus on.
TEST_F(EditBoxes, TabTypesATabUnlessItIsTheNextTabKey) {
    focus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("\t"));
    EXPECT_TRUE(widget("f.e")->hasFocus() || widget("f.e")->isAncestorOf(QApplication::focusWidget()));
    run("f.e.nextTabKey = DisplayObject.KEY_TAB;\n");
    focus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("\t"));
    EXPECT_TRUE(widget("f.u")->hasFocus());
}

TEST_F(EditBoxes, AValueReachesTheWidgetAtTheSyncCutToTheMaximumLength) {
    run("f.e.maxLength = 3; f.e.value = \"abcdef\"; out.report(f.e.value);\n");
    EXPECT_EQ(lines, std::vector<std::string>{"\"abc\""});
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(run("out.report(f.e.useEditChanged, f.e.wordWrap, f.e.richText);\n"),
              std::vector<std::string>{"false true false"});
    // A character outside the BMP that the limit would cut in two is left out whole.
    EXPECT_EQ(run("f.e.value = \"ab\\u{1F600}\"; out.report(f.e.value.length);\n"), std::vector<std::string>{"2"});
}

TEST_F(EditBoxes, TheLastCharacterRaisesEditChangedThenMaxLengthReachedOneMoreIsRemoved) {
    run("f.e.maxLength = 3; f.e.useEditChanged = true; f.e.value = \"ab\";\n");
    focus();
    edit().moveCursor(QTextCursor::End);
    lines.clear();
    QTest::keyClicks(widget("f.e"), "c");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"edit\"", "\"max\""}));
    lines.clear();
    QTest::keyClicks(widget("f.e"), "d");
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("abc"));
}

TEST_F(EditBoxes, SelectionsByScript) {
    run("f.e.value = \"abcdef\";\n");
    focus();
    struct Case {
        int pos, len, start, length;
    } const cases[] = {{0, -1, 0, 6}, {1, 2, 1, 2}, {3, -1, 2, 1}, {-1, 0, 0, 0}, {4, 10, 4, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(run("f.e.setSelection(" + std::to_string(c.pos) + ", " + std::to_string(c.len) +
                      "); out.report(f.e.getSelection(), f.e.getSelection(true));\n"),
                  std::vector<std::string>{std::to_string(c.start) + " " + std::to_string(c.length)})
            << c.pos << " " << c.len;
}

TEST_F(EditBoxes, InsertTogglesOverwriteAndAPasteReplacesWithinTheLine) {
    run("f.e.value = \"abcdef\\nxyz\";\n");
    focus();
    QTest::keyClick(widget("f.e"), Qt::Key_Insert);
    EXPECT_EQ(run("out.report(f.e.overwrite);\n"), std::vector<std::string>{"true"});
    edit().moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(QStringLiteral("123"));
    QTest::keyClick(widget("f.e"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("123def\nxyz"));
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(5);
    edit().setTextCursor(cursor);
    QTest::keyClick(widget("f.e"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit().toPlainText(), QStringLiteral("123de123\nxyz")) << "the next line is not joined";
}

TEST_F(EditBoxes, NumbersStandRightAndAMarginReachesTheText) {
    const Class& cls = context().classManager().get(qname_t::fromString(string_t(u"JEX::Common::UI::EditBox")));
    const auto number = Reference::Local<EditBoxObject>::make(context(), cls, sym(u"Number"));
    number->setHorizontalAlign(0);
    EXPECT_TRUE(number->textEdit()->document()->defaultTextOption().alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(edit().document()->defaultTextOption().alignment().testFlag(Qt::AlignLeft));
    EXPECT_EQ(run("f.e.contentsMargin = 4; out.report(f.e.contentsMargin.left, f.e.contentsMargin.top);\n"),
              std::vector<std::string>{"4 0"});
}

} // namespace
} // namespace jex::test
