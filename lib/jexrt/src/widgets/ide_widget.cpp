#include <jexrt/widgets/ide_widget.h>

#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>

#include <jex/files/regular_file.h>
#include <jex/files/replacing_file.h>
#include <jex/logging/log.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

namespace jex {

namespace {

// Empty for a file that cannot be read.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!files::openRegularFile(file))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace

IdeWidget::IdeWidget(AppContext& context, QWidget* parent) : QWidget(parent), mContext(context) {}

IdeWidget::~IdeWidget() {
    if (!mFilePath.isEmpty())
        QFile::remove(backupFilePath());
}

QString IdeWidget::backupFilePath(const QString& filePath) {
    if (filePath.isEmpty())
        return QString();
    const QFileInfo file(filePath);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('_') + file.suffix() +
           QStringLiteral(".bak");
}

bool IdeWidget::isBackupFile(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

QString IdeWidget::backupFilePath() const {
    return backupFilePath(mFilePath);
}

void IdeWidget::updateLastModified() {
    if (!mFilePath.isEmpty())
        mLastModified = QFileInfo(mFilePath).lastModified();
}

MainWindow* IdeWidget::findMainWindow(const QObject* object) {
    for (QObject* up = object ? object->parent() : nullptr; up != nullptr; up = up->parent()) {
        if (auto* window = qobject_cast<MainWindow*>(up))
            return window;
    }
    return nullptr;
}

bool IdeWidget::backup() {
    return true;
}

QString IdeWidget::getHelpText() const {
    return QString();
}

bool IdeWidget::onGotCurrent() {
    return false;
}

void IdeWidget::checkExternalModification() {
    if (mFilePath.isEmpty())
        return;
    const QDateTime now = QFileInfo(mFilePath).lastModified();
    if (now == mLastModified)
        return;
    if (showMessageBox(this, QMessageBox::Question, QString(),
                       tr("\"%1\" has been modified externally.\nWould you like to reload it?").arg(mFilePath),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        reloadFromFile();
    else
        mLastModified = now;
}

QString IdeWidget::saveFailureText(const QString& named) const {
    return tr("Could not save %1: %2.").arg(named, mSaveFailure);
}

bool IdeWidget::writeFailed(const QString& why) {
    saved(why);
    // A file the system refuses is the runtime's news: off screen the console and the log show it.
    Log::w(LogType::App, [this](QTextStream& s) { s << saveFailureText(QDir::toNativeSeparators(mFilePath)); });
    return false;
}

void IdeWidget::restore() {}

void IdeWidget::reloadFromFile() {}

bool IdeWidget::replaceFileByBackup() {
    QFile backupFile(backupFilePath());
    if (mFilePath.isEmpty() || !files::openRegularFile(backupFile))
        return false;
    const QByteArray content = backupFile.readAll();
    if (backupFile.error() != QFileDevice::NoError)
        return false;
    files::ReplacingFile target(mFilePath);
    if (!target.open(QIODevice::WriteOnly) || target.write(content) != content.size())
        return false;
    return target.commit();
}

void IdeWidget::saveForced() {
    save(true);
}

void IdeManagedWidget::newFile(const symbol_t& id, const QString& projectId, const QString& projectName,
                               const QString& name, const QString&) {
    setFileInfo(id, projectId, projectName, name);
}

bool IdeManagedWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                            const QString& projectName, const QString& name) {
    setFilePath(path);
    setFileInfo(id, projectId, projectName, name);
    if (!QFileInfo::exists(backupFilePath()))
        return true;
    updateLastModified();
    if (digestOf(path) == digestOf(backupFilePath()))
        return true;
    if (showMessageBox(this, QMessageBox::Question, QString(),
                       tr("A backup file was found. Would you recover from the backup file?"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        restore();
    return true;
}

void IdeManagedWidget::setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                                   const QString& name) {
    mId = id;
    mProjectId = projectId;
    mProjectName = projectName;
    mName = name;
}

} // namespace jex
