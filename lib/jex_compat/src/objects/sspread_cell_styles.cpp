// The look of a spreadsheet control cell against a workbook cell format: the record read from a
// cell, its ordering, and the two conversions with their border style tables.

#include <jex_compat/objects/sspread_cell_style.h>

#include "widgets/spread_library.h"

#include <jex_ui_spread/extras/spread_theme_color.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace jex::objects::compatible {

namespace {


// Workbook border styles 0..13 as the library's, and back.
constexpr std::int16_t kOpenBorders[16] = {0, 11, 1, 12, 12, 1, 1, 13, 2, 14, 4, 15, 5, 1, 0, 0};
constexpr int kSaveBorders[16] = {0, 5, 8, 7, 10, 12, 0, 0, 0, 0, 0, 1, 3, 7, 9, 11};

QString styleRecordText(const char16_t* chars, int size) {
    int n = 0;
    while (n < size && chars[n])
        ++n;
    return QString::fromUtf16(chars, n);
}

// -1, 0 or 1 for the kind's settings.
int compareSettings(const SS_CELLTYPE& a, const SS_CELLTYPE& b) {
    const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (a.type) {
    case SS_TYPE_EDIT_CODE:
        return order(std::tie(a.edit.maxLength, a.edit.charSet, a.edit.charCase),
                     std::tie(b.edit.maxLength, b.edit.charSet, b.edit.charCase));
    case SS_TYPE_DATE_CODE:
        return order(std::make_tuple(a.date.format.century, a.date.format.format, a.date.format.separator,
                                     a.date.format.spin, a.date.min.year, a.date.min.month, a.date.min.day,
                                     a.date.max.year, a.date.max.month, a.date.max.day),
                     std::make_tuple(b.date.format.century, b.date.format.format, b.date.format.separator,
                                     b.date.format.spin, b.date.min.year, b.date.min.month, b.date.min.day,
                                     b.date.max.year, b.date.max.month, b.date.max.day));
    case SS_TYPE_TIME_CODE:
        return order(std::make_tuple(a.time.format.hour24, a.time.format.seconds, a.time.format.separator,
                                     a.time.format.spin, a.time.min.hour, a.time.min.minute, a.time.min.second,
                                     a.time.max.hour, a.time.max.minute, a.time.max.second),
                     std::make_tuple(b.time.format.hour24, b.time.format.seconds, b.time.format.separator,
                                     b.time.format.spin, b.time.min.hour, b.time.min.minute, b.time.min.second,
                                     b.time.max.hour, b.time.max.minute, b.time.max.second));
    case SS_TYPE_CURRENCY_CODE:
    case SS_TYPE_NUMBER_CODE:
    case SS_TYPE_PERCENT_CODE:
    case SS_TYPE_SCIENTIFIC_CODE: {
        const SS_TYPE_NUMBER &x = a.number, &y = b.number;
        const auto key = [](const SS_TYPE_NUMBER& n) {
            return std::make_tuple(n.min, n.max, n.increment, n.decPlaces, n.leadingZero, n.negStyle, n.posStyle,
                                   n.showSep, n.showSymbol, n.flag1, n.flag2, styleRecordText(n.decimal, 4),
                                   styleRecordText(n.separator, 4), styleRecordText(n.symbol, 8));
        };
        return order(key(x), key(y));
    }
    case SS_TYPE_COMBOBOX:
        return order(std::make_tuple(a.count, std::uintptr_t(a.items), a.combo.maxDrop, a.combo.maxEditLen,
                                     a.combo.width, a.combo.autoSearch),
                     std::make_tuple(b.count, std::uintptr_t(b.items), b.combo.maxDrop, b.combo.maxEditLen,
                                     b.combo.width, b.combo.autoSearch));
    case SS_TYPE_BUTTON_CODE: {
        const auto key = [](const SS_TYPE_BUTTON& t) {
            return std::make_tuple(std::uintptr_t(t.text), std::uintptr_t(t.picture), std::uintptr_t(t.pictureDown),
                                   t.pictureType, t.pictureDownType, t.buttonType, t.shadowSize, t.colors[0],
                                   t.colors[1], t.colors[2], t.colors[3], t.colors[4]);
        };
        return order(key(a.button), key(b.button));
    }
    case SS_TYPE_CHECKBOX_CODE: {
        const auto key = [](const SS_TYPE_CHECKBOX& t) {
            std::array<std::uintptr_t, 13> k{};
            k[0] = std::uintptr_t(t.text);
            for (int i = 0; i < 6; ++i) {
                k[std::size_t(1 + i)] = std::uintptr_t(t.pictures[i]);
                k[std::size_t(7 + i)] = std::uintptr_t(std::uint16_t(t.pictureTypes[i]));
            }
            return k;
        };
        return order(key(a.check), key(b.check));
    }
    case SS_TYPE_PIC_CODE:
    case SS_TYPE_PICTURE_CODE:
        return order(std::make_tuple(std::uintptr_t(a.text.text), std::uintptr_t(a.text.picture)),
                     std::make_tuple(std::uintptr_t(b.text.text), std::uintptr_t(b.text.picture)));
    default: return 0;
    }
}

auto fontKey(const SS_FONT& f) {
    return std::make_tuple(f.height, f.weight, f.italic, f.underline, f.strikeOut, f.charSet, styleRecordText(f.face, 32));
}

// A library colour as a workbook colour; values naming no RGB colour (the defaults) have none.
core::ExcelThemeColor workbookColor(SS_COLORREF color) {
    if (color > 0xFFFFFF)
        return core::ExcelThemeColor();
    QColor c = SSpreadBaseObject::colorOfRef(color);
    c.setAlpha(0);
    return core::ExcelThemeColor(c);
}

SS_COLORREF libraryColor(const core::ExcelThemeColor& color, const QList<QColor>& themeColors) {
    return SSpreadBaseObject::colorRefOf(spread::SpreadThemeColor(color, themeColors).color());
}

} // namespace

bool SSpreadBaseObject::SSCellType::operator<(const SSCellType& other) const {
    const auto head = [](const SSCellType& r) { return std::make_tuple(r.type.type, r.type.style); };
    if (head(*this) != head(other))
        return head(*this) < head(other);
    if (const int c = compareSettings(type, other.type))
        return c < 0;
    if (fontKey(font) != fontKey(other.font))
        return fontKey(font) < fontKey(other.font);
    const auto rest = [](const SSCellType& r) {
        return std::make_tuple(r.borderStyles[0], r.borderStyles[1], r.borderStyles[2], r.borderStyles[3],
                               r.borderColors[0], r.borderColors[1], r.borderColors[2], r.borderColors[3], r.foreColor,
                               r.backColor);
    };
    return rest(*this) < rest(other);
}

// The library answers its borders left, top, right, bottom; the record keeps left, right, top,
// bottom. A cell the library cannot read keeps the cleared fields.
SSpreadBaseObject::SSCellType SSpreadBaseObject::cellStyleOf(std::int32_t col, std::int32_t row) const {
    SSCellType r;
    const SpreadLibrary* l = lib();
    if (!l)
        return r;
    SS_HWND w = window();
    l->SSGetCellType(w, col, row, &r.type);
    l->SSGetBorderEx(w, col, row, &r.borderStyles[0], &r.borderColors[0], &r.borderStyles[2], &r.borderColors[2],
                     &r.borderStyles[1], &r.borderColors[1], &r.borderStyles[3], &r.borderColors[3]);
    l->SSGetColor(w, col, row, &r.backColor, &r.foreColor);
    l->SSGetFont(w, col, row, &r.font);
    return r;
}

SSpreadBaseObject::SSCellType SSpreadBaseObject::convertExcelFormatToStyle(
    const core::ExcelFormat& format, bool isFormula, const QList<QColor>& themeColors, const QString& minorFontName,
    std::unordered_map<std::uint32_t, SSCellType>& cache) const {
    // The lock belongs to the cell: formats that differ only in it share one record.
    xlsx::Format unlocked = format.toQxlsxFormat();
    unlocked.setProperty(xlsx::Format::Locked, QVariant());
    const core::ExcelFormat key(unlocked);
    const std::uint32_t hash = key.hash(isFormula);
    if (const auto found = cache.find(hash); found != cache.end())
        return found->second;
    SSCellType r;
    r.type = cellTypeOfNumberFormat(string_t(key.numberFormat()));
    if (r.type.type == SS_TYPE_EDIT_CODE && key.textWrap())
        r.type.style |= 0x4;
    const core::BorderStyle styles[4] = {key.leftBorderStyle(), key.rightBorderStyle(), key.topBorderStyle(),
                                         key.bottomBorderStyle()};
    const core::ExcelThemeColor colors[4] = {key.leftBorderColor(), key.rightBorderColor(), key.topBorderColor(),
                                             key.bottomBorderColor()};
    for (int side = 0; side < 4; ++side) {
        const int style = int(styles[side]);
        r.borderStyles[side] = style >= 0 && style < 16 ? kOpenBorders[style] : 0;
        r.borderColors[side] = libraryColor(colors[side], themeColors);
    }
    r.foreColor = libraryColor(key.fontColor(), themeColors);
    // A solid fill shows its foreground colour, as every workbook reader draws it.
    const core::ExcelThemeColor background =
        key.fillPattern() == core::PatternSolid ? key.patternForegroundColor() : key.patternBackgroundColor();
    r.backColor = background.isValid() ? libraryColor(background, themeColors) : 0xFFFFFF;
    // Faces longer than the record's field are cut to it.
    const QString face = key.fontName(minorFontName).left(31);
    std::memcpy(r.font.face, face.utf16(), std::size_t(face.size()) * sizeof(char16_t));
    r.font.weight = key.fontBold() ? 700 : 400;
    r.font.italic = key.fontItalic() ? 1 : 0;
    r.font.strikeOut = key.fontStrikeOut() ? 1 : 0;
    r.font.underline = key.fontUnderline() != core::FontUnderlineNone ? 1 : 0;
    r.font.charSet = 1;
    r.font.height = std::int32_t(ptToLp(std::abs(key.fontSize())));
    // The bits the cell types align by, which saving reads back.
    switch (key.horizontalAlignment()) {
    case core::HAlignLeft: r.type.style |= 0x100000; break;
    case core::HAlignCenter: r.type.style |= 0x200000; break;
    case core::HAlignRight: r.type.style |= 0x400000; break;
    default: break;
    }
    switch (key.verticalAlignment()) {
    case core::VAlignCenter: r.type.style |= 0x20000; break;
    case core::VAlignBottom: r.type.style |= 0x40000; break;
    default: r.type.style |= 0x10000; break;
    }
    switch (key.rotation()) {
    case 90: r.type.style |= 0x3000000; break;
    case 180: r.type.style |= 0x2000000; break;
    case 255: r.type.style |= 0x1000000; break;
    default: break;
    }
    cache.emplace(hash, r);
    return r;
}

core::ExcelFormat SSpreadBaseObject::convertStyleToExcelFormat(
    SSCellType& record, bool locked, std::map<std::pair<SSCellType, bool>, core::ExcelFormat>& cache) const {
    if (const auto found = cache.find({record, locked}); found != cache.end())
        return found->second;
    core::ExcelFormat f;
    f.setLocked(locked);
    const auto border = [&record](int side) {
        const std::int16_t style = record.borderStyles[side];
        return core::BorderStyle(style >= 0 && style < 16 ? kSaveBorders[style] : 0);
    };
    f.setLeftBorderStyle(border(0));
    f.setRightBorderStyle(border(1));
    f.setTopBorderStyle(border(2));
    f.setBottomBorderStyle(border(3));
    const core::ExcelThemeColor colors[4] = {workbookColor(record.borderColors[0]), workbookColor(record.borderColors[1]),
                                             workbookColor(record.borderColors[2]), workbookColor(record.borderColors[3])};
    if (colors[0].isValid())
        f.setLeftBorderColor(colors[0]);
    if (colors[1].isValid())
        f.setRightBorderColor(colors[1]);
    if (colors[2].isValid())
        f.setTopBorderColor(colors[2]);
    if (colors[3].isValid())
        f.setBottomBorderColor(colors[3]);
    const QString face = styleRecordText(record.font.face, 32);
    if (!face.isEmpty()) {
        f.setFontName(face);
        f.setFontSize(int(lpToPt(std::abs(record.font.height))));
        f.setFontBold(record.font.weight == 700);
        f.setFontItalic(record.font.italic != 0);
        if (record.font.underline)
            f.setFontUnderline(core::FontUnderlineSingle);
    }
    if (record.foreColor <= 0xFFFFFF)
        f.setFontColor(workbookColor(record.foreColor));
    if (record.backColor < 0xFFFFFF) {
        f.setFillPattern(core::PatternSolid);
        f.setPatternForegroundColor(workbookColor(record.backColor));
    }
    const std::uint32_t style = std::uint32_t(record.type.style);
    f.setVerticalAlignment(style & 0x10000 ? core::VAlignTop
                           : style & 0x20000 ? core::VAlignCenter
                           : style & 0x40000 ? core::VAlignBottom
                                             : core::VAlignTop);
    f.setHorizontalAlignment(style & 0x100000 ? core::HAlignLeft
                             : style & 0x200000 ? core::HAlignCenter
                             : style & 0x400000 ? core::HAlignRight
                                                : core::HAlignGeneral);
    switch (style & 0xF000000) {
    case 0x1000000:
    case 0x5000000: f.setRotation(255); break;
    case 0x2000000: f.setRotation(180); break;
    case 0x3000000: f.setRotation(90); break;
    default: f.setRotation(0); break;
    }
    f.setTextWrap(record.type.type == SS_TYPE_EDIT_CODE && (style & 0x4));
    const QString number = getExcelNumberFormat(record);
    if (!number.isEmpty())
        f.setNumberFormat(number);
    // Under the record as the number format left it, its styles resolved.
    cache.emplace(std::make_pair(record, locked), f);
    return f;
}

} // namespace jex::objects::compatible
