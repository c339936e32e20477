// The loader's dispatch by scheme: what it refuses, and the line it logs for it.

#include "context_support.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <optional>

namespace jex {
namespace {

using test::ContextWorld;
using test::LogRecorder;
using test::TestActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class ResourceLoaderDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
    }
    void TearDown() override {
        mActor.context().dispose();
        mScope.reset();
    }
    ResourceLoader& loader() { return mActor.context().resourceLoader(); }

    TestActor mActor{ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console};
    std::optional<ActorContextScope> mScope;
};

TEST_F(ResourceLoaderDispatch, RefusedUrlsFailWithInvalidUrlAndTheirLogLine) {
    struct Case {
        const char* url;
        const char* line;
        const char* hidden;
    };
    const Case cases[] = {
        {"ftp://user:s3cret@example.com/a.jex", "failed :: unknown scheme - ftp://user@example.com/a.jex", "s3cret"},
        {"mailto:someone@example.com", "failed :: unknown scheme - mailto:someone@example.com", nullptr},
        {"assets://host/a.jex", "failed :: host must be empty", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogRecorder log;
        try {
            loader().load(QUrl(QString::fromUtf8(c.url)), loader::Verb::Get);
            ADD_FAILURE() << "loaded";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ResourceLoading_InvalidUrl(e)) << e.what();
        }
        const QStringList lines = log.texts().filter(QStringLiteral("Load : ["));
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.front().contains(QStringLiteral("]failed :: ")));
        EXPECT_TRUE(lines.front().endsWith(QString::fromUtf8(c.line))) << lines.front().toStdString();
        if (c.hidden) {
            EXPECT_FALSE(log.texts().join(QLatin1Char('\n')).contains(QString::fromUtf8(c.hidden)));
        }
    }
}

} // namespace
} // namespace jex
