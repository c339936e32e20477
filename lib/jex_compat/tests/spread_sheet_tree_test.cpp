// The compatibility sheet filled from its tree: rows from row objects and arrays of them,
// columns from the header row's column objects, cells from each row's column objects, single
// changes applied at once, structural ones at the next full update, and the cursor following
// its row object.

#include "spread_compat_support.h"
#include "support/log_capture.h"

#include <jex_compat/globals.h>

#include <jex_ui_spread/objects/spread_style_object.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;
using objects::compatible::SpreadColumnObject;
using objects::compatible::SpreadRowObject;

class CompatSpreadTree : public CompatSpreadScript {
protected:
    template <class T>
    T& at(const std::string& path) {
        return dynamic_cast<T&>(*context().rootObject()->walkObjectTree(string_t(QString::fromStdString(path))));
    }
};

TEST_F(CompatSpreadTree, AnArrayOfRowsGivesRowsAndItsPrototypeTheColumns) {
    makeSheet("T::Row r[10] { JEX::Compatible::V51::Standard::SpreadColumn a { Title = \"A\"; Width = 60; }\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn b { Visible = false; }\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn c; }");
    EXPECT_EQ(sheet().maxRows(), 10);
    ASSERT_EQ(sheet().maxColumns(), 3);
    for (const char* name : {"a", "b", "c"}) {
        const auto& prototype = at<SpreadColumnObject>("f0.s.r." + std::string(name));
        EXPECT_EQ(prototype.rowIndex(), -1);
        EXPECT_EQ(prototype.columnIndex(), name[0] - 'a');
    }
    EXPECT_EQ(at<SpreadColumnObject>("f0.s.r[7].c").rowIndex(), 7);
    EXPECT_EQ(sheet().sheet().column(0)->title().q_str().toStdString(), "A");
    EXPECT_EQ(sheet().sheet().column(0)->size(), 60);
    EXPECT_FALSE(sheet().sheet().column(1)->visible());
    EXPECT_EQ(sheet().sheet().column(2)->title().q_str().toStdString(), " ");
}

// A plain first row is the header and row 0; a shorter row's missing cells are emptied, a
// longer row's extra objects never reach the sheet.
TEST_F(CompatSpreadTree, RowsOfOtherLengthsAreCutOrPadded) {
    makeSheet("T::Row h { JEX::Compatible::V51::Standard::SpreadColumn a { Value = \"h\"; }\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn b; }\n"
              "T::Row short { JEX::Compatible::V51::Standard::SpreadColumn a { Value = \"s\"; } }\n"
              "T::Row long { JEX::Compatible::V51::Standard::SpreadColumn a; JEX::Compatible::V51::Standard::SpreadColumn b;\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn c { Value = \"x\"; } }");
    EXPECT_EQ(sheet().maxRows(), 3);
    EXPECT_EQ(sheet().maxColumns(), 2);
    EXPECT_EQ(cellText(0, 0), "h");
    EXPECT_EQ(cellText(1, 0), "s");
    EXPECT_EQ(at<SpreadColumnObject>("f0.s.long.c").columnIndex(), -1);
    // The sheet's own write into the missing cell goes at the next full update.
    sheet().objects::spread::SpreadObject::setCell(1, 1, string_t(u"stray"));
    EXPECT_EQ(cellText(1, 1), "stray");
    sheet().regSyncUpdateAll();
    sync();
    EXPECT_EQ(cellText(1, 1), "");
}

// After the first synchronisation a value, a title or a colour changes its one cell or line at
// once; a title on a row other than the header renames the column until the next full update.
TEST_F(CompatSpreadTree, SingleChangesReachTheSheetAtOnce) {
    makeSheet("T::Row h { JEX::Compatible::V51::Standard::SpreadColumn a { Title = \"A\"; } }\n"
              "T::Row d { JEX::Compatible::V51::Standard::SpreadColumn a; }");
    run("f0.s.d.a.Value = \"v\"; f0.s.d.a.Title = \"D\"; f0.s.d.a.BgColor = 20; f0.s.d.a.HorizontalAlign = 2;\n");
    EXPECT_FALSE(sheet().isRegisteredUpdateAll());
    EXPECT_EQ(cellText(1, 0), "v");
    EXPECT_EQ(sheet().sheet().column(0)->title().q_str().toStdString(), "D");
    const auto style = sheet().style(1, 0);
    EXPECT_EQ(style->bgColor().rgba(), QRgb(objects::compatible::colorTableValue(context(), 20)));
    EXPECT_EQ(style->horizontalAlignment(), 2);
    sheet().regSyncUpdateAll();
    sync();
    EXPECT_EQ(sheet().sheet().column(0)->title().q_str().toStdString(), "A");
    // An explicit 0 clears the cell's background, and a colour the row hands down implicitly
    // no longer replaces it.
    run("f0.s.d.a.BgColor = 0;\n");
    EXPECT_FALSE(sheet().style(1, 0)->isSpecifiedBgColor());
    at<SpreadColumnObject>("f0.s.d.a").setBgColor(7, true, false);
    EXPECT_EQ(at<SpreadColumnObject>("f0.s.d.a").BgColor(), 0);
}

// A vertical alignment has no cell setting to go to: the sheet says so once, not per cell.
TEST_F(CompatSpreadTree, AVerticalAlignmentIsReportedOnceAsNotApplied) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
    CaptureSink sink;
    ScopedSink attached(&sink);
    makeSheet("T::Row r[3] { JEX::Compatible::V51::Standard::SpreadColumn a { VerticalAlign = 3; }\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn b; }");
    run("f0.s.r[1].a.VerticalAlign = 1;\n");
    sheet().regSyncUpdateAll();
    sync();
    EXPECT_EQ(sink.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("VerticalAlign is not applied")).size(),
              1u);
    EXPECT_FALSE(sheet().style(0, 1)->isSpecifiedVerticalAlignment());
}

// A row inserted above the cursor's row: the cursor follows its row one down; the row under
// the cursor deleted: the cursor leaves the sheet and comes back at the same place.
TEST_F(CompatSpreadTree, TheCursorFollowsItsRowObject) {
    makeSheet("T::Row r0 { JEX::Compatible::V51::Standard::SpreadColumn a; }\n"
              "T::Row r1 { JEX::Compatible::V51::Standard::SpreadColumn a; }\n"
              "T::Row r2 { JEX::Compatible::V51::Standard::SpreadColumn a; }");
    run("f0.s.Value = 1;\n");
    EXPECT_EQ(run("f0.s.r1.insert(new T::Row(), \"n\"); out.report(f0.s.Value);\n"), Lines{"1"});
    EXPECT_EQ(run("out.report(f0.s.Value, f0.s.maxRows);\n"), Lines{"2 4"});
    EXPECT_EQ(sheet().sheet().activeCellIndex().row(), 3);
    EXPECT_EQ(run("f0.s.r1.delete(); out.report(f0.s.Value);\n"), Lines{"2"});
    EXPECT_EQ(run("out.report(f0.s.Value, f0.s.maxRows);\n"), Lines{"2 3"});
}

} // namespace
} // namespace jex::test
