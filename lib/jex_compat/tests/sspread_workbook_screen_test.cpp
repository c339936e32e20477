// A workbook opened into the spreadsheet control as a person sees it, on an X server of the
// test's own: its texts stand in their rows, a taller row is drawn taller and a hidden row takes
// no room.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include "excel_peer.h"

#include <QFile>
#include <QTest>

#include <cstdlib>

namespace jex::test {
namespace {

class SpreadWorkbookOnScreen : public SpreadOnScreenScript {
protected:
    // The dark pixels of the rectangle: the ink of a text.
    static int ink(const QImage& shown, int left, int top, int right, int bottom) {
        int dark = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, shown.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, shown.width()); ++x)
                dark += QColor(shown.pixel(x, y)).lightness() < 128 ? 1 : 0;
        return dark;
    }
};

TEST_F(SpreadWorkbookOnScreen, RowsAreDrawnAtTheBooksHeights) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rows.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(openpyxl("wb = openpyxl.Workbook(); ws = wb.active\n"
                        "ws['A1'] = 'WWW'; ws['A2'] = 'WWW'; ws['A3'] = 'WWW'; ws['A4'] = 'WWW'\n"
                        "ws.row_dimensions[2].height = 45; ws.row_dimensions[3].hidden = True\n"
                        "ws.sheet_format.defaultRowHeight = 0\n"
                        "wb.save(dst)\n")
                   .file);
    file.close();
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + path.toStdString() + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    const SS_RECT first = rectOf(1, 1), tall = rectOf(1, 2), hidden = rectOf(1, 3), last = rectOf(1, 4);
    // 45 points are 60 pixels; an unsized row 25; the hidden row none, so row 4 follows row 2.
    EXPECT_EQ(first.bottom - first.top, 25);
    EXPECT_EQ(tall.top, first.bottom);
    EXPECT_EQ(tall.bottom - tall.top, 60);
    EXPECT_EQ(hidden.bottom - hidden.top, 0);
    EXPECT_EQ(last.top, tall.bottom);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    // Each shown row carries its text where the grid says it is.
    for (const SS_RECT& r : {first, tall, last})
        EXPECT_GT(ink(shown, r.left + 3, r.top + 2, r.right - 3, r.bottom - 2), 20) << r.top;
}

// A book's column widths, a hidden column and a merged range show as the book holds them: each
// column as wide as its width in characters gives, the hidden one not at all, and the merge as
// one filled cell whose text stands in its middle.
TEST_F(SpreadWorkbookOnScreen, ColumnsAndMergesAreDrawnAsTheBookHoldsThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("columns.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(openpyxl("from openpyxl.styles import PatternFill, Alignment\n"
                        "wb = openpyxl.Workbook(); ws = wb.active\n"
                        "ws.column_dimensions['A'].width = 8.29; ws.column_dimensions['B'].width = 14.29\n"
                        "ws.column_dimensions['C'].hidden = True\n"
                        "ws['A1'] = 'WWW'; ws['D2'] = 'WW'\n"
                        "ws['D2'].fill = PatternFill('solid', fgColor='FF0000')\n"
                        "ws['D2'].alignment = Alignment(horizontal='center', vertical='center')\n"
                        "ws.merge_cells('D2:E3')\n"
                        "wb.save(dst)\n")
                   .file);
    file.close();
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + path.toStdString() + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    // 8.29 and 14.29 characters of 7 pixels; the hidden column none, so D follows B.
    const SS_RECT a = rectOf(1, 1), b = rectOf(2, 1), c = rectOf(3, 1), d = rectOf(4, 2), e = rectOf(5, 3);
    EXPECT_EQ(a.right - a.left, 58);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(b.right - b.left, 100);
    EXPECT_EQ(c.right - c.left, 0);
    EXPECT_EQ(d.left, b.right);
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(ink(shown, a.left + 2, a.top + 2, a.right - 2, a.bottom - 2), 20);
    // The merge is one red cell: no grid line inside it, its text about its middle.
    const auto isRed = [](QRgb p) { return p == QColor(255, 0, 0).rgb(); };
    int red = 0, left = e.right, right = d.left;
    for (int y = d.top; y < e.bottom - 1; ++y)
        for (int x = d.left; x < e.right - 1; ++x) {
            const QRgb p = shown.pixel(x, y);
            red += isRed(p) ? 1 : 0;
            if (QColor(p).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
    const int inside = (e.right - 1 - d.left) * (e.bottom - 1 - d.top);
    EXPECT_GT(red, inside * 9 / 10);
    for (int x = d.left; x < e.right - 1; ++x)
        EXPECT_FALSE(QColor(shown.pixel(x, d.bottom - 1)).rgb() == QColor(0xC0, 0xC0, 0xC0).rgb()) << x;
    for (int y = d.top; y < e.bottom - 1; ++y)
        EXPECT_FALSE(QColor(shown.pixel(d.right - 1, y)).rgb() == QColor(0xC0, 0xC0, 0xC0).rgb()) << y;
    ASSERT_LT(left, right);
    EXPECT_LE(std::abs((left - d.left) - (e.right - right)), 3);
}

} // namespace
} // namespace jex::test
