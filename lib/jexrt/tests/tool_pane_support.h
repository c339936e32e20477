#pragma once

// The IDE's tool panes in a session: the process's debug client connected to a process under
// debugging that the test plays, so that what the panes ask of it arrives there, and the
// client's events handed to the panes as the client hands them.

#include "context_support.h"
#include "debug_peer_support.h"
#include "pane_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace jex::test {

// Qt fades a line edit's clear button in and out with an animation of no parent that deletes
// itself once it ends; a pane destroyed while one runs leaves it behind for good. Waits until
// every clear button under `pane` shows as its line's text says, then lets the ended animations
// go.
inline bool settleClearButtons(const QWidget& pane) {
    const auto settled = [&pane] {
        for (const QLineEdit* edit : pane.findChildren<QLineEdit*>())
            for (const QToolButton* button : edit->findChildren<QToolButton*>()) {
                const QVariant opacity = button->property("opacity");
                if (opacity.isValid() && opacity.toReal() != (edit->text().isEmpty() ? 0.0 : 1.0))
                    return false;
            }
        return true;
    };
    const bool done = runUntil(settled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

class ToolPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(client().connect(mPeer.url(), QJsonObject()));
        ASSERT_EQ(methodOf(mPeer.next()), QStringLiteral("enable"));
    }
    void TearDown() override {
        client().close();
        EXPECT_TRUE(runUntil([this] { return !client().isConnected(); }));
    }

    static DebugClient& client() { return ContextWorld::app().debugClient(); }

    // An event of the debugged process, as the client hands it on.
    static void feed(const char* event, const QJsonObject& params = {}) {
        emit client().fireEvent(symbol_t(string_t(QString::fromLatin1(event))), params);
    }

    // The requests of the client since the last look, as "method on|off" texts.
    QStringList requests() {
        client().enableTraceExternal(false);
        QStringList texts;
        for (const QJsonObject& request : mPeer.until(QStringLiteral("enableTraceExternal"))) {
            const QJsonValue enable = paramsOf(request).value(QStringLiteral("enable"));
            texts << methodOf(request) + (enable.isBool() ? (enable.toBool() ? QStringLiteral(" on") : QStringLiteral(" off"))
                                                          : QString());
        }
        return texts;
    }

    FakeReceiver mPeer;
};

} // namespace jex::test
