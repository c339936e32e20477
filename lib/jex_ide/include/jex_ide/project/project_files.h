#pragma once

// A project on disk: the designer project file (".qdp": name, archive values, naming rule,
// target, and the files sorted into categories and user folders) and the user file beside it
// (".qdp.user": start-up, server, references, design settings). Reading one adds the project's
// subtree to the category tree; writing goes through a save file that replaces the old file
// only when everything was written. Older designer project files are converted on reading.

#include <jex_ide/project/project_tree.h>

#include <QByteArray>
#include <QString>

class QFilterTreeWidgetItem;

namespace jex::objects::ide {

// One category of files: its folder type and title, its file type, and the element names of
// the current and of older designer project files.
struct ProjectCategory {
    int folderType;
    const char* title;
    int fileType;
    const char* folderElement;
    const char* fileElement;
    const char* oldFolderElement;
    const char* oldFileElement;
};
// The category of a file or category folder type; null for others.
const ProjectCategory* projectCategoryOf(int type);

// A new top-level project item of the tree: its name, its designer project file and its nine
// category folders, empty, in order.
QFilterTreeWidgetItem* addProjectItem(QFilterTreeWidget* tree, const QString& name, const QString& path);

enum ProjectReadResult : int { ProjectReadFailed = 0, ProjectRead = 1, ProjectReadConverted = 2 };

// Adds the project of the designer project file to the tree (1; also when it is open
// already), after converting an older format (2); 0 when it cannot be read.
int readDesignerProjectFile(const ProjectViewHooks& hooks, const QString& path);
// Reads the user file into the open project's record, references and design settings; true
// also when there is none; false (after the message) when it is rejected.
bool readUserFile(const ProjectViewHooks& hooks, const QString& projectPath, bool resetStartUp);

// The files' bytes as the writers write them.
QByteArray designerProjectFileBytes(const QFilterTreeWidgetItem* projectItem);
QByteArray userFileBytes(const QFilterTreeWidgetItem* projectItem);
// Write them through a save file; false after "File can not be created".
bool writeDesignerProjectFile(const ProjectViewHooks& hooks, const QFilterTreeWidgetItem* projectItem);
bool writeUserFile(const ProjectViewHooks& hooks, const QFilterTreeWidgetItem* projectItem);
// Both files; the item must be a project item.
void saveProject(const ProjectViewHooks& hooks, const QFilterTreeWidgetItem* projectItem);

// Makes the folder and folder/name.qdp, opens the project with an empty reference list and a
// generated server; true when it is in the tree.
bool createProjectFile(const ProjectViewHooks& hooks, const QString& name, const QString& folder);
// Opening a chosen designer project file (start-up cleared, references applied, projectAdded).
bool openProjectFile(const ProjectViewHooks& hooks, const QString& path);
// The member openProject([path]): without a path the user is asked; no answer opens nothing.
bool openProject(const ProjectViewHooks& hooks, const QString& path);
// The file-open dialog for a designer project file, in the folder of the project last opened
// or made (kept in the user's settings), else in the documents folder; empty when cancelled.
QString askProjectFile(QWidget* parent);
// Opening a project of the view's start-up list (start-up kept, references not applied).
bool addProjectFromFile(const ProjectViewHooks& hooks, const QString& path, bool resetStartUp);

} // namespace jex::objects::ide
