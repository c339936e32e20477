// The TextBox on a shown form: leaving an edited box decides with "Validate", "Touch" and
// "LostFocus" (a rejecting handler keeps the focus, a reverting one restores the text), the
// maximum length with "EditChanged" and "MaxLengthReached", the input modes as a person types
// and pastes, the presentations, the selection, and completion candidates from a CSV document.

#include "editor_form_support.h"
#include "support/log_capture.h"

#include <jex_ui/objects/textbox_object.h>

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <any>
#include <iterator>
#include <string>

namespace jex::test {
namespace {

using objects::ui::TextBoxObject;

const char* const kForm =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  TextBox t { x = 10; y = 10; width = 200; height = 24;\n"
    "    function OnValidate(e) { root.out.report(\"validate\", e.currentValue, e.newValue); return root.f.answer.value; }\n"
    "    function OnTouch(e) { root.out.report(\"touch\", value); }\n"
    "    function OnLostFocus(e) { root.out.report(\"lost\"); }\n"
    "    function OnEditChanged(e) { root.out.report(\"edit\"); }\n"
    "    function OnMaxLengthReached(e) { root.out.report(\"max\"); }\n"
    "  }\n"
    "  TextBox u { x = 10; y = 50; width = 200; height = 24; }\n"
    "  Label answer { x = 300; y = 0; width = 20; height = 20; value = 0; }\n"
    "  TextBox s { x = 10; y = 90; width = 200; height = 24; copyable = false; value = \"secret\";\n"
    "    function OnKeyDown(e) { root.out.report(e.key); }\n"
    "  }\n"
    "}\n";

class TextBoxes : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        showWindow();
        // The first box of the chain takes the focus when the window shows: each test starts
        // with it unfocused.
        leave();
        lines.clear();
    }
    TextBoxObject& box(const char* path = "f.t") { return dynamic_cast<TextBoxObject&>(*object(path)); }
    QJEXTextBox& edit(const char* path = "f.t") { return *box(path).textBox(); }
    void focus(const char* path = "f.t") { focusOn(path); }
    // Types into the box as a person does, key by key; a character without a key of its own
    // comes as text alone, as an input method hands it over.
    void type(const QString& text, const char* path = "f.t") {
        for (const QChar c : text) {
            const int key = c.unicode() < 0x80 && c.isLetterOrNumber() ? c.toUpper().unicode()
                            : c == QLatin1Char(' ')                    ? int(Qt::Key_Space)
                                                                       : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget(path), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget(path), &release);
        }
    }
    void leave() {
        focusOn("f.u");
    }
};

TEST_F(TextBoxes, LeavingAnEditedBoxValidatesCommitsTouchesThenLosesTheFocus) {
    focus();
    type("abc");
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"abc\"", "\"touch\" \"abc\"", "\"lost\""}));
    EXPECT_EQ(QApplication::focusWidget(), widget("f.u"));
    EXPECT_EQ(run("out.report(f.t.value);\n"), std::vector<std::string>{"\"abc\""});
    // Unchanged, leaving decides nothing.
    focus();
    lines.clear();
    leave();
    EXPECT_EQ(lines, std::vector<std::string>{"\"lost\""});
}

TEST_F(TextBoxes, ARejectedValueKeepsTheFocusSelectedAndRaisesNoLostFocus) {
    EXPECT_EQ(run("f.t.value = \"old\"; f.answer.value = 1;\n"), std::vector<std::string>{});
    focus();
    type("x");
    lines.clear();
    leave();
    EXPECT_EQ(lines, std::vector<std::string>{"\"validate\" \"old\" \"x\""});
    EXPECT_EQ(QApplication::focusWidget(), widget("f.t"));
    EXPECT_EQ(edit().text(), QStringLiteral("x"));
    EXPECT_EQ(edit().selectedText(), QStringLiteral("x"));
    EXPECT_EQ(run("out.report(f.t.value);\n"), std::vector<std::string>{"\"old\""});
    // Accepted at the next try.
    run("f.answer.value = 0;\n");
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"old\" \"x\"", "\"touch\" \"x\"", "\"lost\""}));
}

// The focus a refused value takes back is a re-focus: neither the box it returns to nor the
// one it passes through raises a focus event.
TEST_F(EditorForm, TheRefocusAfterARefusedValueRaisesNoFocusEvents) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  TextBox t { x = 10; y = 10; width = 200; height = 24;\n"
                  "    function OnValidate(e) { return 1; }\n"
                  "    function OnGetFocus(e) { root.out.report(\"t get\", e.reason); }\n"
                  "    function OnLostFocus(e) { root.out.report(\"t lost\", e.reason); }\n"
                  "  }\n"
                  "  TextBox u { x = 10; y = 50; width = 200; height = 24;\n"
                  "    function OnGetFocus(e) { root.out.report(\"u get\", e.reason); }\n"
                  "    function OnLostFocus(e) { root.out.report(\"u lost\", e.reason); }\n"
                  "  }\n"
                  "}\n"),
              std::vector<std::string>{});
    showWindow();
    focusOn("f.t");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(widget("f.t"), &press);
    lines.clear();
    focusOn("f.u");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), widget("f.t"));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// A box with the focus cuts a value at its limit between characters, never inside one: a native-string box
// counts bytes of the local encoding (in UTF-8 a character the limit would cut is left out
// whole), any other box UTF-16 units (a character outside the BMP, two units, is left out
// whole where the limit falls between them).
TEST_F(EditorForm, ABoxCutsAtItsLimitBetweenCharacters) {
    struct Case {
        const char* type;
        int maxLength;
        const char* value;
        QString shown;
    } const cases[] = {
        {"NativeString", 4, "\\u65E5\\u672C", QString::fromUtf8("\u65E5")},
        {"NativeString", 4, "a\\u{1F600}", QStringLiteral("a")},
        {"String", 2, "a\\u{1F600}", QStringLiteral("a")},
        {"String", 3, "a\\u{1F600}b", QString::fromUtf8("a\U0001F600")},
    };
    std::string form = "Form f { x = 0; y = 0; width = 300; height = 200;\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        form += std::string("  TextBox:") + cases[i].type + " t" + std::to_string(i) + " { x = 10; y = " +
                std::to_string(10 + 30 * i) + "; width = 200; height = 24; maxLength = " +
                std::to_string(cases[i].maxLength) + "; }\n";
    ASSERT_EQ(run(form + "}\n"), std::vector<std::string>{});
    showWindow();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        const std::string path = "f.t" + std::to_string(i);
        const auto* box = dynamic_cast<const QLineEdit*>(widget(path.c_str()));
        ASSERT_TRUE(box);
        focusOn(path.c_str());
        run(path + ".value = \"" + c.value + "\";\n");
        EXPECT_EQ(box->text(), c.shown);
    }
}

TEST_F(TextBoxes, ARevertedValueShowsTheCommittedTextAgain) {
    run("f.t.value = \"kept\"; f.answer.value = 2;\n");
    focus();
    edit().selectAll();
    type("new");
    leave();
    EXPECT_EQ(QApplication::focusWidget(), widget("f.t"));
    EXPECT_EQ(edit().text(), QStringLiteral("kept"));
    EXPECT_EQ(edit().selectedText(), QStringLiteral("kept"));
}

TEST_F(TextBoxes, MaxLengthAbove32767IsRefusedAndTheLimitStays) {
    EXPECT_EQ(run("f.t.maxLength = 32767; out.report(f.t.maxLength);\n"), std::vector<std::string>{"32767"});
    const std::vector<std::string> refused = run("f.t.maxLength = 40000;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("JEX::Common::UI::TextBox"), std::string::npos) << refused.front();
    EXPECT_NE(refused.front().find("maxLength"), std::string::npos) << refused.front();
    EXPECT_EQ(box().maxLength(), 32767);
}

TEST_F(TextBoxes, TheFifthOfFiveRaisesEditChangedThenMaxLengthReachedASixthIsRemovedSilently) {
    run("f.t.maxLength = 5; f.t.useEditChanged = true; f.t.value = \"abcd\";\n");
    focus();
    edit().end(false);
    lines.clear();
    type("e");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"edit\"", "\"max\""}));
    lines.clear();
    type("f");
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(edit().text(), QStringLiteral("abcde"));
}

TEST_F(TextBoxes, NumericInputTakesDigitsAndSpacesOnly) {
    struct Case {
        int mode;
        const char16_t* typed;
        const char16_t* shown;
    } const cases[] = {
        {1, u"1a 2\uff11", u"1 2"},
        {1 | 0x40000000, u"1 2", u"12"},
    };
    for (const Case& c : cases) {
        run("f.t.inputMode = " + std::to_string(c.mode) + ";\n");
        focus();
        edit().clear();
        type(QString::fromUtf16(c.typed));
        EXPECT_EQ(edit().text(), QString::fromUtf16(c.shown)) << c.mode;
        leave();
    }
}

TEST_F(TextBoxes, PastingLettersAndDigitsIntoANumericBoxInsertsTheDigits) {
    run("f.t.inputMode = TextBox.INPUT_NUMERIC;\n");
    for (const bool overwrite : {false, true}) {
        focus();
        edit().clear();
        edit().setOverwrite(overwrite);
        QApplication::clipboard()->setText(QStringLiteral("12ab34"));
        QTest::keyClick(widget("f.t"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit().text(), QStringLiteral("1234")) << overwrite;
        leave();
    }
    edit().setOverwrite(false);
    focus();
    edit().clear();
    QApplication::clipboard()->setText(QStringLiteral("a1b2"));
    QTest::keyClick(widget("f.t"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit().text(), QStringLiteral("12"));
}

TEST_F(TextBoxes, APatternTextReadsBackAsAPatternAndAnInvalidOneIsRefused) {
    EXPECT_EQ(run("f.t.inputMode = \"[a-c]*\"; out.report(f.t.inputMode.className);\n"
                  "f.t.inputMode = 3; out.report(f.t.inputMode);\n"),
              (std::vector<std::string>{"\"JEX::Common::Core::RegexPattern\"", "3"}));
    run("f.t.inputMode = \"[a-c]*\";\n");
    focus();
    type("abxc");
    EXPECT_EQ(edit().text(), QStringLiteral("abc"));
    // A refused pattern changes nothing.
    const std::vector<std::string> refused = run("f.t.inputMode = \"(\";\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("inputMode"), std::string::npos) << refused.front();
    EXPECT_EQ(box().inputMode().object()->cls().name().str(), string_t(u"JEX::Common::Core::RegexPattern"));
}

// A pattern whose search gives up at the engine's backtracking limit decides nothing: what a
// person types stays, as a beginning of a match does, and so does a value the script gave
// when the box takes the focus; one W line names the pattern. (The engine gives up on 25 "x"
// and a "z", which the pattern's second alternative matches.)
TEST_F(TextBoxes, ATextThePatternsSearchGaveUpOnStaysAsTyped) {
    const QString typed = QString(25, QLatin1Char('x')) + QLatin1Char('z');
    LogRecorder log;
    run("f.t.inputMode = \"^(?:(x+x+)+y|x+z)\";\n");
    focus();
    type(typed);
    EXPECT_EQ(edit().text(), typed);
    leave();
    EXPECT_EQ(run("out.report(f.t.value);\n"), std::vector<std::string>{"\"" + typed.toStdString() + "\""});
    run("f.t.value = \"" + typed.toStdString() + "\";\n");
    focus();
    EXPECT_EQ(edit().text(), typed) << "the value is edited as it is";
    const std::vector<QString> told =
        log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("TextBox.inputMode: the search with \"^(?:(x+x+)+y|x+z)\"")))
        << told[0].toStdString();
}

TEST_F(TextBoxes, FocusedTheRawValueUnfocusedTheFormattedOne) {
    run("f.t.value = \"abcdef\"; f.t.format = \"S2\";\n");
    EXPECT_EQ(edit().text(), QStringLiteral("cdef"));
    focus();
    EXPECT_EQ(edit().text(), QStringLiteral("abcdef"));
    EXPECT_EQ(edit().selectedText(), QStringLiteral("abcdef")) << "selected on focus";
    leave();
    EXPECT_EQ(edit().text(), QStringLiteral("cdef"));
}

TEST_F(TextBoxes, SelectionsByScript) {
    run("f.t.value = \"abcdef\";\n");
    focus();
    struct Case {
        int pos, len, start, length;
    } const cases[] = {{0, -1, 0, 6}, {2, 3, 2, 3}, {-1, 5, 0, 0}, {100, 2, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(run("f.t.setSelection(" + std::to_string(c.pos) + ", " + std::to_string(c.len) +
                      "); out.report(f.t.getSelection(), f.t.getSelection(true));\n"),
                  std::vector<std::string>{std::to_string(c.start) + " " + std::to_string(c.length)})
            << c.pos << " " << c.len;
    }
    EXPECT_EQ(run("out.report(f.t.getEditingText()); f.t.setEditingText(\"xy\"); out.report(f.t.getEditingText());\n"),
              (std::vector<std::string>{"\"abcdef\"", "\"xy\""}));
}

TEST_F(TextBoxes, AutoInsertAppendsACommittedValueTheCandidatesLackUnlessCaseIsIgnored) {
    struct Case {
        int mode;
        int rows;
    } const cases[] = {{1 | 32, 2}, {1 | 32 | 16, 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(run("CsvDocument doc;\ndoc.parse(\"ABC\\n\"); f.t.autoComplete = " + std::to_string(c.mode) +
                      "; f.t.setCandidates(doc); f.t.value = \"\";\n"),
                  std::vector<std::string>{});
        ASSERT_NE(box().textBox()->completer(), nullptr);
        EXPECT_EQ(box().textBox()->completer(), box().completer()) << "one completer a box";
        focus();
        type("abc");
        leave();
        EXPECT_EQ(run("out.report(doc.rows, doc.getCell(doc.rows - 1, 0));\n"),
                  std::vector<std::string>{std::to_string(c.rows) + (c.rows == 2 ? " \"abc\"" : " \"ABC\"")})
            << c.mode;
    }
    run("f.t.setCandidates(null);\n");
    EXPECT_EQ(box().textBox()->completer(), nullptr);
    EXPECT_EQ(box().autoComplete(), 1 | 32 | 16);
    const std::vector<std::string> refused = run("f.t.setCandidates(1);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("MethodAccess_InvalidArgs"), std::string::npos) << refused.front();
}

// The copy keys do nothing without copying, and the script sees its key once.
TEST_F(TextBoxes, WithoutCopyingCopyAndCutLeaveTheClipboardAndRaiseKeyDownOnce) {
    focus("f.s");
    ASSERT_FALSE(edit("f.s").selectedText().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    lines.clear();
    QTest::keyClick(widget("f.s"), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(widget("f.s"), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(edit("f.s").text(), QStringLiteral("secret"));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"CONTROL\"", "\"C\"", "\"CONTROL\"", "\"X\""}));
}

TEST_F(TextBoxes, NumbersStandRightByStandard) {
    const Class& cls = context().classManager().get(qname_t::fromString(string_t(u"JEX::Common::UI::TextBox")));
    const auto number = Reference::Local<TextBoxObject>::make(context(), cls, sym(u"Number"));
    number->setHorizontalAlign(0);
    EXPECT_TRUE(number->textBox()->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(edit().alignment().testFlag(Qt::AlignLeft));
    EXPECT_TRUE(edit().alignment().testFlag(Qt::AlignTop));
}

TEST_F(TextBoxes, APasswordBoxDisablesTheInputMethodUntilItIsPlainAgain) {
    EXPECT_EQ(run("f.t.password = true; f.t.imeMode = 2; out.report(f.t.imeMode);\n"
                  "f.t.password = false; out.report(f.t.imeMode);\n"),
              (std::vector<std::string>{"16384", "0"}));
    EXPECT_FALSE(widget("f.t")->testAttribute(Qt::WA_InputMethodEnabled) && box().password());
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// The designer reads the alignment choices of both axes from the editor base's annotations.
TEST(EditObjectDeclaration, AnnotatesBothAlignmentAxesForTheDesigner) {
    const ClassSpec::Metadata& annotations = objects::ui::EditObject::spec().metadata();
    EXPECT_EQ(annotations.size(), 20u);
    const auto text = [&](const char16_t* key) {
        return std::any_cast<string_t>(annotations.at(qname_t::fromString(string_t(key))));
    };
    const auto number = [&](const char16_t* key) {
        return std::any_cast<std::int64_t>(annotations.at(qname_t::fromString(string_t(key))));
    };
    EXPECT_TRUE(std::any_cast<bool>(annotations.at(qname_t::fromString(string_t(u"ide.verticalAlign.allow")))));
    EXPECT_EQ(text(u"ide.horizontalAlign.property"), string_t(u"horizontalAlign"));
    EXPECT_EQ(text(u"ide.horizontalAlign.center.text"), string_t(u"ALIGN_CENTER"));
    EXPECT_EQ(number(u"ide.horizontalAlign.right.value"), 3);
    EXPECT_EQ(number(u"ide.verticalAlign.middle.value"), 2);
    EXPECT_EQ(text(u"ide.verticalAlign.bottom.text"), string_t(u"ALIGN_BOTTOM"));
}

} // namespace
} // namespace jex::test
