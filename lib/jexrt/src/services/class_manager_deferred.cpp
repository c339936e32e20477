// Library classes built on their first use: offered by name and declaration, made (with the
// library behind them) only when a lookup or an enumeration reaches them.

#include <jexrt/runtime/class_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>
#include <exception>
#include <utility>

namespace jex {

namespace {

// Building a class (or opening a library) makes its objects: while the actor refuses new
// objects (a core dump reads it) it fails before it has taken anything out of its lists, so
// that the class is built at its next use.
void refuseWhileNoNewObjects(const ActorContext& context) {
    if (context.referenceManager().refusesNewObjects())
        throw NewObjectRefused();
}

} // namespace

void ClassManager::registerDeferredClass(const ClassSpec& spec, ClassLoad load) {
    offerDeferred(spec.name(), DeferredClass{&spec, std::move(load), qname_t(), string_t()});
}

void ClassManager::registerDeferredClass(const qname_t& name, const qname_t& super, ClassLoad load) {
    offerDeferred(name, DeferredClass{nullptr, std::move(load), super, string_t()});
}

void ClassManager::registerIndexedClass(const qname_t& name, const qname_t& super, const string_t& library,
                                        ClassLoad load) {
    offerDeferred(name, DeferredClass{nullptr, std::move(load), super, library});
}

void ClassManager::offerDeferred(const qname_t& name, DeferredClass&& waiting) {
    // A library imported again offers its classes again: the error that making one again
    // gives, whether the first offer was built meanwhile or still waits.
    if (mClassMaster.count(name) != 0 || mDeferredClasses.count(name) != 0)
        throw exceptions::SYS::ClassDefinition_DuplicatedClassName(name);
    const auto entry = mDeferredClasses.emplace(name, std::move(waiting));
    mClassIndex.insert(entry.first->first);
    ++mClassGeneration;
    Log::v(LogType::Runtime, [&](QTextStream& s) { s << "register class " << name << " (on first use)"; });
    // As registerClass does when it attaches the class.
    if (!name.ns().empty() && !findNamespaceInstance(name.ns()))
        registerNamespace(name.ns());
}

void ClassManager::registerWaitingExtras(const string_t& library, std::function<void(ActorContext&)> open) {
    mWaitingExtras.emplace_back(library, std::move(open));
}

bool ClassManager::openWaitingExtras() {
    if (mWaitingExtras.empty())
        return false;
    refuseWhileNoNewObjects(context());
    // Out of the list first: each opening drops its library's entries, and may name others.
    const auto waiting = std::exchange(mWaitingExtras, {});
    for (const auto& entry : waiting) {
        Log::d(LogType::Runtime,
               [&entry](QTextStream& s) { s << "opening " << entry.first << " for a name found nowhere"; });
        entry.second(context());
    }
    return true;
}

void ClassManager::dropIndexedClasses(const string_t& library) {
    mWaitingExtras.erase(std::remove_if(mWaitingExtras.begin(), mWaitingExtras.end(),
                                        [&library](const auto& waiting) { return waiting.first == library; }),
                         mWaitingExtras.end());
    for (auto waiting = mDeferredClasses.begin(); waiting != mDeferredClasses.end();) {
        if (waiting->second.spec || waiting->second.library != library) {
            ++waiting;
            continue;
        }
        mClassIndex.erase(waiting->first);
        waiting = mDeferredClasses.erase(waiting);
        ++mClassGeneration;
    }
}

// Lookups are const to their callers; building a waiting class is the one change they make,
// and a class manager is never itself a const object.
const Class* ClassManager::makeDeferred(const qname_t& name) const {
    auto& self = const_cast<ClassManager&>(*this);
    const auto waiting = self.mDeferredClasses.find(name);
    if (waiting == self.mDeferredClasses.end())
        return nullptr;
    refuseWhileNoNewObjects(context());
    // Out of the list before the load, so that the load's own lookups (the base class, the
    // class itself) see a class that is being built as not waiting.
    const qname_t key = waiting->first;
    ClassLoad load = std::move(waiting->second.load);
    self.mClassIndex.erase(waiting->first);
    self.mDeferredClasses.erase(waiting);
    ++mClassGeneration;
    try {
        load(context(), key);
    } catch (const std::exception& e) {
        Log::e(LogType::Runtime, [&](QTextStream& s) { s << "ClassManager : cannot build class " << key << ". " << e.what(); });
    }
    return find(key);
}

void ClassManager::makeAllDeferred() const {
    while (!mDeferredClasses.empty())
        makeDeferred(qname_t(mDeferredClasses.begin()->first));
}

void ClassManager::useDeferredClasses(const namespace_t& ns) {
    for (const auto& entry : mDeferredClasses) {
        // A named reference, not a structured binding: the log's lambda captures it.
        const auto& name = entry.first;
        if (name.ns() != ns)
            continue;
        Log::v(LogType::Runtime, [&](QTextStream& s) { s << "using class " << name; });
        mUsingClasses.erase(name.name());
        mUsingDeferredClasses.insert_or_assign(name.name(), name);
        ++mClassGeneration;
    }
}

const Class* ClassManager::makeUsedDeferred(const symbol_t& name) const {
    auto& self = const_cast<ClassManager&>(*this);
    const auto used = self.mUsingDeferredClasses.find(name);
    if (used == self.mUsingDeferredClasses.end())
        return nullptr;
    refuseWhileNoNewObjects(context());
    const qname_t target = used->second;
    self.mUsingDeferredClasses.erase(used);
    const Class* cls = find(target);
    if (cls)
        self.mUsingClasses.emplace(name, cls);
    return cls;
}

const ClassManager::ClassMap& ClassManager::getAllClasses() const {
    makeAllDeferred();
    return mClassMaster;
}

const ClassManager::UsingClassMap& ClassManager::getUsingClasses() const {
    while (!mUsingDeferredClasses.empty())
        makeUsedDeferred(symbol_t(mUsingDeferredClasses.begin()->first));
    return mUsingClasses;
}

} // namespace jex
