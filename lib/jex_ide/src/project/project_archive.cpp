// Packing a project of the category tree into an application archive.

#include <jex_ide/project/project_archive.h>

#include <jex_ide/project/project_info.h>
#include <jex_ide/widgets/project_item.h>

#include <jexrt/widgets/filter_tree_widget.h>

#include <jex/archive/archive.h>
#include <jex/archive/archive_file.h>
#include <jex/archive/entry.h>
#include <jex/files/regular_file.h>
#include <jex/logging/log.h>
#include <jex/types/virtual_path.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace jex::objects::ide {

namespace {

void logArchiving(const QString& text) { Log::i(LogType::Archive, string_t(text)); }

bool archivingFailed(const ProjectViewHooks& hooks, const char* message) {
    showProjectMessage(hooks, QMessageBox::Critical, message);
    logArchiving(QStringLiteral("Archiving failed"));
    return false;
}

} // namespace

bool askArchiveTarget(QWidget* parent, const QString& startFile, QString& target, QString& password) {
    QFileDialog dialog(parent, projectViewText("Make an archive"), startFile,
                       projectViewText("JEX Archive") + QStringLiteral(" (*.vesk*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vesk"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    if (auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"))) {
        grid->addWidget(new QLabel(projectViewText("Password:"), &dialog), 4, 0);
        grid->addWidget(edit, 4, 1);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    target = dialog.selectedFiles().value(0);
    password = edit->text();
    return true;
}

bool makeArchive(const ProjectViewHooks& hooks, const QString& projectId) {
    QFilterTreeWidgetItem* project = findProjectItem(*hooks.tree, projectId);
    if (!project)
        return archivingFailed(hooks, "File can not be created");
    const QString startFile = projectFolder(project).absoluteFilePath(project->text(0) + QStringLiteral(".vesk"));
    QString target;
    QString password;
    const bool accepted = hooks.askArchiveTarget ? hooks.askArchiveTarget(startFile, target, password)
                                                 : askArchiveTarget(hooks.parent, startFile, target, password);
    // Nothing was written: a cancel is not reported as an archive made.
    if (!accepted)
        return false;
    return writeProjectArchive(hooks, project, target, password);
}

bool writeProjectArchive(const ProjectViewHooks& hooks, QFilterTreeWidgetItem* projectItem, const QString& target,
                         const QString& password) {
    logArchiving(QStringLiteral("Archiving...") + QDir::toNativeSeparators(target));
    if (target.isEmpty())
        return archivingFailed(hooks, "File can not be created");
    const std::shared_ptr<archive::Archive> bundle = archive::Archive::create(string_t(password));
    const QDir folder = projectFolder(projectItem);
    bool hasProjectXml = false;
    for (QFilterTreeWidgetItem* item : collectItems(projectItem, ItemType::FileMask)) {
        const QString path = item->data(0, ItemRole::Path).toString();
        if (path.isEmpty())
            continue;
        // A path that climbs out of the folder would be clamped to the archive's root, where it
        // could replace a file of the project: such files are refused, not renamed.
        if (!isInsideProjectFolder(folder, path)) {
            logArchiving(QStringLiteral("  ") + QDir::toNativeSeparators(QDir::cleanPath(path)) +
                         QStringLiteral(" lies outside the project folder"));
            return archivingFailed(hooks, "File cannot be opened");
        }
        const VirtualPath name(string_t(QLatin1Char('/') + folder.relativeFilePath(path)));
        logArchiving(QStringLiteral("  ") + name.toString().q_str());
        QByteArray content;
        if (QString error; !files::readRegularFile(path, content, error))
            return archivingFailed(hooks, "File cannot be opened");
        const std::shared_ptr<archive::Entry> entry = archive::Entry::create(name, binary_t(content));
        entry->setLastModified(date_t(QFileInfo(path).lastModified()));
        bundle->addEntry(entry);
        hasProjectXml = hasProjectXml ||
                        name.toString().q_str().compare(QLatin1String("/project.xml"), Qt::CaseInsensitive) == 0;
    }
    if (!hasProjectXml) {
        logArchiving(QStringLiteral("  /project.xml"));
        bundle->addEntry(
            archive::Entry::create(VirtualPath(string_t(u"/project.xml")), binary_t(generateProjectXml(projectItem))));
    }
    // No bytes means the library could not pack the archive: not a success with an empty file.
    const binary_t bytes = bundle->saveToBinary();
    if (bytes->isEmpty() || archive::writeFileAtomically(target, bytes) != archive::FileWriteStatus::Ok)
        return archivingFailed(hooks, "File can not be created");
    logArchiving(QStringLiteral("Successfully archived"));
    showProjectMessage(hooks, QMessageBox::Information, "Successfully archived");
    return true;
}

} // namespace jex::objects::ide
