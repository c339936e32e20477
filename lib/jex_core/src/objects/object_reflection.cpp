// Reflective members of the base script object: reading, writing and invoking members named at
// run time, change notices, propagation targets, per-object property variables, and the
// evaluation of script text with the object as "this".

#include <jex_core/objects/object.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/typeinfo.h>

#include <list>
#include <utility>

namespace jex::objects::core {

namespace {

symbol_t memberName(const Variant& name) { return symbol_t::fromString(name.toString()); }

const qname_t& evalSettingKey() {
    static const qname_t key = qname_t::fromString(string_t(u"security.class.object.eval"));
    return key;
}

// The class a property variable belongs to: a class object, or a class name as seen from the
// namespace of the executing source.
const Class& propertyVariableClass(ActorContext& context, const Variant& cls) {
    const builtin::ClassObject* classObject = nullptr;
    TypeEstimator::Estimate(
        context, Variant(cls), TypeInfo::ClassInstance(false),
        [&classObject](Variant&& fitted) { classObject = dynamic_cast<const builtin::ClassObject*>(fitted.object()); },
        TypeEstimator::Config::None);
    if (classObject)
        return classObject->targetClass();
    const string_t name =
        TypeEstimator::Estimate(context, Variant(cls), TypeInfo::String(false), TypeEstimator::Config::Cast).toString();
    return context.classManager().get(qname_t::fromString(name), context.engine().getSourceNamespace());
}

// The special-value key of (class, property, variable); a class given by a short name and by
// its full name gives the same key.
symbol_t propertyVariableKey(ActorContext& context, const std::vector<Variant>& args) {
    return builtin::SimpleObject::makeSpecialKeyForPropertyValue(propertyVariableClass(context, args[0]).name(),
                                                                 memberName(args[1]), memberName(args[2]));
}

} // namespace

// The lookups below are SimpleObject's own (special members first, no depth limit), so a
// derived class's override of property or method does not change what a name reaches.

Variant Object::fncGetProperty(std::vector<Variant>&& args) const {
    // Reading goes through the accessor, which only reads the object.
    return const_cast<Object*>(this)->SimpleObject::property(memberName(args[0]), -1).get();
}

Variant Object::fncSetProperty(std::vector<Variant>&& args) {
    SimpleObject::property(memberName(args[0]), -1).set(std::move(args[1]), false);
    return Variant();
}

Variant Object::fncInvokeMethod(std::vector<Variant>&& args) {
    const symbol_t name = memberName(args[0]);
    args.erase(args.begin());
    return SimpleObject::method(name, -1).invoke(std::move(args), false);
}

Variant Object::fncNotifyChange(std::vector<Variant>&& args) {
    notifyChange(memberName(args[0]));
    return Variant();
}

Variant Object::fncEnumPropagateTarget(std::vector<Variant>&&) {
    Reference::Local<ArrayObject> array = context().makeArrayObject().cast<ArrayObject>();
    JEX_ASSERT(array);
    std::list<LocalReference> targets;
    if (enumPropagateTarget(targets, false)) {
        std::int64_t index = 0;
        for (LocalReference& target : targets)
            array->setArrayElement(index++, Variant(std::move(target)));
    } else {
        array->setArrayElement(0, Variant(self()));
    }
    return Variant(std::move(array));
}

Variant Object::fncGetPropertyInternalVariable(std::vector<Variant>&& args) const {
    const symbol_t key = propertyVariableKey(context(), args);
    return getSpecialValue(key, args.size() > 3 ? std::move(args[3]) : Variant());
}

Variant Object::fncSetPropertyInternalVariable(std::vector<Variant>&& args) {
    const symbol_t key = propertyVariableKey(context(), args);
    setSpecialValue(key, std::move(args[3]));
    return Variant();
}

Variant Object::fncEval(std::vector<Variant>&& args) {
    // Script text from anywhere runs with this object's rights: only when the setting allows.
    if (!context().property().get(evalSettingKey(), Primitive()).toBoolean())
        throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();

    Engine& engine = context().engine();
    return engine.evaluate(engine.compileEvaluation(args[0].toQString()), Reference::Local<IJEXObject>(self()));
}

} // namespace jex::objects::core
