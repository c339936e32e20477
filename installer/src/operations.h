#pragma once

// The operations that package scripts add and an installation performs in order, each with
// what undoing it means, which the maintenance tool does in reverse order:
//   "Copy" from, to                       a file; undone by removing it
//   "Delete" path                         a file left by an earlier installation
//   "CreateShortcut" link, program, name, options, mime types, comment
//                                         a desktop entry that starts program with options,
//                                         then "--" and the URL ("%u", when the types hold a
//                                         URL scheme) or file ("%f"); undone by removing it
//   "MimePackage" data folder, name, text a shared-mime-info package of file types, and the
//                                         database made anew; undone by removing the package
//                                         and making the database anew
//   "Execute" program, arguments... ["UNDOEXECUTE", program, arguments...]
//                                         a program that must end with status 0
//   "DefaultHandler" desktop entry, types...
//                                         makes the entry the default for the types; undone
//                                         only for the types whose default still names it
//   "RegisterModule" library              the event link module's registration

#include "manifest.h"

#include <QString>

#include <functional>

namespace norvane::installer {

using Log = std::function<void(const QString&)>;

// Performs the operation and records it and what it wrote; empty on success, else the error.
QString perform(const RecordedOperation& operation, Manifest& manifest, const Log& log);
// Records what the operation writes, as `perform` does when it succeeds: the file of a
// "Copy", else the operation to undo ("Delete" leaves nothing to undo). An installation
// records each step before it is taken too, so that a run cut off in the middle of one
// leaves it in its record.
void record(const RecordedOperation& operation, Manifest& manifest);
// Undoes a recorded operation; false when that failed (the removal goes on).
bool undo(const RecordedOperation& operation, const Log& log);

// A desktop entry's Exec value: the program and its options quoted as freedesktop.org's
// desktop entry format asks, then "--" and the field code.
QString execLine(const QString& program, const QStringList& options, const QString& fieldCode);
// The associations file without `desktopEntry` for `types`; other programs' entries stay, and
// a list left empty goes with its heading.
QString withoutHandler(const QString& associations, const QString& desktopEntry, const QStringList& types);

// The arguments of a desktop entry's Exec value as the desktop hands them on: its string
// escapes, quoting and doubled percent signs undone, field codes as written.
QStringList execArguments(const QString& value);
// The program a desktop entry starts (its Exec value's first argument); empty when the entry
// cannot be read.
QString programOfEntry(const QString& entryPath);
// Why the desktop could not start a program from a folder of this name, which its desktop
// entries would name: what in the name stops it and why ("a line break, which no value of a
// desktop entry can hold"); empty when nothing does.
QString entryRefusal(const QString& folder);
// After desktop entries were written or removed in `folder`: its cache of their file types is
// made anew, so that "Open with" lists follow; a folder without entries keeps no cache.
void refreshDesktopEntries(const QString& folder, const Log& log);

} // namespace norvane::installer
