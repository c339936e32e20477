// Rows copied into a print region wait as values until a script reaches them: printing reads
// and draws them without records, the page looks the same once every row has its record (a
// table of field kinds, compared pixel for pixel with the offscreen platform and again on an
// Xvfb display), a key break makes only the breaking row, and records and values stay in step
// through later copies, reads and moved slots.

#include "print_page_support.h"
#include "print_run_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include <jexrt/interfaces/array_interface.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <functional>

namespace jex::test {
namespace {

using objects::printing::PrintFormDocumentObject;
using objects::printing::PrintFormObject;
using objects::printing::PrintRegionObject;

class RegionRows : public UiScript {
protected:
    RegionRows() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    IJEXArrayHolder* rowArray() {
        Reference::Local<IJEXObject> current = context().rootObject();
        for (const char16_t* name : {u"pf", u"r", u"rows"})
            current = current ? current->getChild(symbol_t(string_t(name))) : Reference::Local<IJEXObject>();
        return current ? dynamic_cast<IJEXArrayHolder*>(current.get()) : nullptr;
    }

    // The rows of pf.r.rows that have their record.
    std::vector<std::uint64_t> madeRows() {
        std::vector<std::uint64_t> made;
        if (IJEXArrayHolder* rows = rowArray())
            for (std::uint64_t i = 0; i < rows->getArraySize(); ++i)
                if (rows->existingArrayItemAt(i))
                    made.push_back(i);
        return made;
    }

    PrintRegionObject* region() { return dynamic_cast<PrintRegionObject*>(object("pf.r")); }

    // The pages of form "pf" printed into document "d", each drawn from its SVG.
    std::vector<QImage> printedPages(int count) {
        const Reference::Local<IJEXObject> root = context().rootObject();
        const auto form = root->getChild(symbol_t(string_t(u"pf"))).cast<PrintFormObject>();
        const auto document = root->getChild(symbol_t(string_t(u"d"))).cast<PrintFormDocumentObject>();
        EXPECT_TRUE(form && document);
        std::vector<QImage> pages;
        if (!form || !document)
            return pages;
        PrintRun::into(*form, document);
        for (int n = 1; n <= count; ++n) {
            QSvgRenderer renderer(document->pageData(n));
            QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            renderer.render(&painter);
            pages.push_back(image);
        }
        return pages;
    }
};

struct RowKind {
    const char* name;
    const char* fields; // the record's declarations besides its height
    int columns;        // of the copied table
    std::string (*cell)(int, int);
    const char* header = ""; // the region's header, if any
    const char* before = ""; // statements before the form
};


class RegionRowsDrawing : public RegionRows, public ::testing::WithParamInterface<RowKind> {};

// 30 rows of 24 in a region of 500: two pages, each compared before any record is made and
// after every row has one.
TEST_P(RegionRowsDrawing, RowsWithoutRecordsPrintAsTheirRecords) {
    const RowKind& kind = GetParam();
    QTemporaryDir dir;
    ASSERT_EQ(run(withPicture(std::string(kind.before) + "PrintForm pf { width = 400; height = 600;\n  PrintRegion r { x = 10; y = 10; width = 300; height = 500;\n" +
                                  std::string(kind.header) + "    PrintRecord rows[] { height = 24; " + kind.fields + " } } }\n" +
                                  "PrintFormDocument d;\n" + csvDocument(30, kind.columns, kind.cell) + "pf.r << t;\n",
                              dir)),
              std::vector<std::string>{});
    ASSERT_EQ(region()->rowCount(), 30);
    EXPECT_EQ(madeRows(), std::vector<std::uint64_t>{});
    const std::vector<QImage> before = printedPages(2);
    EXPECT_EQ(madeRows(), std::vector<std::uint64_t>{}) << "printing reads rows without making records";
    ASSERT_EQ(run("for (var i = 0; i < pf.r.rows.length; i++) pf.r.rows[i].height;\n"), std::vector<std::string>{});
    ASSERT_EQ(madeRows().size(), 30u);
    const std::vector<QImage> after = printedPages(2);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < before[page].height(); ++y)
            for (int x = 0; x < before[page].width(); ++x) {
                differing += before[page].pixel(x, y) != after[page].pixel(x, y) ? 1 : 0;
                inked += after[page].pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 2000) << "the page shows its rows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegionRowsDrawing,
    ::testing::Values(
        RowKind{"Plain", "TextField c[3] { width = 90; }", 3, plainCell},
        RowKind{"Aligned", "TextField c[3] { width = 90; horizontalAlign = 3; verticalAlign = 2; }", 3, plainCell},
        RowKind{"Coloured", "TextField c[3] { width = 90; bgColor = \"#FF20C040\"; fgColor = \"#FFC02020\"; }", 3, plainCell},
        RowKind{"Bordered", "TextField c[3] { width = 90; border = new Border(Border.SOLID, 2, Color.RED); }", 3, plainCell},
        RowKind{"NumberFormat", "TextField:Number c[3] { width = 90; format = \"9,990.00\"; }", 3, numberCell},
        RowKind{"Wrapped", "TextField c[3] { width = 90; wordWrap = true; }", 3, wordsCell},
        RowKind{"Disabled", "TextField c[3] { width = 90; active = false; }", 3, plainCell},
        RowKind{"RichText", "TextField c[3] { width = 90; richText = true; }", 3, richCell},
        RowKind{"ImageBeside",
                "TextField a { width = 90; } ImageField i { width = 60; bgColor = \"#FFE0E000\"; image = \"PICTURE\"; }"
                " TextField b { width = 90; }",
                3, plainCell},
        RowKind{"FewerCells", "TextField c[3] { width = 90; value = \"kept\"; }", 2, plainCell},
        RowKind{"SuppressedKeys", "TextField c[3] { width = 90; }", 3, keyCell,
                "    PrintHeader h { height = 20; HeaderField k { width = 90; suppress = true; } HeaderField v[2] { width = 90; } }\n"},
        RowKind{"RootFont", "TextField c[3] { width = 90; }", 3, plainCell, "", "root.font = new Font(\"DejaVu Serif\", 13);\n"}),
    [](const ::testing::TestParamInfo<RowKind>& info) { return std::string(info.param.name); });

TEST(RegionRowsOnScreen, AgreeOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the run on the display itself";
    runOnXvfb(QStringLiteral("Kinds/RegionRowsDrawing.*"), 12);
}

const char* const kKeyedRegion =
    "PrintForm pf { PrintRegion r { width = 300; height = 400;\n"
    "  PrintHeader h { height = 20; HeaderField k { width = 100; keyBreakTiming = 1; keyBreakPriority = 1; }\n"
    "    HeaderField v { width = 100; } }\n"
    "  PrintRecord rows[] { height = 20; TextField c[2] { width = 100; }\n"
    "    function OnKeyBreak(e) { root.out.report(\"KeyBreak\", e.row, root.pf.r.rows[e.row].c[0].value,\n"
    "      root.pf.r.rows[e.row].c[1].value); } } } }\n";

TEST_F(RegionRows, AKeyBreakMakesOnlyTheBreakingRow) {
    EXPECT_EQ(run(std::string(kKeyedRegion) + "var t = new CsvDocument(); t.parse(\"A,1\\nA,2\\nB,3\\nB,4\\nB,5\\nC,6\\n\");\n"
                  "pf.r << t;\n"),
              (std::vector<std::string>{"\"KeyBreak\" 1 \"A\" \"2\"", "\"KeyBreak\" 4 \"B\" \"5\""}));
    EXPECT_EQ(madeRows(), (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(run("out.report(pf.r.rows.length, pf.r.rows[5].c[0].value, pf.r.rows[5].c[1].value);\n"),
              std::vector<std::string>{"6 \"C\" \"6\""});
    EXPECT_EQ(madeRows(), (std::vector<std::uint64_t>{1, 4, 5}));
}

// The table reads a made row from its record and the others from their values; a second
// copy writes into both.
TEST_F(RegionRows, RecordsAndValuesStayInStep) {
    ASSERT_EQ(run("PrintForm pf { PrintRegion r { width = 300; height = 400;\n"
                  "  PrintRecord rows[] { height = 20; TextField c[2] { width = 100; } } } }\n" +
                  csvDocument(5, 2, plainCell) + "pf.r << t; pf.r.rows[2].c[0].value = \"X\";\n"),
              std::vector<std::string>{});
    EXPECT_EQ(madeRows(), std::vector<std::uint64_t>{2});
    struct Read {
        std::int64_t row;
        std::int64_t column;
        const char16_t* expected;
    };
    for (const Read& read : {Read{2, 0, u"X"}, Read{2, 1, u"r2c1"}, Read{3, 0, u"r3c0"}, Read{0, 1, u"r0c1"}}) {
        string_t value;
        ASSERT_TRUE(region()->getCell(read.row, read.column, value)) << read.row << "," << read.column;
        EXPECT_EQ(value, string_t(read.expected)) << read.row << "," << read.column;
    }
    EXPECT_EQ(madeRows(), std::vector<std::uint64_t>{2}) << "reading the table makes no record";
    EXPECT_EQ(run(csvDocument(5, 2, [](int r, int c) { return "n" + plainCell(r, c); }) +
                  "pf.r << t; out.report(pf.r.rows[2].c[0].value, pf.r.rows[4].c[1].value, pf.r.rows.length);\n"),
              std::vector<std::string>{"\"nr2c0\" \"nr4c1\" 5"});
}

// Slots inserted before or deleted from among rows without records take their values along.
TEST_F(RegionRows, MovedSlotsTakeTheirValuesAlong) {
    ASSERT_EQ(run("PrintForm pf { PrintRegion r { width = 300; height = 400;\n"
                  "  PrintRecord rows[] { height = 20; TextField c[2] { width = 100; value = \"new\"; } } } }\n" +
                  csvDocument(6, 2, plainCell) + "pf.r << t;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("pf.r.rows[3].insert(2);\n"
                  "out.report(pf.r.rows.length, pf.r.rows[3].c[0].value, pf.r.rows[5].c[0].value, pf.r.rows[6].c[1].value);\n"
                  "pf.r.rows[1].delete();\n"
                  "out.report(pf.r.rows.length, pf.r.rows[1].c[0].value, pf.r.rows[6].c[0].value);\n"),
              (std::vector<std::string>{"8 \"new\" \"r3c0\" \"r4c1\"", "7 \"r2c0\" \"r5c0\""}));
    EXPECT_EQ(region()->rowCount(), 7);
}

} // namespace
} // namespace jex::test
