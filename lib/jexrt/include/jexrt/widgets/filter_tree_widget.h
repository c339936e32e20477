#pragma once

// The item-based tree widget of the IDE panes: the programming interface of Qt's tree widget
// family over an item model that the view sees through a filter proxy, so that rows can be
// hidden by text filters and the view sorted without touching the item tree. The filtered
// column marks the filter text; one column may be drawn as HTML.

#include <QHeaderView>
#include <QRegExp>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVariant>
#include <QVector>

class QFilterTreeModel;
class QFilterTreeProxyModel;
class QFilterTreeWidget;
class QFilterTreeWidgetItemIterator;
class QMimeData;
class QTextDocument;

class QFilterTreeWidgetItem {
public:
    enum ItemType { Type = 0, UserType = 1000 };
    enum ChildIndicatorPolicy { ShowIndicator, DontShowIndicator, DontShowIndicatorWhenChildless };

    explicit QFilterTreeWidgetItem(int type = Type);
    explicit QFilterTreeWidgetItem(const QStringList& strings, int type = Type);
    explicit QFilterTreeWidgetItem(QFilterTreeWidget* view, int type = Type);
    QFilterTreeWidgetItem(QFilterTreeWidget* view, const QStringList& strings, int type = Type);
    QFilterTreeWidgetItem(QFilterTreeWidget* view, QFilterTreeWidgetItem* after, int type = Type);
    explicit QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, int type = Type);
    QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, const QStringList& strings, int type = Type);
    QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, QFilterTreeWidgetItem* after, int type = Type);
    QFilterTreeWidgetItem(const QFilterTreeWidgetItem& other);
    QFilterTreeWidgetItem& operator=(const QFilterTreeWidgetItem& other);
    virtual ~QFilterTreeWidgetItem();

    virtual QFilterTreeWidgetItem* clone() const;
    virtual QVariant data(int column, int role) const;
    virtual void setData(int column, int role, const QVariant& value);
    virtual bool operator<(const QFilterTreeWidgetItem& other) const;

    QFilterTreeWidget* treeWidget() const { return mView; }
    int type() const { return mType; }

    QString text(int column) const { return data(column, Qt::DisplayRole).toString(); }
    void setText(int column, const QString& text) { setData(column, Qt::DisplayRole, text); }
    QIcon icon(int column) const { return qvariant_cast<QIcon>(data(column, Qt::DecorationRole)); }
    void setIcon(int column, const QIcon& icon) { setData(column, Qt::DecorationRole, icon); }
    QString toolTip(int column) const { return data(column, Qt::ToolTipRole).toString(); }
    void setToolTip(int column, const QString& tip) { setData(column, Qt::ToolTipRole, tip); }
    QString statusTip(int column) const { return data(column, Qt::StatusTipRole).toString(); }
    void setStatusTip(int column, const QString& tip) { setData(column, Qt::StatusTipRole, tip); }
    QFont font(int column) const { return qvariant_cast<QFont>(data(column, Qt::FontRole)); }
    void setFont(int column, const QFont& font) { setData(column, Qt::FontRole, font); }
    int textAlignment(int column) const { return data(column, Qt::TextAlignmentRole).toInt(); }
    void setTextAlignment(int column, int alignment) { setData(column, Qt::TextAlignmentRole, alignment); }
    QBrush background(int column) const { return qvariant_cast<QBrush>(data(column, Qt::BackgroundRole)); }
    void setBackground(int column, const QBrush& brush) { setData(column, Qt::BackgroundRole, brush); }
    QBrush foreground(int column) const { return qvariant_cast<QBrush>(data(column, Qt::ForegroundRole)); }
    void setForeground(int column, const QBrush& brush) { setData(column, Qt::ForegroundRole, brush); }
    Qt::CheckState checkState(int column) const {
        return static_cast<Qt::CheckState>(data(column, Qt::CheckStateRole).toInt());
    }
    void setCheckState(int column, Qt::CheckState state) { setData(column, Qt::CheckStateRole, state); }
    QSize sizeHint(int column) const { return data(column, Qt::SizeHintRole).toSize(); }
    void setSizeHint(int column, const QSize& size) { setData(column, Qt::SizeHintRole, size); }

    Qt::ItemFlags flags() const { return mFlags; }
    void setFlags(Qt::ItemFlags flags);
    bool isDisabled() const { return !(mFlags & Qt::ItemIsEnabled); }
    void setDisabled(bool disabled);
    bool isSelected() const { return mSelected; }
    void setSelected(bool select);
    bool isHidden() const;
    void setHidden(bool hide);
    bool isExpanded() const;
    void setExpanded(bool expand);
    bool isFirstColumnSpanned() const;
    void setFirstColumnSpanned(bool span);
    ChildIndicatorPolicy childIndicatorPolicy() const { return mPolicy; }
    void setChildIndicatorPolicy(ChildIndicatorPolicy policy);

    QFilterTreeWidgetItem* parent() const;
    QFilterTreeWidgetItem* child(int index) const { return index >= 0 && index < mChildren.size() ? mChildren.at(index) : nullptr; }
    int childCount() const { return mChildren.size(); }
    int columnCount() const { return mValues.size(); }
    int indexOfChild(QFilterTreeWidgetItem* child) const { return mChildren.indexOf(child); }
    void addChild(QFilterTreeWidgetItem* child) { insertChild(mChildren.size(), child); }
    void addChildren(const QList<QFilterTreeWidgetItem*>& children) { insertChildren(mChildren.size(), children); }
    void insertChild(int index, QFilterTreeWidgetItem* child) { insertChildren(index, {child}); }
    void insertChildren(int index, const QList<QFilterTreeWidgetItem*>& children);
    void removeChild(QFilterTreeWidgetItem* child);
    QFilterTreeWidgetItem* takeChild(int index);
    QList<QFilterTreeWidgetItem*> takeChildren();
    void sortChildren(int column, Qt::SortOrder order) { sort(column, order, false); }
    // Sorts the children and, recursively, the children of every descendant.
    void sortChildrenClimb(int column, Qt::SortOrder order) { sort(column, order, true); }

    virtual void read(QDataStream& in);
    virtual void write(QDataStream& out) const;

protected:
    void emitDataChanged();

private:
    friend class QFilterTreeModel;
    friend class QFilterTreeWidget;
    friend class QFilterTreeWidgetItemIterator;

    struct RoleValue {
        int role;
        QVariant value;
    };

    void placeUnder(QFilterTreeWidgetItem* parent, QFilterTreeWidgetItem* after);
    void setView(QFilterTreeWidget* view);
    void updateEnabled(bool parentEnabled);
    void sort(int column, Qt::SortOrder order, bool climb);
    QFilterTreeModel* model() const;
    // The view index of the item's cell; invalid when the filter hides it or there is no view.
    QModelIndex viewIndex(int column = 0) const;
    QVariant summedCheckState(int column) const;

    int mType;
    QVector<QVector<RoleValue>> mValues;
    QVector<QVariant> mDisplay;
    QFilterTreeWidget* mView = nullptr;
    QFilterTreeWidgetItem* mParent = nullptr; // the model's root for top-level items
    QList<QFilterTreeWidgetItem*> mChildren;
    Qt::ItemFlags mFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
                           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    bool mDisabledByOwnFlags = false;
    bool mSelected = false;
    bool mHidden = false;
    mutable int mRowGuess = -1;
    ChildIndicatorPolicy mPolicy = DontShowIndicatorWhenChildless;
};

QDataStream& operator<<(QDataStream& out, const QFilterTreeWidgetItem& item);
QDataStream& operator>>(QDataStream& in, QFilterTreeWidgetItem& item);

// Draws cells as rich text: the filter text marked in the filtered column, one column as HTML.
class QFilterTreeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setFilter(const QString& text) { mFilterText = text; }
    void setFilterKeyColumn(int column) { mFilterKeyColumn = column; }
    void setHtmlTextColumn(int column) { mHtmlTextColumn = column; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Marks the first occurrence of the filter text (any case) in the cell's document.
    void markFilterText(QTextDocument& document) const;
    void prepare(QTextDocument& document, const QStyleOptionViewItem& option, const QModelIndex& index, bool wrap) const;

    int mFilterKeyColumn = 0;
    QString mFilterText;
    int mHtmlTextColumn = -1;
};

class QFilterTreeWidget : public QTreeView {
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(int topLevelItemCount READ topLevelItemCount)
public:
    explicit QFilterTreeWidget(QWidget* parent = nullptr);
    ~QFilterTreeWidget() override;

    int columnCount() const;
    void setColumnCount(int columns);
    QFilterTreeWidgetItem* headerItem() const;
    void setHeaderItem(QFilterTreeWidgetItem* item);
    void setHeaderLabels(const QStringList& labels);
    void setHeaderLabel(const QString& label) { setHeaderLabels(QStringList(label)); }

    QFilterTreeWidgetItem* invisibleRootItem() const;
    QFilterTreeWidgetItem* topLevelItem(int index) const;
    int topLevelItemCount() const;
    int indexOfTopLevelItem(QFilterTreeWidgetItem* item) const;
    void insertTopLevelItem(int index, QFilterTreeWidgetItem* item);
    void insertTopLevelItems(int index, const QList<QFilterTreeWidgetItem*>& items);
    void addTopLevelItem(QFilterTreeWidgetItem* item);
    void addTopLevelItems(const QList<QFilterTreeWidgetItem*>& items);
    QFilterTreeWidgetItem* takeTopLevelItem(int index);

    QFilterTreeWidgetItem* currentItem() const;
    int currentColumn() const;
    void setCurrentItem(QFilterTreeWidgetItem* item, int column = 0);
    void setCurrentItem(QFilterTreeWidgetItem* item, int column, QItemSelectionModel::SelectionFlags command);
    QFilterTreeWidgetItem* itemAt(const QPoint& point) const;
    QFilterTreeWidgetItem* itemAt(int x, int y) const { return itemAt(QPoint(x, y)); }
    QRect visualItemRect(const QFilterTreeWidgetItem* item) const;
    QFilterTreeWidgetItem* itemAbove(const QFilterTreeWidgetItem* item) const;
    QFilterTreeWidgetItem* itemBelow(const QFilterTreeWidgetItem* item) const;

    void editItem(QFilterTreeWidgetItem* item, int column = 0);
    void openPersistentEditor(QFilterTreeWidgetItem* item, int column = 0);
    void closePersistentEditor(QFilterTreeWidgetItem* item, int column = 0);
    bool isPersistentEditorOpen(QFilterTreeWidgetItem* item, int column = 0) const;
    QWidget* itemWidget(QFilterTreeWidgetItem* item, int column) const;
    void setItemWidget(QFilterTreeWidgetItem* item, int column, QWidget* widget);
    void removeItemWidget(QFilterTreeWidgetItem* item, int column) { setItemWidget(item, column, nullptr); }

    QList<QFilterTreeWidgetItem*> selectedItems() const;
    QList<QFilterTreeWidgetItem*> findItems(const QString& text, Qt::MatchFlags flags, int column = 0) const;
    int sortColumn() const;
    void sortItems(int column, Qt::SortOrder order);

    void setFilterKeyColumn(int column);
    void set2ndFilterKeyColumn(int column);
    void setSortRole(int role);
    QFilterTreeModel* sourceModel() const { return mTreeModel; }

    QFilterTreeWidgetItem* itemFromIndex(const QModelIndex& viewIndex) const;
    QModelIndex indexFromItem(const QFilterTreeWidgetItem* item, int column = 0) const;

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // Item-model data of the items (each column's view index), or, when the tree model asks
    // while it makes mime data, of its own indexes; null for a null item or a cell the
    // filter hides.
    virtual QStringList mimeTypes() const;
    virtual QMimeData* mimeData(const QList<QFilterTreeWidgetItem*>& items) const;
    virtual bool dropMimeData(QFilterTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction action);
    virtual Qt::DropActions supportedDropActions() const;

public slots:
    void scrollToItem(const QFilterTreeWidgetItem* item, QAbstractItemView::ScrollHint hint = EnsureVisible);
    void expandItem(const QFilterTreeWidgetItem* item);
    void collapseItem(const QFilterTreeWidgetItem* item);
    void clear();
    // The rows shown are those whose key column contains the text (see nameFilterOf), with
    // their ancestors; the text is marked in them.
    void setFilter(const QString& text);
    void setFilterRegExp(const QString& pattern);
    void setFilterOnlyTopLevelItems(bool enable);
    // Top-level rows also need their second key column to contain this text.
    void set2ndFilter(const QString& text);

signals:
    void itemPressed(QFilterTreeWidgetItem* item, int column);
    void itemClicked(QFilterTreeWidgetItem* item, int column);
    void itemDoubleClicked(QFilterTreeWidgetItem* item, int column);
    void itemActivated(QFilterTreeWidgetItem* item, int column);
    void itemEntered(QFilterTreeWidgetItem* item, int column);
    void itemChanged(QFilterTreeWidgetItem* item, int column);
    void itemExpanded(QFilterTreeWidgetItem* item);
    void itemCollapsed(QFilterTreeWidgetItem* item);
    void currentItemChanged(QFilterTreeWidgetItem* current, QFilterTreeWidgetItem* previous);
    void itemSelectionChanged();

private:
    friend class QFilterTreeWidgetItem;
    friend class QFilterTreeModel;

    // The model cannot be replaced.
    void setModel(QAbstractItemModel*) override {}
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QFilterTreeProxyModel* proxy() const { return mProxy; }
    // The one name filter of every pane's search: a row whose text contains the typed text,
    // case ignored, every character taken as it is ("[]=", "*" and "\\" among them).
    static QRegExp nameFilterOf(const QString& text);

    QFilterTreeModel* mTreeModel;
    QFilterTreeProxyModel* mProxy;
    QFilterTreeItemDelegate* mDelegate;
    int mExplicitSortColumn = -1;
};

// Walks the items of a tree depth first in pre-order, whatever the filter shows; stays valid
// when items are removed.
class QFilterTreeWidgetItemIterator {
public:
    enum IteratorFlag {
        All = 0x00000000,
        Hidden = 0x00000001,
        NotHidden = 0x00000002,
        Selected = 0x00000004,
        Unselected = 0x00000008,
        Selectable = 0x00000010,
        NotSelectable = 0x00000020,
        DragEnabled = 0x00000040,
        DragDisabled = 0x00000080,
        DropEnabled = 0x00000100,
        DropDisabled = 0x00000200,
        HasChildren = 0x00000400,
        NoChildren = 0x00000800,
        Checked = 0x00001000,
        NotChecked = 0x00002000,
        Enabled = 0x00004000,
        Disabled = 0x00008000,
        Editable = 0x00010000,
        NotEditable = 0x00020000,
        UserFlag = 0x01000000
    };
    Q_DECLARE_FLAGS(IteratorFlags, IteratorFlag)

    explicit QFilterTreeWidgetItemIterator(QFilterTreeWidget* widget, IteratorFlags flags = All);
    explicit QFilterTreeWidgetItemIterator(QFilterTreeWidgetItem* item, IteratorFlags flags = All);
    QFilterTreeWidgetItemIterator(const QFilterTreeWidgetItemIterator& other);
    QFilterTreeWidgetItemIterator& operator=(const QFilterTreeWidgetItemIterator& other);
    ~QFilterTreeWidgetItemIterator();

    QFilterTreeWidgetItem* operator*() const { return mCurrent; }
    QFilterTreeWidgetItemIterator& operator++();
    const QFilterTreeWidgetItemIterator operator++(int);
    QFilterTreeWidgetItemIterator& operator+=(int n);
    QFilterTreeWidgetItemIterator& operator--();
    const QFilterTreeWidgetItemIterator operator--(int);
    QFilterTreeWidgetItemIterator& operator-=(int n);

private:
    friend class QFilterTreeModel;

    bool matchesFlags(const QFilterTreeWidgetItem* item) const;
    QFilterTreeWidgetItem* next(QFilterTreeWidgetItem* current);
    QFilterTreeWidgetItem* previous(QFilterTreeWidgetItem* current);
    void startAt(QFilterTreeWidgetItem* item);
    // Called by the model before it removes the item.
    void ensureValid(const QFilterTreeWidgetItem* removed);
    void attach(QFilterTreeModel* model);

    QFilterTreeWidgetItem* mCurrent = nullptr;
    IteratorFlags mFlags;
    int mCurrentIndex = 0;
    QVector<int> mParentIndex;
    QFilterTreeModel* mModel = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QFilterTreeWidgetItemIterator::IteratorFlags)
