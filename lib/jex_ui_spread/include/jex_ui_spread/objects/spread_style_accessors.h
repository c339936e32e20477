#pragma once

// The style class's four members per style property for native code: the getter (the stored
// value whether specified or not; theme colours resolved), the setter (copies a shared value
// first, then sets the property and its specified bit), the clear (the bit only; the value
// stays) and the test of the bit. Expanded inside SpreadStyleObject.

#define JEX_SPREAD_STYLE_TEST_AND_CLEAR(Name, bit)                                                                    \
    void clear##Name() { style().clearSpecified(styleMask(bit)); }                                                    \
    bool isSpecified##Name() const { return style().isSpecified(styleMask(bit)); }

// A field read and set as the type given.
#define JEX_SPREAD_STYLE_VALUE(Name, field, Type, bit)                                                                \
    Type field() const { return Type(style().field); }                                                                \
    void set##Name(const Type& value) { style().set##Name(value); }                                                   \
    JEX_SPREAD_STYLE_TEST_AND_CLEAR(Name, bit)

// A theme colour, read resolved and set as a plain colour.
#define JEX_SPREAD_STYLE_THEME(Name, field, bit)                                                                      \
    QColor field() const { return style().field.color(); }                                                            \
    void set##Name(const QColor& value) { style().set##Name(SpreadThemeColor(value)); }                               \
    JEX_SPREAD_STYLE_TEST_AND_CLEAR(Name, bit)

// A list, set by copy or by move.
#define JEX_SPREAD_STYLE_LIST(Name, field, Type, bit)                                                                 \
    const Type& field() const { return style().field; }                                                               \
    void set##Name(const Type& value) { style().set##Name(value); }                                                   \
    void set##Name(Type&& value) { style().set##Name(std::move(value)); }                                             \
    JEX_SPREAD_STYLE_TEST_AND_CLEAR(Name, bit)

#define JEX_SPREAD_STYLE_OBJECT_ACCESSORS                                                                             \
    JEX_SPREAD_STYLE_VALUE(NumberFormat, numberFormat, string_t, STYLE_NUMBERFORMAT)                                  \
    JEX_SPREAD_STYLE_VALUE(HorizontalAlignment, horizontalAlignment, std::int64_t, STYLE_HALIGN)                      \
    JEX_SPREAD_STYLE_VALUE(VerticalAlignment, verticalAlignment, std::int64_t, STYLE_VALIGN)                          \
    JEX_SPREAD_STYLE_VALUE(Indent, indent, std::int64_t, STYLE_INDENT)                                                \
    JEX_SPREAD_STYLE_VALUE(TextWrap, textWrap, bool, STYLE_TEXTWRAP)                                                  \
    JEX_SPREAD_STYLE_VALUE(ShrinkToFit, shrinkToFit, bool, STYLE_SHRINKTOFIT)                                         \
    JEX_SPREAD_STYLE_VALUE(Rotation, rotation, std::int64_t, STYLE_ROTATION)                                          \
    JEX_SPREAD_STYLE_VALUE(Font, font, QFont, STYLE_FONT)                                                             \
    JEX_SPREAD_STYLE_THEME(FontColor, fontColor, STYLE_FONTCOLOR)                                                     \
    JEX_SPREAD_STYLE_VALUE(FontScript, fontScript, std::int64_t, STYLE_FONTSCRIPT)                                    \
    JEX_SPREAD_STYLE_THEME(TopBorderColor, topBorderColor, STYLE_TOPBORDERCOLOR)                                      \
    JEX_SPREAD_STYLE_THEME(BottomBorderColor, bottomBorderColor, STYLE_BOTTOMBORDERCOLOR)                             \
    JEX_SPREAD_STYLE_THEME(LeftBorderColor, leftBorderColor, STYLE_LEFTBORDERCOLOR)                                   \
    JEX_SPREAD_STYLE_THEME(RightBorderColor, rightBorderColor, STYLE_RIGHTBORDERCOLOR)                                \
    JEX_SPREAD_STYLE_VALUE(TopBorderIndex, topBorderIndex, std::int64_t, STYLE_TOPBORDERINDEX)                        \
    JEX_SPREAD_STYLE_VALUE(BottomBorderIndex, bottomBorderIndex, std::int64_t, STYLE_BOTTOMBORDERINDEX)               \
    JEX_SPREAD_STYLE_VALUE(LeftBorderIndex, leftBorderIndex, std::int64_t, STYLE_LEFTBORDERINDEX)                     \
    JEX_SPREAD_STYLE_VALUE(RightBorderIndex, rightBorderIndex, std::int64_t, STYLE_RIGHTBORDERINDEX)                  \
    JEX_SPREAD_STYLE_THEME(DiagonalBorderColor, diagonalBorderColor, STYLE_DIAGONALBORDERCOLOR)                       \
    JEX_SPREAD_STYLE_VALUE(DiagonalBorderType, diagonalBorderType, std::int64_t, STYLE_DIAGONALBORDERTYPE)            \
    JEX_SPREAD_STYLE_VALUE(DiagonalBorderIndex, diagonalBorderIndex, std::int64_t, STYLE_DIAGONALBORDERINDEX)         \
    JEX_SPREAD_STYLE_THEME(PatternBgColor, patternBgColor, STYLE_PATTERNBGCOLOR)                                      \
    JEX_SPREAD_STYLE_THEME(PatternFgColor, patternFgColor, STYLE_PATTERNFGCOLOR)                                      \
    JEX_SPREAD_STYLE_VALUE(PatternType, patternType, std::int64_t, STYLE_PATTERNTYPE)                                 \
    JEX_SPREAD_STYLE_VALUE(LockedBgColor, lockedBgColor, QColor, STYLE_LOCKEDBGCOLOR)                                 \
    JEX_SPREAD_STYLE_VALUE(LockedFgColor, lockedFgColor, QColor, STYLE_LOCKEDFGCOLOR)                                 \
    JEX_SPREAD_STYLE_VALUE(AutoCase, autoCase, std::int64_t, STYLE_AUTOCASE)                                          \
    JEX_SPREAD_STYLE_VALUE(PlaceHolder, placeHolder, string_t, STYLE_PLACEHOLDER)                                     \
    JEX_SPREAD_STYLE_VALUE(DisplayStyle, displayStyle, std::int64_t, STYLE_DISPLAYSTYLE)                              \
    JEX_SPREAD_STYLE_VALUE(Mask, mask, string_t, STYLE_MASK)                                                          \
    JEX_SPREAD_STYLE_VALUE(MaxLength, maxLength, std::int64_t, STYLE_MAXLENGTH)                                       \
    JEX_SPREAD_STYLE_VALUE(Password, password, bool, STYLE_PASSWORD)                                                  \
    JEX_SPREAD_STYLE_VALUE(DarkColor, darkColor, QColor, STYLE_DARKCOLOR)                                             \
    JEX_SPREAD_STYLE_VALUE(Emboss, emboss, std::int64_t, STYLE_EMBOSS)                                                \
    JEX_SPREAD_STYLE_VALUE(LightColor, lightColor, QColor, STYLE_LIGHTCOLOR)                                          \
    JEX_SPREAD_STYLE_VALUE(PicMaintainScale, picMaintainScale, bool, STYLE_PICMAINTAINSCALE)                          \
    JEX_SPREAD_STYLE_VALUE(PicStretch, picStretch, bool, STYLE_PICSTRETCH)                                            \
    JEX_SPREAD_STYLE_LIST(Picture, picture, std::vector<std::int64_t>, STYLE_PICTURE)                                 \
    JEX_SPREAD_STYLE_LIST(PictureDown, pictureDown, std::vector<std::int64_t>, STYLE_PICTUREDOWN)                     \
    JEX_SPREAD_STYLE_VALUE(TextPosition, textPosition, std::int64_t, STYLE_TEXTPOSITION)                              \
    JEX_SPREAD_STYLE_VALUE(TextPrefix, textPrefix, bool, STYLE_TEXTPREFIX)                                            \
    JEX_SPREAD_STYLE_VALUE(WordWrap, wordWrap, bool, STYLE_WORDWRAP)                                                  \
    JEX_SPREAD_STYLE_VALUE(SelectionMode, selectionMode, std::int64_t, STYLE_SELECTIONMODE)                           \
    JEX_SPREAD_STYLE_VALUE(DispLines, dispLines, std::int64_t, STYLE_DISPLINES)                                       \
    JEX_SPREAD_STYLE_VALUE(Editable, editable, bool, STYLE_EDITABLE)                                                  \
    JEX_SPREAD_STYLE_LIST(List, list, std::vector<string_t>, STYLE_LIST)                                              \
    JEX_SPREAD_STYLE_VALUE(ListWidth, listWidth, std::int64_t, STYLE_LISTWIDTH)                                       \
    JEX_SPREAD_STYLE_VALUE(DefaultText, defaultText, string_t, STYLE_DEFAULTTEXT)                                     \
    JEX_SPREAD_STYLE_VALUE(Text, text, string_t, STYLE_TEXT)                                                          \
    JEX_SPREAD_STYLE_VALUE(ThreeState, threeState, bool, STYLE_THREESTATE)                                            \
    JEX_SPREAD_STYLE_VALUE(ShadowSize, shadowSize, std::int64_t, STYLE_SHADOWSIZE)                                    \
    JEX_SPREAD_STYLE_VALUE(Toggle, toggle, bool, STYLE_TOGGLE)                                                        \
    JEX_SPREAD_STYLE_LIST(Maximum, maximum, Primitive, STYLE_MAXIMUM)                                                 \
    JEX_SPREAD_STYLE_LIST(Minimum, minimum, Primitive, STYLE_MINIMUM)                                                 \
    JEX_SPREAD_STYLE_VALUE(ShowSpin, showSpin, bool, STYLE_SHOWSPIN)                                                  \
    JEX_SPREAD_STYLE_VALUE(Overwrite, overwrite, bool, STYLE_OVERWRITE)
