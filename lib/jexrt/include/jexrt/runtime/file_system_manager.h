#pragma once

#include <jex/types/host_locator.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/string.h>

#include <QDir>
#include <QString>

#include <mutex>

namespace jex {

// Where the runtime keeps per-user data, shared by every actor of the process: the public
// root of the scripts' file systems, one private root per web origin, the response cache and
// the core dumps, each in its own folder under the per-user directory. It also remembers the
// folder last used in a file dialog from one run to the next.
class FileSystemManager : public non_copy_move {
public:
    FileSystemManager();
    ~FileSystemManager();

    // Reads the remembered dialog folder (creating the public root when it is missing).
    void setup();
    // Stores the dialog folder for the next run, unless it is the one that run would find.
    void dispose();

    // The per-user (all-user) directory followed by the suffix, created with its missing
    // parents when absent; returned even when it cannot be created.
    QDir queryPerUserDirectory(const QString& suffix) const;
    QDir queryAllUserDirectory(const QString& suffix) const;

    string_t queryPublicRootPath() const;
    // One folder per origin: scheme, host and (only when the locator has one) port.
    string_t queryPrivateRootPath(const HostLocator& locator) const;
    string_t queryCacheDirectoryPath() const;
    string_t queryCoreDumpDirPath() const;

    // Safe from any thread.
    QDir lastDialogPath() const;
    void setLastDialogPath(const QDir& directory);
    // An existing folder becomes the dialog folder; for a file, or a path that does not exist,
    // the folder that holds it does. Other existing entries change nothing.
    void setLastDialogPath(const QString& path);

private:
    mutable std::mutex mDialogMutex;
    QDir mLastDialogDir{QString()};
    // What the next run reads back: the folder found at set-up, or the one stored since.
    QString mRestoredDialogPath;
};

} // namespace jex
