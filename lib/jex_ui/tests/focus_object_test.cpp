// The focus settings of objects that take the keyboard focus: tab keys with their check,
// tab skipping, the tool tip on focus, the highlight that null turns off, the hidden
// automatic tab focus, what a clone keeps, and the reasons the focus events tell.

#include "editor_form_support.h"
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

// Each way the focus comes is told as one of FocusReason's constants: a mnemonic's and the menu
// bar's as FOCUS_OTHER.
class FocusReasons : public EditorForm {};

TEST_F(FocusReasons, EveryReasonIsAFocusReasonConstant) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 100;\n"
                  "  Button a { x = 10; y = 10; width = 80; height = 24; title = \"&Alpha\";\n"
                  "    function OnLostFocus(e) { root.out.report(\"lost\", e.reason); } }\n"
                  "  Button b { x = 100; y = 10; width = 80; height = 24; title = \"&Beta\";\n"
                  "    function OnGetFocus(e) { root.out.report(\"get\", e.reason); } } }\n"),
              std::vector<std::string>{});
    showWindow();
    const std::pair<Qt::FocusReason, const char*> cases[] = {
        {Qt::MouseFocusReason, "0"},    {Qt::TabFocusReason, "1"},        {Qt::BacktabFocusReason, "2"},
        {Qt::ActiveWindowFocusReason, "3"}, {Qt::ShortcutFocusReason, "7"}, {Qt::MenuBarFocusReason, "7"},
        {Qt::OtherFocusReason, "7"}};
    for (const auto& [reason, told] : cases) {
        SCOPED_TRACE(int(reason));
        widget("f.a")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        sync();
        lines.clear();
        widget("f.b")->setFocus(reason);
        QCoreApplication::processEvents();
        sync();
        EXPECT_EQ(lines, (std::vector<std::string>{std::string("\"lost\" ") + told, std::string("\"get\" ") + told}));
    }
}

} // namespace
} // namespace jex::test
