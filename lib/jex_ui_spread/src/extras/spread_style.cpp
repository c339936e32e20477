// The cell style's value semantics, overlay and fill-in, ordering and implied editor.

#include <jex_ui_spread/extras/spread_style.h>

#include <QHash>

#include <cstring>
#include <functional>

namespace jex::objects::spread {
namespace {

const QFont& freshFont() {
    static const QFont font;
    return font;
}

template <typename T> int order(const T& a, const T& b) {
    if (a != b)
        return a < b ? -1 : 1;
    return 0;
}

int orderEnum(std::uint8_t a, std::uint8_t b) { return order(std::int8_t(a), std::int8_t(b)); }

// Plain colours compare by their name (#rrggbb), so alpha does not count.
int orderColor(const QColor& a, const QColor& b) { return order(a.name(), b.name()); }

const symbol_t& symbolDate() { return symbol_t::fromStringLiteral(u"Date", 4); }
const symbol_t& symbolInteger() { return symbol_t::fromStringLiteral(u"Integer", 7); }
const symbol_t& symbolNumber() { return symbol_t::fromStringLiteral(u"Number", 6); }
const symbol_t& symbolFixed() { return symbol_t::fromStringLiteral(u"Fixed", 5); }

} // namespace

SpreadStyle::SpreadStyle()
    : topBorderColor(QColor(Qt::black)), bottomBorderColor(QColor(Qt::black)), leftBorderColor(QColor(Qt::black)),
      rightBorderColor(QColor(Qt::black)), patternBgColor(QColor(Qt::white)), patternFgColor(QColor(Qt::white)),
      diagonalBorderColor(QColor(Qt::black)), font(freshFont()), lockedBgColor(0, 0, 0, 0), lockedFgColor(0, 0, 0, 0),
      darkColor(128, 128, 128), lightColor(Qt::white), picture{0}, pictureDown{0}, maximum(Primitive::Null()),
      minimum(Primitive::Null()), editable(false), password(false),
      picMaintainScale(false), picStretch(false), showSpin(true), shrinkToFit(false), textWrap(false),
      textPrefix(false), threeState(false), toggle(false), wordWrap(false), overwrite(false) {}

SpreadStyle::SpreadStyle(const SpreadStyle& other) : QSharedData() { *this = other; }

SpreadStyle::SpreadStyle(SpreadStyle&& other) noexcept : QSharedData() { *this = std::move(other); }

#define JEX_SPREAD_STYLE_PLAIN_FIELDS(X)                                                                              \
    X(specified) X(subType) X(fontColor) X(topBorderColor) X(bottomBorderColor) X(leftBorderColor)                    \
    X(rightBorderColor) X(patternBgColor) X(patternFgColor) X(diagonalBorderColor) X(font) X(lockedBgColor)            \
    X(lockedFgColor) X(darkColor) X(lightColor) X(picture) X(pictureDown) X(list) X(inputModeRegex) X(maximum)        \
    X(minimum) X(defaultText) X(mask) X(numberFormat) X(placeHolder) X(text) X(maxLength) X(dispLines) X(indent)      \
    X(listWidth) X(rotation) X(shadowSize) X(autoCase) X(topBorderIndex) X(bottomBorderIndex) X(leftBorderIndex)      \
    X(rightBorderIndex) X(cellType) X(diagonalBorderIndex) X(displayStyle) X(diagonalBorderType) X(emboss)            \
    X(fontScript) X(horizontalAlignment) X(inputMode) X(patternType) X(selectionMode) X(textPosition)                 \
    X(verticalAlignment)
#define JEX_SPREAD_STYLE_FIELDS(X)                                                                                    \
    JEX_SPREAD_STYLE_PLAIN_FIELDS(X)                                                                                  \
    X(editable) X(password) X(picMaintainScale) X(picStretch) X(showSpin) X(shrinkToFit) X(textWrap) X(textPrefix)   \
    X(threeState) X(toggle) X(wordWrap) X(overwrite)

SpreadStyle& SpreadStyle::operator=(const SpreadStyle& other) {
#define JEX_COPY(field) field = other.field;
    JEX_SPREAD_STYLE_FIELDS(JEX_COPY)
#undef JEX_COPY
    return *this;
}

SpreadStyle& SpreadStyle::operator=(SpreadStyle&& other) noexcept {
#define JEX_MOVE(field) field = std::move(other).field;
    JEX_SPREAD_STYLE_FIELDS(JEX_MOVE)
#undef JEX_MOVE
    return *this;
}

namespace {

// Theme colours that the workbook's description and the resolved colour (alpha included) both match.
bool sameColor(const SpreadThemeColor& a, const SpreadThemeColor& b) {
    const core::ExcelThemeColor& x = a.excelThemeColor();
    const core::ExcelThemeColor& y = b.excelThemeColor();
    const double tintX = x.getTint(), tintY = y.getTint();
    return x.getColorType() == y.getColorType() && x.getIndex() == y.getIndex() &&
           std::memcmp(&tintX, &tintY, sizeof(double)) == 0 && x.getColor() == y.getColor();
}

// The font's explicitly set properties count too: they decide what a layer specifies.
bool sameFont(const QFont& a, const QFont& b) { return a.resolve() == b.resolve() && a == b; }

// Same kind and value; numbers bit for bit, so -0 and 0 stay apart.
bool samePrimitive(const Primitive& a, const Primitive& b) {
    if (a.type() != b.type())
        return false;
    if (a.isNumber()) {
        const double x = a.toNumber(), y = b.toNumber();
        return std::memcmp(&x, &y, sizeof(double)) == 0;
    }
    return a == b;
}

template <typename T> bool sameField(const T& a, const T& b) { return a == b; }
bool sameField(const SpreadThemeColor& a, const SpreadThemeColor& b) { return sameColor(a, b); }
bool sameField(const QFont& a, const QFont& b) { return sameFont(a, b); }
bool sameField(const Primitive& a, const Primitive& b) { return samePrimitive(a, b); }

void mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

} // namespace

bool SpreadStyle::identical(const SpreadStyle& other) const {
    if (this == &other)
        return true;
    // Bit fields cannot be bound to references, so they compare apart.
#define JEX_SAME(field) &&sameField(field, other.field)
    return true JEX_SPREAD_STYLE_PLAIN_FIELDS(JEX_SAME) && editable == other.editable &&
           password == other.password && picMaintainScale == other.picMaintainScale &&
           picStretch == other.picStretch && showSpin == other.showSpin && shrinkToFit == other.shrinkToFit &&
           textWrap == other.textWrap && textPrefix == other.textPrefix && threeState == other.threeState &&
           toggle == other.toggle && wordWrap == other.wordWrap && overwrite == other.overwrite;
#undef JEX_SAME
}

std::size_t SpreadStyle::identityHash() const {
    std::size_t seed = std::size_t(specified);
    for (const std::size_t part :
         {std::size_t(cellType), std::size_t(horizontalAlignment), std::size_t(verticalAlignment),
          std::size_t(topBorderIndex) | std::size_t(bottomBorderIndex) << 8 | std::size_t(leftBorderIndex) << 16 |
              std::size_t(rightBorderIndex) << 24,
          std::size_t(fontColor.color().rgba()), std::size_t(topBorderColor.color().rgba()),
          std::size_t(bottomBorderColor.color().rgba()), std::size_t(patternBgColor.color().rgba()),
          std::size_t(patternType), std::size_t(indent), std::size_t(rotation), std::size_t(qHash(font)),
          std::hash<string_t>()(numberFormat), std::hash<string_t>()(text), std::size_t(list.size())})
        mix(seed, part);
    return seed;
}

#undef JEX_SPREAD_STYLE_FIELDS
#undef JEX_SPREAD_STYLE_PLAIN_FIELDS

void SpreadStyle::setFont(const QFont& value) {
    font = value;
    if (font.resolve() != 0)
        mark(STYLE_FONT);
    else
        clearSpecified(styleMask(STYLE_FONT));
}

void SpreadStyle::setInputMode(InputMode value) {
    inputMode = value;
    inputModeRegex = QRegularExpression();
    mark(STYLE_INPUTMODE);
}

void SpreadStyle::setInputMode(const QRegularExpression& value) {
    inputMode = INPUTMODE_REGEX;
    inputModeRegex = value;
    mark(STYLE_INPUTMODE);
}

void SpreadStyle::copyProperties(const SpreadStyle& o, std::uint64_t bits) {
    const auto in = [bits](SpreadStyleBit bit) { return (bits & styleMask(bit)) != 0; };
    // The font's bit follows its resolve mask; the format text is copied as it is.
    if (in(STYLE_FONT))
        setFont(o.font);
    if (in(STYLE_INPUTMODE)) {
        inputMode = o.inputMode;
        inputModeRegex = o.inputModeRegex;
    }
#define JEX_TAKE(bit, field)                                                                                          \
    if (in(bit))                                                                                                      \
        field = o.field;
    JEX_TAKE(STYLE_CELLTYPE, cellType)
    JEX_TAKE(STYLE_NUMBERFORMAT, numberFormat)
    JEX_TAKE(STYLE_HALIGN, horizontalAlignment)
    JEX_TAKE(STYLE_VALIGN, verticalAlignment)
    JEX_TAKE(STYLE_INDENT, indent)
    JEX_TAKE(STYLE_TEXTWRAP, textWrap)
    JEX_TAKE(STYLE_SHRINKTOFIT, shrinkToFit)
    JEX_TAKE(STYLE_ROTATION, rotation)
    JEX_TAKE(STYLE_FONTCOLOR, fontColor)
    JEX_TAKE(STYLE_FONTSCRIPT, fontScript)
    JEX_TAKE(STYLE_TOPBORDERCOLOR, topBorderColor)
    JEX_TAKE(STYLE_BOTTOMBORDERCOLOR, bottomBorderColor)
    JEX_TAKE(STYLE_LEFTBORDERCOLOR, leftBorderColor)
    JEX_TAKE(STYLE_RIGHTBORDERCOLOR, rightBorderColor)
    JEX_TAKE(STYLE_TOPBORDERINDEX, topBorderIndex)
    JEX_TAKE(STYLE_BOTTOMBORDERINDEX, bottomBorderIndex)
    JEX_TAKE(STYLE_LEFTBORDERINDEX, leftBorderIndex)
    JEX_TAKE(STYLE_RIGHTBORDERINDEX, rightBorderIndex)
    JEX_TAKE(STYLE_DIAGONALBORDERCOLOR, diagonalBorderColor)
    JEX_TAKE(STYLE_DIAGONALBORDERTYPE, diagonalBorderType)
    JEX_TAKE(STYLE_DIAGONALBORDERINDEX, diagonalBorderIndex)
    JEX_TAKE(STYLE_PATTERNBGCOLOR, patternBgColor)
    JEX_TAKE(STYLE_PATTERNFGCOLOR, patternFgColor)
    JEX_TAKE(STYLE_PATTERNTYPE, patternType)
    JEX_TAKE(STYLE_LOCKEDBGCOLOR, lockedBgColor)
    JEX_TAKE(STYLE_LOCKEDFGCOLOR, lockedFgColor)
    JEX_TAKE(STYLE_AUTOCASE, autoCase)
    JEX_TAKE(STYLE_PLACEHOLDER, placeHolder)
    JEX_TAKE(STYLE_DISPLAYSTYLE, displayStyle)
    JEX_TAKE(STYLE_MASK, mask)
    JEX_TAKE(STYLE_MAXLENGTH, maxLength)
    JEX_TAKE(STYLE_PASSWORD, password)
    JEX_TAKE(STYLE_DARKCOLOR, darkColor)
    JEX_TAKE(STYLE_EMBOSS, emboss)
    JEX_TAKE(STYLE_LIGHTCOLOR, lightColor)
    JEX_TAKE(STYLE_PICMAINTAINSCALE, picMaintainScale)
    JEX_TAKE(STYLE_PICSTRETCH, picStretch)
    JEX_TAKE(STYLE_PICTURE, picture)
    JEX_TAKE(STYLE_PICTUREDOWN, pictureDown)
    JEX_TAKE(STYLE_TEXTPOSITION, textPosition)
    JEX_TAKE(STYLE_TEXTPREFIX, textPrefix)
    JEX_TAKE(STYLE_WORDWRAP, wordWrap)
    JEX_TAKE(STYLE_SELECTIONMODE, selectionMode)
    JEX_TAKE(STYLE_DISPLINES, dispLines)
    JEX_TAKE(STYLE_EDITABLE, editable)
    JEX_TAKE(STYLE_LIST, list)
    JEX_TAKE(STYLE_LISTWIDTH, listWidth)
    JEX_TAKE(STYLE_DEFAULTTEXT, defaultText)
    JEX_TAKE(STYLE_TEXT, text)
    JEX_TAKE(STYLE_THREESTATE, threeState)
    JEX_TAKE(STYLE_SHADOWSIZE, shadowSize)
    JEX_TAKE(STYLE_TOGGLE, toggle)
    JEX_TAKE(STYLE_MAXIMUM, maximum)
    JEX_TAKE(STYLE_MINIMUM, minimum)
    JEX_TAKE(STYLE_SHOWSPIN, showSpin)
    JEX_TAKE(STYLE_SUBTYPE, subType)
    JEX_TAKE(STYLE_OVERWRITE, overwrite)
#undef JEX_TAKE
    specified |= bits & ~styleMask(STYLE_FONT);
}

int SpreadStyle::compare(const SpreadStyle& o) const {
    if (specified != o.specified)
        return std::int64_t(specified) < std::int64_t(o.specified) ? -1 : 1;
    int c = 0;
    // Both masks are equal here; a property counts only when it is specified.
#define JEX_ORDER(bit, expr)                                                                                          \
    if (isSpecified(styleMask(bit)) && (c = (expr)) != 0)                                                             \
        return c;
    JEX_ORDER(STYLE_CELLTYPE, orderEnum(cellType, o.cellType))
    JEX_ORDER(STYLE_SUBTYPE, order(subType, o.subType))
    JEX_ORDER(STYLE_NUMBERFORMAT, order(numberFormat, o.numberFormat))
    JEX_ORDER(STYLE_HALIGN, orderEnum(horizontalAlignment, o.horizontalAlignment))
    JEX_ORDER(STYLE_VALIGN, orderEnum(verticalAlignment, o.verticalAlignment))
    JEX_ORDER(STYLE_INDENT, order(indent, o.indent))
    JEX_ORDER(STYLE_TEXTWRAP, order(textWrap, o.textWrap))
    JEX_ORDER(STYLE_SHRINKTOFIT, order(shrinkToFit, o.shrinkToFit))
    JEX_ORDER(STYLE_ROTATION, order(rotation, o.rotation))
    JEX_ORDER(STYLE_FONT, order(font, o.font))
    JEX_ORDER(STYLE_FONTCOLOR, order(fontColor, o.fontColor))
    JEX_ORDER(STYLE_FONTSCRIPT, orderEnum(fontScript, o.fontScript))
    JEX_ORDER(STYLE_TOPBORDERCOLOR, order(topBorderColor, o.topBorderColor))
    JEX_ORDER(STYLE_BOTTOMBORDERCOLOR, order(bottomBorderColor, o.bottomBorderColor))
    JEX_ORDER(STYLE_LEFTBORDERCOLOR, order(leftBorderColor, o.leftBorderColor))
    JEX_ORDER(STYLE_RIGHTBORDERCOLOR, order(rightBorderColor, o.rightBorderColor))
    JEX_ORDER(STYLE_TOPBORDERINDEX, orderEnum(topBorderIndex, o.topBorderIndex))
    JEX_ORDER(STYLE_BOTTOMBORDERINDEX, orderEnum(bottomBorderIndex, o.bottomBorderIndex))
    JEX_ORDER(STYLE_LEFTBORDERINDEX, orderEnum(leftBorderIndex, o.leftBorderIndex))
    JEX_ORDER(STYLE_RIGHTBORDERINDEX, orderEnum(rightBorderIndex, o.rightBorderIndex))
    JEX_ORDER(STYLE_DIAGONALBORDERCOLOR, order(diagonalBorderColor, o.diagonalBorderColor))
    JEX_ORDER(STYLE_DIAGONALBORDERTYPE, orderEnum(diagonalBorderType, o.diagonalBorderType))
    JEX_ORDER(STYLE_DIAGONALBORDERINDEX, orderEnum(diagonalBorderIndex, o.diagonalBorderIndex))
    JEX_ORDER(STYLE_PATTERNBGCOLOR, order(patternBgColor, o.patternBgColor))
    JEX_ORDER(STYLE_PATTERNFGCOLOR, order(patternFgColor, o.patternFgColor))
    JEX_ORDER(STYLE_PATTERNTYPE, orderEnum(patternType, o.patternType))
    JEX_ORDER(STYLE_LOCKEDBGCOLOR, orderColor(lockedBgColor, o.lockedBgColor))
    JEX_ORDER(STYLE_LOCKEDFGCOLOR, orderColor(lockedFgColor, o.lockedFgColor))
    JEX_ORDER(STYLE_AUTOCASE, orderEnum(autoCase, o.autoCase))
    JEX_ORDER(STYLE_INPUTMODE, order(inputMode, o.inputMode))
    JEX_ORDER(STYLE_INPUTMODE, order(inputModeRegex.pattern(), o.inputModeRegex.pattern()))
    JEX_ORDER(STYLE_PLACEHOLDER, order(placeHolder, o.placeHolder))
    JEX_ORDER(STYLE_DISPLAYSTYLE, orderEnum(displayStyle, o.displayStyle))
    JEX_ORDER(STYLE_MASK, order(mask, o.mask))
    JEX_ORDER(STYLE_MAXLENGTH, order(maxLength, o.maxLength))
    JEX_ORDER(STYLE_PASSWORD, order(password, o.password))
    JEX_ORDER(STYLE_OVERWRITE, order(overwrite, o.overwrite))
    JEX_ORDER(STYLE_DARKCOLOR, orderColor(darkColor, o.darkColor))
    JEX_ORDER(STYLE_EMBOSS, orderEnum(emboss, o.emboss))
    JEX_ORDER(STYLE_LIGHTCOLOR, orderColor(lightColor, o.lightColor))
    JEX_ORDER(STYLE_PICMAINTAINSCALE, order(picMaintainScale, o.picMaintainScale))
    JEX_ORDER(STYLE_PICSTRETCH, order(picStretch, o.picStretch))
    JEX_ORDER(STYLE_PICTURE, order(picture, o.picture))
    JEX_ORDER(STYLE_PICTUREDOWN, order(pictureDown, o.pictureDown))
    JEX_ORDER(STYLE_TEXTPOSITION, orderEnum(textPosition, o.textPosition))
    JEX_ORDER(STYLE_TEXTPREFIX, order(textPrefix, o.textPrefix))
    JEX_ORDER(STYLE_WORDWRAP, order(wordWrap, o.wordWrap))
    JEX_ORDER(STYLE_SELECTIONMODE, orderEnum(selectionMode, o.selectionMode))
    JEX_ORDER(STYLE_DISPLINES, order(dispLines, o.dispLines))
    JEX_ORDER(STYLE_EDITABLE, order(editable, o.editable))
    JEX_ORDER(STYLE_LIST, order(list, o.list))
    JEX_ORDER(STYLE_LISTWIDTH, order(listWidth, o.listWidth))
    JEX_ORDER(STYLE_DEFAULTTEXT, order(defaultText, o.defaultText))
    JEX_ORDER(STYLE_TEXT, order(text, o.text))
    JEX_ORDER(STYLE_THREESTATE, order(threeState, o.threeState))
    JEX_ORDER(STYLE_SHADOWSIZE, order(shadowSize, o.shadowSize))
    JEX_ORDER(STYLE_TOGGLE, order(toggle, o.toggle))
    JEX_ORDER(STYLE_MAXIMUM, order(maximum, o.maximum))
    JEX_ORDER(STYLE_MINIMUM, order(minimum, o.minimum))
    JEX_ORDER(STYLE_SHOWSPIN, order(showSpin, o.showSpin))
#undef JEX_ORDER
    return 0;
}

std::int64_t SpreadStyle::defaultEditType() const {
    if (cellType != 0)
        return cellType == 2 ? 3 : 0;
    if (subType == symbolDate() || subType == symbolInteger() || subType == symbolNumber() || subType == symbolFixed())
        return 4;
    if (inputMode == INPUTMODE_REGEX || inputMode == 0x20000 || password)
        return 1;
    return 2;
}

} // namespace jex::objects::spread
