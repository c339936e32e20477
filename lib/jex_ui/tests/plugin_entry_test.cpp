// The UI library as the runtime meets it: the file opened by the runtime's loader, the classes
// it offers in the library's fixed order, all for window contexts only.

#include "method_texts_support.h"
#include "ui_script_support.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <algorithm>
#include <iterator>

namespace jex::test {
namespace {

// The library's classes in their fixed order (the numbers of its class table); the classes not
// built yet leave their places free.
const std::pair<int, const char16_t*> kOrder[] = {
    {1, u"JEX::Common::UI::Color"},
    {2, u"JEX::Common::UI::Image"},
    {3, u"JEX::Common::UI::ImageFilter"},
    {4, u"JEX::Common::UI::Brush"},
    {5, u"JEX::Common::UI::Gradient"},
    {6, u"JEX::Common::UI::Font"},
    {7, u"JEX::Common::UI::Border"},
    {8, u"JEX::Common::UI::DragSource"},
    {9, u"JEX::Common::UI::DisplayObject"},
    {10, u"JEX::Common::UI::FocusObject"},
    {11, u"JEX::Common::UI::ContainerObject"},
    {12, u"JEX::Common::UI::LayoutContainerObject"},
    {13, u"JEX::Common::UI::WindowObject"},
    {14, u"JEX::Common::UI::FrameWindow"},
    {15, u"JEX::Common::UI::Root"},
    {16, u"JEX::Common::UI::Dialog"},
    {17, u"JEX::Common::UI::Form"},
    {18, u"JEX::Common::UI::Button"},
    {19, u"JEX::Common::UI::Label"},
    {20, u"JEX::Common::UI::OptionButton"},
    {21, u"JEX::Common::UI::OptionItem"},
    {22, u"JEX::Common::UI::CheckBox"},
    {23, u"JEX::Common::UI::CheckItem"},
    {24, u"JEX::Common::UI::EditObject"},
    {25, u"JEX::Common::UI::EditBox"},
    {26, u"JEX::Common::UI::ListBox"},
    {27, u"JEX::Common::UI::ListItem"},
    {28, u"JEX::Common::UI::ComboBox"},
    {29, u"JEX::Common::UI::ComboItem"},
    {30, u"JEX::Common::UI::TextBox"},
    {31, u"JEX::Experimental::UI::Slider"},
    {32, u"JEX::Common::UI::NumberEdit"},
    {33, u"JEX::Common::UI::DateEdit"},
    {34, u"JEX::Common::UI::SplitterFrame"},
    {35, u"JEX::Common::UI::SplitterForm"},
    {36, u"JEX::Common::UI::TabFrame"},
    {37, u"JEX::Common::UI::TabForm"},
    {38, u"JEX::Common::UI::GroupBox"},
    {39, u"JEX::Common::UI::ToolBox"},
    {40, u"JEX::Common::UI::ToolBoxForm"},
    {41, u"JEX::Common::UI::ProgressBar"},
    {42, u"JEX::Common::UI::ProgressPopup"},
    {43, u"JEX::Common::UI::IconView"},
    {44, u"JEX::Common::UI::IconViewItem"},
    {45, u"JEX::Common::UI::TrayIcon"},
    {46, u"JEX::Common::UI::Animation"},
    {47, u"JEX::Common::UI::AnimationParameter"},
    {48, u"JEX::Common::UI::AnimationVisible"},
    {49, u"JEX::Common::UI::TreeView"},
    {50, u"JEX::Common::UI::TreeItem"},
    {51, u"JEX::Common::UI::Calendar"},
    {52, u"JEX::Common::UI::Margin"},
    {53, u"JEX::Common::UI::FlexView"},
    {54, u"JEX::Common::UI::FlexRecord"},
    {55, u"JEX::Common::UI::FlexItem"},
    {56, u"JEX::Common::UI::FlexData"},
    {57, u"JEX::Common::UI::FlexLabel"},
    {58, u"JEX::Common::UI::FlexCell"},
    {59, u"JEX::Common::UI::FlexRow"},
    {60, u"JEX::Common::UI::FlexHeader"},
    {61, u"JEX::Common::UI::FlexGroupHeader"},
    {62, u"JEX::Common::UI::FlexTreeHeader"},
    {63, u"JEX::Common::UI::FlexIndentLabel"},
    {64, u"JEX::Common::UI::FlexButton"},
    {65, u"JEX::Common::UI::FlexCheckBox"},
    {66, u"JEX::Common::UI::FlexTextBox"},
    {67, u"JEX::Common::UI::FlexListBox"},
    {68, u"JEX::Common::UI::FlexHeaderCell"},
    {69, u"JEX::Common::UI::FlexGroupHeaderCell"},
    {70, u"JEX::Common::UI::FlexTreeHeaderCell"},
    {71, u"JEX::Common::UI::FlexLabelCell"},
    {72, u"JEX::Common::UI::FlexIndentLabelCell"},
    {73, u"JEX::Common::UI::FlexButtonCell"},
    {74, u"JEX::Common::UI::FlexCheckBoxCell"},
    {75, u"JEX::Common::UI::FlexTextBoxCell"},
    {76, u"JEX::Common::UI::FlexListBoxCell"},
    {77, u"JEX::Common::UI::FlexRowSet"},
    {78, u"JEX::Common::UI::FlexColumnSet"},
    {79, u"JEX::Common::UI::Placement"},
    {80, u"JEX::Common::UI::StyleEdit"},
    {81, u"JEX::Compatible::V51::Standard::Root"},
};

const plugin::Loader& uiLoader() {
    static const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_ui"), nullptr);
    return *loader;
}

TEST(UiPluginEntry, OffersItsClassesInTheFixedOrderForWindowsOnly) {
    const plugin::SpecList specs = uiLoader().getSpecs(symbol_t());
    ASSERT_EQ(specs.size(), std::size(kOrder));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        SCOPED_TRACE(kOrder[i].first);
        EXPECT_EQ(specs[i].first->name(), qn(kOrder[i].second));
        EXPECT_EQ(specs[i].second, ContextMode::Window);
        const ClassSpec& spec = *specs[i].first;
        const bool baseIsEarlier = std::any_of(specs.begin(), specs.begin() + i,
                                               [&spec](const plugin::SpecEntry& e) { return e.first->name() == spec.super(); });
        EXPECT_TRUE(spec.super() == qn(u"JEX::Common::Core::Object") || baseIsEarlier) << str(spec.super().str());
    }
    // Only imports under the empty library name reach it; every request appends the set again.
    EXPECT_EQ(uiLoader().getSpecs(symbol_t()), specs);
    EXPECT_TRUE(uiLoader().getSpecs(sym(u"ui")).empty());
}

// Each method text is parsed at its method's first use; every one the library declares parses.
TEST(UiPluginEntry, EveryMethodTextParses) {
    expectEveryMethodTextParses(uiLoader().getSpecs(symbol_t()));
}

class WindowContext : public UiScript {};

TEST_F(WindowContext, HasEveryClassPublishedInItsNamespace) {
    for (const auto& [number, name] : kOrder) {
        SCOPED_TRACE(number);
        EXPECT_NE(context().classManager().find(qn(name)), nullptr);
    }
    EXPECT_EQ(run("out.report(JEX::Common::UI::Form != null, root.className);\n"),
              (std::vector<std::string>{"true \"JEX::Common::UI::Root\""}));
}

// A console actor that imports the library gets none of its classes.
class ConsoleContext : public CoreScript {};

TEST_F(ConsoleContext, CannotMakeAForm) {
    ShellActor actor(ContextOptions::None, ApiVersion(8), {string_t(u"jex_core"), string_t(u"jex_ui")});
    const ActorContextScope scope = actor.context().enter();
    actor.context().setup();
    EXPECT_EQ(actor.context().classManager().find(qn(u"JEX::Common::UI::Form")), nullptr);
    std::string seen;
    try {
        actor.context().engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/c.jex")),
                                                                      string_t(u"Form f;\n")));
    } catch (const jex_exception& e) {
        seen = shownException(e);
    }
    EXPECT_EQ(seen, "! SYS-21:1 ClassAccess_ClassNotFound(Form)");
    actor.context().dispose();
}

} // namespace
} // namespace jex::test
