// The indexed-property holder of the spreadsheet control.

#include <jex_compat/objects/sspread_prop_object.h>
#include <jex_compat/objects/sspread_base_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

namespace {

using core::sym;

// The indexed properties the control serves; the others are not built yet.
bool spreadIndexedBuilt(const symbol_t& name) {
    return name == symbol_t(string_t(u"TypeCheckPicture")) || name == symbol_t(string_t(u"SortKey")) ||
           name == symbol_t(string_t(u"SortKeyOrder"));
}

bool spreadIndexed(const symbol_t& name) {
    for (const char16_t* p : {u"ColWidth", u"RowHeight", u"TypeCheckPicture", u"SortKey", u"SortKeyOrder",
                              u"ColUserSortIndicator", u"MaxTextColWidth", u"MaxTextRowHeight"})
        if (symbol_t(string_t(p)) == name)
            return true;
    return false;
}

[[noreturn]] void spreadIndexedNotImplemented(const symbol_t& name) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(QStringLiteral("SSpreadBase.") + name.str().q_str()));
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
    if (!spread || !spreadIndexed(mPropertyName))
        return Variant();
    if (!spreadIndexedBuilt(mPropertyName))
        spreadIndexedNotImplemented(mPropertyName);
    if (mPropertyName == sym(u"SortKey"))
        return Variant(Primitive::Integer(spread->getSortKey(mIndex)));
    if (mPropertyName == sym(u"SortKeyOrder"))
        return Variant(Primitive::Integer(spread->getSortKeyOrder(mIndex)));
    // The check-box pictures read as null.
    return Variant(Primitive::Null());
}

void SSpreadPropObject::setValue(const Variant& value) {
    const Reference::Local<SSpreadBaseObject> spread = mSpread.toLocal().cast<SSpreadBaseObject>();
    if (!spread || !spreadIndexed(mPropertyName))
        return;
    if (!spreadIndexedBuilt(mPropertyName))
        spreadIndexedNotImplemented(mPropertyName);
    if (mPropertyName == sym(u"SortKey"))
        spread->setSortKey(mIndex, std::int32_t(value.toInteger()));
    else if (mPropertyName == sym(u"SortKeyOrder"))
        spread->setSortKeyOrder(mIndex, value.toInteger());
    else
        spread->setCellTypeProp(13, value, std::int32_t(mIndex));
}

} // namespace jex::objects::compatible
