#include "app_services.h"

#include <jexrt/runtime/app_context.h>

#include <jex/types/assert.h>

namespace jex {

AppServices::AppServices(AppContext& context)
    : windowManager(context), styleManager(context), actorManager(context) {}

AppServices::~AppServices() {
    disposeAll();
}

void AppServices::setupAll() {
    windowManager.setup();
    looperManager.setup();
    fileSystemManager.setup();
    styleManager.setup();
    actorManager.setup();
}

void AppServices::disposeAll() {
    actorManager.dispose();
    styleManager.dispose();
    fileSystemManager.dispose();
    looperManager.dispose();
    windowManager.dispose();
}

LooperManager& AppContext::looperManager() const {
    JEX_ASSERT(mServices);
    return mServices->looperManager;
}

FileSystemManager& AppContext::fileSystemManager() const {
    JEX_ASSERT(mServices);
    return mServices->fileSystemManager;
}

WindowManager& AppContext::windowManager() const {
    JEX_ASSERT(mServices);
    return mServices->windowManager;
}

ActorManager& AppContext::actorManager() const {
    JEX_ASSERT(mServices);
    return mServices->actorManager;
}

StyleManager& AppContext::styleManager() const {
    JEX_ASSERT(mServices);
    return mServices->styleManager;
}

} // namespace jex
