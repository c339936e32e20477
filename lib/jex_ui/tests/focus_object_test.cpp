// The focus settings of objects that take the keyboard focus: tab keys with their check,
// tab skipping, the tool tip on focus, the highlight that null turns off, the hidden
// automatic tab focus, and what a clone keeps.

#include "ui_script_support.h"

#include <jex_ui/objects/focus_object.h>

namespace jex::test {
namespace {

using objects::ui::FocusObject;

class FocusSettings : public UiScript {
protected:
    FocusObject& button() { return dynamic_cast<FocusObject&>(*object("b")); }
    Variant read(IJEXObject& target, const char16_t* name) {
        const Property::Accessor accessor = target.property(sym(name), -1);
        EXPECT_TRUE(accessor);
        return accessor ? accessor.get() : Variant();
    }
};

TEST_F(FocusSettings, ReadBackWhatScriptsStore) {
    EXPECT_EQ(run("Button b { nextTabKey = 3; skipTabFocus = true; }\n"
                  "out.report(b.nextTabKey, b.prevTabKey, b.skipTabFocus, b.toolTipOnFocus);\n"
                  "b.prevTabKey = 2; b.toolTipOnFocus = true; b.nextTabKey = 0;\n"
                  "out.report(b.nextTabKey, b.prevTabKey, b.toolTipOnFocus);\n"
                  "out.report(FocusObject.FOCUS_PREV, FocusObject.FOCUS_OTHER);\n"),
              (std::vector<std::string>{"3 0 true false", "0 2 true", "2 7"}));
}

TEST_F(FocusSettings, ANegativeTabKeyIsRefused) {
    const std::vector<std::string> refused = run("Button b; b.nextTabKey = -1;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().substr(0, 9), "! SYS-22:");
    EXPECT_EQ(button().nextTabKey(), 0);
}

TEST_F(FocusSettings, NullTurnsTheHighlightOffAndReadsEmpty) {
    EXPECT_EQ(run("Button b; b.highlightOnFocus = null;\n"
                  "out.report(b.highlightOnFocus == null);\n"),
              (std::vector<std::string>{"true"}));
    EXPECT_FALSE(button().isHighlightOnFocus());
    EXPECT_EQ(button().highlightBorderInfo().style, objects::ui::BorderStyle::NONE);
}

TEST_F(FocusSettings, AutomaticTabFocusIsOnAndAClonesFreshWhileTheSettingsAreCopied) {
    run("Button b { nextTabKey = 4; prevTabKey = 5; skipTabFocus = true; toolTipOnFocus = true; }\n");
    EXPECT_TRUE(read(button(), u"<autoTabFocus>").toBoolean());
    button().property(sym(u"<autoTabFocus>"), -1).set(Variant(Primitive::False()), false);
    EXPECT_FALSE(button().autoTabFocus());
    const Reference::Local<IJEXObject> copy = button().clone();
    auto& clone = dynamic_cast<FocusObject&>(*copy);
    EXPECT_EQ(clone.nextTabKey(), 4);
    EXPECT_EQ(clone.prevTabKey(), 5);
    EXPECT_TRUE(clone.skipTabFocus());
    EXPECT_TRUE(clone.toolTipOnFocus());
    EXPECT_TRUE(clone.autoTabFocus());
}

} // namespace
} // namespace jex::test
