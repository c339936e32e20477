// The small members of script classes that other classes rely on: a placement value taken
// and given back as it is, a list item's selection notice, a tree view's drop flags and image
// count, the titles of frame pages, and a progress bar part copied with the widgets it guards.

#include "ui_script_support.h"

#include <jex_ui/objects/list_item_object.h>
#include <jex_ui/objects/placement_object.h>
#include <jex_ui/objects/progress_bar_object.h>
#include <jex_ui/objects/tab_form_object.h>
#include <jex_ui/objects/tool_box_form_object.h>
#include <jex_ui/objects/tree_view_object.h>

#include <jexrt/runtime/property_value_observer.h>

#include <QPixmap>

namespace jex::test {
namespace {

using namespace objects::ui;
using namespace objects::ui::constants;

class ObjectAccessors : public UiScript {};

TEST_F(ObjectAccessors, APlacementGivesBackTheValueItTook) {
    const Class& cls = Class::getClassFromSpec(context(), PlacementObject::spec());
    const Reference::Local<PlacementObject> placement = Reference::Local<PlacementObject>::make(context(), cls, symbol_t());
    PlacementInfo info;
    info.left = PlacementValueWithUnit(12, PlacementUnit::Fixed);
    info.width = PlacementValueWithUnit(50, PlacementUnit::Percent);
    placement->setPlacementInfo(info);
    EXPECT_TRUE(placement->placementInfo() == info);
    EXPECT_FALSE(placement->placementInfo() == PlacementInfo());
}

TEST_F(ObjectAccessors, AListItemSelectedAgainStillNotifies) {
    ASSERT_EQ(run("Form f { ListBox b { ListItem i; } }\n"), std::vector<std::string>{});
    auto& item = dynamic_cast<ListItemObject&>(*object("f.b")->getChild(sym(u"i")));
    item.setMonitorable();
    item.setSelected(false);
    context().pvo().reflect();
    item.setSelected(false);
    EXPECT_EQ(context().pvo().pendingKeys().count(reflect::Key(&item, sym(u"selected"))), 1u);
}

TEST_F(ObjectAccessors, ATreeViewAnswersItsDropFlagsAndCountsItsImages) {
    ASSERT_EQ(run("Form f { TreeView t { acceptDrop = DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE; } }\n"),
              std::vector<std::string>{});
    auto& tree = dynamic_cast<TreeViewObject&>(*object("f.t"));
    EXPECT_EQ(tree.acceptDrop(), DROP_STRING | DROP_MOVEMODE);
    EXPECT_EQ(static_cast<const ITreeView&>(tree).acceptDrop(), DROP_STRING | DROP_MOVEMODE);
    EXPECT_EQ(tree.getIconCount(), 0u);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    tree.setImage(3, picture);
    tree.setImage(3, picture);
    tree.setImage(7, picture);
    EXPECT_EQ(tree.getIconCount(), 2u);
}

TEST_F(ObjectAccessors, FramePagesShowTheirTitles) {
    ASSERT_EQ(run("Form f { TabFrame t { TabForm p { } } }\nf.t.p.title = \"Tab\";\n"), std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<TabFormObject&>(*object("f.t.p")).getTitle(), QStringLiteral("Tab"));
}

// A part that only copies another's.
class CopiedBar : public ProgressBarObjectBase {
public:
    explicit CopiedBar(const ProgressBarObjectBase& other) : ProgressBarObjectBase(other) {}
    ~CopiedBar() override = default;

protected:
    Reference::Local<DisplayObject> displayObject() override { return {}; }
    Actor::FinishFlag finishFlag() const override { return {}; }
};

TEST_F(ObjectAccessors, ACopiedProgressBarPartGuardsTheSameBar) {
    ASSERT_EQ(run("Form f { ProgressBar p { maximum = 10; value = 4; barColor = 0xFF00FF00; } }\n"),
              std::vector<std::string>{});
    auto& original = dynamic_cast<ProgressBarObject&>(*object("f.p"));
    auto copy = std::make_unique<CopiedBar>(original);
    EXPECT_EQ(copy->bar(), original.bar());
    EXPECT_EQ(copy->value(), 4);
    EXPECT_EQ(copy->barColor(), original.barColor());
    EXPECT_EQ(copy->barColorStyle(), original.barColorStyle());
    // The copy's end takes the shared bar with it; the original's guard reads null then.
    copy.reset();
    EXPECT_EQ(original.bar(), nullptr);
}

} // namespace
} // namespace jex::test
