// The FlexView as a table: "<<" from a CSV document by column name, by name and property and
// by position, ">>" into one, the runtime's generic copy in both directions through the
// table interface, and the cursor and row count an import leaves.

#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui/objects/flex_view_object.h>

namespace jex::test {
namespace {

using objects::ui::FlexViewObject;

// A header, two data columns and, between them, a column kept out of the table.
const char* const kGrid = "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                          "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                          "    FlexRecord rec { FlexHeader h { width = 30; } FlexLabel name { width = 80; }\n"
                          "      FlexLabel memo { width = 40; skipDataColumn = true; } FlexLabel qty { width = 60; } }\n"
                          "  }\n"
                          "}\n"
                          "function rows() { var s = \"\"; for (var i = 0; i < f.v.rowCount; i++) { var r = f.v.getRow(i);"
                          " s = s + \"[\" + r.h.value + \"|\" + r.name.value + \"|\" + r.memo.value + \"|\" + r.qty.value"
                          " + \"|\" + r.qty.data + \"]\"; } return s; }\n";

class FlexExchange : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
};

struct ImportCase {
    const char* csv;   // the document's text
    const char* names; // its column names, comma-separated; empty: none
    const char* rows;  // rows() afterwards
};

class FlexImport : public FlexExchange, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(FlexImport, FillsTheCellsOfTheColumnsItNames) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    std::string source = "var c = new CsvDocument(); c.parse(\"" + std::string(GetParam().csv) + "\");\n";
    const QStringList names = QString::fromLatin1(GetParam().names).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int j = 0; j < names.size(); ++j)
        source += "c.setColumnName(" + std::to_string(j) + ", \"" + names[j].toStdString() + "\");\n";
    source += "f.v.insertRow(5); var back = f.v << c; out.report(back.rowCount, rows());\n";
    EXPECT_EQ(run(source), (std::vector<std::string>{GetParam().rows}))
        << GetParam().csv << " " << GetParam().names;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FlexImport,
    ::testing::Values(
        ImportCase{"3,apple\\n5,pear", "qty,name", "2 \"[|apple||3|][|pear||5|]\""},
        ImportCase{"3,apple\\n5,pear", "QTY,Name", "2 \"[|apple||3|][|pear||5|]\""},
        ImportCase{"3,apple,x\\n5,pear,y", "qty.data,name,zzz", "2 \"[|apple|||3][|pear|||5]\""},
        ImportCase{"3,apple\\n5,pear", "qty.nonsense,name", "2 \"[|apple|||][|pear|||]\""},
        ImportCase{"9,apple\\n8,pear", "memo,name", "2 \"[|apple|9||][|pear|8||]\""},
        // Without names the columns fill the items in order, the skipped one left out, and
        // a column beyond the items is dropped.
        ImportCase{"1,apple,3,x\\n2,pear,5,y", "", "2 \"[1|apple||3|][2|pear||5|]\""}));

TEST_F(FlexExchange, AnEmptyTableEmptiesTheViewAndTakesTheCursorAway) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(3); f.v.rowPosition = 2; out.report(f.v.rowPosition, f.v.columnPosition);\n"
                  "f.v << new CsvDocument(); out.report(f.v.rowCount, f.v.rowPosition, f.v.columnPosition);\n"),
              (std::vector<std::string>{"2 0", "0 -1 -1"}));
    EXPECT_EQ(run("var c = new CsvDocument(); c.parse(\"1,a\\n2,b\\n3,c\"); f.v << c;"
                  " out.report(f.v.rowCount, f.v.rowPosition, f.v.columnPosition, f.v.getRow(2).name.value);\n"),
              (std::vector<std::string>{"3 0 0 \"c\""}));
}

TEST_F(FlexExchange, ExportWritesTheTableColumnsAndLeavesNullCellsEmpty) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(2); var r = f.v.getRow(0); r.h.value = \"H\"; r.name.value = \"apple\";"
                  " r.memo.value = \"m\"; r.qty.value = 3; f.v.getRow(1).qty.value = null;"
                  " f.v.getRow(1).name.value = \"pear\";\n"
                  "var c = new CsvDocument(); c.parse(\"old\"); var back = f.v >> c;"
                  " out.report(back.rowCount, c.rows, c.columns, c.getCell(0, 0), c.getCell(0, 1), c.getCell(0, 2),"
                  " c.getCell(1, 1), c.getCell(1, 2), c.getColumnName(0));\n"),
              (std::vector<std::string>{"2 2 3 \"H\" \"apple\" \"3\" \"pear\" \"\" \"\""}));
}

TEST_F(FlexExchange, ExportWithoutTableColumnsIsAnOperatorError) {
    ASSERT_EQ(run("Form f { FlexView v { FlexRecord rec { FlexLabel a { skipDataColumn = true; } } } }\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(1); var c = new CsvDocument(); c.parse(\"keep\");\n"
                  "out.report(c.rows, c.getCell(0, 0));\n"
                  // Without a record there is nothing to export: the target is emptied.
                  "var g = new FlexView(); g >> c; out.report(c.rows, c.columns); g << c; out.report(g.rowCount);\n"
                  "f.v >> c;\n"),
              (std::vector<std::string>{"1 \"keep\"", "0 0", "0",
                                        "! JEX::Common::UI::FlexView-2:1 Operator_OperatorError"}));
}

TEST_F(FlexExchange, TheGenericCopyAddressesCellsThroughTheTableColumns) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    // Column 2 of the table is qty: neither the skipped memo before it nor the header shifts it.
    EXPECT_EQ(run("var c = new CsvDocument(); c.parse(\"H,apple,3\\nJ,pear,5\"); c >> f.v;"
                  " out.report(f.v.rowCount, rows());\n"),
              (std::vector<std::string>{"2 \"[H|apple||3|][J|pear||5|]\""}));
    EXPECT_EQ(run("f.v.getRow(1).memo.value = \"m\"; var d = new CsvDocument(); d << f.v;"
                  " out.report(d.rows, d.columns, d.getCell(1, 0), d.getCell(1, 1), d.getCell(1, 2), d.getColumnName(2));\n"),
              (std::vector<std::string>{"2 3 \"J\" \"pear\" \"5\" \"\""}));
    string_t text(u"stale");
    EXPECT_FALSE(view().getCell(0, 3, text));
    EXPECT_EQ(text, string_t());
    EXPECT_FALSE(view().getCell(2, 0, text));
    view().setCell(0, 3, string_t(u"lost"));
    view().setCell(-1, 0, string_t(u"lost"));
    EXPECT_EQ(run("out.report(rows());\n"), (std::vector<std::string>{"\"[H|apple||3|][J|pear|m|5|]\""}));
}

TEST_F(FlexExchange, TheTableFaceCountsLiveRowsAndAppends) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.insertRow(3); f.v.deleteRow(0);\n");
    EXPECT_EQ(view().getRows(), 2);
    EXPECT_EQ(view().getColumns(), 3);
    EXPECT_EQ(view().appendRow(), 2);
    view().initialize(4, 9);
    EXPECT_EQ(view().getRows(), 4);
    EXPECT_EQ(run("out.report(f.v.rowCount);\n"), std::vector<std::string>{"4"});
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::Other; });
    EXPECT_EQ(view().getColumnName(0), string_t());
    view().setColumnName(0, string_t(u"name"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral("flex_view_exchange.cpp:")).size(), 2u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral(" - FlexViewObject::getColumnName is not implemented"))
                  .size(),
              1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral(" - FlexViewObject::setColumnName is not implemented"))
                  .size(),
              1u);
}

TEST_F(FlexExchange, AWalkingCopyReadsAndWritesTheRowsItAsksFor) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.insertRow(5); for (var i = 0; i < 5; i++) f.v.getRow(i).name.value = i; f.v.deleteRow(1);\n");
    view().beginGetCell();
    string_t text;
    for (const int row : {3, 0, 2, 2, 1, 3}) {
        ASSERT_TRUE(view().getCell(row, 1, text));
        EXPECT_EQ(text.q_str(), QString::number(row == 0 ? 0 : row + 1));
    }
    EXPECT_FALSE(view().getCell(4, 1, text));
    view().endGetCell();
    view().beginSetCell();
    ASSERT_TRUE(view().getCell(3, 1, text));
    view().initialize(3, 3);
    for (const int row : {0, 2, 1})
        view().setCell(row, 2, string_t(QString::number(row * 10)));
    view().setCell(view().appendRow(), 2, string_t(u"30"));
    view().endSetCell();
    EXPECT_EQ(run("out.report(f.v.rowCount, rows());\n"),
              (std::vector<std::string>{"4 \"[|||0|][|||10|][|||20|][|||30|]\""}));
}

TEST_F(FlexExchange, AnOperandThatIsNoTableGoesToTheBaseOperators) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(2); f.v >> 5;\n"),
              std::vector<std::string>{"! SYS-26:2 StreamAccess_NonSupportedStreamOutOperator"});
    EXPECT_EQ(run("f.v << new Color(1, 2, 3);\n"),
              std::vector<std::string>{"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"});
    EXPECT_EQ(run("out.report(f.v.rowCount);\n"), std::vector<std::string>{"2"});
}

TEST_F(FlexExchange, OneViewWritesIntoAnotherByTableColumn) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run("var w = new FlexView(); var rec = new FlexRecord(); w.append(rec, \"rec\");"
                  " rec.append(new FlexLabel(), \"x\"); rec.append(new FlexLabel(), \"y\"); rec.append(new FlexLabel(), \"z\");"
                  " w.insertRow(1);\n"
                  "f.v.insertRow(2); f.v.getRow(1).h.value = \"H\"; f.v.getRow(1).name.value = \"pear\";"
                  " f.v.getRow(1).memo.value = \"m\"; f.v.getRow(1).qty.value = 5; f.v >> w;"
                  " out.report(w.rowCount, w.getRow(1).x.value, w.getRow(1).y.value, w.getRow(1).z.value);\n"),
              std::vector<std::string>{"2 \"H\" \"pear\" \"5\""});
}

TEST_F(FlexExchange, AViewFilledFromItselfKeepsItsRows) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(2); f.v.getRow(1).name.value = \"kept\"; f.v << f.v; f.v >> f.v;"
                  " out.report(f.v.rowCount, f.v.getRow(1).name.value);\n"),
              std::vector<std::string>{"2 \"kept\""});
}

} // namespace
} // namespace jex::test
