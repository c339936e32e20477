// The registry over INI files. A key is a settings group; "k:" marks that the key exists, and
// a value is stored as "v:" followed by its name, so that a value and a subkey of the same
// name never meet.

#include <merrow/registry.h>

#include <jex/files/lock_file.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace norvane::registry {

namespace {

std::mutex& folderLock() {
    static std::mutex lock;
    return lock;
}

QString& machineFolder() {
    static QString folder;
    return folder;
}

const QString kClasses = QStringLiteral("Software\\Classes");

// A key or value name as one part of a settings key: "/" would split it, so it is written
// as "%2F", and "%" itself as "%25".
QString escaped(QString name) {
    return name.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('/'), QLatin1String("%2F"));
}

QString unescaped(QString part) {
    return part.replace(QLatin1String("%2F"), QLatin1String("/")).replace(QLatin1String("%25"), QLatin1String("%"));
}

// "A\B\C" as the settings group "A/B/C"; empty parts are dropped.
QString groupOf(const QString& path) {
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = escaped(part);
    return parts.join(QLatin1Char('/'));
}

// QSettings writes its changes by itself too: once the thread's event loop turns after a change
// (a deferred write it asks itself for), and as it is destroyed. Either would wait for the
// file's lock without a limit, whoever holds it: here the changes reach the file only through
// flush(), which waits a while at most.
class Settings final : public QSettings {
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override {
        return event->type() == QEvent::UpdateRequest || QSettings::event(event);
    }
};

// One store per file for the process, used under one lock. Writes reach the file at flush();
// reads first take in what other processes have written since.
struct Store {
    std::unique_ptr<Settings> settings;
    // Changed since the last flush: a read then keeps the changes rather than writing them.
    bool dirty = false;
};

struct Stores {
    std::mutex lock;
    std::map<QString, Store> byFile;
    // The writers that held a file's lock for the whole wait, by lock file and process: stuck,
    // they are not waited for again.
    std::set<std::pair<QString, qint64>> stuck;
    // The writers waited for, by lock file and process: that a run waits for one is said once.
    std::set<std::pair<QString, qint64>> waitedFor;
    // Why the last flush left a file unwritten.
    QString unwritten;
};

// Never destroyed, so that no store writes at the process's end what a flush did not.
Stores& stores() {
    static Stores* const instance = new Stores;
    return *instance;
}

class Open {
public:
    enum Use { Read, Write };
    Open(Root root, Use use) : mLock(stores().lock) {
        const QString file = storeFile(root);
        Store& store = stores().byFile[file];
        if (!store.settings)
            store.settings = std::make_unique<Settings>(file, QSettings::IniFormat);
        else if (!store.dirty)
            store.settings->sync();
        // Only a write makes the file's folder: reading a registry that is not there leaves
        // no trace of it.
        if (use == Write && !store.dirty)
            QDir().mkpath(QFileInfo(file).path());
        store.dirty = store.dirty || use == Write;
        mStore = store.settings.get();
    }
    QSettings* operator->() const { return mStore; }
    QSettings& operator*() const { return *mStore; }

private:
    std::lock_guard<std::mutex> mLock;
    QSettings* mStore;
};

std::function<void(const QString&)>& notices() {
    static std::function<void(const QString&)> tell;
    return tell;
}

void say(const QString& line) {
    if (notices())
        notices()(line);
    else
        qWarning("%s", qUtf8Printable(line));
}

// How long a write waits for another program that holds the lock of the file: a write takes
// milliseconds, so a holder that keeps it this long is stuck.
constexpr int kWriterWaitMs = 60000;
constexpr int kWriterRetryMs = 100;

enum class LockVerdict { Free, Held, Refused };

// QSettings writes a file under a QLockFile of its own beside it, which a writer killed in its
// midst leaves behind: one that no writer holds is taken over here at once, rather than after
// the half minute that QSettings waits for it without a word, and so is anything else that
// stands in its place (a folder, a link), for which it would wait for ever. A writer killed as it
// put its new file in place (QSaveFile's) left it beside under a name of chance,
// "HKCU.ini.Ab12Cd": it goes too. With `wait`, a running writer is waited for, a while at most.
// Why a lock cannot be taken goes to `refusal` where one is given, else it is said; why the
// file is not written goes to `unwritten` where one is given.
LockVerdict judgeLockOf(const QString& file, bool wait, QString* refusal = nullptr, QString* unwritten = nullptr) {
    const QString lock = file + QStringLiteral(".lock");
    const QFileInfo written(file);
    const auto leftWith = [&written] {
        const QRegularExpression chance(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                            .arg(QRegularExpression::escape(written.fileName())));
        for (const QFileInfo& entry : written.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!entry.isSymLink() && chance.match(entry.fileName()).hasMatch())
                QFile::remove(entry.filePath());
    };
    QElapsedTimer waited;
    waited.start();
    const auto notWritten = [unwritten](const QString& why) {
        if (unwritten)
            *unwritten = why;
    };
    for (;;) {
        const jex::files::LeftLock left = jex::files::takeOverLeftLock(lock, leftWith);
        const QString writer = left.text.process > 0 ? QStringLiteral("another program (process %1)").arg(left.text.process)
                                                     : QStringLiteral("another program");
        switch (left.state) {
        case jex::files::LeftLock::None:
            return LockVerdict::Free;
        case jex::files::LeftLock::TakenOver:
            if (!left.cleared.isEmpty())
                say(QStringLiteral("The registry's lock \"%1\" was held by no writer (%2): it is taken over.")
                        .arg(lock, left.cleared));
            else
                say(QStringLiteral("The registry's lock \"%1\" was left by a writer that was cut off (%2): it is taken "
                                   "over.")
                        .arg(lock, left.text.said));
            return LockVerdict::Free;
        case jex::files::LeftLock::Refused:
            if (refusal)
                *refusal = QStringLiteral("the registry's lock \"%1\" cannot be taken: %2").arg(lock, left.text.said);
            else
                say(QStringLiteral("The registry's lock \"%1\" cannot be taken: %2; \"%3\" is not written.")
                        .arg(lock, left.text.said, file));
            notWritten(QStringLiteral("the registry's lock \"%1\" cannot be taken: %2").arg(lock, left.text.said));
            return LockVerdict::Refused;
        case jex::files::LeftLock::Held: {
            const std::pair<QString, qint64> holder(lock, left.text.process);
            const QString stillWritten =
                QStringLiteral("the registry's file \"%1\" is still being written by %2: end that program, then try "
                               "again")
                    .arg(file, writer);
            if (wait && stores().stuck.count(holder)) {
                say(QStringLiteral("The registry's file \"%1\" is still being written by %2, which kept it for "
                                   "%3 s before: it is not written; end that program, then try again.")
                        .arg(file, writer)
                        .arg(kWriterWaitMs / 1000));
                notWritten(stillWritten);
                return LockVerdict::Held;
            }
            if (stores().waitedFor.insert(holder).second)
                say(QStringLiteral("The registry's file \"%1\" is being written by %2: waiting until it has done.")
                        .arg(file, writer));
            if (!wait)
                return LockVerdict::Held;
            if (waited.elapsed() >= kWriterWaitMs) {
                stores().stuck.insert(holder);
                say(QStringLiteral("The registry's file \"%1\" is still being written by %2 after %3 s: it is not "
                                   "written; end that program, then try again.")
                        .arg(file, writer)
                        .arg(kWriterWaitMs / 1000));
                notWritten(stillWritten);
                return LockVerdict::Held;
            }
            QThread::msleep(kWriterRetryMs);
            break;
        }
        }
    }
}

bool existsIn(QSettings& store, const QString& group) {
    if (group.isEmpty())
        return true;
    store.beginGroup(group);
    const bool found = !store.allKeys().isEmpty();
    store.endGroup();
    return found;
}

} // namespace

bool flush() {
    const std::lock_guard<std::mutex> lock(stores().lock);
    bool ok = true;
    stores().unwritten.clear();
    for (auto& [file, store] : stores().byFile) {
        if (!store.dirty)
            continue;
        // QSettings would wait for the lock without end: the changes stay, unwritten, for a
        // later flush.
        if (judgeLockOf(file, true, nullptr, &stores().unwritten) != LockVerdict::Free) {
            ok = false;
            continue;
        }
        store.settings->sync();
        store.dirty = false;
        if (store.settings->status() != QSettings::NoError) {
            ok = false;
            stores().unwritten = QStringLiteral("the registry's file \"%1\" could not be written").arg(file);
        }
    }
    return ok;
}

QString unwrittenReason() {
    const std::lock_guard<std::mutex> lock(stores().lock);
    return stores().unwritten;
}

void setNotices(const std::function<void(const QString&)>& tell) {
    const std::lock_guard<std::mutex> lock(stores().lock);
    notices() = tell;
}

bool clearLeftLock(Root root) {
    const QString file = storeFile(root);
    if (file.isEmpty())
        return true;
    const std::lock_guard<std::mutex> lock(stores().lock);
    return judgeLockOf(file, false) == LockVerdict::Free;
}

QString lockRefusal(const QString& file) {
    const std::lock_guard<std::mutex> lock(stores().lock);
    QString refusal;
    judgeLockOf(file, false, &refusal);
    return refusal;
}

void setMachineFolder(const QString& folder) {
    const std::lock_guard<std::mutex> lock(folderLock());
    machineFolder() = folder;
}

QString machineStoreFile(const QString& folder) { return QDir::cleanPath(folder + QStringLiteral("/HKLM.ini")); }

QString storeFile(Root root) {
    switch (root) {
    case Root::CurrentUser:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/norvane/registry/HKCU.ini");
    case Root::LocalMachine: {
        const std::lock_guard<std::mutex> lock(folderLock());
        return machineStoreFile(machineFolder().isEmpty()
                                    ? QCoreApplication::applicationDirPath() + QStringLiteral("/../etc/norvane/registry")
                                    : machineFolder());
    }
    case Root::ClassesRoot:
        break;
    }
    return QString();
}

bool keyExists(Root root, const QString& path) {
    if (root == Root::ClassesRoot)
        return keyExists(Root::CurrentUser, kClasses + QLatin1Char('\\') + path) ||
               keyExists(Root::LocalMachine, kClasses + QLatin1Char('\\') + path);
    const Open store(root, Open::Read);
    return existsIn(*store, groupOf(path));
}

bool createKey(Root root, const QString& path) {
    if (root == Root::ClassesRoot)
        return createKey(Root::LocalMachine, kClasses + QLatin1Char('\\') + path);
    const Open store(root, Open::Write);
    const QString group = groupOf(path);
    if (group.isEmpty())
        return false;
    store->setValue(group + QStringLiteral("/k:"), true);
    return store->status() == QSettings::NoError;
}

bool removeKey(Root root, const QString& path) {
    if (root == Root::ClassesRoot)
        return removeKey(Root::LocalMachine, kClasses + QLatin1Char('\\') + path);
    const Open store(root, Open::Write);
    const QString group = groupOf(path);
    if (group.isEmpty())
        return false;
    store->remove(group);
    return store->status() == QSettings::NoError;
}

QStringList subkeys(Root root, const QString& path) {
    if (root == Root::ClassesRoot) {
        QStringList names = subkeys(Root::CurrentUser, kClasses + QLatin1Char('\\') + path) +
                            subkeys(Root::LocalMachine, kClasses + QLatin1Char('\\') + path);
        names.removeDuplicates();
        names.sort();
        return names;
    }
    const Open store(root, Open::Read);
    const QString group = groupOf(path);
    if (!group.isEmpty())
        store->beginGroup(group);
    QStringList names;
    for (const QString& part : store->childGroups())
        names << unescaped(part);
    if (!group.isEmpty())
        store->endGroup();
    names.sort();
    return names;
}

QVariant value(Root root, const QString& path, const QString& name) {
    if (root == Root::ClassesRoot) {
        const QVariant mine = value(Root::CurrentUser, kClasses + QLatin1Char('\\') + path, name);
        return mine.isValid() ? mine : value(Root::LocalMachine, kClasses + QLatin1Char('\\') + path, name);
    }
    const Open store(root, Open::Read);
    const QString group = groupOf(path);
    return store->value((group.isEmpty() ? QString() : group + QLatin1Char('/')) + QStringLiteral("v:") + escaped(name));
}

bool setValue(Root root, const QString& path, const QString& name, const QVariant& value) {
    return setTypedValue(root, path, name, 0, value);
}

quint32 valueType(Root root, const QString& path, const QString& name) {
    if (root == Root::ClassesRoot) {
        const QString classes = kClasses + QLatin1Char('\\') + path;
        return value(Root::CurrentUser, classes, name).isValid() ? valueType(Root::CurrentUser, classes, name)
                                                                  : valueType(Root::LocalMachine, classes, name);
    }
    const Open store(root, Open::Read);
    const QString group = groupOf(path);
    return store->value((group.isEmpty() ? QString() : group + QLatin1Char('/')) + QStringLiteral("t:") + escaped(name))
        .toUInt();
}

bool setTypedValue(Root root, const QString& path, const QString& name, quint32 type, const QVariant& value) {
    if (root == Root::ClassesRoot)
        return setTypedValue(Root::LocalMachine, kClasses + QLatin1Char('\\') + path, name, type, value);
    const Open store(root, Open::Write);
    const QString group = groupOf(path);
    if (group.isEmpty())
        return false;
    store->setValue(group + QStringLiteral("/k:"), true);
    store->setValue(group + QStringLiteral("/v:") + escaped(name), value);
    if (type != 0)
        store->setValue(group + QStringLiteral("/t:") + escaped(name), type);
    else
        store->remove(group + QStringLiteral("/t:") + escaped(name));
    return store->status() == QSettings::NoError;
}

bool removeValue(Root root, const QString& path, const QString& name) {
    if (root == Root::ClassesRoot)
        return removeValue(Root::LocalMachine, kClasses + QLatin1Char('\\') + path, name);
    const Open store(root, Open::Write);
    const QString group = groupOf(path);
    if (group.isEmpty())
        return false;
    store->remove(group + QStringLiteral("/v:") + escaped(name));
    store->remove(group + QStringLiteral("/t:") + escaped(name));
    return store->status() == QSettings::NoError;
}

} // namespace norvane::registry
