#pragma once

// One pane of the sheet view: a table view over the sheet's item model that takes its line
// sizes and hidden lines from the sheet and draws, once the cells are painted, the grid lines
// the sheet shows (but where text overflows across them, where two filled cells meet when the
// fill covers the grid, and inside merged areas), the cells' borders and the frame of a single
// selected range with its fill handle; the area outside the cells is grey. Cells get their
// whole rect, grid pixels included. A pane of a whole sheet view may show only frozen rows or
// columns, and while the sheet scrolls without redrawing it paints only white cells and grid
// lines.

#include <jex_ui_spread/extras/spread_model.h>

#include <jex/base.h>
#include <jex/types/symbol.h>
#include <jexrt/runtime/input_hook.h>

#include <QEvent>
#include <QPointer>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace jex::objects::spread {

class JEXSpreadHeaderView;
class JEXSpreadSelectionModel;
class SpreadSheet;
class SpreadStyle;

class JEXSpreadViewBase : public QTableView {
    Q_OBJECT
public:
    static constexpr QRgb cGridColour = 0xffd4d4d4; // 212, 212, 212
    static constexpr QRgb cOutsideColour = 0xffa0a0a0;
    static constexpr QRgb cFrameColour = 0xff217346; // 33, 115, 70

    // The fill handle at the selection frame's bottom-right corner may be used.
    bool allowAutoFill = true;
    // While the sheet object follows a drag over the sheet: the block where a dragged range
    // would land (zero-based rows and columns, shown while its first row or column is 0 or
    // more), and the row and column before which a dragged line would go (-1 for none). The
    // sheet object repaints the viewports after changing them.
    int dropTargetTop = -1, dropTargetLeft = -1, dropTargetBottom = -1, dropTargetRight = -1;
    std::int64_t dropMarkerRow = -1;
    std::int64_t dropMarkerColumn = -1;
    void setDropMarkerRow(std::int64_t row) { dropMarkerRow = row; }
    void setDropMarkerColumn(std::int64_t column) { dropMarkerColumn = column; }
    void clearDropMarkerRow() { dropMarkerRow = -1; }
    void clearDropMarkerColumn() { dropMarkerColumn = -1; }
    void clearDropTarget();
    // Stores the block only when it differs from the one shown.
    void setDropTarget(int top, int left, int bottom, int right);
    // The pane shows frozen columns (rows) and does not follow horizontal (vertical) scrolling.
    bool frozenColumnsPane = false;
    bool frozenRowsPane = false;

    explicit JEXSpreadViewBase(QWidget* parent = nullptr);
    ~JEXSpreadViewBase() override;
    // Whether a key's virtual-key code starts editing the current cell when typed without
    // Control (spread_view_typing.cpp).
    static bool startsTyping(std::int32_t vk);

    // Installs the model with a selection model of the sheet's own kind.
    void setModel(QAbstractItemModel* model) override;
    // Shares another pane's model and selection model.
    void shareModel(JEXSpreadModel* model, QItemSelectionModel* selection);
    JEXSpreadModel* spreadModel() const { return mModel; }
    JEXSpreadSelectionModel* spreadSelectionModel() const;
    JEXSpreadHeaderView* rowHeader() const;
    JEXSpreadHeaderView* columnHeader() const;
    // Row heights, column widths and hidden lines as the sheet holds them.
    void syncLineSizes();

    // During a paint: text overflows across the grid line at the left edge of the cell.
    void markOverflowGridLine(int row, int column) const { mCoveredGridLines.push_back({row, column}); }

    // The cell under the last left press, while the button is held.
    virtual bool isPressedIndex(const QModelIndex& index) const;
    // The cell looks pressed for 200 ms, then `released` runs; a timer of the pane's own named
    // "keyPush" ends it, so it never fires once the pane is gone (spread_view_key_push.cpp).
    void holdKeyPush(const QModelIndex& index, std::function<void()> released);
    virtual void setCellDragEnabled(bool enable) { setDragEnabled(enable); }
    // Scrolls the whole view by whole lines so that the cell shows; frozen lines never scroll.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The open editor's value goes to the model and the editor closes.
    void commitAndCloseEditor(QWidget* editor);
    using QTableView::edit;
    // Where a keyboard move of `code` from `current` lands: over the whole sheet, or inside
    // `block` when one is given; hidden and disabled cells are passed over and a merged area is
    // entered at its top row and right column. Invalid for no move (spread_view_keys.cpp).
    QModelIndex cursorTarget(int code, const QModelIndex& current, const QItemSelectionRange* block) const;

signals:
    // Around a change of the current cell (emitted by the whole view).
    void activeCellChanging(const QModelIndex& current, const QModelIndex& previous);
    void activeCellChanged(const QModelIndex& current, const QModelIndex& previous);
    // A press, release or double click on a header or the corner, for the script.
    void jexMouseEvent(jex::symbol_t eventName, jex::int_t row, jex::int_t col, jex::int_t x, jex::int_t y,
                       bool shiftKey, bool ctrlKey, bool altKey);
    // A key, click or drag moved to the cell (invalid for none); for a keyboard extension the
    // selection's moving corner.
    void targetCellChanged(const QModelIndex& index);
    // A key could not move the cursor forward (true) or back (false).
    void jexAdvance(bool advanceNext);
    // The platform's Cut, Copy or Paste key (a QKeySequence::StandardKey) on the sheet.
    void jexClipboardKey(int key);
    // Space was pressed on the current cell (0-based) in cell mode.
    void jexSpaceKey(int row, int column);
    // The mouse pushed the unlocked check box or button of the 0-based cell: it takes its next
    // value (a toggle button on the press, a check box when the click ends).
    void jexCellPush(int row, int column);
    // A selection made by dragging over the cells has ended.
    void jexBlockSelected();
    // The in-cell editor of the 0-based cell has closed.
    void jexLeaveEditMode(int row, int column);
    // The fill handle was dragged from the source block over the target block.
    void startAutoFill(const QItemSelectionRange& source, const QItemSelectionRange& target);
    // The single selected block is being dragged out, grabbed in the cell at `offsetIndex`
    // (columns, rows) from its top-left cell and `offsetVisual` pixels inside that cell, pressed
    // at `pressedPos` of the viewport.
    void startDragRange(const QItemSelectionRange& selectionRange, const QPoint& offsetIndex,
                        const QPoint& offsetVisual, const QPoint& pressedPos, Qt::DropActions supportedActions);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Opens the cell's editor; a typed key replaces its text when the sheet edits in replace
    // mode and goes after it otherwise.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    // Builds no drag itself: the single selected block goes out through startDragRange.
    void startDrag(Qt::DropActions supportedActions) override;
    // Also repaints the cells around a single block's frame (spread_view_selection_ring.cpp).
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void paintSkeleton(const QRect& area);
    void paintGridAndBorders(QPainter& painter, const QRect& area);
    void paintAutoMergedAreas(QPainter& painter, const QRect& area);
    void paintSelectionFrame(QPainter& painter);
    // A frame two pixels wide around the block of cells, with an inner line of `inner` and,
    // with `handle`, a 5 x 5 square at its bottom-right corner.
    void paintFrame(QPainter& painter, const QItemSelectionRange& range, const QColor& inner, bool handle);
    void paintDropMarkers(QPainter& painter);
    bool gridLineCovered(int row, int column) const;
    // The key's target applied: the cursor moves, keeping a block or selecting a merged area.
    void applyKeyTarget(const QModelIndex& target, bool keepBlock);
    // Shift and an arrow: the block grows or shrinks by a line, or with Control to the data's
    // edge, over whole merged areas; the current cell stays (spread_view_key_extension.cpp).
    void extendByKey(int key, bool control);
    // The block becomes the selection with the current cell kept; `corner` is its moving corner.
    void applyExtension(const QItemSelectionRange& block, const QModelIndex& corner);
    // The keys of the row, column and read-only modes (spread_view_mode_keys.cpp).
    void modeKeyPress(QKeyEvent* event);
    // A left press on the cell in a row or column mode selects its line as the mode says; true
    // when that was all the press does (spread_view_line_press.cpp).
    bool linePress(QMouseEvent* event, const QModelIndex& index);
    // The whole rows from a to b, in either order, and a whole column (spread_view_line_press.cpp).
    QItemSelection wholeRows(int a, int b) const;
    QItemSelection wholeColumn(int column) const;
    // Where a point lies against a block's frame (spread_view_mouse.cpp).
    enum FrameHit { HitInside = 1, HitLeft = 2, HitRight = 4, HitTop = 8, HitBottom = 16 };
    int frameHit(const QPoint& pos, const QItemSelectionRange& range) const;
    bool onFillHandle(int hit) const { return allowAutoFill && (hit & (HitRight | HitBottom)) == (HitRight | HitBottom); }
    static bool onFrameEdge(int hit) { return (hit & (HitLeft | HitRight | HitTop | HitBottom)) != 0; }
    // Cells (not whole rows or columns) are what a press selects.
    bool cellMode() const;
    // A left press there leaves the base view's press alone: the fill handle, or the frame's edge
    // while blocks may be dragged (else the edge is only a cell, and a click there selects it).
    bool edgePress(int hit) const { return onFillHandle(hit) || (onFrameEdge(hit) && dragEnabled() && cellMode()); }
    // The sheet lets the block be dragged: whole columns, whole rows or any other block, each
    // by its own kind of drag (spread_view_drag.cpp).
    bool dragKindEnabled(const QItemSelectionRange& range) const;
    // The frame-edge drag: a move past the edge arms it, one past the start distance starts it.
    bool dragFromFrameEdge(QMouseEvent* event);
    void updateFrameCursor(const QPoint& pos);
    QPoint scrollOffset() const;
    // A drag selection that passes between frozen and scrolled lines first brings the scrolled
    // part to where the pointer's cell shows; the column (row) the whole view must still scroll
    // to once the move has selected it, -1 for none (spread_view_frozen_drag.cpp).
    std::pair<int, int> crossFrozenLines(const QPoint& pos);
    void emitMouseEvent(const char* name, const QModelIndex& index, const QMouseEvent* event);
    // The drag selection: its anchor and kept ranges fixed by the press, its step on each move,
    // and the selection of a block grown over merged areas (spread_view_mouse.cpp).
    void anchorDragSelection(const QMouseEvent* event, const QModelIndex& index, const QItemSelection& before);
    void dragSelect(const QModelIndex& index);
    void selectGrown(const QItemSelectionRange& span, const QItemSelection& kept);
    // Advances the whole view's focus-click state for a press, move or release; true when the
    // event belongs to the click that gave the focus (spread_view_focus_click.cpp).
    bool focusClickSwallows(QEvent::Type type);
    // The lines around each block, and the band between a block's outline and its inner cells.
    void addSelectionRing(QItemSelection& area, const QItemSelection& blocks) const;
    void addSelectionBand(QItemSelection& area, const QItemSelection& blocks) const;
    // The keyboard hook that marks a typed key, and the key's press opening the current cell's
    // editor and going on to it; true when it did (spread_view_typing.cpp). What an input method
    // composes on the pane does the same.
    void installTypingHook();
    void removeTypingHook();
    bool editByTyping(QKeyEvent* event);
    bool editByComposing(QInputMethodEvent* event);
    // The current cell's editor opened for typing, or null when the cell takes none.
    QWidget* openEditorForTyping();
    const SpreadStyle* pushableStyle(const QModelIndex& index) const;
    void pressCellButton(const QModelIndex& index);
    void clickCellButton(const QModelIndex& index);

    QPointer<JEXSpreadModel> mModel;
    InputHook::hook_id_t mKeyboardHookId;
    // What the keyboard hook made of the key press on its way to this pane: a typing key by its
    // virtual-key code, or a key without one (a letter of another script's layout), which types
    // when it carries text.
    enum class HookedKey { None, Typing, Unnamed };
    HookedKey mHookedKey = HookedKey::None;
    QPersistentModelIndex mPressedIndex;
    QPersistentModelIndex mKeyPushIndex;
    // The press of the current gesture against the single selected block, and that block.
    int mPressHit = 0;
    QItemSelectionRange mPressRange;
    // Where the press was, in content coordinates (the viewport's plus the scroll offset).
    QPoint mPressPos;
    bool mDragSelected = false;
    // The drag selection's pointer is over the frozen columns (rows), as far as scrolling goes.
    bool mDragInFrozenColumns = false;
    bool mDragInFrozenRows = false;
    // The cell a drag selection grows from.
    QPersistentModelIndex mDragAnchor;
    // Where Shift with a key selects whole rows from, in the modes of several rows.
    QPersistentModelIndex mRowAnchor;
    // The press of the current gesture selected a whole line and is done with.
    bool mLinePressed = false;
    // The selection held exactly one block after its last change.
    bool mSingleRangeSelected = false;
    // Kept between paints so that marking allocates nothing once it has grown.
    mutable std::vector<std::pair<int, int>> mCoveredGridLines;
};

} // namespace jex::objects::spread
