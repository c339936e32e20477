// Control arrays of display objects lined up from their prototype's corner by the array's
// layout, margin and spacing; and the script objects under a point of a form.

#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

namespace jex::test {
namespace {

struct ArrayCase {
    const char* what;
    const char* declaration;
    std::vector<QRect> frames;
};

class ControlArrays : public UiScript, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(ControlArrays, LineTheElementsUp) {
    ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n") + GetParam().declaration + "\n}\n"),
              std::vector<std::string>{});
    std::vector<QRect> frames;
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
        lines.clear();
        run("out.report(f.a[" + std::to_string(i) + "].x, f.a[" + std::to_string(i) + "].y, f.a[" +
            std::to_string(i) + "].width, f.a[" + std::to_string(i) + "].height);\n");
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
        int x, y, w, h;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d %d %d %d", &x, &y, &w, &h), 4) << lines[0];
        frames.emplace_back(x, y, w, h);
    }
    EXPECT_EQ(frames, GetParam().frames);
}

const ArrayCase kArrays[] = {
    {"vertical",
     "Label a[3] { x = 10; y = 5; width = 50; }\n"
     "a[0].height = 20; a[1].height = 30; a[2].height = 40;\n"
     "a.layoutMargin = 2; a.layoutSpacing = 4; a.layout = 0;",
     {QRect(10, 7, 50, 20), QRect(10, 31, 50, 30), QRect(10, 65, 50, 40)}},
    {"horizontal",
     "Label a[2] { x = 10; y = 5; height = 20; }\n"
     "a[0].width = 50; a[1].width = 60;\n"
     "a.layoutMargin = 2; a.layoutSpacing = 4; a.layout = 1;",
     {QRect(12, 5, 50, 20), QRect(66, 5, 60, 20)}},
    {"optimal keeps the sizes of buttons",
     "Button a[2] { x = 0; y = 0; height = 24; }\n"
     "a[0].width = 50; a[1].width = 60;\n"
     "a.layoutSpacing = 5; a.layout = 4;",
     {QRect(0, 0, 50, 24), QRect(55, 0, 60, 24)}},
    {"blank leaves them where they are",
     "Label a[2] { x = 10; y = 5; width = 20; height = 20; }\n"
     "a[0].x = 100; a[1].y = 200;\n"
     "a.layout = 3;",
     {QRect(100, 5, 20, 20), QRect(10, 200, 20, 20)}},
};
INSTANTIATE_TEST_SUITE_P(Layouts, ControlArrays, ::testing::ValuesIn(kArrays));

class HitTesting : public UiScript {};

TEST_F(HitTesting, FindsTheChildAndTheChainUnderAPoint) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Form inner { x = 20; y = 20; width = 150; height = 100;\n"
                  "    Label l { x = 10; y = 10; width = 50; height = 20; } }\n"
                  "  Label b[2] { x = 200; y = 10; width = 30; height = 30; } }\n"),
              std::vector<std::string>{});
    base().show();
    objects::ui::DisplayObject* form = object("f");
    const auto names = [](const std::vector<IJEXObject::LocalReference>& chain) {
        std::vector<std::string> out;
        for (const auto& object : chain)
            out.push_back(object->name().str().q_str().toStdString());
        return out;
    };
    const IJEXObject::LocalReference child = form->childAt(35, 35);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name().str().q_str(), QStringLiteral("inner"));
    EXPECT_EQ(names(form->descendantsAt(35, 35)), (std::vector<std::string>{"inner", "l"}));
    // An element of a control array is found in place of its holder.
    const IJEXObject::LocalReference element = form->childAt(205, 15);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->getArrayElementIndex(), 0);
    EXPECT_FALSE(form->childAt(290, 190));
    EXPECT_TRUE(form->descendantsAt(290, 190).empty());
}

} // namespace
} // namespace jex::test
