// The sheet's script methods that sort a range and exchange columns, rows or blocks: the order
// they give, where the sort indicator goes, and what they refuse.

#include "spread_addressed_sheet.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

class SpreadSortSwap : public UiScript {
protected:
    SpreadSortSwap() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject* sheet(std::int64_t rows, std::int64_t columns) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
    // A sheet of rows × columns whose cells hold their own address ("B3").
    SpreadObject* addressedSheet(std::int64_t rows, std::int64_t columns) {
        SpreadObject* s = sheet(rows, columns);
        fillWithAddresses(*s);
        return s;
    }
    // One column's cells top to bottom: the value, "#" for an error, "-" for an empty cell.
    static std::string column(const SpreadObject& s, std::int64_t c) {
        std::string text;
        for (std::int64_t r = 0; r < s.maxRows(); ++r) {
            const SpreadCell* cell = s.sheet().cellRef(r, c - 1);
            const std::string item = cell->isError()            ? std::string("#")
                                     : cell->value().isVoid()   ? std::string("-")
                                                                : cell->value().toString().toUtf8();
            text += (text.empty() ? "" : " ") + item;
        }
        return text;
    }
    static std::string row(const SpreadObject& s, std::int64_t r) { return addressRow(s, r); }
    // Key column B holds 3, "a", true, an error and a never-stored cell, in a scrambled order;
    // column A names each row's key so the whole row is seen to move.
    SpreadObject* mixedKeys() {
        SpreadObject* s = sheet(5, 2);
        const auto put = [s](std::int64_t r, const char16_t* name, const Primitive* key) {
            s->sheet().cell(r, 0)->setValue(Primitive::String(string_t(name)));
            if (key)
                s->sheet().cell(r, 1)->setValue(*key);
        };
        const Primitive text = Primitive::String(string_t(u"a")), yes = Primitive::Boolean(true),
                        three = Primitive::Integer(3);
        put(0, u"empty", nullptr);
        put(1, u"true", &yes);
        put(2, u"error", nullptr);
        s->sheet().cell(2, 1)->setErrorType(constants::ERROR_NA);
        put(3, u"a", &text);
        put(4, u"3", &three);
        return s;
    }
};

TEST_F(SpreadSortSwap, MixedKeysSortNumbersTextBooleansErrorsThenEmpty) {
    SpreadObject* s = mixedKeys();
    EXPECT_TRUE(run("s.sort(s.range(\"A1:B5\"), 0, [2], [1]);\n").empty());
    EXPECT_EQ(column(*s, 1), "3 a true error empty");
    EXPECT_EQ(column(*s, 2), "3 a true # -");
    run("s.sort(s.range(\"A1:B5\"), 0, [2], [2]);\n");
    EXPECT_EQ(column(*s, 1), "error true a 3 empty");
}

// Equal keys keep their rows' order in both directions, also when the key cells differ in
// something other than their value.
TEST_F(SpreadSortSwap, EqualKeysKeepTheirOrderBothWays) {
    SpreadObject* s = sheet(4, 2);
    const char16_t* names[] = {u"first", u"second", u"third", u"fourth"};
    const std::int64_t keys[] = {5, 1, 5, 1};
    for (std::int64_t r = 0; r < 4; ++r) {
        s->sheet().cell(r, 0)->setValue(Primitive::String(string_t(names[r])));
        s->sheet().cell(r, 1)->setValue(Primitive::Integer(keys[r]));
    }
    s->sheet().cell(2, 1)->setTag(string_t(u"tagged"));
    run("s.sort(s.range(\"A1:B4\"), 0, [2], [2]);\n");
    EXPECT_EQ(column(*s, 1), "first third second fourth");
    run("s.sort(s.range(\"A1:B4\"), 0, [2], [1]);\n");
    EXPECT_EQ(column(*s, 1), "second fourth first third");
}

// Sorting by a row reorders the columns; empty key lists move nothing but still forget the sort
// and the history.
TEST_F(SpreadSortSwap, ColumnSortAndEmptyKeys) {
    SpreadObject* s = sheet(2, 3);
    const std::int64_t keys[] = {2, 3, 1};
    for (std::int64_t c = 0; c < 3; ++c)
        s->sheet().cell(1, c)->setValue(Primitive::Integer(keys[c]));
    run("s.sort(s.range(\"A1:C2\"), 1, [2], [1]);\n");
    EXPECT_EQ(row(*s, 2), "1 2 3");
    s->setLastSortIndex(1);
    s->setLastSortOrder(constants::SORTORDER_ASCENDING);
    s->sheet().undoBuffer().pushSortIndicator(UNDOPUSH_RECORD, s->sheet());
    EXPECT_TRUE(run("s.sort(s.range(\"A1:C2\"), 0, [], []);\n").empty());
    EXPECT_EQ(row(*s, 2), "1 2 3");
    EXPECT_EQ(s->lastSortIndex(), -1);
    EXPECT_EQ(s->lastSortOrder(), constants::SORTORDER_NONE);
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

// Every refusal comes after the sort was forgotten; a refused sort changes no cell.
TEST_F(SpreadSortSwap, SortRefusalsAreScriptErrors) {
    SpreadObject* s = mixedKeys();
    const char* refused[] = {
        "s.sort(s.range(\"A1:B5\"), 0, [2, 1], [1]);\n", "s.sort(s.range(\"A1:B5\"), 0, [2], [0]);\n",
        "s.sort(s.range(\"A1:B5\"), 0, [0], [1]);\n",    "s.sort(s.range(\"A1:B5\"), 0, [3], [1]);\n",
        "s.sort(s.range(\"A1:B5\"), 1, [6], [1]);\n",    "s.sort(s.range(\"A1:B5\"), 2, [1], [1]);\n",
        "s.sort(s.range(\"A1:B5\"), -1, [1], [1]);\n",   "s.sort(s.range(\"A1:B5\"), 7, [], []);\n",
    };
    for (const char* source : refused) {
        s->setLastSortIndex(0);
        s->setLastSortOrder(constants::SORTORDER_ASCENDING);
        EXPECT_EQ(run(source), std::vector<std::string>{kInvalidArgs}) << source;
        EXPECT_EQ(s->lastSortIndex(), -1) << source;
        EXPECT_EQ(column(*s, 1), "empty true error a 3") << source;
    }
    // The last key column and the last key row are within the sheet.
    EXPECT_TRUE(run("s.sort(s.range(\"A1:B5\"), 0, [2], [1]); s.sort(s.range(\"A1:B5\"), 1, [5], [1]);\n").empty());
}

TEST_F(SpreadSortSwap, SwapRangeExchangesBlocksByText) {
    SpreadObject* s = addressedSheet(6, 6);
    EXPECT_TRUE(run("s.swapRange(\"B2:C3\", \"E5\");\n").empty());
    EXPECT_EQ(row(*s, 2), "A2 E5 F5 D2 E2 F2");
    EXPECT_EQ(row(*s, 3), "A3 E6 F6 D3 E3 F3");
    EXPECT_EQ(row(*s, 5), "A5 B5 C5 D5 B2 C2");
    EXPECT_EQ(row(*s, 6), "A6 B6 C6 D6 B3 C3");
    run("s.swapRange(\"B2\", \"D4\");\n");
    EXPECT_EQ(row(*s, 2), "A2 D4 F5 D2 E2 F2");
    EXPECT_EQ(row(*s, 4), "A4 B4 C4 E5 E4 F4");
    run("s.swapRange(1, 1, 1, 2, 6, 1);\n");
    EXPECT_EQ(row(*s, 1), "A6 B6 C1 D1 E1 F1");
    EXPECT_EQ(row(*s, 6), "A1 B1 C6 D6 B3 C3");
}

TEST_F(SpreadSortSwap, SwappedColumnsCarryTheSortIndicator) {
    SpreadObject* s = addressedSheet(2, 6);
    s->setLastSortIndex(1);
    s->setLastSortOrder(constants::SORTORDER_DESCENDING);
    run("s.swapColumns(1, 2, 4);\n");
    EXPECT_EQ(row(*s, 1), "D1 E1 C1 A1 B1 F1");
    EXPECT_EQ(s->lastSortIndex(), 4);
    EXPECT_EQ(s->lastSortOrder(), constants::SORTORDER_DESCENDING);
    run("s.swapColumns(1, 2, 4);\n");
    EXPECT_EQ(row(*s, 1), "A1 B1 C1 D1 E1 F1");
    EXPECT_EQ(s->lastSortIndex(), 1);
    run("s.swapRows(1, 1, 2);\n");
    EXPECT_EQ(row(*s, 1), "A2 B2 C2 D2 E2 F2");
    EXPECT_EQ(s->lastSortIndex(), -1) << "a row swap forgets the sort";
}

TEST_F(SpreadSortSwap, SwapRefusalsAreScriptErrors) {
    SpreadObject* s = addressedSheet(4, 4);
    const char* refused[] = {
        "s.swapColumns(2, 3, 2);\n", "s.swapColumns(0, 1, 3);\n",   "s.swapColumns(2, 1, 3);\n",
        "s.swapColumns(1, 2, 4);\n", "s.swapColumns(1, 5, 1);\n",   "s.swapRows(1, 2, 4);\n",
        "s.swapRows(3, 3, 3);\n",    "s.swapRows(1, 1, 0);\n",      "s.swapRange(\"B:C\", \"D1\");\n",
        "s.swapRange(\"?\", \"D1\");\n", "s.swapRange(1, 1, 2, 2, 4, 1);\n", "s.swapRange(\"A1\", \"E1\");\n",
    };
    for (const char* source : refused) {
        EXPECT_EQ(run(source), std::vector<std::string>{kInvalidArgs}) << source;
        EXPECT_EQ(row(*s, 1), "A1 B1 C1 D1") << source;
    }
    // A block crossed by a merge does not move.
    ASSERT_TRUE(s->sheet().merge(SpreadRange(1, 2, 2, 3)));
    EXPECT_EQ(run("s.swapColumns(2, 2, 4);\n"), std::vector<std::string>{kInvalidArgs});
}

} // namespace
} // namespace jex::test
