#include "leftovers.h"

#include <QDir>
#include <QFileInfo>

namespace norvane::installer {

namespace {

void add(std::vector<Leftover>& list, const QString& folder, bool removal) {
    const QString clean = QDir::cleanPath(folder);
    for (const Leftover& known : list)
        if (known.folder == clean)
            return;
    Leftover leftover{clean, recordIn(clean), removal};
    leftover.removal = leftover.removal || leftover.record.state == FolderRecord::Removing;
    if (leftover.record.state != FolderRecord::None)
        list.push_back(leftover);
}

} // namespace

std::vector<Leftover> replacedBy(const QString& target, const RunRecord* earlier) {
    std::vector<Leftover> list;
    if (earlier)
        for (const QString& folder : earlier->leftBesides(target))
            add(list, folder, earlier->action == RunRecord::Remove && QDir::cleanPath(earlier->folder) == folder);
    const QString current = currentInstallation();
    if (!current.isEmpty() && QDir::cleanPath(current) != QDir::cleanPath(target))
        add(list, current, false);
    return list;
}

std::vector<Leftover> leftBesides(const QString& folder, const RunRecord& earlier) {
    std::vector<Leftover> list;
    for (const QString& other : earlier.leftBesides(folder)) {
        const bool itsOwn = QDir::cleanPath(earlier.folder) == other;
        // An installation that the earlier run completed is the user's installation now.
        if (itsOwn && earlier.action == RunRecord::Install && recordIn(other).state == FolderRecord::Complete)
            continue;
        add(list, other, itsOwn && earlier.action == RunRecord::Remove);
    }
    return list;
}

QString noticeBefore(const Leftover& leftover, bool replacing) {
    if (leftover.removal)
        return QStringLiteral("A removal of Norvane KQ from \"%1\" was cut off before it ended: this one finishes it.")
            .arg(leftover.folder);
    if (leftover.record.state == FolderRecord::CutOff)
        return replacing ? QStringLiteral("An installation of Norvane KQ into \"%1\" was cut off before it ended: this "
                                          "one replaces it, and removes what it wrote once it is complete.")
                               .arg(leftover.folder)
                         : QStringLiteral("An installation of Norvane KQ into \"%1\" was cut off before it ended: this "
                                          "one removes what it wrote.")
                               .arg(leftover.folder);
    return replacing ? QStringLiteral("Norvane KQ is installed in \"%1\": this installation replaces it, and removes its "
                                      "files once it is complete (one installation per user).")
                           .arg(leftover.folder)
                     : QStringLiteral("Norvane KQ in \"%1\" was being replaced by an installation that was cut off: this "
                                      "one removes it too.")
                           .arg(leftover.folder);
}

QString takeAway(const Leftover& leftover, const Log& log, Scope scope, bool replacing, bool* finished) {
    const QString& folder = leftover.folder;
    const Removed removed = removeInstallation(leftover.record.manifest, folder, log, scope);
    if (finished)
        *finished = removed.finished;
    if (!removed.finished)
        return QStringLiteral("The removal of Norvane KQ from \"%1\" is not finished: the registry could not be "
                              "written. The next run of an installer or of the maintenance tool finishes it.")
            .arg(folder);
    // What is said when all of it went, and when some files stayed (%2 names them).
    QString whole, partly;
    if (leftover.removal) {
        whole = QStringLiteral("The removal of Norvane KQ from \"%1\" is finished.");
        partly = QStringLiteral("The removal of Norvane KQ from \"%1\" is finished, but these of its files could not be "
                                "removed: %2.");
    } else if (leftover.record.state == FolderRecord::CutOff) {
        whole = QStringLiteral("What the cut-off installation of Norvane KQ wrote into \"%1\" is removed.");
        partly = QStringLiteral("Of what the cut-off installation of Norvane KQ wrote into \"%1\", these could not be "
                                "removed: %2.");
    } else if (replacing) {
        whole = QStringLiteral("The installation in \"%1\" is replaced by this one: its files are removed.");
        partly = QStringLiteral("The installation in \"%1\" is replaced by this one, but these of its files could not "
                                "be removed: %2.");
    } else {
        partly = QStringLiteral("Of the installation of Norvane KQ in \"%1\", these files could not be removed: %2.");
    }
    QString told;
    if (!removed.left.isEmpty())
        told = partly.arg(folder, removed.left.join(QStringLiteral(", ")));
    else if (!whole.isEmpty())
        told = whole.arg(folder);
    if (!removed.stays.isEmpty())
        told += (told.isEmpty() ? QString() : QStringLiteral(" ")) + removed.stays;
    else if (removed.left.isEmpty() && holdsFiles(folder))
        told += told.isEmpty() ? QStringLiteral("The folder \"%1\" stays: it holds files that the installation did not "
                                                "write.")
                                     .arg(folder)
                               : QStringLiteral(" The folder stays: it holds files that the installation did not write.");
    return told;
}

} // namespace norvane::installer
