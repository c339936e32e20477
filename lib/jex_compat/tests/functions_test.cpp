// The previous generation's global functions as static members.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using CompatFunctions = CompatWindowScript;

TEST_F(CompatFunctions, VoidIsTheOnlyVoidAndCacheCallsRaiseNothing) {
    EXPECT_EQ(run("var F = JEX::Compatible::V51::Global::Functions;\n"
                  "out.report(F.isVoid(F.deleteCache(\"never/cached.jex\")), F.isVoid(null), F.isVoid(0),"
                  " F.isVoid(\"\"));\n"
                  "out.report(F.cacheDate(\"a.jex\") != null);\n"),
              (std::vector<std::string>{"true false false false", "true"}));
}

} // namespace
} // namespace jex::test
