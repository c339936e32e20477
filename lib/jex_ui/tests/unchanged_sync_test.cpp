// Syncs of objects that nothing changed leave their widgets as they are, and what changes
// between them still reaches the widgets: a frame changed and changed back within one run or
// over several, changed between runs of unchanged syncs or in a nested run, and what Qt itself
// or a person changed on a widget.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace jex::test {
namespace {

// A Label and two CheckItems whose "Touch" handlers move the Label: a script selecting an item
// runs its handler as a nested run.
const char* const kForm =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  Label l { x = 10; y = 20; width = 100; height = 30; title = \"l\"; }\n"
    "  CheckBox b { x = 10; y = 100; width = 200; height = 60;\n"
    "    CheckItem i0 { x = 0; y = 0; width = 80; height = 24; function OnTouch(e) { root.f.l.x = 70; } }\n"
    "    CheckItem i1 { x = 0; y = 30; width = 80; height = 24; function OnTouch(e) { root.f.l.x = 10; } }\n"
    "  }\n"
    "}\n";

class UnchangedSyncs : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kForm), std::vector<std::string>{}); }

    // The object queued and synchronised again with nothing changed, as each run or handler that
    // touched it without a change ends, and what the passes posted delivered.
    void syncUnchanged(const char* path) {
        for (int i = 0; i < 3; ++i) {
            context().objectManager().regSync(object(path)->handleId());
            sync();
            QCoreApplication::sendPostedEvents();
        }
    }
};

// Each step is a script run, or (empty) syncs of the unchanged Label and Form.
struct FrameCase {
    const char* what;
    std::vector<const char*> steps;
    QRect frame;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class UnchangedFrames : public UnchangedSyncs, public ::testing::WithParamInterface<FrameCase> {};

// The Form's layout places its children by the frame mark the sync leaves on their widgets: a
// scale change afterwards shows whether the mark is the frame the script set last.
TEST_P(UnchangedFrames, TheWidgetAndItsLayoutMarkHoldTheLastFrame) {
    syncUnchanged("f.l");
    for (const char* step : GetParam().steps) {
        if (*step) {
            ASSERT_EQ(run(step), std::vector<std::string>{}) << step;
        } else {
            syncUnchanged("f.l");
            syncUnchanged("f");
        }
    }
    const QRect frame = GetParam().frame;
    EXPECT_EQ(widget("f.l")->geometry(), frame);
    EXPECT_EQ(widget("f.l")->property("jex_frame").toRect(), frame);
    ASSERT_EQ(run("f.horizontalScale = 2.0;\n"), std::vector<std::string>{});
    EXPECT_EQ(widget("f.l")->geometry(), QRect(frame.x() * 2, frame.y(), frame.width() * 2, frame.height()));
    syncUnchanged("f.l");
    EXPECT_EQ(widget("f.l")->geometry(), QRect(frame.x() * 2, frame.y(), frame.width() * 2, frame.height()));
}

const FrameCase kFrames[] = {
    {"moved and moved back in one run", {"f.l.x = 50; f.l.x = 10;\n"}, QRect(10, 20, 100, 30)},
    {"moved, then moved back by the next run", {"f.l.x = 50;\n", "f.l.x = 10;\n"}, QRect(10, 20, 100, 30)},
    {"moved after unchanged syncs", {"", "f.l.x = 60;\n"}, QRect(60, 20, 100, 30)},
    {"resized and back with unchanged syncs between", {"", "f.l.width = 40;\n", "", "f.l.width = 100;\n", ""},
     QRect(10, 20, 100, 30)},
    {"moved in a nested run", {"", "f.b.i0.selected = 1;\n", ""}, QRect(70, 20, 100, 30)},
    {"moved by a run, back by its nested run", {"f.l.x = 90; f.b.i1.selected = 1;\n"}, QRect(10, 20, 100, 30)},
    {"moved back by a run after a nested run moved it", {"f.b.i0.selected = 1;\n", "", "f.l.x = 10;\n"},
     QRect(10, 20, 100, 30)},
};
INSTANTIATE_TEST_SUITE_P(Frames, UnchangedFrames, ::testing::ValuesIn(kFrames));

// The Form's widget resized by Qt lays its children out again by their marks: they stay at the
// frames the script gave them, before and after unchanged syncs.
TEST_F(UnchangedSyncs, AResizeByQtKeepsTheChildrenAtTheirFrames) {
    ASSERT_EQ(run("f.l.x = 60;\n"), std::vector<std::string>{});
    syncUnchanged("f.l");
    widget("f")->resize(300, 200);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget("f.l")->geometry(), QRect(60, 20, 100, 30));
    syncUnchanged("f.l");
    syncUnchanged("f");
    widget("f")->resize(500, 400);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widget("f.l")->geometry(), QRect(60, 20, 100, 30));
}

// A person's click is the script's value, and unchanged syncs afterwards keep it on screen.
TEST_F(UnchangedSyncs, APersonsClickStaysThroughUnchangedSyncs) {
    auto* item = qobject_cast<QCheckBox*>(widget("f.b.i1"));
    ASSERT_NE(item, nullptr);
    syncUnchanged("f.b.i1");
    item->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(run("out.report(f.b.i1.selected, f.b.value, f.l.x);\n"), std::vector<std::string>{"1 1 10"});
    syncUnchanged("f.b.i1");
    syncUnchanged("f.b");
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(run("out.report(f.b.i1.selected);\n"), std::vector<std::string>{"1"});
}

} // namespace
} // namespace jex::test
