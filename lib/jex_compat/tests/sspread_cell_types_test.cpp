// The spreadsheet control's cell types: the templates each kind keeps, the records they build,
// "CellType" and the Type… properties, which read the current cell's record and write their
// kind's template to the current cell or block.

#include "sspread_support.h"

#include "objects/sspread_cell_types.h"
#include "widgets/spread_library.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::SSpreadBaseObject;

QByteArray pngOf(QRgb colour) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The first line of the log that starts with the text, or empty.
std::string lineOf(const std::string& log, const std::string& start) {
    const std::size_t at = log.find(start);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

TEST_F(SpreadScript, AnUnchangedCurrencyTemplateBuildsItsDefaults) {
    const std::string log = logOf("f.s.Col = 2; f.s.Row = 3; f.s.CellType = 12;\n");
    EXPECT_EQ(lineOf(log, "SSSetTypeCurrencyEx"), "SSSetTypeCurrencyEx(w,0,2,-1e+07,1e+07,0,1,\"\",\"\",\"\")");
    EXPECT_EQ(lineOf(log, "SSSetCellType("), "SSSetCellType(w,2,3,14)");
    EXPECT_EQ(run("out.report(f.s.CellType, f.s.TypeCurrencyDecPlaces, f.s.TypeCurrencyMax, f.s.TypeCurrencyMin,"
                  " f.s.TypeCurrencyShowSymbol, f.s.TypeCurrencyShowSep);\n"),
              std::vector<std::string>{"12 2 9999999.99 -9999999.99 true false"});
}

TEST_F(SpreadScript, EachKindReadsBackWhatItsPropertiesWrote) {
    const struct {
        int cellType;
        const char* property;
        const char* written;
        const char* read;
    } cases[] = {
        {1, "TypeEditCharSet", "5", "5"},
        {1, "TypeEditPassword", "true", "true"},
        {1, "TypeMaxEditLen", "-5", "0"},
        {1, "TypeMaxEditLen", "40000", "0"},
        {1, "TypeHAlign", "1", "1"},
        {12, "TypeHAlign", "2", "2"},
        {12, "TypeHAlign", "1", "1"},
        {12, "TypeCurrencySymbol", "\"Y\"", "\"Y\""},
        {13, "TypeNumberMax", "12.5", "12.5"},
        {14, "TypePercentNegStyle", "3", "3"},
        {15, "TypeScientificDecPlaces", "4", "4"},
        {0, "TypeDateMin", "\"20240102\"", "\"20240102\""},
        {0, "TypeDateFormat", "3", "3"},
        {6, "TypeTimeMax", "\"123456\"", "\"123456\""},
        {6, "TypeTime24Hour", "0", "0"},
        {7, "TypeButtonText", "\"go\"", "\"go\""},
        {7, "TypeButtonAlign", "3", "3"},
        {7, "TypeButtonTextColor", "\"#102030\"", "\"#102030\""},
        {10, "TypeCheckText", "\"ok\"", "\"ok\""},
        {10, "TypeVAlign", "2", "2"},
        {4, "TypePicMask", "\"999\"", "\"999\""},
        {5, "TypeTextWordWrap", "true", "true"},
        {0, "TypeTextOrient", "0", "0"},
        {8, "TypeComboBoxMaxDrop", "9", "9"},
    };
    for (const auto& c : cases) {
        const std::string p = "f.s." + std::string(c.property);
        EXPECT_EQ(run("f.s.Col = 4; f.s.Row = 4; f.s.CellType = " + std::to_string(c.cellType) + "; " + p + " = " +
                      c.written + "; out.report(" + p + ", f.s.CellType);\n"),
                  std::vector<std::string>{std::string(c.read) + " " + std::to_string(c.cellType)})
            << c.property;
    }
    // The pic cell's one text holds the mask, a line feed and the default text.
    EXPECT_EQ(run("f.s.Col = 5; f.s.Row = 5; f.s.CellType = 4; f.s.TypePicMask = \"99\"; f.s.TypePicDefaultText = \"12\";"
                  " out.report(f.s.TypePicMask, f.s.TypePicDefaultText);\n"),
              std::vector<std::string>{"\"99\" \"12\""});
    EXPECT_NE(spreadCallLog().find("SSSetTypePic(w,0,\"99\n12\")"), std::string::npos);
}

TEST_F(SpreadScript, AKindsTemplateCarriesEarlierSettingsToLaterCells) {
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.CellType = 12; f.s.TypeCurrencyMax = 50;\n"
                  "f.s.Col = 2; f.s.Row = 2; f.s.CellType = 12; f.s.TypeCurrencyMin = -3;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.TypeCurrencyMax, f.s.TypeCurrencyMin);\n"), std::vector<std::string>{"50 -3"});
    // With BlockMode the anchor's kind goes to the whole block with the template's settings.
    EXPECT_EQ(run("f.s.BlockMode = true; f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 3; f.s.Row2 = 3; f.s.TypeCurrencyDecPlaces = 1;\n"
                  "f.s.BlockMode = false; f.s.Col = 3; f.s.Row = 1;"
                  " out.report(f.s.CellType, f.s.TypeCurrencyDecPlaces, f.s.TypeCurrencyMax, f.s.TypeCurrencyMin);\n"),
              std::vector<std::string>{"12 1 50 -3"});
    EXPECT_NE(spreadCallLog().find("SSSetCellTypeRange(w,1,1,3,3,14)"), std::string::npos);
    // A reset drops the templates' settings.
    EXPECT_EQ(run("f.s.Reset(); f.s.Col = 4; f.s.Row = 4; f.s.CellType = 12; out.report(f.s.TypeCurrencyMax);\n"),
              std::vector<std::string>{"9999999.99"});
}

TEST_F(SpreadScript, APropertyOfAnotherKindWarnsAndChangesNothing) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.Col = 3; f.s.Row = 5; f.s.CellType = 12; out.report(f.s.TypeButtonText);"
                  " f.s.TypeButtonText = \"x\"; f.s.TypeHAlign = 1; f.s.Col = 2; f.s.CellType = 7; f.s.TypeHAlign = 1;\n"),
              std::vector<std::string>{""});
    // A date that is no eight-digit text: the warning without coordinates.
    EXPECT_EQ(run("f.s.CellType = 0; f.s.TypeDateMin = \"2024-1-1\"; out.report(f.s.TypeDateMin);\n"),
              std::vector<std::string>{"\"19000101\""});
    // While a cell is edited nothing changes.
    SSSetEditMode(hwnd(), 1);
    EXPECT_EQ(run("f.s.TypeDateMin = \"20200101\"; out.report(f.s.TypeDateMin);\n"),
              std::vector<std::string>{"\"19000101\""});
    // An assignment reads the property first.
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QString()),
              (std::vector<QString>{QStringLiteral("get s.TypeButtonText ( Col=3 Row=5)"),
                                    QStringLiteral("get s.TypeButtonText ( Col=3 Row=5)"),
                                    QStringLiteral("set s.TypeButtonText ( Col=3 Row=5)=x"),
                                    QStringLiteral("get s.TypeHAlign ( Col=2 Row=5)"),
                                    QStringLiteral("set s.TypeHAlign ( Col=2 Row=5)=1"),
                                    QStringLiteral("set s.TypeDateMin =2024-1-1"),
                                    QStringLiteral("set s.TypeDateMin ( Col=2 Row=5)=20200101")}));
}

TEST_F(SpreadScript, OutOfRangeValuesAreRefusedBeforeAnythingIsWritten) {
    for (const char* write : {"f.s.CellType = 2", "f.s.CellType = 3", "f.s.CellType = 11", "f.s.CellType = 16",
                              "f.s.TypeDateFormat = 9", "f.s.TypeButtonAlign = 4", "f.s.TypeHAlign = 3",
                              "f.s.TypeCurrencyNegStyle = 17"}) {
        SSCallLogClear();
        const std::vector<std::string> out = shortenedErrors(run("f.s.Col = 1; f.s.Row = 1; " + std::string(write) + ";\n"));
        EXPECT_EQ(out, std::vector<std::string>{"! jex-146"}) << write;
        EXPECT_EQ(spreadCallLog().find("SSSet"), std::string::npos) << write;
    }
    // 99 restores the library's own date format.
    EXPECT_EQ(run("f.s.CellType = 0; f.s.TypeDateFormat = 2; f.s.TypeDateFormat = 99; out.report(f.s.TypeDateFormat);"
                  " f.s.TypeDateSeparator = 45; f.s.TypeDateSeparator = 0; out.report(f.s.TypeDateSeparator);\n"),
              (std::vector<std::string>{"4", "47"}));
}

TEST_F(SpreadScript, AComboBoxCellKeepsItsItemsWhenTheKindIsWrittenAgain) {
    const objects::compatible::SpreadLibrary& l = sheet().spreadWidget()->library();
    SS_CELLTYPE record{};
    ASSERT_TRUE(l.SSSetTypeComboBoxEx(hwnd(), &record, 0, u"a\tbc", 6, 150, 0, 0, 1));
    ASSERT_TRUE(l.SSSetCellType(hwnd(), 2, 2, &record));
    EXPECT_EQ(run("f.s.BlockMode = true; f.s.Col = 2; f.s.Row = 2; f.s.Col2 = 3; f.s.Row2 = 2; f.s.CellType = 8;"
                  " f.s.BlockMode = false; f.s.Col = 2; f.s.Row = 2; out.report(f.s.TypeComboBoxCount);"
                  " f.s.Col = 3; out.report(f.s.CellType, f.s.TypeComboBoxCount);\n"),
              (std::vector<std::string>{"2", "8 0"}));
    ASSERT_TRUE(l.SSGetCellType(hwnd(), 2, 2, &record));
    EXPECT_EQ(SSpreadBaseObject::getComboBoxItemsText(record)->q_str(), QStringLiteral("a\tbc"));
}

TEST_F(SpreadScript, AComboBoxBlockIsClampedToTheSheetAndTakesWholeLinesAtOnce) {
    const std::string clamped = logOf("f.s.MaxCols = 5; f.s.BlockMode = true; f.s.Col = 4; f.s.Row = 2; f.s.Col2 = 900;"
                                      " f.s.Row2 = 2; f.s.CellType = 8;\n");
    EXPECT_NE(clamped.find("SSSetCellType(w,5,2,11)"), std::string::npos) << clamped;
    EXPECT_EQ(clamped.find("SSSetCellType(w,6,2,11)"), std::string::npos) << clamped;
    const std::string lines = logOf("f.s.Col = -1; f.s.Col2 = 3; f.s.CellType = 8;\n");
    EXPECT_NE(lines.find("SSSetCellType(w,-1,2,11)"), std::string::npos) << lines;
    EXPECT_EQ(run("f.s.BlockMode = false; f.s.Col = 5; out.report(f.s.CellType);\n"), std::vector<std::string>{"8"});
}

TEST_F(SpreadScript, StaticTextIntoTheHeadersGivesThemTheHeaderTemplate) {
    const std::string log = logOf("f.s.BlockMode = true; f.s.Col = 0; f.s.Row = 0; f.s.Col2 = 5; f.s.Row2 = 5;"
                                  " f.s.CellType = 5;\n");
    EXPECT_NE(log.find("SSSetTypeStaticText(w,204)\nSSSetCellTypeRange(w,0,0,0,5,6)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SSSetTypeStaticText(w,204)\nSSSetCellTypeRange(w,0,0,5,0,6)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SSSetTypeStaticText(w,0)\nSSSetCellTypeRange(w,1,1,5,5,6)\n"), std::string::npos) << log;
    // The alignment changes both static-text templates.
    const std::string aligned = logOf("f.s.BlockMode = false; f.s.Col = 0; f.s.Row = 2; f.s.TypeHAlign = 1;"
                                      " f.s.Col = 1; f.s.TypeVAlign = 1;\n");
    EXPECT_NE(aligned.find("SSSetTypeStaticText(w,202)\nSSSetCellType(w,0,2,6)"), std::string::npos) << aligned;
    EXPECT_NE(aligned.find("SSSetTypeStaticText(w,34)\nSSSetCellType(w,1,2,6)"), std::string::npos) << aligned;
}

TEST_F(SpreadScript, ATemplateMakesOneBitmapPerDistinctPicture) {
    SSpreadBaseObject::CellType* button = sheet().cellTypeTemplate(SS_TYPE_BUTTON_CODE);
    ASSERT_NE(button, nullptr);
    const QByteArray red = pngOf(0xFFFF0000), copy = pngOf(0xFFFF0000), blue = pngOf(0xFF0000FF);
    const void* first = button->pictureHandle(red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(button->pictureHandle(copy), first);
    EXPECT_NE(button->pictureHandle(blue), first);
    EXPECT_EQ(static_cast<const QImage*>(first)->format(), QImage::Format_RGB32);
    EXPECT_EQ(button->pictureHandle(QByteArray("not an image")), nullptr);
    // The custom and owner-drawn kinds build without a call of the library.
    SSCallLogClear();
    for (std::int32_t code : {SS_TYPE_CUSTOM_CODE, SS_TYPE_OWNERDRAW_CODE})
        EXPECT_EQ(sheet().cellTypeTemplate(code)->build().type, code);
    EXPECT_EQ(spreadCallLog(), "");
    // Those kinds read as 0.
    SS_CELLTYPE record = sheet().cellTypeTemplate(SS_TYPE_CUSTOM_CODE)->build();
    SSSetCellType(hwnd(), 1, 1, &record);
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.CellType, f.s.TypeButtonPicture);\n"),
              std::vector<std::string>{"0 null"});
}

} // namespace
} // namespace jex::test
