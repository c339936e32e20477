#include <jexrt/runtime/api_info.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using jex::ApiInfo;
using jex::ApiSet;
using jex::ApiVersion;
using jex::Platform;

namespace {

struct Fields {
    std::uint32_t set, plat;
    int avail, pub, dep, unavail;
};

void expectFields(const ApiInfo& info, const Fields& f) {
    EXPECT_EQ(static_cast<std::uint32_t>(info.apiSet), f.set);
    EXPECT_EQ(static_cast<std::uint32_t>(info.platform), f.plat);
    EXPECT_EQ(std::uint8_t(info.avail), f.avail);
    EXPECT_EQ(std::uint8_t(info.pub), f.pub);
    EXPECT_EQ(std::uint8_t(info.dep), f.dep);
    EXPECT_EQ(std::uint8_t(info.unavail), f.unavail);
}

} // namespace

TEST(ApiVersionTest, DefaultIsUndefinedAndConvertsBack) {
    EXPECT_EQ(ApiVersion(), ApiVersion(ApiVersion::undefined));
    EXPECT_EQ(std::uint8_t(ApiVersion()), 0);
    EXPECT_EQ(std::uint8_t(ApiVersion(ApiVersion::never)), 255);
    EXPECT_NE(ApiVersion(3), ApiVersion(4));
    EXPECT_EQ(ApiVersion(7), ApiVersion(7));
}

TEST(ApiInfoTest, ConstructorsFillTheFields) {
    const ApiSet d = ApiSet::Desktop;
    const Platform w = Platform::Windows;
    expectFields(ApiInfo(), {0, 0, 0, 0, 255, 255});
    expectFields(ApiInfo(ApiVersion(3)), {255, 255, 3, 3, 255, 255});
    expectFields(ApiInfo(2, 4), {255, 255, 2, 2, 4, 4});
    expectFields(ApiInfo(1, 2, 3, 4), {255, 255, 1, 2, 3, 4});
    expectFields(ApiInfo(d, w, 3), {2, 1, 3, 3, 255, 255});
    expectFields(ApiInfo(d, w, 3, 5), {2, 1, 3, 3, 5, 5});
    expectFields(ApiInfo(d, w, 1, 2, 2, 6), {2, 1, 1, 2, 2, 6});
    expectFields(ApiInfo::hidden(2), {255, 255, 2, 255, 255, 255});
    // Equal bounds pass the checks.
    expectFields(ApiInfo(3, 3), {255, 255, 3, 3, 3, 3});
    expectFields(ApiInfo(4, 4, 4, 4), {255, 255, 4, 4, 4, 4});
}

TEST(ApiInfoTest, ReadinessAndPublishingByVersion) {
    struct Case {
        const char* name;
        ApiInfo info;
        int version;
        bool ready, publishing, feature;
    };
    const std::vector<Case> cases = {
        {"single 2 @1", ApiInfo(ApiVersion(2)), 1, false, false, true},
        {"single 2 @2", ApiInfo(ApiVersion(2)), 2, true, true, false},
        {"single 2 @254", ApiInfo(ApiVersion(2)), 254, true, true, false},
        {"hidden 2 @1", ApiInfo::hidden(2), 1, false, false, false},
        {"hidden 2 @2", ApiInfo::hidden(2), 2, true, false, false},
        {"hidden 2 @200", ApiInfo::hidden(2), 200, true, false, false},
        {"2..4 @1", ApiInfo(2, 4), 1, false, false, true},
        {"2..4 @2", ApiInfo(2, 4), 2, true, true, false},
        {"2..4 @3", ApiInfo(2, 4), 3, true, true, false},
        {"2..4 @4", ApiInfo(2, 4), 4, false, false, false},
        {"2,3,4,5 @1", ApiInfo(2, 3, 4, 5), 1, false, false, true},
        {"2,3,4,5 @2", ApiInfo(2, 3, 4, 5), 2, true, false, true},
        {"2,3,4,5 @3", ApiInfo(2, 3, 4, 5), 3, true, true, false},
        {"2,3,4,5 @4", ApiInfo(2, 3, 4, 5), 4, true, false, false},
        {"2,3,4,5 @5", ApiInfo(2, 3, 4, 5), 5, false, false, false},
        {"single 3 @2", ApiInfo(ApiVersion(3)), 2, false, false, true},
        {"single 3 @3", ApiInfo(ApiVersion(3)), 3, true, true, false},
        {"default @0", ApiInfo(), 0, false, false, false},
        {"default @5", ApiInfo(), 5, false, false, false},
        {"other set", ApiInfo(ApiSet(0x4), Platform::All, 1), 3, false, false, false},
        {"other platform", ApiInfo(ApiSet::All, Platform::Linux, 1), 3, false, false, false},
        {"other platform, later", ApiInfo(ApiSet::All, Platform::Linux, 5), 3, false, false, false},
        {"matching masks", ApiInfo(ApiSet::Desktop, Platform::Windows, 1), 3, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ApiVersion v(static_cast<std::uint8_t>(c.version));
        EXPECT_EQ(c.info.isReady(ApiSet::Desktop, v, Platform::Windows), c.ready);
        EXPECT_EQ(c.info.isPublishing(ApiSet::Desktop, v, Platform::Windows), c.publishing);
        EXPECT_EQ(c.info.isFeaturePublishing(ApiSet::Desktop, v, Platform::Windows), c.feature);
    }
}

TEST(ApiInfoTest, HiddenMark) {
    EXPECT_TRUE(ApiInfo::hidden(2).isHidden());
    EXPECT_TRUE(ApiInfo(1, 255, 255, 255).isHidden());
    EXPECT_FALSE(ApiInfo().isHidden());
    EXPECT_FALSE(ApiInfo(ApiVersion(2)).isHidden());
}

TEST(ApiInfoTest, EqualityComparesAllFields) {
    const ApiInfo base(ApiSet::Desktop, Platform::Windows, 1, 2, 3, 4);
    EXPECT_EQ(base, base);
    EXPECT_EQ(base, ApiInfo(ApiSet::Desktop, Platform::Windows, 1, 2, 3, 4));
    const std::vector<ApiInfo> others = {
        ApiInfo(ApiSet::All, Platform::Windows, 1, 2, 3, 4), ApiInfo(ApiSet::Desktop, Platform::All, 1, 2, 3, 4),
        ApiInfo(ApiSet::Desktop, Platform::Windows, 0, 2, 3, 4), ApiInfo(ApiSet::Desktop, Platform::Windows, 1, 3, 3, 4),
        ApiInfo(ApiSet::Desktop, Platform::Windows, 1, 2, 4, 4), ApiInfo(ApiSet::Desktop, Platform::Windows, 1, 2, 3, 5),
    };
    for (const ApiInfo& other : others) {
        EXPECT_NE(base, other);
        EXPECT_FALSE(base == other);
    }
}

TEST(ApiInfoTest, OrderIsLexicographic) {
    struct Case {
        const char* name;
        ApiInfo lower, higher;
    };
    const std::vector<Case> cases = {
        {"avail", ApiInfo(ApiVersion(2)), ApiInfo(ApiVersion(3))},
        {"dep before never", ApiInfo(2, 3), ApiInfo(ApiVersion(2))},
        {"pub", ApiInfo(1, 2, 9, 9), ApiInfo(1, 3, 9, 9)},
        {"unavail", ApiInfo(1, 2, 3, 4), ApiInfo(1, 2, 3, 5)},
        {"set first", ApiInfo(ApiSet::Desktop, Platform::All, 9), ApiInfo(ApiSet::All, Platform::All, 1)},
        {"platform before versions", ApiInfo(ApiSet::All, Platform::Windows, 9), ApiInfo(ApiSet::All, Platform::All, 1)},
        {"set is signed", ApiInfo(ApiSet(0x80000000u), Platform::All, 1), ApiInfo(ApiSet::Desktop, Platform::All, 1)},
        {"platform is signed", ApiInfo(ApiSet::All, Platform(0xFFFFFFFFu), 1), ApiInfo(ApiSet::All, Platform::None, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.lower < c.higher);
        EXPECT_FALSE(c.higher < c.lower);
        EXPECT_FALSE(c.lower < c.lower);
    }
}

TEST(ApiInfoDeathTest, BrokenVersionOrderEndsTheProcess) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)ApiInfo(4, 2);
        },
        "api_info\\.cpp:[0-9]+ - assert\\(avail <= unavail\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)ApiInfo(ApiSet::Desktop, Platform::Windows, 4, 2);
        },
        "assert\\(avail <= unavail\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)ApiInfo(1, 3, 2, 4);
        },
        "api_info\\.cpp:[0-9]+ - assert\\(avail <= pub && pub <= dep && dep <= unavail\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)ApiInfo(ApiSet::Desktop, Platform::Windows, 3, 2, 4, 5);
        },
        "assert\\(avail <= pub && pub <= dep && dep <= unavail\\) failed\\.");
}
