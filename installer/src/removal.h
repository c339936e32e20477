#pragma once

// Taking away what an installation wrote, by its record: the operations undone, the registry
// entries, the files and the folders it made, within what is still its own.

#include "manifest.h"
#include "operations.h"

#include <QString>
#include <QStringList>

namespace norvane::installer {

QString manifestPath(const QString& folder);
QString unfinishedPath(const QString& folder);
QString removalPath(const QString& folder);

// What a folder holds of this installer, by its records: a complete installation (its manifest
// names all that is there, also while a record of an unfinished run lies beside it), one whose
// removal was cut off, or one whose installation was cut off.
struct FolderRecord {
    enum State { None, Complete, Removing, CutOff } state = None;
    Manifest manifest;
};
FolderRecord recordIn(const QString& folder);
// Whether the folder holds the record of an installation that was cut off: whole, or the first
// one, cut off while it was written; `manifest` gets what can be read of it.
bool loadCutOffRecord(const QString& folder, Manifest& manifest);
// Whether the folder holds anything at all.
bool holdsFiles(const QString& folder);
// Whether `path` is `folder` or lies below it.
bool within(const QString& path, const QString& folder);
QString applicationsFolder();
// The folder of the installation whose launcher the user's desktop starts: every installation
// writes the same entry, so the last one written owns the user's registrations. Empty when
// there is none.
QString currentInstallation();
QString machineRegistryOf(const QString& target);

// What of an installation a removal takes: always its own files; the user's registrations
// (desktop entries, file types, default programs, the user's registry) only while they are
// still its own; the machine's registry entries unless another installation keeps its entries
// in the same place.
struct Scope {
    bool userRegistrations = true;
    bool machineRegistry = true;
    // Whether its registry entries reached the registry's files: an installation undone before
    // they did leaves the registry as it is, where its keys hold the entries of the installation
    // it was to replace.
    bool registry = true;
};
// The scope of removing the installation in `folder`, by who owns the registrations: the
// installation that `keeper` names (the one the desktop starts, unless told), or none.
Scope scopeOf(const QString& folder, const Log& log, const QString& keeper = currentInstallation());

// What a removal could not take: the installation's files, and why the folder stays; and
// whether it came to its end, which it does not when the registry's files could not be written
// (then its files and its record stay, for the next run to finish it).
struct Removed {
    QStringList left;
    QString stays;
    bool finished = true;
};
// Removes what the record lists, in the scope, and the folders it made that are left empty,
// innermost first; the maintenance tool last of all, so that a removal cut off before its end
// leaves the tool that finishes it. Only what lies in the installation's folder (reached through
// no link that leads out of it) or the user's data folder is removed: a record that names
// anything else was not written by this installer, and nothing of it is touched. A registry
// that cannot be written stops it before the files.
Removed removeInstalled(const Manifest& manifest, const QString& target, const Log& log, Scope scope = {});
// Removes the installation in `folder`: its manifest first becomes the record of a removal,
// then the launcher's log files go, then what `removeInstalled` removes, then the records, the
// registries left without entries and the folders that only the records kept.
Removed removeInstallation(const Manifest& manifest, const QString& folder, const Log& log, Scope scope);

} // namespace norvane::installer
