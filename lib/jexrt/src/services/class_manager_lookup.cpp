#include <jexrt/runtime/class_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex {

const Class* ClassManager::find(const qname_t& name) const {
    const auto it = mClassMaster.find(name);
    if (it != mClassMaster.end())
        return it->second.get();
    return mDeferredClasses.empty() ? nullptr : makeDeferred(name);
}

// Searching x::C from a::b tries a::b::x::C, a::x::C, x::C; only a bare C falls back to the
// using-declarations, so a class reached through the namespaces always wins.
const Class* ClassManager::find(const qname_t& name, const namespace_t& from) const {
    for (std::size_t kept = from.size() + 1; kept-- > 0;) {
        if (const qname_t* key = mClassIndex.find({&from, kept, &name.ns(), &name.name()})) {
            const auto built = mClassMaster.find(*key);
            return built != mClassMaster.end() ? built->second.get() : makeDeferred(qname_t(*key));
        }
    }
    if (!name.ns().empty())
        return nullptr;
    const auto used = mUsingClasses.find(name.name());
    if (used != mUsingClasses.end())
        return used->second;
    return mUsingDeferredClasses.empty() ? nullptr : makeUsedDeferred(name.name());
}

const Class* ClassManager::find(const ClassSpec& spec) const {
    const auto it = mClassesBySpec.find(&spec);
    if (it != mClassesBySpec.end())
        return it->second;
    const auto waiting = mDeferredClasses.find(spec.name());
    if (waiting == mDeferredClasses.end())
        return nullptr;
    // An indexed class has no declaration to compare yet: its library brings the one it is built from.
    if (!waiting->second.spec) {
        const Class* built = makeDeferred(spec.name());
        return built && &built->spec() == &spec ? built : nullptr;
    }
    return waiting->second.spec == &spec ? makeDeferred(spec.name()) : nullptr;
}

const Class& ClassManager::get(const qname_t& name) const {
    if (const Class* cls = find(name))
        return *cls;
    throw exceptions::SYS::ClassAccess_ClassNotFound(name);
}

const Class& ClassManager::get(const qname_t& name, const namespace_t& from) const {
    if (const Class* cls = find(name, from))
        return *cls;
    throw exceptions::SYS::ClassAccess_ClassNotFound(name);
}

const Class& ClassManager::get(const ClassSpec& spec) const {
    if (const Class* cls = find(spec))
        return *cls;
    throw exceptions::SYS::ClassAccess_ClassNotFound(spec.name());
}

} // namespace jex
