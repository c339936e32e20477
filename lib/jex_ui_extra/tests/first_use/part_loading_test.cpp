// The extra library offers every class from the actor's boot, each waiting for its first use;
// the first use of one of a part's classes opens that part, as the plug-in loader records it,
// and no other part.

#include "ui_script_support.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/plugin_loader.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// As the launcher prepares it before any application object exists: the web part's Qt WebEngine
// draws only with shared contexts.
const bool kWebSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true), true);

qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

bool opened(const char* part) {
    const std::vector<QString> files = plugin::Loader::openedFiles();
    return std::any_of(files.begin(), files.end(), [part](const QString& file) {
        return QFileInfo(file).fileName() == QLatin1String("lib") + QLatin1String(part) + QLatin1String(".so");
    });
}

// Each moved class and the part that holds its code.
const std::pair<const char16_t*, const char*> kClasses[] = {
    {u"JEX::Common::Charts::Chart", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartLegend", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartAxis", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartValueAxis", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartStringAxis", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartXYSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartLineSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartScatterSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartSplineSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartPieSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartBarSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartStandardBarSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartPercentBarSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartStackedBarSeries", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartPieItem", "jex_ui_extra_charts"},
    {u"JEX::Common::Charts::ChartBarItem", "jex_ui_extra_charts"},
    {u"JEX::Experimental::UI::MediaPlayer", "jex_ui_extra_media"},
    {u"JEX::Common::UI::HtmlView", "jex_ui_extra_web"},
    {u"JEX::Browser::WebBrowser", "jex_ui_extra_web"},
    {u"JEX::Common::Printing::PrintableDocument", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintFormDocument", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintStreamDocument", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::TextField", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::HeaderField", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::ImageField", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintRecord", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintHeader", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintRegion", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintForm", "jex_ui_extra_print"},
    {u"JEX::Common::Printing::PrintPreview", "jex_ui_extra_print"},
};

class PartLoading : public UiScript {
protected:
    PartLoading() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

// One test: a part, once opened, stays for the process.
TEST_F(PartLoading, EachPartIsOpenedByTheFirstUseOfOneOfItsClasses) {
    for (const auto& [name, part] : kClasses) {
        EXPECT_FALSE(opened(part)) << part << " opened at boot";
        EXPECT_TRUE(context().classManager().isDeferred(qn(name))) << QString::fromUtf16(name).toStdString();
    }
    EXPECT_EQ(run("var a = new Array(); a.push(1);\nout.report(a.length);\n"), (std::vector<std::string>{"1"}));

    // In the parts' order, so that each use finds its own part and the later ones closed; the
    // web views' class is reached as a spec request would (a web view needs a display).
    struct Use {
        const char* part;
        const char16_t* cls;
        const char* source;
        std::vector<std::string> expected;
    };
    const Use uses[] = {
        {"jex_ui_extra_charts", u"JEX::Common::Charts::Chart", "out.report(Chart.CHARTTYPE_PIE);\n", {"1"}},
        {"jex_ui_extra_media", u"JEX::Experimental::UI::MediaPlayer",
         "var m = new JEX::Experimental::UI::MediaPlayer();\nout.report(m instanceof DisplayObject);\n", {"true"}},
        {"jex_ui_extra_web", u"JEX::Common::UI::HtmlView", nullptr, {}},
        {"jex_ui_extra_print", u"JEX::Common::Printing::PrintFormDocument",
         "var d = new PrintFormDocument();\nout.report(d instanceof PrintableDocument);\n", {"true"}},
    };
    for (std::size_t i = 0; i < std::size(uses); ++i) {
        const Use& use = uses[i];
        SCOPED_TRACE(use.part);
        if (use.source)
            EXPECT_EQ(run(use.source), use.expected);
        else
            EXPECT_NE(context().classManager().find(qn(use.cls)), nullptr);
        EXPECT_TRUE(opened(use.part));
        EXPECT_FALSE(context().classManager().isDeferred(qn(use.cls)));
        for (std::size_t later = i + 1; later < std::size(uses); ++later)
            EXPECT_FALSE(opened(uses[later].part)) << uses[later].part;
    }
}

} // namespace
} // namespace jex::test
