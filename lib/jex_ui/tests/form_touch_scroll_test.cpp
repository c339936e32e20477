// Kinetic touch scrolling of Forms, driven by the scroller's own events: the prepare step says
// what may move (only the outermost Form under the finger answers, over its own travel and that
// of the Forms inside it), and the first move chooses the one Form that takes every move.

#include "ui_script_support.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>

namespace jex::test {
namespace {

class FormTouchScroll : public UiScript {
protected:
    // Shown and laid out: the bars show once the scroll areas have their sizes.
    void show() {
        base().show();
        QCoreApplication::processEvents();
    }
    QScrollArea* area(const char* path) { return qobject_cast<QScrollArea*>(widget(path)); }
    QScrollBar* bar(const char* path) { return area(path)->verticalScrollBar(); }
    // The scroller's question, as it asks it.
    bool prepare(const char* path, QScrollPrepareEvent* answer) {
        QCoreApplication::sendEvent(area(path), answer);
        return answer->isAccepted();
    }
    void scrollTo(const char* path, QPointF pos, QScrollEvent::ScrollState state) {
        QScrollEvent event(pos, QPointF(), state);
        QCoreApplication::sendEvent(area(path), &event);
    }
};

TEST_F(FormTouchScroll, ATallFormScrollsAlongItsBarAndLocksTheOtherAxis) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100;\n"
                  "  Label big { x = 0; y = 0; width = 50; height = 2000; } }\n"),
              std::vector<std::string>{});
    show();
    bar("f")->setValue(500);
    ASSERT_TRUE(bar("f")->isVisible());
    QScrollPrepareEvent ask(QPointF(20, 20));
    ASSERT_TRUE(prepare("f", &ask));
    const QScrollBar* across = area("f")->horizontalScrollBar();
    const int x = across->value();
    EXPECT_EQ(ask.contentPos(), QPointF(x, 500));
    EXPECT_EQ(ask.contentPosRange(), QRectF(0, 0, across->maximum(), bar("f")->maximum()));
    EXPECT_EQ(ask.viewportSize(), QSizeF(area("f")->viewport()->size()));
    scrollTo("f", QPointF(x, 530), QScrollEvent::ScrollStarted);
    EXPECT_EQ(bar("f")->value(), 530);
    // 12 pixels across a 40-pixel drag stay on the axis; the fraction is dropped.
    scrollTo("f", QPointF(x + 12, 570.6), QScrollEvent::ScrollUpdated);
    EXPECT_EQ(bar("f")->value(), 570);
    EXPECT_EQ(across->value(), x);
    scrollTo("f", QPointF(x + 12, 572.0), QScrollEvent::ScrollFinished);
    EXPECT_EQ(bar("f")->value(), 571) << "each move is measured from the untruncated position";
}

TEST_F(FormTouchScroll, AFormWithNothingToScrollRefuses) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; Label l { x = 0; y = 0; } }\n"),
              std::vector<std::string>{});
    show();
    QScrollPrepareEvent ask(QPointF(20, 20));
    EXPECT_FALSE(prepare("f", &ask));
}

// Two Forms that both scroll vertically, the inner one under the finger at (20, 120) from the
// outer Form's top to its end.
class NestedForms : public FormTouchScroll {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form o { x = 0; y = 0; width = 200; height = 200;\n"
                      "  Form i { x = 0; y = 100; width = 150; height = 150;\n"
                      "    Label inner { x = 0; y = 0; width = 100; height = 1000; } }\n"
                      "  Label tall { x = 160; y = 0; width = 20; height = 300; } }\n"),
                      std::vector<std::string>{});
        show();
        bar("o")->setValue(0);
        bar("o.i")->setValue(100);
    }
    // Prepares at (20, 20), then one drag down the content by 40 pixels in two moves.
    void dragDown() {
        QScrollPrepareEvent ask(QPointF(20, 120));
        ASSERT_TRUE(prepare("o", &ask));
        const double from = ask.contentPos().y();
        scrollTo("o", QPointF(0, from + 25), QScrollEvent::ScrollStarted);
        scrollTo("o", QPointF(0, from + 40), QScrollEvent::ScrollFinished);
    }
};

TEST_F(NestedForms, TheInnerFormsPrepareAnswersYesAndChangesNothing) {
    QScrollPrepareEvent ask(QPointF(20, 20));
    ask.setContentPos(QPointF(1, 2));
    ask.setContentPosRange(QRectF(3, 4, 5, 6));
    ask.setViewportSize(QSizeF(7, 8));
    ASSERT_TRUE(prepare("o.i", &ask));
    EXPECT_EQ(ask.contentPos(), QPointF(1, 2));
    EXPECT_EQ(ask.contentPosRange(), QRectF(3, 4, 5, 6));
    EXPECT_EQ(ask.viewportSize(), QSizeF(7, 8));
}

TEST_F(NestedForms, TheOuterRangeTakesInTheInnerFormsTravel) {
    QScrollPrepareEvent ask(QPointF(20, 120));
    ASSERT_TRUE(prepare("o", &ask));
    const QScrollBar* inner = bar("o.i");
    EXPECT_EQ(ask.contentPosRange().top(), inner->minimum() - inner->value());
    EXPECT_EQ(ask.contentPosRange().bottom(), bar("o")->maximum() + inner->maximum() - inner->value());
}

TEST_F(NestedForms, TheOuterFormTakesTheDragWhileItCanMove) {
    dragDown();
    EXPECT_EQ(bar("o")->value(), 40);
    EXPECT_EQ(bar("o.i")->value(), 100);
}

TEST_F(NestedForms, AtItsEndTheInnerFormTakesTheDrag) {
    bar("o")->setValue(bar("o")->maximum());
    const int outer = bar("o")->value();
    ASSERT_GT(outer, 0);
    dragDown();
    EXPECT_EQ(bar("o")->value(), outer);
    EXPECT_EQ(bar("o.i")->value(), 140);
}

// A nested Form that flicks or swipes keeps the finger for its gestures.
TEST_F(NestedForms, AnInnerGestureFormKeepsTheFinger) {
    run("o.i.useGesture = Form.GESTURE_FLICK;\n");
    QScrollPrepareEvent ask(QPointF(20, 120));
    ask.setContentPosRange(QRectF(3, 4, 5, 6));
    ASSERT_TRUE(prepare("o", &ask));
    EXPECT_EQ(ask.contentPosRange(), QRectF(3, 4, 5, 6));
}

} // namespace
} // namespace jex::test
