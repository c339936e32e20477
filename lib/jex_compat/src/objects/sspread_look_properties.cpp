// The spreadsheet control's sheet-wide look and the library's other 16-bit settings: visual
// and scroll-bar styles, header labels, button drawing, selection and clipboard options, the
// operation mode, the Enter key, two-digit years and header clicks; the sheet's colours, the
// scroll bars' sizes, the headers' starting numbers and the repaint ReDraw asks for.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <QHash>
#include <QPalette>

namespace jex::objects::compatible {

namespace {

struct SheetSetting {
    std::int64_t (*get)(const SpreadLibrary&, SS_HWND);
    int (*set)(const SpreadLibrary&, SS_HWND, std::int64_t);
    std::int64_t maximum; // -1: no range, only what the library's 16 bits hold
    bool warnOnRefusal;
    bool isSigned = false; // the 16 bits a signed number
};

const QHash<QString, SheetSetting>& sheetSettings() {
    using L = const SpreadLibrary&;
    static const QHash<QString, SheetSetting> table = {
        {QStringLiteral("UseVisualStyles"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetUseVisualStyles(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetUseVisualStyles(w, std::uint16_t(v)); }, 2, false}},
        {QStringLiteral("ScrollBarStyle"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetScrollBarStyle(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetScrollBarStyle(w, std::uint16_t(v)); }, 3, false}},
        {QStringLiteral("ColHeadersAutoText"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetColHeaderDisplay(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetColHeaderDisplay(w, std::uint16_t(v)); }, 2, false}},
        {QStringLiteral("RowHeadersAutoText"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetRowHeaderDisplay(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetRowHeaderDisplay(w, std::uint16_t(v)); }, 2, false}},
        {QStringLiteral("ButtonDrawMode"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetButtonDrawMode(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetButtonDrawMode(w, std::uint16_t(v)); }, -1, false}},
        {QStringLiteral("SelectBlockOptions"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetSelBlockOptions(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetSelBlockOptions(w, std::uint16_t(v)); }, -1, false}},
        {QStringLiteral("OperationMode"),
         {[](L l, SS_HWND w) -> std::int64_t { return std::uint16_t(l.SSGetOperationMode(w)); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetOperationMode(w, std::int16_t(v)); }, 5, false}},
        {QStringLiteral("ClipboardOptions"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetClipboardOptions(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetClipboardOptions(w, std::uint16_t(v)); }, -1, false}},
        {QStringLiteral("EditEnterAction"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetEditEnterAction(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetEditEnterAction(w, std::uint16_t(v)); }, 8, false}},
        {QStringLiteral("TwoDigitYearMax"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetTwoDigitYearMax(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetTwoDigitYearMax(w, std::int16_t(v)); }, -1, true, true}},
        {QStringLiteral("UserColAction"),
         {[](L l, SS_HWND w) -> std::int64_t { return l.SSGetUserColAction(w); },
          [](L l, SS_HWND w, std::int64_t v) { return l.SSSetUserColAction(w, std::int16_t(v)); }, 3, false}},
    };
    return table;
}

// The colours the library sets together: a getter of all of them and a setter; `slot` is the
// property's place among them.
struct SheetColor {
    int slot;
    int count;
    SS_COLORREF fixedDefault; // 0: a system colour, by slot
};

const QHash<QString, SheetColor>& sheetColors() {
    static const QHash<QString, SheetColor> table = {
        {QStringLiteral("GrayAreaBackColor"), {0, 2, 0xC0C0C0}},
        {QStringLiteral("GridColor"), {0, 1, 0xC0C0C0}},
        {QStringLiteral("ScrollBarVColor"), {0, 2, SSpreadBaseObject::kDefaultColor}},
        {QStringLiteral("ScrollBarHColor"), {1, 2, SSpreadBaseObject::kDefaultColor}},
        {QStringLiteral("SelBackColor"), {0, 2, SSpreadBaseObject::kDefaultColor}},
        {QStringLiteral("SelForeColor"), {1, 2, SSpreadBaseObject::kDefaultColor}},
        {QStringLiteral("ShadowColor"), {0, 4, 0}},
        {QStringLiteral("ShadowText"), {1, 4, 0}},
        {QStringLiteral("ShadowDark"), {2, 4, 0}},
        {QStringLiteral("ShadowLight"), {3, 4, 0}},
    };
    return table;
}

// Reads the colours of the property's group; false when the library refuses.
bool readColors(const SpreadLibrary& l, SS_HWND w, const QString& property, SS_COLORREF (&c)[4]) {
    if (property == QLatin1String("GridColor")) {
        c[0] = l.SSGetGridColor(w);
        return true;
    }
    if (property.startsWith(QLatin1String("GrayArea")))
        return l.SSGetGrayAreaColor(w, &c[0], &c[1]) != 0;
    if (property.startsWith(QLatin1String("ScrollBar")))
        return l.SSGetScrollBarColor(w, &c[0], &c[1]) != 0;
    if (property.startsWith(QLatin1String("Sel")))
        return l.SSGetSelColor(w, &c[0], &c[1]) != 0;
    return l.SSGetShadowColor(w, &c[0], &c[1], &c[2], &c[3]) != 0;
}

void writeColors(const SpreadLibrary& l, SS_HWND w, const QString& property, const SS_COLORREF (&c)[4]) {
    if (property == QLatin1String("GridColor"))
        l.SSSetGridColor(w, c[0]);
    else if (property.startsWith(QLatin1String("GrayArea")))
        l.SSSetGrayAreaColor(w, c[0], c[1]);
    else if (property.startsWith(QLatin1String("ScrollBar")))
        l.SSSetScrollBarColor(w, c[0], c[1]);
    else if (property.startsWith(QLatin1String("Sel")))
        l.SSSetSelColor(w, c[0], c[1]);
    else
        l.SSSetShadowColor(w, c[0], c[1], c[2], c[3]);
}

} // namespace

SS_COLORREF SSpreadBaseObject::colorRefOf(const QColor& c) {
    return SS_COLORREF(c.blue()) << 16 | SS_COLORREF(c.green()) << 8 | SS_COLORREF(c.red());
}

QColor SSpreadBaseObject::colorOfRef(SS_COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

SS_COLORREF SSpreadBaseObject::systemShadowColor(int which) const {
    static constexpr QPalette::ColorRole roles[] = {QPalette::Button, QPalette::ButtonText, QPalette::Dark,
                                                    QPalette::Light};
    const QPalette palette = mWidget ? mWidget->palette() : QPalette();
    return colorRefOf(palette.color(roles[std::clamp(which, 0, 3)]));
}

std::int64_t SSpreadBaseObject::getSheetSetting(const char16_t* property) const {
    const SheetSetting& s = sheetSettings()[QString::fromUtf16(property)];
    return s.get(sheetLibrary(property, nullptr), window());
}

void SSpreadBaseObject::setSheetSetting(const char16_t* property, std::int64_t value) const {
    const SheetSetting& s = sheetSettings()[QString::fromUtf16(property)];
    if (s.maximum >= 0)
        checkRange(symbol_t(string_t(property)), value, s.maximum);
    const Variant written(Primitive::Integer(value));
    // A number the 16 bits cannot hold is refused, not cut to them.
    if (s.maximum < 0 && (s.isSigned ? value < -32768 || value > 32767 : value < 0 || value > 65535)) {
        warning_setprop(property, written.toString(), string_t());
        return;
    }
    if (!s.set(sheetLibrary(property, &written), window(), value) && s.warnOnRefusal)
        warning_setprop(property, written.toString(), string_t());
}

string_t SSpreadBaseObject::getSheetColor(const char16_t* property) {
    const QString name = QString::fromUtf16(property);
    const SheetColor& c = sheetColors()[name];
    SS_COLORREF colors[4] = {};
    if (!readColors(sheetLibrary(property, nullptr), window(), name, colors)) {
        warning_getprop(property, string_t());
        return string_t(u"0");
    }
    const SS_COLORREF defaultColor = c.fixedDefault ? c.fixedDefault : systemShadowColor(c.slot);
    return colorToVariant(colors[c.slot], defaultColor).toString();
}

void SSpreadBaseObject::setSheetColor(const char16_t* property, const Variant& value) {
    const QString name = QString::fromUtf16(property);
    const SheetColor& c = sheetColors()[name];
    const SpreadLibrary& l = sheetLibrary(property, &value);
    SS_COLORREF colors[4] = {};
    // The partners are written back as read; a refused read leaves nothing to write back.
    if (c.count > 1 && !readColors(l, window(), name, colors)) {
        warning_setprop(property, value.toString(), string_t());
        return;
    }
    colors[c.slot] = variantToColor(value, c.fixedDefault ? c.fixedDefault : systemShadowColor(c.slot));
    writeColors(l, window(), name, colors);
}

std::int64_t SSpreadBaseObject::getScrollBarSize(bool height) const {
    std::int16_t width = 0, h = 0;
    sheetLibrary(height ? u"ScrollBarHeight" : u"ScrollBarWidth", nullptr).SSGetScrollBarSize(window(), &width, &h);
    return height ? h : width;
}

void SSpreadBaseObject::setScrollBarSize(bool height, std::int64_t size) const {
    const Variant written(Primitive::Integer(size));
    const SpreadLibrary& l = sheetLibrary(height ? u"ScrollBarHeight" : u"ScrollBarWidth", &written);
    l.SSSetScrollBarSize(window(), height ? 0 : std::int16_t(size), height ? std::int16_t(size) : 0);
}

std::int64_t SSpreadBaseObject::getStartingNumber(bool row) const {
    std::int32_t col = 0, r = 0;
    sheetLibrary(row ? u"StartingRowNumber" : u"StartingColNumber", nullptr).SSGetStartingNumbers(window(), &col, &r);
    return row ? r : col;
}

void SSpreadBaseObject::setStartingNumber(bool row, std::int64_t number) const {
    const char16_t* property = row ? u"StartingRowNumber" : u"StartingColNumber";
    const Variant written(Primitive::Integer(number));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    std::int32_t col = 0, r = 0;
    // A refused read leaves the partner unknown: nothing is written from it.
    if (!l.SSGetStartingNumbers(window(), &col, &r)) {
        warning_setprop(property, written.toString(), string_t());
        return;
    }
    (row ? r : col) = std::int32_t(number);
    l.SSSetStartingNumbers(window(), col, r);
}

void SSpreadBaseObject::setReDraw(bool on) const {
    const Variant written(Primitive::Boolean(on));
    const SpreadLibrary& l = sheetLibrary(u"ReDraw", &written);
    l.SSSetBool(window(), SS_BOOL_REDRAW, on ? 1 : 0);
    if (on)
        l.SSInvalidateRect(window(), nullptr, 0);
}

} // namespace jex::objects::compatible
