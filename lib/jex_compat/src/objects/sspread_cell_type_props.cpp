// The cell-type property table: what each Type… property reads from a cell's cell-type record
// and what it changes in its kind's template.

#include "objects/sspread_cell_type_props.h"
#include "objects/sspread_number_values.h"

#include <jex_compat/vendor/cell_alignment.h>

#include <QHash>

namespace jex::objects::compatible {

namespace {

using S = SSpreadBaseObject;
using N = SS_TYPE_NUMBER;
using Opt = std::optional<Variant>;

Variant typeInteger(std::int64_t v) {
    return Variant(Primitive::Integer(v));
}
Variant typeFlag(bool v) {
    return Variant(Primitive::Boolean(v));
}
Variant typeText(const QString& v) {
    return Variant(Primitive::String(string_t(v)));
}

constexpr std::uint32_t kind(std::int32_t code) {
    return 1u << code;
}
constexpr std::uint32_t kButton = kind(SS_TYPE_BUTTON_CODE), kCheck = kind(SS_TYPE_CHECKBOX_CODE),
                        kEdit = kind(SS_TYPE_EDIT_CODE), kCurrency = kind(SS_TYPE_CURRENCY_CODE),
                        kNumber = kind(SS_TYPE_NUMBER_CODE), kPercent = kind(SS_TYPE_PERCENT_CODE),
                        kScientific = kind(SS_TYPE_SCIENTIFIC_CODE), kPic = kind(SS_TYPE_PIC_CODE),
                        kDate = kind(SS_TYPE_DATE_CODE), kTime = kind(SS_TYPE_TIME_CODE),
                        kStatic = kind(SS_TYPE_STATICTEXT_CODE), kPicture = kind(SS_TYPE_PICTURE_CODE),
                        kCombo = kind(SS_TYPE_COMBOBOX);
constexpr std::uint32_t kSpinning = kCurrency | kNumber | kPercent;
constexpr std::uint32_t kNumeric = kSpinning | kScientific;
// The kinds that lay out a text of their own.
constexpr std::uint32_t kTextual = kDate | kEdit | kPic | kStatic | kTime | kNumeric;

template <typename T>
T& kindOf(SpreadCellTypes& t, std::int32_t code) {
    return static_cast<T&>(*t[std::size_t(code)]);
}

// Whether the value's integer lies in first..last: a value its field cannot hold is refused, not
// cut to the field's bits.
bool within(const Variant& v, std::int64_t first, std::int64_t last) {
    return !spreadIntegerOutside(v, double(first), double(last));
}
constexpr std::int64_t kInt16Min = -32768, kInt16Max = 32767, kUint16Max = 65535;

QString recordText(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

// --- style bits ---
template <std::int32_t Mask>
Opt readBit(const SS_CELLTYPE& r, S&) {
    return typeFlag((r.style & Mask) != 0);
}
void setBits(std::int32_t& style, std::int32_t bits, bool on) {
    style = on ? (style | bits) : (style & ~bits);
}
template <std::int32_t Bits>
bool writeBit(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    setBits(t[std::size_t(code)]->style, Bits, v.toInteger() != 0);
    return true;
}
// The static-text bits change the normal and the header template alike.
template <std::int32_t Bits>
bool writeStaticBit(SpreadCellTypes& t, std::int32_t, const Variant& v, S&, std::int64_t) {
    for (std::size_t code : {std::size_t(SS_TYPE_STATICTEXT_CODE), std::size_t(18)})
        setBits(t[code]->style, Bits, v.toInteger() != 0);
    return true;
}

// --- numeric kinds ---
template <double N::*Field>
Opt readNumber(const SS_CELLTYPE& r, S&) {
    return Variant(Primitive::Number(r.number.*Field));
}
template <double S::CellTypeNumeric::*Field>
bool writeNumber(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    kindOf<S::CellTypeNumeric>(t, code).*Field = v.toNumber();
    return true;
}
template <std::uint8_t N::*Field>
Opt readByte(const SS_CELLTYPE& r, S&) {
    return typeInteger(r.number.*Field);
}
template <std::uint8_t N::*Field>
Opt readByteFlag(const SS_CELLTYPE& r, S&) {
    return typeFlag(r.number.*Field != 0);
}
template <std::uint8_t S::CellTypeNumeric::*Field>
bool writeByte(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    kindOf<S::CellTypeNumeric>(t, code).*Field = std::uint8_t(v.toInteger());
    return true;
}
template <bool S::CellTypeNumeric::*Field>
bool writeNumericFlag(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    kindOf<S::CellTypeNumeric>(t, code).*Field = v.toInteger() != 0;
    return true;
}
template <std::size_t Size, char16_t (N::*Field)[Size]>
Opt readShortText(const SS_CELLTYPE& r, S&) {
    return typeText(QString::fromUtf16(r.number.*Field));
}
template <QString S::CellTypeNumeric::*Field>
bool writeNumericText(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    kindOf<S::CellTypeNumeric>(t, code).*Field = v.toString().q_str();
    return true;
}
Opt readDecPlaces(const SS_CELLTYPE& r, S&) {
    return typeInteger(r.number.decPlaces);
}
bool writeDecPlaces(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    if (!within(v, 0, S::kMaxDecimalPlaces))
        return false;
    kindOf<S::CellTypeNumeric>(t, code).decPlaces = std::uint8_t(v.toInteger());
    return true;
}

// --- buttons ---
template <int Index>
Opt readButtonColor(const SS_CELLTYPE& r, S& o) {
    return o.colorToVariant(r.button.colors[Index], SSpreadBaseObject::kDefaultColor);
}
template <int Index>
bool writeButtonColor(SpreadCellTypes& t, std::int32_t code, const Variant& v, S& o, std::int64_t) {
    kindOf<S::CellTypeButton>(t, code).colors[Index] = o.variantToColor(v, SSpreadBaseObject::kDefaultColor);
    return true;
}

// --- pic cells: one text, the mask and after the first TAB or line feed the default text ---
template <bool DefaultText>
Opt readPicPart(const SS_CELLTYPE& r, S&) {
    const QString text = recordText(r.text.text);
    int cut = -1;
    for (int i = 0; i < text.size() && cut < 0; ++i)
        if (text[i] == u'\t' || text[i] == u'\n')
            cut = i;
    if (DefaultText)
        return typeText(cut < 0 ? QString() : text.mid(cut + 1));
    return typeText(cut < 0 ? text : text.left(cut));
}
template <QString S::CellTypePic::*Field>
bool writePicPart(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    kindOf<S::CellTypePic>(t, code).*Field = v.toString().q_str();
    return true;
}

// --- dates and times as digit texts ---
template <SS_DATE SS_TYPE_DATE::*Field>
Opt readDate(const SS_CELLTYPE& r, S&) {
    return S::dateToVariant(r.date.*Field);
}
template <SS_DATE S::CellTypeDate::*Field>
bool writeDate(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    return S::stringToDate(v.toString(), kindOf<S::CellTypeDate>(t, code).*Field);
}
template <SS_TIME SS_TYPE_TIME::*Field>
Opt readTime(const SS_CELLTYPE& r, S&) {
    return S::timeToVariant(r.time.*Field);
}
template <SS_TIME S::CellTypeTime::*Field>
bool writeTime(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    return S::stringToTime(v.toString(), kindOf<S::CellTypeTime>(t, code).*Field);
}

// --- alignments, by the kind's own bits ---
bool alignedByOwnBits(std::int32_t code) {
    return code == SS_TYPE_STATICTEXT_CODE;
}
Opt readHAlign(const SS_CELLTYPE& r, S&) {
    return typeInteger(vendor::horizontalAlignmentOf(r));
}
bool writeAlign(SpreadCellTypes& t, std::int32_t code, std::int64_t value, std::int32_t clear,
                const std::int32_t (&bits)[3], std::int32_t staticClear, const std::int32_t (&staticBits)[3]) {
    if (alignedByOwnBits(code)) {
        for (std::size_t c : {std::size_t(SS_TYPE_STATICTEXT_CODE), std::size_t(18)})
            t[c]->style = (t[c]->style & ~staticClear) | staticBits[value];
        return true;
    }
    std::int32_t& style = t[std::size_t(code)]->style;
    style = (style & ~clear) | bits[value];
    return true;
}
bool writeHAlign(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    return writeAlign(t, code, v.toInteger(), 0x700000, {0x100000, 0x400000, 0x200000}, 0x07, {0x01, 0x02, 0x04});
}
Opt readVAlign(const SS_CELLTYPE& r, S&) {
    return typeInteger(vendor::verticalAlignmentOf(r));
}
bool writeVAlign(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    return writeAlign(t, code, v.toInteger(), 0x70000, {0x10000, 0x40000, 0x20000}, 0x38, {0x10, 0x20, 0x08});
}

// A combo box's value of its record and template.
template <std::int16_t SS_TYPE_COMBOBOX::*Field>
Opt readCombo(const SS_CELLTYPE& r, S&) {
    return typeInteger(r.combo.*Field);
}
template <std::int16_t S::CellTypeComboBox::*Field>
bool writeCombo(SpreadCellTypes& t, std::int32_t code, const Variant& v, S&, std::int64_t) {
    if (!within(v, kInt16Min, kInt16Max))
        return false;
    kindOf<S::CellTypeComboBox>(t, code).*Field = std::int16_t(v.toInteger());
    return true;
}
// A length the 16 bits cannot hold is refused; a negative one is none.
template <typename Length>
bool editLength(const Variant& v, Length& length) {
    if (!within(v, kInt16Min, kInt16Max))
        return false;
    length = std::max<std::int16_t>(0, std::int16_t(v.toInteger()));
    return true;
}

} // namespace

const std::vector<SpreadTypeProperty>& spreadTypeProperties() {
    using CT = S::CellTypeNumeric;
    using Date = S::CellTypeDate;
    using Time = S::CellTypeTime;
    using Combo = S::CellTypeComboBox;
    static const std::vector<SpreadTypeProperty> table = {
        {u"TypeButtonAlign", 1, kButton, 3,
         [](const SS_CELLTYPE& r, S&) -> Opt {
             const std::int32_t s = r.style;
             return typeInteger(s & 0x02 ? 1 : s & 0x08 ? 2 : s & 0x10 ? 3 : 0);
         },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             static const std::int32_t bits[] = {0x04, 0x02, 0x08, 0x10};
             std::int32_t& style = t[std::size_t(c)]->style;
             style = (style & ~0x1E) | bits[v.toInteger()];
             return true;
         }},
        {u"TypeButtonColor", 3, kButton, -1, readButtonColor<0>, writeButtonColor<0>},
        {u"TypeButtonDarkColor", 4, kButton, -1, readButtonColor<2>, writeButtonColor<2>},
        {u"TypeButtonLightColor", 5, kButton, -1, readButtonColor<3>, writeButtonColor<3>},
        {u"TypeButtonShadowSize", 8, kButton, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::uint8_t(r.button.shadowSize)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             // Read back in 8 bits.
             if (!within(v, 0, 255))
                 return false;
             kindOf<S::CellTypeButton>(t, c).shadowSize = std::int16_t(v.toInteger());
             return true;
         }},
        {u"TypeButtonText", 9, kButton, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeText(recordText(r.button.text)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<S::CellTypeButton>(t, c).text = v.toString().q_str();
             return true;
         }},
        {u"TypeButtonTextColor", 10, kButton, -1, readButtonColor<4>, writeButtonColor<4>},
        {u"TypeButtonType", 11, kButton, 1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::uint8_t(r.button.buttonType)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<S::CellTypeButton>(t, c).buttonType = std::int16_t(v.toInteger());
             return true;
         }},
        {u"TypeCheckCenter", 12, kCheck, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeFlag((r.style & 0x300) != 0); }, writeBit<0x300>},
        {u"TypeCheckText", 14, kCheck, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeText(recordText(r.check.text)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<S::CellTypeCheckBox>(t, c).text = v.toString().q_str();
             return true;
         }},
        {u"TypeCheckTextAlign", 15, kCheck, 1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(r.style & 0x20 ? 0 : 1); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             setBits(t[std::size_t(c)]->style, 0x20, v.toInteger() == 0);
             return true;
         }},
        {u"TypeCheckType", 16, kCheck, 1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger((r.style & 0x0F) == 6 ? 1 : 0); },
         writeBit<0x06>},
        {u"TypeComboBoxAutoSearch", 17, kCombo, 3,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(r.combo.autoSearch); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<Combo>(t, c).autoSearch = std::uint8_t(v.toInteger());
             return true;
         }},
        {u"TypeComboBoxCount", 18, kCombo, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::int16_t(r.count)); }, nullptr},
        {u"TypeComboBoxEditable", 19, kCombo, -1, readBit<0x02>, writeBit<0x02>},
        {u"TypeComboBoxMaxDrop", 20, kCombo, -1, readCombo<&SS_TYPE_COMBOBOX::maxDrop>, writeCombo<&Combo::maxDrop>},
        {u"TypeComboBoxWidth", 21, kCombo, -1, readCombo<&SS_TYPE_COMBOBOX::width>, writeCombo<&Combo::width>},
        {u"TypeMaxEditLen", 44, kCombo, -1, readCombo<&SS_TYPE_COMBOBOX::maxEditLen>,
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             return editLength(v, kindOf<Combo>(t, c).maxEditLen);
         }},
        {u"TypeCurrencyDecimal", 22, kCurrency, -1, readShortText<4, &N::decimal>, writeNumericText<&CT::decimal>},
        {u"TypeCurrencyDecPlaces", 23, kCurrency, -1, readDecPlaces, writeDecPlaces},
        {u"TypeCurrencyLeadingZero", 24, kCurrency, 2, readByte<&N::leadingZero>, writeByte<&CT::leadingZero>},
        {u"TypeCurrencyMax", 25, kCurrency, -1, readNumber<&N::max>, writeNumber<&CT::max>},
        {u"TypeCurrencyMin", 26, kCurrency, -1, readNumber<&N::min>, writeNumber<&CT::min>},
        {u"TypeCurrencyNegStyle", 27, kCurrency, 16, readByte<&N::negStyle>, writeByte<&CT::negStyle>},
        {u"TypeCurrencyPosStyle", 28, kCurrency, 4, readByte<&N::posStyle>, writeByte<&CT::posStyle>},
        {u"TypeCurrencySeparator", 29, kCurrency, -1, readShortText<4, &N::separator>,
         writeNumericText<&CT::separator>},
        {u"TypeCurrencyShowSep", 30, kCurrency, -1, readByteFlag<&N::showSep>, writeNumericFlag<&CT::showSep>},
        {u"TypeCurrencyShowSymbol", 31, kCurrency, -1, readByteFlag<&N::showSymbol>,
         writeNumericFlag<&CT::showSymbol>},
        {u"TypeCurrencySymbol", 32, kCurrency, -1, readShortText<8, &N::symbol>, writeNumericText<&CT::symbol>},
        {u"TypeDateCentury", 33, kDate, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeFlag(r.date.format.century != 0); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<Date>(t, c).settings.century = v.toInteger() != 0;
             return true;
         }},
        {u"TypeDateFormat", 34, kDate, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt {
             const std::int32_t f = r.date.format.format;
             if (f < 100 || f > 108)
                 return std::nullopt;
             return typeInteger(f - 100);
         },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             Date& d = kindOf<Date>(t, c);
             const std::int64_t n = v.toInteger();
             d.settings.format = n == 99 ? d.defaultFormat : std::int32_t(100 + n);
             return true;
         }},
        {u"TypeDateMax", 35, kDate, -1, readDate<&SS_TYPE_DATE::max>, writeDate<&Date::max>},
        {u"TypeDateMin", 36, kDate, -1, readDate<&SS_TYPE_DATE::min>, writeDate<&Date::min>},
        {u"TypeDateSeparator", 37, kDate, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::uint16_t(r.date.format.separator)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             if (!within(v, 0, kUint16Max))
                 return false;
             Date& d = kindOf<Date>(t, c);
             const auto n = std::uint16_t(v.toInteger());
             d.settings.separator = n ? n : d.defaultSeparator;
             return true;
         }},
        {u"TypeEditCharCase", 38, kEdit, 2, [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(r.edit.charCase); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<S::CellTypeEdit>(t, c).charCase = std::int16_t(v.toInteger());
             return true;
         }},
        {u"TypeEditCharSet", 39, kEdit, 6, [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(r.edit.charSet); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<S::CellTypeEdit>(t, c).charSet = std::int16_t(v.toInteger());
             return true;
         }},
        {u"TypeEditMultiLine", 40, kEdit, -1, readBit<0x04>, writeBit<0x1004>},
        {u"TypeEditPassword", 41, kEdit, -1, readBit<0x20>, writeBit<0x20>},
        {u"TypeMaxEditLen", 44, kEdit, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::int16_t(r.edit.maxLength)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             return editLength(v, kindOf<S::CellTypeEdit>(t, c).maxLength);
         }},
        {u"TypeEllipses", 42, kTextual, -1, readBit<0x800000>, writeBit<0x800000>},
        {u"TypeHAlign", 43, kTextual | kPicture | kCombo | kCheck, 2, readHAlign, writeHAlign},
        {u"TypeNegRed", 45, kNumeric, -1, readBit<0x10000000>, writeBit<0x10000000>},
        {u"TypeNumberDecimal", 46, kNumber, -1, readShortText<4, &N::decimal>, writeNumericText<&CT::decimal>},
        {u"TypeNumberDecPlaces", 47, kNumber, -1, readDecPlaces, writeDecPlaces},
        {u"TypeNumberLeadingZero", 48, kNumber, 2, readByte<&N::leadingZero>, writeByte<&CT::leadingZero>},
        {u"TypeNumberMax", 49, kNumber, -1, readNumber<&N::max>, writeNumber<&CT::max>},
        {u"TypeNumberMin", 50, kNumber, -1, readNumber<&N::min>, writeNumber<&CT::min>},
        {u"TypeNumberNegStyle", 51, kNumber, 5, readByte<&N::negStyle>, writeByte<&CT::negStyle>},
        {u"TypeNumberSeparator", 52, kNumber, -1, readShortText<4, &N::separator>, writeNumericText<&CT::separator>},
        {u"TypeNumberShowSep", 53, kNumber, -1, readByteFlag<&N::showSep>, writeNumericFlag<&CT::showSep>},
        {u"TypePercentDecimal", 54, kPercent, -1, readShortText<4, &N::decimal>, writeNumericText<&CT::decimal>},
        {u"TypePercentDecPlaces", 55, kPercent, -1, readDecPlaces, writeDecPlaces},
        {u"TypePercentLeadingZero", 56, kPercent, 2, readByte<&N::leadingZero>, writeByte<&CT::leadingZero>},
        {u"TypePercentMax", 57, kPercent, -1, readNumber<&N::max>, writeNumber<&CT::max>},
        {u"TypePercentMin", 58, kPercent, -1, readNumber<&N::min>, writeNumber<&CT::min>},
        {u"TypePercentNegStyle", 59, kPercent, 8, readByte<&N::negStyle>, writeByte<&CT::negStyle>},
        {u"TypePicDefaultText", 60, kPic, -1, readPicPart<true>, writePicPart<&S::CellTypePic::defaultText>},
        {u"TypePicMask", 61, kPic, -1, readPicPart<false>, writePicPart<&S::CellTypePic::mask>},
        {u"TypePictCenter", 62, kPicture, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeFlag((r.style & 0x220000) == 0x220000); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             std::int32_t& style = t[std::size_t(c)]->style;
             style &= ~0x770000;
             if (v.toInteger())
                 style |= 0x220000;
             return true;
         }},
        {u"TypePictMaintainScale", 63, kPicture, -1, readBit<0x04>, writeBit<0x04>},
        {u"TypePictStretch", 65, kPicture, -1, readBit<0x02>, writeBit<0x02>},
        {u"TypeScientificDecimal", 66, kScientific, -1, readShortText<4, &N::decimal>, writeNumericText<&CT::decimal>},
        {u"TypeScientificDecPlaces", 67, kScientific, -1, readDecPlaces, writeDecPlaces},
        {u"TypeScientificMax", 68, kScientific, -1, readNumber<&N::max>, writeNumber<&CT::max>},
        {u"TypeScientificMin", 69, kScientific, -1, readNumber<&N::min>, writeNumber<&CT::min>},
        {u"TypeSpin", 70, kDate | kTime | kSpinning, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt {
             if (r.type == SS_TYPE_DATE_CODE)
                 return typeFlag(r.date.format.spin != 0);
             if (r.type == SS_TYPE_TIME_CODE)
                 return typeFlag(r.time.format.spin != 0);
             return typeFlag(r.number.flag1 != 0);
         },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             const bool on = v.toInteger() != 0;
             if (c == SS_TYPE_DATE_CODE)
                 kindOf<Date>(t, c).settings.spin = on;
             else if (c == SS_TYPE_TIME_CODE)
                 kindOf<Time>(t, c).settings.spin = on;
             else
                 kindOf<CT>(t, c).spin = on;
             return true;
         }},
        {u"TypeSpinInc", 71, kSpinning, -1, readNumber<&N::increment>, writeNumber<&CT::increment>},
        {u"TypeSpinWrap", 72, kSpinning, -1, readByteFlag<&N::flag2>, writeNumericFlag<&CT::spinWrap>},
        {u"TypeTextOrient", 73, kTextual, 5,
         [](const SS_CELLTYPE& r, S&) -> Opt {
             const std::int32_t o = (r.style & 0x0F000000) >> 24;
             return typeInteger(o >= 1 && o <= 5 ? o : 0);
         },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             std::int32_t& style = t[std::size_t(c)]->style;
             style = (style & ~0x0F000000) | (std::int32_t(v.toInteger()) << 24);
             return true;
         }},
        {u"TypeTextPrefix", 74, kStatic, -1, readBit<0x100>, writeStaticBit<0x100>},
        {u"TypeTextShadow", 75, kStatic, -1, readBit<0x80>, writeStaticBit<0x80>},
        {u"TypeTextShadowIn", 76, kStatic, -1, readBit<0x200>, writeStaticBit<0x200>},
        {u"TypeTextWordWrap", 77, kStatic, -1, readBit<0x40>, writeStaticBit<0x40>},
        {u"TypeTime24Hour", 78, kTime, 3, [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(r.time.format.hour24); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<Time>(t, c).settings.hour24 = std::int32_t(v.toInteger());
             return true;
         }},
        {u"TypeTimeMax", 79, kTime, -1, readTime<&SS_TYPE_TIME::max>, writeTime<&Time::max>},
        {u"TypeTimeMin", 80, kTime, -1, readTime<&SS_TYPE_TIME::min>, writeTime<&Time::min>},
        {u"TypeTimeSeconds", 81, kTime, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeFlag(r.time.format.seconds != 0); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             kindOf<Time>(t, c).settings.seconds = v.toInteger() != 0;
             return true;
         }},
        {u"TypeTimeSeparator", 82, kTime, -1,
         [](const SS_CELLTYPE& r, S&) -> Opt { return typeInteger(std::uint16_t(r.time.format.separator)); },
         [](SpreadCellTypes& t, std::int32_t c, const Variant& v, S&, std::int64_t) {
             if (!within(v, 0, kUint16Max))
                 return false;
             Time& d = kindOf<Time>(t, c);
             const auto n = std::uint16_t(v.toInteger());
             d.settings.separator = n ? n : d.defaultSeparator;
             return true;
         }},
        {u"TypeVAlign", 83, kTextual | kPicture | kCombo | kCheck, 2, readVAlign, writeVAlign},
    };
    return table;
}

const SpreadTypeProperty* spreadTypeProperty(std::int64_t id, std::int32_t code) {
    if (code < 0 || code > 31)
        return nullptr;
    for (const SpreadTypeProperty& p : spreadTypeProperties())
        if (p.id == id && (p.kinds & kind(code)))
            return &p;
    return nullptr;
}

} // namespace jex::objects::compatible
