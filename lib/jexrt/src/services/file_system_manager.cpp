#include <jexrt/runtime/file_system_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/global_settings.h>

#include <QFileInfo>
#include <QStandardPaths>

#include <string>

namespace jex {

namespace {

const QString kLastDialogPathKey = QStringLiteral("filesystem/last_dialog_path");

const qname_t& pathSetting(const char16_t* text) {
    return qname_t::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

QDir directoryOfSetting(const qname_t& key, const QString& suffix) {
    const string_t base = GlobalSettings::get(key, Primitive()).toString().expandEnvironmentVariable();
    QDir dir(base.q_str() + suffix);
    // One that cannot be made is handed out all the same: using it fails in the caller.
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    return dir;
}

} // namespace

FileSystemManager::FileSystemManager() = default;

FileSystemManager::~FileSystemManager() = default;

void FileSystemManager::setup() {
    AppSettings settings;
    const QDir restored(settings.value(kLastDialogPathKey, queryPublicRootPath().q_str()).toString());
    std::lock_guard<std::mutex> lock(mDialogMutex);
    mLastDialogDir = restored;
    mRestoredDialogPath = restored.path();
}

void FileSystemManager::dispose() {
    // Writing the settings file locks and flushes it to disk twice over; a folder the next run
    // would read back anyway is not worth that.
    const QString path = lastDialogPath().path();
    if (path == mRestoredDialogPath)
        return;
    AppSettings settings;
    settings.setValue(kLastDialogPathKey, path);
    mRestoredDialogPath = path;
}

QDir FileSystemManager::queryPerUserDirectory(const QString& suffix) const {
    return directoryOfSetting(pathSetting(u"app.path.per_user_directory"), suffix);
}

QDir FileSystemManager::queryAllUserDirectory(const QString& suffix) const {
    return directoryOfSetting(pathSetting(u"app.path.all_user_directory"), suffix);
}

string_t FileSystemManager::queryPublicRootPath() const {
    return string_t(queryPerUserDirectory(QStringLiteral("/public_root")).path());
}

string_t FileSystemManager::queryPrivateRootPath(const HostLocator& locator) const {
    return string_t(queryPerUserDirectory(QStringLiteral("/private_root/") + locator.toFilePathString().q_str()).path());
}

string_t FileSystemManager::queryCacheDirectoryPath() const {
    // The XDG cache folder rather than the data folder, so that clearing caches never touches
    // the user's data.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(path);
    return string_t(path);
}

string_t FileSystemManager::queryCoreDumpDirPath() const {
    return string_t(queryPerUserDirectory(QStringLiteral("/coreDump")).path());
}

QDir FileSystemManager::lastDialogPath() const {
    std::lock_guard<std::mutex> lock(mDialogMutex);
    return mLastDialogDir;
}

void FileSystemManager::setLastDialogPath(const QDir& directory) {
    std::lock_guard<std::mutex> lock(mDialogMutex);
    mLastDialogDir = directory;
}

void FileSystemManager::setLastDialogPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        setLastDialogPath(QDir(path));
    else if (info.isFile() || !info.exists())
        setLastDialogPath(info.dir());
}

FileSystemManager& ActorContext::fileSystemManager() const {
    return appContext().fileSystemManager();
}

} // namespace jex
