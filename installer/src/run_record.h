#pragma once

// The user's record of the run of the installer or of the maintenance tool that has not ended:
// what it installs or removes, the folders it makes, and the installations in other folders
// that go once it is complete. Kept in the user's configuration folder beside the lock that
// keeps installers apart, it is saved before the run changes anything and removed once all of
// it is done, so a run cut off at any point (a kill, a power cut) leaves it, and the next run of
// any installer or maintenance tool of the user finishes what that one began: the installation
// it was writing, the installations it was replacing, the removal it was making. A run takes
// what an earlier one left into its own record before it changes anything, so the record never
// forgets an installation.

#include <QString>
#include <QStringList>

namespace norvane::installer {

struct RunRecord {
    enum Action { Install, Remove };
    Action action = Install;
    QString folder;       // the folder installed into or removed from
    QStringList made;     // folders made for the installations named here, outermost first
    QStringList replaced; // installations in other folders, complete or not, that go with this run

    static QString path();
    // False when there is none (or it cannot be read as one).
    bool load();
    bool save() const;
    // Removes the record; true when none is left.
    static bool remove();
    // What an earlier run left in folders other than `folder`: its own folder, then those it
    // replaced; each once.
    QStringList leftBesides(const QString& folder) const;
};

} // namespace norvane::installer
