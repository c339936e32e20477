#pragma once

// The registry as the installer's scripts reach it: key paths with a root name ("HKLM",
// "HKCU", "HKCR" or their long forms), typed values, and every failure reported by the result
// and by a line of the installation log, never raised.

#include <merrow/registry.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace norvane::installer {

class RegistryFunctions {
public:
    using Log = std::function<void(const QString&)>;
    // What a write changed, for the uninstall manifest: a key that did not exist before, or a
    // value set in a key that already did.
    struct Recorder {
        std::function<void(registry::Root, const QString& key)> createdKey;
        std::function<void(registry::Root, const QString& key, const QString& name)> setValue;
    };

    explicit RegistryFunctions(Log log) : mLog(std::move(log)) {}

    // Writes below the classes root go to the user's classes for an installation for one user,
    // as Windows keeps per-user classes, and to the machine's for all users.
    void setPerUserClasses(bool perUser) { mPerUserClasses = perUser; }
    void setRecorder(Recorder recorder) { mRecorder = std::move(recorder); }

    bool hasRegKey(const QString& key) const;
    bool createRegKey(const QString& key);
    bool deleteRegKey(const QString& key);
    bool hasRegValue(const QString& key, const QString& valueName) const;
    QVariant getRegValue(const QString& key, const QString& valueName) const;
    bool setRegValue(const QString& key, const QString& valueName, const QString& type, const QVariant& value);

    // A key path split into its root and sub key; empty when the path is rejected.
    struct Path {
        registry::Root root;
        QString subKey;
    };
    static std::optional<Path> parse(const QString& key);

private:
    // Where a write of the path goes: the classes root of the installation's mode.
    Path forWriting(const Path& path) const;

    Log mLog;
    Recorder mRecorder;
    bool mPerUserClasses = false;
};

} // namespace norvane::installer
