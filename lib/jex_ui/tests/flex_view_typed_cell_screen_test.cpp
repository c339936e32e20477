// On an X server of the test's own, typed as a person types (xdotool): a FlexView Number cell
// refuses the letters typed into it, as a number edit does, and the digit that would make a number
// too large for one; a text that is no number never replaces its value; a Date cell keeps its date against a text that reads as no date. The
// screen then shows in the cell what the grid draws for the value kept.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "event_counter.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <jexrt/runtime/engine.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Case {
    const char* name;
    std::vector<const char*> keys; // typed on the cell holding the fixture's value, Return last
    const char* clipboard;         // the clipboard's text while they are typed
    const char* value;             // the cell's value then, as the script writes it
    std::vector<std::string> events;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A form with a FlexView whose text cells are of one kind, the first row's holding a value.
class FlexTypedCell : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    FlexTypedCell(const char* kind, const char* value) : mKind(kind), mValue(value) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                  "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                                  "    FlexRecord rec {\n"
                                  "      FlexHeader h { width = 40; }\n"
                                  "      FlexTextBox:") +
                          mKind +
                          " t { width = 120;\n"
                          "        function OnBeginEdit(e) { root.out.report(\"BeginEdit\"); }\n"
                          "        function OnEndEdit(e) { root.out.report(\"EndEdit\", this.getEditingText()); }\n"
                          "        function OnTextChanged(e) { root.out.report(\"TextChanged\"); } } } } }\n"
                          "f.v.insertRow(3); f.v.getRow(0).t.value = " +
                          mValue +
                          ";\n"
                          "f.v.rowPosition = 0; f.v.columnPosition = 0;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        view().view()->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == view().view(); }));
        lines.clear();
        qApp->installEventFilter(&mReturns);
    }
    void TearDown() override { qApp->removeEventFilter(&mReturns); }

    // The case's keys typed on the first row's cell: its events, its value, and the screen
    // showing in the cell what the grid draws for that value.
    void typeAndCheck() {
        const Case& c = GetParam();
        if (c.clipboard)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
        for (const char* k : c.keys)
            keys << QString::fromLatin1(k);
        ASSERT_TRUE(xdotool(keys));
        // The keys arrive in order: once the last one's release has, all have been handled.
        ASSERT_TRUE(pumpUntil([&] { return mReturns.count > 0; }));
        drainPostedEvents();
        // The closed editor leaves the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(item().editWindow(), nullptr);
        EXPECT_EQ(lines, c.events);
        // Row 1 given the value by the script holds and shows what row 0 should.
        ASSERT_EQ(run(std::string("f.v.getRow(1).t.value = ") + c.value + "; f.v.rowPosition = 2;\n"),
                  std::vector<std::string>{});
        const std::vector<std::string> values =
            run("root.out.report(f.v.getRow(0).t.value); root.out.report(f.v.getRow(1).t.value);\n");
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0], values[1]);
        ASSERT_FALSE(shownAsPainted(*base().window()).isNull());
        const std::vector<std::string> shown = textShown(0);
        EXPECT_EQ(shown.empty(), std::string(c.value) == "\"\"");
        EXPECT_EQ(shown, textShown(1));
    }

    objects::ui::FlexViewObject& view() { return dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v")); }
    objects::ui::FlexTextBoxObject& item() {
        return dynamic_cast<objects::ui::FlexTextBoxObject&>(*view().findRecord()->getChild(symbol_t(string_t(u"t"))));
    }
    // The text the screen shows in the text cell of a row: its dark pixels, one string a pixel
    // row, from the first dark pixel to the last either way (the cursor row draws its text a
    // pixel aside).
    std::vector<std::string> textShown(int row) {
        QWidget* port = view().view()->viewport();
        port->repaint();
        const QImage shot = screenArea(QRect(port->mapToGlobal(QPoint(41, 21 + 20 * row)), QSize(118, 18)));
        QRect ink;
        for (int y = 1; y < shot.height() - 1; ++y)
            for (int x = 1; x < shot.width() - 1; ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    ink |= QRect(x, y, 1, 1);
        std::vector<std::string> text;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            std::string line;
            for (int x = ink.left(); x <= ink.right(); ++x)
                line += qGray(shot.pixel(x, y)) < 100 ? '#' : '.';
            text.push_back(line);
        }
        return text;
    }

    // The releases of Return anywhere in the application.
    EventCounter mReturns{[](const QEvent& e) {
        return e.type() == QEvent::KeyRelease && static_cast<const QKeyEvent&>(e).key() == Qt::Key_Return &&
               !static_cast<const QKeyEvent&>(e).isAutoRepeat();
    }};
    const char* mKind;
    const char* mValue;
};

class FlexNumberCell : public FlexTypedCell {
protected:
    FlexNumberCell() : FlexTypedCell("Number", "380") {}
};

TEST_P(FlexNumberCell, KeepsItsNumberAgainstLetters) { typeAndCheck(); }

class FlexDateCell : public FlexTypedCell {
protected:
    FlexDateCell() : FlexTypedCell("Date", "\"2024/05/06\"") {}
};

TEST_P(FlexDateCell, KeepsItsDateAgainstATextThatIsNoDate) { typeAndCheck(); }

INSTANTIATE_TEST_SUITE_P(
    Typed, FlexNumberCell,
    ::testing::Values(
        Case{"LettersAreRefusedAndTheNumberStored",
             {"a", "b", "c", "minus", "1", "period", "5", "e", "3", "Return"},
             nullptr,
             "-1500",
             {"\"BeginEdit\"", "\"EndEdit\" \"-1.5e3\"", "\"TextChanged\""}},
        Case{"LettersAloneStoreNothing", {"a", "b", "c", "Return"}, nullptr, "380", {"\"BeginEdit\"", "\"EndEdit\" \"\""}},
        Case{"LettersAfterF2LeaveTheValue", {"F2", "x", "Return"}, nullptr, "380", {"\"BeginEdit\"", "\"EndEdit\" \"380\""}},
        Case{"APastedTextThatIsNoNumberStoresNothing", {"ctrl+v", "Return"}, "abc", "380", {"\"BeginEdit\"", "\"EndEdit\" \"\""}},
        Case{"ABeginningOfANumberStoresNothing", {"minus", "Return"}, nullptr, "380", {"\"BeginEdit\"", "\"EndEdit\" \"-\""}},
        // The digit that takes the number past the largest is refused as a letter is.
        Case{"ADigitThatOverflowsIsRefused",
             {"1", "e", "9", "9", "9", "Return"},
             nullptr,
             "1e99",
             {"\"BeginEdit\"", "\"EndEdit\" \"1e99\"", "\"TextChanged\""}},
        Case{"APastedNumberThatOverflowsStoresNothing", {"ctrl+v", "Return"}, "1e999", "380",
             {"\"BeginEdit\"", "\"EndEdit\" \"\""}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Typed, FlexDateCell,
    ::testing::Values(
        Case{"LettersLeaveTheDate", {"a", "b", "c", "Return"}, nullptr, "\"2024/05/06\"", {"\"BeginEdit\"", "\"EndEdit\" \"abc\""}},
        Case{"AnUnreadableDateAfterF2LeavesTheDate",
             {"F2", "2", "0", "2", "5", "slash", "1", "3", "slash", "4", "0", "Return"},
             nullptr,
             "\"2024/05/06\"",
             {"\"BeginEdit\"", "\"EndEdit\" \"2025/13/40\""}},
        Case{"APastedTextThatIsNoDateLeavesTheDate", {"ctrl+v", "Return"}, "tomorrow", "\"2024/05/06\"",
             {"\"BeginEdit\"", "\"EndEdit\" \"tomorrow\""}},
        Case{"AReadableDateIsStored",
             {"F2", "2", "0", "2", "5", "slash", "0", "1", "slash", "0", "2", "Return"},
             nullptr,
             "\"2025/01/02\"",
             {"\"BeginEdit\"", "\"EndEdit\" \"2025/01/02\"", "\"TextChanged\""}},
        Case{"AnEmptiedEditorEmptiesTheDate",
             {"F2", "BackSpace", "Return"},
             nullptr,
             "\"\"",
             {"\"BeginEdit\"", "\"EndEdit\" \"\"", "\"TextChanged\""}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
