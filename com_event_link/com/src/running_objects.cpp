// The running object table of this platform: listeners stand in it as local sockets of a
// folder only the user may enter, each with a file beside it that says the service and port id
// it listens under; senders read those, and fire an event at a listener as a framed request on
// its socket (an int32 operation, texts as a byte length and UTF-16LE units; the answer an int32
// result and the value asked for). A call waits for its answer in the calling thread's apartment,
// which serves the thread's own registrations meanwhile.

#include "apartment.h"

#include <merrow/com.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocalSocket>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merrow::rot {

namespace {

// kFireEvent answers once the handlers have run. kFireEventTaking answers kTaken first, as soon as
// the listener's thread turns to the request; its sender, if it still waits then, answers kGoOn,
// and only then do the handlers run, after which the listener answers again. A sender that gave
// up before (the listener did not take the event in time) closes the connection instead: the
// event is withdrawn, and no handler ever runs it.
enum Operation : std::int32_t { kService = 1, kPortId = 2, kIsListening = 3, kFireEvent = 6, kFireEventTaking = 7 };
constexpr std::int32_t kTaken = 1;
// No operation's number: a listener that does not wait for it ends the connection at it, after
// its answer.
constexpr std::int32_t kGoOn = 0x6E6F6721;

// The longest text a request or an answer may carry: 4096 UTF-16 units.
constexpr std::int32_t kMaxText = 8192;
// How long a stopped listener's last answer may take to leave.
constexpr int kAnswerWriteMs = 5000;
// How long a listener that could not take a connection (no descriptor left) waits to try again.
constexpr int kRetryAcceptMs = 100;
// How often an event that waits for its listener's paused program is given to it again, and how
// often a caller's wait asks whether it is stopped.
constexpr int kRetryPendingMs = 100;
constexpr int kStopSliceMs = 100;
// The file beside a registration's socket that names its service and port id.
const QString kAboutSuffix = QStringLiteral(".about");

void appendInt(QByteArray& bytes, std::int32_t value) {
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    bytes.append(raw, 4);
}

void appendText(QByteArray& bytes, const QString& text) {
    appendInt(bytes, text.size() * 2);
    for (const QChar unit : text) {
        char raw[2];
        qToLittleEndian<quint16>(unit.unicode(), raw);
        bytes.append(raw, 2);
    }
}

// Reads from the front of a buffer; nothing is consumed until a whole item has arrived.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : mBytes(bytes) {}
    std::optional<std::int32_t> readInt() {
        if (mBytes.size() - mPos < 4)
            return std::nullopt;
        const std::int32_t value = qFromLittleEndian<qint32>(mBytes.constData() + mPos);
        mPos += 4;
        return value;
    }
    // Nullopt when incomplete; `bad` for a length outside the limit.
    std::optional<QString> readText(bool& bad) {
        const int start = mPos;
        const std::optional<std::int32_t> length = readInt();
        if (!length)
            return std::nullopt;
        if (*length < 0 || *length > kMaxText || *length % 2 != 0) {
            bad = true;
            return std::nullopt;
        }
        if (mBytes.size() - mPos < *length) {
            mPos = start;
            return std::nullopt;
        }
        QString text(*length / 2, Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(mBytes.constData() + mPos + 2 * i));
        mPos += *length;
        return text;
    }
    int consumed() const noexcept { return mPos; }

private:
    const QByteArray& mBytes;
    int mPos = 0;
};

bool samePeerUser(qintptr descriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::getuid();
}

struct Served {
    ITamberEventListener* object;
    QThread* thread;
};

std::mutex& servedLock() {
    static std::mutex lock;
    return lock;
}

QHash<QString, Served>& served() {
    static QHash<QString, Served> table;
    return table;
}

bool makePrivateFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

QString folder() {
    QByteArray base = qgetenv("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (base.isEmpty())
        return QString();
    const QByteArray norvane = base + "/norvane";
    const QByteArray table = norvane + "/rot";
    if (!makePrivateFolder(norvane) || !makePrivateFolder(table))
        return QString();
    return QFile::decodeName(table);
}

std::unique_ptr<Guard> Guard::acquire(const QString& name, bool* taken) {
    if (taken)
        *taken = false;
    const QString where = folder();
    if (where.isEmpty() || name.contains(QLatin1Char('/')))
        return nullptr;
    const QByteArray path = QFile::encodeName(where + QLatin1Char('/') + name);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (taken)
            *taken = errno == EWOULDBLOCK;
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<Guard>(new Guard(fd));
}

Guard::~Guard() {
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
}

// Serves one registered object: each connection's requests in turn, on the registering thread,
// from its event loop or from the wait of a call that the thread makes meanwhile.
class Registration::Server final : public QObject, public ApartmentServer {
public:
    Server(QString name, ITamberEventListener* object, QString service, QString portId)
        : mName(std::move(name)), mObject(object), mService(std::move(service)), mPortId(std::move(portId)) {}
    ~Server() override { unpublish(); }

    // Ends the registration. A call being answered keeps the server until its answer is
    // written: a handler that stops the listener must not cut off the sender waiting for it.
    static void end(std::unique_ptr<Server> server) {
        server->unpublish();
        if (server->mAnswering > 0) {
            server->mEnded = true;
            server.release();
        }
    }

    bool listen() {
        const QString where = folder();
        if (where.isEmpty() || mName.contains(QLatin1Char('/')))
            return false;
        mPath = QFile::encodeName(where + QLatin1Char('/') + mName);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(mPath.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, mPath.constData(), static_cast<std::size_t>(mPath.size()));
        // What a sender reads stands before anyone can reach the socket.
        QFile about(QFile::decodeName(mPath) + kAboutSuffix);
        if (!about.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            about.write((mService + QLatin1Char('\n') + mPortId + QLatin1Char('\n')).toUtf8()) < 0 || !about.flush())
            return false;
        // Not blocking: a wait of this thread's own call may take a connection that the event
        // loop was told of, which then finds none and must not stop there.
        mListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::unlink(mPath.constData());
        if (mListening < 0 || ::bind(mListening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::chmod(mPath.constData(), 0600) != 0 || ::listen(mListening, SOMAXCONN) != 0) {
            unpublish();
            return false;
        }
        mNotifier = std::make_unique<QSocketNotifier>(mListening, QSocketNotifier::Read);
        connect(mNotifier.get(), &QSocketNotifier::activated, this, &Server::accept);
        const std::lock_guard<std::mutex> lock(servedLock());
        served().insert(mName, Served{mObject, QThread::currentThread()});
        return true;
    }

    void addWaits(std::vector<pollfd>& waits, std::vector<Ready>& onReady) override {
        if (!mEnded && mListening >= 0) {
            waits.push_back(pollfd{mListening, POLLIN, 0});
            onReady.push_back([server = QPointer<Server>(this)](short) {
                if (server)
                    server->accept();
            });
        }
        for (QLocalSocket* socket : mConnections) {
            // A connection whose call is being answered further up this thread's stack gets
            // its next request after that answer, in its order.
            if (mAnsweringOn.contains(socket) || socket->state() != QLocalSocket::ConnectedState)
                continue;
            const short events = socket->bytesToWrite() > 0 ? short(POLLIN | POLLOUT) : short(POLLIN);
            waits.push_back(pollfd{static_cast<int>(socket->socketDescriptor()), events, 0});
            onReady.push_back([alive = QPointer<QLocalSocket>(socket)](short ready) {
                if (alive && (ready & POLLOUT) != 0)
                    alive->waitForBytesWritten(0);
                // Reading emits readyRead, which serves the request.
                if (alive && (ready & ~POLLOUT) != 0)
                    alive->waitForReadyRead(0);
            });
        }
    }

private:
    // No one finds or reaches it any more; connections already made stay.
    void unpublish() {
        {
            const std::lock_guard<std::mutex> lock(servedLock());
            served().remove(mName);
        }
        mNotifier.reset();
        if (mListening >= 0) {
            ::close(mListening);
            mListening = -1;
            ::unlink(mPath.constData());
        }
        if (!mPath.isEmpty())
            QFile::remove(QFile::decodeName(mPath) + kAboutSuffix);
    }

    // Takes every connection waiting; none waiting is no failure.
    void accept() {
        for (;;) {
            const int connection = ::accept4(mListening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                // Out of descriptors or memory: the callers wait in the backlog and are tried
                // again shortly, not at every turn of the event loop.
                if (errno != EAGAIN && errno != EWOULDBLOCK && mNotifier) {
                    mNotifier->setEnabled(false);
                    QTimer::singleShot(kRetryAcceptMs, this, [this] {
                        if (mNotifier)
                            mNotifier->setEnabled(true);
                    });
                }
                return;
            }
            // The folder keeps others out; the peer's own credentials are checked as well.
            if (!samePeerUser(connection)) {
                ::close(connection);
                continue;
            }
            auto* socket = new QLocalSocket(this);
            if (!socket->setSocketDescriptor(connection)) {
                ::close(connection);
                delete socket;
                continue;
            }
            mConnections.push_back(socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                mConnections.erase(std::remove(mConnections.begin(), mConnections.end(), socket), mConnections.end());
                socket->deleteLater();
            });
            // What is kept of a connection goes with the socket itself, not at its disconnect: a
            // withdrawn request's connection ends while it is served (the answer that says it is
            // taken meets the closed socket), and what serving keeps after that would stand for
            // the next connection whose socket the allocator puts at the same address, giving it
            // the withdrawn request's bytes and no word that its own was taken.
            connect(socket, &QObject::destroyed, this, [this, socket] {
                mPending.remove(socket);
                mTold.remove(socket);
                mRetrying.remove(socket);
            });
        }
    }

    void serve(QLocalSocket* socket) {
        // A handler that runs an event loop of its own must not have the connection's next
        // request answered before the one it is handling: that one takes the rest in turn.
        if (mEnded || mAnsweringOn.contains(socket))
            return;
        QByteArray pending = mPending.take(socket) + socket->readAll();
        // What came while a request was answered, read when the request before is done.
        const auto readMore = [&pending, socket] {
            if (socket->bytesAvailable() == 0)
                return false;
            pending += socket->readAll();
            return true;
        };
        for (;;) {
            Reader reader(pending);
            bool bad = false;
            const std::optional<std::int32_t> operation = reader.readInt();
            if (!operation) {
                if (readMore())
                    continue;
                break;
            }
            QByteArray answer;
            if (*operation == kService || *operation == kPortId) {
                QString value;
                const HRESULT hr = *operation == kService ? mObject->get_Service(&value) : mObject->get_PortId(&value);
                appendInt(answer, hr);
                appendText(answer, value);
            } else if (*operation == kIsListening) {
                std::int32_t listening = 0;
                appendInt(answer, mObject->get_IsListening(&listening));
                appendInt(answer, listening);
            } else if (*operation == kFireEvent || *operation == kFireEventTaking) {
                const std::optional<QString> name = reader.readText(bad);
                const std::optional<QString> param = bad || !name ? std::nullopt : reader.readText(bad);
                if (!bad && !param) {
                    if (readMore())
                        continue;
                    break;
                }
                if (!bad && *operation == kFireEventTaking) {
                    // Taken: the sender knows from now on that this program answers, however
                    // long its handlers take or its program stays paused...
                    if (!mTold.contains(socket)) {
                        QByteArray taken;
                        appendInt(taken, kTaken);
                        socket->write(taken);
                        socket->flush();
                        mTold.insert(socket);
                    }
                    // ...unless it gave up before: the handlers wait for its word that it still
                    // waits, and a sender that closed instead has withdrawn the event.
                    const std::optional<std::int32_t> goOn = reader.readInt();
                    if (!goOn) {
                        if (readMore())
                            continue;
                        break;
                    }
                    bad = *goOn != kGoOn;
                }
                if (!bad) {
                    // The sender waits for this answer until every handler has run; a handler
                    // may stop the listener (`end` then waits for the answer) or release it.
                    const QPointer<QLocalSocket> alive(socket);
                    ITamberEventListener* const object = mObject;
                    object->AddRef();
                    ++mAnswering;
                    mAnsweringOn.insert(socket);
                    const HRESULT hr = object->_FireEvent(*name, *param);
                    mAnsweringOn.remove(socket);
                    --mAnswering;
                    object->Release();
                    if (!alive) {
                        finishIfEnded();
                        return;
                    }
                    if (hr == E_PENDING) {
                        // Its program cannot run the handlers now: the request stays first on its
                        // connection, unanswered, and is given again shortly.
                        mPending.insert(socket, pending);
                        retryLater(socket);
                        return;
                    }
                    mTold.remove(socket);
                    appendInt(answer, hr);
                }
            } else {
                bad = true;
            }
            if (bad) {
                socket->abort();
                return;
            }
            pending.remove(0, reader.consumed());
            socket->write(answer);
            socket->flush();
            if (mEnded) {
                // The last answer of a stopped listener: written out before its connections close.
                if (socket->bytesToWrite() > 0)
                    socket->waitForBytesWritten(kAnswerWriteMs);
                finishIfEnded();
                return;
            }
        }
        if (!pending.isEmpty())
            mPending.insert(socket, pending);
    }

    void finishIfEnded() {
        if (mEnded && mAnswering == 0)
            deleteLater();
    }

    void retryLater(QLocalSocket* socket) {
        if (mRetrying.contains(socket))
            return;
        mRetrying.insert(socket);
        QTimer::singleShot(kRetryPendingMs, this, [this, alive = QPointer<QLocalSocket>(socket)] {
            if (!alive)
                return;
            mRetrying.remove(alive);
            serve(alive);
        });
    }

    const QString mName;
    ITamberEventListener* const mObject;
    const QString mService;
    const QString mPortId;
    QByteArray mPath;
    int mListening = -1;
    std::unique_ptr<QSocketNotifier> mNotifier;
    QHash<QLocalSocket*, QByteArray> mPending;
    std::vector<QLocalSocket*> mConnections;
    QSet<QLocalSocket*> mAnsweringOn;
    // The connections told that their first request is taken, and those whose request waits to
    // be given again.
    QSet<QLocalSocket*> mTold;
    QSet<QLocalSocket*> mRetrying;
    int mAnswering = 0;
    bool mEnded = false;
};

namespace {

// Whether nobody listens on the socket any more: its process ended without revoking it.
bool nobodyListens(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(file.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, file.constData(), static_cast<std::size_t>(file.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool refused = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    if (probe >= 0)
        ::close(probe);
    return refused;
}

// Takes a registration whose process ended without revoking it out of the table: its socket
// and the words beside it.
void removeStale(const QString& where, const QString& name) {
    const QByteArray file = QFile::encodeName(where + QLatin1Char('/') + name);
    struct stat info {};
    if (::lstat(file.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        ::unlink(file.constData());
        QFile::remove(where + QLatin1Char('/') + name + kAboutSuffix);
    }
}

} // namespace

Registration::Registration(std::unique_ptr<Server> server) : mServer(std::move(server)) {}

Registration::~Registration() { Server::end(std::move(mServer)); }

std::unique_ptr<Registration> Registration::add(const Guard&, const QString& name, ITamberEventListener* object,
                                                const QString& service, const QString& portId) {
    const QString where = folder();
    for (const Listening& left : listenersOf(service, portId))
        removeStale(where, left.name);
    auto server = std::make_unique<Server>(name, object, service, portId);
    if (!server->listen())
        return nullptr;
    return std::unique_ptr<Registration>(new Registration(std::move(server)));
}

QStringList runningNames() {
    const QString where = folder();
    if (where.isEmpty())
        return {};
    QStringList names;
    for (const QString& entry : QDir(where).entryList({kListenerPrefix + QLatin1Char('*')}, QDir::System, QDir::Name))
        if (!entry.endsWith(kAboutSuffix))
            names << entry;
    return names;
}


std::vector<Listening> listenersOf(const QString& service, const QString& portId) {
    std::vector<Listening> found;
    const QString where = folder();
    for (const QString& name : runningNames()) {
        QFile about(where + QLatin1Char('/') + name + kAboutSuffix);
        if (!about.open(QIODevice::ReadOnly)) {
            // Not one of a listener that lives: one that was cut off before it said what it is.
            if (nobodyListens(where + QLatin1Char('/') + name))
                removeStale(where, name);
            continue;
        }
        const QStringList lines = QString::fromUtf8(about.read(4 * kMaxText)).split(QLatin1Char('\n'));
        if (lines.size() < 2 || lines[0] != service || (!portId.isEmpty() && lines[1] != portId))
            continue;
        found.push_back(Listening{name, lines[0], lines[1]});
    }
    return found;
}

std::vector<FireOutcome> fireEvent(const std::vector<QString>& names, const QString& eventName, const QString& param,
                                   int takeMs, const std::function<bool()>& stopped) {
    std::vector<FireOutcome> outcomes(names.size());
    struct Call {
        std::size_t index;
        std::unique_ptr<QLocalSocket> socket;
        QByteArray answer;
        bool taken = false;
        bool open = true;
    };
    std::vector<Call> calls;
    std::vector<std::pair<std::size_t, ITamberEventListener*>> own;
    QByteArray request;
    appendInt(request, kFireEventTaking);
    appendText(request, eventName);
    appendText(request, param);
    QElapsedTimer clock;
    clock.start();
    const QString where = folder();
    const auto left = [&] { return static_cast<int>(std::max<qint64>(0, takeMs - clock.elapsed())); };
    for (std::size_t i = 0; i < names.size(); ++i) {
        {
            const std::lock_guard<std::mutex> lock(servedLock());
            const auto found = served().constFind(names[i]);
            if (found != served().constEnd() && found->thread == QThread::currentThread()) {
                found->object->AddRef();
                own.emplace_back(i, found->object);
                continue;
            }
        }
        if (where.isEmpty())
            continue;
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(where + QLatin1Char('/') + names[i]);
        if (!socket->waitForConnected(left())) {
            const QLocalSocket::LocalSocketError error = socket->error();
            if (error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
                removeStale(where, names[i]);
            else if (error == QLocalSocket::SocketTimeoutError)
                outcomes[i].fired = Fired::NotAnswering;
            continue;
        }
        socket->write(request);
        socket->flush();
        calls.push_back(Call{i, std::move(socket), QByteArray()});
    }
    // This thread's own listeners, directly, while the others have their requests already.
    for (const auto& [i, object] : own) {
        const HRESULT hr = object->_FireEvent(eventName, param);
        object->Release();
        outcomes[i] = FireOutcome{failed(hr) ? Fired::Refused : Fired::Taken, hr};
    }
    std::vector<pollfd> waits;
    std::vector<Call*> waited;
    for (;;) {
        waits.clear();
        waited.clear();
        int timeout = kStopSliceMs;
        for (Call& call : calls) {
            if (!call.open)
                continue;
            if (!call.taken && clock.elapsed() >= takeMs) {
                call.socket->abort();
                call.open = false;
                outcomes[call.index].fired = Fired::NotAnswering;
                continue;
            }
            if (!call.taken)
                timeout = std::min(timeout, left());
            const short events = call.socket->bytesToWrite() > 0 ? short(POLLIN | POLLOUT) : short(POLLIN);
            waits.push_back(pollfd{static_cast<int>(call.socket->socketDescriptor()), events, 0});
            waited.push_back(&call);
        }
        if (waited.empty())
            break;
        if (stopped && stopped()) {
            for (Call* call : waited)
                outcomes[call->index].fired = Fired::Stopped;
            break;
        }
        if (awaitReady(waits, timeout) < 0)
            break;
        for (std::size_t k = 0; k < waited.size(); ++k) {
            Call& call = *waited[k];
            if (waits[k].revents == 0)
                continue;
            if ((waits[k].revents & POLLOUT) != 0)
                call.socket->waitForBytesWritten(0);
            if ((waits[k].revents & ~POLLOUT) != 0)
                call.socket->waitForReadyRead(0);
            call.answer += call.socket->readAll();
            Reader reader(call.answer);
            for (std::optional<std::int32_t> value = reader.readInt(); value && call.open; value = reader.readInt()) {
                // Taken within the time: the listener may run it now. Past the time the call
                // was closed above, and the event withdrawn.
                if (!call.taken && *value == kTaken) {
                    call.taken = true;
                    QByteArray goOn;
                    appendInt(goOn, kGoOn);
                    call.socket->write(goOn);
                    call.socket->flush();
                    continue;
                }
                outcomes[call.index] = FireOutcome{failed(*value) ? Fired::Refused : Fired::Taken, *value};
                call.open = false;
            }
            call.answer.remove(0, reader.consumed());
            // Its process ended before its answer came.
            if (call.open && call.socket->state() != QLocalSocket::ConnectedState)
                call.open = false;
        }
    }
    return outcomes;
}

} // namespace merrow::rot
