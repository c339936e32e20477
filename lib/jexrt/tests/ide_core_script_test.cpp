// The stand-in IDE core that the designer's tests run as a script: it takes the service
// "Quillon.core", port "message", and logs each designer message that a form's document sends
// down to it, as its "designerCore" object receives it.

#include "actor_support.h"
#include "context_support.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include "../src/widgets/designer_message.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/tab_area.h>

#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using designer_message::operator""_key;

const QString kData = QStringLiteral(DESIGNER_DATA);

ActorManager& manager() {
    return ContextWorld::app().actorManager();
}

TEST(IdeCoreScript, TakesTheCoresServiceAndLogsEveryDownStreamMessage) {
    BaseWidget coreTab;
    const ActorAddress core = manager().makeWindowActor(
        ActorAddress(), &coreTab, Actor::InitParams(QUrl::fromLocalFile(kData + QStringLiteral("/ide_core.jex"))));
    ASSERT_TRUE(pumpUntil([] { return !manager().findActorsFromServiceId(u"Quillon.core"_key, u"message"_key).empty(); }));
    EXPECT_EQ(manager().findActorsFromServiceId(u"Quillon.core"_key, u"message"_key),
              std::vector<ActorAddress>{core});

    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("Main.jex"));
    ASSERT_TRUE(write(form, read(kData + QStringLiteral("/form1.jex"))));
    MainWindow* window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
    window->switchToIdeMode();
    LogRecorder log;
    const auto logged = [&log](const char* command) {
        return log.find(LogLevel::Debug, LogType::DbgLog,
                        QStringLiteral("DesignerDownStreamMessage ") + QLatin1String(command));
    };
    ASSERT_TRUE(window->openFileIde(symbol_t(string_t(u"Main")), MainWindow::IdeForm, dir.filePath(QStringLiteral("p.qdp")),
                                    form, QStringLiteral("p"), QStringLiteral("Main"), {}, QString()));
    auto* document = qobject_cast<IdeUiWidget*>(window->findChild<QJEXSplitter*>()->findChild<IdeUiWidget*>());
    ASSERT_NE(document, nullptr);
    document->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(pumpUntil([&] { return !logged("tabChanged").empty(); }));
    EXPECT_EQ(logged("rebuild").size(), 1u);
    EXPECT_EQ(logged("tabChanged").size(), 1u);

    const ActorAddress design = document->actorAddress();
    delete window;
    manager().unicast(ActorAddress(), design, Parcel(Actor::PH_Actor_Stop));
    manager().unicast(ActorAddress(), core, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(pumpUntil([] { return manager().count() == 0; }));
}

} // namespace
} // namespace jex::test
