// Freeing deeply nested arrays and maps, as a loop like `h = [h]` leaves them: each level
// holds the one made before it. Once the outermost is let go, one collection frees them all.

#include "core_script_support.h"

#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace jex::test {
namespace {

struct NestingCase {
    const char* what;
    const char* nest;  // the statement that wraps h in one more level
};

void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.what; }

class NestedFree : public CoreScript, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(NestedFree, OneCollectionFreesEveryLevel) {
    ReferenceManager& manager = context().referenceManager();
    manager.fullGC(false);
    const std::uint64_t before = manager.getHandleCount();
    const std::vector<std::string> seen =
        run(std::string("var h = null; var i = 0; for (i = 0; i < 80000; i++) { ") + GetParam().nest +
            " }\nout.report(i); h = null;\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"80000"}));
    // A counting pass that took one level at a time would leave nearly all of them.
    manager.fastGC(false);
    EXPECT_LT(manager.getHandleCount(), before + 100);
}

const NestingCase kNestings[] = {
    {"arrays", "h = [h];"},
    {"maps", "h = {a: h};"},
    {"arrays in maps", "h = {a: [h]};"},
};
INSTANTIATE_TEST_SUITE_P(Containers, NestedFree, ::testing::ValuesIn(kNestings));

} // namespace
} // namespace jex::test
