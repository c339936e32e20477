// The SplitterFrame and its SplitterForm panes: the split position under its three policies
// as pane sizes, a drag of the handle stored back, the pane limit, the handle's style rule and
// grip texture, pane order and insertion.

#include "ui_script_support.h"

#include <jex_ui/objects/splitter_form_object.h>
#include <jex_ui/objects/splitter_frame_object.h>

#include <QImage>
#include <QMouseEvent>
#include <QSplitter>

namespace jex::test {
namespace {

using objects::ui::SplitterFrameObject;

class Splitters : public UiScript {
protected:
    // A form with a splitter frame of the given size and settings holding panes a and b.
    void make(int width, int height, const std::string& settings, const std::string& formSettings = "") {
        base().show();
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 600; height = 400; " + formSettings +
                      " SplitterFrame s { x = 0; y = 0; width = " + std::to_string(width) +
                      "; height = " + std::to_string(height) + "; " + settings +
                      " function OnSplitterMoved(e) { root.out.report(\"moved\", this.splitPosition); }"
                      " SplitterForm a; SplitterForm b; } }\n"),
                  std::vector<std::string>{});
        lines.clear();
    }
    SplitterFrameObject& frame() { return dynamic_cast<SplitterFrameObject&>(*object("f.s")); }
    QSplitter& splitter() { return *qobject_cast<QSplitter*>(widget("f.s")); }
    std::vector<int> sizes() {
        const QList<int> s = splitter().sizes();
        return std::vector<int>(s.begin(), s.end());
    }
    // Drags the handle between the panes by a pointer press, move and release.
    void drag(int to) {
        QWidget* handle = splitter().handle(1);
        const bool horizontal = splitter().orientation() == Qt::Horizontal;
        const QPoint start = handle->rect().topLeft();
        const QPoint target = horizontal ? QPoint(to, 0) : QPoint(0, to);
        const auto send = [handle](QEvent::Type type, const QPoint& local, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
            QMouseEvent event(type, local, handle->mapToGlobal(local), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, handle->mapFrom(&splitter(), target), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, handle->mapFrom(&splitter(), target), Qt::LeftButton, Qt::NoButton);
    }
    QString sheet() { return widget("f.s")->styleSheet(); }
    QString handleRule(const QString& body) {
        return QLatin1Char('#') + frame().computedStyleSheetIdentifier() + QStringLiteral("::handle {") + body +
               QLatin1Char('}');
    }
};

TEST_F(Splitters, NewFrameReadsItsDefaults) {
    EXPECT_EQ(run("SplitterFrame s;\nout.report(s.resize, s.thumbSize, s.thumbStyle, s.splitDirection, "
                  "s.splitPolicy, s.splitPosition, s.minPosition, s.maxPosition);\n"
                  "out.report(SplitterFrame.SPLIT_HORIZONTAL, SplitterFrame.SPLIT_RELATIVE, "
                  "SplitterFrame.SPLIT_STYLE);\n"),
              (std::vector<std::string>{"true 1 0 0 1 50 0 0", "1 1 3"}));
}

TEST_F(Splitters, RelativePositionIsAShareOfTheRangeAndADragStoresIt) {
    make(401, 100, "splitDirection = 1; splitPosition = 30;");
    EXPECT_EQ(sizes(), (std::vector<int>{120, 280}));
    drag(100);
    EXPECT_EQ(sizes(), (std::vector<int>{100, 300}));
    EXPECT_EQ(lines, std::vector<std::string>{"\"moved\" 25"});
    EXPECT_EQ(frame().splitPosition(), 25);
}

// One drag in three steps raises SplitterMoved at each step, the position of that step read.
TEST_F(Splitters, SplitterMovedComesAtEveryStepOfADrag) {
    make(401, 100, "splitDirection = 1; splitPosition = 30;");
    QWidget* handle = splitter().handle(1);
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint local = handle->mapFrom(&splitter(), QPoint(x, 0));
        QMouseEvent event(type, local, handle->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, handle->x(), Qt::LeftButton, Qt::LeftButton);
    for (int x : {200, 160, 100})
        send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 100, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"moved\" 50", "\"moved\" 40", "\"moved\" 25"}));
}

TEST_F(Splitters, AbsolutePositionFollowsTheScaleBothWays) {
    make(250, 100, "splitDirection = 1; splitPolicy = 0; splitPosition = 100;", "horizontalScale = 2;");
    ASSERT_EQ(splitter().width(), 500);
    EXPECT_EQ(sizes().front(), 200);
    drag(300);
    EXPECT_EQ(lines, std::vector<std::string>{"\"moved\" 150"});
}

TEST_F(Splitters, PolicyTwoCountsFromTheSecondPanesEdge) {
    make(100, 501, "splitPolicy = 2; splitPosition = 100;");
    EXPECT_EQ(sizes(), (std::vector<int>{400, 100}));
    drag(350);
    EXPECT_EQ(lines, std::vector<std::string>{"\"moved\" 150"});
}

TEST_F(Splitters, BoundsLimitThePositionAndTheCollapsing) {
    make(401, 100, "splitDirection = 1; splitPosition = 90; maxPosition = 75; minPosition = 10;");
    EXPECT_EQ(sizes(), (std::vector<int>{300, 100}));
    EXPECT_FALSE(splitter().isCollapsible(0));
    EXPECT_EQ(splitter().widget(0)->minimumWidth(), 40);
    EXPECT_EQ(splitter().widget(1)->minimumWidth(), 100);
    // A minimum above the range is the range: the first pane fills everything.
    run("f.s.minPosition = 200; f.s.maxPosition = 0;\n");
    EXPECT_EQ(sizes().front(), 400);
    EXPECT_TRUE(splitter().isCollapsible(1));
}

// One refused script a fixture: an exception that leaves a script ends the actor's engine.
struct RefusedCase {
    const char* script;
    const char* error;
};

class SplitterRefusals : public Splitters, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SplitterRefusals, RaiseTheirError) {
    make(200, 100, "");
    const std::vector<std::string> result = run(GetParam().script);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().substr(0, std::string(GetParam().error).size()), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    PanesAndControls, SplitterRefusals,
    ::testing::Values(RefusedCase{"f.s.append(new SplitterForm(), \"c\");\n",
                                  "! SYS-20:10 ObjectAccess_UnsupportedMultipleObject(JEX::Common::UI::SplitterFrame, "
                                  "JEX::Common::UI::SplitterForm, 3)"},
                      RefusedCase{"f.s.append(new Label(), \"l\");\n", "! SYS-20:7 ObjectAccess_UnsupportedChildType"},
                      // Beside a full frame even an object that is no pane is refused.
                      RefusedCase{"f.s.a.insert(new Object(), \"p\");\n",
                                  "! SYS-20:10 ObjectAccess_UnsupportedMultipleObject"},
                      RefusedCase{"f.s.append(new SplitterFrame(), \"n\");\n",
                                  "! SYS-20:10 ObjectAccess_UnsupportedMultipleObject"}));

TEST_F(Splitters, ObjectsThatAreNoControlsAreWelcome) {
    make(200, 100, "");
    EXPECT_EQ(run("f.s.append(new Object(), \"o\"); out.report(f.s.o != null);\n"
                  "var lone = new SplitterForm(); lone.insert(new Object(), \"q\"); out.report(lone.q);\n"),
              (std::vector<std::string>{"true", "null"}));
}

TEST_F(Splitters, InsertPutsTheNewPaneFirst) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200; SplitterFrame s { width = 200; height = 100; "
                  "SplitterForm a; } }\n"),
              std::vector<std::string>{});
    base().show();
    QWidget* first = widget("f.s.a");
    run("f.s.a.insert(new SplitterForm(), \"b\");\n");
    EXPECT_EQ(splitter().widget(0), widget("f.s.b"));
    EXPECT_EQ(splitter().widget(1), first);
    EXPECT_EQ(dynamic_cast<objects::ui::SplitterFormObject&>(*object("f.s.b")).insertIndex(), -1);
}

TEST_F(Splitters, PanesFollowTheirTabIndexesAtTheFirstSync) {
    ASSERT_EQ(run("Form f { SplitterFrame s { width = 200; height = 100; SplitterForm a { tabIndex = 2; } "
                  "SplitterForm b { tabIndex = 1; } } }\n"),
              std::vector<std::string>{});
    EXPECT_EQ(splitter().widget(0), widget("f.s.b"));
}

TEST_F(Splitters, PanesReadTheSizeTheSplitterGaveThem) {
    make(301, 100, "splitDirection = 1; splitPolicy = 0; splitPosition = 100;");
    EXPECT_EQ(run("out.report(f.s.a.width, f.s.b.width);\nf.s.a.width = 10; f.s.a.opacity = 0.5;\n"),
              std::vector<std::string>{"100 200"});
    EXPECT_EQ(widget("f.s.a")->width(), 100);
    EXPECT_EQ(widget("f.s.a")->graphicsEffect(), nullptr);
}

TEST_F(Splitters, HandleRuleCarriesColourAndThickness) {
    make(200, 100, "thumbColor = 0xFFF0F0F0; thumbSize = 5;");
    EXPECT_TRUE(sheet().contains(handleRule(QStringLiteral("background-color: #f0f0f0;height: 5px;"))))
        << sheet().toStdString();
    EXPECT_EQ(splitter().handleWidth(), 5);
    run("f.s.splitDirection = 1; f.s.thumbStyle = \"border: none;\";\n");
    EXPECT_TRUE(sheet().contains(handleRule(QStringLiteral("border: none;;width: 5px;")))) << sheet().toStdString();
    EXPECT_EQ(run("out.report(f.s.thumbStyle); f.s.thumbStyle = \"7\"; out.report(f.s.thumbStyle);\n"),
              (std::vector<std::string>{"\"border: none;\"", "7"}));
    EXPECT_TRUE(sheet().contains(handleRule(QStringLiteral("width: 5px;")))) << sheet().toStdString();
    // A transparent black colour stands for the palette's window colour.
    run("f.s.thumbStyle = 0; f.s.thumbColor = 0;\n");
    EXPECT_TRUE(sheet().contains(QStringLiteral("background-color: ") +
                                 QApplication::palette().color(QPalette::Active, QPalette::Window).name()));
}

struct EtchedCase {
    int size;
    const char* stops;
};

class SplitterEtched : public Splitters, public ::testing::WithParamInterface<EtchedCase> {};

TEST_P(SplitterEtched, GrooveStopsFollowTheHandleWidth) {
    make(200, 100, "thumbStyle = 2; thumbColor = 0xFF102030; thumbSize = " + std::to_string(GetParam().size) + ";");
    EXPECT_TRUE(sheet().contains(QString::fromLatin1(GetParam().stops))) << sheet().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SplitterEtched,
    ::testing::Values(EtchedCase{2, "y2: 1, stop: 0 #AAA, stop: 0.495 #AAA, stop: 0.505 #FFF, stop: 1 #FFF );"},
                      EtchedCase{1, "stop: 0.99 #AAA, stop: 1.01 #FFF"},
                      EtchedCase{5, "stop: 0 #102030, stop: 0.398 #102030,stop: 0.4 #AAA, stop: 0.598 #AAA, "
                                    "stop: 0.602 #FFF, stop: 0.8 #FFF stop: 0.802 #102030, stop: 1 #102030 );"},
                      EtchedCase{0, "::handle {height: 0px;}"}));

TEST_F(Splitters, GripTextureStripesLightAndDarkShades) {
    make(200, 100, "thumbStyle = 1; thumbColor = 0xFF404040;");
    const QImage grip = frame().createGripBrush().textureImage();
    ASSERT_EQ(grip.size(), QSize(8, 8));
    EXPECT_EQ(grip.pixelColor(0, 0), QColor(0xc0, 0xc0, 0xc0));
    EXPECT_EQ(grip.pixelColor(1, 1), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(grip.pixelColor(4, 0), QColor(0xc0, 0xc0, 0xc0));
    EXPECT_EQ(grip.pixelColor(1, 0), QColor(0x40, 0x40, 0x40));
    EXPECT_TRUE(sheet().contains(QStringLiteral("::handle {background-image: url("))) << sheet().toStdString();
    run("f.s.thumbColor = 0xFFA0B0C0;\n");
    EXPECT_EQ(frame().createGripBrush().textureImage().pixelColor(1, 1), QColor(0x50, 0x58, 0x60));
    EXPECT_EQ(frame().createGripBrush().textureImage().pixelColor(0, 0), QColor(0xff, 0xff, 0xff));
}

TEST_F(Splitters, AClonedFrameCarriesItsSettings) {
    make(200, 100, "splitPolicy = 0; splitPosition = 40; thumbStyle = \"border: 0\"; splitDirection = 1;");
    const Reference::Local<IJEXObject> copy = frame().clone();
    auto& clone = dynamic_cast<SplitterFrameObject&>(*copy);
    EXPECT_EQ(clone.splitPosition(), 40);
    EXPECT_EQ(qobject_cast<QSplitter*>(clone.widget())->orientation(), Qt::Horizontal);
}

} // namespace
} // namespace jex::test
