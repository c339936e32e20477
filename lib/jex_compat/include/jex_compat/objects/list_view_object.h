#pragma once

// The script class "JEX::Compatible::V51::Extension4::ListView": the previous generation's
// list view. Its rows are the elements of an item array among its children, their further
// columns the items' sub-items, its report columns described by header objects it makes on
// request. One table model over the rows feeds two views stacked in one frame, a list view for
// the icon and list styles and a table view for the report style, sharing one selection.
// Changes of the children are batched: they mark lists stale or register pending work, which
// the sync pass carries out once; reads in between rebuild what is stale on demand.

#include <jex_compat/widgets/qcompat_list_delegate.h>
#include <jex_compat/widgets/qcompat_list_model.h>
#include <jex_compat/widgets/qcompat_list_views.h>

#include <jex_core/class_glue.h>
#include <jex_ui/objects/focus_object.h>

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QStackedLayout>
#include <QString>
#include <QtGlobal>

#include <jexrt/interfaces/array_interface.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace jex::objects::compatible {

class ListViewHeaderObject;
class ListViewItemObject;
class ListViewSubItemObject;

namespace constants {

// 0 large icons, 1 list, 2 report, 3 small icons.
using CLVListStyle = std::int64_t;
// 0 shown and sorting, 1 the same with movable columns, 2 shown without sorting, 3 the same
// with movable columns, 4 hidden.
using CLVColHeader = std::int64_t;
// 1: the icons of the icon styles can be moved with the mouse.
using CLVDragStyle = std::int64_t;

} // namespace constants

class Q_DECL_EXPORT ListViewObject : public ui::FocusObject, public ListItemsSource {
public:
    static constexpr int cBuiltinIconCount = 61;
    static const QString cBuiltinIconUrl;

    ListViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ListViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // --- widgets ---
    QFrame* container() const { return mFrame.data(); }
    QCompatListView* listView() const { return mListView.data(); }
    QCompatTableView* tableView() const { return mTableView.data(); }
    QCompatListModel* model() const { return mModel.data(); }

    // --- properties ---
    bool compatBorder() const { return mCompatBorder; }
    bool checkBoxes() const { return mCheckBoxes; }
    bool colFixed() const { return mColFixed; }
    constants::CLVColHeader colHeader() const { return mColHeader; }
    constants::CLVDragStyle dragStyle() const { return mDragStyle; }
    bool editable() const { return mEditable; }
    bool gridLine() const { return mGridLine; }
    std::int64_t horzIconSpacing() const { return mHorzIconSpacing; }
    constants::CLVListStyle listStyle() const { return mListStyle; }
    bool singleSel() const { return mSingleSel; }
    std::int64_t textBgColor() const { return mTextBgColor; }
    std::int64_t value() const { return mValue; }
    std::int64_t vertIconSpacing() const { return mVertIconSpacing; }

    bool isIconStyle() const { return mListStyle == 0 || mListStyle == 3; }
    bool isIconMovable() const { return isIconStyle() && mDragStyle == 1; }
    bool isLargeIconStyle() const { return mListStyle == 0; }
    bool isReportStyle() const { return mListStyle == 2; }

    void setCompatBorder(bool border);
    void setCheckBoxes(bool checkBoxes);
    void setColFixed(bool fixed);
    void setColHeader(constants::CLVColHeader mode);
    void setDragStyle(constants::CLVDragStyle style);
    void setEditable(bool editable);
    void setGridLine(bool gridLine);
    void setHorzIconSpacing(std::int64_t spacing);
    void setVertIconSpacing(std::int64_t spacing);
    void setListStyle(constants::CLVListStyle style);
    void setSingleSel(bool single);
    void setTextBgColor(std::int64_t color);
    // Stores the row index and makes the selection follow it, without the row check.
    void setValue(std::int64_t value);
    // The script's write: below the row count, else "PKG" 33 and nothing changes.
    void setValueChecked(std::int64_t value);

    void updateGridSize();
    void updateListViewStyleSheet();

    // The display text of an item's or sub-item's value.
    static QString formatText(ActorContext& context, Primitive::Type type, const Primitive& value,
                              const std::string& format);

    // --- the rows (list_view_items.cpp) ---
    std::int64_t getItemCount();
    Reference::Local<ListViewItemObject> getItem(std::int64_t index);
    Reference::Local<ListViewItemObject> getSortedItem(std::int64_t row);
    Reference::Local<ListViewSubItemObject> getSubItem(std::int64_t index, std::int64_t column);
    Reference::Local<ListViewSubItemObject> getSortedSubItem(std::int64_t row, std::int64_t column);
    Reference::Local<ListViewHeaderObject> getHeader(std::int64_t column) const;
    std::int64_t getSubItemCount();
    bool itemExist();
    Reference::Local<IJEXObject> getItemArrayPrototype();
    // The counts the model reports, found without rebuilding or signalling.
    std::int64_t getRowCountDirect() const;
    std::int64_t getColumnCountDirect() const;
    // Row r shows item sortOrder()[r].
    const std::vector<std::int64_t>& sortOrder() const { return mSortOrder; }

    // What the children report.
    void needUpdateItems();
    void needUpdateSubItems();
    void regSyncDataChange();
    void regSyncSubDataChange();
    void regSyncHeaderChange();
    void regSyncSelectedChange(bool deferred);

    void updateItemsIfNeeded();
    void updateSubItemsIfNeeded();
    void updateItems(bool trackValue);
    void updateSubItems();
    // By the report header's sort indicator while the report shows one, else unsorted.
    void updateSortOrder();
    // A negative section is the unsorted order.
    void updateSortOrder(std::int64_t section, bool ascending);
    bool moveRows(std::int64_t sourceRow, std::int64_t count, std::int64_t destination);

    // --- selection (list_view_selection.cpp) ---
    void setSelected(std::int64_t index, bool selected);

    // --- image lists (list_view_methods.cpp) ---
    const std::vector<QPixmap>& iconList() const { return isLargeIconStyle() ? mLargeIcons : mSmallIcons; }
    QSize smallIconSize() const { return QSize(int(mSmallIconWidth), int(mSmallIconHeight)); }
    QSize largeIconSize() const { return QSize(int(mLargeIconWidth), int(mLargeIconHeight)); }
    QSize itemSizeHint(int row, int column) const;

    // --- the model's questions ---
    int itemCount() const override { return int(getRowCountDirect()); }
    int itemColumnCount() const override { return int(getColumnCountDirect()); }
    QVariant itemData(int row, int column, int role) const override;
    QVariant headerData(int column, int role) const override;
    Qt::ItemFlags itemFlags(int row, int column, Qt::ItemFlags base) const override;
    void setItemData(int row, int column, const QVariant& value, int role) override;
    bool moveItemRows(int sourceRow, int count, int destination) override;
    Qt::DropActions itemDropActions(Qt::DropActions base) const override;

    void setBgColor(const QBrush& brush) override;
    void setFont(const QFont& font) override;
    void setSkipTabFocus(bool skip) override;
    QColor standardFgColor() const override { return QColor(0, 0, 0, 255); }
    QBrush standardBgColor() const override { return QBrush(QColor(255, 255, 255, 255)); }
    QColor standardInactiveFgColor() const override { return QColor(120, 120, 120, 255); }
    QBrush standardInactiveBgColor() const override { return QBrush(QColor(240, 240, 240, 255)); }

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;

private:
    // One cell as the model shows it, filled from the objects when the rows changed.
    struct CellCache {
        bool present = false;
        QString text;
        QColor bg, fg;
    };
    struct RowCache {
        bool item = false;
        bool bold = false;
        bool checked = false;
        std::int64_t icon = -1;
    };

    void connectViews();
    // The item array among the children and its prototype item, the last one in child order.
    std::pair<Reference::Local<IJEXArrayHolder>, Reference::Local<IJEXObject>> findItemArray() const;
    void copyBuiltinIcons(bool large);
    void repaint();
    // Registers a pending kind of work once until the sync pass.
    void registerPending(bool& pending);
    void applyHeaderChange();
    void applyDataChange();
    void refreshViews();
    void refreshRowCache() const;
    const CellCache* cachedCell(int row, int column) const;

    // --- selection and events (list_view_selection.cpp) ---
    void applySelectedChange();
    void applyValueChange();
    void setSelectionFromItem();
    // The rows that have an item, in display order, with the item's index.
    template <class Visit>
    void forEachRowItem(Visit visit);
    bool touches(bool wasSelected, bool nowSelected, bool cleared) const;
    void sendTouch(const std::set<std::int64_t>& touched);
    void notifyValue();
    void performOnSelectionChanged(const QItemSelection& selected);
    void performOnViewPressed(const QModelIndex& index, Qt::MouseButtons held);
    void performOnViewReleased(const QModelIndex& index, Qt::MouseButton button);
    void performOnViewDoubleClicked(const QModelIndex& index, Qt::MouseButtons held);
    void sendMouseEvent(const char16_t* name, const QModelIndex& index);
    void performOnSectionClicked(int section);
    void performOnSectionResized(int section, int oldSize, int newSize);

    // --- methods and image lists (list_view_methods.cpp) ---
    using Args = std::vector<Variant>;
    Variant fncGetCell(Args&& args);
    Variant fncSetCell(Args&& args);
    Variant fncGetHeader(Args&& args);
    Variant fncSetImage(Args&& args);
    Variant fncSetLargeImage(Args&& args);
    Variant fncResetImage(Args&& args);
    Variant fncResetLargeImage(Args&& args);
    std::vector<QPixmap> getIconList(const Args& args, std::int64_t* outWidth, std::int64_t* outHeight);
    void loadBuiltinIcon() const;

    QPointer<QFrame> mFrame;
    QPointer<QStackedLayout> mStack;
    QPointer<QCompatListView> mListView;
    QPointer<QCompatTableView> mTableView;
    QPointer<QCompatListModel> mModel;
    QPointer<QCompatListDelegate> mDelegate;
    std::vector<QPixmap> mSmallIcons;
    std::int64_t mSmallIconWidth = 16, mSmallIconHeight = 16;
    std::vector<QPixmap> mLargeIcons;
    std::int64_t mLargeIconWidth = 16, mLargeIconHeight = 16;
    // The background the rows fall back to; transparent until a script sets one.
    QBrush mBackground = QBrush(QColor(0, 0, 0, 0));

    // Rows, cells and headers.
    std::vector<Reference::Strong<ListViewItemObject>> mItemRefs;
    Reference::Strong<IJEXObject> mItemPrototypeRef;
    std::vector<std::vector<Reference::Strong<ListViewSubItemObject>>> mSubItemRefs;
    std::int64_t mSubItemCount = 0;
    bool mItemArrayExists = false;
    std::vector<std::int64_t> mSortOrder;
    std::vector<Reference::Strong<ListViewHeaderObject>> mHeaderRefs;
    bool mItemsDirty = false;
    bool mSubItemsDirty = false;
    bool mHeaderChangePending = false;
    bool mDataChangePending = false;
    bool mSelectedChangePending = false;
    bool mSelectionGuard = false;
    bool mInUpdateItems = false;
    bool mInUpdateSubItems = false;
    // Per display row, and per display row and column: filled when stale at the first question.
    mutable std::vector<RowCache> mRowCache;
    mutable std::vector<CellCache> mCellCache;
    mutable int mCacheColumns = 0;
    // Per column: the cells' alignment in the report, from the column's header.
    mutable std::vector<int> mColumnAlign;
    mutable bool mRowCacheStale = true;

    // Properties.
    bool mCompatBorder = true;
    bool mCheckBoxes = false;
    bool mColFixed = false;
    constants::CLVColHeader mColHeader = 0;
    constants::CLVDragStyle mDragStyle = 0;
    bool mEditable = false;
    bool mGridLine = false;
    std::int64_t mHorzIconSpacing = 46;
    constants::CLVListStyle mListStyle = 0;
    bool mSingleSel = false;
    std::int64_t mTextBgColor = 0;
    std::int64_t mValue = -1;
    std::int64_t mVertIconSpacing = 43;

    friend struct ListViewBinding;
    JEX_CORE_CLASS_GLUE(ListViewObject)
};

} // namespace jex::objects::compatible
