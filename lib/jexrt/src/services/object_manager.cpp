#include <jexrt/runtime/object_manager.h>

#include <jexrt/runtime/actor_context.h>

namespace jex {

ObjectManager::ObjectManager(ActorContext& context) : ActorService(context) {}

ObjectManager::~ObjectManager() = default;

void ObjectManager::setup() {}

void ObjectManager::dispose() {
    ReferenceManager::dispose();
}

ObjectManager& ActorContext::objectManager() const {
    return service<ObjectManager>();
}

ReferenceManager& ActorContext::referenceManager() const {
    return service<ObjectManager>();
}

namespace {
const ActorServiceRegistry::Registrar kRegistrar(ActorServiceKind::ObjectManager, [](ActorContext& context) {
    return std::make_unique<ObjectManager>(context);
});
} // namespace

} // namespace jex
