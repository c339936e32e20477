// The GroupBox: its defaults, the scroll setting it ignores, the title on one line, the title's
// place by border kind, side and alignment, the box styles' declarations, and cloning.

#include "ui_script_support.h"

#include <jex_ui/objects/group_box_object.h>
#include <jex_ui/widgets/qjex_label_object.h>

namespace jex::test {
namespace {

using objects::ui::GroupBoxObject;
using objects::ui::QJEXLabelObject;

class GroupBoxes : public UiScript {
protected:
    GroupBoxObject& box(const char* path = "f.g") { return dynamic_cast<GroupBoxObject&>(*object(path)); }
    QJEXLabelObject& title(const char* path = "f.g") { return *box(path).titleLabel(); }
    QString sheet(const char* path = "f.g") { return box(path).widget()->styleSheet(); }
    // A form with a group box of 200 x 100 that carries a title.
    void make(const std::string& settings) {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200; GroupBox g { x = 10; y = 10; width = 200; "
                      "height = 100; title = \"Title\"; " +
                      settings + " } }\n"),
                  std::vector<std::string>{});
    }
};

TEST_F(GroupBoxes, NewBoxReadsItsDefaultsAndIgnoresScroll) {
    EXPECT_EQ(run("Form f { GroupBox g; }\nout.report(f.g.boxStyle, f.g.titleAlign, f.g.titlePosition, "
                  "f.g.titlePlacement, f.g.scroll, f.g.title);\nf.g.scroll = 3; out.report(f.g.scroll);\n"
                  "out.report(GroupBox.GROUPBOX_ROUND, GroupBox.GROUPBOX_RIGHTSIDE, GroupBox.GROUPBOX_ONBORDER);\n"),
              (std::vector<std::string>{"0 1 1 0 1 \"\"", "1", "1 4 2"}));
    // No title: the label collapses and no room is made for it.
    EXPECT_EQ(title().geometry(), QRect(0, 0, 0, 0));
    EXPECT_FALSE(sheet().contains(QStringLiteral("margin-top")));
    EXPECT_EQ(run("f.g.boxStyle = 4;\n").front().substr(0, 2), "! ");
}

TEST_F(GroupBoxes, TitleShowsOnOneLineAndKeepsItsText) {
    EXPECT_EQ(run("Form f { GroupBox g { width = 100; height = 60; title = \"A\\nB\"; } }\nout.report(f.g.title);\n"),
              std::vector<std::string>{"\"A\nB\""});
    EXPECT_EQ(title().text(), QStringLiteral("AB"));
}

TEST_F(GroupBoxes, RoundStyleAddsTheScaledRadius) {
    make("boxStyle = 1;");
    EXPECT_TRUE(sheet().contains(QStringLiteral("border-radius:8px;"))) << sheet().toStdString();
    // The title starts 14 pixels from the corner instead of 6.
    EXPECT_EQ(title().geometry().left(), 14);
    run("f.horizontalScale = 2;\n");
    EXPECT_TRUE(sheet().contains(QStringLiteral("border-radius:16px;"))) << sheet().toStdString();
}

TEST_F(GroupBoxes, EtchedBorderPutsTheTitleOnItAndSunkenAboveIt) {
    make("");
    const int h = title().height();
    EXPECT_EQ(title().geometry().topLeft(), QPoint(6, 0));
    EXPECT_TRUE(title().fillsBackground());
    EXPECT_TRUE(title().styleSheet().contains(QStringLiteral("background-color: "))) << title().styleSheet().toStdString();
    // BORDER_SUNKEN: above the line, with no background, and a band of the title's height plus one.
    run("f.g.border = 0;\n");
    EXPECT_FALSE(title().fillsBackground());
    EXPECT_FALSE(title().styleSheet().contains(QStringLiteral("background")));
    EXPECT_TRUE(sheet().contains(QStringLiteral("margin-top:%1px;").arg(h + 1))) << sheet().toStdString();
    EXPECT_FALSE(sheet().contains(QStringLiteral("padding-top:")));
    // Outside whatever the border when asked for.
    run("f.g.border = 2; f.g.titlePlacement = 1;\n");
    EXPECT_FALSE(title().fillsBackground());
}

// Where the title lands for each side and alignment of a 200 x 100 box: rotation, which
// edge of the label is fixed, and where.
struct Placement {
    const char* settings;
    double rotation;
    char edge; // l, r, t, b
    int at;
};

class GroupBoxPlacement : public GroupBoxes, public ::testing::WithParamInterface<Placement> {};

TEST_P(GroupBoxPlacement, TitleSitsAtItsSideAndEnd) {
    make(GetParam().settings);
    const QRect r = title().geometry();
    EXPECT_DOUBLE_EQ(title().rotation(), GetParam().rotation);
    const int edge = GetParam().edge == 'l' ? r.left() : GetParam().edge == 'r' ? r.right()
                     : GetParam().edge == 't' ? r.top() : r.bottom();
    EXPECT_EQ(edge, GetParam().at) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

INSTANTIATE_TEST_SUITE_P(
    SidesAndEnds, GroupBoxPlacement,
    ::testing::Values(Placement{"titleAlign = 3;", 0, 'r', 199 - 6}, Placement{"titlePosition = 3;", 0, 'b', 99},
                      Placement{"titlePosition = 4;", 90, 't', 6}, Placement{"titlePosition = 4; titleAlign = 3;", 90, 'b', 99 - 6},
                      Placement{"titlePosition = 2;", -90, 'b', 99 - 6}, Placement{"titlePosition = 2; titleAlign = 3;", -90, 't', 6},
                      // A vertical line carries the title on its left side, turned.
                      Placement{"boxStyle = 3;", -90, 'b', 99 - 6}));

TEST_F(GroupBoxes, LineStylesMoveOneSideToTheMiddle) {
    make("boxStyle = 2; titlePosition = 2;");
    // The etched border is 2 wide: the line's margin is 50 - 1.
    EXPECT_TRUE(sheet().contains(QStringLiteral("margin-top: 49px; border-left: none; border-right: none; "
                                                "border-bottom: none; border-radius: 0;")))
        << sheet().toStdString();
    EXPECT_DOUBLE_EQ(title().rotation(), 0);
    make("boxStyle = 3; titlePosition = 4;");
    EXPECT_TRUE(sheet().contains(QStringLiteral("margin-right: 99px;"))) << sheet().toStdString();
}

TEST_F(GroupBoxes, CloneCarriesTheTitleSettings) {
    make("titlePosition = 3; titleAlign = 2; boxStyle = 1;");
    const Reference::Local<IJEXObject> copy = box().clone();
    auto& clone = dynamic_cast<GroupBoxObject&>(*copy);
    EXPECT_EQ(clone.title(), QStringLiteral("Title"));
    EXPECT_EQ(std::vector<std::int64_t>({clone.titlePosition(), clone.titleAlign(), clone.boxStyle()}),
              std::vector<std::int64_t>({3, 2, 1}));
}

} // namespace
} // namespace jex::test
