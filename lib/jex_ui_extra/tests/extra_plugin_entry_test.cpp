// The extra library as the runtime meets it: one record under the empty name, the chart
// family's classes in their fixed order for window contexts only, and the two declared
// classes that are never offered.

#include "method_texts_support.h"
#include "ui_script_support.h"

#include <jex_ui_extra/objects/chart_axis_object.h>
#include <jex_ui_extra/objects/chart_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <QtCharts/QBoxPlotSeries>

#include <functional>
#include <memory>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex::test {
namespace {

const char16_t* const kOrder[] = {
    u"JEX::Common::Charts::Chart",
    u"JEX::Common::Charts::ChartLegend",
    u"JEX::Common::Charts::ChartAxis",
    u"JEX::Common::Charts::ChartValueAxis",
    u"JEX::Common::Charts::ChartStringAxis",
    u"JEX::Common::Charts::ChartSeries",
    u"JEX::Common::Charts::ChartXYSeries",
    u"JEX::Common::Charts::ChartLineSeries",
    u"JEX::Common::Charts::ChartScatterSeries",
    u"JEX::Common::Charts::ChartSplineSeries",
    u"JEX::Common::Charts::ChartPieSeries",
    u"JEX::Common::Charts::ChartBarSeries",
    u"JEX::Common::Charts::ChartStandardBarSeries",
    u"JEX::Common::Charts::ChartPercentBarSeries",
    u"JEX::Common::Charts::ChartStackedBarSeries",
    u"JEX::Common::Charts::ChartPieItem",
    u"JEX::Common::Charts::ChartBarItem",
    u"JEX::Experimental::UI::MediaPlayer",
    u"JEX::Common::UI::HtmlView",
    u"JEX::Browser::WebBrowser",
    u"JEX::Common::Printing::PrintableDocument",
    u"JEX::Common::Printing::PrintFormDocument",
    u"JEX::Common::Printing::PrintStreamDocument",
    u"JEX::Common::Printing::TextField",
    u"JEX::Common::Printing::HeaderField",
    u"JEX::Common::Printing::ImageField",
    u"JEX::Common::Printing::PrintRecord",
    u"JEX::Common::Printing::PrintHeader",
    u"JEX::Common::Printing::PrintRegion",
    u"JEX::Common::Printing::PrintForm",
    u"JEX::Common::Printing::PrintPreview",
};

qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

// Each method text is parsed at its method's first use; every one the library declares parses.
TEST(ExtraPluginEntry, EveryMethodTextParses) {
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_ui_extra"), nullptr);
    ASSERT_TRUE(loader);
    expectEveryMethodTextParses(loader->getSpecs(symbol_t()));
}

TEST(ExtraPluginEntry, OffersTheChartFamilyInOrderForWindowsOnly) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().first, symbol_t::fromStringLiteral(u"", 0));
    ASSERT_TRUE(records.front().second.specsProvider);
    ASSERT_TRUE(records.front().second.classLoader);
    ASSERT_TRUE(records.front().second.extrasLoader);
    // Earlier pairs stay in front; every request appends the same list.
    plugin::SpecList specs{{nullptr, ContextMode::Console}};
    records.front().second.specsProvider(specs);
    records.front().second.specsProvider(specs);
    constexpr std::size_t n = std::size(kOrder);
    ASSERT_EQ(specs.size(), 1 + 2 * n);
    EXPECT_EQ(specs.front().first, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(specs[1 + i].first->name(), qn(kOrder[i]));
        EXPECT_EQ(specs[1 + i].second, ContextMode::Window);
        EXPECT_EQ(specs[1 + n + i].first, specs[1 + i].first);
    }
    for (const plugin::SpecEntry& entry : specs) {
        if (entry.first) {
            EXPECT_NE(entry.first->name(), qn(u"JEX::Common::Charts::ChartFieldAxis"));
            EXPECT_NE(entry.first->name(), qn(u"JEX::Common::Charts::ChartBoxSeries"));
        }
    }
}

class ExtraWindowContext : public UiScript {
protected:
    ExtraWindowContext() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

TEST_F(ExtraWindowContext, HasTheChartFamilyButNotTheTwoWithheldClasses) {
    for (const char16_t* name : kOrder) {
        SCOPED_TRACE(string_t(name).toStdString());
        EXPECT_NE(context().classManager().find(qn(name)), nullptr);
    }
    EXPECT_EQ(context().classManager().find(qn(u"JEX::Common::Charts::ChartFieldAxis")), nullptr);
    EXPECT_EQ(context().classManager().find(qn(u"JEX::Common::Charts::ChartBoxSeries")), nullptr);
}

// Nothing makes a field axis or a box series for a script: their class is never there.
TEST_F(ExtraWindowContext, TheWithheldClassesCannotBeMade) {
    const auto classNotFound = [](const std::function<void()>& make) {
        try {
            make();
        } catch (const jex_exception& e) {
            return exceptions::SYS::is_ClassAccess_ClassNotFound(e);
        }
        return false;
    };
    EXPECT_TRUE(classNotFound([this] { objects::charts::ChartFieldAxisObject::create(context()); }));
    QtCharts::QBoxPlotSeries boxes;
    EXPECT_TRUE(classNotFound([this, &boxes] { objects::charts::ChartObject::seriesObject(context(), &boxes); }));
}

TEST(ExtraConsoleContext, GetsNoneOfTheClasses) {
    ShellActor actor(ContextOptions::None, ApiVersion(8),
                     {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_extra")});
    const ActorContextScope scope = actor.context().enter();
    actor.context().setup();
    for (const char16_t* name : kOrder)
        EXPECT_EQ(actor.context().classManager().find(qn(name)), nullptr);
    actor.context().dispose();
}

} // namespace
} // namespace jex::test
