#include <jexrt/runtime/class_manager.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>

#include <jexrt/exceptions/sys_errors.h>

namespace jex {

void ClassManager::registerNamespace(const namespace_t& ns) {
    registerNamespace(ns, qname_t::fromStringLiteral(u"__builtin::__Object", 19), false, false);
}

void ClassManager::registerNamespace(const namespace_t& ns, const qname_t& instanceClass, bool attachClasses,
                                     bool allowExisting) {
    JEX_ASSERT_X(!ns.empty(), "the global namespace has no instance");
    if (findNamespaceInstance(ns)) {
        if (allowExisting)
            return;
        throw exceptions::SYS::NamespaceDefinition_DuplicatedNamespace(ns);
    }
    const namespace_t parent = ns.parent();
    if (!parent.empty())
        registerNamespace(parent, instanceClass, false, true);

    const Reference::Local<IJEXObject> instance = get(instanceClass).instantiation({}, ns.last(), symbol_t(), false);
    JEX_ASSERT(instance);
    instance->_setNamespaceInstance(ns);
    // A namespace keeps what is declared in it: scripts must not empty it.
    if (auto* simple = dynamic_cast<objects::builtin::SimpleObject*>(instance.get())) {
        for (const char16_t* name : {u"clear", u"clearChild", u"delete", u"deleteChild"})
            simple->hideMethod(symbol_t(string_t(name)));
    }
    if (!parent.empty()) {
        const Reference::Local<IJEXObject> parentNsInst = findNamespaceInstance(parent);
        JEX_ASSERT(parentNsInst);
        parentNsInst->appendChild(instance, ns.last(), Handle::Id());
    }

    const qname_t& key = *mNamespaceKeys.insert(ns.to_qname()).first;
    context().objectManager().registerPermanentReference(PermanentReferenceType::NamespaceInstance, key, instance);
    mNamespaceIndex.insert(key);

    if (!attachClasses)
        return;
    ObjectManager& objects = context().objectManager();
    for (const auto& [name, cls] : mClassMaster) {
        if (name.ns() != ns)
            continue;
        const Reference::Local<IJEXObject> clsInst =
            objects.findPermanentReference(PermanentReferenceType::ClassInstance, name);
        JEX_ASSERT(clsInst);
        instance->appendChild(clsInst, cls->simpleName(), Handle::Id());
    }
}

Reference::Local<IJEXObject> ClassManager::findNamespaceInstance(const namespace_t& ns) const {
    if (ns.empty())
        return {};
    const qname_t* key = mNamespaceIndex.find({&ns, ns.size() - 1, nullptr, &ns.last()});
    if (!key)
        return {};
    return context().objectManager().findPermanentReference(PermanentReferenceType::NamespaceInstance, *key);
}

Reference::Local<IJEXObject> ClassManager::findNamespaceInstance(const namespace_t& ns, const namespace_t& from) const {
    for (std::size_t kept = from.size() + 1; kept-- > 0;) {
        const qname_t* key = mNamespaceIndex.find({&from, kept, &ns, nullptr});
        if (!key)
            continue;
        if (auto instance =
                context().objectManager().findPermanentReference(PermanentReferenceType::NamespaceInstance, *key))
            return instance;
    }
    return {};
}

} // namespace jex
