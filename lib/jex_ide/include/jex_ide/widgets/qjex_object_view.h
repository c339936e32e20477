#pragma once

// The object view's pane: a tool bar with the hierarchical and alphabetical modes, a search box
// that filters the tree, and the tree. It shows one of three trees: the live objects of a
// design-time actor on this thread, the elements of an XML document (with their source
// positions), or the entries of an archive as folders. Every item carries its path name, whether
// it reports user actions, its class name and its drag text under column 0; user actions on
// actionable items leave the pane as signals, programmatic selection never does.

#include <jex_ide/widgets/qjex_object_tree_widget.h>

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QDomDocument;

namespace jex {
class Actor;
class ActorContext;
namespace archive {
class Archive;
}
} // namespace jex

namespace jex::objects::ide {

class QJEXObjectView : public QWidget {
    Q_OBJECT
public:
    // The item values under column 0.
    enum ItemRole : int {
        PathNameRole = Qt::UserRole,
        ActionableRole = Qt::UserRole + 1,
        ClassNameRole = Qt::UserRole + 2,
        DragTextRole = Qt::UserRole + 3,
    };
    // The document type codes the view treats apart; any other code is shown as a form.
    enum DocumentType : std::int32_t {
        FormDocument = 0x10000,
        ClassDocument = 0x30000,
        ArchiveDocument = 0x60000,
        ResourceDocument = 0x70000,
    };
    enum ViewMode : int { Hierarchical = 0, Alphabetical = 1 };

    explicit QJEXObjectView(QWidget* parent = nullptr);
    ~QJEXObjectView() override;

    std::int32_t documentType() const { return mDocumentType; }
    // The context of the shown actor while that actor lives; null otherwise.
    ActorContext* viewContext() const;
    int viewMode() const { return mViewMode; }
    QJEXObjectTreeWidget& tree() { return mTree; }
    QToolBar& toolBar() { return mToolBar; }

    // The live objects of the actor, which runs on this thread, as a tree of the document type.
    void showLiveTree(const std::shared_ptr<Actor>& actor, std::int32_t documentType);
    // The elements of the document; the actor is the one that the document belongs to.
    void showXmlTree(const std::shared_ptr<Actor>& actor, std::int32_t documentType, const QDomDocument& document);
    // The archive's entries as a folder tree; drag texts begin with the archive's path.
    void showArchiveTree(const archive::Archive& archive, const QString& archivePath);
    // Empties the tree and forgets the context; the mode and the document type stay.
    void clearTree();

    // The actionable item of the path name; items below an item that is not actionable are
    // never found.
    QFilterTreeWidgetItem* findItem(const QString& pathName) const;
    // Makes the item (or none) current without reporting a selection.
    void setCurrentItemQuietly(QFilterTreeWidgetItem* item);

    // The class's icon from the runtime's class icons, cached by name; with the fallback a
    // class without one gets the style's list-view icon.
    QIcon classIcon(const QString& className, bool fallback);
    // The icon of the first class up the base chain, in the view's context, that has one; null
    // when none has.
    QIcon inheritedClassIcon(const QString& className);

signals:
    void selectObject(QString pathName);
    void doubleClickObject(QString pathName);
    void deleteObject(QString pathName, QString className);
    void contextMenuRequestedObject(QString pathName, QString className, QString dragText);

private slots:
    void performOnObjectHierarchyView();
    void performOnObjectAlphabeticalView();
    void performOnKeyPressed(int key);
    void currentItemChanged(QFilterTreeWidgetItem* current, QFilterTreeWidgetItem* previous);
    void itemDoubleClicked(QFilterTreeWidgetItem* current, int column);
    void contextMenuRequested(QPoint pos);
    QString performOnRequestDragText();

private:
    void switchMode(int mode);
    // Checks the mode's action and shows the header and the class column.
    void applyModeActions();
    void rebuildLiveTree(bool hierarchical);
    // The tree shows names only: no tool bar, header, class or hierarchy column.
    void showNamesOnly();

    QHash<QString, QIcon> mClassIcons;
    // Held weakly: the actor may end while the view still shows its tree, and a later mode
    // switch must then find no context rather than a dead one.
    std::weak_ptr<Actor> mActor;
    int mViewMode = -1;
    std::int32_t mDocumentType = FormDocument;
    QToolBar mToolBar;
    QJEXObjectTreeWidget mTree;
    QPointer<QAction> mHierarchical;
    QPointer<QAction> mAlphabetical;
    QPointer<QComboBox> mSearch;
    bool mSuppressSelection = false;
};

} // namespace jex::objects::ide
