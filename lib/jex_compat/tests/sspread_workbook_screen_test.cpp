// A workbook opened into the spreadsheet control as a person sees it, on an X server of the
// test's own: its texts stand in their rows, a taller row is drawn taller and a hidden row takes
// no room.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_support.h"

#include "excel_peer.h"

#include <QFile>
#include <QTest>

namespace jex::test {
namespace {

class SpreadWorkbookOnScreen : public SpreadScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        SpreadScript::SetUp();
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    QWidget& grid() { return *static_cast<QWidget*>(hwnd()); }
    SS_RECT rectOf(std::int32_t col, std::int32_t row) {
        SS_RECT r{};
        EXPECT_TRUE(SSGetCellRect(hwnd(), col, row, &r));
        return r;
    }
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

} // namespace
} // namespace jex::test
