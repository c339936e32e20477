#pragma once

// The whole sheet view: itself the main pane, with three more panes laid over its viewport for
// the frozen rows (top band), the frozen columns (left band) and the corner where both meet.
// All four share the sheet's item model, selection model and cell painter. The view scrolls by
// whole rows and columns: a pair of item scroll bars lies over the table's own pixel scroll
// bars, their value the number of unfrozen lines scrolled out of sight, and every pixel scroll
// (wheel, keys) snaps to the nearest line. While the sheet scrolls and redraw on scroll is off,
// panes paint white cells with grid lines only and a timer repaints them fully once scrolling
// pauses.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex/base.h>
#include <jex/types/symbol.h>

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class QHeaderView;

namespace jex::objects::spread {

class JEXSpreadDelegate;
class JEXSpreadHeaderView;

class JEXSpreadView : public JEXSpreadViewBase {
    Q_OBJECT
public:
    enum ViewPos { CornerPane = 0, TopPane = 1, LeftPane = 2, MainPane = 3 };
    static constexpr QRgb cDividerColour = 0xff646464; // 100, 100, 100

    // Shows the sheet of `model` with one cell painter for all panes.
    explicit JEXSpreadView(JEXSpreadModel& model, QWidget* parent = nullptr);
    ~JEXSpreadView() override;

    // The view that owns a pane: the pane itself or its parent; fatal when neither is one.
    static JEXSpreadView* wholeView(JEXSpreadViewBase* pane);
    static const JEXSpreadView* wholeView(const JEXSpreadViewBase* pane);
    // The same, null for a pane shown on its own.
    static JEXSpreadView* of(const QWidget* pane);

    JEXSpreadDelegate* delegate() const { return mDelegate; }
    JEXSpreadViewBase* pane(ViewPos pos) const { return views[pos]; }
    QScrollBar* itemBar(Qt::Orientation orientation) const {
        return orientation == Qt::Horizontal ? horizontalItemBar.data() : verticalItemBar.data();
    }

    // Each pane that exists, in the order corner, top band, left band, main pane; the frozen
    // ones only; the column headers that can be visible (left band, main); the row headers (top
    // band, main).
    void eachView(const std::function<void(JEXSpreadViewBase*)>& fn) const;
    void eachSubView(const std::function<void(JEXSpreadViewBase*)>& fn) const;
    void eachSubViewPos(const std::function<void(JEXSpreadViewBase*, ViewPos)>& fn) const;
    void eachColumnHeader(const std::function<void(QHeaderView*)>& fn) const;
    void eachRowHeader(const std::function<void(QHeaderView*)>& fn) const;
    // The pane that shows the cell (after scrolling it into view when asked); null when gone.
    JEXSpreadViewBase* viewOf(const QModelIndex& index, bool scrollFirst);
    // Scrolls the cell into view; with `delayedRedraw` the panes that moved repaint fully later.
    void scrollToIndex(const QModelIndex& index, QAbstractItemView::ScrollHint hint, bool delayedRedraw);
    // Scrolls by whole lines from a key, kept inside the item bar's range; a change with deferred
    // redraw paints in full 100 ms later (spread_view_mode_keys.cpp).
    void scrollByKey(bool horizontal, int lines);
    // Scrolls so that the cell shows at the start, end or middle of the scrolled area.
    void ensureVisible(int row, int column, bool rowStart, bool rowEnd, bool columnStart, bool columnEnd);
    // While a drag hovers near an edge of the main pane's viewport: one line further.
    void autoScrollOnDragMove(const QPoint& point);

    // What a drag over the sheet meets (spread_view_drop_target.cpp); points are in the main
    // pane's viewport, over which the frozen panes lie. The pane showing the point, with the
    // point in its own viewport; the cell under the point, with its rect in the main viewport.
    JEXSpreadViewBase* paneAt(const QPoint& point, QPoint* panePoint = nullptr) const;
    QModelIndex dropIndexAt(const QPoint& point, QRect* cell = nullptr) const;
    // Every pane shows the block a dragged range would land on (top -1 for none) and the row and
    // column a dragged line would go before (-1 for none), and repaints.
    void setDropIndicator(int top, int left, int bottom, int right, std::int64_t row, std::int64_t column);
    void clearDropIndicator() { setDropIndicator(-1, -1, -1, -1, -1, -1); }
    // Drags over the frozen panes reach the filter of the main viewport's drags, at its
    // coordinates; none: the frozen panes take no drags.
    void setPanesAcceptDrops(QObject* dropFilter);
    // A drag at the point scrolls one line now and, while the pointer stays in an edge zone,
    // one more at each tick of a timer; the ticks end once one scrolls nothing, or on stop.
    void followDragAt(const QPoint& point);
    void stopDragAutoScroll();
    bool dragAutoScrolling() const { return dragScrollTimer.isActive(); }
    void dragAutoScrollStep();

    int itemScrollPosition(bool horizontal) const;
    // The number of sections (hidden ones included) from the frozen ones to the first shown.
    int scrolledSectionCount(bool horizontal) const;
    // The height of the frozen rows and the width of the frozen columns.
    int totalRowHeight() const;
    int totalColumnWidth() const;
    std::int64_t lockRows() const { return mLockRows; }
    std::int64_t lockColumns() const { return mLockColumns; }
    void setLockRows(std::int64_t count);
    void setLockColumns(std::int64_t count);
    // The panes' selection modes after the operation-mode flags changed.
    void applySelectionModes();
    void setAllowColumnMove(bool allow);
    void setAllowRowMove(bool allow);
    void setAllowAutoFill(bool allow);
    void applyColumnWidth(int column, int width);
    void applyColumnHidden(int column, bool hidden);
    void applyRowHeight(int row, int height);
    void applyRowHidden(int row, bool hidden);
    void applyItemDelegate(QAbstractItemDelegate* delegate);
    // Every pane takes the sheet's line sizes and hidden lines.
    void syncLineSizes();

    // Lays the panes out now; requestLayout merges requests into one layout, run through the
    // sheet object's synchronisation when it installed `layoutRequest`, else queued.
    void layoutViews();
    void requestLayout();
    void relayoutColumnHeaders();
    void relayoutRowHeaders();
    std::function<void()> layoutRequest;

    // What the cell painter and the model ask of the whole view.
    bool selectionVisible() const;
    // The active cell's own frame; left out while the one block shown in colour holds the cell,
    // whose frame marks it already.
    bool showActiveFrame() const;
    bool isCellRedrawDeferred(const QModelIndex& index) const;
    bool isAutoMergeCovered(const QModelIndex& index) const;
    bool isPressedIndex(const QModelIndex& index) const override;
    void setCellDragEnabled(bool enable) override;
    // The open in-cell editor commits and closes.
    void finishEditing();
    bool isEditing() const;

    // The sheet object's settings that the view reads when it needs them.
    bool processTab = true;
    bool wheelScrollWithNoScrollBar = true;
    bool columnHeaderClickAction = true;
    bool rowHeaderClickAction = true;
    bool operationModeAllowEdit = true;
    bool operationModeAllowNoSelection = false;
    bool operationModeAllowSelection = true;
    bool operationModeAllowSelectionMultiple = true;
    bool operationModeRowSelection = false;
    bool operationModeRowSelectionSingle = false;
    bool operationModeRowSelectionMultiple = false;
    bool operationModeRowSelectionExtended = false;
    bool operationModeColumnSelection = false;
    bool deferRedrawOnScroll = false;
    // Style-sheet declarations of the sheet's background, enabled and disabled; the frozen
    // panes take them at the next layout.
    QString bgColorStyleText = QStringLiteral("background: #A0A0A0;");
    QString inactiveBgColorStyleText;
    // The nine operation-mode flags from the sheet's operation mode.
    void setOperationModeFlags(std::int64_t mode);

    // The click that gave the sheet the focus does not move the current cell unless the sheet
    // moves it on focus: 1 just after such a focus, 2 while that click is swallowed.
    std::int64_t focusClickState = 0;
    QElapsedTimer focusClickTimer;

    // The scroll position changed since the last full redraw (read by the panes).
    bool horizontalScrollPending = false;
    bool verticalScrollPending = false;
    bool paintingCells = false;

public slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void fitHorizontalScrollFromPixelToItem();
    void fitVerticalScrollFromPixelToItem();
    void fitHorizontalScrollFromItemToPixel();
    void fitVerticalScrollFromItemToPixel();
    void horizontalScrollByPixelPosition(int pixelPos);
    void verticalScrollByPixelPosition(int pixelPos);
    void horizontalScrollByItemPosition(int itemPos);
    void verticalScrollByItemPosition(int itemPos);
    void cornerPressed();
    void delayedRedraw();

signals:
    void columnWidthChanged(int logicalIndex, int newSize);
    void rowHeightChanged(int logicalIndex, int newSize);
    void jexCornerClicked();
    void jexCornerDoubleClicked();
    void jexTopLeftChange();
    void jexShow();
    void jexHide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void setModel(QAbstractItemModel* model) override;
    void keyboardSearch(const QString& search) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    // One direction of scrolling: its item bar, lock, the main pane's header and the pane that
    // follows it.
    struct Direction {
        QPointer<QScrollBar>& itemBar;
        bool& busy;
        bool& barPressed;
        bool& pending;
        std::int64_t lock;
        QHeaderView* header;
        QScrollBar* pixelBar;
        JEXSpreadViewBase* follower;
    };
    Direction direction(bool horizontal);
    void scrollByItemPosition(Direction d, int itemPos);
    void scrollByPixelPosition(Direction d, int pixelPos);
    void updateItemScrollRange(Direction d, int viewport);
    void updateSectionSize(bool horizontal, int logicalIndex, int newSize);
    void startRedrawTimer(int interval);
    bool resizingByMouse(bool horizontal) const;
    void forgetItemBarPress();
    void focusMoved();
    void initDragScroll();

    std::array<QPointer<JEXSpreadViewBase>, 4> views;
    // The current indexes of the changes under way, held until the event loop runs again: Qt
    // hands every receiver of one change a reference into its current index, which a handler
    // that moves the current cell would otherwise free under the receivers after it.
    std::vector<QPersistentModelIndex> heldCurrents;
    QPointer<QScrollBar> horizontalItemBar;
    QPointer<QScrollBar> verticalItemBar;
    bool horizontalScrollBusy = false;
    bool verticalScrollBusy = false;
    bool layoutBusy = false;
    bool layoutQueued = false;
    bool inGeometryUpdate = false;
    std::int64_t mLockRows = 0;
    std::int64_t mLockColumns = 0;
    bool allowColumnMove = false;
    bool allowRowMove = false;
    // The time of the corner's last press that counted as a click, by the events' own clock,
    // and of the press under way.
    bool cornerClickPending = false;
    ulong cornerClickTime = 0;
    ulong cornerPressTime = 0;
    bool horizontalItemBarPressed = false;
    bool verticalItemBarPressed = false;
    QTimer redrawTimer;
    QTimer dragScrollTimer;
    QPoint dragScrollPoint;
    QObject* paneDropForwarder = nullptr;
    bool redrawPending = false;
    QPointF itemBarPressPos;
    Qt::MouseButtons itemBarPressedButtons;
    Qt::KeyboardModifiers itemBarPressModifiers;
    JEXSpreadDelegate* mDelegate = nullptr;

    friend class JEXSpreadViewBase;
};

} // namespace jex::objects::spread
