// Workbook cell formats as sheet styles and back, and number format codes between the sheet's
// spelling and the workbook's.

#include "extras/spread_excel_format.h"

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_line.h>

#include <jex/types/assert.h>

#include <jexrt/runtime/actor_context.h>

#include <QFont>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace jex::objects::spread {
namespace {

using core::ExcelFormat;
using core::ExcelThemeColor;

constexpr std::int64_t kDisplayOverflow = 1;
// Excel's largest font and indent; a file asking for more is cut to them.
constexpr int kMaxFontPoints = 409;
constexpr int kMaxIndent = 250;
constexpr int kStackedRotation = 255;

struct ColorName {
    const char16_t* sheet;
    const char16_t* excel;
};

constexpr std::array<ColorName, 8> kColorNames{{
    {u"[黒]", u"[Black]"},
    {u"[青]", u"[Blue]"},
    {u"[水]", u"[Cyan]"},
    {u"[緑]", u"[Green]"},
    {u"[紫]", u"[Magenta]"},
    {u"[赤]", u"[Red]"},
    {u"[白]", u"[White]"},
    {u"[黄]", u"[Yellow]"},
}};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// An enumeration number of a file inside its range, else nothing to set.
bool inRange(int value, int last) { return value >= 0 && value <= last; }

SpreadThemeColor themeColor(const ExcelThemeColor& color, const SpreadExcelTheme& theme) {
    return SpreadThemeColor(color, theme.colors);
}

// Excel's vertical alignment (top, centre, bottom, justify, distributed) as the sheet's.
std::uint8_t spreadVerticalAlignment(int excel) {
    switch (excel) {
    case core::VAlignTop: return constants::ALIGN_TOP;
    case core::VAlignCenter: return constants::ALIGN_MIDDLE;
    case core::VAlignJustify: return 4;
    case core::VAlignDistributed: return 5;
    default: return constants::ALIGN_BOTTOM;
    }
}

core::VerticalAlign excelVerticalAlignment(const SpreadStyle& style) {
    if (!style.isSpecified(styleMask(STYLE_VALIGN)))
        return core::VAlignCenter;
    switch (style.verticalAlignment) {
    case constants::ALIGN_TOP: return core::VAlignTop;
    case constants::ALIGN_BOTTOM: return core::VAlignBottom;
    case 4: return core::VAlignJustify;
    case 5: return core::VAlignDistributed;
    default: return core::VAlignCenter;
    }
}

// Filled from the format in the order its properties are listed; out-of-range enumerations of
// a file are left unset.
void fillStyle(SpreadStyle& style, const ExcelFormat& format, const SpreadExcelTheme& theme) {
    style.setDisplayStyle(format.textWrap() ? std::int64_t(constants::DISPLAY_MULTILINE) : kDisplayOverflow);
    if (format.bottomBorderColor().isValid())
        style.setBottomBorderColor(themeColor(format.bottomBorderColor(), theme));
    if (inRange(format.bottomBorderStyle(), core::BorderSlantDashDot))
        style.setBottomBorderIndex(format.bottomBorderStyle());
    if (format.diagonalBorderColor().isValid())
        style.setDiagonalBorderColor(themeColor(format.diagonalBorderColor(), theme));
    if (inRange(format.diagonalBorderStyle(), core::BorderSlantDashDot))
        style.setDiagonalBorderIndex(format.diagonalBorderStyle());
    if (inRange(format.diagonalBorderType(), core::DiagonalBorderBoth))
        style.setDiagonalBorderType(format.diagonalBorderType());
    if (inRange(format.fillPattern(), core::PatternLightGrid))
        style.setPatternType(format.fillPattern());
    QFont font;
    font.setFamily(format.fontName(theme.minorFontName));
    font.setBold(format.fontBold());
    font.setItalic(format.fontItalic());
    font.setPointSize(format.fontSize() < 1 ? 11 : std::min(format.fontSize(), kMaxFontPoints));
    font.setStrikeOut(format.fontStrikeOut());
    font.setUnderline(format.fontUnderline() != core::FontUnderlineNone);
    style.setFont(font);
    // Specified even when the format has none, so that it overrides lower layers.
    style.setFontColor(themeColor(format.fontColor(), theme));
    if (inRange(format.fontScript(), core::FontScriptSub))
        style.setFontScript(format.fontScript());
    if (inRange(format.horizontalAlignment(), core::HAlignDistributed))
        style.setHorizontalAlignment(format.horizontalAlignment());
    style.setIndent(std::clamp(format.indent(), 0, kMaxIndent));
    style.setLeftBorderColor(themeColor(format.leftBorderColor(), theme));
    if (inRange(format.leftBorderStyle(), core::BorderSlantDashDot))
        style.setLeftBorderIndex(format.leftBorderStyle());
    style.setNumberFormat(string_t(spreadNumberFormat(format.numberFormat())));
    // A solid fill shows its foreground colour; the sheet fills cells with their background.
    const bool solid = format.fillPattern() == core::PatternSolid;
    const ExcelThemeColor background = solid ? format.patternForegroundColor() : format.patternBackgroundColor();
    const ExcelThemeColor foreground = solid ? format.patternBackgroundColor() : format.patternForegroundColor();
    if (background.isValid()) {
        style.setPatternBgColor(themeColor(background, theme));
        style.setPatternType(core::PatternSolid);
    }
    if (foreground.isValid()) {
        style.setPatternFgColor(themeColor(foreground, theme));
        style.setPatternType(core::PatternSolid);
    }
    style.setRightBorderColor(themeColor(format.rightBorderColor(), theme));
    if (inRange(format.rightBorderStyle(), core::BorderSlantDashDot))
        style.setRightBorderIndex(format.rightBorderStyle());
    // Excel counts downward angles from 91 to 180; the sheet from -1 to -90.
    const int rotation = format.rotation();
    if (rotation >= 91 && rotation <= 180)
        style.setRotation(90 - rotation);
    else if (inRange(rotation, 90) || rotation == kStackedRotation)
        style.setRotation(rotation);
    style.setShrinkToFit(format.shrinkToFit());
    style.setTextWrap(format.textWrap());
    style.setTopBorderColor(themeColor(format.topBorderColor(), theme));
    if (inRange(format.topBorderStyle(), core::BorderSlantDashDot))
        style.setTopBorderIndex(format.topBorderStyle());
    style.setVerticalAlignment(spreadVerticalAlignment(format.verticalAlignment()));
}

// The sheet's way of saying "no background": transparent black.
bool isNoBackground(const SpreadThemeColor& color) {
    const QColor c = color.color();
    return c.alpha() == 0 && c.name() == QLatin1String("#000000");
}

void fillFormat(ExcelFormat& format, const SpreadStyle& style) {
    const auto has = [&style](SpreadStyleBit bit) { return style.isSpecified(styleMask(bit)); };
    if (has(STYLE_BOTTOMBORDERCOLOR))
        format.setBottomBorderColor(style.bottomBorderColor.excelThemeColor());
    if (has(STYLE_BOTTOMBORDERINDEX))
        format.setBottomBorderStyle(core::BorderStyle(style.bottomBorderIndex));
    if (has(STYLE_DIAGONALBORDERCOLOR))
        format.setDiagonalBorderColor(style.diagonalBorderColor.excelThemeColor());
    if (has(STYLE_DIAGONALBORDERINDEX))
        format.setDiagonalBorderStyle(core::BorderStyle(style.diagonalBorderIndex));
    if (has(STYLE_DIAGONALBORDERTYPE))
        format.setDiagonalBorderType(core::DiagonalBorderType(style.diagonalBorderType));
    if (has(STYLE_PATTERNTYPE))
        format.setFillPattern(core::FillPattern(style.patternType));
    if (has(STYLE_FONT)) {
        format.setFontName(style.font.family());
        format.setFontSize(style.font.pointSize());
        format.setFontBold(style.font.bold());
        format.setFontItalic(style.font.italic());
        format.setFontStrikeOut(style.font.strikeOut());
        format.setFontUnderline(style.font.underline() ? core::FontUnderlineSingle : core::FontUnderlineNone);
    }
    if (has(STYLE_FONTCOLOR))
        format.setFontColor(style.fontColor.excelThemeColor());
    if (has(STYLE_FONTSCRIPT))
        format.setFontScript(core::FontScript(style.fontScript));
    if (has(STYLE_HALIGN))
        format.setHorizontalAlignment(core::HorizontalAlign(style.horizontalAlignment));
    if (has(STYLE_INDENT))
        format.setIndent(style.indent);
    if (has(STYLE_LEFTBORDERCOLOR))
        format.setLeftBorderColor(style.leftBorderColor.excelThemeColor());
    if (has(STYLE_LEFTBORDERINDEX))
        format.setLeftBorderStyle(core::BorderStyle(style.leftBorderIndex));
    if (has(STYLE_NUMBERFORMAT))
        format.setNumberFormat(excelNumberFormat(style.numberFormat.q_str()));
    // The cell's colour of a solid fill is the workbook's foreground colour.
    const bool solid = has(STYLE_PATTERNTYPE) && style.patternType == core::PatternSolid;
    if (has(STYLE_PATTERNBGCOLOR) && !isNoBackground(style.patternBgColor)) {
        if (solid)
            format.setPatternForegroundColor(style.patternBgColor.excelThemeColor());
        else
            format.setPatternBackgroundColor(style.patternBgColor.excelThemeColor());
    }
    if (has(STYLE_PATTERNFGCOLOR) && !isNoBackground(style.patternFgColor)) {
        if (solid)
            format.setPatternBackgroundColor(style.patternFgColor.excelThemeColor());
        else
            format.setPatternForegroundColor(style.patternFgColor.excelThemeColor());
    }
    if (has(STYLE_RIGHTBORDERCOLOR))
        format.setRightBorderColor(style.rightBorderColor.excelThemeColor());
    if (has(STYLE_RIGHTBORDERINDEX))
        format.setRightBorderStyle(core::BorderStyle(style.rightBorderIndex));
    if (has(STYLE_ROTATION))
        format.setRotation(style.rotation >= -90 && style.rotation <= -1 ? 90 - style.rotation : style.rotation);
    if (has(STYLE_SHRINKTOFIT))
        format.setShrinkToFit(style.shrinkToFit);
    if (has(STYLE_TOPBORDERCOLOR))
        format.setTopBorderColor(style.topBorderColor.excelThemeColor());
    if (has(STYLE_TOPBORDERINDEX))
        format.setTopBorderStyle(core::BorderStyle(style.topBorderIndex));

    // Text cells keep their text marker; a label wraps unless told otherwise.
    const bool textType = style.cellType == constants::Text || style.cellType == constants::ComboBox;
    if (!has(STYLE_NUMBERFORMAT) && textType && style.subType == symbol_t(string_t(u"String")))
        format.setNumberFormat(QStringLiteral("@"));
    const bool label = style.cellType == constants::Label &&
                       (!has(STYLE_DISPLAYSTYLE) || style.displayStyle == constants::DISPLAY_NORMAL);
    format.setTextWrap(label || style.displayStyle == constants::DISPLAY_MULTILINE);
    format.setVerticalAlignment(excelVerticalAlignment(style));
}

// One piece outside quotes in the other spelling: colour names, numbered colours and escapes.
QString respelled(const QString& piece, bool toExcel) {
    static const QRegularExpression sheetNumbered(QString::fromUtf16(u"\\[色([0-9]+)\\]"));
    static const QRegularExpression excelNumbered(QStringLiteral("\\[Color([0-9]+)\\]"));
    QString out = piece;
    for (const ColorName& name : kColorNames)
        out.replace(text(toExcel ? name.sheet : name.excel), text(toExcel ? name.excel : name.sheet));
    if (toExcel) {
        out.replace(sheetNumbered, QStringLiteral("[Color\\1]"));
        out.replace(QLatin1Char('!'), QLatin1Char('\\'));
    } else {
        out.replace(excelNumbered, QString::fromUtf16(u"[色\\1]"));
        out.replace(QLatin1Char('\\'), QLatin1Char('!'));
    }
    return out;
}

} // namespace

Reference::Local<SpreadStyleObject> excelFormatToStyle(ActorContext& context, const ExcelFormat& format,
                                                       bool isFormula, const SpreadExcelTheme& theme,
                                                       SpreadExcelStyleCache& cache) {
    // The lock belongs to the cell: formats that differ only in it share one style.
    xlsx::Format unlocked = format.toQxlsxFormat();
    unlocked.setProperty(xlsx::Format::Locked, QVariant());
    const ExcelFormat key(unlocked);
    std::vector<SpreadExcelStyleCache::Entry>& bucket = cache.entries[key.hash(isFormula)];
    for (const SpreadExcelStyleCache::Entry& entry : bucket) {
        if (entry.isFormula == isFormula && entry.format == key) {
            JEX_ASSERT(entry.style);
            return entry.style->clone().cast<SpreadStyleObject>();
        }
    }
    // A text format such as "@" marks the cell's value as text; a formula's result is not.
    symbol_t subType;
    if (!isFormula &&
        SpreadFormatter(string_t(spreadNumberFormat(key.numberFormat()))).formatType() ==
            SpreadFormatter::FormatType::Text)
        subType = symbol_t(string_t(u"String"));
    Reference::Local<SpreadStyleObject> made = SpreadStyleObject::createObject(context, constants::Text, subType);
    JEX_ASSERT(made);
    fillStyle(made->style(), key, theme);
    bucket.push_back({key, isFormula, made});
    return made;
}

ExcelFormat styleToExcelFormat(const SpreadStyle& style, bool lock, SpreadExcelFormatCache& cache) {
    const auto found = cache.find({style, lock});
    if (found != cache.end())
        return found->second;
    ExcelFormat format;
    format.setLocked(lock);
    fillFormat(format, style);
    cache.emplace(std::make_pair(style, lock), format);
    return format;
}

QString eachNotQuotedInNumberFormat(const QString& format, const std::function<QString(const QString&)>& change,
                                    const NumberFormatPieceObserver& observe) {
    // A quoted segment opens at the start or after anything but a backslash escape.
    static const QRegularExpression quoted(QStringLiteral("(?:^|[^\\\\])(\"[^\"]+\")"));
    const auto unquoted = [&](const QString& piece) {
        if (observe)
            observe(piece, false);
        return change(piece);
    };
    QString out;
    int pos = 0;
    QRegularExpressionMatch match = quoted.match(format, pos);
    while (match.hasMatch()) {
        const int start = match.capturedStart(1);
        if (pos < start)
            out += unquoted(format.mid(pos, start - pos));
        if (observe)
            observe(match.captured(1), true);
        out += match.captured(1);
        pos = match.capturedEnd(1);
        match = quoted.match(format, pos);
    }
    if (pos < format.size())
        out += unquoted(format.mid(pos));
    return out;
}

QString excelNumberFormat(const QString& spreadFormat) {
    return eachNotQuotedInNumberFormat(spreadFormat, [](const QString& piece) { return respelled(piece, true); });
}

QString spreadNumberFormat(const QString& excelFormat, const NumberFormatPieceObserver& observe) {
    return eachNotQuotedInNumberFormat(excelFormat, [](const QString& piece) { return respelled(piece, false); },
                                       observe);
}

} // namespace jex::objects::spread
