#pragma once

// The runtime's own application object for tests that need it (nested event loops, message
// boxes): the private settings world, a JEXApplication and one actor that keeps the
// registry from running empty between tests, since an empty registry quits the
// application and a quitting application's event loops return at once.

#include "actor_support.h"
#include "xvfb_app_support.h"

#include <jexrt/runtime/jex_application.h>

namespace jex::test {

class ApplicationWorld : public ::testing::Environment {
public:
    // On an X server of the test's own: for boxes and windows that open only where someone could
    // close them.
    explicit ApplicationWorld(bool onDisplay = false) : mOnDisplay(onDisplay) {}

    void SetUp() override {
        if (mOnDisplay)
            sOnDisplay = mServer.start();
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
        if (mOnDisplay)
            mServer.stop();
    }
    static AppContext& app() { return sApp->appContext(); }
    static bool onDisplay() { return sOnDisplay; }

private:
    const bool mOnDisplay;
    XvfbServer mServer;
    static inline bool sOnDisplay = false;
    SettingsWorld mSettings;
    std::shared_ptr<ProbeActor> mKeeper;
    static inline JEXApplication* sApp = nullptr;
};

} // namespace jex::test
