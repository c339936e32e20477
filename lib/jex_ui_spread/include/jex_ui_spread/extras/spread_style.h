#pragma once

// One cell style: its properties and the mask of those it specifies. An unspecified property
// keeps its stored value for code that reads the field, but takes no part in layering, XML or
// the script getters. Style objects share one value copy-on-write, hence QSharedData.

#include <jex_ui_spread/extras/spread_theme_color.h>
#include <jex_ui_spread/extras/spread_xml_element.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QSharedData>
#include <QXmlStreamWriter>

#include <array>
#include <cstdint>
#include <vector>

namespace jex::objects::spread {

// The input restriction of an editor; INPUTMODE_REGEX selects the style's regular expression.
using InputMode = std::int64_t;
inline constexpr InputMode INPUTMODE_REGEX = 0x10000;

// The bit of each property in SpreadStyle::specified.
enum SpreadStyleBit : int {
    STYLE_CELLTYPE = 0, STYLE_NUMBERFORMAT = 1, STYLE_HALIGN = 2, STYLE_VALIGN = 3, STYLE_INDENT = 4,
    STYLE_TEXTWRAP = 5, STYLE_SHRINKTOFIT = 6, STYLE_ROTATION = 7, STYLE_FONT = 8, STYLE_FONTCOLOR = 9,
    STYLE_FONTSCRIPT = 10, STYLE_TOPBORDERCOLOR = 11, STYLE_BOTTOMBORDERCOLOR = 12, STYLE_LEFTBORDERCOLOR = 13,
    STYLE_RIGHTBORDERCOLOR = 14, STYLE_TOPBORDERINDEX = 15, STYLE_BOTTOMBORDERINDEX = 16,
    STYLE_LEFTBORDERINDEX = 17, STYLE_RIGHTBORDERINDEX = 18, STYLE_DIAGONALBORDERCOLOR = 19,
    STYLE_DIAGONALBORDERTYPE = 20, STYLE_DIAGONALBORDERINDEX = 21, STYLE_PATTERNBGCOLOR = 22,
    STYLE_PATTERNFGCOLOR = 23, STYLE_PATTERNTYPE = 24, STYLE_LOCKEDBGCOLOR = 25, STYLE_LOCKEDFGCOLOR = 26,
    STYLE_AUTOCASE = 27, STYLE_INPUTMODE = 28, STYLE_PLACEHOLDER = 29, STYLE_DISPLAYSTYLE = 30, STYLE_MASK = 31,
    STYLE_MAXLENGTH = 32, STYLE_PASSWORD = 33, STYLE_DARKCOLOR = 34, STYLE_EMBOSS = 35, STYLE_LIGHTCOLOR = 36,
    STYLE_PICMAINTAINSCALE = 37, STYLE_PICSTRETCH = 38, STYLE_PICTURE = 39, STYLE_PICTUREDOWN = 40,
    STYLE_TEXTPOSITION = 41, STYLE_TEXTPREFIX = 42, STYLE_WORDWRAP = 43, STYLE_SELECTIONMODE = 44,
    STYLE_DISPLINES = 45, STYLE_EDITABLE = 46, STYLE_LIST = 47, STYLE_LISTWIDTH = 48, STYLE_DEFAULTTEXT = 49,
    STYLE_TEXT = 50, STYLE_THREESTATE = 51, STYLE_SHADOWSIZE = 52, STYLE_TOGGLE = 53, STYLE_MAXIMUM = 54,
    STYLE_MINIMUM = 55, STYLE_SHOWSPIN = 56, STYLE_SUBTYPE = 57, STYLE_OVERWRITE = 61,
};

constexpr std::uint64_t styleMask(SpreadStyleBit bit) { return std::uint64_t(1) << bit; }

class SpreadStyle;

// The layers one cell's effective style is made of, null where absent: 0 the cell's own style
// (of its merge's anchor), 1 its row's, 2 its column's, 3 the alternating row style, 4 the
// sheet's default; then the cell, row, column and alternating styles of the upper (5-8), lower
// (9-12), left (13-16) and right (17-20) neighbours; 21 the automatic merge anchor's own style.
enum SpreadStyleLayer : int {
    LAYER_CELL = 0, LAYER_ROW = 1, LAYER_COLUMN = 2, LAYER_ALTERNATE = 3, LAYER_DEFAULT = 4,
    LAYER_UP = 5, LAYER_DOWN = 9, LAYER_LEFT = 13, LAYER_RIGHT = 17, LAYER_AUTOMERGE = 21, LAYER_COUNT = 22,
};
using SpreadStyleLayers = std::array<const SpreadStyle*, LAYER_COUNT>;

class SpreadStyle : public QSharedData {
public:
    SpreadStyle();
    // The reference count is never copied: a copy starts unshared.
    SpreadStyle(const SpreadStyle& other);
    SpreadStyle(SpreadStyle&& other) noexcept;
    SpreadStyle& operator=(const SpreadStyle& other);
    SpreadStyle& operator=(SpreadStyle&& other) noexcept;

    bool isSpecified(std::uint64_t mask) const { return (specified & mask) != 0; }
    void clearSpecified(std::uint64_t mask) { specified &= ~mask; }

    void setSubType(const symbol_t& value) { subType = value; mark(STYLE_SUBTYPE); }
    void setFontColor(const SpreadThemeColor& value) { fontColor = value; mark(STYLE_FONTCOLOR); }
    void setTopBorderColor(const SpreadThemeColor& value) { topBorderColor = value; mark(STYLE_TOPBORDERCOLOR); }
    void setBottomBorderColor(const SpreadThemeColor& value) { bottomBorderColor = value; mark(STYLE_BOTTOMBORDERCOLOR); }
    void setLeftBorderColor(const SpreadThemeColor& value) { leftBorderColor = value; mark(STYLE_LEFTBORDERCOLOR); }
    void setRightBorderColor(const SpreadThemeColor& value) { rightBorderColor = value; mark(STYLE_RIGHTBORDERCOLOR); }
    void setPatternBgColor(const SpreadThemeColor& value) { patternBgColor = value; mark(STYLE_PATTERNBGCOLOR); }
    void setPatternFgColor(const SpreadThemeColor& value) { patternFgColor = value; mark(STYLE_PATTERNFGCOLOR); }
    void setDiagonalBorderColor(const SpreadThemeColor& value) { diagonalBorderColor = value; mark(STYLE_DIAGONALBORDERCOLOR); }
    // Specified only when the font has properties set explicitly (a non-empty resolve mask).
    void setFont(const QFont& value);
    void setLockedBgColor(const QColor& value) { lockedBgColor = value; mark(STYLE_LOCKEDBGCOLOR); }
    void setLockedFgColor(const QColor& value) { lockedFgColor = value; mark(STYLE_LOCKEDFGCOLOR); }
    void setDarkColor(const QColor& value) { darkColor = value; mark(STYLE_DARKCOLOR); }
    void setLightColor(const QColor& value) { lightColor = value; mark(STYLE_LIGHTCOLOR); }
    void setPicture(const std::vector<std::int64_t>& value) { picture = value; mark(STYLE_PICTURE); }
    void setPicture(std::vector<std::int64_t>&& value) { picture = std::move(value); mark(STYLE_PICTURE); }
    void setPictureDown(const std::vector<std::int64_t>& value) { pictureDown = value; mark(STYLE_PICTUREDOWN); }
    void setPictureDown(std::vector<std::int64_t>&& value) { pictureDown = std::move(value); mark(STYLE_PICTUREDOWN); }
    void setList(const std::vector<string_t>& value) { list = value; mark(STYLE_LIST); }
    void setList(std::vector<string_t>&& value) { list = std::move(value); mark(STYLE_LIST); }
    // A plain mode empties the regular expression; an expression stores INPUTMODE_REGEX.
    void setInputMode(InputMode value);
    void setInputMode(const QRegularExpression& value);
    void setMaximum(const Primitive& value) { maximum = value; mark(STYLE_MAXIMUM); }
    void setMaximum(Primitive&& value) { maximum = std::move(value); mark(STYLE_MAXIMUM); }
    void setMinimum(const Primitive& value) { minimum = value; mark(STYLE_MINIMUM); }
    void setMinimum(Primitive&& value) { minimum = std::move(value); mark(STYLE_MINIMUM); }
    void setDefaultText(const string_t& value) { defaultText = value; mark(STYLE_DEFAULTTEXT); }
    void setMask(const string_t& value) { mask = value; mark(STYLE_MASK); }
    void setNumberFormat(const string_t& value) { numberFormat = value; mark(STYLE_NUMBERFORMAT); }
    void setPlaceHolder(const string_t& value) { placeHolder = value; mark(STYLE_PLACEHOLDER); }
    void setText(const string_t& value) { text = value; mark(STYLE_TEXT); }
    void setMaxLength(std::int64_t value) { maxLength = value; mark(STYLE_MAXLENGTH); }
    // The 16-bit and 8-bit fields keep the low bits of the integer (two's complement).
    void setDispLines(std::int64_t value) { dispLines = std::int16_t(value); mark(STYLE_DISPLINES); }
    void setIndent(std::int64_t value) { indent = std::int16_t(value); mark(STYLE_INDENT); }
    void setListWidth(std::int64_t value) { listWidth = std::int16_t(value); mark(STYLE_LISTWIDTH); }
    void setRotation(std::int64_t value) { rotation = std::int16_t(value); mark(STYLE_ROTATION); }
    void setShadowSize(std::int64_t value) { shadowSize = std::int16_t(value); mark(STYLE_SHADOWSIZE); }
    void setAutoCase(std::int64_t value) { autoCase = std::uint8_t(value); mark(STYLE_AUTOCASE); }
    void setTopBorderIndex(std::int64_t value) { topBorderIndex = std::uint8_t(value); mark(STYLE_TOPBORDERINDEX); }
    void setBottomBorderIndex(std::int64_t value) { bottomBorderIndex = std::uint8_t(value); mark(STYLE_BOTTOMBORDERINDEX); }
    void setLeftBorderIndex(std::int64_t value) { leftBorderIndex = std::uint8_t(value); mark(STYLE_LEFTBORDERINDEX); }
    void setRightBorderIndex(std::int64_t value) { rightBorderIndex = std::uint8_t(value); mark(STYLE_RIGHTBORDERINDEX); }
    void setCellType(std::int64_t value) { cellType = std::uint8_t(value); mark(STYLE_CELLTYPE); }
    void setDiagonalBorderIndex(std::int64_t value) { diagonalBorderIndex = std::uint8_t(value); mark(STYLE_DIAGONALBORDERINDEX); }
    void setDisplayStyle(std::int64_t value) { displayStyle = std::uint8_t(value); mark(STYLE_DISPLAYSTYLE); }
    void setDiagonalBorderType(std::int64_t value) { diagonalBorderType = std::uint8_t(value); mark(STYLE_DIAGONALBORDERTYPE); }
    void setEmboss(std::int64_t value) { emboss = std::uint8_t(value); mark(STYLE_EMBOSS); }
    void setFontScript(std::int64_t value) { fontScript = std::uint8_t(value); mark(STYLE_FONTSCRIPT); }
    void setHorizontalAlignment(std::int64_t value) { horizontalAlignment = std::uint8_t(value); mark(STYLE_HALIGN); }
    void setPatternType(std::int64_t value) { patternType = std::uint8_t(value); mark(STYLE_PATTERNTYPE); }
    void setSelectionMode(std::int64_t value) { selectionMode = std::uint8_t(value); mark(STYLE_SELECTIONMODE); }
    void setTextPosition(std::int64_t value) { textPosition = std::uint8_t(value); mark(STYLE_TEXTPOSITION); }
    void setVerticalAlignment(std::int64_t value) { verticalAlignment = std::uint8_t(value); mark(STYLE_VALIGN); }
    void setEditable(bool value) { editable = value; mark(STYLE_EDITABLE); }
    void setPassword(bool value) { password = value; mark(STYLE_PASSWORD); }
    void setPicMaintainScale(bool value) { picMaintainScale = value; mark(STYLE_PICMAINTAINSCALE); }
    void setPicStretch(bool value) { picStretch = value; mark(STYLE_PICSTRETCH); }
    void setShowSpin(bool value) { showSpin = value; mark(STYLE_SHOWSPIN); }
    void setShrinkToFit(bool value) { shrinkToFit = value; mark(STYLE_SHRINKTOFIT); }
    void setTextWrap(bool value) { textWrap = value; mark(STYLE_TEXTWRAP); }
    void setTextPrefix(bool value) { textPrefix = value; mark(STYLE_TEXTPREFIX); }
    void setThreeState(bool value) { threeState = value; mark(STYLE_THREESTATE); }
    void setToggle(bool value) { toggle = value; mark(STYLE_TOGGLE); }
    void setWordWrap(bool value) { wordWrap = value; mark(STYLE_WORDWRAP); }
    void setOverwrite(bool value) { overwrite = value; mark(STYLE_OVERWRITE); }

    // Overlay: every property the other style specifies. Fill-in: only those this one lacks.
    void assignSpecified(const SpreadStyle& other) { copyProperties(other, other.specified); }
    void assignUnspecified(const SpreadStyle& other) { copyProperties(other, other.specified & ~specified); }

    // A total order (masks first, then the specified properties) for styles used as map keys.
    bool operator<(const SpreadStyle& other) const { return compare(other) < 0; }
    bool operator!=(const SpreadStyle& other) const { return compare(other) != 0; }
    bool operator==(const SpreadStyle& other) const { return compare(other) == 0; }

    // Every field equal, unspecified ones, colours' alpha and the font's explicitly set
    // properties included: whether two values may be stored once (operator== compares what
    // layering and files see). identityHash agrees with it.
    bool identical(const SpreadStyle& other) const;
    std::size_t identityHash() const;

    // The effective style of the layers: each property from the first of the cell, row, column,
    // alternating and default layers that specifies it, else its fallback; each side border the
    // stronger of the cell's own and its neighbour's facing one. `out` is a fresh style.
    static void combineLayers(SpreadStyle& out, const SpreadStyleLayers& layers);
    // Positive when border a is the stronger: heavier kind, then darker colour.
    static int compareBorders(const QColor& a, std::uint8_t indexA, const QColor& b, std::uint8_t indexB);

    // The editor kind the stored fields imply: 3 combo box, 4 number or date, 1 restricted
    // text, 2 plain text, 0 none.
    std::int64_t defaultEditType() const;

    // The style element: the specified properties as children of an element of the given name.
    void saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const;
    void loadFromXmlNode(const SpreadXmlElement& element);
    // The cell type an element's "cellType" attribute names (0 to 4), or 255 for none.
    static std::uint8_t cellTypeOfXml(const SpreadXmlElement& element);

    std::uint64_t specified = 0;
    symbol_t subType;
    SpreadThemeColor fontColor;
    SpreadThemeColor topBorderColor;
    SpreadThemeColor bottomBorderColor;
    SpreadThemeColor leftBorderColor;
    SpreadThemeColor rightBorderColor;
    SpreadThemeColor patternBgColor;
    SpreadThemeColor patternFgColor;
    SpreadThemeColor diagonalBorderColor;
    QFont font;
    QColor lockedBgColor;
    QColor lockedFgColor;
    QColor darkColor;
    QColor lightColor;
    std::vector<std::int64_t> picture;
    std::vector<std::int64_t> pictureDown;
    std::vector<string_t> list;
    QRegularExpression inputModeRegex;
    Primitive maximum;
    Primitive minimum;
    string_t defaultText;
    string_t mask;
    string_t numberFormat;
    string_t placeHolder;
    string_t text;
    std::int64_t maxLength = 0;
    std::int16_t dispLines = 6;
    std::int16_t indent = 0;
    std::int16_t listWidth = 0;
    std::int16_t rotation = 0;
    std::int16_t shadowSize = 1;
    std::uint8_t autoCase = 1;
    std::uint8_t topBorderIndex = 0;
    std::uint8_t bottomBorderIndex = 0;
    std::uint8_t leftBorderIndex = 0;
    std::uint8_t rightBorderIndex = 0;
    std::uint8_t cellType = 0;
    std::uint8_t diagonalBorderIndex = 0;
    std::uint8_t displayStyle = 1;
    std::uint8_t diagonalBorderType = 0;
    std::uint8_t emboss = 0;
    std::uint8_t fontScript = 0;
    std::uint8_t horizontalAlignment = 0;
    InputMode inputMode = 0;
    std::uint8_t patternType = 0;
    std::uint8_t selectionMode = 0;
    std::uint8_t textPosition = 0;
    std::uint8_t verticalAlignment = 0;
    bool editable : 1;
    bool password : 1;
    bool picMaintainScale : 1;
    bool picStretch : 1;
    bool showSpin : 1;
    bool shrinkToFit : 1;
    bool textWrap : 1;
    bool textPrefix : 1;
    bool threeState : 1;
    bool toggle : 1;
    bool wordWrap : 1;
    bool overwrite : 1;

private:
    void mark(SpreadStyleBit bit) { specified |= styleMask(bit); }
    void copyProperties(const SpreadStyle& other, std::uint64_t mask);
    int compare(const SpreadStyle& other) const;
};

} // namespace jex::objects::spread
