#include <jexrt/runtime/plugin_loader.h>

#include <jex/logging/log.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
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

// Opens the files that the file at that path links from its own folder, theirs first. A class
// library opened before a library it links would otherwise have the dynamic loader take that
// one from the run path it was built with, and a second copy of a library holds a second set
// of its classes' declarations. Failures are left to the opening of the file itself. `seen`
// holds the files on the way here, so that files that link each other end the walk.
void openLinkedNeighbours(const QString& path, std::vector<QString>& seen) {
    seen.push_back(path);
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : Loader::linkedFiles(path)) {
        const QString neighbour = folder.filePath(name);
        if (std::find(seen.begin(), seen.end(), neighbour) != seen.end() || wasOpened(neighbour) ||
            !QFileInfo::exists(neighbour))
            continue;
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
    std::vector<QString> seen;
    openLinkedNeighbours(path, seen);
    QLibrary library(path);
    // Unresolved symbols fail the load here instead of ending the process at the first call.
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
