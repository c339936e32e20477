// The text box's in-cell editor: the keys that open it and the text it starts with, Return,
// Escape and the focus leaving it, the events of an edit in their order, committing in the
// item's subtype, Delete and the clipboard keys on a cell, the paste's line breaks, the
// maximum length while typing, and the script methods on the editor's text and selection.

#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <jexrt/runtime/engine.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace jex::test {
namespace {

using objects::ui::FlexCellPtr;
using objects::ui::FlexTextBoxObject;
using objects::ui::FlexTextCell;
using objects::ui::FlexViewObject;

// A header column, a text box reporting its events and a second text box, on three rows; the
// cursor on the first text box of row 0.
std::string editGrid(const char* textBoxSettings, const char* textBoxClass) {
    return std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                       "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                       "    function OnCursorMoved(e) { root.out.report(\"CursorMoved\", e.row.position); }\n"
                       "    FlexRecord rec {\n"
                       "      FlexHeader h { width = 40; }\n"
                       "      ") +
           textBoxClass + " t { width = 80; " + textBoxSettings +
           "\n"
           "        function OnBeginEdit(e) { root.out.report(\"BeginEdit\", e.row.position); }\n"
           "        function OnEndEdit(e) { root.out.report(\"EndEdit\", this.getEditingText()); }\n"
           "        function OnTextChanged(e) { root.out.report(\"TextChanged\", e.row.position); }\n"
           "        function OnEditChanged(e) { root.out.report(\"EditChanged\", this.getEditingText()); }\n"
           "      }\n"
           "      FlexTextBox u { width = 80; }\n"
           "    }\n"
           "  }\n"
           "}\n"
           "f.v.insertRow(3); f.v.rowPosition = 0; f.v.columnPosition = 0;\n";
}

class FlexTextEditing : public UiScript {
protected:
    void open(const char* settings = "", const char* cls = "FlexTextBox") {
        // The cursor's first placing is all the script tells.
        ASSERT_EQ(run(editGrid(settings, cls)), std::vector<std::string>{"\"CursorMoved\" 0"});
        base().show();
        QApplication::setActiveWindow(&base());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
        view().view()->setFocus();
        lines.clear();
    }
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexTextBoxObject& item() {
        return dynamic_cast<FlexTextBoxObject&>(*view().findRecord()->getChild(symbol_t(string_t(u"t"))));
    }
    FlexCellPtr cursorCell() {
        const auto& g = view().grid();
        return g.findCell(int(g.focusRow), int(g.focusCol), g.focusLine);
    }
    FlexTextCell& cell() { return static_cast<FlexTextCell&>(*cursorCell().cell); }
    // A key pressed on the cursor cell, as the view hands it to the cell's item.
    bool key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, code, mods, text);
        FlexCellPtr c = cursorCell();
        const bool consumed = item().onKeyDown(c, &event, code, mods);
        QCoreApplication::processEvents(); // the copy of the key reaches the editor
        return consumed;
    }
    QJEXTextBox* editor() { return item().editWindow(); }
    // Runs the queued script events, as the actor does after the current input.
};

TEST_F(FlexTextEditing, ALetterOpensTheEditorHoldingItWithOneBeginEdit) {
    open();
    EXPECT_FALSE(key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("k"));
    EXPECT_TRUE(view().isEditing());
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
    // A second key while the editor is open is the editor's.
    EXPECT_FALSE(key(Qt::Key_J, Qt::NoModifier, QStringLiteral("j")));
    EXPECT_EQ(lines.size(), 1u);
}

// Keys as the window system delivers them: the runtime's key hook sees the key while the
// grid has the focus, the editor opens and takes the focus, and the key lands in it once.
TEST_F(FlexTextEditing, TypedOnTheGridALetterOpensTheEditorHoldingItOnce) {
    open("autoCursorMove = 1;");
    QWindow* window = base().windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_K);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("k"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
    QTest::keyClick(window, Qt::Key_Return);
    sync();
    drainPostedEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"BeginEdit\" 0", "\"EndEdit\" \"k\"", "\"CursorMoved\" 0",
                                               "\"TextChanged\" 0"}));
    EXPECT_EQ(view().grid().focusCol, 1);
    // Escape on the next cell's editor keeps that cell's value.
    QTest::keyClick(window, Qt::Key_Z);
    lines.clear();
    QTest::keyClick(window, Qt::Key_Escape);
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_FALSE(view().isEditing());
    EXPECT_TRUE(view().grid().findActiveRow(0)->cells.at(2)->value.toString().empty());
}

TEST_F(FlexTextEditing, ReturnWithMoveEnterEndsMovesThenTellsTheChange) {
    open("autoCursorMove = 1;");
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    lines.clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    sync();
    drainPostedEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"EndEdit\" \"k\"", "\"CursorMoved\" 0", "\"TextChanged\" 0"}));
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(view().grid().focusCol, 1);
    EXPECT_TRUE(view().view()->hasFocus());
    const auto& g = view().grid();
    EXPECT_EQ(g.findActiveRow(0)->cells.at(1)->value.toString(), string_t(u"k"));
}

TEST_F(FlexTextEditing, EscapeKeepsTheValueAndTellsOnlyEndEdit) {
    open();
    cell().value = Primitive::String(string_t(u"old"));
    EXPECT_FALSE(key(Qt::Key_F2));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->selectedText(), QStringLiteral("old"));
    QTest::keyClicks(editor(), QStringLiteral("new"));
    lines.clear();
    QTest::keyClick(editor(), Qt::Key_Escape);
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndEdit\" \"new\""});
    EXPECT_EQ(cell().value.toString(), string_t(u"old"));
    EXPECT_FALSE(view().isEditing());
}

TEST_F(FlexTextEditing, ShiftReturnAndShiftEscapeNeitherCommitNorEnd) {
    open();
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(view().isEditing());
    EXPECT_TRUE(cell().value.toString().empty());
}

TEST_F(FlexTextEditing, CommittingTheSameTextTwiceTellsOnceAndAnUnchangedOneNever) {
    open();
    cell().value = Primitive::String(string_t(u"same"));
    key(Qt::Key_F2);
    lines.clear();
    view().commitEdit();
    drainPostedEvents();
    EXPECT_TRUE(lines.empty());
    editor()->setText(QStringLiteral("other"));
    view().commitEdit();
    view().commitEdit();
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"TextChanged\" 0"});
    EXPECT_TRUE(view().isEditing());
}

// As declared: an edit's TextChanged and the typing's EditChanged come from the actor's queue,
// after the key; the Delete key that empties a cell outside an edit sends TextChanged at once.
TEST_F(FlexTextEditing, TheChangesOfAnEditArePostedAsDeclaredAndDeleteSends) {
    const std::vector<EventSpec>& events = FlexTextBoxObject::spec().events();
    const auto declared = [&events](const char16_t* name) {
        const auto found = std::find_if(events.begin(), events.end(),
                                        [name](const EventSpec& e) { return e.name() == symbol_t(string_t(name)); });
        return found == events.end() ? "undeclared" : found->model() == EventModel::Post ? "posted" : "sent";
    };
    EXPECT_STREQ(declared(u"TextChanged"), "posted");
    EXPECT_STREQ(declared(u"EditChanged"), "posted");
    EXPECT_STREQ(declared(u"BeginEdit"), "sent");
    EXPECT_STREQ(declared(u"EndEdit"), "sent");

    open("useEditChanged = true;");
    cell().value = Primitive::String(string_t(u"ab"));
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(lines, std::vector<std::string>{"\"TextChanged\" 0"});
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    drainPostedEvents();
    lines.clear();
    QTest::keyClicks(editor(), QStringLiteral("x"));
    EXPECT_EQ(lines, std::vector<std::string>{});
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"EditChanged\" \"x\""});
    lines.clear();
    view().commitEdit();
    EXPECT_EQ(lines, std::vector<std::string>{});
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"TextChanged\" 0"});
}

TEST_F(FlexTextEditing, ADateItemCommitsADate) {
    open("", "FlexTextBox:Date");
    key(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    editor()->setText(QStringLiteral("2024/01/02"));
    view().commitEdit();
    EXPECT_EQ(cell().value.type(), Primitive::Type::Date);
    EXPECT_EQ(cell().value.toDate()->date(), QDate(2024, 1, 2));
}

TEST_F(FlexTextEditing, LeavingTheEditorByTabCommitsAndCloses) {
    open();
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    lines.clear();
    QTest::keyClick(editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndEdit\" \"k\""});
    EXPECT_EQ(cell().value.toString(), string_t(u"k"));
}

TEST_F(FlexTextEditing, ACellChangedUnderTheEditorCancelsIt) {
    open();
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    item().applyCell(&cell());
    EXPECT_FALSE(view().isEditing());
    EXPECT_TRUE(cell().value.toString().empty());
}

struct KeyCase {
    int key;
    bool opens;
};

class FlexEditStartKeys : public FlexTextEditing, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FlexEditStartKeys, OpenTheEditorOrNot) {
    open();
    const QString text = GetParam().key < 0x100 ? QString(QChar(GetParam().key)) : QString();
    key(GetParam().key, Qt::NoModifier, text);
    EXPECT_EQ(view().isEditing(), GetParam().opens) << std::hex << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(Keys, FlexEditStartKeys,
                         ::testing::Values(KeyCase{Qt::Key_Space, true}, KeyCase{Qt::Key_A, true},
                                           KeyCase{Qt::Key_7, true}, KeyCase{Qt::Key_F2, true},
                                           KeyCase{Qt::Key_Henkan, true}, KeyCase{Qt::Key_Escape, false},
                                           KeyCase{Qt::Key_Tab, false}, KeyCase{Qt::Key_Left, false},
                                           KeyCase{Qt::Key_Home, false}, KeyCase{Qt::Key_End, false},
                                           KeyCase{Qt::Key_Return, false}, KeyCase{Qt::Key_F1, false},
                                           KeyCase{Qt::Key_F3, false}, KeyCase{Qt::Key_Control, false}));

TEST(FlexEditStartKeyTables, QtKeysAndWindowsVirtualKeys) {
    const std::pair<std::int64_t, bool> qt[] = {{0x1F, false}, {0x20, true}, {0xFF, true}, {0x100, false},
                                                {Qt::Key_F2, true}, {Qt::Key_Multi_key, true},
                                                {Qt::Key_Eisu_toggle, true}, {Qt::Key_Eisu_toggle + 1, false}};
    for (const auto& [k, expected] : qt)
        EXPECT_EQ(FlexTextBoxObject::isEditStartKeyQt(k), expected) << std::hex << k;
    const std::pair<std::int64_t, bool> vk[] = {{0x14, false}, {0x15, true}, {0x19, true}, {0x1A, false},
                                                {0x1B, false}, {0x1C, true}, {0x20, true}, {0x21, false},
                                                {0x30, true}, {0x3A, false}, {0x41, true}, {0x5A, true},
                                                {0x5B, false}, {0x60, true}, {0x6F, true}, {0x70, false},
                                                {0xBA, true}, {0xE5, true}, {0xF5, true}, {0xF6, false}};
    for (const auto& [k, expected] : vk)
        EXPECT_EQ(FlexTextBoxObject::isEditStartKeyWin32VK(k), expected) << std::hex << k;
}

TEST_F(FlexTextEditing, TheHookOpensOnAnEditStartKeyButNeverForTheClipboardKeys) {
    open();
    FlexCellPtr c = cursorCell();
    const InputHook::KeyboardHookStruct paste{6, 0x56, Qt::ControlModifier};
    EXPECT_FALSE(item().onWin32KeyHook(c, paste));
    EXPECT_FALSE(view().isEditing());
    const InputHook::KeyboardHookStruct release{7, 0x41, 0};
    EXPECT_FALSE(item().onWin32KeyHook(c, release));
    EXPECT_FALSE(view().isEditing());
    const InputHook::KeyboardHookStruct press{6, 0x41, 0};
    EXPECT_FALSE(item().onWin32KeyHook(c, press));
    EXPECT_TRUE(view().isEditing());
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
}

TEST_F(FlexTextEditing, ANonEditableCellSwallowsEditKeysAndDoubleClicks) {
    open("editable = false;");
    EXPECT_TRUE(key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    FlexCellPtr c = cursorCell();
    EXPECT_TRUE(item().onLButtonDoubleClick(c, QPoint()));
    EXPECT_FALSE(view().isEditing());
    EXPECT_TRUE(lines.empty());
}

TEST_F(FlexTextEditing, ADoubleClickOpensWithTheCaretAfterTheText) {
    open();
    cell().value = Primitive::String(string_t(u"abc"));
    FlexCellPtr c = cursorCell();
    EXPECT_TRUE(item().onLButtonDoubleClick(c, QPoint()));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("abc"));
    EXPECT_FALSE(editor()->hasSelectedText());
    EXPECT_EQ(editor()->cursorPosition(), 3);
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
}

TEST_F(FlexTextEditing, DeleteEmptiesAnEditableValueOnceAndLeavesOthersAlone) {
    open();
    cell().value = Primitive::String(string_t(u"v"));
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_TRUE(cell().value.toString().empty());
    EXPECT_EQ(lines, std::vector<std::string>{"\"TextChanged\" 0"});
    cell().editable = false;
    cell().value = Primitive::String(string_t(u"w"));
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_EQ(cell().value.toString(), string_t(u"w"));
}

struct ClipboardCase {
    const char* settings;
    bool editable;
    QKeySequence::StandardKey key;
    const char* clipboardAfter;
    const char* valueAfter;
};

class FlexCellClipboard : public FlexTextEditing, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(FlexCellClipboard, KeysCopyAndCutAsTheCellAllows) {
    open(GetParam().settings);
    cell().value = Primitive::String(string_t(u"text"));
    cell().editable = GetParam().editable;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QKeySequence sequence = QKeySequence::keyBindings(GetParam().key).at(0);
    const int combined = sequence[0];
    EXPECT_TRUE(key(combined & ~int(Qt::KeyboardModifierMask), Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask))));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(GetParam().clipboardAfter));
    EXPECT_EQ(cell().value.toString().q_str(), QString::fromLatin1(GetParam().valueAfter));
    EXPECT_FALSE(view().isEditing());
    EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FlexCellClipboard,
    ::testing::Values(ClipboardCase{"", true, QKeySequence::Copy, "text", "text"},
                      ClipboardCase{"copyable = false;", true, QKeySequence::Copy, "before", "text"},
                      ClipboardCase{"", true, QKeySequence::Cut, "text", ""},
                      ClipboardCase{"copyable = false;", true, QKeySequence::Cut, "before", "text"},
                      // Cutting empties a value: a cell that may not be edited changes nothing.
                      ClipboardCase{"", false, QKeySequence::Cut, "before", "text"}));

struct PasteCase {
    const char* variable;
    const char* clipboard;
    const char* text;
};

class FlexCellPaste : public FlexTextEditing, public ::testing::WithParamInterface<PasteCase> {
protected:
    void TearDown() override { qputenv("QT_PASTE_REPLACE_CRLF", mSaved); }
    QByteArray mSaved = qgetenv("QT_PASTE_REPLACE_CRLF");
};

TEST_P(FlexCellPaste, OpensTheEditorWithTheClipboardText) {
    open("useEditChanged = true;");
    qputenv("QT_PASTE_REPLACE_CRLF", GetParam().variable);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(GetParam().clipboard));
    EXPECT_TRUE(key(Qt::Key_V, Qt::ControlModifier));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QString::fromLatin1(GetParam().text));
    EXPECT_FALSE(editor()->hasSelectedText());
    drainPostedEvents();
    // The length recorded before the paste is 0, so the paste is a change.
    EXPECT_EQ(lines, (std::vector<std::string>{"\"BeginEdit\" 0", "\"EditChanged\" \"" + std::string(GetParam().text) + "\""}));
}

INSTANTIATE_TEST_SUITE_P(Texts, FlexCellPaste,
                         ::testing::Values(PasteCase{"1", "a\r\nb\r\n", "a b"}, PasteCase{"1", "x\ny\rz", "x y z"},
                                           PasteCase{"1", "one\r\r\n", "one"}, PasteCase{"1", "plain", "plain"}));

TEST_F(FlexTextEditing, APatternThatRefusesTheClipboardPastesNothing) {
    open("inputMode = \"^[0-9]*$\";");
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    EXPECT_TRUE(key(Qt::Key_V, Qt::ControlModifier));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->text().isEmpty());
    EXPECT_EQ(run("out.report(f.v.rec.t.inputMode.className);\n"),
              std::vector<std::string>{"\"JEX::Common::Core::RegexPattern\""});
}

// A value the pattern's search gives up on (at the engine's backtracking limit) opens in the
// editor as it is, and a text typed on takes its keys: nothing is refused that may match.
TEST_F(FlexTextEditing, ATextThePatternsSearchGaveUpOnStaysInTheEditor) {
    const QString value = QString(25, QLatin1Char('x')) + QLatin1Char('z');
    LogRecorder log;
    open("inputMode = \"^(?:(x+x+)+y|x+z)\";");
    cell().value = Primitive::String(string_t(value));
    FlexCellPtr c = cursorCell();
    EXPECT_TRUE(item().onLButtonDoubleClick(c, QPoint()));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), value);
    QTest::keyClick(editor(), Qt::Key_Home);
    QTest::keyClicks(editor(), QStringLiteral("x"));
    EXPECT_EQ(editor()->text(), QLatin1Char('x') + value);
    const std::vector<QString> told =
        log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("FlexTextBox.inputMode: the search with"))) << told[0].toStdString();
}

TEST_F(FlexTextEditing, TheMaximumLengthStopsTheTextOrEndsTheEdit) {
    open("maxLength = 3;");
    key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QTest::keyClicks(editor(), QStringLiteral("bcd"));
    EXPECT_EQ(editor()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(view().isEditing());

    ASSERT_EQ(run("f.v.rec.t.autoCursorMove = 2;\n"), std::vector<std::string>{});
    QTest::keyClick(editor(), Qt::Key_Backspace);
    lines.clear();
    QTest::keyClicks(editor(), QStringLiteral("x"));
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(view().grid().focusCol, 1);
    EXPECT_EQ(view().grid().findActiveRow(0)->cells.at(1)->value.toString(), string_t(u"abx"));
    EXPECT_EQ(lines.front(), "\"EndEdit\" \"abx\"");
}

TEST_F(FlexTextEditing, LoweringTheMaximumLengthCutsTheOpenEditor) {
    open();
    cell().value = Primitive::String(string_t(u"abcdef"));
    key(Qt::Key_F2);
    ASSERT_EQ(run("f.v.rec.t.maxLength = 2;\n"), std::vector<std::string>{});
    EXPECT_EQ(editor()->text(), QStringLiteral("ab"));
    editor()->setText(QString::fromUtf16(u"x\U0001F600"));
    ASSERT_EQ(run("f.v.rec.t.maxLength = 2;\n"), std::vector<std::string>{});
    EXPECT_EQ(editor()->text(), QStringLiteral("x")) << "a character outside the BMP is left out whole";
}

// A native cell counts its limit in bytes of the local encoding there too, as its starting text.
TEST_F(FlexTextEditing, LoweringTheMaximumLengthCutsANativeEditorInBytes) {
    open("", "FlexTextBox:NativeString");
    cell().value = Primitive::String(string_t(u"\u65e5\u672c\u8a9e"));
    key(Qt::Key_F2);
    ASSERT_EQ(run("f.v.rec.t.maxLength = 4;\n"), std::vector<std::string>{});
    EXPECT_EQ(editor()->text(), QString::fromUtf16(u"\u65e5"));
}

TEST_F(FlexTextEditing, ReplacingASelectionOfTheSameLengthIsAChange) {
    open("useEditChanged = true;");
    cell().value = Primitive::String(string_t(u"ab"));
    key(Qt::Key_F2);
    editor()->setSelection(0, 1);
    lines.clear();
    QTest::keyClicks(editor(), QStringLiteral("x"));
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"EditChanged\" \"xb\""});
}

struct StartCase {
    const char* cls;
    const char* settings;
    Primitive value;
    const char* text;
};

class FlexEditStartText : public FlexTextEditing, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FlexEditStartText, IsTheValueInTheItemsFormAndLength) {
    open(GetParam().settings, GetParam().cls);
    cell().value = GetParam().value;
    EXPECT_EQ(item().getEditString(cursorCell()).q_str(), QString::fromUtf8(GetParam().text));
}

QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2024, 1, 2), QTime(h, m, s));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FlexEditStartText,
    ::testing::Values(StartCase{"FlexTextBox:Date", "", Primitive::Date(date_t(at(0, 0, 0))), "2024/01/02"},
                      StartCase{"FlexTextBox:Date", "", Primitive::Date(date_t(at(10, 30, 0))), "2024/01/02 10:30"},
                      StartCase{"FlexTextBox:Date", "", Primitive::Date(date_t(at(10, 30, 5))),
                                "2024/01/02 10:30:05"},
                      StartCase{"FlexTextBox", "maxLength = 3;", Primitive::String(string_t(u"abcde")), "abc"},
                      // A limit between the two units of a character outside the BMP leaves it out whole.
                      StartCase{"FlexTextBox", "maxLength = 2;", Primitive::String(string_t(u"a\U0001F600")), "a"},
                      // In UTF-8 a byte limit inside a character leaves the character out whole.
                      StartCase{"FlexTextBox:NativeString", "maxLength = 4;",
                                Primitive::String(string_t(u"\u65e5\u672c\u8a9e")), "\u65e5"},
                      StartCase{"FlexTextBox:NativeString", "maxLength = 7;",
                                Primitive::String(string_t(u"a\U0001F600\U0001F600")), "a\U0001F600"},
                      StartCase{"FlexTextBox", "inputMode = 1;", Primitive::String(string_t(u"a1b2")), "12"},
                      StartCase{"FlexTextBox", "", Primitive::Integer(42), "42"}));

TEST_F(FlexTextEditing, WithoutAMaximumTheStartingTextIsTheWholeText) {
    open();
    cell().value = Primitive::String(string_t(QString(40000, QLatin1Char('x'))));
    EXPECT_EQ(item().getEditString(cursorCell()).q_str().size(), 40000);
}

TEST_F(FlexTextEditing, TheScriptMethodsReadAndChangeTheOpenEditor) {
    open();
    cell().value = Primitive::String(string_t(u"hello"));
    key(Qt::Key_F2);
    EXPECT_EQ(run("var t = f.v.rec.t; out.report(t.getEditingText(), t.getSelection(true));"
                  " t.setSelection(-1); out.report(t.getSelection(true), t.getSelection());"
                  " t.setSelection(1, 2); out.report(t.getSelection(), t.getSelection(true));"
                  " t.setEditingText(\"abc\"); t.setSelection(0, -1); out.report(t.getEditingText(), t.getSelection(true));\n"),
              (std::vector<std::string>{"\"hello\" 5", "0 5", "1 2", "\"abc\" 3"}));
}

TEST_F(FlexTextEditing, WithoutCopyableTheEditorsCopyAndCutKeysDoNothing) {
    open("copyable = false;");
    cell().value = Primitive::String(string_t(u"secret"));
    key(Qt::Key_F2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(editor()->text(), QStringLiteral("secret"));
    EXPECT_TRUE(view().isEditing());
}

TEST_F(FlexTextEditing, WithoutCopyableTheEditorsMenuHasNoCutOrCopyAndKeepsTheEdit) {
    open("copyable = false;");
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), editor()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    EXPECT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QLineEdit::tr("Cu&t"))) << text.toStdString();
        EXPECT_FALSE(text.startsWith(QLineEdit::tr("&Copy"))) << text.toStdString();
    }
    // The focus moving into the open menu leaves the edit open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view().isEditing());
    menu->close();
    EXPECT_TRUE(view().isEditing());
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
}

TEST_F(FlexTextEditing, ADisabledInputMethodStaysOffOnTheGridAndInTheEditor) {
    open("imeMode = 16384;");
    FlexCellPtr c = cursorCell();
    view().view()->setAttribute(Qt::WA_InputMethodEnabled, true);
    EXPECT_TRUE(item().onCursorSet(c, false));
    EXPECT_FALSE(view().view()->testAttribute(Qt::WA_InputMethodEnabled));
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->testAttribute(Qt::WA_InputMethodEnabled));
    ASSERT_EQ(run("f.v.rec.t.imeMode = 0;\n"), std::vector<std::string>{});
    EXPECT_TRUE(item().onCursorSet(c, false));
    EXPECT_TRUE(view().view()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(FlexTextEditing, CompositionOnTheCellOpensTheEditorWithIt) {
    open();
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QString::fromUtf16(u"\u3042"));
    FlexCellPtr c = cursorCell();
    EXPECT_FALSE(item().onInputMethod(c, &event));
    QCoreApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QString::fromUtf16(u"\u3042"));
    EXPECT_FALSE(item().onInputMethod(c, &event));
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
}

TEST_F(FlexTextEditing, AMaskShowsTheValueArrangedInIt) {
    open("inputMode = 131072; format = \"000-000\";");
    EXPECT_EQ(item().getFormatValue(string_t(u"123456")).q_str(), QStringLiteral("123-456"));
    ASSERT_EQ(run("f.v.rec.t.inputMode = 0;\n"), std::vector<std::string>{});
    EXPECT_EQ(item().getFormatValue(string_t(u"123456")).q_str(), QStringLiteral("123456"));
}

TEST_F(FlexTextEditing, ACloneKeepsTheCustomPattern) {
    open("inputMode = \"^[0-9]*$\";");
    cell().value = Primitive::String(string_t(u"abc"));
    const Reference::Local<IJEXObject> copy = item().clone();
    auto& clone = dynamic_cast<FlexTextBoxObject&>(*copy);
    EXPECT_EQ(clone.inputModeValue().toInteger(), FlexTextBoxObject::PatternMode);
    EXPECT_TRUE(clone.getEditString(cursorCell()).empty());
    cell().value = Primitive::String(string_t(u"123"));
    EXPECT_EQ(clone.getEditString(cursorCell()).q_str(), QStringLiteral("123"));
}

TEST_F(FlexTextEditing, TheEditorLiesInsideTheCellWithTheItemsAlignment) {
    open("horizontalAlign = 3; verticalAlign = 2;");
    key(Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    ASSERT_NE(editor(), nullptr);
    QRect r;
    FlexCellPtr c = cursorCell();
    view().grid().calcCellRect(c, r);
    const QPoint offset = view().view()->clientOffset();
    EXPECT_EQ(editor()->geometry(),
              QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)).translated(offset));
    EXPECT_EQ(editor()->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    EXPECT_EQ(editor()->parentWidget(), view().view());
}

} // namespace
} // namespace jex::test
