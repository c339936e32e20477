#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace jex::vesk {

// The folder that extraction or export fills: a hidden temporary folder beside the output,
// which takes the output's place only when the run has succeeded, so a failed run leaves
// what was there as it was. Removed with everything in it unless committed.
class StagedFolder {
public:
    explicit StagedFolder(const QString& outputPath) : mOutput(outputPath) {}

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
};

} // namespace jex::vesk
