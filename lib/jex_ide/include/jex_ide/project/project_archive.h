#pragma once

// Packing a project into an application archive (".vesk"): every listed file under its path
// relative to the project folder, and a generated "/project.xml" unless the project has its
// own. The archive goes to a temporary file that replaces the target only when complete.

#include <jex_ide/project/project_tree.h>

#include <QString>

class QFilterTreeWidgetItem;

namespace jex::objects::ide {

// The script member makeArchive(projectId): asks for the target and password; true when the
// archive was written, false when the user cancelled (silently) or it failed (after the message).
bool makeArchive(const ProjectViewHooks& hooks, const QString& projectId);
// Packs the project into the target with the password (empty: none); false after the message
// when a file cannot be read or the archive cannot be written (the target is then unchanged).
bool writeProjectArchive(const ProjectViewHooks& hooks, QFilterTreeWidgetItem* projectItem, const QString& target,
                         const QString& password);
// The save dialog with its password row; false when cancelled.
bool askArchiveTarget(QWidget* parent, const QString& startFile, QString& target, QString& password);

} // namespace jex::objects::ide
