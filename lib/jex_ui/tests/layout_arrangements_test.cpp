// The arrangements of a layout container: children placed by their placements, in a row or
// a column with spacings, alignments and percentage shares, docked to the sides, in lines
// that wrap, stacked over the area, and a container whose width follows its content.

#include "ui_script_support.h"

#include <jex_ui/objects/layout_container_object.h>

#include <QMargins>
#include <QRect>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>
#include <utility>

namespace jex::test {
namespace {

using objects::ui::LayoutContainerObject;
using objects::ui::PlacementInfo;
using objects::ui::PlacementValueWithUnit;

// Placement texts by property name, as scripts give them.
PlacementInfo placed(std::initializer_list<std::pair<const char*, const char16_t*>> values) {
    PlacementInfo info;
    for (const auto& [name, text] : values) {
        const std::string n(name);
        PlacementValueWithUnit& v = n == "left"               ? info.left
                                    : n == "right"            ? info.right
                                    : n == "horizontalCenter" ? info.horizontalCenter
                                    : n == "width"            ? info.width
                                    : n == "minWidth"         ? info.minWidth
                                    : n == "maxWidth"         ? info.maxWidth
                                    : n == "top"              ? info.top
                                    : n == "bottom"           ? info.bottom
                                    : n == "verticalCenter"   ? info.verticalCenter
                                    : n == "height"           ? info.height
                                    : n == "minHeight"        ? info.minHeight
                                                              : info.maxHeight;
        v.fromString(string_t(text));
    }
    return info;
}

// The container "f" (300 x 100) inside a form, with the labels a, b and c (50 x 20 at 0, 0).
class Arrangements : public UiScript {
protected:
    void make(const std::string& settings) {
        run("Form outer { x = 0; y = 0; width = 600; height = 400;\n"
            "  Form f { x = 0; y = 0; width = 300; height = 100; " +
            settings +
            "\n"
            "    Label a { width = 50; height = 20; }\n"
            "    Label b { width = 50; height = 20; }\n"
            "    Label c { width = 50; height = 20; }\n"
            "  }\n"
            "}\n");
        ASSERT_TRUE(lines.empty()) << lines.front();
    }
    // Until the Margin class exists scripts cannot give a padding in a class body.
    void pad(const char* path, int left, int top) {
        dynamic_cast<LayoutContainerObject&>(*object(path)).setPadding(QMargins(left, top, left, top));
    }
    void place(const char* child, const PlacementInfo& info) {
        object((std::string("outer.f.") + child).c_str())->setPlacement(info);
    }
    QRect frame(const char* child) { return object((std::string("outer.f.") + child).c_str())->frame(); }
    // Two sync passes: the children's changes ask for a layout that the second pass runs.
    void settle() {
        sync();
        sync();
        sync();
    }
};

TEST_F(Arrangements, StandardPlacesByPlacementShiftedByThePadding) {
    make("");
    pad("outer.f", 5, 0);
    place("a", placed({{"left", u"10"}}));
    place("b", placed({{"width", u"70"}}));
    place("c", placed({{"left", u"10"}, {"right", u"10"}, {"maxWidth", u"100"}, {"top", u"2"}}));
    settle();
    EXPECT_EQ(frame("a").left(), 15);
    // Only a width: the script's left edge stays, unshifted.
    EXPECT_EQ(frame("b"), QRect(0, 0, 70, 20));
    // Both edges in 290 (300 less the padding): the span 10..279 shrunk to 100 about its middle.
    EXPECT_EQ(frame("c").left(), 5 + 10 + 84);
    EXPECT_EQ(frame("c").width(), 101);
    EXPECT_EQ(frame("c").top(), 2);
}

TEST_F(Arrangements, StandardCentresAndPercentages) {
    make("");
    place("a", placed({{"horizontalCenter", u"0"}, {"width", u"100"}}));
    place("b", placed({{"width", u"50%"}, {"right", u"0"}, {"bottom", u"0"}}));
    settle();
    EXPECT_EQ(frame("a").left(), 100);
    EXPECT_EQ(frame("b"), QRect(150, 80, 150, 20));
    // A child whose placement gives nothing keeps its frame.
    EXPECT_EQ(frame("c"), QRect(0, 0, 50, 20));
}

TEST_F(Arrangements, HorizontalRowAlignedRight) {
    make("childLayout = 1; horizontalSpacing = 10; horizontalAlign = 3;");
    settle();
    EXPECT_EQ(frame("a").left(), 130);
    EXPECT_EQ(frame("b").left(), 190);
    EXPECT_EQ(frame("c").left(), 250);
}

TEST_F(Arrangements, HorizontalPercentageTakesItsShareOfWhatIsLeft) {
    make("childLayout = 1; verticalAlign = 2;");
    place("a", placed({{"width", u"100"}, {"height", u"30"}}));
    place("b", placed({{"width", u"50%"}}));
    place("c", placed({{"width", u"50"}, {"top", u"7"}}));
    settle();
    EXPECT_EQ(frame("a"), QRect(0, 35, 100, 30));
    EXPECT_EQ(frame("b").left(), 100);
    EXPECT_EQ(frame("b").width(), 75); // half of the 150 that a and c leave
    // A top of its own keeps the placement's top.
    EXPECT_EQ(frame("c"), QRect(175, 7, 50, 20));
}

TEST_F(Arrangements, APercentageBelowItsMinimumKeepsTheMinimum) {
    make("childLayout = 1;");
    place("a", placed({{"width", u"10%"}, {"minWidth", u"200"}}));
    place("b", placed({{"width", u"50%"}}));
    place("c", placed({{"width", u"50%"}}));
    settle();
    EXPECT_EQ(frame("a").width(), 200);
    EXPECT_EQ(frame("b"), QRect(200, 0, 50, 20));
    EXPECT_EQ(frame("c"), QRect(250, 0, 50, 20));
}

TEST_F(Arrangements, VerticalColumnWithSpacingAndCentredCross) {
    make("childLayout = 2; verticalSpacing = 5; horizontalAlign = 2;");
    settle();
    EXPECT_EQ(frame("a"), QRect(125, 0, 50, 20));
    EXPECT_EQ(frame("b"), QRect(125, 25, 50, 20));
    EXPECT_EQ(frame("c"), QRect(125, 50, 50, 20));
}

TEST_F(Arrangements, DockedChildrenTakeTheirSidesFirst) {
    make("childLayout = 1; verticalSpacing = 4;");
    place("a", placed({{"top", u"fixed"}, {"height", u"20"}, {"width", u"300"}}));
    place("b", placed({{"left", u"fixed"}}));
    settle();
    EXPECT_EQ(frame("a"), QRect(0, 0, 300, 20));
    // Below the top child and its spacing, against the left side.
    EXPECT_EQ(frame("b"), QRect(0, 24, 50, 20));
    // The row starts right of the left child.
    EXPECT_EQ(frame("c"), QRect(50, 24, 50, 20));
}

TEST_F(Arrangements, FlowWrapsAndAStarFillsTheLine) {
    run("Form outer { x = 0; y = 0; width = 600; height = 400;\n"
        "  Form f { x = 0; y = 0; width = 100; height = 100; childLayout = 7; verticalSpacing = 3;\n"
        "    Label a { width = 40; height = 20; }\n"
        "    Label b { width = 40; height = 25; }\n"
        "    Label c { width = 40; height = 20; }\n"
        "    Label d { width = 10; height = 20; }\n"
        "  }\n"
        "}\n");
    place("d", placed({{"width", u"*"}}));
    settle();
    EXPECT_EQ(frame("a").topLeft(), QPoint(0, 0));
    EXPECT_EQ(frame("b").topLeft(), QPoint(40, 0));
    EXPECT_EQ(frame("c").topLeft(), QPoint(0, 28));
    EXPECT_EQ(frame("d"), QRect(40, 28, 60, 20));
}

TEST_F(Arrangements, StackFillsTheArea) {
    make("childLayout = 6;");
    pad("outer.f", 4, 0);
    settle();
    for (const char* child : {"a", "b", "c"})
        EXPECT_EQ(frame(child), QRect(4, 0, 292, 100)) << child;
}

TEST_F(Arrangements, AContainerWithAStarWidthIsAsWideAsItsContent) {
    run("Form outer { x = 0; y = 0; width = 600; height = 400; childLayout = 1;\n"
        "  Form f { x = 0; y = 0; width = 10; height = 100; childLayout = 1; horizontalSpacing = 5;\n"
        "    Label a { width = 50; height = 20; }\n"
        "    Label b { width = 60; height = 20; }\n"
        "  }\n"
        "  Label after { width = 30; height = 20; }\n"
        "}\n");
    pad("outer.f", 3, 0);
    object("outer.f")->setPlacement(placed({{"width", u"*"}}));
    settle();
    EXPECT_EQ(object("outer.f")->frame().width(), 3 + 50 + 5 + 60 + 3);
    EXPECT_EQ(object("outer.after")->frame().left(), 121);
    EXPECT_EQ(frame("b").left(), 3 + 55);
    // The widgets follow the frames.
    EXPECT_EQ(widget("outer.f.b")->geometry().left(), 58);
}

TEST_F(Arrangements, GridRowsNumberThemselvesAndChildrenSitAtTheirCellsCorner) {
    make("childLayout = 3;");
    settle();
    EXPECT_EQ(frame("a"), QRect(0, 0, 50, 20));
    EXPECT_EQ(frame("b"), QRect(0, 33, 50, 20));
    EXPECT_EQ(frame("c"), QRect(0, 66, 50, 20));
}

TEST_F(Arrangements, GridPlacementsAreCellIndices) {
    make("childLayout = 3;");
    place("a", placed({{"left", u"1"}, {"right", u"2"}, {"top", u"3"}, {"minHeight", u"10"}}));
    settle();
    // Rows 0 to 2 have no cells and share what rows 3 to 5 leave: 17, 17, 16, then 10, 20, 20.
    EXPECT_EQ(frame("a"), QRect(100, 50, 200, 10));
    EXPECT_EQ(frame("b"), QRect(0, 60, 50, 20));
    EXPECT_EQ(frame("c"), QRect(0, 80, 50, 20));
}

// A flexible column takes what a fixed one leaves, or the average minimum and then grows in
// proportion with it.
TEST_F(Arrangements, GridColumnsShareTheWidthWithinTheirLimits) {
    make("childLayout = 3;");
    place("a", placed({{"left", u"0"}, {"top", u"0"}, {"minWidth", u"100"}}));
    place("b", placed({{"left", u"1"}, {"top", u"0"}}));
    place("c", placed({{"left", u"0"}, {"top", u"1"}}));
    run("outer.f.width = 150;\n");
    settle();
    EXPECT_EQ(frame("a").width(), 100);
    EXPECT_EQ(frame("b"), QRect(100, 0, 50, 50));
    run("outer.f.width = 300;\n");
    settle();
    EXPECT_EQ(frame("a").width(), 150);
    EXPECT_EQ(frame("b").left(), 150);
    EXPECT_EQ(frame("b").width(), 150);
}

TEST_F(Arrangements, AGridRowSpreadsItsChildrenOverTheColumns) {
    run("Form outer { x = 0; y = 0; width = 600; height = 400;\n"
        "  Form f { x = 0; y = 0; width = 300; height = 100; childLayout = 3;\n"
        "    Form r { childLayout = 4;\n"
        "      Label a { width = 50; height = 20; }\n"
        "      Label b { width = 50; height = 20; }\n"
        "      Label c { width = 50; height = 20; }\n"
        "    }\n"
        "  }\n"
        "}\n");
    settle();
    EXPECT_EQ(object("outer.f.r")->frame(), QRect(0, 0, 300, 100));
    EXPECT_EQ(object("outer.f.r.a")->frame(), QRect(0, 0, 50, 20));
    EXPECT_EQ(object("outer.f.r.b")->frame(), QRect(100, 0, 50, 20));
    EXPECT_EQ(object("outer.f.r.c")->frame(), QRect(200, 0, 50, 20));
}

// The cases of each arrangement with the container's width: where the children land.
struct ArrangementCase {
    const char* settings;
    int width;
    std::vector<std::pair<const char*, PlacementInfo>> placements;
    // child, left, width (-1: not checked), top (-1: not checked)
    std::vector<std::tuple<const char*, int, int, int>> expected;
};

TEST_F(Arrangements, TableOfCases) {
    const ArrangementCase cases[] = {
        {"", 200, {{"a", placed({{"left", u"10"}, {"right", u"10"}})}}, {{"a", 10, 180, -1}}},
        // The span 10..189 shrunk to 100 about its middle: 49..149.
        {"", 200, {{"a", placed({{"left", u"10"}, {"right", u"10"}, {"maxWidth", u"100"}})}}, {{"a", 49, 101, -1}}},
        {"", 301, {{"a", placed({{"horizontalCenter", u"0"}, {"width", u"100"}})}}, {{"a", 100, 100, -1}}},
        {"childLayout = 1; horizontalSpacing = 10; horizontalAlign = 3;", 300, {},
         {{"a", 130, 50, -1}, {"b", 190, 50, -1}, {"c", 250, 50, -1}}},
        {"childLayout = 7;", 100,
         {{"a", placed({{"width", u"40"}})}, {"b", placed({{"width", u"40"}})}, {"c", placed({{"width", u"40"}})}},
         {{"a", 0, 40, 0}, {"b", 40, 40, 0}, {"c", 0, 40, 20}}},
        {"childLayout = 1; verticalSpacing = 4;", 300,
         {{"a", placed({{"top", u"fixed"}, {"height", u"20"}})}, {"b", placed({{"left", u"fixed"}})}},
         {{"a", -1, -1, 0}, {"b", 0, 50, 24}}},
        {"childLayout = 3;", 150,
         {{"a", placed({{"left", u"0"}, {"top", u"0"}, {"minWidth", u"100"}})},
          {"b", placed({{"left", u"1"}, {"top", u"0"}})}},
         {{"a", 0, 100, 0}, {"b", 100, 50, 0}}},
        {"childLayout = 3;", 300,
         {{"a", placed({{"left", u"0"}, {"top", u"0"}, {"minWidth", u"100"}})},
          {"b", placed({{"left", u"1"}, {"top", u"0"}})}},
         {{"a", 0, 150, 0}, {"b", 150, 150, 0}}},
        {"childLayout = 3;", 300,
         {{"a", placed({{"left", u"0"}, {"top", u"0"}, {"minWidth", u"100"}})},
          {"b", placed({{"left", u"1"}, {"top", u"0"}, {"minWidth", u"50"}})}},
         {{"a", 0, 200, 0}, {"b", 200, 100, 0}}},
    };
    for (const ArrangementCase& c : cases) {
        make(c.settings);
        run("outer.f.width = " + std::to_string(c.width) + ";\n");
        for (const auto& [child, info] : c.placements)
            place(child, info);
        settle();
        for (const auto& [child, left, width, top] : c.expected) {
            const QRect at = frame(child);
            const std::string where = std::string(c.settings) + " in " + std::to_string(c.width) + ": " + child;
            if (left >= 0) {
                EXPECT_EQ(at.left(), left) << where;
            }
            if (width >= 0) {
                EXPECT_EQ(at.width(), width) << where;
            }
            if (top >= 0) {
                EXPECT_EQ(at.top(), top) << where;
            }
        }
        run("outer.delete();\n");
    }
}

// A huge cell index is capped: the grid stays small and the child still gets a cell.
TEST_F(Arrangements, AHugeGridIndexIsCapped) {
    make("childLayout = 3;");
    place("a", placed({{"left", u"1000000000"}, {"top", u"1000000000"}}));
    place("b", placed({{"left", u"0"}, {"top", u"0"}}));
    settle();
    EXPECT_EQ(frame("b").topLeft(), QPoint(0, 0));
    EXPECT_GE(frame("a").left(), 0);
    EXPECT_LE(frame("a").right(), 300);
}

} // namespace
} // namespace jex::test
