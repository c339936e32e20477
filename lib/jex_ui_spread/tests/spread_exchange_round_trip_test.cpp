// The sheet's exchanges one after another: a workbook openpyxl wrote goes into the sheet and
// back out through the worksheet operators and reads the same in openpyxl; the sheet document
// of a loaded workbook is written again byte for byte; tables travel with the operators; and
// delimited text loads over a loaded sheet.

#include "excel_peer.h"
#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// Values, formulas, merges, hidden rows, line sizes and the formats the sheet carries.
const char* const kWorkbook =
    "import datetime\n"
    "from openpyxl.styles import Alignment, Font, PatternFill\n"
    "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'S'\n"
    "ws['A1'] = 3; ws['B1'] = '=A1*2'; ws['C1'] = 'text'; ws['A2'] = 'merged'; ws['C3'] = 1\n"
    "ws['A4'] = datetime.datetime(2024, 3, 5); ws['A4'].number_format = 'mm-dd-yy'\n"
    "ws['B4'] = -1.5; ws['B4'].number_format = '[Red]0.00'; ws['C4'] = 'wrapped'\n"
    "ws.merge_cells('A2:B2'); ws.row_dimensions[3].hidden = True\n"
    "ws.row_dimensions[1].height = 30; ws.column_dimensions['A'].width = 12\n"
    "ws['C1'].font = Font(bold=True, color='FFFF0000')\n"
    "ws['C3'].fill = PatternFill(fill_type='solid', fgColor='FFFFFF00')\n"
    "ws['C4'].alignment = Alignment(wrap_text=True, text_rotation=135)\n"
    "wb.save(dst)\n";

// What openpyxl reads of such a workbook, one line per item.
const char* const kDigest =
    "ws = openpyxl.load_workbook(src).active\n"
    "for row in ws.iter_rows(min_row=1, max_row=4, max_col=3):\n"
    "    for c in row:\n"
    "        f = c.font; fill = c.fill\n"
    "        rgb = f.color.rgb if f.color is not None and f.color.type == 'rgb' else None\n"
    "        print(c.coordinate, repr(c.value), c.number_format, bool(f.b), rgb,\n"
    "              fill.fill_type, fill.fgColor.rgb if fill.fill_type else None,\n"
    "              bool(c.alignment.wrap_text), c.alignment.textRotation)\n"
    "print(sorted(str(r) for r in ws.merged_cells.ranges), [r for r in range(1, 5) if ws.row_dimensions[r].hidden])\n"
    "print(ws.row_dimensions[1].height, ws.column_dimensions['A'].width)\n";

// A writer that keeps the last bytes it was given and all of them as text.
const std::string kSink = "namespace T { class Sink {\n"
                          "  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }\n"
                          "  property text { get { return mText; } set(v) { mText = v; } var mText = \"\"; }\n"
                          "  function write(b) { bytes = b; text = text + new String(b); }\n"
                          "} }\n";

class SpreadExchangeRoundTrip : public UiScript {
protected:
    SpreadExchangeRoundTrip() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        root = context().fileSystemManager().queryPublicRootPath().q_str();
        EXPECT_TRUE(QDir().mkpath(root));
        run("Spread s { } Spread t { }\n");
        s = dynamic_cast<SpreadObject*>(object("s"));
        t = dynamic_cast<SpreadObject*>(object("t"));
    }
    ~SpreadExchangeRoundTrip() override {
        QFile::remove(root + QStringLiteral("/book.xlsx"));
        QFile::remove(root + QStringLiteral("/back.xlsx"));
    }

    void putFile(const QString& name, const QByteArray& bytes) {
        QFile file(root + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes(const QString& name) {
        QFile file(root + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The workbook openpyxl wrote, loaded into s with the worksheet operator.
    QByteArray loadWorkbook() {
        const QByteArray book = openpyxl(kWorkbook).file;
        putFile(QStringLiteral("book.xlsx"), book);
        EXPECT_EQ(run("var d = new ExcelDocument(); d.load(new ByteStream(new FileSystem().open(\"book.xlsx\", 1)));\n"
                      "d.getSheet(0) >> s; s.update(); out.report(s.maxRows, s.maxColumns, s.cell(1, 2).value);\n"),
                  std::vector<std::string>{"4 3 6"});
        return book;
    }
    static QByteArray document(const SpreadObject* spread) {
        QByteArray bytes;
        spread->sheet().saveXml(SpreadRange(), bytes);
        return bytes;
    }

    QString root;
    SpreadObject* s = nullptr;
    SpreadObject* t = nullptr;
};

// One cell at the last row: the sheet takes the worksheet's height but makes only that cell,
// as a script setting the cell would, not one per row above it.
TEST_F(SpreadExchangeRoundTrip, ALastRowCellMakesOneCellNotAColumnOfThem) {
    ASSERT_TRUE(s);
    putFile(QStringLiteral("book.xlsx"), openpyxl("wb = openpyxl.Workbook(); wb.active['A1048576'] = 7; wb.save(dst)\n").file);
    EXPECT_EQ(run("var d = new ExcelDocument(); d.load(new ByteStream(new FileSystem().open(\"book.xlsx\", 1)));\n"
                  "d.getSheet(0) >> s; s.update(); out.report(s.maxRows, s.maxColumns, s.cell(1048576, 1).value);\n"),
              std::vector<std::string>{"1048576 1 7"});
    const SpreadSheet& sheet = s->sheet();
    EXPECT_TRUE(sheet.isMaterialised(1048575, 0));
    for (const std::int64_t row : {std::int64_t(0), std::int64_t(524287), std::int64_t(1048574)})
        EXPECT_FALSE(sheet.isMaterialised(row, 0)) << row;
}

TEST_F(SpreadExchangeRoundTrip, AWorkbookThroughTheSheetAndBackReadsAsOpenpyxlWroteIt) {
    ASSERT_TRUE(s && t);
    const QByteArray book = loadWorkbook();
    EXPECT_TRUE(run("var e = new ExcelDocument([\"S\"]); e.getSheet(0) << s;\n"
                    "var f = new FileSystem().open(\"back.xlsx\", 2); e.save(f); f.close();\n")
                    .empty());
    const QByteArray back = fileBytes(QStringLiteral("back.xlsx"));
    ASSERT_FALSE(back.isEmpty());
    const QString before = openpyxl(kDigest, book).out, after = openpyxl(kDigest, back).out;
    EXPECT_EQ(after.toStdString(), before.toStdString());
    // The digest saw what was written (a digest of nothing would match too).
    EXPECT_TRUE(before.contains(QStringLiteral("B1 '=A1*2'"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("A4 datetime.datetime(2024, 3, 5, 0, 0) mm-dd-yy"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("['A2:B2'] [3]"))) << before.toStdString();

    // The file we wrote loads into another sheet as the same sheet.
    putFile(QStringLiteral("book.xlsx"), back);
    EXPECT_TRUE(run("var g = new ExcelDocument(); g.load(new ByteStream(new FileSystem().open(\"book.xlsx\", 1)));\n"
                    "g.getSheet(0) >> t; t.update();\n")
                    .empty());
    // Cells, texts in their formats, the merge and the hidden row are the same; the lines' own
    // formats are not compared (every line goes out with the sheet's default format).
    const std::string look = "function look(x) { var m = x.cell(2, 1).getMergeArea();\n"
                             "  out.report(x.maxRows, x.maxColumns, x.cell(1, 2).formula, x.cell(1, 2).value, x.cell(4, 1).text,\n"
                             "             x.cell(4, 2).text, x.cell(1, 3).style.font.bold, m.rowsCount, m.columnsCount); }\n";
    const std::vector<std::string> both = run(look + "look(s); look(t);\n");
    ASSERT_EQ(both.size(), 2u) << (both.empty() ? "" : both[0]);
    EXPECT_EQ(both[0], "4 3 \"A1*2\" 6 \"03-05-24\" \"-1.50\" true 1 2");
    EXPECT_EQ(both[1], both[0]);
}

TEST_F(SpreadExchangeRoundTrip, TheDocumentOfALoadedWorkbookIsWrittenAgainByteForByte) {
    ASSERT_TRUE(s && t);
    loadWorkbook();
    EXPECT_EQ(run(kSink + "var k = new T::Sink(); s.save(k);\n"
                  "t.load(new ByteStream(new ByteArray(k.bytes))); t.update();\n"
                  "out.report(t.maxRows, t.maxColumns, t.cell(1, 2).formula, t.cell(1, 2).value, t.cell(4, 1).style.format);\n"),
              std::vector<std::string>{"4 3 \"A1*2\" 6 \"mm-dd-yy\""});
    const QByteArray first = document(s), second = document(t);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(second, first);
    EXPECT_TRUE(first.contains("<cells>")) << first.left(200).toStdString();
}

// A whole-sheet text load over a loaded workbook takes the text's size and values, computes its
// formulas and writes the same text back.
TEST_F(SpreadExchangeRoundTrip, DelimitedTextLoadsOverALoadedWorkbook) {
    ASSERT_TRUE(s);
    loadWorkbook();
    EXPECT_EQ(run(kSink + "s.loadText(new ByteStream(new ByteArray(\"1\\t2\\tx\\n=A1+B1\\ty\\tz\\n\")), \"\", \"\", \"\", 0);\n"
                  "s.update(); out.report(s.maxRows, s.maxColumns, s.cell(1, 1).value, s.cell(2, 1).value, s.cell(2, 3).value);\n"
                  "var k = new T::Sink(); s.saveText(k, \"\", \"\", \"\", 0); out.report(k.text);\n"),
              (std::vector<std::string>{"2 3 1 3 \"z\"", "\"1\t2\tx\n3\ty\tz\n\""}));
}

// What a script loads, its formulas included, it reads at once, without waiting for the sheet's
// next update: a workbook through the operator, a text through either loadText, and the
// recalculations it asks for.
TEST_F(SpreadExchangeRoundTrip, LoadedFormulasHoldTheirValuesAtOnce) {
    ASSERT_TRUE(s && t);
    putFile(QStringLiteral("book.xlsx"),
            openpyxl("wb = openpyxl.Workbook(); ws = wb.active\n"
                     "ws['A1'] = 2; ws['A2'] = '=A1*3'; ws['A3'] = '=A2&\"x\"'; wb.save(dst)\n").file);
    EXPECT_EQ(run(kSink + "var d = new ExcelDocument(); d.load(new ByteStream(new FileSystem().open(\"book.xlsx\", 1)));\n"
                  "d.getSheet(0) >> s; out.report(s.cell(2, 1).value, s.cell(3, 1).text);\n"
                  "var k = new T::Sink(); s.saveText(k, \"\", \"\", \"\", 0); out.report(k.text);\n"
                  "t.loadText(new ByteStream(new ByteArray(\"=1+1\\t=A1*2\")), \"\", \"\", \"\", 0);\n"
                  "out.report(t.cell(1, 1).value, t.cell(1, 2).value);\n"
                  "t.maxRows = 2; t.cell(2, 1).loadText(new ByteStream(new ByteArray(\"=A1+5\")), \"\", \"\", \"\", 0);\n"
                  "out.report(t.cell(2, 1).value);\n"
                  "t.autoCalc = false; t.cell(1, 1).formula = \"=10\"; t.reCalc(); out.report(t.cell(1, 2).value);\n"
                  "t.cell(1, 1).value = 4; t.autoCalc = true; out.report(t.cell(1, 2).value, t.cell(2, 1).value);\n"),
              (std::vector<std::string>{"6 \"6x\"", "\"2\n6\n6x\n\"", "2 4", "7", "20", "8 9"}));
}

// Tables travel with the operators: a CSV document sizes the sheet, and one sheet fills another.
TEST_F(SpreadExchangeRoundTrip, TablesTravelThroughTheOperators) {
    ASSERT_TRUE(s && t);
    EXPECT_EQ(run("var c = new CsvDocument(); c.parse(\"a,b,c\\n1,2,3\\n4,5,6\\n\"); s << c;\n"
                  "out.report(s.maxRows, s.maxColumns, s.cell(1, 1).value, s.cell(3, 3).value);\n"
                  "s >> t; out.report(t.maxRows, t.maxColumns, t.cell(1, 3).value, t.cell(3, 1).value);\n"
                  "var d = new CsvDocument(); t >> d; out.report(d.rows, d.getCell(0, 0), d.getCell(2, 2));\n"),
              (std::vector<std::string>{"3 3 \"a\" 6", "3 3 \"c\" 4", "3 \"a\" \"6\""}));
}

} // namespace
} // namespace jex::test
