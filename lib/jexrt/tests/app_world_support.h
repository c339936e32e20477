#pragma once

// The runtime's own application object for tests that need it (nested event loops, message
// boxes): the private settings world, a JEXApplication and one actor that keeps the
// registry from running empty between tests, since an empty registry quits the
// application and a quitting application's event loops return at once.

#include "actor_support.h"

#include <jexrt/runtime/jex_application.h>

namespace jex::test {

class ApplicationWorld : public ::testing::Environment {
public:
    void SetUp() override {
        mSettings.SetUp();
        static int argc = 1;
        static char name[] = "norvane";
        static char* argv[] = {name, nullptr};
        sApp = new JEXApplication(argc, argv);
        // Keeps the registry from running empty between tests: that would quit the
        // application, and a quitting application's event loops return at once.
        mKeeper = std::make_shared<ProbeActor>(app(), AppContext::mainLooper(), std::make_shared<Journal>());
        app().actorManager().startActor(mKeeper);
    }
    void TearDown() override {
        mKeeper.reset();
        delete sApp;
        sApp = nullptr;
    }
    static AppContext& app() { return sApp->appContext(); }

private:
    SettingsWorld mSettings;
    std::shared_ptr<ProbeActor> mKeeper;
    static inline JEXApplication* sApp = nullptr;
};

} // namespace jex::test
