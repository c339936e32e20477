#include <jexrt/runtime/class_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

ClassManager::ClassManager(ActorContext& context) : ActorService(context) {}

ClassManager::~ClassManager() {
    dispose();
    mCustomParsers.clear();
}

// The object manager (disposed before this manager) has already let go of the class objects
// and namespace instances; the classes go before the declarations they were built from.
void ClassManager::dispose() {
    ++mClassGeneration;
    mUsingClasses.clear();
    mUsingDeferredClasses.clear();
    mDeferredClasses.clear();
    mWaitingExtras.clear();
    mClassesBySpec.clear();
    mClassIndex.clear();
    mClassMaster.clear();
    mPropertySpecs.clear();
    mMethodSpecs.clear();
    mClassSpecs.clear();
    mNamespaceConstantIndex.clear();
    mNamespaceConstants.clear();
    mDollarConstantIndex.clear();
    mDollarConstants.clear();
    mUsingNamespaces.clear();
    mUsingConstantNamespaces.clear();
    mUsingDollarConstantNamespaces.clear();
}

ClassSpec& ClassManager::storeSpec(std::unique_ptr<ClassSpec>&& spec) {
    JEX_ASSERT(spec);
    return *mClassSpecs.emplace_back(std::move(spec));
}

MethodSpec& ClassManager::storeSpec(std::unique_ptr<MethodSpec>&& spec) {
    JEX_ASSERT(spec);
    return *mMethodSpecs.emplace_back(std::move(spec));
}

PropertySpec& ClassManager::storeSpec(std::unique_ptr<PropertySpec>&& spec) {
    JEX_ASSERT(spec);
    return *mPropertySpecs.emplace_back(std::move(spec));
}

void ClassManager::registerCustomParser(const symbol_t& name, CustomParser&& parser) {
    Log::v(LogType::Runtime, [&](QTextStream& s) { s << "RegCustPsr - " << name; });
    const auto found = mCustomParsers.find(name);
    JEX_ASSERT(found == mCustomParsers.end());
    mCustomParsers.emplace(name, std::move(parser));
}

ClassManager::CustomParser ClassManager::findCustomParser(const symbol_t& name) const {
    const auto found = mCustomParsers.find(name);
    return found == mCustomParsers.end() ? CustomParser() : found->second;
}

std::map<qname_t, const Class*> ClassManager::exportSortedAllClasses() const {
    std::map<qname_t, const Class*> sorted;
    makeAllDeferred();
    for (const auto& [name, cls] : mClassMaster)
        sorted.emplace(name, cls.get());
    return sorted;
}

ClassManager::ConstantMap ClassManager::enumAllNamespaceConstants() const {
    ConstantMap all(mNamespaceConstants);
    all.insert(mDollarConstants.begin(), mDollarConstants.end());
    return all;
}

ClassManager& ActorContext::classManager() const {
    return service<ClassManager>();
}

namespace {
const ActorServiceRegistry::Registrar kClassManagerRegistrar(ActorServiceKind::ClassManager, [](ActorContext& context) {
    return std::make_unique<ClassManager>(context);
});
} // namespace

} // namespace jex
