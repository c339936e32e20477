// The style class: its declaration of sixteen properties and four enumerations, their binding
// to the style value, cloning that shares the value, and the picture helper.

#include <jex_ui_spread/objects/spread_style_object.h>

#include "objects/spread_style_declaration.h"

#include <jex_ui_spread/extras/spread_style_table.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <functional>
#include <utility>

namespace jex::objects::spread {
namespace {

constexpr const char16_t* kName = u"JEX::Common::Spread::SpreadStyle";

// The colour properties take the assigned value unconverted: a Color, a Brush, a name or a number.
constexpr PropertyModifier kRaw = PropertyModifier::Readable | PropertyModifier::Writable |
                                  PropertyModifier::DisableSetterTypeCast;

[[noreturn]] void invalidArgs(const char16_t* member) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(kName)), symbol_t(string_t(member)));
}

} // namespace

SpreadStyleObject::SpreadStyleObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType), mStyle(new SpreadStyle) {
    if (!subType.empty())
        style().setSubType(subType);
}

SpreadStyleObject::~SpreadStyleObject() = default;

Validator SpreadStyleObject::IntegerRangeOrNull(std::int64_t minimum, std::int64_t maximum) {
    JEX_ASSERT_X(minimum <= maximum, "a validator's range is not empty");
    return Validator::Or({Validator::Equal(Primitive::Null()), Validator::Range(minimum, maximum)});
}

Validator SpreadStyleObject::IntegerRangeOrSpecialValueOrNull(std::int64_t minimum, std::int64_t maximum,
                                                              std::int64_t special) {
    JEX_ASSERT_X(minimum <= maximum, "a validator's range is not empty");
    return Validator::Or({Validator::Equal(Primitive::Null()), Validator::Range(minimum, maximum),
                          Validator::Equal(Primitive::Integer(special))});
}

const ClassSpec& SpreadStyleObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(kName)), qname_t::fromString(string_t(u"JEX::Common::Core::Object")),
        {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"HorizontalAlign"), EnumType::Enum,
                     {constant(u"ALIGN_STD", 0), constant(u"ALIGN_LEFT", 1), constant(u"ALIGN_CENTER", 2),
                      constant(u"ALIGN_RIGHT", 3)}),
            EnumSpec(ApiInfo(1), sym(u"VerticalAlign"), EnumType::Enum,
                     {constant(u"ALIGN_STD", 0), constant(u"ALIGN_TOP", 1), constant(u"ALIGN_MIDDLE", 2),
                      constant(u"ALIGN_BOTTOM", 3)}),
            EnumSpec(ApiInfo(1), sym(u"BorderIndex"), EnumType::Enum,
                     {constant(u"BORDER_NONE", 0), constant(u"BORDER_THIN", 1), constant(u"BORDER_MEDIUM", 2),
                      constant(u"BORDER_DASHED", 3), constant(u"BORDER_DOTTED", 4), constant(u"BORDER_THICK", 5),
                      constant(u"BORDER_DOUBLE", 6), constant(u"BORDER_HAIR", 7),
                      constant(u"BORDER_MEDIUMDASHED", 8), constant(u"BORDER_DASHDOT", 9),
                      constant(u"BORDER_MEDIUMDASHDOT", 10), constant(u"BORDER_DASHDOTDOT", 11),
                      constant(u"BORDER_MEDIUMDASHDOTDOT", 12), constant(u"BORDER_SLANTDASHDOT", 13)}),
            EnumSpec(ApiInfo(1), sym(u"Constants"), EnumType::Value,
                     {ConstantSpec(ApiInfo(1), sym(u"UNSPECIFIED"), Primitive::Null())}),
        },
        {}, {},
        {
            declare(u"bgColor", kRaw, u"Color?"),
            declare(u"bottomBorderColor", kRaw, u"Color?"),
            declare(u"bottomBorderIndex", RW, u"int?", IntegerRangeOrNull(0, 13), hint(u"enum:BorderIndex")),
            declare(u"fgColor", kRaw, u"Color?"),
            declare(u"font", RW, u"Font?"),
            declare(u"format", RW, u"str?"),
            declare(u"horizontalAlign", RW, u"int?", IntegerRangeOrNull(0, 7), hint(u"enum:HorizontalAlign")),
            declare(u"leftBorderColor", kRaw, u"Color?"),
            declare(u"leftBorderIndex", RW, u"int?", IntegerRangeOrNull(0, 13), hint(u"enum:BorderIndex")),
            declare(u"lockedBgColor", kRaw, u"Color?"),
            declare(u"lockedFgColor", kRaw, u"Color?"),
            declare(u"rightBorderColor", kRaw, u"Color?"),
            declare(u"rightBorderIndex", RW, u"int?", IntegerRangeOrNull(0, 13), hint(u"enum:BorderIndex")),
            declare(u"topBorderColor", kRaw, u"Color?"),
            declare(u"topBorderIndex", RW, u"int?", IntegerRangeOrNull(0, 13), hint(u"enum:BorderIndex")),
            declare(u"verticalAlign", RW, u"int?", IntegerRangeOrNull(0, 4), hint(u"enum:VerticalAlign")),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleObject::makeClassOf(ActorContext& context, const ClassSpec& spec,
                                                      Reference::Local<IJEXObject> (*make)(ActorContext&, const Class&,
                                                                                           const symbol_t&)) {
    return Class::make(context, spec, make, {});
}

std::unique_ptr<Class> SpreadStyleObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleObject>::make(c, k, s));
    });
    const auto bind = [&cls](const char16_t* name, std::uint64_t mask, Getter get, Setter set) {
        bindProperty(*cls, name, mask, std::move(get), std::move(set));
    };
    const auto colorObject = [](const SpreadStyleObject& self, const QColor& color) {
        return Variant(ui::ColorObject::fromQColor(self.context(), color));
    };
    const auto themeColor = [&](const char16_t* name, SpreadStyleBit bit, SpreadThemeColor SpreadStyle::*field,
                                void (SpreadStyle::*setter)(const SpreadThemeColor&)) {
        bind(
            name, styleMask(bit),
            [colorObject, field](const SpreadStyleObject& self) { return colorObject(self, (self.style().*field).color()); },
            [setter](SpreadStyleObject& self, const Variant& value) {
                (self.style().*setter)(SpreadThemeColor(ui::ColorObject::convertToQColor(value)));
            });
    };
    const auto plainColor = [&](const char16_t* name, SpreadStyleBit bit, QColor SpreadStyle::*field,
                                void (SpreadStyle::*setter)(const QColor&)) {
        bind(
            name, styleMask(bit),
            [colorObject, field](const SpreadStyleObject& self) { return colorObject(self, self.style().*field); },
            [setter](SpreadStyleObject& self, const Variant& value) {
                (self.style().*setter)(ui::ColorObject::convertToQColor(value));
            });
    };
    const auto byte = [&](const char16_t* name, SpreadStyleBit bit, std::uint8_t SpreadStyle::*field,
                          void (SpreadStyle::*setter)(std::int64_t)) {
        bind(
            name, styleMask(bit),
            [field](const SpreadStyleObject& self) {
                return Variant(Primitive::Integer(std::int8_t(self.style().*field)));
            },
            [setter](SpreadStyleObject& self, const Variant& value) { (self.style().*setter)(value.toInteger()); });
    };

    bind(
        u"bgColor", styleMask(STYLE_PATTERNBGCOLOR) | styleMask(STYLE_PATTERNTYPE),
        [colorObject](const SpreadStyleObject& self) { return colorObject(self, self.style().patternBgColor.color()); },
        [](SpreadStyleObject& self, const Variant& value) { self.setBgColor(ui::ColorObject::convertToQColor(value)); });
    themeColor(u"bottomBorderColor", STYLE_BOTTOMBORDERCOLOR, &SpreadStyle::bottomBorderColor,
               &SpreadStyle::setBottomBorderColor);
    byte(u"bottomBorderIndex", STYLE_BOTTOMBORDERINDEX, &SpreadStyle::bottomBorderIndex, &SpreadStyle::setBottomBorderIndex);
    themeColor(u"fgColor", STYLE_FONTCOLOR, &SpreadStyle::fontColor, &SpreadStyle::setFontColor);
    bind(
        u"font", styleMask(STYLE_FONT),
        [](const SpreadStyleObject& self) { return Variant(ui::FontObject::fromQFont(self.context(), self.style().font)); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setFont(ui::FontObject::convertToQFont(value)); });
    bind(
        u"format", styleMask(STYLE_NUMBERFORMAT),
        [](const SpreadStyleObject& self) { return Variant(Primitive::String(self.style().numberFormat)); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setNumberFormat(value.toString()); });
    byte(u"horizontalAlign", STYLE_HALIGN, &SpreadStyle::horizontalAlignment, &SpreadStyle::setHorizontalAlignment);
    themeColor(u"leftBorderColor", STYLE_LEFTBORDERCOLOR, &SpreadStyle::leftBorderColor, &SpreadStyle::setLeftBorderColor);
    byte(u"leftBorderIndex", STYLE_LEFTBORDERINDEX, &SpreadStyle::leftBorderIndex, &SpreadStyle::setLeftBorderIndex);
    plainColor(u"lockedBgColor", STYLE_LOCKEDBGCOLOR, &SpreadStyle::lockedBgColor, &SpreadStyle::setLockedBgColor);
    plainColor(u"lockedFgColor", STYLE_LOCKEDFGCOLOR, &SpreadStyle::lockedFgColor, &SpreadStyle::setLockedFgColor);
    themeColor(u"rightBorderColor", STYLE_RIGHTBORDERCOLOR, &SpreadStyle::rightBorderColor,
               &SpreadStyle::setRightBorderColor);
    byte(u"rightBorderIndex", STYLE_RIGHTBORDERINDEX, &SpreadStyle::rightBorderIndex, &SpreadStyle::setRightBorderIndex);
    themeColor(u"topBorderColor", STYLE_TOPBORDERCOLOR, &SpreadStyle::topBorderColor, &SpreadStyle::setTopBorderColor);
    byte(u"topBorderIndex", STYLE_TOPBORDERINDEX, &SpreadStyle::topBorderIndex, &SpreadStyle::setTopBorderIndex);
    byte(u"verticalAlign", STYLE_VALIGN, &SpreadStyle::verticalAlignment, &SpreadStyle::setVerticalAlignment);
    return cls;
}

Reference::Local<SpreadStyleObject> SpreadStyleObject::referencedBy(const Variant& value) {
    auto* style = dynamic_cast<SpreadStyleObject*>(value.object());
    return style ? Reference::Local<SpreadStyleObject>(style->handleId()) : Reference::Local<SpreadStyleObject>();
}

Variant SpreadStyleObject::toVariant(const Reference::Local<SpreadStyleObject>& style) {
    return style ? Variant(style) : Variant(Primitive::Null());
}

// A solid background: pattern 1, or none for fully transparent black.
void SpreadStyleObject::setBgColor(const QColor& color) {
    style().setPatternBgColor(SpreadThemeColor(color));
    style().setPatternType(color.rgba() != 0 ? 1 : 0);
}

void SpreadStyleObject::clearBgColor() {
    style().clearSpecified(styleMask(STYLE_PATTERNBGCOLOR) | styleMask(STYLE_PATTERNTYPE));
}

bool SpreadStyleObject::isSpecifiedBgColor() const {
    const std::uint64_t both = styleMask(STYLE_PATTERNBGCOLOR) | styleMask(STYLE_PATTERNTYPE);
    return (style().specified & both) == both;
}

void SpreadStyleObject::bindProperty(Class& cls, const char16_t* name, std::uint64_t mask, Getter get, Setter set,
                                     std::int64_t since) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), ApiVersion(since),
        [mask, get = std::move(get)](IJEXObject* o) {
            const SpreadStyleObject& self = of(o);
            // Every bit of the mask must be set: the background needs its colour and pattern.
            return (self.style().specified & mask) == mask ? get(self) : Variant(Primitive::Null());
        },
        [mask, set = std::move(set)](IJEXObject* o, Variant&& value) {
            if (value.isNullReference())
                of(o).style().clearSpecified(mask);
            else
                set(of(o), value);
        },
        TypeInfo(), NodeType::Normal);
}

void SpreadStyleObject::bindBoolean(Class& cls, const char16_t* name, SpreadStyleBit bit,
                                    bool (*get)(const SpreadStyle&), void (SpreadStyle::*set)(bool)) {
    bindProperty(
        cls, name, styleMask(bit), [get](const SpreadStyleObject& self) { return Variant(Primitive::Boolean(get(self.style()))); },
        [set](SpreadStyleObject& self, const Variant& value) { (self.style().*set)(value.toBoolean()); });
}

void SpreadStyleObject::bindString(Class& cls, const char16_t* name, SpreadStyleBit bit, string_t SpreadStyle::*field,
                                   void (SpreadStyle::*set)(const string_t&)) {
    bindProperty(
        cls, name, styleMask(bit), [field](const SpreadStyleObject& self) { return Variant(Primitive::String(self.style().*field)); },
        [set](SpreadStyleObject& self, const Variant& value) { (self.style().*set)(value.toString()); });
}

void SpreadStyleObject::bindCaption(Class& cls) {
    bindString(cls, u"text", STYLE_TEXT, &SpreadStyle::text, &SpreadStyle::setText);
    bindInteger(cls, u"textPosition", STYLE_TEXTPOSITION, &SpreadStyle::textPosition, &SpreadStyle::setTextPosition);
}

void SpreadStyleObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto& clone = dynamic_cast<SpreadStyleObject&>(target);
    if (clone.mStyle.constData() != mStyle.constData())
        clone.mStyle = mStyle;
    clone.mSharedId = mSharedId;
}

std::uint32_t SpreadStyleObject::sharedStyleId() const {
    if (mSharedId == 0) {
        SpreadStyleTable::Shared shared = SpreadStyleTable::share(mStyle);
        mStyle = std::move(shared.value);
        mSharedId = shared.id;
    }
    return mSharedId;
}

Variant SpreadStyleObject::propList() const {
    Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(0);
    for (const string_t& item : style().list)
        context().appendStringArrayItem(*array, string_t(item));
    return Variant(std::move(array));
}

void SpreadStyleObject::setPropList(const Variant& value) {
    if (!value.isReference() || !IJEXObject::isIterableObject(value.getReference()))
        invalidArgs(u"list");
    std::vector<string_t> items;
    IJEXObject::forEach(value.getReference(), [&items](Variant&&, Variant&& item) { items.push_back(item.toString()); });
    style().setList(std::move(items));
}

Variant SpreadStyleObject::propPicture() const {
    return pictureArray(style().picture);
}

Variant SpreadStyleObject::propPictureDown() const {
    return pictureArray(style().pictureDown);
}

Variant SpreadStyleObject::pictureArray(const std::vector<std::int64_t>& ids) const {
    Reference::Local<IJEXArrayHolder> array = context().makeNumberArrayObject(0);
    for (std::int64_t id : ids)
        array->appendArrayItem(context().makeNumberObject(double(id)), ~std::uint64_t(0));
    return Variant(std::move(array));
}

void SpreadStyleObject::setPropPicture(const Variant& value, bool allowSingle) {
    style().setPicture(pictureIds(value, allowSingle, u"picture"));
}

void SpreadStyleObject::setPropPictureDown(const Variant& value, bool allowSingle) {
    style().setPictureDown(pictureIds(value, allowSingle, u"pictureDown"));
}

// Checked before anything changes.
std::vector<std::int64_t> SpreadStyleObject::pictureIds(const Variant& value, bool allowSingle, const char16_t* member) {
    std::vector<std::int64_t> ids;
    if (value.isReference()) {
        const Reference::Local<IJEXObject> object = value.getReference();
        if (!IJEXObject::isIterableObject(object))
            invalidArgs(member);
        IJEXObject::forEach(object, [&ids](Variant&&, Variant&& item) { ids.push_back(item.toInteger()); });
    } else if (allowSingle) {
        ids.push_back(value.toInteger());
    } else {
        invalidArgs(member);
    }
    return ids;
}

void SpreadStyleObject::saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const {
    if (style().specified != 0)
        style().saveToXmlNode(writer, name);
}

} // namespace jex::objects::spread
