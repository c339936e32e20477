#pragma once

#include <QDir>
#include <QSettings>

namespace jex {

// The application's per-user settings file: "ProfileStore/<product id with edition>.ini"
// (INI format) in a per-user folder. Made for each use; no folder is created.
class AppSettings : public QSettings {
public:
    // In the folder named by the global setting app.path.per_user_directory, taken as it is.
    AppSettings();
    explicit AppSettings(const QDir& directory);
    ~AppSettings() override;
};

} // namespace jex
