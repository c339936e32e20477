// The text-box style: its declaration and the binding of its twelve properties; the input mode
// is a set of character classes or a regular expression.

#include <jex_ui_spread/objects/spread_style_text_object.h>

#include "objects/spread_style_declaration.h"

#include <jex_ui/objects/input_mode_validator.h>

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::spread {

SpreadStyleTextObject::SpreadStyleTextObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SpreadStyleObject(context, cls, subType) {
    setCellType(constants::Text);
}

SpreadStyleTextObject::~SpreadStyleTextObject() = default;

const ClassSpec& SpreadStyleTextObject::spec() {
    const auto since = [](std::int64_t api, const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(api), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyleText")),
        qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadStyle")), {}, ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"AutoCase"), EnumType::Enum,
                     {constant(u"AUTOCASE_LOWER", 0), constant(u"AUTOCASE_NONE", 1), constant(u"AUTOCASE_UPPER", 2)}),
            EnumSpec(ApiInfo(1), sym(u"InputMode"), EnumType::Flag,
                     {constant(u"INPUT_STD", 0), constant(u"INPUT_NUMERIC", 1), constant(u"INPUT_ALPHA", 2),
                      constant(u"INPUT_SYMBOL", 4), constant(u"INPUT_KANA", 8), constant(u"INPUT_DNUMERIC", 16),
                      constant(u"INPUT_DALPHA", 32), constant(u"INPUT_DSYMBOL", 64), constant(u"INPUT_DKANA", 128),
                      constant(u"INPUT_DHIRA", 256), constant(u"INPUT_DKANJI", 512), constant(u"INPUT_HANKAKU", 15),
                      constant(u"INPUT_ZENKAKU", 1008), constant(u"INPUT_KANJI", 944),
                      constant(u"INPUT_MASK", 0x20000), constant(u"INPUT_EXSPACE", 0x40000000)}),
            EnumSpec(ApiInfo(1), sym(u"DisplayStyle"), EnumType::Enum,
                     {constant(u"DISPLAY_NORMAL", 0), constant(u"DISPLAY_OVERFLOW", 1), constant(u"DISPLAY_ELLIPSIS", 2),
                      constant(u"DISPLAY_MULTILINE", 3), since(6, u"DISPLAY_CLIP", 4)}),
        },
        {}, {},
        {
            declare(u"autoCase", RW, u"int?", IntegerRangeOrNull(0, 2), hint(u"enum:AutoCase")),
            declare(u"inputMode", RW, u"_any", ui::makeInputModeValidator(), hint(u"enum:InputMode")),
            declare(u"placeHolder", RW, u"str?"),
            declare(u"displayStyle", RW, u"int?", IntegerRangeOrNull(0, 4), hint(u"enum:DisplayStyle")),
            declare(u"mask", RW, u"str?"),
            declare(u"maxLength", RW, u"int?", Validator::GreaterEqual(std::int64_t(0))),
            declare(u"password", RW, u"bool?"),
            declare(u"maximum", RW, u"_any"),
            declare(u"minimum", RW, u"_any"),
            declare(u"orient", RW, u"int?", IntegerRangeOrNull(-90, 90)),
            PropertySpec(ApiInfo(3), sym(u"showSpin"), RW, TypeInfo::fromStringLiteral(u"bool?", 5), Validator(), {}),
            PropertySpec(ApiInfo(8), sym(u"overwrite"), RW, TypeInfo::fromStringLiteral(u"bool?", 5), Validator(), {}),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SpreadStyleTextObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeClassOf(context, spec(), [](ActorContext& c, const Class& k, const symbol_t& s) {
        return Reference::Local<IJEXObject>(Reference::Local<SpreadStyleTextObject>::make(c, k, s));
    });
    bindInteger(*cls, u"autoCase", STYLE_AUTOCASE, &SpreadStyle::autoCase, &SpreadStyle::setAutoCase);
    // No null case: the mode reads whether written or not, and null stores mode 0.
    cls->registerMemberProperty(
        sym(u"inputMode"), 1, [](IJEXObject* o) { return of(o).inputModeVariant(); },
        [](IJEXObject* o, Variant&& value) {
            SpreadStyleObject& self = of(o);
            if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(value.object()))
                self.setInputMode(pattern->getQRegExp());
            else if (value.isPrimitive() && value.getPrimitive().isString())
                self.setInputMode(QRegularExpression(value.toQString()));
            else
                self.setInputMode(InputMode(value.toPrimitive().toInteger()));
        },
        TypeInfo(), NodeType::Normal);
    bindString(*cls, u"placeHolder", STYLE_PLACEHOLDER, &SpreadStyle::placeHolder, &SpreadStyle::setPlaceHolder);
    bindInteger(*cls, u"displayStyle", STYLE_DISPLAYSTYLE, &SpreadStyle::displayStyle, &SpreadStyle::setDisplayStyle);
    bindString(*cls, u"mask", STYLE_MASK, &SpreadStyle::mask, &SpreadStyle::setMask);
    bindInteger(*cls, u"maxLength", STYLE_MAXLENGTH, &SpreadStyle::maxLength, &SpreadStyle::setMaxLength);
    bindBoolean(
        *cls, u"password", STYLE_PASSWORD, [](const SpreadStyle& s) -> bool { return s.password; },
        &SpreadStyle::setPassword);
    bindProperty(
        *cls, u"maximum", styleMask(STYLE_MAXIMUM),
        [](const SpreadStyleObject& self) { return Variant(self.style().maximum); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setMaximum(value.toPrimitive()); });
    bindProperty(
        *cls, u"minimum", styleMask(STYLE_MINIMUM),
        [](const SpreadStyleObject& self) { return Variant(self.style().minimum); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setMinimum(value.toPrimitive()); });
    bindInteger(*cls, u"orient", STYLE_ROTATION, &SpreadStyle::rotation, &SpreadStyle::setRotation);
    bindProperty(
        *cls, u"showSpin", styleMask(STYLE_SHOWSPIN),
        [](const SpreadStyleObject& self) { return Variant(Primitive::Boolean(self.style().showSpin)); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setShowSpin(value.toBoolean()); }, 3);
    bindProperty(
        *cls, u"overwrite", styleMask(STYLE_OVERWRITE),
        [](const SpreadStyleObject& self) { return Variant(Primitive::Boolean(self.style().overwrite)); },
        [](SpreadStyleObject& self, const Variant& value) { self.style().setOverwrite(value.toBoolean()); }, 8);
    return cls;
}

} // namespace jex::objects::spread
