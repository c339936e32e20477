// Restacking children in one pass: any run of raises and moves under a sibling leaves the
// parent's child list, and the events the children receive, as Qt's own calls one by one do.

#include "widgets_app_support.h"

#include <jex_ui/widgets/child_stacking.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::ChildStacking;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

class CountingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int zOrderChanges = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange)
            ++zOrderChanges;
        return QWidget::event(e);
    }
};

// A parent with widget children, one of them hidden, and a plain object among them.
struct Family {
    explicit Family(int count, bool shown) {
        parent.resize(200, 200);
        for (int i = 0; i < count; ++i) {
            if (i == count / 2)
                new QTimer(&parent);
            auto* child = new CountingWidget(&parent);
            child->setGeometry(i * 3, i * 2, 40, 40);
            child->setVisible(i != 1);
            children.push_back(child);
        }
        if (shown)
            parent.show();
    }
    // The children's places in the list, and each one's ZOrderChange count.
    std::string state() const {
        std::string out;
        for (QObject* child : parent.children()) {
            const auto at = std::find(children.begin(), children.end(), child);
            out += at == children.end() ? std::string("t") : std::to_string(at - children.begin());
            if (at != children.end())
                out += "(" + std::to_string((*at)->zOrderChanges) + ")";
            out += " ";
        }
        return out;
    }
    QWidget parent;
    std::vector<CountingWidget*> children;
};

struct Step {
    int widget;
    int above; // -1: a raise
};

std::vector<Step> randomSteps(std::mt19937& random, int count, int steps) {
    std::uniform_int_distribution<int> pick(0, count - 1);
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i) {
        const int widget = pick(random);
        const int above = pick(random) % 3 == 0 ? -1 : pick(random);
        out.push_back({widget, above});
    }
    return out;
}

TEST(ChildStacking, RandomMovesGiveQtsOrderAndEvents) {
    std::mt19937 random(7);
    for (const bool shown : {false, true}) {
        for (int round = 0; round < 40; ++round) {
            const int count = 1 + round % 9;
            const std::vector<Step> steps = randomSteps(random, count, 1 + round % 12);
            Family byQt(count, shown);
            Family byBatch(count, shown);
            for (const Step& step : steps) {
                if (step.above < 0)
                    byQt.children[step.widget]->raise();
                else
                    byQt.children[step.widget]->stackUnder(byQt.children[step.above]);
            }
            {
                ChildStacking stacking;
                for (const Step& step : steps) {
                    if (step.above < 0)
                        stacking.raise(byBatch.children[step.widget]);
                    else
                        stacking.stackUnder(byBatch.children[step.widget], byBatch.children[step.above]);
                }
            }
            ASSERT_EQ(byBatch.state(), byQt.state()) << "round " << round << (shown ? ", shown" : "");
        }
    }
}

// Moves among the children of two parents, and a window among them, keep each parent's order
// as Qt gives it.
TEST(ChildStacking, ChildrenOfSeveralParentsAndAWindow) {
    Family first(4, true);
    Family second(4, true);
    Family firstByQt(4, true);
    Family secondByQt(4, true);
    QWidget window;
    window.setWindowFlags(Qt::Window);
    {
        ChildStacking stacking;
        stacking.stackUnder(first.children[3], first.children[0]);
        stacking.raise(second.children[0]);
        stacking.raise(&window);
        stacking.stackUnder(first.children[1], first.children[3]);
        stacking.stackUnder(second.children[2], first.children[0]); // another parent's: nothing
    }
    firstByQt.children[3]->stackUnder(firstByQt.children[0]);
    secondByQt.children[0]->raise();
    firstByQt.children[1]->stackUnder(firstByQt.children[3]);
    EXPECT_EQ(first.state(), firstByQt.state());
    EXPECT_EQ(second.state(), secondByQt.state());
}

// Children that leave and join the parent between the moves (the list as long as before) get
// the order Qt's own calls give, and the write-back never puts a deleted child back.
TEST(ChildStacking, ChildrenLeavingAndJoiningAmidTheMovesGetQtsOrder) {
    for (const bool shown : {false, true}) {
        Family byBatch(5, shown);
        Family byQt(5, shown);
        const auto play = [shown](Family& family, auto raise, auto stackUnder) {
            stackUnder(family.children[4], family.children[0]);
            delete family.children[2];
            family.children[2] = new CountingWidget(&family.parent);
            family.children[2]->setVisible(shown);
            stackUnder(family.children[2], family.children[1]);
            raise(family.children[0]);
            delete family.children[3];
            family.children[3] = new CountingWidget(&family.parent);
            raise(family.children[1]);
        };
        {
            ChildStacking stacking;
            play(
                byBatch, [&](QWidget* w) { stacking.raise(w); },
                [&](QWidget* w, QWidget* above) { stacking.stackUnder(w, above); });
        }
        play(
            byQt, [](QWidget* w) { w->raise(); }, [](QWidget* w, QWidget* above) { w->stackUnder(above); });
        EXPECT_EQ(byBatch.state(), byQt.state()) << (shown ? "shown" : "hidden");
    }
}

} // namespace
} // namespace jex::test
