#include <jexrt/runtime/class_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <mutex>
#include <unordered_set>

namespace jex {

namespace {

// Library classes are validated once per process: their declarations are shared by every
// actor, so a second check could only repeat the first.
bool firstValidationOf(const qname_t& name) {
    static std::mutex mutex;
    static std::unordered_set<qname_t> validated;
    std::lock_guard<std::mutex> lock(mutex);
    return validated.insert(name).second;
}

} // namespace

ClassManager::ClassManager(ActorContext& context) : ActorService(context) {}

ClassManager::~ClassManager() = default;

// The namespace object that attachNamespace asks for belongs to the namespace registry,
// which this manager does not hold yet; the flag has no effect until it does.
const Class& ClassManager::registerClass(std::unique_ptr<Class>&& cls, bool /*attachNamespace*/) {
    JEX_ASSERT(cls != nullptr);
    const qname_t name = cls->name();
    JEX_ASSERT_X(mClassMaster.find(name) == mClassMaster.end(), "duplicated class registration");
    cls->freeze();
    if (flagged(cls->features() & ClassFeature::ScriptDefined) || firstValidationOf(name))
        cls->validate();
    Log::d(LogType::Runtime, [&](QTextStream& s) {
        s << "register class " << name.str();
        if (cls->spec().apiInfo().isHidden())
            s << " (hidden)";
    });
    const Class& registered = *cls;
    mClassesBySpec.emplace(&registered.spec(), &registered);
    mClassMaster.emplace(name, std::move(cls));
    return registered;
}

const Class* ClassManager::find(const qname_t& name) const {
    const auto it = mClassMaster.find(name);
    return it == mClassMaster.end() ? nullptr : it->second.get();
}

const Class* ClassManager::find(const ClassSpec& spec) const {
    const auto it = mClassesBySpec.find(&spec);
    return it == mClassesBySpec.end() ? nullptr : it->second;
}

const Class& ClassManager::get(const qname_t& name) const {
    if (const Class* cls = find(name))
        return *cls;
    throw exceptions::SYS::ClassAccess_ClassNotFound(name);
}

const Class& ClassManager::get(const ClassSpec& spec) const {
    if (const Class* cls = find(spec))
        return *cls;
    throw exceptions::SYS::ClassAccess_ClassNotFound(spec.name());
}

ClassManager& ActorContext::classManager() const {
    return service<ClassManager>();
}

namespace {
const ActorServiceRegistry::Registrar kRegistrar(ActorServiceKind::ClassManager, [](ActorContext& context) {
    return std::make_unique<ClassManager>(context);
});
} // namespace

} // namespace jex
