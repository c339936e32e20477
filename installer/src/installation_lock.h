#pragma once

// One installer at a time for a user: an installation or removal writes the user's desktop
// entries, file types, default programs and registry, and two at once leave them half
// written. The second one waits for the first, and gives up with the reason when the first
// does not end. The lock is one on the open file, which ends with the process that holds it:
// a file that an installer killed in its midst left (empty, or naming a process that has
// ended) holds up no one, nor does anything else in its place (a folder, a link, a file the user
// cannot open), and the next installer says that it takes it over; what it may not clear away
// ends it at once with the words that say what to do.

#include <jex/files/lock_file.h>

#include <QString>

#include <functional>

namespace norvane::installer {

class InstallationLock {
public:
    // How long a second installer waits for the first one.
    static constexpr int kWaitMs = 10 * 60 * 1000;

    // The lock file in the user's configuration folder; `tell` gets the line that says that
    // this installer waits, or that it takes over a lock left behind.
    explicit InstallationLock(const std::function<void(const QString&)>& tell);
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // Empty when this installer holds the lock; otherwise why it does not.
    const QString& refusal() const { return mRefusal; }

    static QString path();
    // Whether another installer holds the lock now: what it is writing is no folder to judge.
    static bool heldElsewhere();

private:
    jex::files::FileLock mLock;
    QString mRefusal;
};

} // namespace norvane::installer
