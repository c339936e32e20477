// Designer messages between the IDE and a form's design-time actor: the IDE's script opens a
// form in a tab, asks its design surface about a label and gets the answer back through the
// IDE core's service as the event "ResponseDesignWidget" of its "designerCore"; a design
// configuration reaches the surface and comes back as "saveDesignConfig"; a designer state
// sets the surface's mode.

#include "ide_actor_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(DesignerRoundTrip, AFormsSurfaceAnswersTheIdesRequestsAndTakesItsSettings) {
    IdeActor ide;
    ASSERT_TRUE(ide.start(
        "var opened = designerCore.openFile(\"Main\", 65536, project, form, \"p\", \"Main\", new Array(), \"\");\n"
        "var ctx = designerCore.activeContextId;\n"
        "var info = designerCore.getFileInfo(\"main\");\n"
        "print(\"opened \" + designerCore.text(opened) + \" \" + ctx + \" \" + designerCore.getResourceIdFromContextId(ctx) + \" \""
        " + designerCore.text(designerCore.isActiveContext(ctx)) + \" \" + designerCore.text(info[\"contextId\"] == ctx) + \" \""
        " + info[\"relativePath\"]);\n"
        "var request = new Map();\n"
        "request[\"pathName\"] = \"root.Main.label1\";\n"
        "designerCore.requestDesignWidget(ctx, \"getObjectAvailability\", request);\n"
        "var grid = new Map(); grid[\"width\"] = 24; grid[\"height\"] = 12;\n"
        "var config = new Map(); config[\"ShowGrid\"] = true; config[\"GridSize\"] = grid;\n"
        "designerCore.setDesignConfig(\"Main\", config, false);\n"
        "designerCore.setDesignerState(ctx, JEX::IDE::Designer.DESIGNERSTATE_ADD);\n"));
    const std::vector<QString> opened = ide.printed(QStringLiteral("opened "));
    ASSERT_EQ(opened.size(), 1u) << ide.logged();
    auto* document = qobject_cast<IdeUiWidget*>(tabGroup(*ide.window, 0)->currentWidget());
    ASSERT_NE(document, nullptr);
    const QString context = document->actorAddress().toString();
    EXPECT_TRUE(opened.front().endsWith(QStringLiteral("opened true %1 Main true true forms/Main.jex").arg(context)))
        << opened.front().toStdString();

    const std::vector<QString> answer = ide.printed(QStringLiteral("ResponseDesignWidget "));
    ASSERT_EQ(answer.size(), 1u) << ide.logged();
    EXPECT_TRUE(answer.front().endsWith(QStringLiteral("ResponseDesignWidget getObjectAvailability copy true paste false")))
        << answer.front().toStdString();

    const std::vector<QString> saved = ide.printed(QStringLiteral("DesignerDownStreamMessage saveDesignConfig"));
    ASSERT_EQ(saved.size(), 1u) << ide.logged();
    EXPECT_TRUE(saved.front().endsWith(QStringLiteral("saveDesignConfig Main true grid true 24 true"))) << saved.front().toStdString();
    EXPECT_EQ(document->designWidget()->designerState(), DesignerState::AddObject);
    ide.stop();
}

} // namespace
} // namespace jex::test
