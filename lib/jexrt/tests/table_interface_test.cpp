#include <jexrt/interfaces/table_interface.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace jex;

namespace {

using Timing = IJEXTableObject::KeyBreakTiming;
using Log = std::vector<std::string>;

std::string str(const string_t& s) { return s.q_str().toStdString(); }
string_t txt(const std::string& s) { return string_t(QString::fromStdString(s)); }

// A sparse table of texts that records, in one log shared with the other table of a copy,
// every interface call it receives (prefixed with its tag), and whose break hooks can be
// given extra work.
class TestTable : public IJEXTableObject {
public:
    TestTable(std::string tag, Log& log) : mTag(std::move(tag)), mLog(log) {}

    // Source content: rows of cells; "-" stands for a cell without value.
    void fill(std::vector<std::string> names, const std::vector<std::vector<std::string>>& rows) {
        columnNames = std::move(names);
        rowCount = static_cast<std::int64_t>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                if (rows[i][j] != "-")
                    cells[{static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)}] = rows[i][j];
    }
    void key(std::int64_t column, std::int64_t level, Timing timing) { keys[column] = {level, timing}; }

    // IJEXTableObject: writing.
    void initialize(std::int64_t rows, std::int64_t columns) override {
        note("initialize " + std::to_string(rows) + " " + std::to_string(columns));
        rowCount = rows;
        columnNames.assign(static_cast<std::size_t>(columns), std::string());
    }
    void setColumnName(std::int64_t column, const string_t& name) override {
        note("setColumnName " + std::to_string(column) + " " + str(name));
        columnNames.at(static_cast<std::size_t>(column)) = str(name);
    }
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override {
        note("setCell " + std::to_string(row) + " " + std::to_string(column) + " '" + str(value) + "'");
        cells[{row, column}] = str(value);
    }
    std::int64_t appendRow() override { return rowCount++; }
    bool getBreakKey(std::int64_t column, std::int64_t& level, Timing& timing) const override {
        const auto it = keys.find(column);
        if (it == keys.end())
            return IJEXTableObject::getBreakKey(column, level, timing);
        level = it->second.first;
        timing = it->second.second;
        return true;
    }
    void sendKeyBreak(std::int64_t& row, std::int64_t column) override {
        note("key " + std::to_string(row) + " " + std::to_string(column));
        if (onKeyBreak)
            onKeyBreak(row);
    }
    void sendBeginBreak(std::int64_t& row, std::int64_t column) override {
        note("begin " + std::to_string(row) + " " + std::to_string(column));
        if (onBeginBreak)
            onBeginBreak(row);
    }
    void sendEndBreak(std::int64_t& row, std::int64_t column) override {
        note("end " + std::to_string(row) + " " + std::to_string(column));
    }
    void beginSetCell() override { note("beginSetCell"); }
    void endSetCell() override { note("endSetCell"); }
    void beginSetCellRow(std::int64_t& row, std::int64_t columns) override {
        note("beginSetCellRow " + std::to_string(row) + " " + std::to_string(columns));
        if (onBeginRow)
            onBeginRow(row);
    }
    void endSetCellRow(std::int64_t& row, std::int64_t columns) override {
        note("endSetCellRow " + std::to_string(row) + " " + std::to_string(columns));
    }

    // IJEXTableObject: reading.
    std::int64_t getRows() const override { return rowCount; }
    std::int64_t getColumns() const override { return static_cast<std::int64_t>(columnNames.size()); }
    string_t getColumnName(std::int64_t column) override { return txt(columnNames.at(static_cast<std::size_t>(column))); }
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override {
        const auto it = cells.find({row, column});
        if (it == cells.end())
            return false;
        value = txt(it->second);
        return true;
    }
    void beginGetCell() const override { note("beginGetCell"); }
    void endGetCell() const override { note("endGetCell"); }
    void beginGetCellRow(std::int64_t row, std::int64_t columns) const override {
        note("beginGetCellRow " + std::to_string(row) + " " + std::to_string(columns));
    }
    void endGetCellRow(std::int64_t row, std::int64_t columns) const override {
        note("endGetCellRow " + std::to_string(row) + " " + std::to_string(columns));
    }

    // Only the break deliveries, in order.
    Log breaks() const {
        Log out;
        for (const std::string& line : mLog)
            if (line.rfind(mTag + "key ", 0) == 0 || line.rfind(mTag + "begin ", 0) == 0 ||
                line.rfind(mTag + "end ", 0) == 0)
                out.push_back(line.substr(mTag.size()));
        return out;
    }
    // The destination's content by row, "-" for a cell never written.
    std::vector<std::string> rowsAsText(std::int64_t rows) const {
        std::vector<std::string> out;
        for (std::int64_t i = 0; i < rows; ++i) {
            std::string line;
            for (std::size_t j = 0; j < columnNames.size(); ++j) {
                const auto it = cells.find({i, static_cast<std::int64_t>(j)});
                line += (j ? "|" : "") + (it == cells.end() ? std::string("-") : it->second);
            }
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> columnNames;
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> cells;
    std::map<std::int64_t, std::pair<std::int64_t, Timing>> keys;
    std::int64_t rowCount = 0;
    std::function<void(std::int64_t&)> onKeyBreak;
    std::function<void(std::int64_t&)> onBeginBreak;
    std::function<void(std::int64_t&)> onBeginRow;

private:
    void note(const std::string& line) const { mLog.push_back(mTag + line); }

    std::string mTag;
    Log& mLog;
};

class TableCopy : public ::testing::Test {
protected:
    Log log;
    TestTable source{"S.", log};
    TestTable destination{"D.", log};
};

TEST_F(TableCopy, SameTableOrMissingTableCallsNothing) {
    source.fill({"a"}, {{"1"}});
    source.key(0, 1, Timing::Leading);
    IJEXTableObject::copyTable(&source, &source);
    IJEXTableObject::copyTable(nullptr, &source);
    IJEXTableObject::copyTable(&destination, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(destination.cells.empty());
}

TEST_F(TableCopy, PlainCopyCallsInOrderAndSkipsMissingCells) {
    source.fill({"id", "name"}, {{"1", "-"}, {"2", "b"}});
    destination.cells[{0, 1}] = "kept";
    IJEXTableObject::copyTable(&destination, &source);
    const Log expected{
        "S.beginGetCell",        "D.beginSetCell",        "D.initialize 2 2",
        "D.setColumnName 0 id",  "D.setColumnName 1 name", "S.beginGetCellRow 0 2",
        "D.beginSetCellRow 0 2", "D.setCell 0 0 '1'",     "S.endGetCellRow 0 2",
        "D.endSetCellRow 0 2",   "S.beginGetCellRow 1 2", "D.beginSetCellRow 1 2",
        "D.setCell 1 0 '2'",     "D.setCell 1 1 'b'",     "S.endGetCellRow 1 2",
        "D.endSetCellRow 1 2",   "S.endGetCell",          "D.endSetCell",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(destination.columnNames, (std::vector<std::string>{"id", "name"}));
    EXPECT_EQ(destination.rowsAsText(2), (std::vector<std::string>{"1|kept", "2|b"}));
}

TEST_F(TableCopy, EmptySourcePlainCopyWritesOnlyNames) {
    source.fill({"x", "y"}, {});
    IJEXTableObject::copyTable(&destination, &source);
    const Log expected{"S.beginGetCell", "D.beginSetCell", "D.initialize 0 2", "D.setColumnName 0 x",
                       "D.setColumnName 1 y", "S.endGetCell",  "D.endSetCell"};
    EXPECT_EQ(log, expected);
}

TEST_F(TableCopy, KeyBreakCopyReadsTheRowBeforeWritingAndWritesMissingCellsEmpty) {
    source.fill({"k", "v"}, {{"a", "-"}, {"b", "2"}});
    destination.key(0, 1, Timing::Trailing);
    IJEXTableObject::copyTable(&destination, &source);
    const Log expected{
        "S.beginGetCell",        "D.beginSetCell",        "D.initialize 2 2",      "D.setColumnName 0 k",
        "D.setColumnName 1 v",   "S.beginGetCellRow 0 2", "S.endGetCellRow 0 2",   "D.beginSetCellRow 0 2",
        "D.setCell 0 0 'a'",     "D.setCell 0 1 ''",      "D.endSetCellRow 0 2",   "S.beginGetCellRow 1 2",
        "S.endGetCellRow 1 2",   "D.key 0 0",             "D.beginSetCellRow 1 2", "D.setCell 1 0 'b'",
        "D.setCell 1 1 '2'",     "D.endSetCellRow 1 2",   "D.end 1 0",             "S.endGetCell",
        "D.endSetCell",
    };
    EXPECT_EQ(log, expected);
}

struct KeyDecl {
    std::int64_t column;
    std::int64_t level;
    Timing timing;
};

struct BreakCase {
    const char* what;
    std::vector<std::vector<std::string>> rows;  // two columns
    std::vector<KeyDecl> keys;                   // the destination's
    Log breaks;
};

TEST_F(TableCopy, KeyBreaksAndTheirLevels) {
    const Timing T = Timing::Trailing;
    const Timing L = Timing::Leading;
    const std::vector<BreakCase> cases{
        {"trailing: after each group, on its last row; end on the last row",
         {{"a", "1"}, {"a", "2"}, {"b", "3"}, {"b", "4"}, {"c", "5"}},
         {{0, 1, T}},
         {"key 1 0", "key 3 0", "end 4 0"}},
        {"leading: begin before the first row, then on the first row of each new group",
         {{"a", "1"}, {"a", "2"}, {"b", "3"}},
         {{0, 1, L}},
         {"begin 0 0", "key 2 0"}},
        {"the first row never breaks, even for a value different from the empty text",
         {{"a", "1"}},
         {{0, 1, T}, {1, 1, L}},
         {"begin 0 1", "end 0 0"}},
        {"two keys changing at once: the higher level decides",
         {{"a", "x"}, {"b", "y"}},
         {{0, 1, T}, {1, 2, L}},
         {"begin 0 1", "key 1 1", "end 1 0"}},
        {"only the lower key changes: it breaks",
         {{"a", "x"}, {"b", "x"}},
         {{0, 1, T}, {1, 2, L}},
         {"begin 0 1", "key 0 0", "end 1 0"}},
        {"equal levels: the first column decides",
         {{"a", "x"}, {"b", "y"}},
         {{0, 3, L}, {1, 3, T}},
         {"begin 0 0", "key 1 0", "end 1 1"}},
        {"the end column is the trailing key of highest level",
         {{"a", "x"}},
         {{0, 2, T}, {1, 5, T}},
         {"end 0 1"}},
        {"the begin column: first of the leading keys of equal level",
         {{"a", "x"}},
         {{0, 5, L}, {1, 5, L}},
         {"begin 0 0"}},
        {"level 0 and negative levels never break",
         {{"a", "x"}, {"b", "y"}, {"c", "z"}},
         {{0, 0, T}, {1, -4, L}},
         {}},
        {"a zero-level key that changes does not hide a lower positive key",
         {{"a", "x"}, {"b", "y"}},
         {{0, 0, L}, {1, 1, T}},
         {"key 0 1", "end 1 1"}},
        {"a column declared without timing is no key",
         {{"a", "x"}, {"b", "y"}},
         {{0, 9, Timing::NoBreak}, {1, 1, T}},
         {"key 0 1", "end 1 1"}},
        {"values compare as texts, a missing cell as the empty text",
         {{"a", "-"}, {"a", ""}, {"a", "0"}},
         {{1, 1, T}},
         {"key 1 1", "end 2 1"}},
        {"no rows: begin at 0, end at -1", {}, {{0, 1, L}, {1, 1, T}}, {"begin 0 0", "end -1 1"}},
        {"no rows, trailing key only: end at -1", {}, {{0, 1, T}}, {"end -1 0"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log caseLog;
        TestTable from("S.", caseLog);
        TestTable to("D.", caseLog);
        from.fill({"k1", "k2"}, c.rows);
        for (const KeyDecl& k : c.keys)
            to.key(k.column, k.level, k.timing);
        IJEXTableObject::copyTable(&to, &from);
        EXPECT_EQ(to.breaks(), c.breaks);
        EXPECT_EQ(to.rowCount, static_cast<std::int64_t>(c.rows.size()));
    }
}

TEST_F(TableCopy, KeysAreTheDestinationsAndValuesTheSources) {
    source.fill({"k"}, {{"a"}, {"a"}});
    source.key(0, 1, Timing::Leading);
    destination.key(0, 1, Timing::Trailing);
    destination.cells[{0, 0}] = "x";
    destination.cells[{1, 0}] = "y";
    IJEXTableObject::copyTable(&destination, &source);
    EXPECT_EQ(destination.breaks(), (Log{"end 1 0"}));
    EXPECT_EQ(destination.rowsAsText(2), (std::vector<std::string>{"a", "a"}));
}

TEST_F(TableCopy, TrailingHookThatInsertsASubtotalShiftsTheFollowingRows) {
    source.fill({"k", "v"}, {{"a", "1"}, {"a", "2"}, {"b", "3"}, {"c", "4"}});
    destination.key(0, 1, Timing::Trailing);
    // The hook writes a subtotal below the group's last row and moves the writer past it.
    destination.onKeyBreak = [this](std::int64_t& row) {
        ++row;
        destination.cells[{row, 0}] = "sum";
    };
    IJEXTableObject::copyTable(&destination, &source);
    EXPECT_EQ(destination.breaks(), (Log{"key 1 0", "key 3 0", "end 5 0"}));
    EXPECT_EQ(destination.rowsAsText(6), (std::vector<std::string>{"a|1", "a|2", "sum|-", "b|3", "sum|-", "c|4"}));
}

TEST_F(TableCopy, LeadingAndBeginHooksShiftTheFollowingRows) {
    source.fill({"k"}, {{"a"}, {"a"}, {"b"}});
    destination.key(0, 1, Timing::Leading);
    // Two header rows before the first group, one line after each group's first row.
    destination.onBeginBreak = [](std::int64_t& row) { row += 2; };
    destination.onKeyBreak = [](std::int64_t& row) { row += 1; };
    IJEXTableObject::copyTable(&destination, &source);
    EXPECT_EQ(destination.breaks(), (Log{"begin 0 0", "key 4 0"}));
    EXPECT_EQ(destination.rowsAsText(6), (std::vector<std::string>{"-", "-", "a", "a", "b", "-"}));
}

TEST_F(TableCopy, RowHookShiftsThePlainCopy) {
    source.fill({"v"}, {{"1"}, {"2"}});
    destination.onBeginRow = [](std::int64_t& row) { row += 3; };
    IJEXTableObject::copyTable(&destination, &source);
    // Each row lands three further than the one the writer meant; the writer goes on from there.
    EXPECT_EQ(destination.rowsAsText(8), (std::vector<std::string>{"-", "-", "-", "1", "-", "-", "-", "2"}));
}

// A table that declares no key through the interface's own default.
class PlainTable : public IJEXTableObject {
public:
    void initialize(std::int64_t rows, std::int64_t columns) override {
        grid.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
        names.assign(static_cast<std::size_t>(columns), std::string());
    }
    void setColumnName(std::int64_t column, const string_t& name) override {
        names.at(static_cast<std::size_t>(column)) = str(name);
    }
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override {
        grid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = str(value);
    }
    std::int64_t appendRow() override {
        grid.emplace_back(names.size());
        return static_cast<std::int64_t>(grid.size()) - 1;
    }
    std::int64_t getRows() const override { return static_cast<std::int64_t>(grid.size()); }
    std::int64_t getColumns() const override { return static_cast<std::int64_t>(names.size()); }
    string_t getColumnName(std::int64_t column) override { return txt(names.at(static_cast<std::size_t>(column))); }
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override {
        value = txt(grid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)));
        return true;
    }

    std::vector<std::string> names;
    std::vector<std::vector<std::string>> grid;
};

TEST(TableInterfaceDefaults, ATableWithoutHooksCopiesBothWays) {
    PlainTable a;
    a.initialize(0, 2);
    a.setColumnName(0, u"n");
    a.setColumnName(1, u"v");
    a.setCell(a.appendRow(), 1, u"x");
    a.setCell(a.appendRow(), 0, u"y");

    std::int64_t level = 7;
    Timing timing = Timing::Leading;
    EXPECT_FALSE(a.getBreakKey(0, level, timing));

    PlainTable b;
    IJEXTableObject::copyTable(&b, &a);
    EXPECT_EQ(b.names, a.names);
    EXPECT_EQ(b.grid, a.grid);

    Log log;
    TestTable c("C.", log);
    IJEXTableObject::copyTable(&c, &b);
    PlainTable d;
    IJEXTableObject::copyTable(&d, &c);
    EXPECT_EQ(d.grid, a.grid);
}

} // namespace
