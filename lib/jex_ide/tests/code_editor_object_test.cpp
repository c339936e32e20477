// The IDE's code editor object in a window actor: its declaration, the editor it shows, marks
// and breakpoints with their optional lines, the argument checks, positions, word wrap, the
// caret line's colour, folds, the margin and text events (also through a click in the margin),
// and the answers to the editor's outline and position requests.

#include "ui_script_support.h"

#include <jex_ide/objects/code_editor_object.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QMouseEvent>

#include <algorithm>

namespace jex::test {
namespace {

using objects::ide::CodeEditorObject;

const char kEditorForm[] =
    "JEX::Common::UI::Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  JEX::IDE::CodeEditor e { x = 0; y = 0; width = 380; height = 280;\n"
    "    function OnTouch(ev) { root.out.report(\"touch\"); }\n"
    "    function OnmarginAreaClicked(ev) {\n"
    "      root.out.report(\"clicked\", ev.line, ev.shiftKey, ev.ctrlKey, ev.altKey, root.f.e.isSetBreak(ev.line)); }\n"
    "    function OnmarginAreaDoubleClicked(ev) {\n"
    "      root.out.report(\"double\", ev.line, ev.shiftKey, ev.ctrlKey, ev.altKey, root.f.e.isSetBreak(ev.line)); }\n"
    "    function OnMarkAreaClicked(ev) { root.out.report(\"declared name\"); }\n"
    "    function OnMarkAreaDoubleClicked(ev) { root.out.report(\"declared name\"); }\n"
    "    function OnContextMenu(ev) { root.out.report(\"menu\", ev.reason); return ev.reason == 1; }\n"
    "  }\n"
    "}\n";

class CodeEditors : public UiScript {
protected:
    CodeEditors() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}
    void SetUp() override {
        ASSERT_EQ(run(kEditorForm), std::vector<std::string>{});
        object = dynamic_cast<CodeEditorObject*>(UiScript::object("f.e"));
        ASSERT_NE(object, nullptr);
        editor = object->editor();
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        ASSERT_NE(scintilla, nullptr);
    }
    // Sets the text without the script's "Touch".
    void setText(const char* text) {
        editor->setPlainText(QString::fromUtf8(text));
        lines.clear();
    }
    QList<int> visibleLines() {
        QList<int> shown;
        for (int line = 0; line < editor->lines(); ++line)
            if (scintilla->editingWidget()->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, line))
                shown.append(line);
        return shown;
    }

    CodeEditorObject* object = nullptr;
    ICodeEditor* editor = nullptr;
    QCodeEditorScintilla* scintilla = nullptr;
};

TEST(CodeEditorDeclaration, AHiddenEditObjectForWindowActorsWithTheTwoWrapConstants) {
    const ClassSpec& spec = CodeEditorObject::spec();
    EXPECT_EQ(str(spec.name().str()), "JEX::IDE::CodeEditor");
    EXPECT_EQ(str(spec.super().str()), "JEX::Common::UI::EditObject");
    EXPECT_EQ(spec.apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable);
    ASSERT_EQ(spec.enums().size(), 1u);
    EXPECT_EQ(spec.enums()[0].type(), EnumType::Mixed);
    EXPECT_EQ(spec.properties(false).size(), 16u);
    EXPECT_EQ(spec.methods(false).size(), 21u);
    ASSERT_EQ(spec.events().size(), 2u);
    EXPECT_EQ(str(spec.events()[0].name().str()), "MarkAreaClicked");

    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_ide"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    const plugin::SpecList offered = loader->getSpecs(symbol_t());
    const auto entry = std::find_if(offered.begin(), offered.end(),
                                    [&](const plugin::SpecEntry& e) { return e.first == &spec; });
    ASSERT_NE(entry, offered.end());
    EXPECT_EQ(entry->second, ContextMode::Window);
}

class CodeEditorInConsoleActor : public CoreScript {
protected:
    CodeEditorInConsoleActor()
        : CoreScript(ContextOptions::None, ApiVersion(8), {string_t(u"jex_core"), string_t(u"jex_ide")}) {}
};

TEST_F(CodeEditorInConsoleActor, IsNoClassThere) {
    const std::vector<std::string> result = run("var e = new JEX::IDE::CodeEditor();\nout.report(\"made\");\n");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NE(result[0], "\"made\"");
    EXPECT_NE(result[0].find("JEX::IDE::CodeEditor"), std::string::npos) << result[0];
}

TEST_F(CodeEditors, ShowsTheScintillaEditorWithTheWrapModeOfFourAndKnowsTheLoadedClasses) {
    EXPECT_EQ(run("out.report(f.e.wordWrapMode, f.e.wordWrap, f.e.value, JEX::IDE::CodeEditor.DRAG_CHAR,\n"
                  "  JEX::IDE::CodeEditor.WRAP_WORD);\n"),
              std::vector<std::string>{"4 false \"\" 4 1"});
    EXPECT_EQ(widget("f.e"), editor->widget());
    EXPECT_TRUE(widget("f")->isAncestorOf(editor->widget())) << "linked into the form";
    EXPECT_TRUE(editor->isMarginClickable());
    // Completion reads the declarations of the libraries loaded when the object was made.
    ASSERT_NE(scintilla->completionSource(), nullptr);
    EXPECT_TRUE(scintilla->completionSource()->classInfos().contains(QStringLiteral("JEX::Common::UI::Form")));
    // The settings are the editor's own.
    EXPECT_EQ(run("out.report(f.e.tabSize, f.e.useTabs, f.e.autoIndent, f.e.caretLine, f.e.caretLineAlways,\n"
                  "  f.e.lineNumber, f.e.viewEOL, f.e.viewWhitespace, f.e.findBar);\n"),
              std::vector<std::string>{"4 true true true true true false false false"});
    EXPECT_EQ(run("f.e.tabSize = 8; f.e.useTabs = false; f.e.lineNumber = false; f.e.viewEOL = true;\n"
                  "f.e.findBar = true; f.e.caretLine = false;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(editor->tabWidth(), 8);
    EXPECT_FALSE(editor->useTabs());
    EXPECT_FALSE(editor->isLineNumberAreaVisible());
    EXPECT_TRUE(editor->isEolVisible());
    EXPECT_TRUE(scintilla->searchBar()->isVisibleTo(scintilla));
    EXPECT_FALSE(editor->isActiveLineVisible());
}

struct WrapStep {
    const char* script;
    ICodeEditor::WordWrapMode editorMode;
    const char* reported; // wordWrap and wordWrapMode afterwards
};

// One editor through the steps in order: the mode member is what switching wrapping on applies.
TEST_F(CodeEditors, WordWrapAppliesTheModeMemberAndTheModeChangesAtOnceOnlyWhileWrapping) {
    const WrapStep steps[] = {
        {"f.e.wordWrap = true;", ICodeEditor::WrapAnywhere, "true 4"},
        {"f.e.wordWrapMode = 1;", ICodeEditor::WrapWord, "true 1"},
        {"f.e.wordWrapMode = 0;", ICodeEditor::WrapNone, "false 0"},
        {"f.e.wordWrapMode = 1;", ICodeEditor::WrapNone, "false 1"},
        {"f.e.wordWrap = true;", ICodeEditor::WrapWord, "true 1"},
        {"f.e.wordWrapMode = 7;", ICodeEditor::WrapNone, "false 7"},
        {"f.e.wordWrapMode = 4; f.e.wordWrap = true; f.e.wordWrap = false;", ICodeEditor::WrapNone, "false 4"},
    };
    for (const WrapStep& step : steps) {
        EXPECT_EQ(run(std::string(step.script) + " out.report(f.e.wordWrap, f.e.wordWrapMode);\n"),
                  std::vector<std::string>{step.reported})
            << step.script;
        EXPECT_EQ(editor->wordWrapMode(), step.editorMode) << step.script;
    }
}

TEST_F(CodeEditors, MarksListInAscendingOrderAndTheOptionalLineIsTheCaretsLine) {
    setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    EXPECT_EQ(run("var l = f.e.getMarkList(); out.report(l.length);\n"), std::vector<std::string>{"0"});
    EXPECT_EQ(run("f.e.setMark(7); f.e.setMark(2); var l = f.e.getMarkList();\n"
                  "out.report(l.length, l[0].value, l[1].value);\n"),
              std::vector<std::string>{"2 2 7"});
    editor->setPosition(editor->getPositionFromLineIndex(4, 0));
    EXPECT_EQ(run("out.report(f.e.isSetMark()); f.e.setMark(); out.report(f.e.isSetMark(), f.e.isSetMark(3));\n"),
              (std::vector<std::string>{"false", "true false"}));
    EXPECT_EQ(editor->getBookmarkList(), (QList<int>{2, 4, 7}));
    EXPECT_EQ(run("f.e.setMark(3); out.report(f.e.isSetMark(3));\n"), std::vector<std::string>{"true"})
        << "the integer 3 is the fourth line";
    // Visiting moves the caret to the start of the next or previous marked line, wrapping.
    EXPECT_EQ(run("f.e.jumpNextMark(); out.report(f.e.position);\n"
                  "f.e.jumpNextMark(); out.report(f.e.position);\n"
                  "f.e.jumpPrevMark(); f.e.jumpPrevMark(); f.e.jumpPrevMark(); out.report(f.e.position);\n"),
              (std::vector<std::string>{"14", "4", "6"}));
    EXPECT_EQ(run("f.e.unsetMark(2); f.e.unsetMark(); var l = f.e.getMarkList(); out.report(l.length, l[0].value, l[1].value);\n"),
              std::vector<std::string>{"2 4 7"})
        << "the caret was on line 3";
}

TEST_F(CodeEditors, BreakpointsTakeTheirLineWhateverTheCaretsLine) {
    setText("0\n1\n2\n3\n4\n5\n6\n");
    editor->setPosition(editor->getPositionFromLineIndex(2, 0));
    EXPECT_EQ(run("f.e.setBreak(5); out.report(f.e.isSetBreak(5), f.e.isSetBreak(), f.e.isSetBreak(2));\n"),
              std::vector<std::string>{"true false false"});
    EXPECT_EQ(run("f.e.setBreak(); var l = f.e.getBreakList(); out.report(l.length, l[0].value, l[1].value);\n"),
              std::vector<std::string>{"2 2 5"});
    EXPECT_EQ(run("f.e.unsetBreak(5); out.report(f.e.isSetBreak(5), f.e.isSetBreak());\n"
                  "f.e.unsetBreak(); out.report(f.e.getBreakList().length);\n"),
              (std::vector<std::string>{"false true", "0"}));
    EXPECT_TRUE(editor->getBookmarkList().isEmpty()) << "marks and breakpoints are apart";
}

// Lines and positions must be numbers; a refused call changes nothing.
TEST_F(CodeEditors, LineAndPositionArgumentsMustBeNumbersAndTheFoldFlagABoolean) {
    setText("a {\n  b;\n}\n");
    const char* const calls[] = {
        "f.e.setMark(\"3\");",       "f.e.setMark(true);",         "f.e.setMark(null);",
        "f.e.isSetMark(\"0\");",     "f.e.setBreak(\"1\");",       "f.e.unsetBreak(new JEX::Common::UI::Form());",
        "f.e.isSetBreak(false);",    "f.e.ensureVisible(\"1\");",  "f.e.expandFold(\"0\");",
        "f.e.expandFold(0, 1);",     "f.e.expandFold(0, \"no\");", "f.e.lineFromPosition(\"1\");",
        "f.e.positionFromLine(null);",
    };
    std::string source;
    for (const char* call : calls)
        source += std::string("try { ") + call + " out.report(\"taken\"); } catch (e) { out.report(e.code, e.subCode); }\n";
    // MethodAccess_InvalidArgs is SYS 23:5.
    EXPECT_EQ(run(source), std::vector<std::string>(std::size(calls), "23 5"));
    EXPECT_TRUE(editor->getBookmarkList().isEmpty());
    EXPECT_TRUE(editor->getBreakPointList().isEmpty());
    // Numbers of every kind are lines.
    EXPECT_EQ(run("f.e.setMark(1.0); f.e.setBreak(2); out.report(f.e.isSetMark(1), f.e.isSetBreak(2));\n"),
              std::vector<std::string>{"true true"});
    // The runtime counts the arguments first.
    EXPECT_EQ(run("try { f.e.setMark(1, 2); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { f.e.lineFromPosition(); } catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { f.e.getMarkList(1); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"23 3", "23 4", "23 3"}));
}

TEST_F(CodeEditors, PositionsCountEveryLineWithItsTerminator) {
    EXPECT_EQ(run("f.e.value = \"ab\\ncd\";\n"
                  "out.report(f.e.positionFromLine(1), f.e.lineFromPosition(3), f.e.lineFromPosition(2));\n"
                  "out.report(f.e.positionFromLine(0), f.e.lineFromPosition(0), f.e.lineFromPosition(99));\n"),
              (std::vector<std::string>{"\"touch\"", "3 1 0", "0 0 1"}));
    setText("\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\nx");
    EXPECT_EQ(run("out.report(f.e.positionFromLine(1), f.e.lineFromPosition(4), f.e.lineFromPosition(5));\n"),
              std::vector<std::string>{"5 0 1"})
        << "UTF-16 units, not bytes";
    EXPECT_EQ(run("f.e.position = 2; f.e.anchor = 0; out.report(f.e.position, f.e.anchor);\n"),
              std::vector<std::string>{"2 0"});
    EXPECT_EQ(editor->position(), 2);
    EXPECT_EQ(editor->anchor(), 0);
}

TEST_F(CodeEditors, WritingTheValueReplacesTheTextAndEveryChangeIsATouch) {
    EXPECT_EQ(run("f.e.value = \"one\\ntwo\"; out.report(f.e.value);\n"),
              (std::vector<std::string>{"\"touch\"", "\"one\ntwo\""}));
    EXPECT_EQ(editor->plainText(), QStringLiteral("one\ntwo"));
    // Typing is undone and redone; each step changes the text.
    editor->setPosition(editor->length());
    lines.clear();
    editor->insert(QStringLiteral("!"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\""});
    EXPECT_EQ(run("out.report(f.e.isUndoAvailable, f.e.isRedoAvailable);\n"
                  "f.e.undo(); out.report(f.e.value, f.e.isRedoAvailable); f.e.redo(); out.report(f.e.value);\n"
                  "f.e.emptyUndoBuffer(); out.report(f.e.isUndoAvailable);\n"),
              (std::vector<std::string>{"true false", "\"touch\"", "\"one\ntwo\" true", "\"touch\"",
                                        "\"one\ntwo!\"", "false"}));
    const std::vector<std::string> refused = run("try { f.e.isUndoAvailable = true; out.report(\"written\"); }\n"
                                                 "catch (e) { out.report(\"refused\"); }\n");
    EXPECT_EQ(refused, std::vector<std::string>{"\"refused\""});
    EXPECT_EQ(run("f.e.clear(); out.report(f.e.value);\n"), (std::vector<std::string>{"\"touch\"", "\"\""}));
}

// Both comment methods are declared bool and answer nothing of their own.
TEST_F(CodeEditors, CommentSelectedAnswersFalseAlsoWhenItCommented) {
    setText("a = 1;\nb = 2;\n");
    // Both whole lines: each gets a line comment.
    scintilla->editingWidget()->setSelection(0, 0, 1, 6);
    const std::vector<std::string> commented = run("out.report(f.e.commentSelected());\n");
    ASSERT_FALSE(commented.empty());
    EXPECT_EQ(commented.back(), "false");
    EXPECT_NE(editor->plainText(), QStringLiteral("a = 1;\nb = 2;\n")) << "both lines are commented";
    EXPECT_EQ(editor->plainText(), QStringLiteral("# a = 1;\n# b = 2;\n"));
    const std::vector<std::string> uncommented = run("out.report(f.e.uncommentSelected());\n");
    ASSERT_FALSE(uncommented.empty());
    EXPECT_EQ(uncommented.back(), "false");
    EXPECT_EQ(editor->plainText(), QStringLiteral("a = 1;\nb = 2;\n"));
    run("f.e.indent();");
    EXPECT_EQ(editor->plainText(), QStringLiteral("\ta = 1;\n\tb = 2;\n"));
    run("f.e.unindent();");
    EXPECT_EQ(editor->plainText(), QStringLiteral("a = 1;\nb = 2;\n"));
}

TEST_F(CodeEditors, TheCaretLineColourTakesColoursNamesAndNumbersAndRefusesOthers) {
    EXPECT_EQ(run("f.e.caretLineColor = \"#ff0000\"; var c = f.e.caretLineColor; out.report(c.r, c.g, c.b);\n"),
              std::vector<std::string>{"255 0 0"});
    EXPECT_EQ(editor->activeLineFillColor(), QColor(255, 0, 0));
    EXPECT_EQ(run("f.e.caretLineColor = new Color(0, 128, 255); out.report(f.e.caretLineColor.b);\n"),
              std::vector<std::string>{"255"});
    EXPECT_EQ(editor->activeLineFillColor(), QColor(0, 128, 255));
    EXPECT_EQ(run("f.e.caretLineColor = 0xFF00FF00; out.report(f.e.caretLineColor.g);\n"),
              std::vector<std::string>{"255"});
    EXPECT_EQ(editor->activeLineFillColor(), QColor(0, 255, 0));
    const std::vector<std::string> refused = run("try { f.e.caretLineColor = \"no such colour\"; out.report(\"set\"); }\n"
                                                 "catch (e) { out.report(\"refused\"); }\n");
    EXPECT_EQ(refused, std::vector<std::string>{"\"refused\""});
    EXPECT_EQ(editor->activeLineFillColor(), QColor(0, 255, 0)) << "unchanged";
}

TEST_F(CodeEditors, FoldsCollapseAndExpandOneAtATimeOrAll) {
    setText("function a() {\n  x = 1;\n}\nfunction b() {\n  y = 2;\n}\n");
    scintilla->editingWidget()->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    const QList<int> all{0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(visibleLines(), all);
    run("f.e.expandFold(0, false);");
    EXPECT_EQ(visibleLines(), (QList<int>{0, 3, 4, 5, 6}));
    run("f.e.expandFold(-1, false);");
    EXPECT_EQ(visibleLines(), (QList<int>{0, 3, 6}));
    run("f.e.expandFold(3);");
    EXPECT_EQ(visibleLines(), (QList<int>{0, 3, 4, 5, 6}));
    // Showing a line unfolds what hides it.
    run("f.e.ensureVisible(1);");
    EXPECT_EQ(visibleLines(), all);
}

// What the editor reports from its margin: the breakpoint is toggled first, then the event
// carries the line and the three modifier keys; handlers of the declared names hear nothing.
TEST_F(CodeEditors, MarginClicksRaiseTheirEventsAfterTheBreakpointToggle) {
    setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    QsciScintillaGlobalComplete* edit = scintilla->editingWidget();
    emit edit->marginClicked(1, 9, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(lines, std::vector<std::string>{"\"clicked\" 9 true true false true"});
    EXPECT_TRUE(editor->isSetBreakPoint(9));
    lines.clear();
    emit edit->marginClicked(1, 9, Qt::AltModifier);
    EXPECT_EQ(lines, std::vector<std::string>{"\"clicked\" 9 false false true false"});
    lines.clear();
    emit edit->marginDoubleClicked(1, 4, Qt::ControlModifier);
    EXPECT_EQ(lines, std::vector<std::string>{"\"double\" 4 false true false false"})
        << "a double click toggles nothing of its own";
}

// A person's click in the breakpoint margin, as the widget receives it.
TEST_F(CodeEditors, AClickInTheMarginTogglesTheBreakpointOfItsLine) {
    setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    QsciScintillaGlobalComplete* edit = scintilla->editingWidget();
    const int x = edit->marginWidth(0) + 8;
    const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    const QPoint at(x, lineHeight * 9 + lineHeight / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(at), edit->viewport()->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::ShiftModifier | Qt::ControlModifier);
        QCoreApplication::sendEvent(edit->viewport(), &event);
    }
    EXPECT_EQ(lines, std::vector<std::string>{"\"clicked\" 9 true true false true"});
    EXPECT_EQ(editor->getBreakPointList(), QList<int>{9});
}

// The editor's context-menu request goes to the script: a handler answering true takes it.
TEST_F(CodeEditors, AContextMenuRequestIsTheScriptsToTake) {
    EXPECT_TRUE(scintilla->contextMenuRequested(QPoint(5, 5), Qt::NoModifier, QContextMenuEvent::Keyboard));
    EXPECT_FALSE(scintilla->contextMenuRequested(QPoint(5, 5), Qt::NoModifier, QContextMenuEvent::Mouse));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"menu\" 1", "\"menu\" 0"}));
    // The edit base's switch is the editor's own.
    EXPECT_EQ(run("out.report(f.e.contextMenu); f.e.contextMenu = false; out.report(f.e.contextMenu);\n"),
              (std::vector<std::string>{"true", "false"}));
    EXPECT_FALSE(editor->contextMenu());
}

// A person's double click is two clicks, each toggling the breakpoint, then the double click.
TEST_F(CodeEditors, ADoubleClickInTheMarginIsTwoToggledClicksAndADoubleClick) {
    setText("0\n1\n2\n3\n");
    QsciScintillaGlobalComplete* edit = scintilla->editingWidget();
    const int lineHeight = int(edit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    const QPoint at(edit->marginWidth(0) + 8, lineHeight * 2 + lineHeight / 2);
    const struct {
        QEvent::Type type;
        ulong time;
    } events[] = {{QEvent::MouseButtonPress, 1000},
                  {QEvent::MouseButtonRelease, 1080},
                  {QEvent::MouseButtonDblClick, 1160},
                  {QEvent::MouseButtonRelease, 1240}};
    for (const auto& ev : events) {
        const bool down = ev.type != QEvent::MouseButtonRelease;
        QMouseEvent event(ev.type, QPointF(at), edit->viewport()->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
        event.setTimestamp(ev.time);
        QCoreApplication::sendEvent(edit->viewport(), &event);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"\"clicked\" 2 false true false true",
                                               "\"clicked\" 2 false true false false",
                                               "\"double\" 2 false true false false"}));
    EXPECT_TRUE(editor->getBreakPointList().isEmpty());
}

TEST_F(CodeEditors, NothingIsRaisedWhileTheActorFinishes) {
    setText("0\n1\n2\n");
    static_cast<TestActor&>(context().actor()).setFinishing();
    QsciScintillaGlobalComplete* edit = scintilla->editingWidget();
    emit edit->marginClicked(1, 1, Qt::NoModifier);
    emit edit->marginDoubleClicked(1, 1, Qt::NoModifier);
    EXPECT_TRUE(editor->isSetBreakPoint(1)) << "the editor still toggles";
    editor->setPlainText(QStringLiteral("changed"));
    EXPECT_FALSE(scintilla->contextMenuRequested(QPoint(1, 1), Qt::NoModifier, QContextMenuEvent::Mouse));
    EXPECT_TRUE(lines.empty());
}

// --- the editor's requests ---

TEST_F(CodeEditors, AParseRequestAnswersTheOutlineOfTheText) {
    setText("JEX::Common::UI::Form a {\n  function g() { return 1; }\n}\n");
    QDomElement root;
    bool skipped = false;
    EXPECT_TRUE(scintilla->requestParseDocument(true, root, skipped));
    EXPECT_FALSE(root.isNull());
    EXPECT_FALSE(skipped) << "left alone";
    // The object at a position inside the form, and nothing after the text.
    QString path;
    EXPECT_TRUE(scintilla->requestRetrieveObjectsAtPosition(30, path));
    EXPECT_EQ(path, QStringLiteral("//.a"));
    EXPECT_TRUE(scintilla->requestRetrieveScopeAtPosition(45, path));
    EXPECT_NE(path, QStringLiteral("//"));
}

TEST_F(CodeEditors, AParseRequestClosesOpenBracesAtTheCaretOnACopy) {
    const QString open = QStringLiteral("JEX::Common::UI::Form a {\n  function g() {\n    x = 1;\n");
    setText(open.toUtf8().constData());
    editor->setPosition(editor->length());
    QDomElement root;
    bool skipped = false;
    EXPECT_TRUE(scintilla->requestParseDocument(true, root, skipped));
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(editor->plainText(), open) << "the editor's text stays";
    QString path;
    EXPECT_TRUE(scintilla->requestRetrieveObjectsAtPosition(30, path));
    EXPECT_EQ(path, QStringLiteral("//.a"));

    // Two braces open, but the text does not compile even when they are closed.
    setText("JEX::Common::UI::Form b {\n  function g() {\n    x = = ;\n");
    editor->setPosition(editor->length());
    QDomElement none;
    EXPECT_FALSE(scintilla->requestParseDocument(true, none, skipped));
    EXPECT_TRUE(none.isNull());
    // The model keeps its last good tree.
    EXPECT_TRUE(scintilla->requestRetrieveObjectsAtPosition(30, path));
    EXPECT_EQ(path, QStringLiteral("//.a"));
}

TEST_F(CodeEditors, ARequestOfTheTypingTimerIsRefusedWhileTheEditorIsHidden) {
    setText("JEX::Common::UI::Form a { }\n");
    ASSERT_FALSE(editor->widget()->isVisible());
    QDomElement root;
    bool skipped = false;
    EXPECT_FALSE(scintilla->requestParseDocument(false, root, skipped));
    EXPECT_TRUE(root.isNull());
    QString path;
    EXPECT_FALSE(scintilla->requestRetrieveObjectsAtPosition(5, path)) << "nothing parsed yet";
    EXPECT_EQ(path, QStringLiteral("//"));
    EXPECT_FALSE(scintilla->requestRetrieveScopeAtPosition(5, path));
    EXPECT_EQ(path, QStringLiteral("//"));
}

// The editor's own parse, as its typing timer or a full request runs it: the answer becomes the
// completion's outline, and the object around the caret its context.
TEST_F(CodeEditors, TheEditorsParseGivesCompletionItsOutlineAndTheObjectAtTheCaret) {
    QsciAPIsJEX* apis = scintilla->completionSource();
    ASSERT_NE(apis, nullptr);
    setText("JEX::Common::UI::Form a {\n  function g() { return 1; }\n}\n");
    editor->setPosition(30);
    editor->parseDocument(false);
    EXPECT_TRUE(apis->documentElement().isNull()) << "a hidden editor is not parsed for its timer";
    editor->parseDocument(true);
    ASSERT_FALSE(apis->documentElement().isNull());
    EXPECT_FALSE(apis->objectsElement().isNull()) << "the form around the caret";
}

TEST_F(CodeEditors, ACloneIsACodeEditorWithAFreshEditor) {
    setText("x\ny\n");
    editor->bookmarkAdd(1);
    run("f.e.wordWrapMode = 1;");
    const Reference::Local<IJEXObject> copy = object->clone();
    auto* clone = dynamic_cast<CodeEditorObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->editor(), editor);
    // The edit base hands the value over; marks and the wrap mode stay the fresh editor's.
    EXPECT_EQ(clone->editor()->plainText(), QStringLiteral("x\ny\n"));
    EXPECT_TRUE(clone->editor()->getBookmarkList().isEmpty());
    EXPECT_EQ(clone->wordWrapMode(), 4);
}

} // namespace
} // namespace jex::test
