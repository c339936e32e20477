// A button's image as shown: its own size times the geometry scale, fitted or stretched to
// imageWidth x imageHeight; the access key it keeps; and the title's mnemonic, which clicks
// the button with Alt.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui/objects/button_object.h>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::ButtonObject;

class ButtonImage : public UiScript {
protected:
    ButtonObject& button() { return dynamic_cast<ButtonObject&>(*object("f.b")); }
    QSize shown() { return button().scaledImage().size(); }
    QSize icon() {
        const QIcon i = qobject_cast<QPushButton*>(button().widget())->icon();
        return i.isNull() ? QSize() : i.availableSizes().value(0);
    }
    static QPixmap pixmap(int w, int h) {
        QPixmap p(w, h);
        p.fill(Qt::blue);
        return p;
    }
};

TEST_F(ButtonImage, ItsOwnSizeFollowsTheGeometryScale) {
    ASSERT_EQ(run("Form f { Button b { width = 50; height = 20; } }\n"), std::vector<std::string>{});
    button().setImage(pixmap(20, 10));
    EXPECT_EQ(shown(), QSize(20, 10));
    EXPECT_EQ(icon(), QSize(20, 10));
    run("f.horizontalScale = 1.5; f.verticalScale = 1.5;\n");
    EXPECT_EQ(shown(), QSize(30, 15));
    EXPECT_EQ(icon(), QSize(30, 15));
}

TEST_F(ButtonImage, FittedKeepingItsRatioOrStretched) {
    ASSERT_EQ(run("Form f { Button b { resize = 1; } }\n"), std::vector<std::string>{});
    button().setImage(pixmap(64, 32));
    EXPECT_EQ(shown(), QSize(32, 16));
    run("f.b.resize = 2;\n");
    EXPECT_EQ(shown(), QSize(32, 32));
    run("f.b.imageWidth = 10; f.b.imageHeight = 20;\n");
    EXPECT_EQ(shown(), QSize(10, 20));
    EXPECT_EQ(run("out.report(f.b.resize, f.b.imageWidth, f.b.imageHeight, Button.RESIZE_KEEPRATIO);\n"),
              (std::vector<std::string>{"2 10 20 1"}));
    // A zero size, or no image, shows nothing.
    run("f.b.imageWidth = 0;\n");
    EXPECT_TRUE(button().scaledImage().isNull());
    EXPECT_EQ(icon(), QSize());
    button().setImage(QPixmap());
    run("f.b.imageWidth = 10;\n");
    EXPECT_TRUE(button().scaledImage().isNull());
}

TEST_F(ButtonImage, ACloneShowsTheSameImage) {
    ASSERT_EQ(run("Form f { Button b { resize = 2; imageWidth = 8; imageHeight = 6; altKey = 3; } }\n"),
              std::vector<std::string>{});
    button().setImage(pixmap(64, 32));
    const Reference::Local<IJEXObject> copy = button().clone();
    auto& clone = dynamic_cast<ButtonObject&>(*copy);
    EXPECT_EQ(clone.scaledImage().size(), QSize(8, 6));
    EXPECT_EQ(clone.altKey(), 0);
    EXPECT_EQ(run("out.report(f.b.altKey);\n"), std::vector<std::string>{"3"});
}

struct RefusedCase {
    const char* source;
    const char* start;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class ButtonRefusals : public UiScript, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ButtonRefusals, LeaveTheButtonAsItWas) {
    const std::vector<std::string> seen = run(std::string("Button b;\n") + GetParam().source + "\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().substr(0, std::string(GetParam().start).size()), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ButtonRefusals,
    ::testing::Values(RefusedCase{"b.resize = 3;", "! SYS-22:"}, RefusedCase{"b.imageWidth = -1;", "! SYS-22:"},
                      RefusedCase{"b.altKey = -1;", "! SYS-22:"},
                      RefusedCase{"b.imageHeight = -1;", "! SYS-22:"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return "case" + std::to_string(info.index); });

class ButtonMnemonic : public UiScript {
protected:
    void show(const char* noPrefix) {
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                                  "  Button b { x = 10; y = 10; width = 100; height = 30; title = \"&Save\"; ") +
                      noPrefix +
                      "\n"
                      "    function OnTouch(e) { root.out.report(\"Touch\"); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        base().show();
        QApplication::setActiveWindow(&base());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
        lines.clear();
    }
    QPushButton* button() { return qobject_cast<QPushButton*>(widget("f.b")); }
};

TEST_F(ButtonMnemonic, AltAndTheMarkedLetterClicks) {
    show("");
    QSignalSpy clicked(button(), &QPushButton::clicked);
    QTest::keyClick(&base(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(2000));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Touch\""}));
}

TEST_F(ButtonMnemonic, WithoutPrefixesTheAmpersandShowsAndAltDoesNothing) {
    show("noPrefix = true;");
    QSignalSpy clicked(button(), &QPushButton::clicked);
    QTest::keyClick(&base(), Qt::Key_S, Qt::AltModifier);
    // A click would come from the animation's timer: let the events run once.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(lines.empty());
}

class ButtonAccessKey : public UiScript {};

// An unhandled key press anywhere in the window clicks the first button, depth first, whose
// access key is that function key; a KeyDown handler that takes the key keeps it.
TEST_F(ButtonAccessKey, AFunctionKeyClicksTheFirstButtonWithIt) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                  "  Form inner { Button first { altKey = DisplayObject.KEY_F05;\n"
                  "    function OnTouch(e) { root.out.report(\"first\"); } } }\n"
                  "  Button second { altKey = 7; function OnTouch(e) { root.out.report(\"second\"); } }\n"
                  "  Button other { altKey = 6; function OnTouch(e) { root.out.report(\"other\"); } }\n"
                  "  Label l { function OnKeyDown(e) { return e.key == \"F4\"; } }\n"
                  "}\n"),
              std::vector<std::string>{});
    base().show();
    QTest::keyClick(widget("f.l"), Qt::Key_F5);
    QTest::keyClick(widget("f.l"), Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(widget("f.l"), Qt::Key_F6);
    // F4 is taken by the label's handler, and reaches the button from elsewhere.
    QTest::keyClick(widget("f.l"), Qt::Key_F4);
    QTest::keyClick(widget("f.second"), Qt::Key_F4);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"first\"", "\"first\"", "\"other\""}));
}

} // namespace
} // namespace jex::test
