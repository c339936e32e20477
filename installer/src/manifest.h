#pragma once

// What an installation wrote, kept in its target folder for the maintenance tool: the files,
// the registry keys it created and values it set in keys that were there before, and the
// operations whose undoing removes the rest, with the installation's mode. While an
// installation runs, the same record of what it has written so far lies beside under another
// name: written before anything else, kept up before each step and removed last, it names all
// that a run cut off in the middle wrote. A removal first gives the manifest a third name, so a
// removal cut off in the middle leaves the record of what is left and that it was being removed.

#include <merrow/registry.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace norvane::installer {

struct RecordedOperation {
    QString name;
    QStringList arguments;
};

struct RegistryEntry {
    registry::Root root;
    QString key;
    QString name; // the value's name; unused for a created key
    bool operator==(const RegistryEntry& other) const {
        return root == other.root && key == other.key && name == other.name;
    }
};

struct Manifest {
    QVariantMap values;            // "InstallMode", "StartMenuPath", "AllUsers", "TargetDir", ...
    QStringList files;             // absolute paths, in the order they were written
    QStringList folders;           // folders the installation made
    std::vector<RegistryEntry> keys;
    std::vector<RegistryEntry> registryValues;
    std::vector<RecordedOperation> operations; // performed, undone in reverse order
    // The administrator's files (relative path) with the SHA-256 of what the package wrote:
    // a file that differs from it was edited, and a later installation keeps it.
    QVariantMap packageDigests;
    // What the maintenance tool runs with: the installer's configuration and control script.
    QVariantMap configuration;
    QString controlScript;

    static QString fileName() { return QStringLiteral("installation.json"); }
    // The record of an installation that has not ended (or was cut off).
    static QString unfinishedFileName() { return QStringLiteral("installation.unfinished.json"); }
    // The manifest of an installation that is being removed (or whose removal was cut off).
    static QString removalFileName() { return QStringLiteral("installation.removal.json"); }
    bool save(const QString& path) const;
    // False when the file is missing or is not a manifest of this installer.
    bool load(const QString& path);
};

} // namespace norvane::installer
