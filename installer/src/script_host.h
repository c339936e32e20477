#pragma once

// The installer's scripts: the control script, which drives the wizard through the page
// callbacks, and each package's script, which adds pages and operations. Every script runs in
// an engine of its own with `installer`, `gui`, `print`, `systemInfo` and the framework's
// numbers (`QInstaller`, `buttons`, `QMessageBox`); a package script also has `component`.

#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <map>
#include <memory>

namespace norvane::installer {

class Component;
class Gui;
class InstallerCore;

class ScriptHost {
public:
    ScriptHost(InstallerCore& core, Gui& gui) : mCore(core), mGui(gui) {}

    // Runs the control script and constructs its `Controller`; empty on success, else the error.
    QString loadControlScript(const QString& fileName, const QString& source);
    // Runs a package's script and constructs its `Component`.
    QString loadComponentScript(Component* component, const QString& fileName, const QString& source);
    // Calls the control script's function of this name when it has one.
    void callControl(const QString& function);
    // The package script's `createOperations`, or the package's own operations without one.
    QString createOperations(Component* component);

private:
    struct Script {
        std::unique_ptr<QJSEngine> engine;
        QJSValue instance;
        QString fileName;
    };
    Script makeScript(const QString& fileName, Component* component);
    QString run(Script& script, const QString& source, const QString& constructor);
    QString errorOf(const Script& script, QJSValue value) const;

    InstallerCore& mCore;
    Gui& mGui;
    Script mControl;
    std::map<Component*, Script> mComponents;
};

} // namespace norvane::installer
