// Binding declared members to the functions of a class library, before the class is frozen.

#include <jexrt/runtime/class.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

namespace {

// The member form of a static method: the callee gets the class's actor context.
template <class Callee>
Method::Invoker staticInvoker(Callee callee, ActorContext* context) {
    return [callee = std::move(callee), context](IJEXObject* target, std::vector<Variant>&& arguments) {
        JEX_ASSERT(target == nullptr);
        return callee(*context, std::move(arguments));
    };
}

// The invoker that holds a function in the direct form; empty for no function, which
// Method::Make refuses as it refuses any empty invoker.
Method::Invoker directInvoker(Method::Direct::Function function, ActorContext* context) {
    return function ? Method::Invoker(Method::Direct{function, context}) : Method::Invoker();
}

[[noreturn]] void memberFatal(const char* before, const Class& cls, const symbol_t& name, const char* after) {
    Log::f(LogType::ClsLib, [&](QTextStream& s) {
        s << before << cls.name().str() << '.' << name.str() << after;
    });
}

// Registration is skipped for members newer than the actor's API (first test) or not
// available at the version the library names (second test).
bool tooNew(const ActorContext& context, ApiVersion since) {
    return since != ApiVersion::undefined && context.apiVersion() < since;
}
bool notReadyAt(const SpecBase& spec, ApiVersion since) {
    return since != ApiVersion::undefined && !spec.apiInfo().isReady(ApiSet::All, since, PlatformInfo::platform());
}

// The declaration a registration binds: null when the member is too new for the actor or not
// ready at that version; an undeclared name is a defect of the class library.
template <typename Spec>
const Spec* registrableSpec(const Class& cls, const ActorContext& context,
                            const std::unordered_map<symbol_t, const Spec*>& specs, const symbol_t& name,
                            ApiVersion since, const char* kind) {
    if (tooNew(context, since))
        return nullptr;
    const auto found = specs.find(name);
    if (found == specs.end())
        memberFatal(kind, cls, name, "' is not found");
    return notReadyAt(*found->second, since) ? nullptr : found->second;
}

} // namespace

void Class::registerMethod(Table<std::unique_ptr<Method>>& own, const Table<const MethodSpec*>& specs,
                           const symbol_t& name, ApiVersion since, Method::Invoker&& invoker, std::int64_t depth) {
    JEX_ASSERT(!mFreezed);
    const MethodSpec* const declared = registrableSpec(*this, *mContext, specs, name, since, "Object : method '");
    if (!declared)
        return;
    const MethodSpec& spec = *declared;
    std::unique_ptr<Method> method = Method::Make(*this, spec, depth == -1 ? mDepth : depth, std::move(invoker));
    if (!own.emplace(spec.name(), std::move(method)).second)
        memberFatal("Object : duplicated method definition '", *this, spec.name(), "'.");
}

void Class::registerProperty(Table<std::unique_ptr<Property>>& own, const Table<const PropertySpec*>& specs,
                             const symbol_t& name, ApiVersion since, Property::Getter&& getter,
                             Property::Setter&& setter, const TypeInfo* type, std::int64_t depth,
                             const Property::PlainValue& plain) {
    JEX_ASSERT(!mFreezed);
    const PropertySpec* const declared = registrableSpec(*this, *mContext, specs, name, since, "Object : property '");
    if (!declared)
        return;
    const PropertySpec& spec = *declared;
    if (type && !type->isUnspecified() && *type != spec.type()) {
        Log::f(LogType::ClsLib, [&](QTextStream& s) {
            s << QStringLiteral("メンバプロパティ 型情報不一致 : ") << QStringLiteral("名前='") << this->name().str()
              << '.' << spec.name().str() << QStringLiteral("'', 要求='") << spec.type().toSignature()
              << QStringLiteral("', 実体='") << type->toSignature() << '\'';
        });
    }
    std::unique_ptr<Property> property =
        Property::Make(*this, spec, depth == -1 ? mDepth : depth, std::move(getter), std::move(setter), plain);
    if (!own.emplace(spec.name(), std::move(property)).second)
        memberFatal("Object : duplicated property definition '", *this, spec.name(), "'.");
}

void Class::registerMemberMethod(const symbol_t& name, ApiVersion since, Method::Invoker invoker, NodeType nodeType,
                                 std::int64_t depth) {
    const std::size_t variant = variantOf(nodeType);
    registerMethod(mOwn.memberMethods[variant], mSpecTables.memberMethods[variant], name, since, std::move(invoker),
                   depth);
}

void Class::registerMemberMethod(const symbol_t& name, ApiVersion since, Method::Direct::Function function,
                                 NodeType nodeType, std::int64_t depth) {
    registerMemberMethod(name, since, directInvoker(function, mContext), nodeType, depth);
}

void Class::registerMemberProperty(const symbol_t& name, ApiVersion since, Property::Getter getter,
                                   Property::Setter setter, const TypeInfo& type, NodeType nodeType,
                                   std::int64_t depth, const Property::PlainValue& plain) {
    const std::size_t variant = variantOf(nodeType);
    registerProperty(mOwn.memberProperties[variant], mSpecTables.memberProperties[variant], name, since,
                     std::move(getter), std::move(setter), &type, depth, plain);
}

// Static members are called through the same member form; their wrappers hand over the
// class's actor context instead of an object.
void Class::registerStaticMethod(const symbol_t& name, ApiVersion since, StaticInvoker invoker, std::int64_t depth) {
    using Function = Variant (*)(ActorContext&, std::vector<Variant>&&);
    Method::Invoker wrapped;
    // A plain function (as class libraries register) is held by itself, inside the member's
    // invoker, instead of in a second std::function on the heap.
    if (const Function* plain = invoker.target<Function>())
        wrapped = staticInvoker(*plain, mContext);
    else if (invoker)
        wrapped = staticInvoker(std::move(invoker), mContext);
    registerMethod(mOwn.staticMethods, mSpecTables.staticMethods, name, since, std::move(wrapped), depth);
}

void Class::registerStaticMethod(const symbol_t& name, ApiVersion since, Method::Direct::Function function,
                                 std::int64_t depth) {
    registerMethod(mOwn.staticMethods, mSpecTables.staticMethods, name, since,
                   directInvoker(function, mContext), depth);
}

void Class::registerStaticMethodInMemberForm(const symbol_t& name, ApiVersion since, Method::Invoker invoker,
                                             std::int64_t depth) {
    registerMethod(mOwn.staticMethods, mSpecTables.staticMethods, name, since, std::move(invoker), depth);
}

void Class::registerStaticProperty(const symbol_t& name, ApiVersion since, StaticGetter getter, StaticSetter setter,
                                   std::int64_t depth, const Property::PlainValue& plain) {
    Property::Getter wrappedGetter;
    Property::Setter wrappedSetter;
    if (getter) {
        wrappedGetter = [getter = std::move(getter), context = mContext](IJEXObject* target) {
            JEX_ASSERT(target == nullptr);
            return getter(*context);
        };
    }
    if (setter) {
        wrappedSetter = [setter = std::move(setter), context = mContext](IJEXObject* target, Variant&& value) {
            JEX_ASSERT(target == nullptr);
            setter(*context, std::move(value));
        };
    }
    registerProperty(mOwn.staticProperties, mSpecTables.staticProperties, name, since, std::move(wrappedGetter),
                     std::move(wrappedSetter), nullptr, depth, plain);
}

} // namespace jex
