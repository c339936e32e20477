// What a scroll area of a display object does with touches: Qt's kinetic scroller takes the
// touch drag, and the library's gesture keeps touch begins from reaching the widget, except on
// embedded web content. Without touch input nothing is grabbed until the first touch comes.

#include "ui_script_support.h"

#include <jex_ui/widgets/dummy_gesture_recognizer.h>

#include <QCoreApplication>
#include <QGesture>
#include <QScroller>
#include <QTest>
#include <QTouchDevice>
#include <QTouchEvent>

namespace QtWebEngineCore {
// Stands for the web engine's render widget, known to the recogniser by its class name.
class RenderWidgetHostViewQtDelegateWidget : public QWidget {
    Q_OBJECT
};
} // namespace QtWebEngineCore

namespace jex::test {
namespace {

using objects::ui::QJEXDummyGestureRecognizer;

struct TouchCase {
    QEvent::Type type;
    bool onWebContent;
    QGestureRecognizer::Result result;
};

class DummyGesture : public ::testing::TestWithParam<TouchCase> {};

TEST_P(DummyGesture, SwallowsTouchBeginsOutsideWebContentAndRecognisesNothing) {
    QWidget plain;
    QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget web;
    QTouchEvent touch(GetParam().type);
    touch.setTarget(GetParam().onWebContent ? static_cast<QObject*>(&web) : &plain);
    QJEXDummyGestureRecognizer recognizer;
    const std::unique_ptr<QGesture> gesture(recognizer.create(&plain));
    EXPECT_EQ(recognizer.recognize(gesture.get(), touch.target(), &touch), GetParam().result);
}

const TouchCase kTouches[] = {
    {QEvent::TouchBegin, false, QGestureRecognizer::Ignore | QGestureRecognizer::ConsumeEventHint},
    {QEvent::TouchBegin, true, QGestureRecognizer::Ignore},
    {QEvent::TouchUpdate, false, QGestureRecognizer::Ignore},
    {QEvent::TouchEnd, false, QGestureRecognizer::Ignore},
};
INSTANTIATE_TEST_SUITE_P(Touches, DummyGesture, ::testing::ValuesIn(kTouches));

TEST(DummyGestureType, IsRegisteredOnce) {
    const Qt::GestureType type = QJEXDummyGestureRecognizer::gestureType();
    EXPECT_GE(int(type), int(Qt::CustomGesture));
    EXPECT_EQ(QJEXDummyGestureRecognizer::gestureType(), type);
}

// The machine has no touch device until the test makes one.
class WithoutTouchInput : public UiScript {
protected:
    void SetUp() override {
        // Qt keeps a device for the rest of the process: ctest runs each case in its own.
        if (!QTouchDevice::devices().isEmpty())
            GTEST_SKIP() << "a touch device of an earlier test in this process";
    }
};

// Qt creates its gesture manager, which then sees every event, with the first grab: a shown
// Form grabs nothing while no touch device exists.
TEST_F(WithoutTouchInput, AShownFormGrabsNothingAndAcceptsTouches) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; Label l { x = 0; y = 0; } }\n"),
              std::vector<std::string>{});
    base().show();
    EXPECT_FALSE(QScroller::hasScroller(widget("f")));
    EXPECT_TRUE(widget("f")->testAttribute(Qt::WA_AcceptTouchEvents));
}

// A device that comes up later: its first touch, on a Label of one Form, makes every shown
// Form grab, and that very touch presses the scroller of the Form under it; a Form not shown
// yet grabs at its first show.
TEST_F(WithoutTouchInput, TheFirstTouchGrabsForEveryFormAndPressesItsScroller) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100;\n"
                  "  Label big { x = 0; y = 0; width = 80; height = 2000; } }\n"
                  "Form g { x = 200; y = 0; width = 100; height = 100; }\n"
                  "Form h { x = 300; y = 0; width = 100; height = 100; visible = false; }\n"),
              std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(QScroller::hasScroller(widget("f")));
    QTouchDevice* const device = QTest::createTouchDevice();
    QWidget* const label = widget("f.big");
    QTest::touchEvent(label, device).press(0, QPoint(20, 20), label);
    ASSERT_TRUE(QScroller::hasScroller(widget("f")));
    EXPECT_TRUE(QScroller::hasScroller(widget("g")));
    EXPECT_NE(QScroller::grabbedGesture(widget("g")), Qt::GestureType(0));
    EXPECT_EQ(QScroller::scroller(widget("f"))->state(), QScroller::Pressed);
    QTest::touchEvent(label, device).release(0, QPoint(20, 20), label);
    EXPECT_NE(QScroller::scroller(widget("f"))->state(), QScroller::Pressed);
    EXPECT_FALSE(QScroller::hasScroller(widget("h")));
    ASSERT_EQ(run("h.visible = true;\n"), std::vector<std::string>{});
    EXPECT_TRUE(QScroller::hasScroller(widget("h")));
}

// A device that comes up later may send its touches only to widgets made since, which grab
// at once: the first scroll area made once it exists ends the wait of every Form before it.
TEST_F(WithoutTouchInput, AnAreaMadeOnceADeviceExistsEndsTheWaitOfTheFormsBeforeIt) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; Label l { x = 0; y = 0; } }\n"),
              std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(QScroller::hasScroller(widget("f")));
    QTest::createTouchDevice();
    EXPECT_FALSE(QScroller::hasScroller(widget("f"))) << "nothing has told the Form yet";
    ASSERT_EQ(run("var g = new Form();\n"), std::vector<std::string>{});
    EXPECT_TRUE(QScroller::hasScroller(widget("f")));
    EXPECT_NE(QScroller::grabbedGesture(widget("f")), Qt::GestureType(0));
}

// With a touch device, from the start.
class TouchScroller : public UiScript {
protected:
    void SetUp() override {
        static QTouchDevice* const device = QTest::createTouchDevice();
        ASSERT_NE(device, nullptr);
    }
};

TEST_F(TouchScroller, ScrollAreasTakeTouchDragsAndOtherWidgetsDoNot) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; Label l { x = 0; y = 0; } }\n"),
              std::vector<std::string>{});
    EXPECT_TRUE(QScroller::hasScroller(widget("f")));
    EXPECT_FALSE(QScroller::hasScroller(widget("f.l")));
    EXPECT_NE(QScroller::grabbedGesture(widget("f")), Qt::GestureType(0));
}

// Until its first show nothing can touch a Form, and the events of everything built on it pass
// no recognisers.
TEST_F(TouchScroller, AHiddenFormTakesTouchDragsFromItsFirstShowOn) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; visible = false; Label l { x = 0; y = 0; } }\n"),
              std::vector<std::string>{});
    EXPECT_FALSE(QScroller::hasScroller(widget("f")));
    ASSERT_EQ(run("f.visible = true;\n"), std::vector<std::string>{});
    EXPECT_TRUE(QScroller::hasScroller(widget("f")));
    EXPECT_NE(QScroller::grabbedGesture(widget("f")), Qt::GestureType(0));
    ASSERT_EQ(run("f.visible = false;\n"), std::vector<std::string>{});
    EXPECT_TRUE(QScroller::hasScroller(widget("f")));
}

} // namespace
} // namespace jex::test

#include "touch_gesture_test.moc"
