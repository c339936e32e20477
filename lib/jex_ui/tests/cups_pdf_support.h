#pragma once

// Printing checks on a cups-pdf queue: the queue's name, the folder it writes into, held by one
// test program at a time, and the PDF file it writes for a job, waited for through a watcher
// on that folder with a deadline, never by sleeping. A program that includes this header starts
// its own scheduler before its first test, so its tests pass in any order and in one process.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace jex::test {

// A scheduler of the test's own: a cupsd on a temporary folder with one cups-pdf queue,
// found by libcups through CUPS_SERVER. It needs root (cupsd runs the cups-pdf back end as
// root) and is started before the process's first printer query, since libcups keeps the
// server it first read. The process is ended by its own PID when the test program ends.
class PrivateCupsPdf {
public:
    static constexpr const char* kQueue = "NorvanePDF";

    PrivateCupsPdf() {
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        const struct group* lp = getgrnam("lp");
        if (geteuid() != 0 || !lp || !QFile::exists(QStringLiteral("/usr/sbin/cupsd")) ||
            !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")) || !QFile::exists(ppd) ||
            !mDir.isValid())
            return;
        // The filters run as the scheduler's user lp: its folders are the group's.
        const QString root = mDir.path();
        for (const char* sub : {"", "/spool", "/cache", "/state", "/log", "/tmp", "/ppd"}) {
            const QString path = root + QLatin1String(sub);
            QDir().mkpath(path);
            if (chown(QFile::encodeName(path).constData(), 0, lp->gr_gid) != 0 ||
                chmod(QFile::encodeName(path).constData(), 0770) != 0)
                return;
        }
        const QString socket = root + QStringLiteral("/cups.sock");
        write(root + QStringLiteral("/cupsd.conf"),
              "Listen " + socket.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        write(root + QStringLiteral("/cups-files.conf"),
              "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() + "/spool\nCacheDir " +
                  root.toUtf8() + "/cache\nStateDir " + root.toUtf8() + "/state\nTempDir " + root.toUtf8() +
                  "/tmp\nAccessLog " + root.toUtf8() + "/log/access_log\nErrorLog " + root.toUtf8() +
                  "/log/error_log\nPageLog " + root.toUtf8() +
                  "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\n"
                  "SystemGroup root\nFileDevice No\n");
        write(root + QStringLiteral("/printers.conf"), QByteArray("<Printer ") + kQueue +
                                                          ">\nState Idle\nAccepting Yes\nDeviceURI cups-pdf:/\n"
                                                          "</Printer>\n");
        if (!QFile::copy(ppd, root + QStringLiteral("/ppd/") + QLatin1String(kQueue) + QStringLiteral(".ppd")))
            return;
        const QByteArray conf = QFile::encodeName(root + QStringLiteral("/cupsd.conf"));
        const QByteArray files = QFile::encodeName(root + QStringLiteral("/cups-files.conf"));
        mPid = fork();
        if (mPid == 0) {
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.constData(), "-s", files.constData(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (mPid < 0)
            return;
        const QByteArray path = QFile::encodeName(socket);
        if (!QTest::qWaitFor([&] { return accepts(path); }, 10000))
            return;
        qputenv("CUPS_SERVER", path);
        mRunning = true;
    }

    ~PrivateCupsPdf() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

    bool running() const { return mRunning; }

private:
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    static bool accepts(const QByteArray& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        return ok;
    }

    QTemporaryDir mDir;
    pid_t mPid = -1;
    bool mRunning = false;
};

// The folder that cups-pdf writes the jobs of this process's user into: the "Out" key of its
// configuration ("${HOME}/PDF" when it has none), where ${HOME} and ${USER} are the user's home
// folder and name as the system's account database gives them. The back end runs apart from the
// test and never sees its environment, so a HOME set for the test changes nothing there.
inline QString cupsPdfOutputFolder() {
    const struct passwd* account = getpwuid(geteuid());
    const QString home = account ? QFile::decodeName(account->pw_dir) : QDir::homePath();
    const QString user = account ? QFile::decodeName(account->pw_name) : QString();
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!conf.atEnd()) {
            const QString line = QString::fromUtf8(conf.readLine()).trimmed();
            if (line.startsWith(QLatin1String("Out ")) || line.startsWith(QLatin1String("Out\t")))
                out = line.mid(4).trimmed();
        }
    }
    return out.replace(QStringLiteral("${HOME}"), home).replace(QStringLiteral("${USER}"), user);
}

// The folder a cups-pdf queue writes each job into under its title (cupsPdfOutputFolder), held
// by this program for as long as the object lives. Test programs running at once (the suites of
// several trees on one machine) print the same titles there, each scheduler numbering its
// jobs from one, and each removes the files of its titles: they take turns through a lock on
// a file in the folder, which the system releases when a holder ends however it ends.
class PrintedFolder {
public:
    PrintedFolder() : mDir(cupsPdfOutputFolder()) {
        mDir.mkpath(QStringLiteral("."));
        mLock = ::open(QFile::encodeName(mDir.filePath(QStringLiteral(".norvane-printing.lock"))).constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Another holder prints a few jobs and waits for each a bounded time; the wait stays well
        // inside a test's own time limit, so a long queue fails with this lock's message.
        mHeld = mLock >= 0 && QTest::qWaitFor([this] { return flock(mLock, LOCK_EX | LOCK_NB) == 0; }, 40000);
    }
    PrintedFolder(const PrintedFolder&) = delete;
    PrintedFolder& operator=(const PrintedFolder&) = delete;
    ~PrintedFolder() {
        if (mLock >= 0)
            ::close(mLock);
    }

    bool held() const { return mHeld; }
    const QDir& dir() const { return mDir; }
    // Removes the files of earlier jobs of the title.
    void removeJobsOf(const QString& prefix) const {
        for (const QString& old : mDir.entryList({prefix + QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(mDir.filePath(old));
    }

private:
    QDir mDir;
    int mLock = -1;
    bool mHeld = false;
};

// The program's own scheduler, started on the first call.
inline const PrivateCupsPdf& privateCupsPdf() {
    static const std::unique_ptr<PrivateCupsPdf> own = std::make_unique<PrivateCupsPdf>();
    return *own;
}

// Starts the program's own scheduler before any test runs: a test that asks the print system
// anything first (a printer name that names none, the default printer) would otherwise make
// libcups keep the machine's server, and a later test would not find the queue.
class PrivateCupsPdfFirst : public ::testing::Environment {
public:
    void SetUp() override { privateCupsPdf(); }
};
inline const auto* const kPrivateCupsPdfFirst = ::testing::AddGlobalTestEnvironment(new PrivateCupsPdfFirst);

// The cups-pdf queue: the test's own scheduler's where it can run, else one the machine has.
inline QString cupsPdfPrinter() {
    if (privateCupsPdf().running())
        return QString::fromLatin1(PrivateCupsPdf::kQueue);
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        if (printer.makeAndModel().contains(QStringLiteral("CUPS-PDF"), Qt::CaseInsensitive))
            return printer.printerName();
    }
    return QString();
}

// The file cups-pdf writes under the job's title, once it is complete; empty when none came
// before the deadline.
inline QString waitForPrintedFile(const QDir& folder, const QString& prefix) {
    QString found;
    const auto look = [&] {
        for (const QString& name : folder.entryList({prefix + QStringLiteral("*.pdf")}, QDir::Files)) {
            QProcess pdfinfo;
            pdfinfo.start(QStringLiteral("pdfinfo"), {folder.filePath(name)});
            if (pdfinfo.waitForFinished(10000) && pdfinfo.exitCode() == 0) {
                found = folder.filePath(name);
                return true;
            }
        }
        return false;
    };
    if (look())
        return found;
    QEventLoop loop;
    QFileSystemWatcher watcher({folder.path()});
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (look())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        look();
        loop.quit();
    });
    deadline.start(30000);
    loop.exec();
    return found;
}

} // namespace jex::test
