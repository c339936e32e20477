// The tray icon off screen, where there is no tray: its list of icons, the animation's step
// and its ticks, balloon-message and animation arguments, and the prototype of an array.

#include "ui_script_support.h"

#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/tray_icon_object.h>

#include <QPixmap>
#include <QTimerEvent>

namespace jex::test {
namespace {

using objects::ui::TrayIconObject;

class TrayIcon : public UiScript {
protected:
    TrayIconObject& tray(const char16_t* name = u"t") {
        const Reference::Local<IJEXObject> found = context().rootObject()->getChild(sym(name));
        auto* object = found ? dynamic_cast<TrayIconObject*>(found.get()) : nullptr;
        EXPECT_NE(object, nullptr);
        return *object;
    }
    void addIcon(TrayIconObject& t, QColor colour) {
        QPixmap pixmap(4, 4);
        pixmap.fill(colour);
        t.fncAddIcon({Variant(objects::ui::ImageObject::fromQPixmap(context(), pixmap))});
    }
    // What the statement raised, as the script catches it (an uncaught error ends the actor's runs).
    std::string refused(const std::string& statement) {
        const std::vector<std::string> seen = run("try { " + statement + " } catch (e) { out.report(e.message); }\n");
        return seen.empty() ? std::string() : seen.front();
    }
    // A tick of the tray icon's timer, as Qt delivers it through the event filter.
    void tick(TrayIconObject& t, int timerId) {
        QTimerEvent event(timerId);
        QCoreApplication::sendEvent(t.trayIcon(), &event);
    }
};

TEST_F(TrayIcon, StartsHiddenWithoutIconsAndShowsTheChosenOne) {
    EXPECT_EQ(run("JEX::Common::UI::TrayIcon t;\nout.report(t.visible, t.iconCount, t.icon);\n"),
              (std::vector<std::string>{"false 0 0"}));
    TrayIconObject& t = tray();
    EXPECT_FALSE(t.trayIcon()->icon().isNull());
    addIcon(t, Qt::red);
    addIcon(t, Qt::green);
    addIcon(t, Qt::blue);
    EXPECT_EQ(run("t.icon = 2;\nout.report(t.icon);\nt.icon = 3;\nt.icon = -1;\nout.report(t.icon, t.iconCount);\n"
                  "t.toolTip = \"tip\";\nout.report(t.toolTip);\n"),
              (std::vector<std::string>{"2", "2 3", "\"tip\""}));
    EXPECT_EQ(t.trayIcon()->toolTip(), QStringLiteral("tip"));
}

TEST_F(TrayIcon, TheAnimationStepsAtTheGivenSecondsAndRefusesNoTime) {
    ASSERT_EQ(run("JEX::Common::UI::TrayIcon t;\nt.startAnimation();\n"), std::vector<std::string>{});
    TrayIconObject& t = tray();
    EXPECT_EQ(t.animationInterval(), 500);
    run("t.startAnimation(0.25);\n");
    EXPECT_EQ(t.animationInterval(), 250);
    for (const char* bad : {"0", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(refused(std::string("t.startAnimation(") + bad + ");").find("MethodAccess_InvalidArgs"),
                  std::string::npos);
        EXPECT_EQ(t.animationInterval(), 250);
    }
    run("t.stopAnimation();\n");
    EXPECT_EQ(t.animationInterval(), 0);
}

TEST_F(TrayIcon, TicksOfTheRunningTimerStepThroughTheIconsAndOthersAreIgnored) {
    run("JEX::Common::UI::TrayIcon t;\n");
    TrayIconObject& t = tray();
    addIcon(t, Qt::red);
    addIcon(t, Qt::green);
    run("t.startAnimation(100);\n");
    ASSERT_NE(t.animationInterval(), 0);
    // The filter reports the timer id it sees; a foreign id changes nothing.
    const int foreign = t.trayIcon()->startTimer(100000);
    tick(t, foreign);
    EXPECT_EQ(t.iconIndex(), 0);
    t.trayIcon()->killTimer(foreign);
    tick(t, t.animationTimerId());
    EXPECT_EQ(t.iconIndex(), 1);
    tick(t, t.animationTimerId());
    EXPECT_EQ(t.iconIndex(), 0);
    run("t.resetIcon();\n");
    EXPECT_EQ(run("out.report(t.iconCount, t.icon);\n"), (std::vector<std::string>{"0 0"}));
    EXPECT_EQ(t.animationInterval(), 0);
}

TEST_F(TrayIcon, BalloonTypesOutsideTheEnumerationAreRefused) {
    EXPECT_EQ(run("JEX::Common::UI::TrayIcon t;\nt.popupMessage(\"t\", \"m\");\nt.popupMessage(\"t\", \"m\", POPUP_CRITICAL);\n"),
              std::vector<std::string>{});
    EXPECT_NE(refused("t.popupMessage(\"t\", \"m\", 4);").find("MethodAccess_InvalidArgs"), std::string::npos);
    EXPECT_FALSE(refused("t.addIcon(3);").empty());
    EXPECT_EQ(run("out.report(t.iconCount);\n"), std::vector<std::string>{"0"});
}

} // namespace
} // namespace jex::test
