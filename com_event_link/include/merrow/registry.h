#pragma once

// The registry of this platform: keys with named values (texts and 32-bit numbers) and a
// default value, under three roots, kept in INI files. The current user's root lives in the
// user's configuration folder ("norvane/registry/HKCU.ini"), the machine's root under the
// installation ("<prefix>/etc/norvane/registry/HKLM.ini", the prefix being the folder above the
// executable's), unless a folder is set for it. The classes root reads the user's
// "Software\Classes" first and then the machine's, and writes into the machine's, as Windows
// merges them. Key paths use backslashes, as on Windows; names compare exactly.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QtGlobal>

#include <functional>

namespace norvane::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// The folder of the machine's file (the installer sets its own prefix); empty restores the default.
Q_DECL_EXPORT void setMachineFolder(const QString& folder);
// The file that holds a root's keys; the classes root has none of its own.
Q_DECL_EXPORT QString storeFile(Root root);
// The file of the machine's root in the folder.
Q_DECL_EXPORT QString machineStoreFile(const QString& folder);

// Whether the key exists (made by createKey or holding values or subkeys).
Q_DECL_EXPORT bool keyExists(Root root, const QString& path);
// Makes the key and its parents; true on success.
Q_DECL_EXPORT bool createKey(Root root, const QString& path);
// Removes the key with everything below it; true when nothing of it is left.
Q_DECL_EXPORT bool removeKey(Root root, const QString& path);
// The names of the key's direct subkeys, sorted.
Q_DECL_EXPORT QStringList subkeys(Root root, const QString& path);

// A value of the key; the empty name is the key's default value. An invalid QVariant when the
// key or the value is missing.
Q_DECL_EXPORT QVariant value(Root root, const QString& path, const QString& name = QString());
// Sets a text or a number, making the key when missing; true on success.
Q_DECL_EXPORT bool setValue(Root root, const QString& path, const QString& name, const QVariant& value);

// The registry type number (Windows' numbering: 1 text, 2 expandable text, 3 bytes, 4 32-bit
// and 11 64-bit number) kept beside a value that setTypedValue wrote; 0 when none is kept.
Q_DECL_EXPORT quint32 valueType(Root root, const QString& path, const QString& name);
// Sets a value with its type number, making the key when missing; true on success.
Q_DECL_EXPORT bool setTypedValue(Root root, const QString& path, const QString& name, quint32 type,
                                 const QVariant& value);
// Removes one value with its type; true when it is gone (also when it was never there).
Q_DECL_EXPORT bool removeValue(Root root, const QString& path, const QString& name);

// Writes what was changed into the files, where other processes read it; false when a file
// could not be written. Writers call it when a set of changes is complete. A file's lock that a
// writer killed in its midst left is taken over first, and so is anything else in its place that
// no writer holds (a folder, a link); a running writer is waited for, a minute at most. A file
// whose lock cannot be taken is not written (its changes wait for a later flush), which is
// said; a writer that held the lock for the whole wait is not waited for again. Nothing else
// writes the files: changes that no flush wrote are lost with the process.
Q_DECL_EXPORT bool flush();
// Why the last flush left a file unwritten, and what to do ("the registry's file "..." is still
// being written by another program (process 12): end that program, then try again"); empty
// when it wrote every file.
Q_DECL_EXPORT QString unwrittenReason();

// Where the registry says that it takes over a lock left behind or waits for a writer; Qt's
// warnings when none is set (an empty function).
Q_DECL_EXPORT void setNotices(const std::function<void(const QString&)>& tell);
// Takes over the lock of the root's file that a writer left when it was cut off, and says so;
// true when none is left, false while a running writer holds it or when it cannot be taken.
Q_DECL_EXPORT bool clearLeftLock(Root root);
// Judges the lock of the file as a write would, without waiting: what no writer holds is taken
// over, and said. The words that say why it cannot be taken, and what to do, when it cannot;
// empty otherwise (also while a running writer holds it).
Q_DECL_EXPORT QString lockRefusal(const QString& file);

} // namespace norvane::registry
