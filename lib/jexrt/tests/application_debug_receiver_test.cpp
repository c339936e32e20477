// The application object's debug receiver: the per-user debug settings make it listen at
// start-up, and the application context then debugs its actors.

#include "settings_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/jex_application.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include <memory>

namespace jex::test {
namespace {

TEST(ApplicationDebugReceiver, TheDebugSettingsMakeItListenAndTheActorsDebugged) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    SettingsWorld world({}, {{QStringLiteral("settings/debug/enabled"), QStringLiteral("true")},
                             {QStringLiteral("settings/debug/port"), QString::number(port)}});
    world.SetUp();
    // Read before the application object is made, as the launcher's preparation reads them.
    EXPECT_EQ(GlobalSettings::get(qname_t::fromString(string_t(u"app.settings.debug_port")), Primitive()),
              Primitive::Integer(port));

    static int argc = 1;
    static char name[] = "norvane";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<JEXApplication>(argc, argv);
    ASSERT_NE(app->debugReceiver(), nullptr);
    EXPECT_EQ(app->debugReceiver()->serverPort(), port);
    EXPECT_TRUE(any(app->appContext().defaultOptions(), ContextOptions::DebuggingEnabled));
    EXPECT_TRUE(app->debugReceiver()->isWritable(LogLevel::Debug, LogType::DbgLog)) << "it has the context";
    app.reset();
}

} // namespace
} // namespace jex::test
