#include <jex/types/finally_action.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(FinallyAction, RunsOnceWhenTheLastOwnerGoes) {
    int runs = 0;
    {
        jex::_finally_action first([&runs] { ++runs; });
        {
            jex::_finally_action second(std::move(first));
            EXPECT_EQ(runs, 0);
        }
        EXPECT_EQ(runs, 1) << "the moved-to guard runs it";
    }
    EXPECT_EQ(runs, 1) << "the moved-from guard runs nothing";
}

TEST(FinallyAction, EmptyGuardRunsNothing) {
    jex::_finally_action none;
    jex::_finally_action alsoNone{std::function<void()>()};
    SUCCEED();
}

} // namespace
