// Layout passes of a form: requests merge into one pass with its two events, handlers that
// change a layout ask for another pass, and such chains end.

#include "ui_script_support.h"

#include <jex_ui/objects/layout_container_object.h>

#include "support/log_capture.h"

#include <algorithm>

namespace jex::test {
namespace {

using objects::ui::LayoutContainerObject;

class LayoutPasses : public UiScript {
protected:
    long count(const std::string& line) const { return long(std::count(lines.begin(), lines.end(), line)); }
};

const char* const kReporting = "Form f {\n"
                               "  function OnBeforeLayout(e) { root.out.report(\"Before\"); }\n"
                               "  function OnAfterLayout(e) { root.out.report(\"After\"); }\n"
                               "}\n";

TEST_F(LayoutPasses, RequestsBeforeASyncMergeIntoOnePass) {
    EXPECT_EQ(run(kReporting), (std::vector<std::string>{"\"Before\"", "\"After\""}));
    EXPECT_EQ(run("f.horizontalSpacing = 1; f.horizontalSpacing = 2; f.horizontalSpacing = 2;\n"),
              (std::vector<std::string>{"\"Before\"", "\"After\""}));
    // A move alone asks for nothing; a resize does.
    EXPECT_EQ(run("f.x = 5;\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.width = 7;\n"), (std::vector<std::string>{"\"Before\"", "\"After\""}));
}

// A Form shown with new children lays them out once it is shown, in its own size: a pass
// before the show would place them in the provisional area of a hidden viewport, and again.
TEST_F(LayoutPasses, AFormShownWithNewChildrenIsLaidOutOnceInItsSize) {
    base().show();
    run("Form f { x = 0; y = 0; width = 400; height = 300; childLayout = 3;\n"
        "  function OnBeforeLayout(e) { root.out.report(\"Before\"); }\n"
        "  function OnAfterLayout(e) { root.out.report(\"After\", a.width, b.x, b.width); }\n"
        "  Label a { title = \"a\"; }\n"
        "  Label b { title = \"b\"; }\n"
        "}\n"
        "var p = new Placement(); p.left = 1; f.b.placement = p;\n");
    // The Form's event, then its children's, which the Form's handler hears too.
    const std::string after = "\"After\" 100 200 200";
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Before\"", after, after, after}));
}

TEST_F(LayoutPasses, SettingsAndPaddingReadBack) {
    EXPECT_EQ(run("Form f { childLayout = 5; horizontalAlign = 3; verticalSpacing = 4; }\n"
                  "out.report(f.childLayout, f.horizontalAlign, f.verticalSpacing);\n"
                  "f.padding = 8;\n"
                  "out.report(f.padding.left, f.padding.top, f.padding.right, f.padding.bottom);\n"
                  "f.padding = new Margin(1, 2, 3, 4);\n"
                  "out.report(f.padding.left, f.padding.top, f.padding.right, f.padding.bottom);\n"),
              (std::vector<std::string>{"5 3 4", "8 0 8 0", "1 3 2 4"}));
}

TEST_F(LayoutPasses, AChildLayoutOutsideItsRangeIsRefused) {
    const std::vector<std::string> refused = run("Form f; f.childLayout = 8;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().substr(0, 9), "! SYS-22:");
}

// A change made by "BeforeLayout" is laid out in another pass, not lost.
TEST_F(LayoutPasses, AChangeFromBeforeLayoutGetsItsOwnPass) {
    run("Form f {\n"
        "  function OnBeforeLayout(e) { root.out.report(\"Before\", horizontalSpacing);\n"
        "    if (horizontalSpacing < 2) horizontalSpacing = horizontalSpacing + 1; }\n"
        "}\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Before\" 0", "\"Before\" 1", "\"Before\" 2"}));
}

// Handlers that always change a layout again would keep the sync pass running for ever: the
// chain is cut, with one warning, and the next change from elsewhere is laid out again.
TEST_F(LayoutPasses, EndlessRequestsFromLayoutHandlersAreCut) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::ClsLib, LogLevel::Warning);
    CaptureSink sink(true, [](LogLevel level, LogType type) { return type == LogType::ClsLib && level == LogLevel::Warning; });
    const ScopedSink scoped(&sink);
    run("Form a { Form b {\n"
        "  function OnAfterLayout(e) { root.out.report(\"b\"); root.a.horizontalSpacing = root.a.horizontalSpacing + 1; }\n"
        "}\n"
        "  function OnAfterLayout(e) { root.out.report(\"a\"); b.verticalSpacing = b.verticalSpacing + 1; }\n"
        "}\n");
    EXPECT_LE(count("\"a\""), LayoutContainerObject::kMaxChainedLayouts + 2);
    EXPECT_LE(count("\"b\""), LayoutContainerObject::kMaxChainedLayouts + 2);
    EXPECT_GE(count("\"a\""), LayoutContainerObject::kMaxChainedLayouts);
    ASSERT_FALSE(sink.entries().empty());
    EXPECT_TRUE(sink.entries().front().text.contains(QStringLiteral("layout handlers asked for more than 16 passes")));
    run("a.width = 10;\n");
    EXPECT_GE(count("\"a\""), 1);
}

} // namespace
} // namespace jex::test
