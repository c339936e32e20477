#pragma once

// One Excel workbook in memory (ExcelDocument) with its sheet wrappers as Qt children, and
// ExcelFormat, a handle on one cell format that its copies share.

#include <jex_core/extras/excel_sheet.h>
#include <jex_core/xlsx/xlsx_format.h>

#include <QBuffer>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace jex::xlsx {
class Workbook;
}

namespace jex::objects::core {

enum BorderStyle : std::int32_t {
    BorderNone = 0,
    BorderThin = 1,
    BorderMedium = 2,
    BorderDashed = 3,
    BorderDotted = 4,
    BorderThick = 5,
    BorderDouble = 6,
    BorderHair = 7,
    BorderMediumDashed = 8,
    BorderDashDot = 9,
    BorderMediumDashDot = 10,
    BorderDashDotDot = 11,
    BorderMediumDashDotDot = 12,
    BorderSlantDashDot = 13
};

enum DiagonalBorderType : std::int32_t {
    DiagonalBorderNone = 0,
    DiagonalBorderDown = 1,
    DiagonalBorderUp = 2,
    DiagonalBorderBoth = 3
};

enum FillPattern : std::int32_t {
    PatternNone = 0,
    PatternSolid = 1,
    PatternMediumGray = 2,
    PatternDarkGray = 3,
    PatternLightGray = 4,
    PatternDarkHorizontal = 5,
    PatternDarkVertical = 6,
    PatternDarkDown = 7,
    PatternDarkUp = 8,
    PatternDarkGrid = 9,
    PatternDarkTrellis = 10,
    PatternLightHorizontal = 11,
    PatternLightVertical = 12,
    PatternLightDown = 13,
    PatternLightUp = 14,
    PatternLightTrellis = 15,
    PatternGray125 = 16,
    PatternGray0625 = 17,
    PatternLightGrid = 18
};

enum FontScript : std::int32_t { FontScriptNormal = 0, FontScriptSuper = 1, FontScriptSub = 2 };

enum FontUnderline : std::int32_t {
    FontUnderlineNone = 0,
    FontUnderlineSingle = 1,
    FontUnderlineDouble = 2,
    FontUnderlineSingleAccounting = 3,
    FontUnderlineDoubleAccounting = 4
};

enum HorizontalAlign : std::int32_t {
    HAlignGeneral = 0,
    HAlignLeft = 1,
    HAlignCenter = 2,
    HAlignRight = 3,
    HAlignFill = 4,
    HAlignJustify = 5,
    HAlignCenterContinuous = 6,
    HAlignDistributed = 7
};

enum VerticalAlign : std::int32_t {
    VAlignTop = 0,
    VAlignCenter = 1,
    VAlignBottom = 2,
    VAlignJustify = 3,
    VAlignDistributed = 4
};

class ExcelFormat {
public:
    ExcelFormat();
    explicit ExcelFormat(const xlsx::Format& format);
    ExcelFormat(const ExcelFormat&) = default;
    ExcelFormat& operator=(const ExcelFormat&) = default;
    ~ExcelFormat();

    QString numberFormat() const;
    void setNumberFormat(const QString& code);
    int numberFormatIndex() const;
    void setNumberFormatIndex(int index);
    // The default is "游ゴシック" when the one given is empty.
    QString fontName(const QString& defaultName = QString()) const;
    void setFontName(const QString& name);
    int fontSize() const;
    void setFontSize(int size);
    bool fontBold() const;
    void setFontBold(bool bold);
    bool fontItalic() const;
    void setFontItalic(bool italic);
    bool fontStrikeOut() const;
    void setFontStrikeOut(bool strikeOut);
    bool fontOutline() const;
    void setFontOutline(bool outline);
    FontUnderline fontUnderline() const;
    void setFontUnderline(FontUnderline underline);
    FontScript fontScript() const;
    void setFontScript(FontScript script);
    ExcelThemeColor fontColor() const;
    void setFontColor(const ExcelThemeColor& color);
    HorizontalAlign horizontalAlignment() const;
    void setHorizontalAlignment(HorizontalAlign align);
    VerticalAlign verticalAlignment() const;
    void setVerticalAlignment(VerticalAlign align);
    bool textWrap() const;
    void setTextWrap(bool wrap);
    int rotation() const;
    void setRotation(int rotation);
    int indent() const;
    void setIndent(int indent);
    bool shrinkToFit() const;
    void setShrinkToFit(bool shrink);
    BorderStyle leftBorderStyle() const;
    void setLeftBorderStyle(BorderStyle style);
    BorderStyle rightBorderStyle() const;
    void setRightBorderStyle(BorderStyle style);
    BorderStyle topBorderStyle() const;
    void setTopBorderStyle(BorderStyle style);
    BorderStyle bottomBorderStyle() const;
    void setBottomBorderStyle(BorderStyle style);
    BorderStyle diagonalBorderStyle() const;
    void setDiagonalBorderStyle(BorderStyle style);
    ExcelThemeColor leftBorderColor() const;
    void setLeftBorderColor(const ExcelThemeColor& color);
    ExcelThemeColor rightBorderColor() const;
    void setRightBorderColor(const ExcelThemeColor& color);
    ExcelThemeColor topBorderColor() const;
    void setTopBorderColor(const ExcelThemeColor& color);
    ExcelThemeColor bottomBorderColor() const;
    void setBottomBorderColor(const ExcelThemeColor& color);
    ExcelThemeColor diagonalBorderColor() const;
    void setDiagonalBorderColor(const ExcelThemeColor& color);
    DiagonalBorderType diagonalBorderType() const;
    void setDiagonalBorderType(DiagonalBorderType type);
    FillPattern fillPattern() const;
    void setFillPattern(FillPattern pattern);
    ExcelThemeColor patternForegroundColor() const;
    void setPatternForegroundColor(const ExcelThemeColor& color);
    ExcelThemeColor patternBackgroundColor() const;
    void setPatternBackgroundColor(const ExcelThemeColor& color);
    bool locked() const;
    void setLocked(bool locked);

    bool isDateTimeFormat() const;
    bool isEmpty() const;
    bool isValid() const;
    std::uint32_t hash(bool seeded) const;
    // The shared library format itself.
    xlsx::Format toQxlsxFormat() const { return *mFormat; }

    bool operator==(const ExcelFormat& other) const;
    bool operator!=(const ExcelFormat& other) const { return !(*this == other); }

private:
    int intOf(xlsx::Format::Property property, int unset) const;
    ExcelThemeColor colorOf(xlsx::Format::Property property) const;
    void setColor(xlsx::Format::Property property, const ExcelThemeColor& color);

    QSharedPointer<xlsx::Format> mFormat;
};

class ExcelDocument : public QObject {
public:
    // An empty workbook: no sheets.
    ExcelDocument();
    ~ExcelDocument() override;

    // Bytes that hold no workbook leave one without sheets; when the name of their source (a
    // file, an address) is given, a warning names it and what is wrong with the bytes.
    void load(QBuffer& buffer, const QString& source = QString());
    bool save(QBuffer& buffer);
    // One empty sheet "Sheet1".
    void clear();

    QStringList getSheetNames() const;
    bool sheetExist(const QString& name) const;
    int findSheetIndex(const QString& name) const;
    int findSheetIndex(const ExcelSheet& sheet) const;
    QString findSheetName(int index) const;
    // Each makes the sheet current and returns a new wrapper, a child of this document; null
    // when refused.
    ExcelSheet* getSheet(const QString& name);
    ExcelSheet* getSheet(int index);
    ExcelSheet* addSheet(const QString& name);
    ExcelSheet* insertSheet(const QString& name, int index);
    ExcelSheet* moveSheet(const QString& name, int index);
    bool copySheet(const QString& source, const QString& target);
    bool deleteSheet(const QString& name);
    bool deleteSheet(int index);
    bool deleteSheet(const ExcelSheet& sheet);

    xlsx::Workbook& workbook() const { return *mWorkbook; }

private:
    void deleteWrappers();
    ExcelSheet* wrapCurrent();

    std::unique_ptr<xlsx::Workbook> mWorkbook;
};

} // namespace jex::objects::core
