// Loading the spreadsheet control library by absolute path and resolving its functions.

#include "widgets/spread_library.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

#include <memory>

namespace jex::objects::compatible {

namespace {

struct SpreadLibraryFiles {
    QMutex lock;
    QString chosen;
    QHash<QString, std::shared_ptr<SpreadLibrary>> loaded;
};

SpreadLibraryFiles& spreadLibraryFiles() {
    static SpreadLibraryFiles f;
    return f;
}

QString spreadLibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&spreadLibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

QString SpreadLibrary::file() {
    QMutexLocker locker(&spreadLibraryFiles().lock);
    if (!spreadLibraryFiles().chosen.isEmpty())
        return spreadLibraryFiles().chosen;
    return spreadLibraryFolder() + QStringLiteral("/libspr64du80.so");
}

void SpreadLibrary::setFile(const QString& file) {
    QMutexLocker locker(&spreadLibraryFiles().lock);
    spreadLibraryFiles().chosen = file;
}

const SpreadLibrary* SpreadLibrary::load(const QString& file) {
    QMutexLocker locker(&spreadLibraryFiles().lock);
    if (auto found = spreadLibraryFiles().loaded.value(file))
        return found.get();
    // Only an absolute path: never the system's search path.
    if (!QFileInfo(file).isAbsolute() || !QFileInfo::exists(file))
        return nullptr;
    QLibrary library(file);
    if (!library.load())
        return nullptr;
    auto functions = std::make_shared<SpreadLibrary>();
    bool complete = true;
#define JEX_SPREAD_RESOLVE(name)                                                                                       \
    functions->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                   \
    complete = complete && functions->name;
    JEX_SPREAD_FUNCTIONS(JEX_SPREAD_RESOLVE)
#undef JEX_SPREAD_RESOLVE
    if (!complete) {
        library.unload();
        return nullptr;
    }
    spreadLibraryFiles().loaded.insert(file, functions);
    return functions.get();
}

} // namespace jex::objects::compatible
