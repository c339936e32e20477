// A button and a label driven by simulated input (QTest): the script events a click, Space and
// Enter raise, their order, and the positions a click reports on a scaled form.

#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace jex::test {
namespace {

// Each handler reports the event's name; "Clicked" also its position.
const char* const kButton =
    "Form f { x = 0; y = 0; width = 300; height = 200;\n"
    "  Button b { x = 10; y = 10; width = 100; height = 30; title = \"OK\";\n"
    "    function OnPressed(e) { root.out.report(\"Pressed\"); }\n"
    "    function OnReleased(e) { root.out.report(\"Released\"); }\n"
    "    function OnToggled(e) { root.out.report(\"Toggled\", toggle); }\n"
    "    function OnTouch(e) { root.out.report(\"Touch\"); }\n"
    "  }\n"
    "}\n";

class ButtonInput : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kButton), std::vector<std::string>{});
        base().show();
        lines.clear();
    }
    QPushButton* button() { return qobject_cast<QPushButton*>(widget("f.b")); }
};

TEST_F(ButtonInput, AClickPressesReleasesAndTouches) {
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Pressed\"", "\"Released\"", "\"Touch\""}));
}

TEST_F(ButtonInput, AToggleButtonTogglesBeforeItIsReleased) {
    run("f.b.mode = 1;\n");
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Pressed\"", "\"Toggled\" true", "\"Released\"", "\"Touch\""}));
}

TEST_F(ButtonInput, SpaceClicksEnterDoesNot) {
    button()->setFocus();
    QTest::keyClick(button(), Qt::Key_Space);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Pressed\"", "\"Released\"", "\"Touch\""}));
    lines.clear();
    QTest::keyClick(button(), Qt::Key_Return);
    QTest::keyClick(button(), Qt::Key_Enter);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(ButtonInput, ADoubleAmpersandShowsOneAndMarksNoAccessKey) {
    run("f.b.title = \"Save && Exit\";\n");
    // The title is on the label over the button, whose buddy makes "&&" show one "&".
    const auto* label = button()->findChild<QLabel*>(QStringLiteral("jex-button-text"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Save && Exit"));
    EXPECT_EQ(label->buddy(), button());
    EXPECT_TRUE(QKeySequence::mnemonic(label->text()).isEmpty());
}

// A button whose press nothing hears: a handler that comes to it or to its form later is heard
// at the next click, and once it goes the press is unheard again.
const char* const kLateHandler =
    "Form f { x = 0; y = 0; width = 300; height = 200;\n"
    "  Button b { x = 10; y = 10; width = 100; height = 30; title = \"OK\"; }\n"
    "  Button spare { x = 10; y = 50; width = 100; height = 30; title = \"OK\";\n"
    "    function OnPressed(e) { root.out.report(\"late\"); } }\n"
    "}\n";

// The late-handler form run and shown, with its button that nothing hears.
class LateHandlerForm : public UiScript {
protected:
    QPushButton* shownButton() {
        EXPECT_EQ(run(kLateHandler), std::vector<std::string>{});
        base().show();
        return qobject_cast<QPushButton*>(widget("f.b"));
    }
};

class LateHandler : public LateHandlerForm, public ::testing::WithParamInterface<const char*> {};

TEST_P(LateHandler, AnUnheardPressIsHeardOnceAHandlerComesAndUnheardOnceItGoes) {
    QPushButton* button = shownButton();
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{});

    const symbol_t name(string_t(u"OnPressed"));
    objects::ui::DisplayObject* spare = object("f.spare");
    objects::ui::DisplayObject* hearer = object(GetParam());
    ASSERT_NE(spare, nullptr);
    ASSERT_NE(hearer, nullptr);
    const Reference::Local<IJEXObject> handler = spare->getChild(name);
    ASSERT_TRUE(handler);
    spare->removeChild(name);
    hearer->appendChild(handler, name, Handle::Id());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{"\"late\""});

    hearer->removeChild(name);
    lines.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{});
}
using LateHandlerFree = LateHandlerForm;

INSTANTIATE_TEST_SUITE_P(Hearers, LateHandler, ::testing::Values("f.b", "f"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "TheButton" : "ItsForm");
                         });

// A failure held for the actor comes back at the next press of a button that nothing hears, as
// the press enters the actor: it is reported as uncaught there, never thrown into the button's
// own click; the presses after it end as before.
TEST_F(LateHandlerFree, AFailureHeldForTheActorComesBackAtAnUnheardPress) {
    QPushButton* button = shownButton();
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < 2; ++i)
        button->click();
    const jex_exception held = exceptions::SYS::Internal_NotImplemented(string_t(u"held"));
    context().holdException(held);
    LogRecorder log;
    EXPECT_NO_THROW(button->click());
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception")).size(), 1u);
    EXPECT_FALSE(context().isExceptionHolded());
    EXPECT_NO_THROW(button->click());
    EXPECT_EQ(lines, std::vector<std::string>{});
}

class ScaledClick : public UiScript {};

// The handler deletes its own button from the form: the object lives until the event is done,
// and its widget leaves the window without being deleted inside its own click.
TEST_F(ScaledClick, AHandlerThatDeletesItsButtonEndsTheClickSafely) {
    ASSERT_EQ(run("Form f { Button b { x = 0; y = 0; width = 50; height = 20;\n"
                  "  function OnTouch(e) { root.out.report(\"Touch\"); delete(); }\n"
                  "} }\n"),
              std::vector<std::string>{});
    base().show();
    const QPointer<QWidget> button = widget("f.b");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Touch\""}));
    EXPECT_EQ(object("f.b"), nullptr);
    ASSERT_FALSE(button.isNull());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(widget("f")->isAncestorOf(button));
}

TEST_F(ScaledClick, ClickedReportsUnscaledPositions) {
    ASSERT_EQ(run("Form f { horizontalScale = 1.5; verticalScale = 1.5;\n"
                  "  Label l { x = 0; y = 0; width = 100; height = 100;\n"
                  "    function OnClicked(e) { root.out.report(\"Clicked\", e.xPos, e.yPos); }\n"
                  "  }\n"
                  "}\n"),
              std::vector<std::string>{});
    base().show();
    QTest::mouseClick(widget("f.l"), Qt::LeftButton, Qt::NoModifier, QPoint(30, 45));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" 20 30"}));
}

} // namespace
} // namespace jex::test
