#include <jexrt/runtime/context_property.h>

#include <jexc/jexconf/parser.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>
#include <QUrl>

namespace jex {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// A settings file is read in well under a second; a holder gone for longer has ended.
constexpr int kStaleLockMs = 5000;
constexpr int kLockWaitMs = 2000;

} // namespace

bool ContextProperty::InMemoryElement::has(const qname_t& key) const {
    Lock lock(mMutex);
    return mValues.count(key) != 0;
}

Primitive ContextProperty::InMemoryElement::get(const qname_t& key) const {
    Lock lock(mMutex);
    const auto it = mValues.find(key);
    return it != mValues.end() ? it->second : Primitive();
}

void ContextProperty::InMemoryElement::forEach(Visitor visitor) const {
    if (!visitor)
        return;
    Lock lock(mMutex); // recursive: the visitor may use this element
    for (const auto& [key, value] : mValues)
        visitor(key, value);
}

bool ContextProperty::InMemoryElement::set(const qname_t& key, const Primitive& value) {
    Lock lock(mMutex);
    mValues.insert_or_assign(key, value);
    noteChange();
    return true;
}

bool ContextProperty::InMemoryElement::loadText(const QUrl& source, const binary_t& bytes, const EntryCheck& check) {
    using compiler::jexconf::Parser;
    Lock lock(mMutex);
    const compiler::common::SourceHolder holder(source, bytes.str());
    Parser::Written written;
    for (auto& [key, value] : Parser::parse(holder, Parser::ConfFile, check ? &written : nullptr)) {
        if (!check || check(key, value, written[key]))
            mValues.insert_or_assign(key, std::move(value));
    }
    noteChange();
    return true;
}

bool ContextProperty::InMemoryElement::loadFile(const QString& path, const EntryCheck& check) {
    // Most folders have no settings file: one that cannot be opened is answered without the
    // lock, whose file a start would otherwise write, flush to the disk and remove.
    QFile file(path);
    if (!files::openRegularFile(file)) {
        // A FIFO would hold the start for ever, a device would not end: only files are read.
        if (const QFileInfo info(path); info.exists() && !info.isFile())
            Log::w(LogType::App, [&](QTextStream& s) { s << path << " is no regular file and is not read"; });
        return false;
    }
    binary_t bytes;
    {
        // Serialises the reading of settings files between the system's processes. A lock file
        // rather than a system semaphore: a process that ends while holding it leaves a stale
        // lock that the next one takes over, where a lost semaphore count would stop every later
        // start for good. Nothing here writes the files, so a lock not had in time only costs
        // the ordering, and the file is read all the same.
        QLockFile lock(QDir(QDir::tempPath()).filePath(QStringLiteral("jex-ContextProperty-FileAccess.lock")));
        lock.setStaleLockTime(kStaleLockMs);
        const bool locked = lock.tryLock(kLockWaitMs);
        bytes = file.readAll();
        if (locked)
            lock.unlock();
    }
    return loadText(QUrl::fromLocalFile(path), bytes, check);
}

} // namespace jex
