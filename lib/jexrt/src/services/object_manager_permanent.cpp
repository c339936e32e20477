#include <jexrt/runtime/object_manager_impl.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex {

namespace {

void logPermanent(const char* what, const Handle::Id& handle, PermanentReferenceType kind, const qname_t& name) {
    Log::v(LogType::Ref, [&](QTextStream& s) {
        s << what << "[" << handle.id() << "]" << static_cast<std::int32_t>(kind) << ":'" << name
          << "'";
    });
}

} // namespace

void ObjectManager::Impl::registerPermanentReference(PermanentReferenceType kind, const qname_t& name,
                                                     const Reference::Local<IJEXObject>& object) {
    if (kind == PermanentReferenceType::ClassInstance)
        JEX_ASSERT(object && object->isClassInstance());
    PermanentMap& map = permanentMap(kind);
    JEX_ASSERT(!object.empty());
    if (map.find(name) != map.end()) {
        switch (kind) {
        case PermanentReferenceType::GlobalFunction:
            throw exceptions::SYS::ObjectAccess_DuplicatedGlobalFunctionName(name);
        case PermanentReferenceType::GlobalObject:
            throw exceptions::SYS::ObjectAccess_DuplicatedGlobalObjectName(name);
        default:
            Log::f(LogType::Runtime, [&](QTextStream& s) {
                s << "duplicated permanent reference caption '" << name << "'";
            });
        }
    }
    Reference::Strong<IJEXObject> strong(getPermanentHandle(), object.handleId());
    logPermanent("RegPerm - h", object.handleId(), kind, name);
    map.emplace(name, std::move(strong));
}

void ObjectManager::Impl::unregisterPermanentReference(PermanentReferenceType kind, const qname_t& name) {
    const auto kindIt = mPermanentReferences.find(kind);
    JEX_ASSERT(kindIt != mPermanentReferences.end());
    const auto it = kindIt->second.find(name);
    JEX_ASSERT(it != kindIt->second.end());
    logPermanent("UnregPerm - h", it->second.handleId(), kind, name);
    kindIt->second.erase(it);
}

Reference::Local<IJEXObject> ObjectManager::Impl::findPermanentReference(PermanentReferenceType kind,
                                                                         const qname_t& name) const {
    const auto kindIt = mPermanentReferences.find(kind);
    if (kindIt == mPermanentReferences.end())
        return {};
    const auto it = kindIt->second.find(name);
    if (it == kindIt->second.end())
        return {};
    return it->second.toLocal();
}

void ObjectManager::Impl::clearPermanentReferences() noexcept {
    mPermanentReferences.clear();
    // As unregistering one does: name sites hold global functions without a reference, and the
    // collection of the actor's end may take them next while hooks still run script code.
    mContext.nameCache().namesChanged();
}

void ObjectManager::registerPermanentReference(PermanentReferenceType kind, const qname_t& name,
                                               const Reference::Local<IJEXObject>& object) {
    typedImpl().registerPermanentReference(kind, name, object);
    // Global functions (also those a using-declaration brings in) answer names seen from any object.
    context().nameCache().namesChanged();
}
void ObjectManager::unregisterPermanentReference(PermanentReferenceType kind, const qname_t& name) {
    typedImpl().unregisterPermanentReference(kind, name);
    context().nameCache().namesChanged();
}
Reference::Local<IJEXObject> ObjectManager::findPermanentReference(PermanentReferenceType kind,
                                                                   const qname_t& name) const {
    return typedImpl().findPermanentReference(kind, name);
}
ObjectManager::PermanentMap& ObjectManager::getAllGlobalInstances() {
    return typedImpl().permanentMap(PermanentReferenceType::GlobalObject);
}
ObjectManager::PermanentMap& ObjectManager::getAllNamespaceInstances() {
    return typedImpl().permanentMap(PermanentReferenceType::NamespaceInstance);
}

} // namespace jex
