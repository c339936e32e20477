// The script pane: its keys and margin report breakpoints, it answers the editors' debugger
// questions, parses for completion in two trials and marks the second trial's syntax error,
// answers the object and scope at a position, and applies the designer's script commands.

#include "context_support.h"
#include "script_pane_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <Qsci/qsciscintilla.h>

#include <any>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QAction* toolAction(ScriptPane& pane, const QString& text) {
    for (QAction* action : pane.findChild<QToolBar*>()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QImage shownIcon(QStyle& style, QStyle::StandardPixmap which) {
    return style.standardIcon(which).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Eleven lines that parse, then a twelfth whose third word the parser refuses at column 5.
QString textWithErrorOnLine12() {
    return QStringLiteral("var a = 1;\n").repeated(11) + QStringLiteral("a b abc;\n");
}

class ScriptPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane.resize(600, 400);
        pane.show();
        QApplication::setActiveWindow(&pane);
        QCoreApplication::processEvents();
    }
    ICodeEditor* main() { return pane.editorView(); }
    QsciScintilla* edit(int which) { return view(pane, which)->editingWidget(); }
    // Parses as the editor's timer does, for the main view.
    bool parse(bool onInit, bool& skipped, int which = 0) {
        QDomElement element;
        return emit view(pane, which)->requestParseDocument(onInit, element, skipped);
    }
    bool errorIndicatorAt(int line, int index) {
        const long position = edit(0)->positionFromLineIndex(line, index);
        return edit(0)->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 11, position) != 0;
    }

    RecordedDebugging debugging;
    ScriptPane pane{ContextWorld::app(), nullptr, &debugging, nullptr};
};

TEST_F(ScriptPaneTest, BreakpointAndCommentKeysOfEitherViewReachThePane) {
    main()->setPlainText(QStringLiteral("a\nb\nc"));
    main()->setPosition(2);
    QTest::keyClick(edit(0), Qt::Key_F9);
    EXPECT_TRUE(main()->isSetBreakPoint(1));
    QTest::keyClick(edit(0), Qt::Key_F9);
    EXPECT_FALSE(main()->isSetBreakPoint(1));
    toolAction(pane, QStringLiteral("Toggle breakpoint"))->trigger();
    EXPECT_EQ(debugging.breakPoints, (QList<QPair<int, bool>>{{1, true}, {1, false}, {1, true}}));
    EXPECT_EQ(main()->getBreakPointList(), QList<int>{1});

    QTest::keyClick(edit(0), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(pane.getBreakPointList().isEmpty());
    QTest::keyClick(edit(0), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(debugging.cleared, 2) << "reported also when there was none";

    QTest::keyClick(edit(0), Qt::Key_F2);
    EXPECT_EQ(main()->plainText(), QStringLiteral("a\n# b\nc"));
    QTest::keyClick(edit(0), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(main()->plainText(), QStringLiteral("a\nb\nc"));

    // The split view, with its own cursor, on the last line.
    toolAction(pane, QStringLiteral("Split Horizontal"))->trigger();
    ICodeEditor* second = view(pane, 1);
    second->widget()->setFocus();
    QCoreApplication::processEvents();
    second->setPosition(4);
    QTest::keyClick(edit(1), Qt::Key_F9);
    EXPECT_EQ(debugging.breakPoints.last(), qMakePair(2, true)) << "the line of the view that has the focus";
    EXPECT_TRUE(main()->isSetBreakPoint(2)) << "one document";
    QTest::keyClick(edit(1), Qt::Key_F2);
    EXPECT_EQ(main()->plainText(), QStringLiteral("a\nb\n# c"));

    // Other keys are the editor's own.
    QTest::keyClick(edit(1), Qt::Key_X);
    EXPECT_TRUE(main()->plainText().contains(QLatin1Char('x')));
}

TEST_F(ScriptPaneTest, MarginClicksReportWhatTheEditorLeftAndTheToolsOnlySignal) {
    main()->setPlainText(QStringLiteral("a\nb\nc"));
    main()->breakPointToggle(2); // as the editor does before it reports the click
    emit view(pane, 0)->marginAreaClicked(2, Qt::NoModifier);
    main()->breakPointToggle(2);
    emit view(pane, 1)->marginAreaClicked(2, Qt::NoModifier);
    EXPECT_EQ(debugging.breakPoints, (QList<QPair<int, bool>>{{2, true}, {2, false}}));

    QToolButton* tools = nullptr;
    for (QToolButton* button : pane.findChildren<QToolButton*>())
        if (button->menu())
            tools = button;
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->toolTip(), QStringLiteral("Tools"));
    EXPECT_EQ(tools->text(), QStringLiteral("Tools"));
    EXPECT_EQ(tools->popupMode(), QToolButton::InstantPopup);
    QSignalSpy brush(&pane, &ScriptPane::editBrush);
    QSignalSpy border(&pane, &ScriptPane::editBorder);
    QSignalSpy font(&pane, &ScriptPane::editFont);
    const QList<QAction*> entries = tools->menu()->actions();
    ASSERT_EQ(entries.size(), 3);
    for (QAction* entry : entries)
        entry->trigger();
    EXPECT_EQ(brush.count() + border.count() + font.count(), 3);
    EXPECT_EQ(entries[0]->text() + entries[1]->text() + entries[2]->text(), QStringLiteral("BrushBorderFont"));
}

TEST_F(ScriptPaneTest, DebuggerQuestionsAreAnsweredByTheInterfaceOrEmpty) {
    EXPECT_EQ(emit view(pane, 0)->getDebugCurrentScope(), QStringLiteral("root.form1"));
    EXPECT_EQ(emit view(pane, 1)->getDebugLocalVariable(QStringLiteral("x")), QStringLiteral("x=1"));

    ScriptPane alone(ContextWorld::app(), nullptr, nullptr, nullptr);
    EXPECT_EQ(emit view(alone, 0)->getDebugCurrentScope(), QString());
    EXPECT_EQ(emit view(alone, 0)->getDebugLocalVariable(QStringLiteral("x")), QString());
    alone.editorView()->setPlainText(QStringLiteral("a"));
    QTest::keyClick(view(alone, 0)->editingWidget(), Qt::Key_F9);
    EXPECT_TRUE(alone.editorView()->isSetBreakPoint(0)) << "toggled, reported to nobody";
}

TEST_F(ScriptPaneTest, TheDebuggersSourceViewShowsTheStopLineAndItsBreakpoints) {
    const QString source = QStringLiteral("line\n").repeated(200);
    pane.showSource(source, 120);
    pane.setBreakPoints({3, 150});
    pane.showSource(source, 120);
    EXPECT_EQ(main()->plainText(), source);
    EXPECT_EQ(pane.getBreakPointList(), (QList<int>{3, 150})) << "the same text again keeps its markers";
    const int first = int(edit(0)->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
    const int shown = int(edit(0)->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    EXPECT_TRUE(first <= 120 && 120 < first + shown) << first << "+" << shown;
    EXPECT_NE(edit(0)->markersAtLine(120), 0u) << "the stop line is marked";
    pane.showSource(source, 5);
    EXPECT_EQ(edit(0)->markersAtLine(120), 0u) << "one stop line";
    EXPECT_NE(edit(0)->markersAtLine(5), 0u);
    pane.setBreakPoints({7});
    EXPECT_EQ(pane.getBreakPointList(), QList<int>{7});
    EXPECT_TRUE(debugging.breakPoints.isEmpty()) << "the debugger set them: nothing to report";
}

TEST(ScriptPaneRepair, BlanksTheWordBeforeTheCursorAndClosesOpenBraces) {
    struct Case {
        const char* text;
        int position;
        int braces;
        const char* repaired;
    };
    const Case cases[] = {
        {"a;x.ab", 0, 0, "a;x.ab"},         // cursor at the start
        {"a;x.ab;", 7, 0, "a;x.ab;"},       // a semicolon before the cursor
        {"a;x.ab ", 7, 0, "a;x.ab "},       // a blank
        {"f {", 3, 0, "f {"},               // a brace
        {"a;x.ab", 6, 0, "a;    "},         // the half-typed member access after the semicolon
        {"{\n  x.y", 7, 0, "{\n     "},     // after a line break
        {"x.ab", 4, 0, "x.ab"},             // nothing before the word to blank up to
        {"a {b {c {x.", 11, 3, "a {b {c {  }}}"},
        {"a {x} }} y", 10, -2, "a {x} }}  "}, // more closing braces: nothing inserted
        {"abc", 9, 0, "abc"},               // a position past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptPane::repairedForSecondParse(QString::fromLatin1(c.text), c.position, c.braces),
                  QString::fromLatin1(c.repaired))
            << c.text << " at " << c.position;
}

TEST(ScriptPaneErrorPlace, ReadsLineColumnAndQuotedTokenOfTheMessage) {
    struct Case {
        const char* message;
        int line;
        int column;
        int length;
        const char* text;
    };
    const Case cases[] = {
        {"unexpected 'abc' here[12,5] more", 12, 5, 3, "unexpected 'abc' here"},
        {"Syntax_SyntaxError(u, 12, 5, bad \"abcd\" (at \"b\")[12, 5])", 12, 5, 4,
         "Syntax_SyntaxError(u, 12, 5, bad \"abcd\" (at \"b\")"},
        {"bad 'x' and \"long\"[3,1]!", 3, 1, 1, "bad 'x' and \"long\""},
        {"nothing quoted[2,7]x", 2, 7, 0, "nothing quoted"},
        {"no place at all", 0, 0, 0, ""},
        {"ends at the column[4,2", 0, 0, 0, ""}, // the pattern wants a character after the column
        {"line zero 'a'[0,3]x", 0, 3, 1, "line zero 'a'"},
        {"not a number 'a'[x,3]x", 0, 3, 1, "not a number 'a'"},
    };
    for (const Case& c : cases) {
        const ScriptPane::ErrorPlace place = ScriptPane::errorPlaceOf(QString::fromUtf8(c.message));
        EXPECT_EQ(place.line, c.line) << c.message;
        EXPECT_EQ(place.column, c.column) << c.message;
        EXPECT_EQ(place.length, c.length) << c.message;
        EXPECT_EQ(place.text, QString::fromUtf8(c.text)) << c.message;
    }
}

TEST_F(ScriptPaneTest, AFailedSecondTrialMarksTheErrorAndAGoodParseClearsIt) {
    QSignalSpy parsed(&pane, &ScriptPane::documentParsed);
    QLabel* status = nullptr;
    for (QLabel* label : pane.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->text().startsWith(QLatin1Char(' ')))
            status = label;
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->pixmap(Qt::ReturnByValue).isNull()) << "empty before the first parse";
    main()->setPlainText(textWithErrorOnLine12());
    bool skipped = false;
    EXPECT_FALSE(parse(false, skipped));
    EXPECT_FALSE(skipped);
    EXPECT_EQ(parsed.count(), 0);
    EXPECT_TRUE(edit(0)->annotation(11).contains(QStringLiteral("\"abc\""))) << edit(0)->annotation(11).toStdString();
    EXPECT_FALSE(edit(0)->annotation(11).contains(QLatin1Char('['))) << "the text before the place";
    for (int index = 3; index <= 8; ++index)
        EXPECT_EQ(errorIndicatorAt(11, index), index >= 4 && index < 7) << "index " << index;
    EXPECT_EQ(status->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
              shownIcon(*pane.style(), QStyle::SP_DialogCancelButton));
    EXPECT_EQ(main()->plainText(), textWithErrorOnLine12()) << "the editor's text is never changed";

    main()->setPlainText(QStringLiteral("var a = 1;\n"));
    QDomElement element;
    EXPECT_TRUE(emit view(pane, 0)->requestParseDocument(false, element, skipped));
    EXPECT_FALSE(element.isNull());
    EXPECT_EQ(parsed.count(), 1);
    EXPECT_EQ(parsed.first().first().value<ScriptManager*>(), &pane.scriptManager());
    EXPECT_TRUE(edit(0)->annotation(11).isEmpty());
    EXPECT_FALSE(errorIndicatorAt(0, 0));
    EXPECT_EQ(status->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
              shownIcon(*pane.style(), QStyle::SP_DialogApplyButton));
    EXPECT_NE(shownIcon(*pane.style(), QStyle::SP_DialogApplyButton),
              shownIcon(*pane.style(), QStyle::SP_DialogCancelButton));
}

TEST_F(ScriptPaneTest, UnclosedBracesAreClosedForTheSecondTrialOnly) {
    const QString open = QStringLiteral("Form f {\n Button b {\n  Label c {\n");
    main()->setPlainText(open);
    main()->setPosition(open.size());
    bool skipped = false;
    EXPECT_TRUE(parse(false, skipped));
    EXPECT_EQ(pane.scriptManager().toScript(), open + QStringLiteral("}}}"));
    EXPECT_EQ(main()->plainText(), open);

    // A first trial that fails alone marks nothing: the error of the text as typed is not shown.
    const QString typing = QStringLiteral("Form f {\n x.ab");
    main()->setPlainText(typing);
    main()->setPosition(typing.size());
    EXPECT_TRUE(parse(false, skipped));
    EXPECT_EQ(pane.scriptManager().toScript(), QStringLiteral("Form f {\n     }"));
    for (int line = 0; line < 2; ++line)
        EXPECT_TRUE(edit(0)->annotation(line).isEmpty());
}

TEST_F(ScriptPaneTest, ParsesAreSkippedForTheOtherViewAndWhileHidden) {
    main()->setPlainText(textWithErrorOnLine12());
    bool skipped = false;
    EXPECT_FALSE(parse(false, skipped));
    ASSERT_FALSE(edit(0)->annotation(11).isEmpty());
    skipped = false;
    EXPECT_FALSE(parse(false, skipped, 1)) << "the view without the focus";
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(edit(0)->annotation(11).isEmpty()) << "cleared all the same";

    main()->setPlainText(QStringLiteral("var a = 1;\n"));
    pane.hide();
    skipped = false;
    EXPECT_FALSE(parse(false, skipped));
    EXPECT_TRUE(skipped);
    skipped = false;
    EXPECT_TRUE(parse(true, skipped)) << "on initialisation a hidden pane parses";
    EXPECT_FALSE(skipped);
}

TEST_F(ScriptPaneTest, ObjectAndScopeAtAPositionAndOneSignalPerScopeChange) {
    const QString text = QStringLiteral("var a = 1;\nForm form1 {\n  Button button1 {\n    x = 1;\n  }\n}\n");
    main()->setPlainText(text);
    bool skipped = false;
    ASSERT_TRUE(parse(true, skipped));
    QSignalSpy changed(&pane, &ScriptPane::currentScopeChanged);
    QString path;
    EXPECT_TRUE(emit view(pane, 0)->requestRetrieveObjectsAtPosition(2, path));
    EXPECT_EQ(path, QStringLiteral("//")) << "outside every object";
    const int inside = text.indexOf(QStringLiteral("x = 1"));
    EXPECT_TRUE(emit view(pane, 0)->requestRetrieveObjectsAtPosition(inside, path));
    EXPECT_EQ(path, QStringLiteral("//.form1.button1"));

    for (int position : {inside, inside, 2, 2, inside})
        EXPECT_TRUE(emit view(pane, 0)->requestRetrieveScopeAtPosition(position, path));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[0].first().toString(), QStringLiteral("//.form1.button1"));
    EXPECT_EQ(changed[1].first().toString(), QStringLiteral("//"));
    EXPECT_TRUE(emit view(pane, 1)->requestRetrieveScopeAtPosition(2, path));
    EXPECT_EQ(changed.count(), 3) << "a change found for the other view is kept silently";
    EXPECT_EQ(pane.currentScopePath(), QStringLiteral("//"));

    pane.hide();
    path = QStringLiteral("kept");
    EXPECT_FALSE(emit view(pane, 0)->requestRetrieveObjectsAtPosition(inside, path));
    EXPECT_FALSE(emit view(pane, 0)->requestRetrieveScopeAtPosition(inside, path));
    EXPECT_EQ(path, QStringLiteral("kept"));
}

std::unordered_map<symbol_t, std::any> message(std::initializer_list<std::pair<const char16_t*, std::any>> entries) {
    std::unordered_map<symbol_t, std::any> made;
    for (const auto& [name, value] : entries)
        made[symbol_t(string_t(name))] = value;
    return made;
}

TEST_F(ScriptPaneTest, DesignerCommandsChangeTheScriptInOneUndoStepOrJump) {
    const auto addClass = message({{u"command", string_t(u"addClassOnScript")},
                                   {u"namespacePath", string_t(u"n")},
                                   {u"nameToAdd", string_t(u"Extra")},
                                   {u"baseClassName", string_t(u"")}});
    EXPECT_FALSE(pane.setInterContextMessage(addClass)) << "no parsed document yet";

    const QString text = QStringLiteral("Form form1;\nnamespace n {\n}\n");
    main()->setPlainText(text);
    bool skipped = false;
    ASSERT_TRUE(parse(true, skipped));
    EXPECT_FALSE(pane.setInterContextMessage(message({{u"path", string_t(u"x")}}))) << "no command";
    EXPECT_FALSE(pane.setInterContextMessage(message({{u"command", string_t(u"other")}})));
    EXPECT_THROW(pane.setInterContextMessage(message({{u"command", QStringLiteral("addClassOnScript")}})),
                 std::bad_any_cast);
    EXPECT_THROW(pane.setInterContextMessage(message({{u"command", string_t(u"addClassOnScript")}})),
                 std::bad_any_cast)
        << "a missing value";

    ASSERT_TRUE(pane.setInterContextMessage(addClass));
    EXPECT_EQ(main()->plainText(), QStringLiteral("Form form1;\nnamespace n {\n\tclass Extra {\n\t}\n}\n"));
    EXPECT_EQ(main()->plainText(), pane.scriptManager().toScript());
    main()->undo();
    EXPECT_EQ(main()->plainText(), text) << "one undo step";

    main()->setPosition(3);
    EXPECT_TRUE(pane.setInterContextMessage(message(
        {{u"command", string_t(u"browseElementOnScript")}, {u"namespacePath", string_t(u"NoSuch")}})));
    EXPECT_EQ(main()->position(), 3) << "not found: the cursor stays";
}

} // namespace
} // namespace jex::test
