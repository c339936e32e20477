#pragma once

// The script class "JEX::Common::UI::FlexView": the flexible grid. Its rows repeat the
// record template (the FlexRecord child); property writes and row operations only record
// what is due (record synchronisation, relayout, scroll bars) and the actor's sync pass does
// it once: the record's column lists first, then the rows' mapping, groups, heights and the
// cursor, then a repaint. The widget paints from the draw signal; painting never lays out.

#include <jex_ui/objects/flex_grid.h>
#include <jex_ui/objects/flex_item_object.h>
#include <jex_ui/objects/focus_object.h>
#include <jex_ui/widgets/qflex_view_widget.h>

#include <jexrt/interfaces/table_interface.h>

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPointer>

class QInputMethodEvent;
class QKeyEvent;
class QWheelEvent;

#include <cstdint>
#include <vector>

class QStyleOption;
class QStylePainter;

namespace jex::objects::ui {

class FlexRecordObject;
class FlexRowObject;

// Bits of FlexDrawInfo::drawState.
enum FlexDrawState : std::uint32_t { DrawCursor = 1, DrawCursorLine = 2, DrawFocus = 4 };

// The frame kinds beyond the border types 0 to 12, and the parts of a rectangle drawn.
enum FlexFrameKind : int { FrameGrid = 256, FrameFocus = 257, FrameButton = 258, FrameButtonDisabled = 259 };
enum FlexFramePart : int { FrameWhole = 0, FrameNone = 1, FrameHorzGroove = 2, FrameVertGroove = 3 };

// The painter of one paint event and the drawing primitives every cell kind uses.
class FlexViewRenderer {
public:
    explicit FlexViewRenderer(QStylePainter* p) noexcept : painter(p) {}
    virtual ~FlexViewRenderer() = default;

    void fillRect(const QRect& rect, const QColor& colour);
    // A colour of (0,0,0,0) draws the grid's light gray; style 1 dashes, 2 dots.
    void drawLine(int x1, int y1, int x2, int y2, const QColor& colour, int lineStyle);
    void drawHorzLine(int x, int y, int width, const QColor& colour);
    void drawFrame(const QRect& rect, int framePart, int frameKind);
    void drawButtonFace(const QStyleOption& option);

    QStylePainter* painter;
};

// What the view tells a cell it paints.
struct FlexDrawInfo {
    std::int32_t row = 0;
    std::int32_t column = -1;
    bool cursorHeader = false;
    QRect rowRect;
    QRect cellRect;
    std::int32_t groupLineHeight = 0;
    std::uint32_t drawState = 0;
    QColor rowBgColor;
    QColor mixColor;
    QColor cursorTextColor;
    std::int32_t transparency = 0;
    const FlexViewObject* view = nullptr;
    const FlexRecordObject* record = nullptr;
    FlexRow* flexRow = nullptr;
    FlexCell* cell = nullptr;
};

class FlexViewObject : public FocusObject, public IJEXTableObject {
public:
    FlexViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    FlexGrid& grid() noexcept { return mGrid; }
    const FlexGrid& grid() const noexcept { return mGrid; }
    QFlexViewWidget* view() const { return mView.data(); }
    std::int64_t rowPosition() const noexcept { return mRowPosition; }
    std::int64_t columnPosition() const noexcept { return mColumnPosition; }
    bool isNoPrefix() const noexcept { return mNoPrefix; }

    // The record child, empty when there is none.
    Reference::Local<FlexRecordObject> findRecord() const;
    // The number of data columns the template defines.
    int getColCount() const;

    // Deferred work, served by the next sync pass.
    void regRelayout();
    void regSyncRecord();
    void regScrollInfo() noexcept { mScrollInfoPending = true; }
    void invalidate() const;

    // Rebuilds the column lists from the template (and asks for a relayout).
    void syncRecord();
    // Maps the rows, computes their groups, indents and heights, keeps the cursor row in view
    // and reports a moved cursor.
    void relayout();
    void layoutItems();
    void updateDataColumnList();

    // Rows. `record` is the view's record.
    FlexRow* insertRow(const Reference::Local<FlexRecordObject>& record, int position, int count);
    bool truncateRow();
    bool deleteRecord(const Reference::Local<FlexRecordObject>& record);
    Reference::Local<FlexRowObject> createRowObject(FlexRow* row);
    Reference::Local<FlexRowObject> createMappedRowObject(FlexRow* row);

    // Columns: an item linked into or unlinked from the template, and a setting pushed to
    // every cell of an item's column.
    bool insertCol(const Reference::Local<FlexItemObject>& item);
    bool deleteCol(const Reference::Local<FlexItemObject>& item);
    bool setColumnProp(const Reference::Local<FlexItemObject>& item, const symbol_t& name, const Variant& value);

    // The table face's columns: the data items not skipped, in template order.
    const std::vector<Reference::Weak<FlexDataObject>>& tableColumns() const noexcept { return mTableColumns; }

    // The table face: table rows are the rows not removed, table columns the data items not
    // skipped; a cell is addressed through its column's item, never by its place in the row.
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& text) override;
    std::int64_t appendRow() override;
    std::int64_t getRows() const override { return mGrid.rowCount; }
    std::int64_t getColumns() const override { return std::int64_t(mTableColumns.size()); }
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& text) const override;
    // A copy walks the rows in order: between begin and end the row found last is kept.
    void beginSetCell() override { mTableWalk = TableWalk{true}; }
    void endSetCell() override { mTableWalk = TableWalk{}; }
    void beginGetCell() const override { mTableWalk = TableWalk{true}; }
    void endGetCell() const override { mTableWalk = TableWalk{}; }
    void importFromTable(const IJEXTableObject& source);
    void exportToTable(IJEXTableObject& target) const;

    // Folds or unfolds group level `level` (from 1) where the cell's row starts a group.
    void foldGroup(const FlexCellPtr& cell, int level, bool folded);
    // Unfolds every group that hides the row; whether one was folded.
    bool expandFocusLine(FlexRow* row, int flag);

    // Stores the accessor's row (-1 off the rows) and `column` (-2 keeps it) as the cursor
    // position; relayouts at once on a change when asked and not deferred.
    void setPositionProp(FlexRowAc* accessor, int column, bool markChanged, bool relayoutOnChange, bool deferRelayout);

    // The display base's font, and group title lines 1.8 times its point size high.
    void setFont(const QFont& font) override;

    // t percent of a, the rest of b; opaque.
    static QColor calcOpacityColor(const QColor& a, const QColor& b, int t);

    // The cause of a scroll, carried through the position setters.
    enum ScrollEventMode { ScrollByLayout = 1, ScrollByThumb = 2, ScrollByWheel = 3, ScrollByCommand = 4 };
    // Recomputes both scroll bars (policy, maximum, page step) and re-applies the position.
    void setScrollInfo();
    // The horizontal position in pixels, clamped to the bar's range.
    bool setScrollPosH(int x, ScrollEventMode mode);
    // The vertical position: scroll line `line` of `row`, at mapped index `mappedIndex`, on top.
    bool setScrollPosV(FlexRow* row, int mappedIndex, int line, ScrollEventMode mode);
    // The top line whose bar value matches `value`; `apply` also moves the bar.
    bool onScrVThumbTrack(int value, bool apply, ScrollEventMode mode);
    bool onScrLineDown(ScrollEventMode mode);
    bool onScrLineUp(ScrollEventMode mode);
    bool onScrPageDown();
    bool onScrPageUp();
    bool onScrLineLeft(ScrollEventMode mode);
    bool onScrLineRight(ScrollEventMode mode);
    bool onScrPageLeft();
    bool onScrPageRight();
    bool onScrLeft();
    bool onScrRight();
    // Brings the cursor column into view horizontally.
    void scrollHorzIn();

    // The bits of the script property "cursorMove".
    enum CursorMoveBit : std::int64_t {
        CursorInputItem = 1,
        CursorEnter = 2,
        CursorLineFeed = 4,
        CursorLineUp = 8,
        CursorSkipHiddenCol = 16,
    };
    // The cursor: one line or column at a time, as the cursor-move mode shapes it; true when
    // it moved. The line moves work on a handle whose `column` holds a cursor line.
    bool cursorUp();
    bool cursorDown();
    bool cursorLeft();
    bool cursorRight();
    // The move after a committed edit, with the script position and relayout brought along.
    void cursorNext();
    bool moveToDownLine(FlexCellPtr& pos) const;
    bool moveToUpLine(FlexCellPtr& pos) const;
    bool moveToUpLine(FlexCellPtr& pos, int& hint) const;
    // The mode (-1: the view's own) without the input-item bit when no column has such items.
    std::int64_t getEffectiveCursorMode(std::int64_t mode) const;
    // Tells the items under the old and the new cursor cell; `force` tells an unchanged one.
    bool onCursorMoved(bool force);
    // Moves the cursor to a data cell, with the script position and relayout.
    void updateFocusCell(const FlexCellPtr& cell);

    // The cell that sees mouse and key input first while an item holds it.
    void beginCapture(const FlexCellPtr& cell) noexcept {
        mCaptured = true;
        mCaptureCell = cell;
    }
    void endCapture() noexcept { mCaptured = false; }
    bool isCaptured() const noexcept { return mCaptured; }

    // Script events of cells and titles: sent with the "row", queued (postRowEvent2), or sent
    // with the modifier keys of a title press.
    void postMouseEvent(const LocalReference& target, const symbol_t& eventName, FlexRow* row,
                        Qt::KeyboardModifiers mods);
    void postRowEvent(const LocalReference& target, const symbol_t& eventName, FlexRow* row, FlexCellPtr* cell);
    void postRowEvent2(const LocalReference& target, const symbol_t& eventName, FlexRow* row);
    void postTitleClickedEvent(const LocalReference& target, const symbol_t& eventName, Qt::KeyboardModifiers mods);
    // Shows a cell's tool tip as plain text; an empty handle or text hides a shown one.
    void setToolTip(const FlexCellPtr& cell, const QString& text);

    // The in-cell edit: whether one is open, the handle of its cell (empty without one), and
    // committing and closing it through the edited item.
    bool isEditing() const noexcept { return !mEditor.isNull(); }
    FlexCellPtr cellEditPtr() const noexcept;
    void commitEdit();
    void closeEdit();
    // Where an editor of the cell lies in the widget: inside the cell's grid lines, `inset`
    // pixels more on every side.
    QRect cellEditorRect(FlexCellPtr& cell, int inset) const;
    // The item of a cell made its editor: the edit opens, and the editor takes the focus. An
    // editor opened for what the input method is composing on the view takes it without
    // ending the composition: Qt would commit it as the focus left the view, and the input
    // method, reset, would pass the next key (the Space that picks the character) on as typed.
    void cellEditStart(const FlexCellPtr& cell, QWidget* widget, bool composing = false);
    // The item closes the editor and the focus returns to the view's widget (after the
    // editor is forgotten when the edit is cancelled).
    void cellEditEnd();
    void cellEditCancel();
    // The editor lost the keyboard focus for `reason`: the edit ends, and the view reports the
    // focus loss unless its own widget took the focus.
    void cellEditLostFocus(std::int64_t reason);
    // The focus returning to the view raises no second "GetFocus".
    void setFocusFlag() noexcept { mFocusFlag = true; }

    // Input-method events and the runtime's key hook go to the capture, cursor and edited
    // cells' items; no key table.
    bool performOnInputMethod(QInputMethodEvent* event);
    bool performOnWin32KeyHook(const InputHook::KeyboardHookStruct& hook);

protected:
    void onInstancing() override;
    void onSyncing(bool& heavy) override;
    void onAfterFirstSync() override;
    // The grid tells its own "Scrolled", with the top row and the horizontal position.
    void performOnScrolled(bool) override {}
    void onCloning(IJEXObject& clone) const override;
    Variant fncSetScrollPos(std::vector<Variant>&& args) override;
    Variant fncGetScrollPos(std::vector<Variant>&& args) const override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

    void performDraw(QStylePainter* painter);
    // A wheel turn scrolls three lines, whatever its size.
    virtual bool performOnMouseWheel(const QPoint& pos, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
                                     int delta);
    void drawCell(FlexViewRenderer& renderer) const;
    void drawTitle(FlexViewRenderer& renderer) const;

    // Mouse and keys: cells and titles first, then the display base's own events.
    bool performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;
    bool performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool performOnKeyUp(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;

private:
    using Args = std::vector<Variant>;

    Variant fncInsertRow(Args&& args);
    Variant fncDeleteRow(Args&& args);
    Variant fncClearRows(Args&& args);
    Variant fncGetRow(Args&& args);
    Variant fncSort(Args&& args);
    Variant fncIndentSort(Args&& args);
    // The table row at `row` (rows not removed, in list order), or null.
    FlexRow* tableRow(std::int64_t row) const noexcept;
    // The cell of `row` in table column `column`, or null.
    FlexCell* tableCell(const FlexRow* row, std::int64_t column) const;
    // Replaces every row with `rows` new ones and counts them; the first new row.
    FlexRow* replaceRows(const Reference::Local<FlexRecordObject>& record, std::int64_t rows);

    // Marks every row not yet removed; whether there was one.
    bool markRowsRemoved();
    // The property setters with checks.
    void setRowPosition(std::int64_t value);
    void setColumnPosition(std::int64_t value);
    void setCursorColour(const Variant& value, bool line);
    // The grid's scale follows the object's total scales.
    void takeScales();
    // The template's client bottom in unscaled units.
    int clientBottom() const;
    // Sends "CursorMoved" on the cursor row.
    void sendCursorMoved();
    // Scroll-bar actions and contents scrolled by the widget.
    void performOnVScrollAction(int action);
    void performOnHScrollAction(int action);
    void scrolledBy(int dx, int dy);
    void mouseWheeled(QWheelEvent* event);
    void postScrolledEvent(ScrollEventMode mode, bool horizontal);
    // Applies the positions a script asked for before the first synchronisation.
    void presetScroll();
    // The vertical bar's value for a content y.
    int barValueOf(int y) const;

    // The workers of the mouse and key handlers; positions are the widget's.
    bool performLButtonDown(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool performLButtonUp(const QPoint& pos);
    bool performMouseMove(const QPoint& pos);
    bool performDoubleTap(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool performRButtonDown(const QPoint& pos, Qt::KeyboardModifiers mods);
    bool performKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods);
    bool performKeyUp(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods);
    // A widget position in view coordinates: the client offset off, the scale divided out.
    QPoint viewPoint(const QPoint& pos) const;
    // After the cursor moved: the script position follows it, and a relayout when it changed
    // (`column`: the column may have moved too).
    void followCursor(std::int64_t activeRow, bool column);
    // One acceptable column right or left, wrapping to the next or previous row in the
    // line-feed mode.
    bool cursorAcross(bool right);
    // What the presses share first: an open edit committed and closed, the focus to the grid.
    void endEditForPress();
    // A double click or right press while an item holds the capture: the release path first,
    // so that the item may end it, the cursor onto the capture cell, then the item's `op`.
    bool offerCapturedPress(const QPoint& pos, bool (FlexItemObject::*op)(FlexCellPtr&, QPoint));
    // The cell under a view point; nothing on a row waiting to be unlinked.
    FlexCellPtr hitCell(const QPoint& p) const;
    // The item of a handle's column.
    static FlexItemObject& itemOf(const FlexCellPtr& cell);
    // Whether an item holds the capture; one whose column has left the grid holds it no more.
    bool holdsCapture() noexcept;
    // Asks the capture's item to give the capture up (the rows under it change).
    void cancelCapture();
    // Whether a column resize drags a title still listed.
    bool dragsTitle() noexcept;
    // The Nth grouping line rule of a header cell press: the cursor onto the group title line.
    void enterGroupLine(const FlexCellPtr& cell);

    FlexGrid mGrid;
    QPointer<QFlexViewWidget> mView;
    std::int64_t mRowPosition = -1;
    std::int64_t mColumnPosition = -1;
    QColor mTitleFgColor, mTitleBgColor, mCursorTextColor;
    QColor mCursorColor, mCursorLineColor;             // opaque copies
    QColor mCursorColorValue, mCursorLineColorValue;   // as the script set them
    std::int64_t mCursorTransparency = 0;
    std::int64_t mCursorLineTransparency = 100;
    std::int64_t mCursorMode = 0;
    std::int64_t mHScroll = 0, mVScroll = 0;
    bool mPositionChanged = false;
    QFont mTitleFont;
    bool mNoPrefix = true;
    bool mSyncRecordPending = false, mRelayoutPending = false, mScrollInfoPending = false;
    bool mSynced = false;
    // Set while the view itself moves a bar, so that the bar's own notification is ignored.
    bool mHScrolling = false, mVScrolling = false;
    std::int64_t mPresetTopRow = -1, mPresetScrollX = -1;
    QCursor mDefaultCursor;
    // The items the column lists name, held while they are listed.
    std::vector<Reference::Strong<IJEXObject>> mListed;
    std::vector<Reference::Weak<FlexDataObject>> mTableColumns;
    // Input: the capture, the title whose width a drag sets, the cursor cell last told to its
    // item, the focus tracking, the in-cell editor and the cell tool tip shown.
    bool mCaptured = false;
    FlexCellPtr mCaptureCell;
    Reference::Strong<IJEXObject> mPressedItem;
    FlexTemplateItem* mPressedNode = nullptr;
    std::int32_t mLastNotifiedRow = 0, mLastNotifiedCol = 0, mLastNotifiedLine = 0;
    bool mFocusFlag = false, mEditStarting = false;
    QPointer<QWidget> mEditor;
    FlexCellPtr mEditCell;
    std::int32_t mToolTipRow = -1, mToolTipCol = -1;
    std::uint32_t mToolTipKind = 0;
    QString mToolTipText;
    InputHook::hook_id_t mKeyboardHook;
    struct TableWalk {
        bool on = false;
        std::int64_t index = -1;
        FlexRow* row = nullptr;
    };
    mutable TableWalk mTableWalk;

    JEX_CORE_CLASS_GLUE(FlexViewObject)
};

} // namespace jex::objects::ui
