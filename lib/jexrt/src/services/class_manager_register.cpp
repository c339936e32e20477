#include <jexrt/runtime/class_manager.h>

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

using objects::builtin::ClassObject;

std::unordered_set<qname_t>& ClassManager::sValidatedClasses() {
    static std::unordered_set<qname_t> validated;
    return validated;
}

std::mutex& ClassManager::sValidatedClassesMutex() {
    static std::mutex mutex;
    return mutex;
}

// A class library's declaration is the same in every actor: validated once per process. A
// script's class is checked every time, since each actor may compile a different text.
void ClassManager::validateOnce(const Class& cls) const {
    std::lock_guard<std::mutex> lock(sValidatedClassesMutex());
    if (flagged(cls.features() & ClassFeature::ScriptDefined)) {
        cls.validate();
        return;
    }
    auto& validated = sValidatedClasses();
    if (validated.find(cls.name()) != validated.end())
        return;
    cls.validate();
    validated.insert(cls.name());
}

const Class& ClassManager::registerClass(std::unique_ptr<Class>&& cls, bool attach) {
    JEX_ASSERT(cls);
    const qname_t& fullName = cls->name();
    JEX_ASSERT(mClassMaster.find(fullName) == mClassMaster.end());
    JEX_ASSERT(mDeferredClasses.find(fullName) == mDeferredClasses.end());
    cls->freeze();
    validateOnce(*cls);

    // "__builtin::__Class" is the class of every class object, its own included.
    const bool isClassOfClasses = fullName == ClassObject::spec().name();
    const Class& meta = isClassOfClasses ? *cls : get(ClassObject::spec().name());
    const Reference::Local<IJEXObject> classObject = Reference::Local<ClassObject>::make(context(), meta, *cls);

    Log::v(LogType::Runtime, [&](QTextStream& s) {
        s << "register class " << fullName;
        if (cls->spec().apiInfo().isHidden())
            s << " (hidden)";
    });

    const Class& registered = *cls;
    const auto entry = mClassMaster.emplace(fullName, std::move(cls)).first;
    mClassIndex.insert(entry->first);
    ++mClassGeneration;
    mClassesBySpec.emplace(&registered.spec(), &registered);
    context().objectManager().registerPermanentReference(PermanentReferenceType::ClassInstance, entry->first,
                                                         classObject);
    if (attach)
        attachToNamespace(registered, classObject);
    return registered;
}

void ClassManager::attachToNamespace(const Class& cls, const Reference::Local<IJEXObject>& classObject) {
    const namespace_t& ns = cls.name().ns();
    // The global namespace has no instance object to hold its classes.
    if (ns.empty())
        return;
    Reference::Local<IJEXObject> nsInst = findNamespaceInstance(ns);
    if (!nsInst) {
        registerNamespace(ns);
        nsInst = findNamespaceInstance(ns);
    }
    JEX_ASSERT(nsInst);
    nsInst->appendChild(classObject, cls.simpleName(), Handle::Id());
}

} // namespace jex
