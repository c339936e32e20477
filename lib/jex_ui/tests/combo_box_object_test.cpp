// The ComboBox on a shown form: a new box's settings, list mode with typed text matched against
// the entries and committed after "Validate", the events of a choice in their order, the free
// input mode, the items' titles and selection, a drop-down key of the box's own, Shift+F10
// kept from the window's shortcuts, the automatic tab of list mode, and truncating the items.

#include "editor_form_support.h"
#include "support/log_capture.h"

#include <jex_ui/objects/combo_box_object.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QShortcut>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::ComboBoxObject;
using objects::ui::QJEXComboBox;

class ComboBoxes : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 200; width = 200; height = 24; }\n"
                      "  ComboBox c { x = 10; y = 10; width = 200; height = 24;\n"
                      "    function OnValidate(e) { root.out.report(\"validate\", e.currentValue, e.newValue); }\n"
                      "    function OnTouch(e) { root.out.report(\"touch\", value); }\n"
                      "    ComboItem apple { title = \"Apple\"; function OnSelect(e) { root.out.report(\"select apple\"); } }\n"
                      "    ComboItem banana { title = \"Banana\"; function OnSelect(e) { root.out.report(\"select banana\"); } }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        leave();
        lines.clear();
    }
    ComboBoxObject& box() { return dynamic_cast<ComboBoxObject&>(*object("f.c")); }
    QJEXComboBox& combo() { return *box().comboBox(); }
    void focus() { focusOn("f.c"); }
    // A click elsewhere first closes the completion list that typing opened.
    void leave() {
        if (combo().completer() && combo().completer()->popup()->isVisible())
            combo().completer()->popup()->hide();
        focusOn("f.u");
    }
};

TEST_F(ComboBoxes, ANewBoxHasNoEntryCurrentAndTheListMode) {
    EXPECT_EQ(run("out.report(f.c.listIndex, f.c.inputMode, f.c.maxVisibleItems, f.c.selectOnWheel, f.c.dropdownKey, "
                  "f.c.value);\n"),
              std::vector<std::string>{"-1 -1 10 true 0 \"\""});
    ASSERT_EQ(combo().count(), 2);
    EXPECT_EQ(combo().itemText(0), QStringLiteral("Apple"));
    EXPECT_EQ(combo().itemText(1), QStringLiteral("Banana"));
}

TEST_F(ComboBoxes, ListModeRefusesTextNoEntryBeginsAndCommitsAPrefixAsItsEntry) {
    focus();
    QTest::keyClicks(widget("f.c"), "x");
    EXPECT_EQ(combo().currentText(), QString());
    QTest::keyClicks(widget("f.c"), "Ba");
    EXPECT_EQ(combo().currentText(), QStringLiteral("Ba"));
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"Banana\"", "\"touch\" \"Banana\"",
                                               "\"select banana\""}));
    EXPECT_EQ(run("out.report(f.c.value, f.c.listIndex, f.c.banana.selected, f.c.apple.selected);\n"),
              std::vector<std::string>{"\"Banana\" 1 true false"});
}

TEST_F(ComboBoxes, AChoiceCommitsThenSelectsTheItemThenNotifiesTheIndex) {
    run("f.c.listIndex = 0;\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"Apple\"", "\"touch\" \"Apple\"",
                                               "\"select apple\""}));
    lines.clear();
    run("f.c.banana.selected = true; out.report(f.c.value, f.c.listIndex);\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"Apple\" \"Banana\"", "\"touch\" \"Banana\"",
                                               "\"select banana\"", "\"Banana\" 1"}));
}

TEST_F(ComboBoxes, AValueNoEntryHasIsEmptyInListModeAndKeptUnderFreeInput) {
    EXPECT_EQ(run("f.c.value = \"Cherry\"; out.report(f.c.value); f.c.value = \"Apple\"; out.report(f.c.value);\n"
                  "f.c.inputMode = 0; out.report(f.c.value); f.c.value = \"Cherry\"; out.report(f.c.value);\n"),
              (std::vector<std::string>{"\"\"", "\"Apple\"", "\"\"", "\"Cherry\""}));
    focus();
    combo().lineEdit()->clear();
    QTest::keyClicks(widget("f.c"), "xyz");
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"Cherry\" \"xyz\"", "\"touch\" \"xyz\""}));
}

TEST_F(ComboBoxes, APatternReadsBackAndAnInvalidOneIsRefused) {
    EXPECT_EQ(run("f.c.inputMode = \"[0-9]*\"; out.report(f.c.inputMode.className);\n"),
              std::vector<std::string>{"\"JEX::Common::Core::RegexPattern\""});
    const std::vector<std::string> refused = run("f.c.inputMode = \"(\";\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find("JEX::Common::UI::ComboBox"), std::string::npos) << refused.front();
    EXPECT_EQ(box().inputMode().object()->cls().name().str(), string_t(u"JEX::Common::Core::RegexPattern"));
}

// A text the pattern's search gives up on (at the engine's backtracking limit) stays as typed
// and is taken when the box is left; one W line names the pattern.
TEST_F(ComboBoxes, ATextThePatternsSearchGaveUpOnStaysAsTyped) {
    const std::string typed = std::string(25, 'x') + "z";
    LogRecorder log;
    run("f.c.inputMode = \"^(?:(x+x+)+y|x+z)\";\n");
    focus();
    combo().lineEdit()->clear();
    QTest::keyClicks(widget("f.c"), QString::fromStdString(typed));
    EXPECT_EQ(combo().lineEdit()->text().toStdString(), typed);
    lines.clear();
    leave();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"validate\" \"\" \"" + typed + "\"", "\"touch\" \"" + typed + "\""}));
    const std::vector<QString> told =
        log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("gave up at the engine's backtracking limit"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("ComboBox.inputMode: the search with"))) << told[0].toStdString();
}

TEST_F(ComboBoxes, AnOwnDropdownKeyOpensAndClosesTheListAndF4DoesNothing) {
    run("f.c.dropdownKey = 4;\n");
    focus();
    QTest::keyClick(widget("f.c"), Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo().view()->isVisible());
    QTest::keyClick(widget("f.c"), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(combo().view()->isVisible());
    QTest::keyClick(combo().view(), Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo().view()->isVisible()) << "F4 does not close it";
    QTest::keyClick(combo().view(), Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo().view()->isVisible());
}

TEST_F(ComboBoxes, DeletingAnItemRemovesItsRowAndRenumbersTheRest) {
    EXPECT_EQ(run("f.c.apple.delete(); out.report(f.c.banana.selected); f.c.banana.selected = true;\n"
                  "out.report(f.c.listIndex);\n"),
              (std::vector<std::string>{"false", "\"validate\" \"\" \"Banana\"", "\"touch\" \"Banana\"",
                                        "\"select banana\"", "0"}));
    ASSERT_EQ(combo().count(), 1);
    EXPECT_EQ(combo().itemText(0), QStringLiteral("Banana"));
}

TEST_F(ComboBoxes, ShiftF10ReachesTheBoxInsteadOfTheWindowsShortcut) {
    int fired = 0;
    QObject::connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &base()), &QShortcut::activated,
                     [&fired] { ++fired; });
    focus();
    QTest::keyClick(combo().lineEdit(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(fired, 0);
    // A new edit line (list mode set again) is kept from the shortcut too; a list-only box as well.
    run("f.c.inputMode = -1;\n");
    focus();
    QTest::keyClick(combo().lineEdit(), Qt::Key_F10, Qt::ShiftModifier);
    run("f.c.editable = false;\n");
    focus();
    QTest::keyClick(&combo(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(fired, 0);
    QTest::keyClick(widget("f.u"), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(fired, 1) << "other widgets keep the shortcut";
}

struct AutoTabCase {
    const char* name;
    const char* setup;
    const char* typed;
    bool movesOn;
};

class ComboBoxAutoTab : public ComboBoxes, public ::testing::WithParamInterface<AutoTabCase> {};

// Typed text that only one entry begins moves the focus on, once the key is handled.
TEST_P(ComboBoxAutoTab, MovesTheFocusOnWhenOneEntryIsLeft) {
    run(std::string("f.c.autoTab = true; ") + GetParam().setup + "\n");
    focus();
    QTest::keyClicks(widget("f.c"), GetParam().typed);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget() == widget("f.u"), GetParam().movesOn);
    if (GetParam().movesOn) {
        EXPECT_EQ(run("out.report(f.c.value);\n"), std::vector<std::string>{"\"Banana\""});
        EXPECT_FALSE(combo().completer()->popup()->isVisible());
    }
}

const AutoTabCase kAutoTabCases[] = {
    {"TheOnlyEntryBeginningTheText", "", "B", true},
    {"TwoEntriesBeginTheText", "f.c.apple.title = \"Bark\";", "B", false},
    {"UntilTheTextNarrowsThemToOne", "f.c.apple.title = \"Bark\";", "Ban", true},
    {"WithoutAutoTab", "f.c.autoTab = false;", "B", false},
    {"NotUnderAnInputMode", "f.c.inputMode = 0;", "B", false},
    {"CaseIgnoredWhenAsked", "f.c.selectionMode = 1;", "b", true},
};

INSTANTIATE_TEST_SUITE_P(Texts, ComboBoxAutoTab, ::testing::ValuesIn(kAutoTabCases),
                         [](const ::testing::TestParamInfo<AutoTabCase>& info) { return std::string(info.param.name); });

// The removed rows raise no choice events; the box is left without entries.
TEST_F(ComboBoxes, TruncatingTheItemArrayRemovesTheRowsWithoutChoiceEvents) {
    run("ComboBox d { ComboItem items[3] { function OnSelect(e) { root.out.report(\"select\", title); } }\n"
        "  function OnTouch(e) { root.out.report(\"touch\", value); } }\n"
        "d.items[0].title = \"A\"; d.items[1].title = \"B\"; d.items[2].title = \"C\"; d.listIndex = 1;\n");
    const auto* other = dynamic_cast<ComboBoxObject*>(object("d"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->comboBox()->count(), 3);
    EXPECT_EQ(run("d.items.truncate(); out.report(d.items.length, d.listIndex);\n"),
              std::vector<std::string>{"0 -1"});
    EXPECT_EQ(other->comboBox()->count(), 0);
    EXPECT_EQ(run("d.items.insert(); d.items[0].title = \"Z\"; out.report(d.items[0].selected);\n"),
              std::vector<std::string>{"false"});
    EXPECT_EQ(other->comboBox()->itemText(0), QStringLiteral("Z"));
}

} // namespace
} // namespace jex::test
