// The previous generation's group box: its border kinds under "BorderStyle", the one request
// value it adds for itself, its place after the controls in the tab order, and a clone's kind.

#include "compat_actor_support.h"

#include <jex_compat/objects/group_box_object.h>

#include <jex_ui/objects/container_object.h>

#include <jexrt/runtime/loader_request.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;

const std::string kForm = kExtension4Groups +
                          "Form f { x = 0; y = 0; width = 300; height = 200;\n"
                          "  JEX::Compatible::V51::Extension4::GroupBox g { x = 10; y = 10; width = 200; height = 100;\n"
                          "    tabIndex = 0; EditBox inner { x = 10; y = 20; width = 80; height = 24; value = \"in\"; } }\n"
                          "  Button b { x = 10; y = 150; width = 80; height = 24; tabIndex = 9; }\n"
                          "}\n";

class CompatGroupBox : public CompatWindowScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kForm), std::vector<std::string>{}); }

    objects::compatible::GroupBoxObject& box(const char* path = "f.g") {
        return dynamic_cast<objects::compatible::GroupBoxObject&>(*object(path));
    }
    std::int64_t drawnKind(const char* path = "f.g") {
        return DisplayObject::borderInfoToBorderType(context(), box(path).border());
    }
};

// Each kind is stored as written and drawn as the display object draws it.
TEST_F(CompatGroupBox, BorderStyleIsEtchedFirstAndKeepsWhatIsWritten) {
    EXPECT_EQ(run("out.report(f.g.BorderStyle);\n"), std::vector<std::string>{"2"});
    EXPECT_EQ(drawnKind(), 2);
    const struct {
        std::int64_t kind;
        std::int64_t drawn;
    } cases[] = {{-1, -1}, {12, 12}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(run("f.g.BorderStyle = " + std::to_string(c.kind) + "; out.report(f.g.BorderStyle);\n"),
                  std::vector<std::string>{std::to_string(c.kind)});
        EXPECT_EQ(drawnKind(), c.drawn) << c.kind;
    }
    // A kind the display object does not know is kept and leaves the drawn border alone.
    EXPECT_EQ(run("f.g.BorderStyle = 99; out.report(f.g.BorderStyle);\n"), std::vector<std::string>{"99"});
    EXPECT_EQ(drawnKind(), 0);
}

TEST_F(CompatGroupBox, ARequestGetsOneValueNamedAfterTheBox) {
    const struct {
        const char* value;
        const char* name;
        const char* text;
    } cases[] = {{"abc", "g", "abc"}, {"key=v", "key", "v"}};
    for (const auto& c : cases) {
        run(std::string("f.g.value = \"") + c.value + "\";\n");
        loader::Request request;
        EXPECT_TRUE(box().addRequestParameterCompatV(request, sym(u"fallback")));
        ASSERT_EQ(request.params().size(), 1u) << c.value;
        EXPECT_EQ(request.params().front().first.str().toStdString(), c.name);
        EXPECT_EQ((*request.params().front().second).toStdString(), c.text);
    }
}

TEST_F(CompatGroupBox, TheBoxComesAfterTheControlsInTheTabOrder) {
    std::vector<std::string> names;
    for (const auto& entry : dynamic_cast<objects::ui::ContainerObject&>(*object("f")).tabOrder())
        names.push_back(Reference::Local<IJEXObject>(entry.handleId)->name().str().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "g"}));
}

TEST_F(CompatGroupBox, ACloneKeepsItsBorderStyle) {
    run("f.g.BorderStyle = 12;\n");
    const Reference::Local<IJEXObject> copy = object("f.g")->clone();
    EXPECT_EQ(dynamic_cast<objects::compatible::GroupBoxObject&>(*copy).borderStyle(), 12);
    EXPECT_EQ(copy->property(sym(u"BorderStyle"), -1).get().toInteger(), 12);
}

} // namespace
} // namespace jex::test
