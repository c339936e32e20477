#pragma once

// The debug pane of a test, with the receiver of the test's own that its connection meets:
// its views and actions by their places and texts, the requests it sent, the profile store it
// keeps its lists in, and pauses of the receiver's making.

#include "actor_support.h"
#include "context_support.h"
#include "debug_peer_support.h"
#include "modal_answers.h"
#include "qstring_printer.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/debug_tree_widgets.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include <chrono>
#include <memory>

namespace jex::test {

inline std::unique_ptr<QSettings> profileStore() {
    return AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
}

inline void writeArray(const char* array, const char* key, const QStringList& values) {
    const std::unique_ptr<QSettings> store = profileStore();
    store->remove(QLatin1String(array));
    store->beginWriteArray(QLatin1String(array));
    for (int i = 0; i < values.size(); ++i) {
        store->setArrayIndex(i);
        store->setValue(QLatin1String(key), values.at(i));
    }
    store->endArray();
}

inline QStringList readArray(const char* array, const char* key) {
    const std::unique_ptr<QSettings> store = profileStore();
    QStringList values;
    const int count = store->beginReadArray(QLatin1String(array));
    for (int i = 0; i < count; ++i) {
        store->setArrayIndex(i);
        values << store->value(QLatin1String(key)).toString();
    }
    store->endArray();
    return values;
}

// The text of a message box, which it then closes.
inline ModalAnswers::Answer readMessage(QString& text) {
    return [&text](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            text = box->text();
        dialog.reject();
    };
}

inline QJsonObject stackFrame(const char* name, int line, const char* id) {
    return {{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("url"), QStringLiteral("file:///s.jex")},
            {QStringLiteral("line"), line}, {QStringLiteral("id"), QLatin1String(id)},
            {QStringLiteral("resourceId"), QStringLiteral("res")}};
}

class DebugPaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writeArray("debug_view.watch_list", "name", {});
        client().setConnectTimeout(std::chrono::milliseconds(200));
        pane = std::make_unique<DebugPane>(ContextWorld::app(), QStringLiteral("Debug"));
    }
    void TearDown() override {
        closeClient();
        pane.reset();
        client().setLoginKey(string_t());
    }
    static void closeClient() {
        if (client().isConnected()) {
            bool ended = false;
            QObject listening;
            QObject::connect(&client(), &DebugClient::fireEvent, &listening,
                             [&ended](const symbol_t& event, const QJsonObject&) {
                                 ended = event == symbol_t(string_t(u"debuggingEnded"));
                             });
            client().close();
            until([&ended] { return ended; });
        }
    }
    static DebugClient& client() { return ContextWorld::app().debugClient(); }

    QAction* action(const QString& text) const {
        for (QAction* a : pane->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QTreeWidget* view(int tab, int index) const {
        auto* tabs = pane->findChild<QTabWidget*>();
        QWidget* page = tabs->widget(tab);
        if (auto* tree = qobject_cast<QTreeWidget*>(page))
            return tree;
        return qobject_cast<QTreeWidget*>(static_cast<QSplitter*>(page)->widget(index));
    }
    QTreeWidget* stack() const { return view(0, 0); }
    QTreeWidget* variables() const { return view(0, 1); }
    QTreeWidget* objects() const { return view(1, 0); }
    QTreeWidget* properties() const { return view(1, 1); }
    QTreeWidget* watches() const { return view(2, 0); }

    // Connected and logged in, with the "enable" and the trace switch read.
    void connectAndLogIn() {
        ASSERT_TRUE(pane->debugConnect(receiver.url(), {}));
        ASSERT_EQ(methodOf(receiver.next()), QStringLiteral("enable"));
        receiver.send("loginSucceeded", {{QStringLiteral("actorStarted"), true}});
        ASSERT_EQ(receiver.next(), (QJsonObject{{QStringLiteral("method"), QStringLiteral("enableTraceExternal")},
                                                {QStringLiteral("params"), QJsonObject{{QStringLiteral("enable"), false}}}}));
    }
    // What the pane sent before a marker request: nothing more than `expected`.
    void expectRequests(const QStringList& expected) {
        client().eval(QStringLiteral("marker")); // a request the pane never makes
        QStringList sent;
        for (QJsonObject request = receiver.next(); !request.isEmpty() && methodOf(request) != QLatin1String("eval");
             request = receiver.next())
            sent << methodOf(request) + QLatin1Char(' ') +
                        QString::fromUtf8(QJsonDocument(paramsOf(request)).toJson(QJsonDocument::Compact));
        EXPECT_EQ(sent, expected);
    }
    void pauseAt(const QJsonArray& frames, const QJsonObject& extra = {}) {
        QJsonObject params{{QStringLiteral("stackTrace"), frames}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            params.insert(it.key(), it.value());
        receiver.send("actorPaused", params);
        ASSERT_TRUE(until([this] { return pane->isPaused(); }));
    }
    void resume(const QString& resourceId = QString()) {
        receiver.send("actorResumed", {{QStringLiteral("resourceId"), resourceId}});
        ASSERT_TRUE(until([this] { return !pane->isPaused(); }));
    }
    // Runs the event loop until the condition holds (some seconds at most).
    static bool until(const std::function<bool()>& condition) { return pumpUntil(condition); }

    // Opens the view's context menu on the item's cell and chooses the entry of the text (none
    // for an empty text); answers the entries, "-" for separators and "(off)" after disabled ones.
    static QStringList contextMenu(QTreeWidget* view, QTreeWidgetItem* item, int column, const QString& choose) {
        // Without an item: below the last row.
        const int y = item ? view->visualItemRect(item).center().y() : view->viewport()->height() - 2;
        const QPoint place(view->header()->sectionViewportPosition(column) + 4, y);
        QStringList entries;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&entries, &choose, &look] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            look.stop();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                entries << (a->isSeparator() ? QStringLiteral("-")
                                             : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
                if (!a->isSeparator() && a->text() == choose)
                    chosen = a;
            }
            if (!chosen) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        });
        look.start();
        emit view->customContextMenuRequested(place);
        return entries;
    }

    FakeReceiver receiver;
    std::unique_ptr<DebugPane> pane;
};

} // namespace jex::test
