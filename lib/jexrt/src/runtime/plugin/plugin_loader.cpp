#include <jexrt/runtime/plugin_loader.h>

#include <jexrt/runtime/class_index.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

namespace jex::plugin {

namespace {

using EntryPoint = void (*)(RecordList&);

// The folder of the running executable; class libraries are looked for only there.
const QString& applicationFolder() {
    static const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    return folder;
}

struct OpenedFiles {
    std::mutex mutex;
    std::vector<QString> files;
};

OpenedFiles& openedFileRecord() {
    static OpenedFiles record;
    return record;
}

void recordOpened(const QString& path) {
    OpenedFiles& record = openedFileRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    if (std::find(record.files.begin(), record.files.end(), path) == record.files.end())
        record.files.push_back(path);
}

bool wasOpened(const QString& path) {
    OpenedFiles& record = openedFileRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return std::find(record.files.begin(), record.files.end(), path) != record.files.end();
}

// Whether the file at that path is one the dynamic loader has mapped already (the same file:
// its device and inode), as the program's own libraries are.
bool isMapped(const QString& path) {
    struct Search {
        QByteArray name;
        struct stat file;
        bool found = false;
    } search{QFile::encodeName(QFileInfo(path).fileName()), {}, false};
    if (::stat(QFile::encodeName(path).constData(), &search.file) != 0)
        return false;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& wanted = *static_cast<Search*>(data);
            const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            struct stat mapped;
            if (slash && wanted.name == slash + 1 && ::stat(info->dlpi_name, &mapped) == 0 &&
                mapped.st_dev == wanted.file.st_dev && mapped.st_ino == wanted.file.st_ino)
                wanted.found = true;
            return wanted.found ? 1 : 0;
        },
        &search);
    return search.found;
}

// Opens the files that the file at that path links from its own folder, theirs first. A class
// library opened before a library it links would otherwise have the dynamic loader take that
// one from the run path it was built with, and a second copy of a library holds a second set
// of its classes' declarations. A file mapped already is only recorded: what it links was
// opened with it, and opening it again would only repeat the loader's walk of its links.
// Failures are left to the opening of the file itself. `seen` holds the files on the way
// here, so that files that link each other end the walk.
// Whether the platform loader may open what the path names: an administrator may put anything
// beside the program, and the open of a FIFO would wait for ever.
bool opensAsFile(const QString& path) {
    QFile file(path);
    return files::openRegularFile(file);
}

void openLinkedNeighbours(const QString& path, std::vector<QString>& seen) {
    seen.push_back(path);
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : Loader::linkedFiles(path)) {
        const QString neighbour = folder.filePath(name);
        if (std::find(seen.begin(), seen.end(), neighbour) != seen.end() || wasOpened(neighbour) ||
            !opensAsFile(neighbour))
            continue;
        if (isMapped(neighbour)) {
            recordOpened(neighbour);
            continue;
        }
        openLinkedNeighbours(neighbour, seen);
        QLibrary library(neighbour);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (library.load())
            recordOpened(neighbour);
    }
}

} // namespace

string_t Loader::libraryPath(const string_t& fileName) {
    const QString& name = fileName.q_str();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar()))
        return string_t();
    return string_t(applicationFolder() + QStringLiteral("/lib") + name + QStringLiteral(".so"));
}

bool Loader::isPresent(const string_t& fileName) {
    const QString path = libraryPath(fileName).q_str();
    return !path.isEmpty() && QFileInfo::exists(path);
}

QFunctionPointer Loader::resolve(const string_t& fileName, const char* functionName, string_t* errorText) {
    const QString path = libraryPath(fileName).q_str();
    if (path.isEmpty()) {
        const QString reason = QStringLiteral("invalid class library name '%1'").arg(fileName.q_str());
        Log::e(LogType::Runtime, [&](QTextStream& s) { s << "Loader : " << reason; });
        if (errorText)
            *errorText = string_t(reason);
        return nullptr;
    }

    // An absolute path: the platform loader searches no other folder.
    QString reason;
    const QFunctionPointer function = openFunction(path, functionName, &reason);
    if (!function && !reason.isEmpty()) {
        Log::e(LogType::Runtime, [&](QTextStream& s) {
            s << "Loader : cannot load class library '" << fileName << "'. " << reason;
        });
        if (errorText)
            *errorText = string_t(reason);
        return nullptr;
    }
    if (!function) {
        Log::e(LogType::Runtime, [&](QTextStream& s) {
            s << "Loader : class library '" << fileName << "' has no entry point " << functionName;
        });
    }
    return function;
}

QFunctionPointer Loader::openFunction(const QString& path, const char* functionName, QString* reason) {
    // A missing file is left to the platform loader, which names the cause.
    if (QFileInfo::exists(path) && !opensAsFile(path)) {
        if (reason)
            *reason = QStringLiteral("'%1' is not a regular file that can be read").arg(path);
        return nullptr;
    }
    std::vector<QString> seen;
    openLinkedNeighbours(path, seen);
    QLibrary library(path);
    // Unresolved symbols fail the load here instead of ending the process at the first call,
    // unless the library's index says that this very file among these very files was loaded
    // so when the index was written.
    if (!ClassIndex::bindsAsWritten(path))
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        if (reason)
            *reason = library.errorString();
        return nullptr;
    }
    recordOpened(path);
    // The library is never unloaded, also when it lacks the function: its code may already
    // have registered static state that outlives this call.
    return library.resolve(functionName);
}

std::vector<QString> Loader::openedFiles() {
    OpenedFiles& record = openedFileRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.files;
}

std::unique_ptr<Loader> Loader::load(const string_t& fileName, string_t* errorText) {
    const auto entryPoint = reinterpret_cast<EntryPoint>(resolve(fileName, "jexClassLibraryEntryPoint", errorText));
    if (!entryPoint)
        return nullptr;
    RecordList records;
    entryPoint(records);
    return std::unique_ptr<Loader>(new Loader(fileName, std::move(records)));
}

SpecList Loader::getAllSpecs() const {
    SpecList specs;
    for (const Record& record : mRecords)
        record.second.specsProvider(specs);
    return specs;
}

SpecList Loader::getSpecs(const symbol_t& libraryName) const {
    SpecList specs;
    for (const Record& record : mRecords) {
        if (record.first == libraryName)
            record.second.specsProvider(specs);
    }
    return specs;
}

void Loader::loadClass(const symbol_t& libraryName, ActorContext& context, const qname_t& className) const {
    for (const Record& record : mRecords) {
        if (record.first == libraryName)
            record.second.classLoader(context, className);
    }
}

bool Loader::loadsClassesByPlace(const symbol_t& libraryName) const {
    const auto named = [&libraryName](const Record& record) { return record.first == libraryName; };
    const auto first = std::find_if(mRecords.begin(), mRecords.end(), named);
    return first != mRecords.end() && first->second.classLoaderAt &&
           std::find_if(std::next(first), mRecords.end(), named) == mRecords.end();
}

void Loader::loadClassAt(const symbol_t& libraryName, ActorContext& context, std::size_t place,
                         const qname_t& className) const {
    for (const Record& record : mRecords) {
        if (record.first == libraryName && record.second.classLoaderAt)
            record.second.classLoaderAt(context, place, className);
    }
}

void Loader::loadExtras(const symbol_t& libraryName, ActorContext& context) const {
    for (const Record& record : mRecords) {
        if (record.first == libraryName && record.second.extrasLoader)
            record.second.extrasLoader(context);
    }
}

ExtrasNeed Loader::extrasNeed(const symbol_t& libraryName) const {
    ExtrasNeed need = ExtrasNeed::None;
    for (const Record& record : mRecords) {
        if (record.first == libraryName && record.second.extrasLoader)
            need = std::max(need, record.second.extrasNeed);
    }
    return need;
}

} // namespace jex::plugin
