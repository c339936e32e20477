// What a person sees of a loaded workbook: on the Xvfb display the rows and columns take the
// workbook's sizes, a hidden row is gone, a red font is drawn red, a solid yellow fill fills its
// cell, and a merged area spans its columns.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <QImage>

#include <any>
#include <functional>
#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;
using objects::core::ExcelFormat;
using objects::core::ExcelThemeColor;

TEST(SpreadExcelOnScreen, PaintsALoadedWorkbookOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadExcelScreen.*"), 1);
}

class SpreadExcelScreen : public UiScript {
protected:
    SpreadExcelScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadExcelOnScreen";
        useSpreadScreenStyle();
    }
};

// Pixels of the image that pass the test.
int pixelsWhere(const QImage& image, const std::function<bool(const QColor&)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

bool isRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool isDark(const QColor& c) { return qGray(c.rgb()) < 100 && !isRed(c); }

TEST_F(SpreadExcelScreen, TheWorkbooksSizesFontsFillsAndMergesAreDrawn) {
    objects::core::ExcelDocument document;
    document.clear();
    auto sheet = objects::core::ExcelSheetObject::fromExcelSheet(context(), document.getSheet(0));
    sheet->setRowHeight(1, 30);
    sheet->setRowHidden(2, true);
    sheet->setColumnWidth(1, 10);
    sheet->setColumnWidth(2, 10);
    sheet->setColumnWidth(3, 10);
    sheet->setCellData(1, 1, QVariant(QStringLiteral("XX")), std::any(ExcelFormat()));
    ExcelFormat red;
    red.setFontColor(ExcelThemeColor(QColor(255, 0, 0)));
    red.setFontBold(true);
    sheet->setCellData(1, 2, QVariant(QStringLiteral("XX")), std::any(red));
    ExcelFormat yellow;
    yellow.setFillPattern(objects::core::PatternSolid);
    yellow.setPatternForegroundColor(ExcelThemeColor(QColor(255, 255, 0)));
    sheet->setCellData(1, 3, QVariant(), std::any(yellow));
    sheet->setCellData(3, 1, QVariant(QStringLiteral("merged")), std::any(ExcelFormat()));
    sheet->mergeCells(3, 1, 3, 2);

    run("Spread s { width = 400; height = 300; maxRows = 1; maxColumns = 1; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->importFromExcel(*sheet);
    run("");
    const QImage screen = shownSpreadScreen(base());
    ASSERT_FALSE(screen.isNull());
    const JEXSpreadView* view = s->view();
    EXPECT_EQ(view->rowHeight(0), 40);
    EXPECT_EQ(view->rowHeight(1), 0) << "the hidden row takes no room";
    EXPECT_EQ(view->columnWidth(0), 80);
    EXPECT_EQ(view->columnSpan(2, 0), 2);
    const auto cellImage = [&](int row, int column) {
        const QPoint at =
            view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(column), view->rowViewportPosition(row)));
        return screen.copy(QRect(at + QPoint(1, 1), QSize(view->columnWidth(column) - 3, view->rowHeight(row) - 3)));
    };
    const QImage plain = cellImage(0, 0), redText = cellImage(0, 1), filled = cellImage(0, 2);
    EXPECT_GT(pixelsWhere(plain, isDark), 10) << "the plain text is drawn dark";
    EXPECT_EQ(pixelsWhere(plain, isRed), 0);
    EXPECT_GT(pixelsWhere(redText, isRed), 10) << "the red font is drawn red";
    const int area = filled.width() * filled.height();
    EXPECT_GT(pixelsWhere(filled, [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() < 30; }),
              area * 9 / 10)
        << "the solid fill covers its cell";
    // Inside the merged area no grid line parts columns A and B; in row 1 one does.
    const auto whiteOnGridLine = [&](int row) {
        const int x = view->columnViewportPosition(0) + view->columnWidth(0) - 1;
        const QPoint top = view->viewport()->mapToGlobal(QPoint(x, view->rowViewportPosition(row) + 2));
        const QImage line = screen.copy(QRect(top, QSize(1, view->rowHeight(row) - 5)));
        return std::make_pair(pixelsWhere(line, [](const QColor& c) { return qGray(c.rgb()) > 245; }), line.height());
    };
    const auto [mergedWhite, mergedLength] = whiteOnGridLine(2);
    EXPECT_EQ(mergedWhite, mergedLength) << "the merged area is one cell";
    const auto [gridWhite, gridLength] = whiteOnGridLine(0);
    EXPECT_LT(gridWhite, gridLength / 2) << "the grid line parts the cells of row 1";
    EXPECT_GT(pixelsWhere(cellImage(2, 0), isDark), 10) << "the merged text is drawn";
}

} // namespace
} // namespace jex::test
