#pragma once

// The project view's category tree as the project file code sees it: what the view lends it
// (the tree, the parent of message boxes, its id index and file tree by callbacks) and the
// item operations that reading and writing the project files share with the view.
// GUI thread only.

#include <jex/types/symbol.h>

#include <QDir>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <functional>

class QFilterTreeWidget;
class QFilterTreeWidgetItem;
class QWidget;

namespace jex {
class AppContext;
}

namespace jex::objects::ide {

struct ProjectViewHooks {
    // The category tree; never null.
    QFilterTreeWidget* tree = nullptr;
    // The parent of message boxes and dialogs (the view).
    QWidget* parent = nullptr;
    // The context the projects' executors are made in; null: references are stored unapplied.
    AppContext* appContext = nullptr;
    // A file item was made: enter it in the id index.
    std::function<void(QFilterTreeWidgetItem* item)> fileItemAdded;
    // The file item that carries the id, or null.
    std::function<QFilterTreeWidgetItem*(const symbol_t& id)> findFileItem;
    // Rebuild the project's root in the file tree.
    std::function<void(const QString& projectName, const QString& projectPath)> refreshFileView;
    // A project was opened, created or released / opened or created (the view's signals).
    std::function<void()> projectStructureChanged;
    std::function<void(const QString& projectPath)> projectAdded;
    // Shows a message; unset: a message box titled "Quillon" with one OK button over `parent`.
    std::function<void(QMessageBox::Icon icon, const QString& text)> message;
    // Asks for an archive's target file and password, starting at `startFile`; false when the
    // user cancelled. Unset: the save dialog with its password row.
    std::function<bool(const QString& startFile, QString& target, QString& password)> askArchiveTarget;
    // Asks for a designer project file to open; empty when the user cancelled. Unset: the
    // "Open the project" file dialog.
    std::function<QString()> askProjectFile;
};

// The text translated in the view widget's context.
QString projectViewText(const char* source);
// Shows the translated text through the hooks.
void showProjectMessage(const ProjectViewHooks& hooks, QMessageBox::Icon icon, const char* text);
// Shows a text already translated and filled in.
void showProjectMessage(const ProjectViewHooks& hooks, QMessageBox::Icon icon, const QString& text);

// Two paths name the same file when their local-file URLs are equal without regard to case:
// when their keys are equal.
QString projectPathKey(const QString& path);
bool isSameProjectPath(const QString& a, const QString& b);
// True when the path lies in the folder or below it, letter case compared exactly: a file that
// the project lists outside its folder, or reaches only when case is ignored, is not handed out.
bool isInsideProjectFolder(const QDir& folder, const QString& path);

// The item's top-level (project) item; null for null.
QFilterTreeWidgetItem* projectItemOf(QFilterTreeWidgetItem* item);
// The folder of the designer project file of the item's project.
QDir projectFolder(const QFilterTreeWidgetItem* item);
// The first top-level item whose path names the same file.
QFilterTreeWidgetItem* findProjectItem(const QFilterTreeWidget& tree, const QString& projectPath);
// A project just opened or made: the tree's current item, open and at the tree's top, wherever
// it was sorted among the projects already open.
void showProjectItem(QFilterTreeWidget& tree, QFilterTreeWidgetItem* project);
// The item and every item below it, parents first, whose data under the role equals the value
// (paths compared by isSameProjectPath).
QList<QFilterTreeWidgetItem*> findItemsByRole(QFilterTreeWidgetItem* item, int role, const QVariant& value);
// The item and every item below it by the key of its path, the first in that order for a key
// several share: one walk for many look-ups.
QHash<QString, QFilterTreeWidgetItem*> itemsByPathKey(QFilterTreeWidgetItem* item);
// The item and every item below it of the type; 255, 0xFFFF and 0xFF0000 are masks (category
// folders, all folders, all files).
QList<QFilterTreeWidgetItem*> collectItems(QFilterTreeWidgetItem* item, int typeOrMask);

// A file item under the parent (none: an item of its own, added later): file icon and flags,
// the type, the path and a fresh id; entered in the id index. No texts yet (set the name,
// then updateItemText).
QFilterTreeWidgetItem* addFileItem(const ProjectViewHooks& hooks, QFilterTreeWidgetItem* parent, int type,
                                   const QString& path);
// A category folder or user folder item under the parent (or of its own), with the
// closed-folder icon.
QFilterTreeWidgetItem* addFolderItem(QFilterTreeWidgetItem* parent, int type, const QString& text, bool draggable);
// Sets a file item's texts from its name and path relative to the project folder, then sorts
// its parent's children by the header's sort column and order.
void updateItemText(QFilterTreeWidgetItem* item);
// The same texts without the sort, for items added many at once: whoever adds them sorts
// each folder once afterwards (a sort per item makes reading a project quadratic). An item
// not yet in a project takes the project's folder.
void setItemTexts(QFilterTreeWidgetItem* item);
void setItemTexts(QFilterTreeWidgetItem* item, const QDir& projectFolder);

} // namespace jex::objects::ide
