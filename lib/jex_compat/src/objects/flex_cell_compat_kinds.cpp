// The nine cell kinds: each declaration names its base kind, the constructor's parameter type
// and its own properties, all forwarded by name to the wrapped cell.

#include <jex_compat/objects/flex_cell_compat_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

struct OwnProperty {
    const char16_t* name;
    const char16_t* type;
    const char16_t* cellName;
};

struct Kind {
    const char16_t* name;
    const ClassSpec& (*base)();
    const char16_t* initSignature;
    std::vector<OwnProperty> properties;
};

qname_t kindName(const char16_t* name) {
    return qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::") + string_t(name));
}

ClassSpec kindSpec(const Kind& kind) {
    const ApiInfo api(5);
    std::vector<PropertySpec> properties;
    for (const OwnProperty& own : kind.properties)
        properties.emplace_back(api, symbol_t(string_t(own.name)), PropertyModifier::Readable | PropertyModifier::Writable,
                                TypeInfo::fromStringLiteral(own.type, std::char_traits<char16_t>::length(own.type)), Validator(), std::vector<CandidateInfo>());
    // The texts are literals, alive for the process.
    const SignatureText init{kind.initSignature, std::char_traits<char16_t>::length(kind.initSignature)};
    return ClassSpec(ApiInfo::hidden(5), kindName(kind.name), kind.base().name(), {},
                     ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {}, properties,
                     {MethodSpec(api, sym(u"<init>"), MethodModifier::None, init, MethodSpec::ParamCandidates())}, {},
                     symbol_t(), {});
}

template <class T>
std::unique_ptr<Class> kindClass(ActorContext& context, const Kind& kind) {
    std::unique_ptr<Class> cls = Class::make(
        context, T::spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, name));
        },
        {});
    for (const OwnProperty& own : kind.properties)
        FlexCellCompatObject::registerForwarded(*cls, symbol_t(string_t(own.name)), symbol_t(string_t(own.cellName)));
    // The base kind's "<init>" binds; the chain ends in the cell wrapper's.
    cls->registerMemberMethod(
        sym(u"<init>"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return o->superMethod(sym(u"<init>"), T::spec()).invoke(std::move(args), false);
        },
        NodeType::Normal);
    return cls;
}

constexpr const char16_t* kLabelParameter = u"void (JEX::Common::UI::FlexLabelCell cell)";

const Kind& header() {
    static const Kind kind{u"FlexHeaderCell", &FlexCellCompatObject::spec,
                           u"void (JEX::Common::UI::FlexHeaderCell cell)", {{u"Icon", u"int", u"icon"}}};
    return kind;
}
const Kind& groupHeader() {
    static const Kind kind{u"FlexGroupHeaderCell", &FlexHeaderCellCompatObject::spec,
                           u"void (JEX::Common::UI::FlexGroupHeaderCell cell)", {}};
    return kind;
}
const Kind& treeHeader() {
    static const Kind kind{u"FlexTreeHeaderCell", &FlexGroupHeaderCellCompatObject::spec,
                           u"void (JEX::Common::UI::FlexTreeHeaderCell cell)", {}};
    return kind;
}
const Kind& label() {
    static const Kind kind{u"FlexLabelCell", &FlexCellCompatObject::spec, kLabelParameter,
                           {{u"Icon", u"int", u"icon"}}};
    return kind;
}
const Kind& indentLabel() {
    static const Kind kind{u"FlexIndentLabelCell",
                           &FlexLabelCellCompatObject::spec,
                           u"void (JEX::Common::UI::FlexIndentLabelCell cell)",
                           {{u"Key", u"str", u"key"}, {u"ParentKey", u"str", u"parentKey"}, {u"Folding", u"bool", u"folding"}}};
    return kind;
}
const Kind& button() {
    static const Kind kind{u"FlexButtonCell", &FlexCellCompatObject::spec, kLabelParameter,
                           {{u"Active", u"bool", u"active"}}};
    return kind;
}
const Kind& checkButton() {
    static const Kind kind{u"FlexCheckButtonCell", &FlexCellCompatObject::spec, kLabelParameter,
                           {{u"Selected", u"bool", u"selected"}, {u"Active", u"bool", u"active"}}};
    return kind;
}
const Kind& textBox() {
    static const Kind kind{u"FlexTextBoxCell", &FlexCellCompatObject::spec, kLabelParameter,
                           {{u"Editable", u"bool", u"editable"}, {u"Copyable", u"bool", u"copyable"}}};
    return kind;
}
const Kind& listBox() {
    static const Kind kind{u"FlexListBoxCell", &FlexCellCompatObject::spec, kLabelParameter,
                           {{u"Active", u"bool", u"active"}}};
    return kind;
}

} // namespace

#define JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(Cls, kind)                                                    \
    Cls::~Cls() = default;                                                                              \
    const ClassSpec& Cls::spec() {                                                                      \
        static const ClassSpec spec = kindSpec(kind());                                                 \
        return spec;                                                                                    \
    }                                                                                                   \
    std::unique_ptr<Class> Cls::makeClass(ActorContext& context) { return kindClass<Cls>(context, kind()); }

JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexHeaderCellCompatObject, header)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexGroupHeaderCellCompatObject, groupHeader)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexTreeHeaderCellCompatObject, treeHeader)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexLabelCellCompatObject, label)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexIndentLabelCellCompatObject, indentLabel)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexButtonCellCompatObject, button)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexCheckButtonCellCompatObject, checkButton)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexTextBoxCellCompatObject, textBox)
JEX_COMPAT_FLEX_CELL_KIND_MEMBERS(FlexListBoxCellCompatObject, listBox)

#undef JEX_COMPAT_FLEX_CELL_KIND_MEMBERS

} // namespace jex::objects::compatible
