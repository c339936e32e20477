#pragma once

// The class view's widget: a tool bar of three modes and the "Selection Mode" button above a
// draggable tree of the classes of one actor. The namespace modes group the placeable or the
// instantiable classes under one row per namespace; the hierarchy mode nests every visible
// class under its base class. A row shows the class icon, the short name and a description;
// a row drags its qualified name out as text.
//
// The classes come from the owner's own actor, or from an actor of the same thread that the
// owner chose. A chosen actor is held by its address only and looked up at every rebuild: once
// it has ended (or is ending), the tree is left empty instead of reading a context that is gone.

#include <jex_ide/widgets/qtext_draggable_tree_widget.h>

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/widgets/help_source.h>

#include <jex/types/qname.h>

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class IJEXObject;
} // namespace jex

namespace jex::objects::ide {

enum class ClassViewMode { PlaceableClasses = 0, InstantiableClasses = 1, ClassHierarchy = 2 };

class QJEXClassView : public QWidget, public IHelpSource {
    Q_OBJECT

public:
    // The data roles of a class row's first column.
    enum Role { QualifiedNameRole = Qt::UserRole, PlaceableRole = Qt::UserRole + 1, DragTextRole = Qt::UserRole + 2 };

    explicit QJEXClassView(QWidget* parent = nullptr);
    ~QJEXClassView() override;

    // The owner's own context: its classes are shown until another actor is chosen.
    void setClassContext(ActorContext& own);
    // Shows the classes of the actor at the address from the next rebuild on.
    void setClassActor(const ActorAddress& actor) { mClassActor = actor; }
    // The context whose classes are shown; null when the chosen actor has ended.
    ActorContext* classContext() const;

    // A Map of descriptions by qualified class name, or null for none. The script object that
    // owns this view holds it; a reference from here would make it a root of the collector.
    void setDescriptions(const IJEXObject* map) { mDescriptions = map; }
    const IJEXObject* descriptions() const { return mDescriptions; }
    void setHideBuiltins(bool hide) { mHideBuiltins = hide; }

    ClassViewMode viewMode() const { return mViewMode; }
    // Checks the mode's button; rebuilds when forced or when the mode changes.
    void setViewMode(ClassViewMode mode, bool force);
    void rebuildTree();
    void clearTree();

    // The qualified name of the selected placeable class; empty for anything else.
    qname_t selectedClassName() const;
    // The class of the current row.
    QString helpKey() const override;
    bool isSelectMode() const;
    void setSelectMode(bool on);

    QTextDraggableTreeWidget* tree() const { return mTree; }

signals:
    void itemSelectionChanged();
    void itemClicked();
    void selectModeClicked();

private slots:
    void performOnSelectMode();
    void performOnIdeEditableClassesView();
    void performOnAllClassesView();
    void performOnClassHierarchyView();
    QString performOnRequestDragText();

private:
    using ChildLists = std::unordered_map<qname_t, std::vector<qname_t>>;

    void addClassItem(ActorContext& classes, const Class& cls);
    void addHierarchyItems(ActorContext& classes, QFilterTreeWidgetItem* parent, const std::vector<qname_t>& names,
                           ChildLists& children);
    // Icon, short name, roles and description of a class row.
    void fillClassItem(ActorContext& classes, QFilterTreeWidgetItem& item, const Class& cls);
    QString description(ActorContext& classes, const Class& cls) const;
    QIcon classIcon(const QString& name);

    QHash<QString, QIcon> mIconCache;
    ActorContext* mOwnContext = nullptr;
    ActorAddress mClassActor;
    ClassViewMode mViewMode = ClassViewMode::PlaceableClasses;
    QTextDraggableTreeWidget* mTree;
    QPointer<QAction> mSelectModeAction;
    QPointer<QAction> mPlaceableAction;
    QPointer<QAction> mInstantiableAction;
    QPointer<QAction> mHierarchyAction;
    const IJEXObject* mDescriptions = nullptr;
    bool mHideBuiltins = false;
};

} // namespace jex::objects::ide
