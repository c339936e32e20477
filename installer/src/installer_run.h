#pragma once

// One run of the installer, or of the maintenance tool, from its command line to its end:
// the core with the start-up values, the packages of the program's appended archive (or the
// manifest beside the maintenance tool), the scripts and the wizard they drive.

#include "command_line.h"
#include "installation.h"
#include "installer_core.h"
#include "script_host.h"
#include "wizard.h"

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace norvane::installer {

class Session {
public:
    // `program`: the installer whose appended archive is installed, or the maintenance tool
    // whose folder holds the installation to remove.
    Session(const StartRequest& request, const QString& program);
    ~Session();

    // Loads the configuration and the scripts and builds the wizard; empty on success.
    QString prepare();
    // Enters the first page, and shows the wizard unless the control script hid it.
    void start();
    // Runs until the wizard ends; the process's status, 0 when the installation or removal was done.
    int exec();

    InstallerCore& core() { return mCore; }
    Wizard& wizard() { return *mWizard; }

private:
    QString perform();
    // The packages' translations into the language of the locale, where they carry one.
    void translate();

    StartRequest mRequest;
    QString mProgram;
    InstallerCore mCore;
    std::optional<PackageArchive> mArchive;
    std::unique_ptr<Wizard> mWizard;
    Gui* mGui = nullptr;
    std::unique_ptr<ScriptHost> mScripts;
    bool mEnded = false;
    bool mLooping = false; // while exec runs the application's loop
    // The folder whose machine registry an installation for all users looks at by default.
    QString mDefaultTarget;
    // A translator reads its texts from the bytes it was loaded from for as long as it is used.
    std::vector<std::pair<QByteArray, std::unique_ptr<QTranslator>>> mTranslations;
};

// Runs the session of this process's program; the process's status.
int run(const StartRequest& request);

} // namespace norvane::installer
