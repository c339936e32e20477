// The display mixin on a visible object: sizes, colour numbers, fonts by kind, the message box
// answering with the old button events, the pop-up menu, word boundaries and dropped files.

#include "compat_actor_support.h"
#include "message_box_hook.h"

#include <jex_ui/objects/display_object.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kPanel =
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "namespace T {\n"
    "  class Panel extends JEX::Common::UI::Label mixin JEX::Compatible::V51::Standard::DisplayObject {\n"
    "    function OnYesSelected(e) { root.out.report(\"YesSelected\", e.reason); }\n"
    "    function OnCancelSelected(e) { root.out.report(\"CancelSelected\", e.reason); }\n"
    "    function OnDropped(e) { root.out.report(\"Dropped\", e.reason, e.data.name, e.xPos); }\n"
    "  }\n"
    "}\n"
    "T::Panel p { x = 0; y = 0; width = 100; height = 30; }\n";

class CompatDisplay : public CompatWindowScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatDisplay, Reports) {
    EXPECT_EQ(run(kPanel + GetParam().source), GetParam().expected);
}

const ScriptCase kCases[] = {
    {"sizes never go negative", "p.width = -5; p.height = 20; out.report(p.width, p.height);\n", {"0 20"}},
    {"stored layout values and switches", "p.layoutMargin = 4; p.visualStyle = false; p.mouseOperation = 1;\n"
                                          "out.report(p.layoutMargin, p.visualStyle, p.mouseOperation, p.layout);\n",
     {"4 false 1 0"}},
    {"colour numbers stay numbers while transparency hides the background",
     "p.transparent = true; p.bgColor = $RED; out.report(p.bgColor, p.transparent);\n"
     "p.transparent = false; out.report(p.bgColor);\n",
     {"6 true", "6"}},
    {"numbers outside the tables are refused", "try { p.fgColor = 117; } catch (e) { out.report(e.message); }\n",
     {"\"PropertyAccess_OutOfRange(T::Panel, fgColor)\""}},
    {"sizes keep their upper bound", "try { p.width = 40000; } catch (e) { out.report(e.message); }\n",
     {"\"PropertyAccess_OutOfRange(T::Panel, width)\""}},
};
INSTANTIATE_TEST_SUITE_P(Members, CompatDisplay, ::testing::ValuesIn(kCases));

objects::ui::DisplayObject& panel(ActorContext& context) {
    return dynamic_cast<objects::ui::DisplayObject&>(*context.rootObject()->getChild(sym(u"p")));
}

TEST_F(CompatWindowScript, ColourNumbersReachTheBaseAsTheirValues) {
    ASSERT_EQ(run(kPanel + "p.fgColor = $BLUE; p.bgColor = 21; p.transparent = true;\n"), std::vector<std::string>{});
    const auto call = [&](const char16_t* name, std::int64_t n) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::Integer(n));
        return IJEXObject::staticMethod(context(), qn(u"JEX::Compatible::V51::Standard::DisplayObject"), sym(name), -1)
            .invoke(std::move(args), false)
            .toInteger();
    };
    EXPECT_EQ(call(u"<getColor>", 0), 0);
    EXPECT_EQ(call(u"<getColor>", 14), 0xFF0000FF);
    EXPECT_EQ(panel(context()).widget()->palette().color(QPalette::WindowText).rgba(), 0xFF0000FFu);
}

TEST_F(CompatWindowScript, FontsByKindFaceAndSize) {
    ASSERT_EQ(run(kPanel + "p.fontSize = 10; p.fontFace = $BOLD + $ITALIC;\n"
                           "var f = JEX::Compatible::V51::Standard::DisplayObject._getFont(0, $FIXED, 100);\n"
                           "out.report(JEX::Compatible::V51::Standard::DisplayObject._getFont(8, 0, 10) == null);\n"),
              std::vector<std::string>{"true"});
    sync();
    const QFont font = panel(context()).widget()->font();
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.family().toStdString(), QFont(QStringLiteral("MS PGothic")).family().toStdString());
}

// The base's answer becomes the old button event, returned and posted to the host. The box
// runs modally as on a screen, answered by hand.
TEST_F(CompatWindowScript, MessageBoxAnswersWithTheOldButtonEvents) {
    const MessageBoxHook screen([](QMessageBox& box) { return box.exec(); });
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(run(kPanel + "out.report(p.messageBox(\"m\", \"t\", $YESNO));\n"),
              (std::vector<std::string>{"\"YesSelected\" 25", "25"}));
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->close();
    });
    EXPECT_EQ(run("out.report(p.messageBox(\"m\", \"t\", $OKCANCEL));\n"),
              (std::vector<std::string>{"\"CancelSelected\" 24", "24"}));
}

TEST_F(CompatWindowScript, PopupMenuGivesTheChosenNumberOrZero) {
    ASSERT_EQ(run(kPanel), std::vector<std::string>{});
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_EQ(run("out.report(p.popupMenu(\"A\", \"B\"));\n"), std::vector<std::string>{"2"});
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->close();
    });
    EXPECT_EQ(run("out.report(p.popupMenu(\"A\", \"B\"));\n"), std::vector<std::string>{"0"});
}

TEST_F(CompatWindowScript, WordBoundariesOfATextInUtf16Units) {
    ASSERT_EQ(run(kPanel), std::vector<std::string>{});
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 5}, {5, 6}, {6, 11}, {11, -1}, {-1, -1}};
    for (const auto& [start, next] : cases) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::String(u"hello world"));
        args.emplace_back(Primitive::Integer(start));
        EXPECT_EQ(context().rootObject()->getChild(sym(u"p"))->method(sym(u"<stringNextBoundary>"), -1)
                      .invoke(std::move(args), false)
                      .toInteger(),
                  next)
            << start;
    }
}

} // namespace
} // namespace jex::test
