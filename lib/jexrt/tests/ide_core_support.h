#pragma once

// For tests of IDE documents that talk to the IDE's core: a stand-in core actor on the main
// looper under the service "Quillon.core", port "message", that records the designer
// messages it receives. It lives as long as the suite: when the last actor leaves, the
// application quits, and every later nested event loop (the question boxes) would return at
// once.

#include "actor_support.h"
#include "context_support.h"
#include "main_window_tabs_support.h"

#include "../src/widgets/designer_message.h"

#include <jexrt/runtime/actor_manager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>
#include <vector>

namespace jex::test {

class IdeCoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        using designer_message::operator""_key;
        core = std::make_shared<ProbeActor>(AppContext::mainLooper(), std::make_shared<Journal>());
        core->inspect = [](Parcel& parcel) {
            if (parcel.header() != Actor::PH_RT_OnDesignerDownStreamMessage)
                return;
            Parcel copy = parcel;
            messages.push_back(std::any_cast<DesignerMessage>(copy.readAny()));
        };
        manager().startActor(core);
        ASSERT_TRUE(manager().setServiceId(core->address(), u"Quillon.core"_key, u"message"_key));
    }
    static void TearDownTestSuite() {
        manager().unicast(ActorAddress(), core->address(), Parcel(Actor::PH_Actor_Stop));
        core.reset();
        waitForActors(0);
    }
    void SetUp() override { messages.clear(); }

    static ActorManager& manager() { return ContextWorld::app().actorManager(); }
    static void waitForActors(std::size_t count) {
        const QDeadlineTimer deadline(10000);
        while (manager().count() > count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(manager().count(), count);
    }
    // Stops a document's design-time actor and waits until only the core is left.
    static void stopDesignActors(std::initializer_list<ActorAddress> addresses) {
        stopDesignActors(std::vector<ActorAddress>(addresses));
    }
    static void stopDesignActors(const std::vector<ActorAddress>& addresses) {
        for (const ActorAddress& address : addresses)
            if (!address.isNull())
                manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        waitForActors(1);
    }
    // Stops the design-time actors of the window's pages and deletes the window. An actor that
    // leaves asks the window manager, later, to close the main windows without pages: that
    // runs here, not in the next test, whose new window has no page yet.
    static void closeWindow(MainWindow* window) {
        stopDesignActors(tabActors(*window));
        delete window;
        deliver();
    }
    // Lets the main looper deliver what was sent.
    static void deliver() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static string_t text(const DesignerMessage& message, const symbol_t& key) {
        return std::any_cast<string_t>(message.at(key));
    }
    // The messages of that command received so far.
    static std::vector<DesignerMessage> sent(const char16_t* command) {
        using designer_message::operator""_key;
        deliver();
        std::vector<DesignerMessage> found;
        for (const DesignerMessage& message : messages)
            if (text(message, u"command"_key) == string_t(command))
                found.push_back(message);
        return found;
    }

    static inline std::shared_ptr<ProbeActor> core;
    static inline std::vector<DesignerMessage> messages;
};

} // namespace jex::test
