// On an X server of the test's own: ALIGN_LEFT and ALIGN_RIGHT are the edges of the box whatever
// the direction of the text, on every road that aligns text: an Arabic or a Hebrew word aligned
// left shows its ink at the box's left edge, aligned right at its right edge, in a Label, a
// TextBox, a ComboBox's edit line, a Button, a FlexView's label and text cells and the text
// cell's open editor, as a Latin word does.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QHash>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace jex::test {
namespace {

const char* const kWords[] = {"\u0645\u0628\u064a\u0639\u0627\u062a", "\u05e9\u05dc\u05d5\u05dd", "Sales"};

struct Case {
    const char* name;
    const char* control; // the declaration of "c" in the form, 300 pixels wide at (10, 10); %s is
                         // the alignment, the text is given after
    const char* give;    // what the script does to give it the text "w"
    int align;           // 1 ALIGN_LEFT, 3 ALIGN_RIGHT
    bool edited = false; // the FlexView's cell shown in its open editor (F2)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

class RightToLeftAlignment : public UiScript, public ::testing::WithParamInterface<std::tuple<Case, const char*>> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }

    static bool differs(QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 80;
    }

    // The first and last column of the area that holds ink: pixels other than the area's ground
    // (its commonest colour), so that a selected text counts with its highlight.
    static std::pair<int, int> inkExtent(const QImage& shot) {
        QHash<QRgb, int> counts;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                ++counts[shot.pixel(x, y)];
        QRgb ground = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(ground))
                ground = it.key();
        int first = -1, last = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (differs(shot.pixel(x, y), ground)) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }

    // The box of the text on the screen: the control's widget (a combo box's edit line), the
    // FlexView's first cell or that cell's editor.
    QRect box() {
        if (auto* view = dynamic_cast<objects::ui::FlexViewObject*>(object("f.c"))) {
            if (std::get<0>(GetParam()).edited) {
                auto& item = dynamic_cast<objects::ui::FlexTextBoxObject&>(*view->findRecord()->getChild(symbol_t(string_t(u"t"))));
                QWidget* editor = item.editWindow();
                return editor ? QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size()).adjusted(3, 2, -3, -2) : QRect();
            }
            QWidget* port = view->view()->viewport();
            return QRect(port->mapToGlobal(QPoint(40, 20)), QSize(300, 20)).adjusted(3, 2, -3, -2);
        }
        QWidget* own = widget("f.c");
        if (auto* box = qobject_cast<QComboBox*>(own))
            own = box->lineEdit();
        return QRect(own->mapToGlobal(QPoint(0, 0)), own->size()).adjusted(6, 6, -6, -6);
    }
};

TEST_P(RightToLeftAlignment, TheWordStandsAtTheEdgeItIsAlignedTo) {
    const Case& c = std::get<0>(GetParam());
    const std::string declaration = replaced(c.control, "%s", std::to_string(c.align));
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300; bgColor = 0xFFFFFFFF;\n  " + declaration +
                  " }\nvar w = \"" + std::get<1>(GetParam()) + "\";\n" + c.give),
              std::vector<std::string>{});
    ASSERT_TRUE(shownActive(base()));
    if (c.edited) {
        QWidget* view = widget("f.c");
        view->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return view->hasFocus(); }));
        QTest::keyClick(view, Qt::Key_F2);
        ASSERT_TRUE(pumpUntil([&] { return !box().isEmpty(); })) << "F2 opened no editor";
    }
    ASSERT_FALSE(shownAsPainted(*base().window()).isNull());
    QRect area;
    std::pair<int, int> ink;
    ASSERT_TRUE(pumpUntil([&] { return (ink = inkExtent(screenArea(area = box()))).first >= 0; })) << "no ink";
    const auto [first, last] = ink;
    if (c.align == 1)
        EXPECT_LT(first, 12) << "the ink runs from " << first << " to " << last << " of " << area.width();
    else
        EXPECT_GT(last, area.width() - 12) << "the ink runs from " << first << " to " << last << " of " << area.width();
}

constexpr const char* kCell = "FlexView c { x = 10; y = 10; width = 360; height = 100; FlexRecord r {\n"
                              "    FlexHeader h { width = 40; } FlexLabel t { width = 300; horizontalAlign = %s; } } }";
constexpr const char* kTextCell = "FlexView c { x = 10; y = 10; width = 360; height = 100; FlexRecord r {\n"
                                  "    FlexHeader h { width = 40; } FlexTextBox t { width = 300; horizontalAlign = %s; } } }";

const Case kCases[] = {
    {"LabelLeft", "Label c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.value = w;\n", 1},
    {"LabelRight", "Label c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.value = w;\n", 3},
    {"TextBoxLeft", "TextBox c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.value = w;\n", 1},
    {"TextBoxRight", "TextBox c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.value = w;\n", 3},
    {"ComboBoxLeft", "ComboBox c { x = 10; y = 10; width = 300; height = 30; inputMode = 0; horizontalAlign = %s; }",
     "f.c.value = w;\n", 1},
    {"ComboBoxRight", "ComboBox c { x = 10; y = 10; width = 300; height = 30; inputMode = 0; horizontalAlign = %s; }",
     "f.c.value = w;\n", 3},
    {"ButtonLeft", "Button c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.title = w;\n", 1},
    {"ButtonRight", "Button c { x = 10; y = 10; width = 300; height = 30; horizontalAlign = %s; }", "f.c.title = w;\n", 3},
    {"FlexLabelCellLeft", kCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w;\n", 1},
    {"FlexLabelCellRight", kCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w;\n", 3},
    {"FlexTextCellLeft", kTextCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w;\n", 1},
    {"FlexTextCellRight", kTextCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w;\n", 3},
    {"FlexTextCellEditorLeft", kTextCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w; f.c.rowPosition = 0; f.c.columnPosition = 0;\n", 1, true},
    {"FlexTextCellEditorRight", kTextCell, "f.c.insertRow(1); f.c.getRow(0).t.value = w; f.c.rowPosition = 0; f.c.columnPosition = 0;\n", 3, true},
};
INSTANTIATE_TEST_SUITE_P(Roads, RightToLeftAlignment, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kWords)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, const char*>>& info) {
                             const char* word = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (word == kWords[0] ? "Arabic" : word == kWords[1] ? "Hebrew" : "Latin");
                         });

} // namespace
} // namespace jex::test
