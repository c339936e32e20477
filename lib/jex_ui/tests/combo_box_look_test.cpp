// How a ComboBox looks: an editable box has an editor's background (a disabled one the disabled
// palette's), a list-only one a button's face (a light gradient under the fusion look, grey
// otherwise), chosen colours stay when the kind changes; under the fusion look the rows are
// drawn by the style and a list-only box's open list hangs from its lower edge, as wide as the
// box and as high as its visible rows. Its own program, since the look is the whole
// application's.

#include "editor_form_support.h"

#include <jex_ui/objects/combo_box_object.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPalette>

namespace jex::test {
namespace {

using objects::ui::ComboBoxObject;
using objects::ui::QJEXComboBox;
using objects::ui::QJEXComboItemDelegate;

class ComboBoxLook : public EditorForm {
protected:
    void make(const char16_t* look) {
        context().appContext().styleManager().setStyle(sym(look));
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox u { x = 10; y = 200; width = 200; height = 24; }\n"
                      "  ComboBox c { x = 10; y = 10; width = 180; height = 24;\n"
                      "    function OnGetFocus(e) { root.out.report(\"get focus\"); }\n"
                      "    function OnLostFocus(e) { root.out.report(\"lost focus\"); }\n"
                      "    ComboItem apple { title = \"Apple\"; } ComboItem banana { title = \"Banana\"; }\n"
                      "    ComboItem cherry { title = \"Cherry\"; } ComboItem damson { title = \"Damson\"; }\n"
                      "    ComboItem elder { title = \"Elder\"; }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
    }
    ComboBoxObject& box() { return dynamic_cast<ComboBoxObject&>(*object("f.c")); }
    QJEXComboBox& combo() { return *box().comboBox(); }
    QWidget& list() { return *combo().view()->parentWidget(); }
};

// The gradient's stops, or the solid colour as one stop.
QGradientStops stopsOf(const QBrush& brush) {
    if (const QGradient* gradient = brush.gradient())
        return gradient->stops();
    return {{0.0, brush.color()}};
}

const QGradientStops kFusionFace{{0.0, QColor(254, 254, 254)}, {1.0, QColor(239, 237, 235)}};

TEST_F(ComboBoxLook, UnderFusionAListOnlyBoxHasTheButtonFace) {
    make(u"default");
    EXPECT_EQ(stopsOf(box().bgBrush()), (QGradientStops{{0.0, QGuiApplication::palette().color(QPalette::Base)}}));
    run("f.c.editable = false;\n");
    EXPECT_EQ(stopsOf(box().bgBrush()), kFusionFace);
    EXPECT_EQ(stopsOf(box().inactiveBgBrush()), kFusionFace);
    const QString sheet = combo().styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 #fffefefe, stop:1 #ffefedeb)")))
        << sheet.toStdString();
    run("f.c.editable = true;\n");
    EXPECT_EQ(stopsOf(box().bgBrush()), (QGradientStops{{0.0, QGuiApplication::palette().color(QPalette::Base)}}));
}

// A fresh editable box has the same standard backgrounds as one switched back to editable: its
// disabled field takes the disabled palette's colour through its sheet.
TEST_F(ComboBoxLook, AFreshEditableBoxHasTheStandardInactiveBackground) {
    make(u"default");
    const QColor disabled = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window);
    const QString fresh = combo().styleSheet();
    EXPECT_EQ(stopsOf(box().inactiveBgBrush()), (QGradientStops{{0.0, disabled}}));
    EXPECT_TRUE(fresh.contains(QStringLiteral(":disabled {background-color: ") + disabled.name(QColor::HexArgb)))
        << fresh.toStdString();
    run("f.c.editable = false; f.c.editable = true;\n");
    EXPECT_EQ(combo().styleSheet(), fresh);
}

TEST_F(ComboBoxLook, WithoutFusionAListOnlyBoxIsGreyAndAChosenColourStays) {
    make(u"classic");
    run("f.c.editable = false;\n");
    EXPECT_EQ(stopsOf(box().bgBrush()), (QGradientStops{{0.0, QColor(0xE1, 0xE1, 0xE1)}}));
    EXPECT_EQ(stopsOf(box().inactiveBgBrush()), (QGradientStops{{0.0, QColor(0xCC, 0xCC, 0xCC)}}));
    run("f.c.bgColor = 0xFF00FF00; f.c.editable = true; f.c.editable = false;\n");
    EXPECT_EQ(stopsOf(box().bgBrush()), (QGradientStops{{0.0, QColor(0, 255, 0)}}));
    EXPECT_EQ(stopsOf(box().inactiveBgBrush()), (QGradientStops{{0.0, QColor(0xCC, 0xCC, 0xCC)}}));
}

TEST_F(ComboBoxLook, TheFusionLookDrawsTheRowsThroughTheStyle) {
    make(u"default");
    EXPECT_NE(qobject_cast<QJEXComboItemDelegate*>(combo().itemDelegate()), nullptr);
}

TEST_F(ComboBoxLook, OtherLooksKeepTheBoxsOwnRows) {
    make(u"classic");
    EXPECT_EQ(qobject_cast<QJEXComboItemDelegate*>(combo().itemDelegate()), nullptr);
}

struct ListSizeCase {
    const char* name;
    int maxVisible;
    int rows;
};

class ComboBoxListSize : public ComboBoxLook, public ::testing::WithParamInterface<ListSizeCase> {};

TEST_P(ComboBoxListSize, AListOnlyBoxsListHangsFromItsLowerEdgeAsWideAsTheBox) {
    make(u"default");
    run("f.c.editable = false; f.c.maxVisibleItems = " + std::to_string(GetParam().maxVisible) +
        "; f.c.listIndex = 4;\n");
    focusOn("f.c");
    lines.clear();
    run("f.c.show();\n");
    QCoreApplication::processEvents();
    ASSERT_TRUE(list().isVisible());
    const int row = combo().view()->sizeHintForRow(0);
    EXPECT_EQ(list().width(), combo().width());
    EXPECT_EQ(list().height(), row * GetParam().rows + 3);
    EXPECT_EQ(list().geometry().top(), combo().mapToGlobal(QPoint(0, combo().height())).y());
    const QRect current = combo().view()->visualRect(combo().view()->currentIndex());
    EXPECT_TRUE(combo().view()->viewport()->rect().contains(current)) << "the current entry is in view";
    EXPECT_EQ(lines, std::vector<std::string>{}) << "opening the list raises no focus events";
    combo().hidePopup();
}

const ListSizeCase kListSizes[] = {
    {"FewerThanTheEntries", 3, 3},
    {"MoreThanTheEntries", 10, 5},
    {"NoneMeansOneRow", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(MaxVisibleItems, ComboBoxListSize, ::testing::ValuesIn(kListSizes),
                         [](const ::testing::TestParamInfo<ListSizeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
