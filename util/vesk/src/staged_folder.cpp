#include "staged_folder.h"

#include <jex/logging/log.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace jex::vesk {
namespace {

bool folderError(const QString& path) {
    Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ディレクトリ" << path << u"を作成出来ませんでした"; });
    return false;
}

} // namespace

// "DIR/" names the folder DIR, as "DIR" does.
StagedFolder::StagedFolder(const QString& outputPath)
    : mOutput(outputPath.size() > 1 ? QDir::cleanPath(outputPath) : outputPath) {}

StagedFolder::~StagedFolder() {
    // The temporary folder first (it lies in the innermost parent), then the parents, inner
    // ones first, each only while it is empty.
    mDir.reset();
    for (auto it = mMadeParents.crbegin(); it != mMadeParents.crend(); ++it)
        QDir().rmdir(*it);
}

bool StagedFolder::create() {
    const QFileInfo output(mOutput);
    const QDir parent = output.absoluteDir();
    if (!parent.exists()) {
        for (QString missing = parent.absolutePath(); !QFileInfo::exists(missing);
             missing = QFileInfo(missing).absolutePath())
            mMadeParents.prepend(missing);
        if (!parent.mkpath(QStringLiteral(".")))
            return folderError(QFileInfo(output.path()).filePath());
    }
    // Hidden, so that nothing gathers it meanwhile.
    mDir = std::make_unique<QTemporaryDir>(parent.filePath(QStringLiteral(".") + output.fileName() + QStringLiteral(".XXXXXX")));
    if (!mDir->isValid())
        return folderError(output.filePath());
    // A temporary folder is private to its owner; the result gets a new folder's modes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(mDir->path()).constData(), 0777 & ~mask);
    return true;
}

bool StagedFolder::commit() {
    const QFileInfo output(mOutput);
    // Only a regular file or nothing can be at the output (the command line sees to that).
    if (output.isFile() && !output.isSymLink() && !QFile::remove(output.absoluteFilePath()))
        return folderError(output.filePath());
    if (std::rename(QFile::encodeName(mDir->path()).constData(), QFile::encodeName(output.absoluteFilePath()).constData()) != 0)
        return folderError(output.filePath());
    mDir->setAutoRemove(false);
    mMadeParents.clear();
    return true;
}

} // namespace jex::vesk
