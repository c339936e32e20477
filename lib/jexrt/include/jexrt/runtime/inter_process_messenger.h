#pragma once

// How the runtime processes of one installation on one machine find each other and hand
// each other short requests: a table of the running processes in shared memory, and a local
// socket server per process that takes messages (maps of names to bytes).

#include <jexrt/runtime/command_line_options.h>

#include <jex/types/binary.h>
#include <jex/types/symbol.h>

#include <QObject>
#include <QSharedMemory>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>

namespace jex {

class LocalMessageServer;

using InterProcessMessageParam = std::unordered_map<symbol_t, binary_t>;

class InterProcessMessenger : public QObject {
    Q_OBJECT

public:
    struct ProcessListEntry {
        std::uint8_t marker = 0; // 1: written; 0: never written; above 1: passed over
        QUuid uuid;              // null: a free entry
        std::int64_t pid = 0;
        BootupMode mode = BootupMode::Normal;
    };

    static constexpr std::uint64_t entry_npos = std::numeric_limits<std::uint64_t>::max();
    static constexpr int kEntryCount = 1024;
    static constexpr int kEntrySize = 64;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kReceiveTimeoutMs = 30000;

    // Made on first use with the application object's boot-up mode; lives until `release` or
    // the end of the process.
    static InterProcessMessenger& instance();
    // Deletes the messenger now rather than at process exit (it leaves the table, closes the
    // server and lets go of the shared segment and its lock): for an end of the process that
    // runs no static destructors.
    static void release();
    ~InterProcessMessenger() override;

    // Another registered process in IDE mode; null when there is none.
    QUuid findOtherIdeProcess();
    // Another registered process not in IDE mode; null when there is none.
    QUuid findOtherBrowserProcess();
    // Whether the message reached the process and the connection closed.
    bool postMessage(const QUuid& target, const InterProcessMessageParam& param);
    // Hands the message to another registered process in IDE mode (not in IDE mode): true when
    // one took it. A process that ended without leaving the table (killed, crashed) leaves its
    // entry behind; an entry whose server is gone is dropped and the next process tried, so that
    // a request is never handed to a process that no longer runs.
    bool handOverToIde(const InterProcessMessageParam& param);
    bool handOverToBrowser(const InterProcessMessageParam& param);

    // Whether the table is attached and the server listens.
    bool isLive() const noexcept { return mLive.load(); }
    const QUuid& processUuid() const noexcept { return mUuid; }

signals:
    // On the main thread, for every received message with at least one entry.
    void messageReceived(const jex::InterProcessMessageParam& param);

protected:
    // Registers this process with the mode in the table of the application `appIdentifier`.
    InterProcessMessenger(const QString& appIdentifier, BootupMode mode);

    static binary_t encodeMessage(const InterProcessMessageParam& param);
    static InterProcessMessageParam decodeMessage(const binary_t& bytes);

    // The caller holds the table lock.
    std::uint64_t findEntry(const std::function<bool(const ProcessListEntry&)>& predicate) const;
    std::uint64_t findEntry(const QUuid& uuid) const;
    std::uint64_t findEntry(BootupMode mode) const;
    ProcessListEntry readEntry(std::uint64_t index) const;
    void writeEntry(std::uint64_t index, const QUuid& uuid, std::int64_t pid, BootupMode mode);
    void writeEmptyEntry(std::uint64_t index);

    QString serverName(const QUuid& uuid) const;
    // The folder of the servers' socket files.
    const QString& serverFolder() const noexcept { return mServerFolder; }
    // The socket file of the process's server.
    QString serverPath(const QUuid& uuid) const;
    // The application UUID in braced text form.
    static QString appIdentifier();

private:
    // Makes the table or attaches the one that exists; false when neither works.
    bool openProcessList();
    // False when the table has no room. The caller holds the table lock.
    bool registerProcess(BootupMode mode);
    // Empties the entries of processes that no longer run and removes the server files that no
    // running process holds. The caller holds the table lock.
    void dropEndedProcesses();
    void unregisterProcess();
    // Lets go of the shared segment and removes the file of its lock when no process uses the
    // segment any more.
    void detachProcessList();
    // Leaves the table, closes the server and lets go of the shared segment; the messenger is
    // no longer live.
    void leave();
    // The same for a process that ends at once, from any thread: the table entry and the files
    // go, the server's socket is left to the end of the process.
    void leaveAtEnd();
    // Decodes what a connection brought and announces a message with entries.
    void onMessageBytes(const QByteArray& bytes);
    // The first registered other process that the predicate accepts.
    QUuid findOther(const std::function<bool(const ProcessListEntry&)>& predicate);
    enum class Delivery { Delivered, Gone, Failed };
    // How a message to the process went: `Gone` when it is not registered or nothing listens
    // at its server any more.
    Delivery deliver(const QUuid& target, const InterProcessMessageParam& param);
    // Hands the message to the process that `findOtherProcess` names, again after each one gone.
    bool handOver(QUuid (InterProcessMessenger::*findOtherProcess)(), const InterProcessMessageParam& param);
    // Drops the entry of a process that is gone.
    void forget(const QUuid& uuid);

    const QString mAppIdentifier;
    const QString mServerFolder;
    QSharedMemory mProcessList;
    const QUuid mUuid;
    LocalMessageServer* mServer; // a child of this messenger
    // Read and cleared by the clean-up of an ending signal too, which may run on another thread.
    std::atomic<bool> mLive{false};
};

} // namespace jex

Q_DECLARE_METATYPE(jex::InterProcessMessageParam)
