// The debug receiver opened to other machines on purpose: the user's store allows remote
// debugging before the start, and the receiver listens on every address.

#include "context_support.h"
#include "debug_address_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/debug_server.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(
    new ContextWorld({}, {{QStringLiteral("settings/debug/allow_remote"), QStringLiteral("true")}}));

TEST(DebugServerRemote, ListensOnEveryAddressWhenTheUsersStoreAllowsIt) {
    const QHostAddress external = externalAddress();
    if (external.isNull())
        GTEST_SKIP() << "this machine has no other address to connect from";
    DebugServer open;
    ASSERT_TRUE(open.listen(0));
    EXPECT_TRUE(reaches(external, open.serverPort()));
    EXPECT_TRUE(reaches(QHostAddress::LocalHost, open.serverPort()));
}

} // namespace
} // namespace jex::test
