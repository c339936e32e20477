#pragma once

// Installing the selected packages into the target folder and removing an installation by
// its manifest, and the rule for target folders that already hold files.

#include "installer_core.h"

#include <jex/archive/zip_package.h>

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace norvane::installer {

// The machine's registry of an installation for all users: the registry layer's place for
// the launcher installed in `target`.
void useMachineRegistryOf(const QString& target);

// A text installer value reads as true unless it is empty, "0" or "false" (any case).
bool isTrue(const QString& value);

struct TargetCheck {
    enum Verdict { Accept, Ask, Refuse, Unfinished } verdict = Accept;
    QString message;
};
// An empty or missing folder is taken (folderRefusal has judged whether it can be made and
// written). A folder with files is taken only when it holds an
// installation of this installer: without a question when `force`, else after one; any other
// folder with files is refused, so nothing of a person's own is overwritten or removed. A
// folder where an installation of this installer was cut off (its record of what it wrote is
// still there) is `Unfinished`: an installation into it finishes it, or `clearUnfinished`
// takes away what it wrote.
TargetCheck checkTarget(const QString& folder, bool force);
// The product has one installation per user: an installation into `folder` replaces the one in
// another folder that owns the user's registrations, and what an earlier run that was cut off
// left in other folders; their files go once it is complete. What the person is told of that
// before it happens, one line each; empty when it replaces nothing.
QString replacementQuestion(const QString& folder);

// The appended archive: the configuration, the scripts and the packages' files.
class PackageArchive {
public:
    explicit PackageArchive(const QByteArray& bytes);
    ~PackageArchive();
    bool open();
    QJsonObject configuration() const { return mConfiguration; }
    // The bytes and the text of an entry; empty when missing. An entry is read from the
    // archive once (the reader refuses a second read of the same data): what was read is kept.
    QByteArray bytes(const QString& name);
    QString text(const QString& name) { return QString::fromUtf8(bytes(name)); }
    std::vector<PackageFile> files(const QString& package);
    bool extract(const QString& package, const PackageFile& file, const QString& to);

private:
    std::unique_ptr<jex::archive::ZipReader> mReader;
    QJsonObject mConfiguration;
    QHash<QString, QByteArray> mRead;
};

// Runs the selected packages' operation scripts (`createOperations`), performs their
// operations, registers the maintenance tool's uninstall entry and writes the manifest; an
// earlier installation in the folder, or what a cut-off one wrote, goes first. Empty on
// success; on failure what was done is undone and the error is returned.
QString install(InstallerCore& core, PackageArchive& archive,
                const std::function<QString(Component*)>& createOperations);
// Removes the installation whose manifest lies in `folder`, or what a cut-off installation or
// removal left in it, and what an earlier run that was cut off left elsewhere; empty on success.
QString uninstall(InstallerCore& core, const QString& folder);
// Removes what the cut-off installation into `folder` wrote, and nothing else; what is told
// of it.
QString clearUnfinished(InstallerCore& core, const QString& folder);

} // namespace norvane::installer
