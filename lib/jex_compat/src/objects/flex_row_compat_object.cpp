#include <jex_compat/objects/flex_row_compat_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>

#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

FlexRowCompatObject& rowOf(IJEXObject* o) {
    return *static_cast<FlexRowCompatObject*>(o);
}

// The wrapper class for each jex_ui cell class; a class derived from one of them matches none.
const std::vector<std::pair<qname_t, qname_t>>& wrapperClasses() {
    static const std::vector<std::pair<qname_t, qname_t>> table = [] {
        const std::pair<const char16_t*, const char16_t*> names[] = {
            {u"FlexCell", u"FlexCell"},
            {u"FlexHeaderCell", u"FlexHeaderCell"},
            {u"FlexGroupHeaderCell", u"FlexGroupHeaderCell"},
            {u"FlexTreeHeaderCell", u"FlexTreeHeaderCell"},
            {u"FlexLabelCell", u"FlexLabelCell"},
            {u"FlexIndentLabelCell", u"FlexIndentLabelCell"},
            {u"FlexButtonCell", u"FlexButtonCell"},
            {u"FlexCheckBoxCell", u"FlexCheckButtonCell"},
            {u"FlexTextBoxCell", u"FlexTextBoxCell"},
            {u"FlexListBoxCell", u"FlexListBoxCell"},
        };
        std::vector<std::pair<qname_t, qname_t>> made;
        for (const auto& [cell, wrapper] : names)
            made.emplace_back(qname_t::fromString(string_t(u"JEX::Common::UI::") + string_t(cell)),
                              qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::") + string_t(wrapper)));
        return made;
    }();
    return table;
}

// The argument's object as a `T`, or empty.
template <class T>
Reference::Local<T> objectAs(ActorContext& context, const std::vector<Variant>& args) {
    if (args.empty())
        return {};
    const Reference::Local<IJEXObject> object = args[0].toReference(context, TypeInfo::Any());
    return dynamic_cast<T*>(object.get()) ? Reference::Local<T>(object->handleId()) : Reference::Local<T>();
}

} // namespace

FlexRowCompatObject::FlexRowCompatObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

FlexRowCompatObject::~FlexRowCompatObject() = default;

const ClassSpec& FlexRowCompatObject::spec() {
    using core::declareMethod;
    using core::declareProperty;
    using core::signature;
    const ApiInfo api(5);
    constexpr PropertyModifier kRead = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::FlexRow")),
        core::Object::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {},
        {declareProperty(api, u"Position", kRead, u"int"), declareProperty(api, u"End", kRead, u"bool"),
         declareProperty(api, u"InvalidState", kRead, u"bool")},
        {declareMethod(api, u"<init>", MethodModifier::None, signature(u"void (JEX::Common::UI::FlexRow row)")),
         declareMethod(api, u"MoveNext", MethodModifier::None, signature(u"bool ()")),
         declareMethod(api, u"MovePrev", MethodModifier::None, signature(u"bool ()")),
         declareMethod(api, u"GetColumn", MethodModifier::None,
                       signature(u"JEX::Compatible::V51::Extension4::FlexCell? (int col)")),
         declareMethod(api, u"GetHeaderColumn", MethodModifier::None,
                       signature(u"JEX::Compatible::V51::Extension4::FlexCell? (int col)"))},
        {}, sym(u"Position"), {});
    return spec;
}

std::unique_ptr<Class> FlexRowCompatObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexRowCompatObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"Position"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Integer(rowOf(o).rowProperty(sym(u"position")).toInteger())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"End"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(rowOf(o).rowProperty(sym(u"end")).toBoolean())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"InvalidState"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(!rowOf(o).rowProperty(sym(u"isValid")).toBoolean())); },
        {}, TypeInfo::Boolean(false), N);
    using Member = Variant (FlexRowCompatObject::*)(Args&&);
    const std::pair<const char16_t*, Member> methods[] = {
        {u"<init>", &FlexRowCompatObject::constructor},
        {u"MoveNext", &FlexRowCompatObject::fncMoveNext},
        {u"MovePrev", &FlexRowCompatObject::fncMovePrev},
        {u"GetColumn", &FlexRowCompatObject::fncGetColumn},
        {u"GetHeaderColumn", &FlexRowCompatObject::fncGetHeaderColumn},
    };
    for (const auto& [name, member] : methods)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 5,
            [member = member](IJEXObject* o, Args&& args) { return (rowOf(o).*member)(std::move(args)); }, N);
    return cls;
}

Variant FlexRowCompatObject::constructor(Args&& args) {
    const Reference::Local<ui::FlexRowObject> row = objectAs<ui::FlexRowObject>(context(), args);
    mRow.assign(handleId(), row ? row->handleId() : Handle::Id());
    if (!row)
        throw exceptions::SYS::MethodAccess_InvalidArgs(cls().name(), sym(u"<init>"));
    std::vector<std::pair<Reference::Local<IJEXObject>, symbol_t>> wrappers;
    row->enumChildren(
        [&](LocalReference&& child) {
            if (!dynamic_cast<ui::FlexCellObject*>(child.get()))
                return;
            const Reference::Local<ui::FlexCellObject> cellChild(child->handleId());
            if (Reference::Local<IJEXObject> wrapper = createCell(cellChild))
                wrappers.emplace_back(std::move(wrapper), child->name());
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    // Appended after the walk: the row's children are not changed while they are visited.
    for (auto& [wrapper, name] : wrappers)
        appendChild(wrapper, name, Handle::Id());
    return Variant();
}

Reference::Local<IJEXObject> FlexRowCompatObject::createCell(const Reference::Local<ui::FlexCellObject>& cell) {
    if (!cell)
        return {};
    const qname_t& cellClass = cell->cls().name();
    for (const auto& [cellName, wrapperName] : wrapperClasses()) {
        if (cellName != cellClass)
            continue;
        std::vector<Variant> args;
        args.emplace_back(Reference::Local<IJEXObject>(cell->handleId()));
        return context().classManager().get(wrapperName).instantiation(std::move(args), symbol_t(), symbol_t(), false);
    }
    return {};
}

void FlexRowCompatObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& wrapper = static_cast<FlexRowCompatObject&>(clone);
    const Reference::Local<ui::FlexRowObject> row = mRow.toLocal();
    wrapper.mRow.assign(wrapper.handleId(), row ? row->handleId() : Handle::Id());
}

Reference::Local<ui::FlexRowObject> FlexRowCompatObject::boundRow() const {
    Reference::Local<ui::FlexRowObject> row = mRow.toLocal();
    if (!row)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    return row;
}

Variant FlexRowCompatObject::rowProperty(const symbol_t& name) const {
    return boundRow()->property(name, -1).get();
}

Variant FlexRowCompatObject::invokeRow(const symbol_t& name, Args&& args) const {
    return boundRow()->method(name, -1).invoke(std::move(args), false);
}

Variant FlexRowCompatObject::fncMoveNext(Args&&) {
    return invokeRow(sym(u"moveNext"), {});
}

Variant FlexRowCompatObject::fncMovePrev(Args&&) {
    return invokeRow(sym(u"movePrev"), {});
}

Variant FlexRowCompatObject::columnWrapper(const symbol_t& rowMethod, Args&& args) {
    Args column;
    column.emplace_back(Primitive::Integer(args.empty() ? 0 : args[0].toInteger()));
    const Variant found = invokeRow(rowMethod, std::move(column));
    const Reference::Local<IJEXObject> wrapper = createCell(objectAs<ui::FlexCellObject>(context(), {found}));
    return wrapper ? Variant(wrapper) : Variant(Primitive::Null());
}

Variant FlexRowCompatObject::fncGetColumn(Args&& args) {
    return columnWrapper(sym(u"getColumn"), std::move(args));
}

Variant FlexRowCompatObject::fncGetHeaderColumn(Args&& args) {
    return columnWrapper(sym(u"getHeaderColumn"), std::move(args));
}

} // namespace jex::objects::compatible
