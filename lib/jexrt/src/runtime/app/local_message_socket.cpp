#include "local_message_socket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace jex {

static_assert(std::size_t(kMaxSocketPathBytes) + 1 == sizeof(sockaddr_un::sun_path));

namespace {

// False when the path does not fit the address.
bool makeAddress(const QByteArray& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

void setTimeout(int fd, int option, int ms) {
    timeval time{};
    time.tv_sec = ms / 1000;
    time.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, option, &time, sizeof(time));
}

// Binds and listens in a fresh folder of the user's own beside the target, so that the
// socket file is closed to others before anyone can reach it; then moves it into place. On a
// failure `why` names its cause.
int listenAt(const QByteArray& target, QString& why) {
    sockaddr_un address;
    sockaddr_un targetAddress; // checked only: clients connect to it
    if (!makeAddress(target, targetAddress)) {
        why = QStringLiteral("the socket path %1 is %2 bytes long, the system takes at most %3")
                  .arg(QFile::decodeName(target))
                  .arg(target.size())
                  .arg(kMaxSocketPathBytes);
        return -1;
    }
    QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()) + "/.ipmXXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        why = QStringLiteral("no private folder can be made beside %1: %2")
                  .arg(QFile::decodeName(target), QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    const QByteArray bound = folder + "/s";
    int fd = -1;
    if (!makeAddress(bound, address)) {
        why = QStringLiteral("the socket path %1 is too long").arg(QFile::decodeName(bound));
    } else {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::chmod(bound.constData(), S_IRWXU) != 0 || ::listen(fd, 50) != 0 ||
            ::rename(bound.constData(), target.constData()) != 0) {
            why = QStringLiteral("the socket %1 cannot listen: %2")
                      .arg(QFile::decodeName(target), QString::fromLocal8Bit(std::strerror(errno)));
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    ::unlink(bound.constData());
    ::rmdir(folder.constData());
    return fd;
}

// The bytes up to the sender's close, or what came before the deadline.
QByteArray readUntilClosed(int fd, const QDeadlineTimer& deadline) {
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return bytes;
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            return bytes;
        bytes.append(buffer, int(count));
    }
}

} // namespace

LocalMessageServer::LocalMessageServer(QObject* parent) : QObject(parent) {}

LocalMessageServer::~LocalMessageServer() { close(); }

bool LocalMessageServer::listen(const QString& path, int receiveTimeoutMs, Receiver receiver) {
    close();
    mError.clear();
    mFd = listenAt(QFile::encodeName(path), mError);
    if (mFd < 0)
        return false;
    mPath = path;
    mEncodedPath = QFile::encodeName(path);
    mReceiveTimeoutMs = receiveTimeoutMs;
    mReceiver = std::move(receiver);
    mNotifier = new QSocketNotifier(mFd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return true;
}

void LocalMessageServer::close() {
    if (mFd < 0)
        return;
    delete mNotifier;
    mNotifier = nullptr;
    ::close(mFd);
    mFd = -1;
    removeSocketFile();
    mPath.clear();
    mEncodedPath.clear();
}

void LocalMessageServer::removeSocketFile() const {
    if (!mEncodedPath.isEmpty())
        ::unlink(mEncodedPath.constData());
}

void LocalMessageServer::acceptPending() {
    for (;;) {
        const int client = ::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        const QByteArray bytes = readUntilClosed(client, QDeadlineTimer(mReceiveTimeoutMs));
        ::close(client);
        // The receiver may close or delete this server: nothing of it is used after the call
        // then.
        const QPointer<LocalMessageServer> alive(this);
        const Receiver receiver = mReceiver;
        receiver(bytes);
        if (!alive || mFd < 0)
            return;
    }
}

LocalDelivery sendLocalMessage(const QString& path, const QByteArray& bytes, int connectTimeoutMs,
                               int transferTimeoutMs) {
    sockaddr_un address;
    if (!makeAddress(QFile::encodeName(path), address))
        return LocalDelivery::Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return LocalDelivery::Failed;
    // A connect waits, within the send time-out, while the listener's queue is full.
    setTimeout(fd, SO_SNDTIMEO, connectTimeoutMs);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        return error == ENOENT || error == ECONNREFUSED ? LocalDelivery::NoListener : LocalDelivery::Failed;
    }
    setTimeout(fd, SO_SNDTIMEO, transferTimeoutMs);
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t count = ::send(fd, data, left, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ::close(fd);
            return LocalDelivery::Failed;
        }
        data += count;
        left -= std::size_t(count);
    }
    return ::close(fd) == 0 ? LocalDelivery::Delivered : LocalDelivery::Failed;
}

} // namespace jex
