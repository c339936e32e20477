#include "app_services.h"

#include <jexrt/runtime/app_context.h>

#include <jex/types/assert.h>

namespace jex {

AppServices::AppServices(AppContext& context) : looperManager(context), fileSystemManager(context) {}

AppServices::~AppServices() {
    disposeAll();
}

void AppServices::setupAll() {
    looperManager.setup();
    fileSystemManager.setup();
}

void AppServices::disposeAll() {
    fileSystemManager.dispose();
    looperManager.dispose();
}

LooperManager& AppContext::looperManager() const {
    JEX_ASSERT(mServices);
    return mServices->looperManager;
}

FileSystemManager& AppContext::fileSystemManager() const {
    JEX_ASSERT(mServices);
    return mServices->fileSystemManager;
}

} // namespace jex
