#pragma once

// The property view's widget: a tool bar of three views (properties by name, by type, events),
// the header controls (object name, array subscript, sub-type), the row tree whose value cells
// hold the in-cell editors, and a comment pane. Every edit leaves the widget as a signal; the
// widget never changes a script object itself.

#include <jex_ide/widgets/qtext_draggable_tree_widget.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/widgets/help_source.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QSplitter>
#include <QString>
#include <QTextEdit>
#include <QWidget>

#include <unordered_map>
#include <vector>

class QComboBox;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jex {
class ActorContext;
class IJEXObject;
class Class;
class PropertySpec;
class TypeInfo;
class Variant;
} // namespace jex

namespace jex::objects::ide {

class IPropertyItem;

// What the designer's scripts say of one property's value (or of a special key such as
// "<comment>"): whether it is written as an expression, and its text in the source.
struct PropertyState {
    bool isRefExpr = false;
    string_t valueText;
};
using PropertyStates = std::unordered_map<symbol_t, PropertyState>;

// The comment pane: tells of every focus loss, changed or not.
class QCommentEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit QCommentEdit(QWidget* parent = nullptr);

signals:
    void textEdited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class QJEXPropertyView : public QWidget, public IHelpSource {
    Q_OBJECT

public:
    enum ViewType { ByName = 0, ByType = 1, Event = 2 };
    Q_ENUM(ViewType)

    // The item data of a property row's value column; of its name column, the description key
    // of the property or event it shows.
    enum Role {
        IsReferenceRole = Qt::UserRole,
        TypeSignatureRole = Qt::UserRole + 1,
        NameRole = Qt::UserRole + 2,
        HelpKeyRole = Qt::UserRole + 3
    };
    enum Column { RColumn = 0, NameColumn = 1, ValueColumn = 2, JumpColumn = 3 };

    explicit QJEXPropertyView(QWidget* parent = nullptr);
    ~QJEXPropertyView() override;

    // -1 until the first switch.
    int viewType() const { return mViewType; }
    void setViewType(ViewType type);
    // Removes all rows and editors and resets the header controls.
    void clearView();

    // The editor of a property row: the reference editor when the property's type is a
    // reference and the owner answers that an edit dialog exists, else the true/false or
    // candidates box, else none (the caller then uses the text box).
    QWidget* createValueEditor(ActorContext& context, const Class* owner, const PropertySpec& spec,
                               const Variant& value, bool refExpr, const QString& valueText,
                               QFilterTreeWidgetItem* row);

    // A property row under the group (or at the top level), entered in the row map: the name,
    // the value's item data, and the R check box, offered only while the value text is not empty.
    QFilterTreeWidgetItem* addPropertyRow(QFilterTreeWidgetItem* group, const symbol_t& name, const TypeInfo& type,
                                          bool isReference, bool refExpr, const QString& valueText);
    // Places an editor in the row's value cell; the row then owns it.
    void placeEditor(QFilterTreeWidgetItem* row, QWidget* editor);
    // The editor in a row's value cell, or none.
    IPropertyItem* editorOf(QFilterTreeWidgetItem* row) const;
    QFilterTreeWidgetItem* rowOf(const symbol_t& name) const;

    // The row builders: the properties of one object, the events of one object, and the
    // properties common to several objects, from their class declarations. The descriptions
    // are a script Map of tooltip texts, or none.
    void buildPropertyRows(const Reference::Local<IJEXObject>& object, const PropertyStates& states,
                           const Reference::Local<IJEXObject>& descriptions);
    void buildEventRows(const Reference::Local<IJEXObject>& object, const std::vector<symbol_t>& handlerNames,
                        const Reference::Local<IJEXObject>& descriptions);
    void buildCommonPropertyRows(const std::vector<Reference::Local<IJEXObject>>& objects, const PropertyStates& states,
                                 const std::vector<symbol_t>& differingNames,
                                 const Reference::Local<IJEXObject>& descriptions);

    // The event view of several objects: empty, scrolled to the top when it showed one object.
    void clearForSeveralObjects();

    // Shows a new value text in the row of one property.
    void setPropertyText(const symbol_t& name, const QString& text);
    // Shows new value texts of several properties, each on the one row of that name.
    void updatePropertyTexts(const QMap<QString, QString>& texts);

    // The reactions to the editors' signals.
    void commitRow(QFilterTreeWidgetItem* row, const QString& text);
    void releaseEditorFocus(QFilterTreeWidgetItem* row);
    void makeRowCurrent(QFilterTreeWidgetItem* row);
    void returnFocusToTree();
    // A double click on a property's name, or a click on an event's jump icon.
    void activateRow(QFilterTreeWidgetItem* row);

    // Why a name typed into the name field is not taken.
    enum class NameRefusal { NoName, Taken };
    // The field shows the object's name again, and a box says why the name was not taken.
    void refuseName(const QString& name, NameRefusal why);

    // The property or event of the current row.
    QString helpKey() const override;

    QTextDraggableTreeWidget* tree() const { return mTree; }
    QSplitter* splitter() const { return mSplitter; }
    QAction* viewAction(ViewType type) const;
    QLabel* nameLabel() const { return mNameLabel; }
    QLineEdit* nameEdit() const { return mNameEdit; }
    QPushButton* arrayButton() const { return mArrayButton; }
    QLineEdit* indexEdit() const { return mIndexEdit; }
    QComboBox* subTypeBox() const { return mSubTypeBox; }
    QCommentEdit* commentEdit() const { return mCommentEdit; }
    bool isUpdating() const { return mUpdating; }
    void setUpdating(bool updating) { mUpdating = updating; }
    bool severalObjects() const { return mSeveralObjects; }
    void setSeveralObjects(bool several) { mSeveralObjects = several; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void viewTypeChanged(jex::objects::ide::QJEXPropertyView::ViewType viewType);
    void itemChanged(bool isRefExpr, const QString& nameProperty, const QString& strValue);
    bool eventDoubleClicked(const QString& nameEvent, const QString& nameFunc);
    bool propertyDoubleClicked(const QString& name);
    void editDialogShow(const QString& nameProperty);
    bool editDialogAvailable(const QString& nameProperty, const jex::Variant& value, const QString& nameType);
    // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, while the view (not an editor of its own text) has the
    // focus: the design's last change is to be taken back or brought again.
    void undoRequested();
    void redoRequested();

public slots:
    void performOnViewByName();
    void performOnViewByType();
    void performOnViewEvent();

private:
    void buildHeader(QWidget* pane);
    void connectControls();
    void switchView(ViewType type);
    // Gives the tree the focus back when the row's editing widget has it.
    void takeFocusFromEditor(QFilterTreeWidgetItem* row);
    // Cuts every connection of an editor and its parts to the view.
    void disconnectEditor(QWidget* editor);
    void showContextMenu(const QPoint& position);
    void toggleR(QFilterTreeWidgetItem* row, int column);
    void setCheckable(QFilterTreeWidgetItem* row, bool checkable);
    // The start and end every build shares: the kind of build, the emptied view, the scroll
    // position (kept by a rebuild of the same kind), and the updating flag around the filling.
    void beginBuild(bool severalObjects);
    void endBuild();
    // A top-level group row titled in the first column, spanning all columns.
    QFilterTreeWidgetItem* addGroupRow(const QString& title);
    // The tooltip of a row's name from the descriptions, newest API version first.
    void setRowToolTip(QFilterTreeWidgetItem* row, const QString& prefix, const QString& member, ActorContext& context,
                       const Reference::Local<IJEXObject>& descriptions);

    int mViewType = -1;
    QTextDraggableTreeWidget* mTree = nullptr;
    QMenu* mPropertyMenu = nullptr;
    QMenu* mEventMenu = nullptr;
    QPointer<QAction> mByNameAction;
    QPointer<QAction> mByTypeAction;
    QPointer<QAction> mEventAction;
    QPointer<QSplitter> mSplitter;
    QList<int> mSplitterSizes;
    QLabel* mNameLabel = nullptr;
    QLineEdit* mNameEdit = nullptr;
    QPushButton* mArrayButton = nullptr;
    QLabel* mOpenBracket = nullptr;
    QLineEdit* mIndexEdit = nullptr;
    QLabel* mCloseBracket = nullptr;
    QLabel* mSubTypeLabel = nullptr;
    QComboBox* mSubTypeBox = nullptr;
    QCommentEdit* mCommentEdit = nullptr;
    std::unordered_map<symbol_t, QFilterTreeWidgetItem*> mRows;
    QList<int> mPropertyWidths;
    QList<int> mEventWidths;
    int mScrollPosition = 0;
    QIcon mHandlerIcon;
    QIcon mNoHandlerIcon;
    QIcon mJumpIcon;
    QSize mJumpSize;
    // Counts the emptyings of the tree: a row met before a signal is stale after one.
    quint64 mBuildCount = 0;
    bool mSeveralObjects = false;
    bool mUpdating = false;
    bool mNameEdited = false;
    // The name of the object whose properties the view shows.
    QString mShownName;
    bool mIndexEdited = false;
    bool mSubTypeEdited = false;
};

} // namespace jex::objects::ide
