// The indexed-property holder of the spreadsheet control.

#include <jex_compat/objects/sspread_prop_object.h>
#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_number_values.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

namespace {

using core::sym;

// The control's accessors of each indexed property, the index first.
struct IndexedAccessors {
    const char16_t* name;
    std::int64_t (*get)(SSpreadBaseObject&, std::int64_t);
    void (*set)(SSpreadBaseObject&, std::int64_t, const Variant&);
};

template <std::int64_t (SSpreadBaseObject::*Get)(std::int64_t), void (SSpreadBaseObject::*Set)(std::int64_t, std::int64_t)>
constexpr IndexedAccessors sized(const char16_t* name) {
    return {name, [](SSpreadBaseObject& s, std::int64_t i) { return (s.*Get)(i); },
            [](SSpreadBaseObject& s, std::int64_t i, const Variant& v) { (s.*Set)(i, v.toInteger()); }};
}

const IndexedAccessors* indexedAccessors(const symbol_t& name) {
    using S = SSpreadBaseObject;
    static const IndexedAccessors table[] = {
        sized<&S::getColWidth, &S::setColWidth>(u"ColWidth"),
        sized<&S::getRowHeight, &S::setRowHeight>(u"RowHeight"),
        // The check-box pictures read as null: no getter.
        {u"TypeCheckPicture", nullptr,
         [](S& s, std::int64_t i, const Variant& v) { s.setCellTypeProp(13, v, std::int32_t(i)); }},
        {u"SortKey", [](S& s, std::int64_t i) -> std::int64_t { return s.getSortKey(i); },
         [](S& s, std::int64_t i, const Variant& v) { s.setSortKey(i, std::int32_t(v.toInteger())); }},
        {u"SortKeyOrder", [](S& s, std::int64_t i) { return s.getSortKeyOrder(i); },
         [](S& s, std::int64_t i, const Variant& v) { s.setSortKeyOrder(i, v.toInteger()); }},
        sized<&S::getColUserSortIndicator, &S::setColUserSortIndicator>(u"ColUserSortIndicator"),
        sized<&S::getMaxTextColWidth, &S::setMaxTextColWidth>(u"MaxTextColWidth"),
        sized<&S::getMaxTextRowHeight, &S::setMaxTextRowHeight>(u"MaxTextRowHeight"),
    };
    for (const IndexedAccessors& a : table)
        if (symbol_t(string_t(a.name)) == name)
            return &a;
    return nullptr;
}

SSpreadPropObject& holderOf(IJEXObject* o) {
    return *static_cast<SSpreadPropObject*>(o);
}

} // namespace

SSpreadPropObject::SSpreadPropObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                     Reference::Local<IJEXObject>&& spread, const symbol_t& property,
                                     std::int64_t index)
    : SimpleObject(context, cls, name), mPropertyName(property), mIndex(index) {
    mSpread.assign(handleId(), spread.handleId());
    spread = Reference::Local<IJEXObject>();
}

SSpreadPropObject::~SSpreadPropObject() = default;

const ClassSpec& SSpreadPropObject::spec() {
    static const ClassSpec spec(ApiInfo::hidden(8),
                                qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension5::_SSpreadProp")),
                                qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect, {},
                                {}, {},
                                {core::declareProperty(ApiInfo(8), u"value",
                                                       PropertyModifier::Readable | PropertyModifier::Writable,
                                                       u"_prim")},
                                {}, {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> SSpreadPropObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        sym(u"value"), 8, [](IJEXObject* o) { return holderOf(o).value(); },
        [](IJEXObject* o, Variant&& v) { holderOf(o).setValue(v); }, TypeInfo::Unspecified(), NodeType::Normal, -1);
    return cls;
}

Reference::Local<IJEXObject> SSpreadPropObject::make(ActorContext& context, const Reference::Local<IJEXObject>& spread,
                                                     const symbol_t& property, std::int64_t index) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    Reference::Local<IJEXObject> control = spread;
    return Reference::Local<IJEXObject>(
        Reference::Local<SSpreadPropObject>::make(context, cls, symbol_t(), std::move(control), property, index));
}

Variant SSpreadPropObject::value() const {
    const Reference::Local<SSpreadBaseObject> spread = mSpread.toLocal().cast<SSpreadBaseObject>();
    const IndexedAccessors* a = indexedAccessors(mPropertyName);
    if (!spread || !a)
        return Variant();
    if (!a->get)
        return Variant(Primitive::Null());
    return Variant(Primitive::Integer(a->get(*spread, mIndex)));
}

void SSpreadPropObject::setValue(const Variant& value) {
    const Reference::Local<SSpreadBaseObject> spread = mSpread.toLocal().cast<SSpreadBaseObject>();
    const IndexedAccessors* a = indexedAccessors(mPropertyName);
    if (!spread || !a)
        return;
    // Every holder but the pictures' holds a number: a text that is no number is refused, never
    // taken for 0 (a width of 0 would hide the column).
    if (a->get && spreadNoNumber(value, false)) {
        const QString member = mPropertyName.str().q_str();
        spread->warning_setprop(reinterpret_cast<const char16_t*>(member.utf16()), spreadRefusedText(value),
                                string_t(QStringLiteral("(%1)").arg(mIndex)));
        return;
    }
    a->set(*spread, mIndex, value);
}

} // namespace jex::objects::compatible
