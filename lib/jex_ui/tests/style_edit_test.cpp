// The StyleEdit on a shown form: line ends made CR LF in one undo step, the argument checks of
// the style methods, explicit styling with inclusive ends, keyword colouring, fold levels, the
// wrap values of the wrap modes, positions in UTF-16 units, and deciding with "Validate".

#include "editor_form_support.h"

#include <jex_ui/objects/style_edit_object.h>

#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <Qsci/qscilexer.h>

namespace jex::test {
namespace {

using objects::ui::QJEXStyleEdit;
using objects::ui::StyleEditObject;

class StyleEdits : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 250; width = 200; height = 24; }\n"
                      "  StyleEdit s { x = 10; y = 10; width = 300; height = 200;\n"
                      "    function OnValidate(ev) { root.out.report(\"validate\", ev.currentValue, ev.newValue);\n"
                      "      return ev.newValue == \"no\" ? 1 : 0; }\n"
                      "    function OnTouch(ev) { root.out.report(\"touch\"); }\n"
                      "    function OnHotspotClicked(ev) { root.out.report(\"hot\", ev.style, ev.position, ev.word); }\n"
                      "    function OnHotspotDoubleClicked(ev) { root.out.report(\"hot2\", ev.style, ev.word); }\n"
                      "    function OnDropped(ev) { root.out.report(\"dropped\", ev.type); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.u");
        lines.clear();
    }
    StyleEditObject& styleEdit() { return dynamic_cast<StyleEditObject&>(*object("f.s")); }
    QJEXStyleEdit& edit() { return *styleEdit().styleEdit(); }
    // What painting does: colour (and fold) the whole text.
    void colourise() { edit().SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L); }
    int styleAt(long bytePos) {
        return int(edit().SendScintilla(QsciScintilla::SCI_GETSTYLEAT, bytePos));
    }
};

TEST_F(StyleEdits, ANewEditorWrapsByWordsWithTabsOfFourAndNoMargins) {
    EXPECT_EQ(run("out.report(f.s.value, f.s.wordWrap, f.s.wordWrapMode, f.s.tabSize, f.s.useTabs, f.s.lineNumber,\n"
                  "  f.s.foldBrace, f.s.caretLine, f.s.anchor, f.s.position);\n"),
              std::vector<std::string>{"\"\" true 1 4 true false false false 0 0"});
    EXPECT_EQ(edit().wrapValue(), 9);
    EXPECT_EQ(edit().tabWidth(), 4);
    EXPECT_EQ(edit().marginWidth(0), 0);
    EXPECT_EQ(edit().marginWidth(1), 0);
    EXPECT_EQ(edit().lexer()->language(), std::string("StyleEdit"));
}

TEST_F(StyleEdits, AppendCrMakesEveryLineEndCrLfInOneUndoStep) {
    EXPECT_EQ(run("f.s.value = \"a\\nb\\rc\\r\\nd\"; f.s.editable = false;\n"
                  "var v = f.s.appendCR(); out.report(v == \"a\\r\\nb\\r\\nc\\r\\nd\", f.s.editable);\n"),
              (std::vector<std::string>{"\"validate\" \"a\nb\rc\r\nd\" \"a\r\nb\r\nc\r\nd\"", "true false"}));
    EXPECT_EQ(edit().text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_TRUE(edit().isReadOnly());
    edit().setReadOnly(false);
    edit().undo();
    EXPECT_EQ(edit().text(), QStringLiteral("a\nb\rc\r\nd"));
    // Nothing to convert: the text and the undo history stay.
    EXPECT_EQ(run("f.s.value = \"x\\r\\ny\"; out.report(f.s.appendCR());\n"), std::vector<std::string>{"\"x\r\ny\""});
}

TEST_F(StyleEdits, StyleMethodsRefuseNumbersAndModesOutOfRange) {
    const char* const calls[] = {
        "f.s.setStyle(8, \"#ff0000\");",
        "f.s.setStyle(31, \"#ff0000\");",
        "f.s.setKeywordStyle(9, \"if\", 0, \"#ff0000\");",
        "f.s.setKeywordStyle(0, \"if\", 24, \"#ff0000\");",
        "f.s.setKeywordStyle(0, \"if\", 32, \"#ff0000\");",
        "f.s.setKeywordStyle(0, \"\", 0, \"#ff0000\");",
        "f.s.setKeywordStyle(0, \"if\", 0, \"#ff0000\", \"#ffffff\", 3);",
        "f.s.insertString(-2, \"x\");",
        "f.s.insertString(0, \"x\", 31);",
        "f.s.styling(3, 20, 30);",
        "f.s.getFoldLevel(-1);",
    };
    std::string source = "f.s.value = \"abcdefghijklmn\";\n";
    for (const char* call : calls)
        source += std::string("try { ") + call + " out.report(\"taken\"); } catch (e) { out.report(e.code, e.subCode); }\n";
    // MethodAccess_InvalidArgs is SYS-23:5.
    EXPECT_EQ(run(source), std::vector<std::string>(std::size(calls), "23 5"));
    EXPECT_EQ(edit().text(), QStringLiteral("abcdefghijklmn"));
}

TEST_F(StyleEdits, StylingCoversBothEndsAndANegativeEndMeansTheEndOfTheText) {
    run("f.s.value = \"0123456789abcdef\"; f.s.setStyle(9, \"#00ff00\");\n");
    EXPECT_EQ(run("f.s.styling(3, 10, 2);\n"), std::vector<std::string>{});
    EXPECT_EQ(styleAt(1), 0);
    for (long pos = 2; pos <= 10; ++pos)
        EXPECT_EQ(styleAt(pos), 4) << pos;
    EXPECT_EQ(styleAt(11), 0);
    run("f.s.styling(5, 12, -1);\n");
    EXPECT_EQ(styleAt(11), 0);
    EXPECT_EQ(styleAt(12), 6);
    EXPECT_EQ(styleAt(15), 6);
    run("f.s.insertString(0, \"xy\", 0);\n");
    EXPECT_EQ(edit().text(), QStringLiteral("xy0123456789abcdef"));
    EXPECT_EQ(styleAt(0), 1);
    EXPECT_EQ(styleAt(1), 1);
    EXPECT_EQ(run("out.report(f.s.value);\n"), std::vector<std::string>{"\"xy0123456789abcdef\""});
}

TEST_F(StyleEdits, KeywordsAndExpressionsColourTheirMatches) {
    run("f.s.value = \"if a else b\\nIF x = 42\";\n"
        "f.s.setKeywordStyle(0, [\"if\", \"\", \"else\"], StyleEdit.STYLEMODE_NOCASE, \"#ff0000\");\n"
        "f.s.setKeywordStyle(1, \"[0-9]+\", StyleEdit.STYLEMODE_REGEXP, \"#0000ff\", \"#ffff00\");\n");
    colourise();
    const QByteArray bytes = edit().text().toUtf8();
    EXPECT_EQ(styleAt(0), 1);
    EXPECT_EQ(styleAt(1), 1);
    EXPECT_EQ(styleAt(2), 0);
    EXPECT_EQ(styleAt(bytes.indexOf("else")), 1);
    EXPECT_EQ(styleAt(bytes.indexOf("IF")), 1);
    EXPECT_EQ(styleAt(bytes.indexOf("42")), 2);
    EXPECT_EQ(styleAt(bytes.indexOf("42") + 1), 2);
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_STYLEGETFORE, 1L), long(0x0000ff));  // BGR
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_STYLEGETBACK, 2L), long(0x00ffff));
    // resetStyle takes the rules away: the next colouring leaves explicit styles alone.
    run("f.s.resetStyle(); f.s.styling(4, 0, 1);\n");
    edit().recolor();
    EXPECT_EQ(styleAt(0), 5);
}

TEST_F(StyleEdits, FoldLevelsCountFromTheBaseAndHiddenLinesAreNegative) {
    run("f.s.value = \"a {\\nb {\\nc\\n}\\n}\\nd\";\n"
        "f.s.setKeywordStyle(0, \"{\", StyleEdit.STYLEMODE_BRACESTART, \"#ff0000\");\n"
        "f.s.setKeywordStyle(1, \"}\", StyleEdit.STYLEMODE_BRACEEND, \"#ff0000\");\n"
        "f.s.foldBrace = true;\n");
    colourise();
    EXPECT_EQ(edit().marginWidth(1), 16);
    EXPECT_EQ(run("out.report(f.s.getFoldLevel(0), f.s.getFoldLevel(1), f.s.getFoldLevel(2), f.s.getFoldLevel(5));\n"),
              std::vector<std::string>{"0 1 2 0"});
    EXPECT_EQ(run("f.s.expandFold(-1, false); out.report(f.s.getFoldLevel(0), f.s.getFoldLevel(2));\n"),
              std::vector<std::string>{"0 -2"});
    EXPECT_EQ(run("f.s.expandFold(1); out.report(f.s.getFoldLevel(1));\n"), std::vector<std::string>{"1"});
    colourise();
    EXPECT_EQ(run("f.s.foldBrace = false; out.report(f.s.getFoldLevel(2));\n"), std::vector<std::string>{"2"});
    EXPECT_EQ(edit().marginWidth(1), 0);
}

TEST_F(StyleEdits, WrapModesGiveTheComponentsWrapValues) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 9}, {2, 6}, {3, 13}, {4, 2}, {5, 9}, {6, 6}, {7, 13}};
    for (const auto& [mode, wrap] : cases) {
        SCOPED_TRACE(mode);
        run("f.s.wordWrapMode = " + std::to_string(mode) + ";\n");
        EXPECT_EQ(edit().wrapValue(), wrap);
        EXPECT_EQ(int(edit().wrapMode()), wrap & 3);
    }
    run("f.s.wordWrap = false;\n");
    EXPECT_EQ(edit().wrapValue(), 0);
    const std::vector<std::string> refused = run("f.s.wordWrapMode = 8;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("OutOfRange"), std::string::npos) << refused.front();
}

TEST_F(StyleEdits, EdgeLineMarksAWidthLimitAboveNine) {
    run("f.s.lineWidthLimit = 10;\n");
    EXPECT_EQ(edit().edgeMode(), QsciScintilla::EdgeLine);
    EXPECT_EQ(edit().edgeColumn(), 10);
    run("f.s.lineWidthLimit = 9;\n");
    EXPECT_EQ(edit().edgeMode(), QsciScintilla::EdgeNone);
    run("f.s.lineWidthLimit = 10; f.s.wordWrap = false;\n");
    EXPECT_EQ(edit().edgeMode(), QsciScintilla::EdgeNone);
}

TEST_F(StyleEdits, PositionsCountUtf16UnitsOverCharactersOutsideTheBasicPlane) {
    run("f.s.value = \"a\\u00e9\\ud83d\\ude00b\\nline\";\n");
    const QString text = edit().text();
    EXPECT_EQ(styleEdit().charPositionToBytePosition(2, text), 3);
    EXPECT_EQ(styleEdit().charPositionToBytePosition(4, text), 7);
    EXPECT_EQ(styleEdit().bytePositionToCharPosition(7, text), 4);
    // A byte inside a character counts the whole character.
    EXPECT_EQ(styleEdit().bytePositionToCharPosition(2, text), 2);
    EXPECT_EQ(styleEdit().charPositionToBytePosition(-1, text), 0);
    EXPECT_EQ(run("f.s.position = 4; f.s.anchor = 1; out.report(f.s.position, f.s.anchor, f.s.lineFromPosition(6),\n"
                  "  f.s.positionFromLine(1));\n"),
              std::vector<std::string>{"4 1 1 6"});
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 7);
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETANCHOR), 1);
    edit().SendScintilla(QsciScintilla::SCI_SETSEL, 3L, 8L);
    EXPECT_EQ(run("out.report(f.s.anchor, f.s.position);\n"), std::vector<std::string>{"2 5"});
}

TEST_F(StyleEdits, TypingChangesTheValueOnlyWhenTheEditorDecides) {
    widget("f.s")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(&edit(), "ab");
    EXPECT_EQ(run("out.report(f.s.value);\n"), std::vector<std::string>{"\"\""});
    lines.clear();
    focusOn("f.u");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"ab\"", "\"touch\""}));
    EXPECT_EQ(run("out.report(f.s.value);\n"), std::vector<std::string>{"\"ab\""});
    // A refused text keeps the old value.
    edit().setText(QStringLiteral("no"));
    widget("f.s")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    lines.clear();
    focusOn("f.u");
    EXPECT_EQ(lines.front(), "\"validate\" \"ab\" \"no\"");
    EXPECT_EQ(run("out.report(f.s.value);\n"), std::vector<std::string>{"\"ab\""});
}

TEST_F(StyleEdits, CaretLineColourZeroShowsYellowButReadsBack) {
    run("f.s.caretLine = true; f.s.caretLineColor = 0;\n");
    EXPECT_TRUE(edit().SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLE));
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK), long(0x00ffff));
    EXPECT_EQ(run("out.report(f.s.caretLineColor == Color.STD);\n"), std::vector<std::string>{"true"});
}

TEST_F(StyleEdits, AClickOnAHotspotNamesItsStyleAndTheWholeRun) {
    run("f.s.value = \"ab \u00e9fgh ij\"; f.s.setStyle(9, \"#0000ff\", 0, null, true); f.s.styling(9, 3, 6);\n");
    colourise();
    lines.clear();
    // The fifth character, "g", is inside the styled run; its component position counts the
    // two bytes of the accented letter.
    const long at = 6;
    const QPoint point(int(edit().SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, at)) + 2,
                       int(edit().SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, at)) + 4);
    QTest::mouseClick(edit().viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"hot\" 9 5 \"\u00e9fgh\""}));
    lines.clear();
    // Outside the run nothing is raised.
    QTest::mouseClick(edit().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(edit().SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, 1L)) + 2, point.y()));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// A new value goes in unwrapped: the shown lines are wrapped (and coloured) when painted and
// the others when needed, so what scripts read of the wrapped lines is as before.
TEST_F(StyleEdits, ANewValueIsWrappedWhenShownAndWhenItsWrappedStringIsRead) {
    std::string line;
    for (int i = 0; i < 30; ++i)
        line += "word" + std::to_string(i) + " ";
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += line + "\n";
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 400; height = 300;\n"
                  "  StyleEdit s { x = 0; y = 0; width = 300; height = 200; } }\n"
                  "g.s.setKeywordStyle(0, \"word\", StyleEdit.STYLEMODE_STD, \"#ff0000\");\n"),
              std::vector<std::string>{});
    auto& object = dynamic_cast<StyleEditObject&>(*this->object("g.s"));
    QJEXStyleEdit& edit = *object.styleEdit();
    // As a script's assignment is synchronised, with no events between.
    object.setValue(Variant(Primitive::String(string_t(QString::fromStdString(text)))));
    sync();
    const auto wrapCount = [&](long line) { return long(edit.SendScintilla(QsciScintilla::SCI_WRAPCOUNT, line)); };
    const QPixmap shown = edit.grab();
    EXPECT_GT(wrapCount(0), 2L) << "the shown lines are wrapped";
    EXPECT_EQ(edit.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 0L), 1L) << "and coloured";
    const std::vector<std::string> wrapped = run("out.report(g.s.getWrappedString());\n");
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(QString::fromStdString(wrapped[0]).count(QStringLiteral("\r\n")), 500 * wrapCount(0));
    edit.SendScintilla(QsciScintilla::SCI_ENSUREVISIBLE, 499L);
    EXPECT_EQ(wrapCount(499), wrapCount(0));
}

TEST_F(StyleEdits, TheWrappedStringHasOnePiecePerShownLine) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    run("f.s.value = \"" + words + "\\r\\nshort\";\n");
    const std::vector<std::string> wrapped = run("out.report(f.s.getWrappedString());\n");
    ASSERT_EQ(wrapped.size(), 1u);
    const QString text = QString::fromStdString(wrapped[0]).mid(1).chopped(1);
    const QStringList pieces = text.split(QStringLiteral("\r\n"));
    ASSERT_GT(pieces.size(), 3);
    EXPECT_EQ(pieces.last(), QStringLiteral("short"));
    // Words wrap after their blank: the pieces put together are the line again.
    EXPECT_EQ(pieces.mid(0, pieces.size() - 1).join(QString()).toStdString(), words);
    const long shownLines = edit().SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 0L);
    EXPECT_EQ(pieces.size() - 1, shownLines);
    for (const QString& piece : pieces)
        EXPECT_LE(edit().SendScintilla(QsciScintilla::SCI_TEXTWIDTH, 0UL, piece.trimmed().toUtf8().constData()),
                  edit().viewport()->width());
    // Without wrapping every text line is one piece.
    EXPECT_EQ(run("f.s.wordWrap = false; out.report(f.s.getWrappedString());\n"),
              std::vector<std::string>{"\"" + words + "\r\nshort\""});
}

TEST_F(StyleEdits, LineSpacingIsKeptByTheComponentAndCloned) {
    EXPECT_EQ(run("out.report(f.s._lineSpacing); f.s._lineSpacing = 3; out.report(f.s._lineSpacing);\n"),
              (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETEXTRADESCENT), 3L);
    const Reference::Local<IJEXObject> copy = object("f.s")->clone();
    EXPECT_EQ(dynamic_cast<StyleEditObject&>(*copy).styleEdit()->lineSpacing(), 3);
}

TEST_F(StyleEdits, AScriptPointerTakesOverFromTheComponentUntilReset) {
    run("f.s.setCursor();\n");
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETCURSOR), 0L);
    EXPECT_FALSE(edit().viewport()->testAttribute(Qt::WA_SetCursor));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    run("f.s.resetCursor();\n");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(edit().SendScintilla(QsciScintilla::SCI_GETCURSOR), long(QsciScintilla::SC_CURSORNORMAL));
}

TEST_F(StyleEdits, DroppedTextGoesIntoTheTextUnlessScriptsTakeDrops) {
    const auto drop = [this](const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(0, 5);
        QWidget* target = edit().viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    };
    run("f.s.value = \"tail\";\n");
    drop(QStringLiteral("head"));
    EXPECT_EQ(edit().text(), QStringLiteral("headtail"));
    EXPECT_EQ(lines, std::vector<std::string>{});
    run("f.s.acceptDrop = DROP_STRING;\n");
    drop(QStringLiteral("more"));
    EXPECT_EQ(edit().text(), QStringLiteral("headtail"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"dropped\" 2"});
    // Switched off again, the component takes text once more.
    lines.clear();
    EXPECT_EQ(run("f.s.acceptDrop = 0; out.report(f.s.acceptDrop);\n"), std::vector<std::string>{"0"});
    lines.clear();
    drop(QStringLiteral("x"));
    EXPECT_EQ(edit().text(), QStringLiteral("xheadtail"));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

} // namespace
} // namespace jex::test
