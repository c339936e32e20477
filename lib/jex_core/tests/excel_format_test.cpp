// Cell formats and Excel colours: the values of an unset format, shared handles, equality and
// hashes, colour kinds, their order and their resolution against the theme and the indexed
// palette, and formats and colours as openpyxl writes and reads them.

#include "widgets_first_support.h"

#include "excel_peer.h"
#include "support/log_capture.h"

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>

#include <QGuiApplication>
#include <QPalette>

#include <memory>

namespace jex::test {
namespace {

using namespace objects::core;

QList<QColor> defaultTheme() {
    ExcelDocument document;
    return document.addSheet(QStringLiteral("S"))->themeColors();
}

TEST(ExcelThemeColor, KindsAndValidity) {
    const ExcelThemeColor empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getIndex(), -1);
    EXPECT_EQ(empty.getTint(), 0.0);
    EXPECT_EQ(empty, ExcelThemeColor());
    EXPECT_TRUE(ExcelThemeColor(QColor(Qt::blue)).isValid());
    EXPECT_EQ(ExcelThemeColor(QColor(Qt::blue)).getColorType(), ColorTypeRgb);
    ExcelThemeColor color;
    color.setIndexedColor(-1);
    EXPECT_FALSE(color.isValid());
    color.setThemeColor(0, 0.5);
    EXPECT_TRUE(color.isValid());
    EXPECT_EQ(ExcelThemeColor(ColorTypeRgb, 5), ExcelThemeColor());
    const ExcelThemeColor theme(ColorTypeTheme, 5);
    EXPECT_EQ(theme.getColorType(), ColorTypeTheme);
    EXPECT_EQ(theme.getIndex(), 5);
    EXPECT_EQ(theme.getTint(), 0.0);
}

TEST(ExcelThemeColor, Ordering) {
    EXPECT_LT(ExcelThemeColor(ColorTypeIndexed, 60), ExcelThemeColor(QColor(Qt::black)));
    ExcelThemeColor lighter, darker;
    lighter.setThemeColor(4, 0.4);
    darker.setThemeColor(4, -0.4);
    EXPECT_LT(darker, lighter);
    EXPECT_FALSE(lighter < darker);
    EXPECT_EQ(ExcelThemeColor(QColor(10, 20, 30, 255)), ExcelThemeColor(QColor(10, 20, 30, 40)));
    EXPECT_NE(ExcelThemeColor(QColor(10, 20, 30)), ExcelThemeColor(QColor(10, 20, 31)));
}

TEST(ExcelThemeColor, ResolvesAgainstTheThemeAndThePalette) {
    const QList<QColor> theme = defaultTheme();
    ASSERT_EQ(theme.size(), 12);
    ExcelThemeColor color;
    color.setThemeColor(0, 0);
    {
        LogRecorder log;
        color.attachRgbColor(theme);
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral("mType=")),
                  std::vector<QString>{QStringLiteral("mType=3, mIndex=0, mColor=#ffffff")});
    }
    EXPECT_EQ(color.getColor(), theme[1]);
    color.setThemeColor(4, 0);
    color.attachRgbColor(theme);
    EXPECT_EQ(color.getColor(), QColor(QStringLiteral("#4472C4")));
    color.setThemeColor(12, 0);
    color.attachRgbColor(theme);
    EXPECT_FALSE(color.getColor().isValid());
    color.setThemeColor(4, 0.5);
    color.attachRgbColor(theme);
    const double lightness = QColor(QStringLiteral("#4472C4")).lightnessF();
    EXPECT_NEAR(color.getColor().lightnessF(), lightness + (1 - lightness) / 2, 0.01);
    color.setThemeColor(4, -0.25);
    color.attachRgbColor(theme);
    EXPECT_NEAR(color.getColor().lightnessF(), lightness * 0.75, 0.01);

    color.setIndexedColor(2);
    color.attachRgbColor(theme);
    EXPECT_EQ(color.getColor(), QColor(255, 0, 0));
    color.setIndexedColor(64);
    color.attachRgbColor(theme);
    EXPECT_EQ(color.getColor(), QGuiApplication::palette().color(QPalette::WindowText));
    color.setIndexedColor(66);
    color.attachRgbColor(theme);
    EXPECT_FALSE(color.getColor().isValid());
    LogRecorder quiet;
    ExcelThemeColor rgb(QColor(1, 2, 3));
    rgb.attachRgbColor(theme);
    EXPECT_EQ(rgb.getColor(), QColor(1, 2, 3));
    EXPECT_TRUE(quiet.find(LogLevel::Warning, LogType::Other, QStringLiteral("mType=")).empty());
}

TEST(ExcelFormat, UnsetValues) {
    const ExcelFormat format;
    EXPECT_EQ(format.fontSize(), 0);
    EXPECT_EQ(format.verticalAlignment(), VAlignBottom);
    EXPECT_TRUE(format.locked());
    EXPECT_EQ(format.fontName(), QStringLiteral("游ゴシック"));
    EXPECT_EQ(format.fontName(QStringLiteral("Arial")), QStringLiteral("Arial"));
    EXPECT_FALSE(format.isValid());
    EXPECT_TRUE(format.isEmpty());
    EXPECT_EQ(format.fontColor(), ExcelThemeColor());
}

TEST(ExcelFormat, CopiesShareOneFormat) {
    ExcelFormat first;
    ExcelFormat copy = first;
    copy.setFontBold(true);
    EXPECT_TRUE(first.fontBold());
    const ExcelFormat independent(copy.toQxlsxFormat());
    copy.setFontItalic(true);
    EXPECT_FALSE(independent.fontItalic());
    EXPECT_TRUE(independent.fontBold());
}

TEST(ExcelFormat, EqualityAndHashes) {
    ExcelFormat a, b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(true), b.hash(true));
    b.setFontSize(12);
    EXPECT_NE(a, b);
    ExcelFormat c;
    c.setLeftBorderStyle(BorderThin);
    EXPECT_NE(a, c);
    ExcelFormat d;
    d.setFontSize(12);
    EXPECT_EQ(b, d);
    EXPECT_EQ(b.hash(true), d.hash(true));
    EXPECT_EQ(b.hash(false), d.hash(false));
    EXPECT_NE(b.hash(true), b.hash(false));
}

TEST(ExcelFormat, ColoursKeepTheirKind) {
    ExcelFormat format;
    ExcelThemeColor theme;
    theme.setThemeColor(5, -0.249977111117893);
    format.setFontColor(theme);
    EXPECT_EQ(format.fontColor().getColorType(), ColorTypeTheme);
    EXPECT_EQ(format.fontColor().getIndex(), 5);
    EXPECT_DOUBLE_EQ(format.fontColor().getTint(), -0.249977);
    format.setFontColor(ExcelThemeColor());
    EXPECT_EQ(format.fontColor(), ExcelThemeColor());
    format.setPatternForegroundColor(ExcelThemeColor(ColorTypeIndexed, 10));
    EXPECT_EQ(format.patternForegroundColor().getIndex(), 10);
}

TEST(ExcelFormat, OpenpyxlReadsTheFormatsWeWrite) {
    ExcelDocument document;
    ExcelSheet* sheet = document.addSheet(QStringLiteral("S"));
    ExcelFormat format;
    format.setFontBold(true);
    format.setFontSize(14);
    format.setFontName(QStringLiteral("Arial"));
    ExcelThemeColor accent;
    accent.setThemeColor(4, 0.5);
    format.setFontColor(accent);
    format.setFillPattern(PatternSolid);
    format.setPatternForegroundColor(ExcelThemeColor(QColor(QStringLiteral("#FF8800"))));
    format.setLeftBorderStyle(BorderDashed);
    format.setLeftBorderColor(ExcelThemeColor(ColorTypeIndexed, 2));
    format.setHorizontalAlignment(HAlignCenter);
    format.setNumberFormat(QStringLiteral("0.000"));
    format.setLocked(false);
    sheet->setCellData(1, 1, 1.5, format);
    sheet->setCellData(1, 2, 2.5, format);
    EXPECT_EQ(openpyxl("c = openpyxl.load_workbook(src).active['A1']; f = c.font\n"
                       "print(f.b, f.sz, f.name, f.color.theme, f.color.tint, c.fill.fill_type, c.fill.fgColor.rgb, "
                       "c.border.left.style, c.border.left.color.indexed, c.alignment.horizontal, c.number_format, "
                       "c.protection.locked)",
                       savedBytes(document))
                  .out,
              QStringLiteral("True 14.0 Arial 4 0.5 solid FFFF8800 dashed 2 center 0.000 False"));
}

TEST(ExcelFormat, WeReadTheFormatsOpenpyxlWrites) {
    const PeerRun made = openpyxl(
        "from openpyxl.styles import Font, PatternFill, Border, Side, Alignment, Color\n"
        "wb = openpyxl.Workbook(); c = wb.active['B2']; c.value = 3\n"
        "c.font = Font(i=True, sz=9, u='double', color=Color(theme=1, tint=-0.25))\n"
        "c.fill = PatternFill('darkGrid', fgColor='FF00FF00', bgColor=Color(indexed=5))\n"
        "c.border = Border(top=Side('thick', color='FF0000FF'), diagonal=Side('hair'), diagonalUp=True)\n"
        "c.alignment = Alignment(vertical='top', wrap_text=True, text_rotation=45, indent=2)\n"
        "c.number_format = 'yyyy/mm/dd'\nwb.save(dst)");
    ExcelDocument document;
    loadBytes(document, made.file);
    const ExcelFormat format = document.getSheet(0)->cellFormat(2, 2);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(format.fontSize(), 9);
    EXPECT_EQ(format.fontUnderline(), FontUnderlineDouble);
    EXPECT_EQ(format.fontColor().getColorType(), ColorTypeTheme);
    EXPECT_EQ(format.fontColor().getIndex(), 1);
    EXPECT_DOUBLE_EQ(format.fontColor().getTint(), -0.25);
    EXPECT_EQ(format.fillPattern(), PatternDarkGrid);
    EXPECT_EQ(format.patternForegroundColor().getColor(), QColor(0, 255, 0));
    EXPECT_EQ(format.patternBackgroundColor().getIndex(), 5);
    EXPECT_EQ(format.topBorderStyle(), BorderThick);
    EXPECT_EQ(format.topBorderColor().getColor(), QColor(0, 0, 255));
    EXPECT_EQ(format.diagonalBorderStyle(), BorderHair);
    EXPECT_EQ(format.diagonalBorderType(), DiagonalBorderUp);
    EXPECT_EQ(format.verticalAlignment(), VAlignTop);
    EXPECT_TRUE(format.textWrap());
    EXPECT_EQ(format.rotation(), 45);
    EXPECT_EQ(format.indent(), 2);
    EXPECT_EQ(format.numberFormat(), QStringLiteral("yyyy/mm/dd"));
    EXPECT_TRUE(format.isDateTimeFormat());
    EXPECT_TRUE(document.getSheet(0)->cellisDateTime(2, 2));
}

TEST(ExcelFormat, DateFormatsAreTold) {
    for (const char* code : {"yyyy-mm-dd", "h:mm", "[h]:mm:ss", "mmm-yy", "[$-411]ggge\"年\"m\"月\"d\"日\""}) {
        ExcelFormat format;
        format.setNumberFormat(QString::fromUtf8(code));
        EXPECT_TRUE(format.isDateTimeFormat()) << code;
    }
    for (const char* code : {"0.00", "General", "0.00E+00", "\"day\"0", "[Red]0", "#,##0;[Red]-#,##0"}) {
        ExcelFormat format;
        format.setNumberFormat(QString::fromUtf8(code));
        EXPECT_FALSE(format.isDateTimeFormat()) << code;
    }
    ExcelFormat builtin;
    builtin.setNumberFormatIndex(14);
    EXPECT_TRUE(builtin.isDateTimeFormat());
}

// A built-in format comes by its id alone; it reads with its standard code, a date one as a
// date, and goes back out by the same id, as openpyxl writes and reads them.
TEST(ExcelFormat, BuiltInFormatsTravelByIdWithTheirCodes) {
    const int ids[] = {1, 2, 4, 9, 10, 11, 14, 15, 18, 20, 22, 38, 46, 49};
    std::string list;
    for (const int id : ids)
        list += std::to_string(id) + ",";
    const std::string ours = "ids = [" + list + "]\n";
    const PeerRun made =
        openpyxl(ours + "from openpyxl.styles.numbers import BUILTIN_FORMATS\nwb = openpyxl.Workbook(); ws = wb.active\n"
                        "for row, i in enumerate(ids, 1):\n"
                        "    c = ws.cell(row=row, column=1, value=45356.25); c.number_format = BUILTIN_FORMATS[i]\n"
                        "wb.save(dst)\n"
                        "print('|'.join(BUILTIN_FORMATS[i] for i in ids))\n"
                        "print(zipfile.ZipFile(dst).read('xl/styles.xml').count(b'<numFmt '))");
    const QStringList printed = made.out.split(QLatin1Char('\n'));
    ASSERT_EQ(printed.size(), 2) << made.out.toStdString();
    EXPECT_EQ(printed[1], QStringLiteral("0")) << "openpyxl wrote codes of its own";
    const QStringList codes = printed[0].split(QLatin1Char('|'));
    ASSERT_EQ(codes.size(), int(std::size(ids)));

    ExcelDocument document;
    loadBytes(document, made.file);
    ExcelSheet* sheet = document.getSheet(0);
    ASSERT_NE(sheet, nullptr);
    for (int row = 1; row <= codes.size(); ++row) {
        const int id = ids[row - 1];
        EXPECT_EQ(sheet->cellFormat(row, 1).numberFormat(), codes[row - 1]) << id;
        const bool date = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
        EXPECT_EQ(sheet->cellisDateTime(row, 1), date) << id;
    }

    const QString seen =
        openpyxl("ws = openpyxl.load_workbook(src).active\n"
                 "print('|'.join(str(c.number_format) for (c,) in ws.iter_rows()))\n"
                 "print('|'.join(str(c._style.numFmtId) "
                 "for (c,) in ws.iter_rows()))\n"
                 "print(zipfile.ZipFile(src).read('xl/styles.xml').count(b'<numFmt '))",
                 savedBytes(document))
            .out;
    const QStringList back = seen.split(QLatin1Char('\n'));
    ASSERT_EQ(back.size(), 3) << seen.toStdString();
    EXPECT_EQ(back[0], printed[0]);
    EXPECT_EQ(back[1], QString::fromStdString(list).chopped(1).replace(QLatin1Char(','), QLatin1Char('|')));
    EXPECT_EQ(back[2], QStringLiteral("0"));
}

} // namespace
} // namespace jex::test
