// The in-cell editor's life reaches the script: "BeforeEditMode" may refuse an edit,
// "EnterEditMode" and "LeaveEditMode" frame it with whether a change was committed,
// "EditChanged" follows typing but not the script's own text, a locked cell reports
// "OperationError"; clicks on check boxes and buttons report their values; the script selects
// text in the open editor.

#include "spread_typing_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/engine.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadEditEvents : public UiScript {
protected:
    SpreadEditEvents() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // A shown sheet named `name` with the handlers; the key typed on (row, column) and the
    // editor it opened, or null.
    SpreadObject* shown(const std::string& name, const std::string& body) {
        run("Spread " + name + " { width = 400; height = 300; maxRows = 5; maxColumns = 3; " + body + " }\n");
        auto* s = dynamic_cast<SpreadObject*>(object(name.c_str()));
        base().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base()));
        QCoreApplication::processEvents();
        return s;
    }
    static QWidget* type(SpreadObject* s, int row, int column, char text) {
        JEXSpreadView* view = s->view();
        view->setCurrentIndex(view->model()->index(row, column));
        typeThroughWindow(view, text);
        QCoreApplication::processEvents();
        return view->delegate()->openEditor();
    }
    // Runs the events posted to the actor, as its loop does.
    void drain() {
        while (context().engine().executePostedEvent()) {
        }
    }
};

const char* const kFrame = "function onEnterEditMode(e) { root.out.report(\"enter\", e.row, e.column); }\n"
                           "function onLeaveEditMode(e) { root.out.report(\"leave\", e.row, e.column, e.changeMade); }\n"
                           "function onEditChanged(e) { root.out.report(\"changed\", e.row, e.column); }\n"
                           "function onOperationError(e) { root.out.report(\"error\", e.row, e.column, e.reason); }\n";

// False from the handler refuses the edit; no answer or true lets it start; a permanent editor
// is never asked.
TEST_F(SpreadEditEvents, BeforeEditModeDecidesWhetherTheEditorOpens) {
    const struct {
        const char* answer;
        bool permanent;
        bool opens;
        std::vector<std::string> heard;
    } cases[] = {
        {"return false;", false, false, {"2 3 0"}},
        {"", false, true, {"2 3 0"}},
        {"return true;", false, true, {"2 3 0"}},
        {"return false;", true, true, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "s" + std::to_string(++n);
        SpreadObject* s = shown(name, std::string("function onBeforeEditMode(e) { root.out.report(e.row, e.column, "
                                                  "e.userAction); ") + c.answer + " }");
        ASSERT_NE(s, nullptr) << n;
        s->setEditModePermanent(c.permanent);
        QCoreApplication::processEvents();
        if (c.permanent)
            s->setEditMode(false);
        lines.clear();
        QWidget* editor = type(s, 1, 2, 'x');
        EXPECT_EQ(editor != nullptr, c.opens) << n;
        EXPECT_EQ(lines, c.heard) << n;
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// A double click opens the editor as the mouse, the script's editMode as code.
TEST_F(SpreadEditEvents, BeforeEditModeTellsHowTheEditStarted) {
    SpreadObject* s = shown("s", "function onBeforeEditMode(e) { root.out.report(e.row, e.column, e.userAction); }");
    ASSERT_NE(s, nullptr);
    JEXSpreadView* view = s->view();
    const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
    lines.clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    QCoreApplication::processEvents();
    ASSERT_NE(view->delegate()->openEditor(), nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"2 2 1"});
    QTest::keyClick(view->delegate()->openEditor(), Qt::Key_Escape);
    s->setActiveCellIndex(SpreadIndex(3, 2));
    EXPECT_EQ(run("s.editMode = true;\n"), std::vector<std::string>{"3 2 2"});
}

// How the sheet's declaration says an event is delivered.
EventModel declaredModel(const char16_t* name) {
    const std::vector<EventSpec>& events = SpreadObject::spec().events();
    const auto found = std::find_if(events.begin(), events.end(),
                                    [name](const EventSpec& e) { return e.name() == symbol_t(string_t(name)); });
    EXPECT_NE(found, events.end()) << QString::fromUtf16(name).toStdString();
    return found == events.end() ? EventModel::Send : found->model();
}

// Escape leaves without a change, Enter after typing with one; the next opening starts
// unchanged again. Each of the two typed keys raises "EditChanged" later, from the actor's
// queue, as the declaration says; the frame's events are sent.
TEST_F(SpreadEditEvents, EnterAndLeaveFrameOneEditWithItsChange) {
    EXPECT_EQ(declaredModel(u"EditChanged"), EventModel::Post);
    EXPECT_EQ(declaredModel(u"EnterEditMode"), EventModel::Send);
    EXPECT_EQ(declaredModel(u"LeaveEditMode"), EventModel::Send);
    SpreadObject* s = shown("s", kFrame);
    ASSERT_NE(s, nullptr);
    const struct {
        Qt::Key end;
        std::vector<std::string> heard;
    } cases[] = {
        {Qt::Key_Escape, {"\"enter\" 1 2", "\"leave\" 1 2 false", "\"changed\" 1 2", "\"changed\" 1 2"}},
        {Qt::Key_Return, {"\"enter\" 1 2", "\"leave\" 1 2 true", "\"changed\" 1 2", "\"changed\" 1 2"}},
        {Qt::Key_Escape, {"\"enter\" 1 2", "\"leave\" 1 2 false", "\"changed\" 1 2", "\"changed\" 1 2"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        QWidget* editor = type(s, 0, 1, 'q');
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Escape == c.end ? 'r' : 's');
        QCoreApplication::processEvents();
        QTest::keyClick(editor, c.end);
        QCoreApplication::processEvents();
        const std::vector<std::string> sent = lines;
        drain();
        EXPECT_EQ(sent, std::vector<std::string>(c.heard.begin(), c.heard.begin() + 2)) << int(c.end);
        EXPECT_EQ(lines, c.heard) << int(c.end);
    }
}

// The handler of a typed key's "EditChanged" has run; the next script run leaves the editor
// open with its text, and the edit still ends by the user's key.
TEST_F(SpreadEditEvents, AScriptRunAfterEditChangedLeavesTheEditorOpen) {
    SpreadObject* s = shown("s", kFrame);
    ASSERT_NE(s, nullptr);
    lines.clear();
    QWidget* editor = type(s, 1, 1, 'w');
    ASSERT_NE(editor, nullptr);
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"enter\" 2 2", "\"changed\" 2 2"}));
    EXPECT_EQ(run("out.report(s.editMode, s.getEditingText());\n"), (std::vector<std::string>{"true \"w\""}));
    ASSERT_EQ(s->view()->delegate()->openEditor(), editor);
    lines.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(lines, std::vector<std::string>{"\"leave\" 2 2 false"});
}

// Typing opens the editor outside the runtime's keyboard hook: a "BeforeEditMode" handler that
// makes another sheet (whose panes add hooks of their own) lets the edit start with the key.
TEST_F(SpreadEditEvents, AHandlerMayMakeASheetWhileTypingOpensTheEditor) {
    SpreadObject* s = shown("s", "function onBeforeEditMode(e) { var made = new Spread(); root.out.report(\"made\"); }");
    ASSERT_NE(s, nullptr);
    lines.clear();
    QWidget* editor = type(s, 0, 0, 'm');
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"\"made\""});
    EXPECT_EQ(static_cast<QPlainTextEdit*>(editor)->toPlainText(), QStringLiteral("m"));
    QTest::keyClick(editor, Qt::Key_Escape);
}

// The script's own replacement of the editor's text is not reported as a change.
TEST_F(SpreadEditEvents, TheScriptsEditorTextRaisesNoEditChanged) {
    SpreadObject* s = shown("s", kFrame);
    ASSERT_NE(s, nullptr);
    QWidget* editor = type(s, 0, 0, 'a');
    ASSERT_NE(editor, nullptr);
    drain();
    lines.clear();
    s->fncSetEditingText({Variant(Primitive::String(u"typed by code"))});
    drain();
    EXPECT_EQ(lines, std::vector<std::string>{});
    QTest::keyClick(s->view()->delegate()->openEditor(), '!');
    drain();
    EXPECT_EQ(lines, std::vector<std::string>{"\"changed\" 1 1"}) << "the user's typing is reported";
    EXPECT_EQ(s->fncGetEditingText({}).toString(), string_t(u"typed by code!"));
}

// A locked cell of a protected sheet refuses the editor with reason 1 at its 1-based position.
TEST_F(SpreadEditEvents, ALockedCellReportsTheRefusedEdit) {
    SpreadObject* s = shown("s", kFrame);
    ASSERT_NE(s, nullptr);
    s->sheet().cell(2, 1)->setLock(true);
    run("s.protect = true;\n");
    lines.clear();
    EXPECT_EQ(type(s, 2, 1, 'z'), nullptr);
    EXPECT_TRUE(lines.empty()) << "typing on a locked cell asks for no editor";
    QTest::keyClick(s->view(), Qt::Key_F2);
    EXPECT_EQ(s->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"\"error\" 3 2 1"});
}

// A combo box editor's list opening and closing reach the script with the cell.
TEST_F(SpreadEditEvents, ListReportsNameTheCell) {
    SpreadObject* s = shown("s", "function onListOpen(e) { root.out.report(\"open\", e.row, e.column); }\n"
                                 "function onListClose(e) { root.out.report(\"close\", e.row, e.column); }");
    ASSERT_NE(s, nullptr);
    lines.clear();
    emit s->view()->delegate()->jexListOpen(4, 0);
    emit s->view()->delegate()->jexListClose(4, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"open\" 5 1", "\"close\" 5 1"}));
}

// A click on a check box reports its value (null when never set), on a toggle button its value, on
// a plain button false; locked cells of a protected sheet and text cells say nothing.
TEST_F(SpreadEditEvents, ClicksOnCheckBoxesAndButtonsReportTheirValues) {
    SpreadObject* s = shown("s", "function onCheckChanged(e) { root.out.report(\"check\", e.row, e.column, "
                                 "e.buttonDown); }\n"
                                 "function onPushed(e) { root.out.report(\"pushed\", e.row, e.column, e.buttonDown); }");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(run("var check = new SpreadStyleCheckBox(); var toggle = new SpreadStyleButton(); toggle.toggle = true;\n"
                  "var plain = new SpreadStyleButton();\n"
                  "s.cell(1, 1).style = check; s.cell(1, 1).value = 2; s.cell(2, 1).style = check;\n"
                  "s.cell(3, 1).style = toggle; s.cell(3, 1).value = true; s.cell(4, 1).style = plain;\n"
                  "s.cell(4, 1).value = true; s.cell(5, 1).value = 7; s.cell(1, 2).style = check;\n"
                  "s.cell(1, 2).lock = true; s.protect = true;\n"),
              (std::vector<std::string>{"\"check\" 1 1 2", "\"pushed\" 3 1 true"}));
    const struct {
        int row, column;
        std::vector<std::string> heard;
    } cases[] = {
        {0, 0, {"\"check\" 1 1 2"}}, {1, 0, {"\"check\" 2 1 null"}}, {2, 0, {"\"pushed\" 3 1 true"}},
        {3, 0, {"\"pushed\" 4 1 false"}}, {4, 0, {}}, {0, 1, {}},
    };
    for (const auto& c : cases) {
        lines.clear();
        emit s->view()->clicked(s->view()->model()->index(c.row, c.column));
        EXPECT_EQ(lines, c.heard) << c.row << " " << c.column;
    }
}

// setSelectPosition selects in the open editor, cut to its text; without an editor nothing.
TEST_F(SpreadEditEvents, TheScriptSelectsTextInTheOpenEditor) {
    SpreadObject* s = shown("s", "");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(run("s.setSelectPosition(1, 2); root.out.report(s.selectedText, s.selectedStartPosition);\n"),
              (std::vector<std::string>{"\"\" 0"}));
    s->setFormulaOrValue(0, 0, Primitive::String(u"hello"), false, 0, true);
    s->sheet().setEditModeReplace(false);
    ASSERT_NE(type(s, 0, 0, '!'), nullptr);
    const struct {
        const char* call;
        const char* heard;
    } cases[] = {
        {"s.setSelectPosition(1, 3);", "\"ell\" 1"},
        {"s.setSelectPosition(4, 10);", "\"o!\" 4"},
        {"s.setSelectPosition(50, 2);", "\"\" 6"},
        {"s.setSelectPosition(0, 2); s.selectedText = \"J\";", "\"J\" 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(std::string(c.call) + " root.out.report(s.selectedText, s.selectedStartPosition);\n"),
                  std::vector<std::string>{c.heard})
            << c.call;
}

} // namespace
} // namespace jex::test
