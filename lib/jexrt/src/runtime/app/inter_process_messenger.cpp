#include <jexrt/runtime/inter_process_messenger.h>

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/jex_application.h>

#include "ending_signals.h"
#include "local_message_socket.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace jex {

namespace {

constexpr int kTableSize = InterProcessMessenger::kEntryCount * InterProcessMessenger::kEntrySize;

// The table is the user's own: another user's processes can reach none of ours (their
// servers take only their own user), and sharing one segment would let the first user's
// segment, which the second may not attach, end the second user's start.
QString tableKey(const QString& appIdentifier) {
    return appIdentifier + QStringLiteral("_ipm_proc_list_") + QString::number(::getuid());
}

// The file by which Qt names a process-shared object of the key: the prefix, the key's ASCII
// letters, then the hexadecimal SHA-1 of the key, in the temporary folder.
QString qtKeyFile(const QString& key, QLatin1String prefix) {
    QString name = prefix;
    for (const QChar ch : key)
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            name += ch;
    name += QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir(QDir::tempPath()).filePath(name);
}

// The local server of each process is named after its application and its own UUID, shortly:
// socket paths have a small limit.
QString serverPrefix(const QString& appIdentifier) {
    const QByteArray hash = QCryptographicHash::hash(appIdentifier.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("ipm_") + QString::fromLatin1(hash.left(8)) + QLatin1Char('_');
}

// Where the servers' socket files lie: the user's runtime folder, else the temporary folder,
// else "/tmp", the first in which a server's path fits the system's limit (a long TMPDIR would
// pass it). Every process of the user with the same environment chooses the same one.
QString chooseServerFolder(const QString& appIdentifier) {
    const int nameSize = serverPrefix(appIdentifier).size() + 32;
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        folders << runtime;
    folders << QDir::tempPath() << QStringLiteral("/tmp");
    for (const QString& folder : folders) {
        if (QFile::encodeName(folder).size() + 1 + nameSize <= kMaxSocketPathBytes && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::tempPath();
}

// The messengers that hold a table entry and a server file, all made on the main thread: a
// signal that ends the process takes them out first, so that it leaves no file behind.
// Never destroyed: the process's messenger may be deleted by static destruction, after a set
// made later would be gone.
QSet<InterProcessMessenger*>& liveMessengers() {
    static auto* const live = new QSet<InterProcessMessenger*>();
    return *live;
}

} // namespace

namespace {

// Made on the main thread during start-up; deleted by `release` or at process exit, either of
// which unregisters.
std::unique_ptr<InterProcessMessenger>& messengerOfProcess() {
    static std::unique_ptr<InterProcessMessenger> messenger;
    return messenger;
}

} // namespace

InterProcessMessenger& InterProcessMessenger::instance() {
    std::unique_ptr<InterProcessMessenger>& messenger = messengerOfProcess();
    if (!messenger)
        messenger.reset(new InterProcessMessenger(appIdentifier(), JEXApplication::instance().bootupMode()));
    return *messenger;
}

void InterProcessMessenger::release() { messengerOfProcess().reset(); }

QString InterProcessMessenger::appIdentifier() {
    static const QString id = AppInfo::appUuid().toString();
    return id;
}

QString InterProcessMessenger::serverName(const QUuid& uuid) const {
    return serverPrefix(mAppIdentifier) + uuid.toString(QUuid::Id128);
}

QString InterProcessMessenger::serverPath(const QUuid& uuid) const {
    return QDir(mServerFolder).filePath(serverName(uuid));
}

InterProcessMessenger::InterProcessMessenger(const QString& appIdentifier, BootupMode mode)
    : mAppIdentifier(appIdentifier), mServerFolder(chooseServerFolder(appIdentifier)),
      mProcessList(tableKey(appIdentifier)), mUuid(QUuid::createUuid()), mServer(new LocalMessageServer(this)) {
    QString failure;
    if (!openProcessList() || !mProcessList.lock()) {
        failure = QStringLiteral("the process table cannot be opened: ") + mProcessList.errorString();
    } else {
        // Under the lock a server file without a running process's entry is a stale one: no
        // start is between its listen and its registration meanwhile.
        dropEndedProcesses();
        // Only processes of the same user may hand this one requests.
        if (!mServer->listen(serverPath(mUuid), kReceiveTimeoutMs,
                             [this](const QByteArray& bytes) { onMessageBytes(bytes); }))
            failure = mServer->errorString();
        else if (!registerProcess(mode))
            failure = QStringLiteral("the process table is full");
        mProcessList.unlock();
    }
    if (!failure.isEmpty()) {
        // The process runs on without taking or handing over requests, and leaves no file of
        // the table behind.
        Log::e(LogType::Runtime, [&failure](QTextStream& s) { s << "InterProcessMessenger : initializing failed: " << failure; });
        mServer->close();
        detachProcessList();
        return;
    }
    mLive = true;
    liveMessengers().insert(this);
    cleanUpOnEndingSignals("inter-process messengers", [] {
        for (InterProcessMessenger* messenger : liveMessengers())
            messenger->leaveAtEnd();
    });
}

bool InterProcessMessenger::openProcessList() {
    // Processes start and end side by side: between a make that fails because the table exists
    // and the attach, its last user may remove it, and another process may make it again. Each
    // such turn is tried again, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (mProcessList.create(kTableSize, QSharedMemory::ReadWrite)) {
            if (!mProcessList.lock())
                return false;
            std::memset(mProcessList.data(), 0, kTableSize);
            mProcessList.unlock();
            return true;
        }
        if (mProcessList.error() != QSharedMemory::AlreadyExists)
            return false;
        if (mProcessList.attach())
            return mProcessList.data() != nullptr;
        if (mProcessList.error() != QSharedMemory::NotFound)
            return false;
    }
    return false;
}

InterProcessMessenger::~InterProcessMessenger() {
    leave();
    liveMessengers().remove(this);
}

void InterProcessMessenger::leave() {
    if (mLive.exchange(false))
        unregisterProcess();
    mServer->close();
}

void InterProcessMessenger::leaveAtEnd() {
    if (mLive.exchange(false)) {
        unregisterProcess();
        mServer->removeSocketFile();
    }
}

InterProcessMessenger::ProcessListEntry InterProcessMessenger::readEntry(std::uint64_t index) const {
    ProcessListEntry entry;
    const auto* table = static_cast<const unsigned char*>(mProcessList.constData());
    if (table == nullptr || index >= std::uint64_t(kEntryCount))
        return entry;
    const unsigned char* bytes = table + index * kEntrySize;
    entry.marker = bytes[0];
    if (entry.marker != 1)
        return entry;
    entry.uuid = QUuid::fromRfc4122(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes + 1), 16));
    entry.pid = qFromLittleEndian<std::int64_t>(bytes + 17);
    entry.mode = BootupMode(bytes[25]);
    return entry;
}

void InterProcessMessenger::writeEntry(std::uint64_t index, const QUuid& uuid, std::int64_t pid, BootupMode mode) {
    JEX_ASSERT(mProcessList.data() != nullptr);
    auto* bytes = static_cast<unsigned char*>(mProcessList.data()) + index * kEntrySize;
    bytes[0] = 1;
    std::memcpy(bytes + 1, uuid.toRfc4122().constData(), 16);
    qToLittleEndian(pid, bytes + 17);
    bytes[25] = static_cast<unsigned char>(mode);
}

void InterProcessMessenger::writeEmptyEntry(std::uint64_t index) { writeEntry(index, QUuid(), 0, BootupMode::Normal); }

std::uint64_t InterProcessMessenger::findEntry(const std::function<bool(const ProcessListEntry&)>& predicate) const {
    for (std::uint64_t i = 0; i < std::uint64_t(kEntryCount); ++i) {
        const ProcessListEntry entry = readEntry(i);
        if (entry.marker <= 1 && predicate(entry))
            return i;
    }
    return entry_npos;
}

std::uint64_t InterProcessMessenger::findEntry(const QUuid& uuid) const {
    return findEntry([&](const ProcessListEntry& e) { return e.uuid == uuid; });
}

std::uint64_t InterProcessMessenger::findEntry(BootupMode mode) const {
    return findEntry([&](const ProcessListEntry& e) { return e.mode == mode; });
}

bool InterProcessMessenger::registerProcess(BootupMode mode) {
    const std::uint64_t found = findEntry(QUuid());
    if (found != entry_npos)
        writeEntry(found, mUuid, QCoreApplication::applicationPid(), mode);
    return found != entry_npos;
}

void InterProcessMessenger::dropEndedProcesses() {
    QSet<QString> running;
    for (std::uint64_t i = 0; i < std::uint64_t(kEntryCount); ++i) {
        const ProcessListEntry entry = readEntry(i);
        if (entry.marker != 1 || entry.uuid.isNull())
            continue;
        const auto pid = static_cast<pid_t>(entry.pid);
        if (entry.pid <= 0 || static_cast<std::int64_t>(pid) != entry.pid || (::kill(pid, 0) != 0 && errno == ESRCH))
            writeEmptyEntry(i);
        else
            running.insert(serverName(entry.uuid));
    }
    // A killed or crashed process leaves its server file behind; the user's own are removed
    // unless a running process holds them. The folder may be shared by every program and
    // may hold thousands of files, and every start reads it: by the entries' names alone, as
    // Qt's listing makes a file description and a wildcard match (blind to letter case) for
    // each entry, ~5,000 instructions apiece.
    const QByteArray folder = QFile::encodeName(mServerFolder) + '/';
    const QByteArray prefix = QFile::encodeName(serverPrefix(mAppIdentifier));
    DIR* const entries = ::opendir(folder.constData());
    if (entries == nullptr)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strncmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) != 0)
            continue;
        struct stat status {};
        const QByteArray path = folder + entry->d_name;
        if (!running.contains(QFile::decodeName(entry->d_name)) && ::lstat(path.constData(), &status) == 0 &&
            S_ISSOCK(status.st_mode) && status.st_uid == ::getuid())
            ::unlink(path.constData());
    }
    ::closedir(entries);
}

void InterProcessMessenger::unregisterProcess() {
    mProcessList.lock();
    // Other processes write the table too: one that took this entry for a process that had
    // ended (one seen from another process namespace, say) has emptied it already.
    const std::uint64_t found = findEntry(mUuid);
    if (found != entry_npos)
        writeEmptyEntry(found);
    mProcessList.unlock();
    detachProcessList();
}

void InterProcessMessenger::detachProcessList() {
    if (mProcessList.isAttached())
        mProcessList.detach();
    // The segment's last user removes its file, but Qt leaves the file of the segment's lock
    // behind: without the segment no process uses it.
    const QString key = tableKey(mAppIdentifier);
    if (!QFileInfo::exists(qtKeyFile(key, QLatin1String("qipc_sharedmemory_"))))
        QFile::remove(qtKeyFile(key, QLatin1String("qipc_systemsem_")));
}

QUuid InterProcessMessenger::findOther(const std::function<bool(const ProcessListEntry&)>& predicate) {
    if (!mLive)
        return {};
    mProcessList.lock();
    const std::uint64_t found = findEntry(
        [&](const ProcessListEntry& e) { return !e.uuid.isNull() && e.uuid != mUuid && predicate(e); });
    const QUuid uuid = found == entry_npos ? QUuid() : readEntry(found).uuid;
    mProcessList.unlock();
    return uuid;
}

QUuid InterProcessMessenger::findOtherIdeProcess() {
    return findOther([](const ProcessListEntry& e) { return e.mode == BootupMode::Ide; });
}

QUuid InterProcessMessenger::findOtherBrowserProcess() {
    return findOther([](const ProcessListEntry& e) { return e.mode != BootupMode::Ide; });
}

bool InterProcessMessenger::postMessage(const QUuid& target, const InterProcessMessageParam& param) {
    return deliver(target, param) == Delivery::Delivered;
}

InterProcessMessenger::Delivery InterProcessMessenger::deliver(const QUuid& target,
                                                               const InterProcessMessageParam& param) {
    if (!mLive || target.isNull())
        return Delivery::Failed;
    mProcessList.lock();
    const bool registered = findEntry(target) != entry_npos;
    mProcessList.unlock();
    if (!registered)
        return Delivery::Gone;
    switch (sendLocalMessage(serverPath(target), encodeMessage(param), kConnectTimeoutMs, kReceiveTimeoutMs)) {
    case LocalDelivery::Delivered:
        return Delivery::Delivered;
    case LocalDelivery::NoListener: // no server file, or one that nobody listens at: the process ended
        return Delivery::Gone;
    case LocalDelivery::Failed:
        break;
    }
    return Delivery::Failed;
}

bool InterProcessMessenger::handOver(QUuid (InterProcessMessenger::*findOtherProcess)(),
                                     const InterProcessMessageParam& param) {
    // Every pass drops an entry or ends: the table is finite.
    for (;;) {
        const QUuid other = (this->*findOtherProcess)();
        if (other.isNull())
            return false;
        switch (deliver(other, param)) {
        case Delivery::Delivered:
            return true;
        case Delivery::Gone:
            forget(other);
            break;
        case Delivery::Failed:
            return false;
        }
    }
}

bool InterProcessMessenger::handOverToIde(const InterProcessMessageParam& param) {
    return handOver(&InterProcessMessenger::findOtherIdeProcess, param);
}

bool InterProcessMessenger::handOverToBrowser(const InterProcessMessageParam& param) {
    return handOver(&InterProcessMessenger::findOtherBrowserProcess, param);
}

void InterProcessMessenger::forget(const QUuid& uuid) {
    mProcessList.lock();
    const std::uint64_t found = findEntry(uuid);
    if (found != entry_npos) {
        writeEmptyEntry(found);
        Log::i(LogType::App, [&](QTextStream& s) {
            s << "InterProcessMessenger : dropped the entry of an ended process - " << uuid.toString();
        });
    }
    mProcessList.unlock();
}

void InterProcessMessenger::onMessageBytes(const QByteArray& bytes) {
    const InterProcessMessageParam param = decodeMessage(binary_t(bytes));
    if (param.empty())
        return;
    Log::d(LogType::App, [&](QTextStream& s) { s << "InterProcessMessenger : received - " << param.size() << "[params]"; });
    // Named members, not structured bindings: C++17 lambdas cannot capture those.
    for (const auto& entry : param)
        Log::d(LogType::App, [&entry](QTextStream& s) {
            s << "  param " << entry.first.str().q_str() << " : " << entry.second.str().q_str();
        });
    emit messageReceived(param);
}

} // namespace jex
