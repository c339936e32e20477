// The compatibility sheet's cursor: Value and ColumnPosition clamped or refused by profile,
// hidden rows skipped, the library's active cell following both, the scroll position counted
// from the frozen lines, and the cell methods on the row and column objects.

#include "spread_compat_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVersionNumber>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;

class CompatSpreadCursor : public CompatSpreadScript {
protected:
    std::int64_t activeRow() { return sheet().sheet().activeCellIndex().row(); }
};

// Writing Value on 20 visible rows: the previous profiles clamp it, 4.0.0 refuses it.
TEST_F(CompatSpreadCursor, OutOfRangeRowsAreClampedOrRefusedByProfile) {
    const struct {
        QVersionNumber profile;
        Lines lines;
        std::int64_t active;
    } cases[] = {
        {QVersionNumber(3, 9), {"19"}, 20},
        {QVersionNumber(4, 0, 0), {"! pkg-33", "4"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.toString().toStdString());
        context().setCompatProfileVersion(c.profile);
        makeSheet("T::Row r[20] { JEX::Compatible::V51::Standard::SpreadColumn a; }");
        run(form() + ".s.Value = 4;\n");
        Lines lines = shortenedErrors(run(form() + ".s.Value = 1000;\n"));
        const Lines after = run("out.report(" + form() + ".s.Value);\n");
        lines.insert(lines.end(), after.begin(), after.end());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(activeRow(), c.active);
    }
}

// A hidden row is skipped forward; a hidden last row leaves the cursor; 4.0.0 refuses both.
TEST_F(CompatSpreadCursor, HiddenRowsAreSkippedForward) {
    context().setCompatProfileVersion(QVersionNumber(3, 9));
    makeSheet("T::Row r[4] { JEX::Compatible::V51::Standard::SpreadColumn a; }");
    sheet().sheet().editRow(2)->setVisible(false);
    sheet().sheet().editRow(3)->setVisible(false);
    EXPECT_EQ(run("f0.s.Value = 1; f0.s.Value = 2; out.report(f0.s.Value);\n"), Lines{"1"});
    sheet().sheet().editRow(3)->setVisible(true);
    EXPECT_EQ(run("f0.s.Value = 2; out.report(f0.s.Value);\n"), Lines{"3"});
    context().setCompatProfileVersion(QVersionNumber(4, 0, 0));
    EXPECT_EQ(shortenedErrors(run("f0.s.Value = 2;\n")), Lines{"! pkg-33"});
    EXPECT_EQ(run("out.report(f0.s.Value);\n"), Lines{"3"});
}

// With two frozen columns and the view scrolled three columns on, the first scrolled column is 5.
TEST_F(CompatSpreadCursor, TheScrollPositionCountsTheFrozenColumns) {
    makeSheet("T::Row r[40] { JEX::Compatible::V51::Standard::SpreadColumn c0; "
              "JEX::Compatible::V51::Standard::SpreadColumn c1; JEX::Compatible::V51::Standard::SpreadColumn c2; "
              "JEX::Compatible::V51::Standard::SpreadColumn c3; JEX::Compatible::V51::Standard::SpreadColumn c4; "
              "JEX::Compatible::V51::Standard::SpreadColumn c5; JEX::Compatible::V51::Standard::SpreadColumn c6; "
              "JEX::Compatible::V51::Standard::SpreadColumn c7; }",
              "LockColumns = 2;");
    base().show();
    QCoreApplication::processEvents();
    // The library's own scroll: three columns past the frozen ones, four rows.
    using Args = std::vector<Variant>;
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    sheet().objects::spread::SpreadObject::fncSetScrollPos(Args{integer(3), integer(2)});
    sheet().objects::spread::SpreadObject::fncSetScrollPos(Args{integer(4), integer(4)});
    ASSERT_EQ(sheet().fncGetScrollPos(Args{integer(2)}).toInteger(), 3);
    EXPECT_EQ(run("var p = f0.s.GetScrollPos(); out.report(p.col.value, p.row.value, p.value);\n"),
              Lines{"5 4 4"});
    EXPECT_EQ(run("f0.s.SetScrollPos(10, 6); var p = f0.s.GetScrollPos(); out.report(p.col.value, p.row.value);\n"),
              Lines{"6 10"});
}

// Cells, labels, widths and heights through the tree; they survive a full update.
TEST_F(CompatSpreadCursor, CellMethodsWorkThroughTheObjects) {
    makeSheet("T::Row r[3] { JEX::Compatible::V51::Standard::SpreadColumn a; "
              "JEX::Compatible::V51::Standard::SpreadColumn b; }");
    EXPECT_EQ(run("f0.s.SetCell(1, 1, \"x\"); f0.s.SetLabel(0, \"First\"); f0.s.SetColumnWidth(1, 77);\n"
                  "f0.s.SetRowHeight(2, 31);\n"
                  "out.report(f0.s.GetCell(1, 1), f0.s.r[1].b.Value, f0.s.GetCell(9, 9), f0.s.GetLabel(0),\n"
                  "  f0.s.GetColumnWidth(1), f0.s.r[2].Height, f0.s._getRowObjectFromIndex(5) == null);\n"),
              Lines{"\"x\" \"x\" \"\" \"First\" 77 31 true"});
    EXPECT_EQ(cellText(1, 1), "x");
    EXPECT_EQ(sheet().sheet().row(2)->size(), 31);
    sheet().regSyncUpdateAll();
    sync();
    EXPECT_EQ(run("out.report(f0.s.GetLabel(0), f0.s.GetColumnWidth(1));\n"), Lines{"\"First\" 77"});
    EXPECT_EQ(cellText(1, 1), "x");
}

// Written before the first synchronisation, Value is kept and read back as written; the
// cursor moves to it in that synchronisation.
TEST_F(CompatSpreadCursor, AValueWrittenBeforeTheFirstSynchronisationWaitsForIt) {
    EXPECT_EQ(run("Form g { T::Sheet s { T::Row r[8] { JEX::Compatible::V51::Standard::SpreadColumn a; } } }\n"
                  "g.s.Value = 5; out.report(g.s.Value);\n"),
              Lines{"5"});
    auto& s = dynamic_cast<objects::compatible::SpreadObject&>(*object("g.s"));
    EXPECT_EQ(s.sheet().activeCellIndex().row(), 6);
    EXPECT_EQ(s.compatValue(), 5);
}

// The current cell is reported at the first synchronisation; hiding the sheet leaves it, and
// showing it again reports it once more.
TEST_F(CompatSpreadCursor, ShowingAndHidingReportTheCurrentCell) {
    ASSERT_EQ(run("namespace T { class Reporting extends T::Sheet {\n"
                  "  function OnAfterLeaveCell(e) { root.out.report(e.row, e.column, e.newRow, e.newColumn); } } }\n"),
              Lines{});
    base().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(run("Form g { T::Reporting s { ColumnPosition = 1; T::Row r[3] { JEX::Compatible::V51::Standard::SpreadColumn a;\n"
                  "  JEX::Compatible::V51::Standard::SpreadColumn b; } } }\n"),
              Lines{"-1 -1 1 2"});
    EXPECT_EQ(run("g.s.visible = false;\n"), Lines{"1 2 -1 -1"});
    EXPECT_EQ(run("g.s.visible = true;\n"), Lines{"-1 -1 1 2"});
}

// The library's own moves of the active cell (a click, a key) reach Value and ColumnPosition.
TEST_F(CompatSpreadCursor, TheLibrarysActiveCellMovesTheCursor) {
    makeSheet("T::Row r[5] { JEX::Compatible::V51::Standard::SpreadColumn a; "
              "JEX::Compatible::V51::Standard::SpreadColumn b; JEX::Compatible::V51::Standard::SpreadColumn c; }");
    sheet().activateCell(objects::spread::SpreadIndex(4, 3));
    EXPECT_EQ(run("out.report(f0.s.Value, f0.s.ColumnPosition);\n"), Lines{"3 2"});
    run("f0.s.ColumnPosition = 1;\n");
    EXPECT_EQ(sheet().sheet().activeCellIndex().column(), 2);
    EXPECT_EQ(sheet().sheet().activeCellIndex().row(), 4);
}

// A clone takes the compatibility settings but the frozen columns, and a pending full update.
TEST_F(CompatSpreadCursor, AClonedSheetCarriesTheCompatibilitySettings) {
    makeSheet("", "CursorColor = 3; HScroll = 1; VScroll = 2; LabelColor = 4; LabelBgColor = 5; NumberColor = 6;\n"
                  "NumberBgColor = 7; RowLabelMode = 1; SelectionMode = 2; RowLabelWidth = 40; LockColumns = 1;\n"
                  "_UseKeyBreak = true; HorizontalAlign = 2;");
    sheet().regSyncUpdateAll();
    const IJEXObject::LocalReference copy = sheet().clone();
    auto& k = dynamic_cast<objects::compatible::SpreadObject&>(*copy);
    EXPECT_EQ(std::vector<std::int64_t>({k.compatCursorColor(), k.compatHScroll(), k.compatVScroll(),
                                         k.compatLabelColor(), k.compatLabelBgColor(), k.compatNumberColor(),
                                         k.compatNumberBgColor(), k.compatRowLabelMode(), k.compatSelectionMode(),
                                         k.compatRowLabelWidth(), k.compatLockColumns(), k.compatHorizontalAlign()}),
              std::vector<std::int64_t>({3, 1, 2, 4, 5, 6, 7, 1, 2, 40, 0, 2}));
    EXPECT_TRUE(k.compatUseKeyBreak());
    EXPECT_TRUE(k.isRegisteredUpdateAll());
    EXPECT_EQ(k.operationMode(), 3);
}

// A row written before the first synchronisation that the sheet refuses there is reported in
// the log; the pass goes on and the cursor stays.
TEST_F(CompatSpreadCursor, ARefusedPendingRowIsReportedNotThrownThroughTheSynchronisation) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
    CaptureSink sink;
    ScopedSink attached(&sink);
    context().setCompatProfileVersion(QVersionNumber(4, 0, 0));
    EXPECT_EQ(run("Form g { T::Sheet s { T::Row r[8] { JEX::Compatible::V51::Standard::SpreadColumn a; } } }\n"
                  "g.s.Value = 1000;\n"),
              Lines{});
    EXPECT_EQ(run("out.report(g.s.Value);\n"), Lines{"0"});
    EXPECT_EQ(sink.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("pkg")).size(), 1u);
}

// Hiding the column under the cursor moves it right to the next visible column, at the latest
// when ColumnPosition is read; with none to the right the cursor stays.
TEST_F(CompatSpreadCursor, HidingTheCursorsColumnMovesItRight) {
    makeSheet("T::Row h { JEX::Compatible::V51::Standard::SpreadColumn a; JEX::Compatible::V51::Standard::SpreadColumn b;\n"
              "  JEX::Compatible::V51::Standard::SpreadColumn c; JEX::Compatible::V51::Standard::SpreadColumn d; }");
    EXPECT_EQ(run("f0.s.ColumnPosition = 1; f0.s.h.b.Visible = false; f0.s.h.c.Visible = false;\n"
                  "out.report(f0.s.ColumnPosition);\n"),
              Lines{"3"});
    EXPECT_EQ(sheet().sheet().activeCellIndex().column(), 4);
    run("f0.s.h.d.Visible = false;\n");
    EXPECT_EQ(run("out.report(f0.s.ColumnPosition);\n"), Lines{"3"});
}

} // namespace
} // namespace jex::test
