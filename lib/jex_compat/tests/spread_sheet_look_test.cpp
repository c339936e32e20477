// The compatibility sheet's look: the row header just wide enough for its numbers in the
// sheet's font, a fixed or hidden row header, scroll bars from HScroll and VScroll, frozen
// columns counted over visible ones, and header colours from the colour table.

#include "spread_compat_support.h"

#include <jex_ui_spread/extras/spread_view.h>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;

class CompatSpreadLook : public CompatSpreadScript {
protected:
    int rowHeaderMinimum() { return sheet().view()->verticalHeader()->minimumWidth(); }
};

TEST_F(CompatSpreadLook, TheRowHeaderFitsTheNumbersInTheFont) {
    const struct {
        int rows;
        bool bold;
        int expected;
    } cases[] = {{20, false, 29}, {20, true, 33}, {1500, false, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows * 10 + c.bold);
        makeSheet("T::Row r[" + std::to_string(c.rows) + "] { JEX::Compatible::V51::Standard::SpreadColumn a; }");
        // The last displayed row decides the digits: the view scrolled to the end.
        run(form() + ".s.SetScrollPos(" + std::to_string(c.rows - 1) + ");\n" + form() +
            ".s.font = new Font(\"DejaVu Sans\", 9" + (c.bold ? ", true" : "") + ");\n");
        EXPECT_EQ(rowHeaderMinimum(), c.expected);
        EXPECT_EQ(sheet().calcRowHeaderWidth(), c.expected);
    }
    // A fixed width wins over the font; a hidden header has none.
    run(form() + ".s.RowLabelWidth = 60;\n");
    EXPECT_EQ(sheet().calcRowHeaderWidth(), 60);
    EXPECT_EQ(rowHeaderMinimum(), 60);
    run(form() + ".s.RowLabelWidth = 0; " + form() + ".s.ShowNumber = false;\n");
    EXPECT_EQ(sheet().calcRowHeaderWidth(), 0);
    EXPECT_FALSE(sheet().view()->verticalHeader()->isVisible());
}

TEST_F(CompatSpreadLook, ScrollBarsFollowHScrollAndVScroll) {
    makeSheet("T::Row r[2] { JEX::Compatible::V51::Standard::SpreadColumn a; }");
    const struct {
        int h, v;
        Qt::ScrollBarPolicy horizontal, vertical;
    } cases[] = {{1, 1, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
                 {0, 2, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOn},
                 {2, 1, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff}};
    for (const auto& c : cases) {
        run("f0.s.HScroll = " + std::to_string(c.h) + "; f0.s.VScroll = " + std::to_string(c.v) + ";\n");
        EXPECT_EQ(sheet().view()->horizontalScrollBarPolicy(), c.horizontal) << c.h << c.v;
        EXPECT_EQ(sheet().view()->verticalScrollBarPolicy(), c.vertical) << c.h << c.v;
    }
    EXPECT_EQ(run("try { f0.s.HScroll = 3; } catch (e) { out.report(e.Method, e.Code); }\n"
                  "try { f0.s.RowLabelMode = 2; } catch (e) { out.report(e.Method, e.Code); }\n"
                  "out.report(f0.s.HScroll, f0.s.RowLabelMode);\n")
                  .back(),
              "2 0");
}

// LockColumns counts visible columns; the frozen ones cannot be resized, the others can.
TEST_F(CompatSpreadLook, FrozenColumnsCountVisibleOnes) {
    std::string columns;
    for (int i = 0; i < 5; ++i)
        columns += "JEX::Compatible::V51::Standard::SpreadColumn c" + std::to_string(i) + "; ";
    makeSheet("T::Row r[2] { " + columns + "}");
    run("f0.s.r.c0.Visible = false; f0.s.LockColumns = 2;\n");
    EXPECT_EQ(sheet().lockColumns(), 3);
    for (std::int64_t i = 0; i < 5; ++i)
        EXPECT_EQ(sheet().sheet().column(i)->resizable(), i >= 3) << i;
    run("f0.s.LockColumns = 0;\n");
    EXPECT_EQ(sheet().lockColumns(), 0);
    EXPECT_EQ(run("try { f0.s.LockColumns = -1; } catch (e) { out.report(e.Code); } out.report(f0.s.LockColumns);\n")
                  .back(),
              "0");
}

// Row labels: numbers by default; the rows' titles with RowLabelMode 1, a blank for an empty one.
TEST_F(CompatSpreadLook, RowLabelsAreNumbersOrTheRowsTitles) {
    makeSheet("T::Row a { Title = \"First\"; JEX::Compatible::V51::Standard::SpreadColumn c; }\n"
              "T::Row b { JEX::Compatible::V51::Standard::SpreadColumn c; }");
    const auto titles = [&] {
        return std::vector<std::string>{sheet().sheet().row(0)->title().q_str().toStdString(),
                                        sheet().sheet().row(1)->title().q_str().toStdString()};
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"", ""}));
    run("f0.s.RowLabelMode = 1;\n");
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", " "}));
    run("f0.s.b.Title = \"Second\";\n");
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Second"}));
    run("f0.s.RowLabelMode = 0;\n");
    EXPECT_EQ(titles(), (std::vector<std::string>{"", ""}));
}

// Without a vertical scroll bar the wheel does not scroll the sheet.
TEST_F(CompatSpreadLook, TheWheelNeedsAScrollBar) {
    makeSheet("T::Row r[60] { Height = 20; JEX::Compatible::V51::Standard::SpreadColumn a; }");
    base().show();
    QCoreApplication::processEvents();
    QWidget* viewport = sheet().view()->viewport();
    const auto wheel = [&] {
        QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
        return sheet().view()->verticalScrollBar()->value();
    };
    run("f0.s.VScroll = 1;\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(wheel(), 0);
    run("f0.s.VScroll = 0;\n");
    QCoreApplication::processEvents();
    EXPECT_GT(wheel(), 0);
}

} // namespace
} // namespace jex::test
