#include <jexrt/runtime/class_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

using objects::builtin::ClassObject;
using objects::builtin::FunctionObject;
using objects::builtin::MethodReference;

namespace {
bool isWildcard(const symbol_t& name) noexcept {
    return name.size() == 1 && name.str()[0] == u'*';
}
} // namespace

void ClassManager::addUsingClass(const qname_t& name, const symbol_t& alias) {
    if (isWildcard(name.name())) {
        if (!alias.empty())
            throw exceptions::SYS::ClassDefinition_AmbiguousAliasTarget(alias);
        for (const auto& [className, cls] : mClassMaster) {
            if (className.ns() == name.ns())
                addUsingClass(className, symbol_t());
        }
        useDeferredClasses(name.ns());
        return;
    }
    const Class& cls = get(name);
    const symbol_t& key = alias.empty() ? name.name() : alias;
    mUsingDeferredClasses.erase(key);
    ++mClassGeneration;
    const auto found = mUsingClasses.find(key);
    if (found != mUsingClasses.end() && found->second != &cls) {
        Log::d(LogType::Runtime, [&](QTextStream& s) { s << "using class " << cls.name() << " (override)"; });
        found->second = &cls;
        return;
    }
    Log::v(LogType::Runtime, [&](QTextStream& s) { s << "using class " << cls.name(); });
    mUsingClasses.emplace(key, &cls);
}

void ClassManager::addUsingFunction(const qname_t& name, const symbol_t& function) {
    // A waiting class gets its class object now.
    if (isDeferred(name))
        makeDeferred(name);
    ObjectManager& objects = context().objectManager();
    if (const auto clsInst = objects.findPermanentReference(PermanentReferenceType::ClassInstance, name)) {
        useStaticMethods(name, function, clsInst);
        return;
    }
    if (const auto nsInst = objects.findPermanentReference(PermanentReferenceType::NamespaceInstance, name)) {
        useNamespaceFunctions(name, function, nsInst);
        return;
    }
    throw exceptions::SYS::ClassAccess_ClassNotFound(name);
}

void ClassManager::useStaticMethods(const qname_t& name, const symbol_t& function,
                                    const Reference::Local<IJEXObject>& classObject) {
    const auto* clsInst = dynamic_cast<const ClassObject*>(classObject.get());
    JEX_ASSERT(clsInst);
    const Class& cls = clsInst->targetClass();
    const auto use = [&](const Method::Accessor& accr) {
        JEX_ASSERT(accr);
        useGlobalFunction(accr.spec().name(), MethodReference::create(context(), classObject, accr));
    };
    if (isWildcard(function)) {
        for (const auto& [methodName, accr] : cls.enumStaticMethods(false))
            use(accr);
        return;
    }
    const Method::Accessor accr = cls.findStaticMethod(function, -1);
    if (!accr)
        throw exceptions::SYS::MethodAccess_MethodNotFound(name, function);
    use(accr);
}

// A namespace's functions are its function-object children.
void ClassManager::useNamespaceFunctions(const qname_t& name, const symbol_t& function,
                                         const Reference::Local<IJEXObject>& nsInst) {
    if (!isWildcard(function)) {
        const auto child = nsInst->getChild(function);
        if (!dynamic_cast<const FunctionObject*>(child.get()))
            throw exceptions::SYS::MethodAccess_MethodNotFound(name, function);
        useGlobalFunction(child->name(), child);
        return;
    }
    // Collected first: registering may run code that changes the children.
    std::vector<Reference::Local<IJEXObject>> functions;
    nsInst->enumChildren(
        [&functions](Reference::Local<IJEXObject>&& child) {
            if (dynamic_cast<const FunctionObject*>(child.get()))
                functions.push_back(std::move(child));
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    for (const auto& fn : functions) {
        if (!fn->name().empty())
            useGlobalFunction(fn->name(), fn);
    }
}

// The newest declaration of a short function name replaces the older one.
void ClassManager::useGlobalFunction(const symbol_t& name, const Reference::Local<IJEXObject>& function) {
    ObjectManager& objects = context().objectManager();
    const qname_t key(namespace_t(), name);
    if (objects.findPermanentReference(PermanentReferenceType::GlobalFunction, key))
        objects.unregisterPermanentReference(PermanentReferenceType::GlobalFunction, key);
    objects.registerPermanentReference(PermanentReferenceType::GlobalFunction, key, function);
}

} // namespace jex
