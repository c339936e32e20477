#pragma once

// The COM layer of this platform, as far as the event link needs it: creating an object of a
// class registered in the classes root, the thread's error information, and the running
// object table in which started listeners stand.

#include <merrow/interfaces.h>

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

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
// runs its event loop); the service and port id it listens under stand beside it, for senders
// to read without asking it. Revoked when destroyed.
class Q_DECL_EXPORT Registration {
public:
    // `pair` is the guard of the service and port id, held by the caller: no other listener of
    // the pair lives, so what stands under it in the table is left over from one whose process
    // ended without revoking it (a crash, a kill), and is taken away first. A sender's first
    // post then finds the new registration alone.
    static std::unique_ptr<Registration> add(const Guard& pair, const QString& name, ITamberEventListener* object,
                                             const QString& service, const QString& portId);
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

// A registration as the table shows it: its name, and the service and port id it listens under.
struct Listening {
    QString name;
    QString service;
    QString portId;
};
// The registrations listening under the service (compared exactly) and, unless `portId` is
// empty, the port id, in the folder's order; read from the table alone, so that a listener of
// another service is never asked anything.
Q_DECL_EXPORT std::vector<Listening> listenersOf(const QString& service, const QString& portId);

// The longest a listener may take to take an event: it takes one as soon as its thread turns to
// it, whether its handlers then run at once, run long, or wait for its paused program to go on.
constexpr int kTakeMs = 30000;

// What became of an event fired at one registration.
enum class Fired {
    Taken,        // its handlers have run
    Refused,      // its object answered the failure `hr` (its client takes no more events, say)
    Gone,         // nobody serves the name any more, or its process ended before its answer
    NotAnswering, // it did not take the event within the time (its program is stopped or hangs):
                  // the event is withdrawn, and its handlers never run it, whenever it goes on
    Stopped,      // the caller's stop came first (withdrawn as well, when not taken yet)
};
struct FireOutcome {
    Fired fired = Fired::Gone;
    HRESULT hr = S_OK;
};
// Fires the event at each of the registrations (names of listenersOf) and waits until each has
// run its handlers, however long they take, or did not take it within `takeMs`: every request
// goes out before any answer is waited for, so that one that does not take it holds up no
// other. Meanwhile this thread serves its own registrations, and `stopped` (asked every tenth
// of a second) ends the wait. A registration of this thread is called directly.
Q_DECL_EXPORT std::vector<FireOutcome> fireEvent(const std::vector<QString>& names, const QString& eventName,
                                                 const QString& param, int takeMs,
                                                 const std::function<bool()>& stopped);

} // namespace merrow::rot
