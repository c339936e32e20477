// A call's arguments where the caller keeps them: a list of values and a run of plain value
// cells are read alike, in place.

#include <jexrt/vm/call_arguments.h>

#include <gtest/gtest.h>

#include <vector>

namespace jex::test {
namespace {

using vm::CallArguments;
using vm::Variable;

std::vector<Variant> values(std::size_t count) {
    std::vector<Variant> list;
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back(Primitive::String(string_t(QString::number(10 * i + 1))));
    return list;
}

std::vector<Variable> cellsOf(std::vector<Variant> list) {
    std::vector<Variable> cells;
    for (Variant& value : list)
        cells.emplace_back(std::move(value));
    return cells;
}

TEST(CallArguments, AListAndARunOfCellsGiveTheSameValuesInPlace) {
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(5)}) {
        SCOPED_TRACE(count);
        std::vector<Variant> list = values(count);
        std::vector<Variable> cells = cellsOf(values(count));
        CallArguments fromList(list);
        CallArguments fromCells(cells.data(), cells.size());
        EXPECT_EQ(fromList.size(), count);
        EXPECT_EQ(fromCells.size(), count);
        EXPECT_EQ(fromList.cells(), nullptr);
        EXPECT_EQ(fromCells.cells(), count ? cells.data() : nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(&fromList[i], &list[i]);
            EXPECT_EQ(&fromCells[i], cells[i].plainValue());
            EXPECT_EQ(fromCells[i].toString(), values(count)[i].toString());
        }
    }
}

TEST(CallArguments, ATakenValueLeavesItsCellVoid) {
    std::vector<Variable> cells = cellsOf(values(3));
    CallArguments arguments(cells.data(), cells.size());
    const Variant taken = arguments.take(2);
    EXPECT_EQ(taken.toString(), string_t(u"21"));
    EXPECT_TRUE(cells[2].plainValue()->isVoid());
    EXPECT_EQ(cells[1].plainValue()->toString(), string_t(u"11"));
}

TEST(CallArguments, NoneAndOneValue) {
    const CallArguments none;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.cells(), nullptr);
    Variant value(Primitive::Integer(7));
    const CallArguments one(value);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(&one[0], &value);
}

} // namespace
} // namespace jex::test
