// The indexed palette's system colours (64 and 65) in a process without a GUI application: a
// console script reading a workbook still gets colours, from the default palette's window text
// and window, instead of asking a GUI application that does not exist. A program of its own:
// the palette is read once per process.

#include <jex_core/extras/excel_sheet.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::core::ExcelThemeColor;

TEST(ExcelIndexedColorWithoutGui, SystemColoursComeFromTheDefaultPalette) {
    int argc = 1;
    char name[] = "excel_indexed_color_console_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EXPECT_EQ(ExcelThemeColor::indexedColor(64), QColor(Qt::black));
    EXPECT_EQ(ExcelThemeColor::indexedColor(65), QColor(Qt::white));
    EXPECT_EQ(ExcelThemeColor::indexedColor(2), QColor(255, 0, 0));
}

} // namespace
} // namespace jex::test
