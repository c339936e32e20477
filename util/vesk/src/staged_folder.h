#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace jex::vesk {

// The folder that extraction or export fills: a hidden temporary folder beside the output,
// which takes the output's place only when the run has succeeded, so a failed run leaves
// what was there as it was. Removed with everything in it unless committed, and so are the
// output's parent folders that it made. The output is a folder's path with or without its
// last "/".
class StagedFolder {
public:
    explicit StagedFolder(const QString& outputPath);
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Makes the output's missing parent folders and the temporary folder; false after the
    // Error line.
    bool create();
    QDir dir() const { return QDir(mDir->path()); }
    // Puts the folder in the output's place (removing the regular file there, if any);
    // false after the Error line.
    bool commit();

private:
    QString mOutput;
    std::unique_ptr<QTemporaryDir> mDir;
    // The parent folders that create() made, the outermost first; none once committed.
    QStringList mMadeParents;
};

} // namespace jex::vesk
