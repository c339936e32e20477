#pragma once

// An IDE as the runtime runs one: a main window in IDE mode whose first tab hosts a window
// actor running a script of the test's own. The script takes the IDE core's service
// ("Quillon.core", port "message") and makes the Designer under the name "designerCore", so
// that the answers of the design surfaces reach its handlers; its `text` writes a Boolean as a
// word, which `+` would add as a number. A form document, a label on a
// form, lies in the test's folder as forms/Main.jex below the project file p.qdp.

#include "actor_support.h"
#include "context_support.h"
#include "main_window_tabs_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <vector>

namespace jex::test {

inline constexpr char kIdeForm[] = "Form Main {\n"
                                   "    x = 0; y = 0; width = 320; height = 240;\n"
                                   "    Label label1 {\n"
                                   "        x = 16; y = 16; width = 120; height = 24;\n"
                                   "        title = \"Name\";\n"
                                   "    }\n"
                                   "}\n";

class IdeActor {
public:
    // The script's own lines come after the designer is made; `designerCore` names it there.
    bool start(const std::string& script) {
        if (!mDir.isValid() || !QDir(mDir.path()).mkpath(QStringLiteral("forms")))
            return false;
        const std::string prelude =
            "Application.setCurrentContextInfo(\"Quillon.core\", \"message\");\n"
            "JEX::IDE::Designer designerCore {\n"
            "    function text(v) { if (v == true) return \"true\"; if (v == false) return \"false\"; return v; }\n"
            "    function OnResponseDesignWidget(e) {\n"
            "        print(\"ResponseDesignWidget \" + e.param[\"requestName\"] + \" copy \" + text(e.param[\"copyAvailable\"])"
            " + \" paste \" + text(e.param[\"pasteAvailable\"]));\n"
            "    }\n"
            "    function OnDesignerDownStreamMessage(e) {\n"
            "        print(\"DesignerDownStreamMessage \" + e.param[\"command\"] + \" Main \" + text(e.param[\"id\"] == \"Main\")"
            " + \" grid \" + text(e.param[\"showGrid\"]) + \" 24 \" + text(e.param[\"gridSize.width\"] == 24));\n"
            "    }\n"
            "}\n"
            "var project = \"" + path("p.qdp") + "\";\n"
            "var form = \"" + path("forms/Main.jex") + "\";\n";
        if (!write("forms/Main.jex", kIdeForm) || !write("ide.jex", (prelude + script).c_str()))
            return false;
        window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
        window->switchToIdeMode();
        tab = window->addTab(QString(), QIcon(), -1);
        ide = actors().makeWindowActor(ActorAddress(), tab,
                                       Actor::InitParams(QUrl::fromLocalFile(QString::fromStdString(path("ide.jex")))));
        return !ide.isNull();
    }

    // A test that ends early still stops its actors before their folder goes.
    ~IdeActor() { stop(); }

    // Stops every actor of the window's tabs, the IDE's last, and the window.
    void stop() {
        if (!window)
            return;
        for (const ActorAddress& address : designActors())
            actors().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        actors().unicast(ActorAddress(), ide, Parcel(Actor::PH_Actor_Stop));
        const QDeadlineTimer deadline(10000);
        while (actors().count() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        delete window.data();
    }

    // The design-time actors of the documents: every tab's actor but the IDE's own.
    std::vector<ActorAddress> designActors() const {
        std::vector<ActorAddress> found;
        for (const ActorAddress& address : tabActors(*window))
            if (address != ide && !address.isNull())
                found.push_back(address);
        return found;
    }

    // Waits until the script has printed a line that holds the text; those lines then.
    std::vector<QString> printed(const QString& part) const {
        const QDeadlineTimer deadline(10000);
        std::vector<QString> lines;
        while ((lines = mLog.find(LogLevel::Debug, LogType::DbgLog, part)).empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return lines;
    }

    // Everything logged since the start, for the message of a failed expectation.
    std::string logged() const { return mLog.texts().join(QLatin1Char('\n')).toStdString(); }

    std::string path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)).toStdString(); }
    static ActorManager& actors() { return ContextWorld::app().actorManager(); }

    QPointer<MainWindow> window;
    BaseWidget* tab = nullptr;
    ActorAddress ide;

private:
    bool write(const char* name, const char* text) const {
        QFile file(QString::fromStdString(path(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
    }

    QTemporaryDir mDir;
    LogRecorder mLog;
};

} // namespace jex::test
