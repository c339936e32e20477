#pragma once

// The COM layer of this platform, as far as the event link needs it: creating an object of a
// class registered in the classes root, the thread's error information, and the running
// object table in which started listeners stand.

#include <merrow/interfaces.h>

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QtGlobal>

#include <memory>

namespace merrow::com {

// Finds the class's module in the classes root ("CLSID\{...}\InprocServer32"), opens it from
// that absolute path and asks its class object for an instance. REGDB_E_CLASSNOTREG when the
// class is not registered, CO_E_SERVER_EXEC_FAILURE when the module cannot be opened.
Q_DECL_EXPORT HRESULT createInstance(const QUuid& clsid, const QUuid& iid, void** object);

// The thread's error information: set by a failing operation, taken (and cleared) by its caller.
Q_DECL_EXPORT void setErrorInfo(const QString& description, const QString& source);
Q_DECL_EXPORT bool takeErrorInfo(QString* description, QString* source);

} // namespace merrow::com

namespace merrow::rot {

// The prefix of the names under which listeners stand in the table.
inline const QString kListenerPrefix = QStringLiteral("M_TamberExt");

// The table's folder, "$XDG_RUNTIME_DIR/norvane/rot", made with mode 0700 when missing. Empty
// when it is not the user's own or others may enter it: nothing is then served or delivered.
Q_DECL_EXPORT QString folder();

// A named lock of the user's session, held while the object lives and released when the
// process ends in any way (an flock'd file in the table's folder).
class Q_DECL_EXPORT Guard {
public:
    // Null when the lock cannot be had; `taken` tells whether another holder has it.
    static std::unique_ptr<Guard> acquire(const QString& name, bool* taken);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    explicit Guard(int fd) : mFd(fd) {}
    int mFd;
};

// A registration in the table: the object is served under the name on a local socket of the
// folder, to peers of the same user only, on the thread that registered it (while that thread
// runs its event loop). Revoked when destroyed.
class Q_DECL_EXPORT Registration {
public:
    static std::unique_ptr<Registration> add(const QString& name, ITamberEventListener* object);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    class Server;
    explicit Registration(std::unique_ptr<Server> server);
    std::unique_ptr<Server> mServer;
};

// The names standing in the table, in the folder's order.
Q_DECL_EXPORT QStringList runningNames();

// The object standing under the name, with one reference for the caller: the object itself
// when this thread serves it, else a stand-in whose every call is one round trip of at most
// `timeoutMs`. Null for a name that nobody serves any more; its socket file is removed.
Q_DECL_EXPORT ITamberEventListener* getObject(const QString& name, int timeoutMs);

} // namespace merrow::rot
