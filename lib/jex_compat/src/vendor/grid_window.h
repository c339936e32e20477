#pragma once

// The spreadsheet library's grid window: a widget that holds the cells and the sheet's settings
// and draws them. Every input it gets becomes a message that first passes the hook its owner
// installed; the widget's own handling of a message runs only when the hook lets it through.

#include "look_cache.h"

#include <jex_compat/vendor/spread_api.h>

#include <QCursor>
#include <QHash>
#include <QPointer>
#include <QPainter>
#include <QPair>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <vector>

class QScrollBar;
class QTimer;

namespace jex::vendor {

// Outside the library only its "SS…" functions are called; the class is visible besides
// because the tests read its cells, and a checked cast or call needs the class's type.
class Q_DECL_EXPORT GridWindow : public QWidget {
    Q_OBJECT
public:
    explicit GridWindow(QWidget* parent);
    ~GridWindow() override;

    // What a cell looks like. A whole row's or column's look is kept once for the line: a cell
    // takes, for each part it has none of its own, its column's, then its row's, then the
    // sheet's. A part is its own when set: a colour other than the default, a side with a
    // border, a font or a cell type given.
    struct Look {
        SS_COLORREF back = kDefaultBack;
        SS_COLORREF fore = kDefaultFore;
        // Left, top, right, bottom.
        std::int16_t borderStyles[4] = {};
        SS_COLORREF borderColors[4] = {kDefaultBack, kDefaultBack, kDefaultBack, kDefaultBack};
        bool ownFont = false; // else the sheet's font
        bool ownType = false; // else an edit cell
        SS_FONT font{};
        SS_CELLTYPE type = defaultType();
        // Takes each part this look has none of from `other`.
        void fillFrom(const Look& other);
    };
    struct Cell : Look {
        QString text;
        QString formula;
        QString tag;
        QString note;
        bool locked = false;
        std::int32_t comboSel = -1; // a combo box's selected item
    };
    // The look a cell shows, or a line's (-1 for the column or the row) or the sheet's (-1, -1).
    Look lookOf(std::int32_t col, std::int32_t row) const;
    // The cell type of lookOf(col, row) for a cell of the sheet (col and row from 1), the cell
    // given when found already, without a copy of the look.
    const SS_CELLTYPE& typeOf(std::int32_t col, std::int32_t row, const Cell* cell) const;
    // The font of a cell.
    SS_FONT fontOf(std::int32_t col, std::int32_t row) const;
    void dropCellFonts();
    // Applies `f` to the looks of a block whose -1 ends mean whole lines: a block of whole lines
    // changes each line's look once (the sheet's for -1, -1) and the cells already made there,
    // and makes no cells.
    template <typename F>
    void forLooks(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, F&& f) {
        const bool allCols = col == -1 || col2 == -1, allRows = row == -1 || row2 == -1;
        if (!allCols && !allRows) {
            forBlock(col, row, col2, row2, [&](Cell& c) { f(static_cast<Look&>(c)); });
            return;
        }
        if (allCols && allRows) {
            f(mSheetLook);
            for (Look& l : mRowLooks)
                f(l);
            for (Look& l : mColLooks)
                f(l);
        } else if (allCols) {
            for (std::int32_t r = std::max(std::min(row, row2), 1); r <= std::max(row, row2); ++r)
                f(mRowLooks[r]);
        } else {
            for (std::int32_t c = std::max(std::min(col, col2), 1); c <= std::max(col, col2); ++c)
                f(mColLooks[c]);
        }
        forCellsMade(col, row, col2, row2, [&](Cell& c) { f(static_cast<Look&>(c)); });
    }
    // Applies `f` to each cell already made in a block whose -1 ends mean whole lines.
    template <typename F>
    void forCellsMade(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, F&& f) {
        forCellsMadeAt(col, row, col2, row2, [&](std::int32_t, std::int32_t, Cell& c) { f(c); });
    }
    // The same, `f` given each cell's column and row too.
    template <typename F>
    void forCellsMadeAt(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, F&& f) {
        const bool allCols = col == -1 || col2 == -1, allRows = row == -1 || row2 == -1;
        const std::int32_t c1 = allCols ? 1 : std::min(col, col2), c2 = allCols ? maxCols : std::max(col, col2);
        const std::int32_t r1 = allRows ? 1 : std::min(row, row2), r2 = allRows ? maxRows : std::max(row, row2);
        // Whichever is fewer: the block's places, or the cells made.
        if (std::int64_t(c2 - c1 + 1) * std::int64_t(r2 - r1 + 1) < std::int64_t(mCells.size())) {
            for (std::int32_t r = r1; r <= r2; ++r)
                for (std::int32_t c = c1; c <= c2; ++c)
                    if (const auto it = mCells.find(key(c, r)); it != mCells.end())
                        f(c, r, *it);
            return;
        }
        for (auto it = mCells.begin(); it != mCells.end(); ++it) {
            const std::int32_t c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
            if (c >= c1 && c <= c2 && r >= r1 && r <= r2)
                f(c, r, *it);
        }
    }
    // The rows' (or columns') own looks by line, and the sheet's.
    const QHash<std::int32_t, Look>& lineLooks(bool rows) const { return rows ? mRowLooks : mColLooks; }
    Look& lineLook(bool rows, std::int32_t line) { return rows ? mRowLooks[line] : mColLooks[line]; }
    Look& sheetLook() { return mSheetLook; }
    const Look& sheetLook() const { return mSheetLook; }
    // A colour given as this stays as it was.
    static constexpr SS_COLORREF kKeepColor = 0x8000FFFF;
    // A fresh cell's type: an edit cell.
    static SS_CELLTYPE defaultType();
    static constexpr SS_COLORREF kDefaultBack = 0x8000000B;
    static constexpr SS_COLORREF kDefaultFore = 0x80000008;

    // --- messages ---
    void setHook(SS_HOOKPROC before, SS_AFTERPROC after, void* data);
    std::int64_t send(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);
    void post(std::uint32_t msg, std::uint64_t wParam, const SS_NOTIFY& record);

    // --- the sheet ---
    // A fresh sheet's settings and no cells; the hook stays.
    void resetSheet();
    std::int32_t maxCols = 500;
    std::int32_t maxRows = 500;
    std::int32_t activeCol = 1;
    std::int32_t activeRow = 1;
    std::int16_t unitType = 0;
    bool editMode = false;
    std::int16_t noteShape = 0;
    std::int16_t tipStatus = 0;
    std::int32_t tipDelay = 500;
    SS_COLORREF tipBack = 0xE1FFFF;
    SS_COLORREF tipFore = 0;
    SS_COLORREF shadow[4] = {};
    SS_FONT sheetFont{};
    QHash<std::int32_t, double> rowHeights; // by row, -1 the default
    QHash<std::int32_t, int> colWidths;     // pixels by column, -1 the default
    QHash<std::int32_t, std::int16_t> sortIndicators; // by column
    std::int32_t frozenCols = 0, frozenRows = 0;
    std::int16_t appearance = 1; // 3: no border
    std::int16_t gridType = 3;   // 1 horizontal, 2 vertical, 4 solid lines
    QHash<std::int32_t, std::int16_t> colMerges, rowMerges;
    SS_COLORREF lockBack = kDefaultBack, lockFore = kDefaultFore;
    // Sizes cross the library's interface in the unit type's unit: twips for 2, else pixels.
    double sizeOut(double pixels) const { return unitType == 2 ? pixels * 15.0 : pixels; }
    double sizeIn(double size) const { return unitType == 2 ? size / 15.0 : size; }
    int colWidthPx(std::int32_t col) const;
    // Sets a row's height (rows) or a column's width in pixels; -1 sets every line's and the
    // default that lines inserted later take.
    void setLineSize(bool rows, std::int32_t line, double pixels);
    // The width and height in pixels of the cell's text in the sheet's font; 0 for none.
    QSize textSize(std::int32_t col, std::int32_t row) const;
    QHash<std::int16_t, int> options;
    std::int16_t highlightStyle = 0;
    std::int16_t appearanceStyle = 0;
    std::int16_t backColorStyle = 0;
    std::int16_t operationMode = 0;
    QSet<std::int32_t> hiddenRows, hiddenCols;
    // The selected blocks in the order selected.
    QVector<SS_SELBLOCK> selection;
    bool selected(std::int32_t col, std::int32_t row) const;
    // The rows of the row-selection modes: whether a block covers the row, and the row taken
    // out of every block (a block it splits becomes the parts above and below it).
    bool rowSelected(std::int32_t row) const;
    void unselectRow(std::int32_t row);
    // Whether the operation mode selects rows rather than blocks: Row 2, Single 3, Multi 4 and
    // Extended 5.
    bool selectsRows() const { return operationMode >= 2 && operationMode <= 5; }
    // A click on a row in the row-selection modes: it selects the row alone; in Multi and
    // Extended, with Ctrl it adds the row (or takes it out again) and with Shift it adds the
    // rows from the row clicked last.
    void clickRow(std::int32_t row, bool ctrl, bool shift);
    // Spans by their anchor cells: the columns and rows they cover.
    QHash<std::uint64_t, QPair<std::int32_t, std::int32_t>> spans;
    // The span covering the cell: its anchor and size; false for none.
    bool spanAt(std::int32_t col, std::int32_t row, std::int32_t& anchorCol, std::int32_t& anchorRow,
                std::int32_t& cols, std::int32_t& rows) const;
    QHash<std::int32_t, std::int64_t> colData, rowData;
    QHash<std::int32_t, QString> colIds;
    std::int16_t refStyle = 1;
    struct ActionKey {
        std::int32_t shift, ctrl;
        std::int16_t key;
    } actionKeys[3] = {{0, 0, 0x2E}, {0, 0, 0x71}, {0, 0, 0x73}};
    // The text being typed into the active cell while editMode is on.
    QString editText;

    // Whether (col, row) lies in the sheet; 0 is the header line, -1 every line.
    bool validCol(std::int32_t col) const { return col >= -1 && col <= maxCols; }
    bool validRow(std::int32_t row) const { return row >= -1 && row <= maxRows; }
    // The cell, made on first write.
    Cell& cell(std::int32_t col, std::int32_t row) { return mCells[key(col, row)]; }
    const Cell* findCell(std::int32_t col, std::int32_t row) const;
    // Every cell made so far by its key (row in the high half, column in the low).
    const QHash<std::uint64_t, Cell>& cells() const { return mCells; }
    // The last column and row holding a text.
    void dataExtent(std::int32_t& cols, std::int32_t& rows) const;
    // Applies `f` to each cell of a block whose -1 ends mean the whole width or height.
    template <typename F>
    void forBlock(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, F&& f) {
        if (col == -1 || col2 == -1) { col = 1; col2 = maxCols; }
        if (row == -1 || row2 == -1) { row = 1; row2 = maxRows; }
        for (std::int32_t r = std::min(row, row2); r <= std::max(row, row2); ++r)
            for (std::int32_t c = std::min(col, col2); c <= std::max(col, col2); ++c)
                f(cell(c, r));
    }

    // --- geometry: columns and rows are laid out alike, each line by the same functions ---
    static constexpr int kHeaderWidth = 40;
    static constexpr int kColWidth = 64;
    int rowHeightPx(std::int32_t row) const;
    // The pixels a row (rows) or column takes on the window: its height or width, none when
    // hidden; line 0 is the header.
    int linePx(bool rows, std::int32_t line) const;
    // The pixels the lines first..last take together.
    int linesPx(bool rows, std::int32_t first, std::int32_t last) const;
    // Where a line starts on the window: the frozen lines follow the header, the scrolling ones
    // the top-left cell; a line scrolled past starts before the header.
    int lineStart(bool rows, std::int32_t line) const;
    // The line under a window position, 0 on the header; false past the sheet's last line.
    bool lineAt(bool rows, int pos, std::int32_t& line) const;
    SS_RECT cellRect(std::int32_t col, std::int32_t row) const;
    // The rectangle from the first cell's top-left corner to the last one's bottom-right.
    SS_RECT blockRect(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) const;
    bool cellAt(int x, int y, std::int32_t& col, std::int32_t& row) const;
    // Moves the active cell as a click or a call does: the leave notification first.
    void moveActive(std::int32_t col, std::int32_t row);
    // Moves the active cell as a click or a key does: onto the anchor of a span covering the cell.
    void moveActiveOnto(std::int32_t col, std::int32_t row);
    // The cells, settings and spans of column `from` go to `to`, the columns between close up.
    void moveColumn(std::int32_t from, std::int32_t to);
    // Removes the rows (or columns) first..last, or inserts as many empty ones there; the lines
    // after them move, and what an insertion moves past the sheet's end is gone. A span grows by
    // the lines inserted inside it and shrinks by those deleted from it; it goes with its anchor.
    // The active cell and the selected blocks move with their lines.
    void shiftLines(bool rows, std::int32_t first, std::int32_t last, bool insert);
    // The option that lets a header drag move a column, and those that show the header row
    // (the column headers) and the header column.
    static constexpr std::int16_t kAllowColMove = 35, kColHeadersShow = 3, kRowHeadersShow = 4;
    // The options of the user's moves and edits: kept within the data's rows and columns, edit
    // mode kept on while moving, typed formulas, the arrows leaving an edit, the clipboard's
    // keys, a text selected as editing starts, a long text running over empty neighbours.
    static constexpr std::int16_t kRestrictRows = 1, kRestrictCols = 2, kEditModePermanent = 13,
                                  kAllowUserFormulas = 12, kArrowsExitEditMode = 19, kEditModeReplace = 22,
                                  kAllowMultiBlocks = 26, kAutoClipboard = 25, kAllowCellOverflow = 27,
                                  kProcessTab = 18;
    // The option that makes the locked cells take no input from the user.
    static constexpr std::int16_t kProtect = 0;
    // The notification that a formula the user typed was taken.
    static constexpr std::uint32_t kUserFormulaEntered = 56;
    // The grid type's lines: horizontal, vertical, solid (else dotted).
    static constexpr std::int16_t kGridHorizontal = 1, kGridVertical = 2, kGridSolid = 4;
    // The style bits of the texts' settings: static texts that wrap, raise, sink or underline
    // after "&", edit cells of several lines, and texts ending in "..." when too long.
    static constexpr std::int32_t kStaticWordWrap = 0x40, kStaticShadow = 0x80, kStaticPrefix = 0x100,
                                  kStaticShadowIn = 0x200, kEditMultiLine = 0x04, kEllipses = 0x800000;

    // The block (-1 ends for whole lines) copied, moved or swapped to the destination.
    enum class Transfer { Copy, Move, Swap };
    bool transfer(Transfer how, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                  std::int32_t colDest, std::int32_t rowDest);
    static std::uint64_t cellKey(std::int32_t col, std::int32_t row) { return key(col, row); }

    // Sorts the block's rows (byRows) or columns by the keys, stably: a key names a column (a
    // row when sorting columns) and an order, 1 ascending, 2 descending, 0 skipped. A span in
    // one line moves with it. False, nothing moved, when the block or a key lies outside the
    // sheet, or a span joins lines sorted or reaches past the block beside them.
    bool sortBlock(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, bool byRows,
                   const SS_SORTKEY* keys, int count);
    // Every cell's text and formula gone; the cells keep their other settings.
    void clearTexts();
    // A cell's data changed, by the user or a script: ChangeMade reads true until set false.
    static constexpr std::int16_t kChangeMade = 30;
    void cellsChanged() {
        options.insert(kChangeMade, 1);
        mRowChanged = true;
    }
    // Whether a formula may have come into a cell since the sheet last held none: writing a
    // value recalculates a sheet only when one may have, so a sheet of plain values writes at
    // once however large it is.
    bool mayHoldFormulas() const { return mMayHoldFormulas; }
    void formulasWritten() {
        mMayHoldFormulas = true;
        mFormulaKeysStale = true;
    }
    void noFormulasLeft() { mMayHoldFormulas = false; }
    // The keys of the cells that hold formulas. Kept between recalculations, so that one makes
    // nothing per plain cell; found again when formulas came in since, or when a kept key no
    // longer holds one (a sort or a move put other cells there).
    const std::vector<std::uint64_t>& formulaKeys();
    // No cells and no line looks.
    void clearCells();
    // The alternating row colours: back and fore of odd rows, then of even rows.
    SS_COLORREF oddEvenColors[4] = {kDefaultBack, kDefaultFore, kDefaultBack, kDefaultFore};

    // --- editing the active cell ---
    // Whether the cell takes no input: locked on a protected sheet.
    bool protectedCell(std::int32_t col, std::int32_t row) const;
    // Whether the user edits the cell's text by typing: a static text, button, check box,
    // combo box or picture cell acts on its own instead.
    bool typedCell(std::int32_t col, std::int32_t row) const;
    // Starts editing with the text; nothing when already editing, and a protected cell's
    // locked-cell notification instead.
    void startEdit(const QString& text, std::int32_t userAction = kEditByKeyboard);
    // How an edit starts, as the notification before it tells: the keyboard, the mouse, a script.
    static constexpr std::int32_t kEditByKeyboard = 0, kEditByMouse = 1, kEditByCode = 2;
    static constexpr std::uint32_t kBeforeEditMode = 1320, kLeaveRow = 1292, kEnterRow = 1294;
    // The active cell went to another row: the row left and the row entered are reported, the
    // former with whether its cells changed while it was active, whether all its cells hold data
    // and whether each was the last row that holds data.
    void reportRowMove(std::int32_t from, std::int32_t to);
    // Whether a cell of the active row changed since the row became active.
    bool mRowChanged = false;
    // Ends editing: the typed text goes to the cell when `keep` and the cell's kind takes it,
    // reporting a change; a text the kind refuses is reported, and the cell keeps its value.
    void endEdit(bool keep);
    // Makes the item (from 0) of the combo box cell's list its selected one, reporting the change.
    void chooseComboItem(std::int32_t col, std::int32_t row, std::int32_t item);
    // The text the cell shows: its value formatted as its kind says.
    QString shownTextOf(std::int32_t col, std::int32_t row) const;
    // The text an export writes of the cell: what it shows, or its value when `unformatted`.
    // A check box writes "True" when ticked and otherwise "False" when `checkFalse`, else
    // nothing; a button or picture cell, which shows no data, writes its value; a password
    // writes its mask either way.
    QString exportedText(std::int32_t col, std::int32_t row, bool unformatted, bool checkFalse) const;
    // A text written into the cell as its data: read as its kind reads a shown text, or kept
    // as it is when the kind cannot read it.
    QString dataValue(std::int32_t col, std::int32_t row, const QString& text) const;
    // The default handling of a message: a paint validates without painting.
    void validatePaint() { mPaintValidated = true; }
    // Whether a note, tag or column id fits the library's 16-bit length of such texts; a longer
    // one is refused whole rather than cut.
    static bool shortTextFits(const char16_t* text) {
        std::int32_t n = 0;
        while (text && text[n] && n <= 32767)
            ++n;
        return n <= 32767;
    }
    // --- the clipboard's blocks, by the user's keys or a script's call ---
    // Writes the lines' tab-separated texts into the block from its first cell, each read as
    // its cell's kind reads a shown text (`shown`) or taken as it is; the cells whose data
    // changed, in the order written.
    QVector<SS_CELLCOORD> writeLines(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                                     const QStringList& lines, bool shown);
    // The block the clipboard copies and cuts: the first selected one, else the active cell,
    // whole lines as far as the sheet goes.
    SS_SELBLOCK clipboardBlock() const;
    // Cuts the block, or pastes the clipboard's lines at the active cell. A protected cell in
    // the block stops either before anything changes: the user (`byUser`) hears of the first
    // one, by columns then rows, through the locked-cell notification; for a script the call is
    // refused. Every cell the user's cut or paste changes is reported as changed, once. False
    // when nothing was done.
    bool clipboardCut(bool byUser);
    bool clipboardPaste(bool byUser);
    // The first protected cell of the block (-1 ends for whole lines), by columns then rows;
    // false for none.
    bool protectedIn(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, SS_CELLCOORD& first);

    // A cell's tag, reported to the hook as it comes and goes.
    void setTag(std::int32_t col, std::int32_t row, const QString& tag);

    // --- the scrolled position: the first scrolling column and row shown after the frozen ones ---
    // The options that show the horizontal and the vertical scroll bar, that show them only
    // when the sheet is larger than the window, that let them reach the sheet's last line
    // rather than its data's, and that stop them where that line meets the window's edge.
    static constexpr std::int16_t kHorizontalBar = 10, kVerticalBar = 11, kBarsWhenNeeded = 15, kBarsToMax = 16,
                                  kBarsMaxAlign = 17;
    bool scrollBarShown(bool vertical) const;
    // The part of the window the sheet shows in: the window less its scroll bars.
    int viewWidth() const;
    int viewHeight() const;
    // Lays the scroll bars out and gives them their ranges and positions.
    void updateScrollBars();
    // Scrolls by whole rows (or columns), as far as the scroll bars reach.
    void scrollLines(bool rows, std::int32_t lines);
    // Scrolls as little as shows the cell whole, where the window can.
    void ensureShown(std::int32_t col, std::int32_t row);
    // The last line a scroll brings to the top (or left).
    std::int32_t lastTopLine(bool rows) const;
    // Moves the top-left cell, notifying the move as code 61.
    void moveTopLeft(std::int32_t col, std::int32_t row);
    std::int32_t topCol = 1, topRow = 1;
    // The top-left cell before the last scroll; a scroll that moves it is notified as code 61.
    std::int32_t prevTopCol = 1, prevTopRow = 1;
    // Scrolls so that the cell shows at the position: 0..8, upper/centre/lower by threes, left,
    // centre, right within them; -1 leaves that direction as it is.
    bool scrollTo(std::int32_t col, std::int32_t row, std::int16_t position);
    // Whether a column (row) shows at all: frozen, or at or after the top-left cell.
    bool lineShown(bool rows, std::int32_t line) const;
    // The top-left cell stays past the frozen lines.
    void keepScrollPastFrozen();

    // --- the look and the user's actions the control's properties read and write ---
    std::int16_t useVisualStyles = 0, scrollBarStyle = 0, buttonDrawMode = 0;
    // 0 blank, 1 numbers, 2 letters.
    std::int16_t colHeaderDisplay = 2, rowHeaderDisplay = 1;
    std::int32_t startingCol = 1, startingRow = 1;
    // Gray area back and fore, scroll bars vertical and horizontal, selection back and fore.
    SS_COLORREF grayArea[2] = {0xC0C0C0, kDefaultFore};
    SS_COLORREF gridColor = 0xC0C0C0;
    SS_COLORREF scrollBarColors[2] = {kDefaultBack, kDefaultBack};
    SS_COLORREF selColors[2] = {kDefaultBack, kDefaultBack};
    std::int16_t scrollBarWidth = 16, scrollBarHeight = 16;
    std::uint16_t selBlockOptions = 15, clipboardOptions = 15;
    std::uint16_t editEnterAction = 0;
    std::int16_t twoDigitYearMax = 2059;
    std::int16_t userColAction = 0;
    std::uint16_t userResize = 3;
    QHash<std::int32_t, std::int16_t> userResizeCols, userResizeRows;
    // The text selected in the cell being edited, as positions in editText.
    std::int32_t selStart = 0, selEnd = 0;
    // --- what the user may do with the mouse and keys ---
    // Whether the user edits cells and changes what they hold: not in the modes that only read
    // (1) or select rows (3 to 5).
    bool userEdits() const { return operationMode == 0 || operationMode == 2; }
    // Whether the user may drag the line's header edge: the line's own setting (1 on, 2 off),
    // else the sheet's (UserResize: 1 columns, 2 rows).
    bool lineResizable(bool rows, std::int32_t line) const;
    // The line whose header edge lies under the point and may be dragged; false for none. On
    // the edge's line and past it, a line of no size that follows it, so that the user gets a
    // line dragged to nothing back.
    bool resizeEdgeAt(const QPoint& point, bool& rows, std::int32_t& line) const;
    // A click on a column header sorts the rows by it (UserColAction 1 and 2): ascending, or
    // descending when it is sorted ascending already, with the sort notifications around it; a
    // sort refused leaves the rows and the arrows as they were and reports no sort after it.
    void userSort(std::int32_t col);
    // A double click on a column header sizes it to its longest text (UserColAction 3).
    void autoSizeColumn(std::int32_t col);
    // Where Enter moves the active cell from the cell it ended editing (EditEnterAction).
    void enterMove();

    // The header label of a column or row as the header display and starting numbers say.
    QString headerLabel(bool column, std::int32_t line) const;
    // What the header of a column or row shows: the header cell's own text, else its label.
    QString headerText(bool column, std::int32_t line) const;

    // --- cursors: by the kind bits 1 (cells) to 512 (a drag in progress), each 0 for the kind's
    // own, -1 an arrow, -2 and -3 the resize cursors, else a cursor of SSLoadCursorFromFile ---
    QHash<std::uint16_t, std::intptr_t> cursorValues;
    QHash<std::uint16_t, QCursor> cursorShapes; // copies of the loaded cursors, by kind
    // The kind of cursor the point asks for.
    std::uint16_t cursorKindAt(const QPoint& point) const;
    // The cursor a kind shows with its setting.
    QCursor cursorOf(std::uint16_t kind) const;

protected:
    // With ProcessTab, Tab and Shift+Tab reach the grid's key handling as every other key,
    // instead of moving the focus.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The pointer over the window asks for its cursor.
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    static std::uint64_t key(std::int32_t col, std::int32_t row) {
        return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(col);
    }
    // The window's own handling of a message the hook let through.
    std::int64_t handle(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);

    // Draws the sheet, headers, the cells' looks and texts and the active cell's frame.
    void paintSheet();
    // The background (which 0) or text colour (1) a cell shows: its look's, else the row's
    // alternating colour.
    SS_COLORREF shownColor(SS_COLORREF own, std::int32_t row, int which) const;
    // The same for a cell of the sheet: its look's, else the selection's text colour for a
    // selected cell, the locked cells' for a locked cell of a protected sheet, else the row's.
    SS_COLORREF cellColor(const Look& look, std::int32_t col, std::int32_t row, int which) const;
    // Draws the sides (left, top, right, bottom) of a cell's rectangle that have a border.
    void paintBorders(QPainter& p, const SS_RECT& r, const std::int16_t (&styles)[4], const SS_COLORREF (&colors)[4]);
    // Draws the cell's text in the look, aligned as its type says, and the look's borders on the
    // rectangle: the cell's own, or its span's.
    void paintContent(QPainter& p, std::int32_t col, std::int32_t row, const SS_RECT& r, const Look& look);
    // The first line scrolled to when the line is to show at the start (0), centre (1) or end (2)
    // of the window.
    std::int32_t topLineFor(bool rows, std::int32_t line, int place) const;
    // Applies `f` to each setting the rows (or columns) keep by line: their looks, sizes, hidden
    // marks, merge policies, user resizing, user data and, for columns, ids and sort indicators.
    template <typename F>
    void forLineSettings(bool rows, F&& f);
    // Moves every cell and line setting of the rows (or columns) to the line `to` gives: `to`
    // changes a line in place and returns false for one that goes.
    template <typename F>
    void remapLines(bool rows, F&& to);
    // Whole rows (or columns) first..last copied, moved or swapped to dest take their line
    // settings and the spans lying wholly inside them along.
    void transferLineSettings(bool rows, Transfer how, std::int32_t first, std::int32_t last, std::int32_t dest);
    // Whole lines going from `from` to `to`, `count` of them.
    struct LineRun {
        std::int32_t from, count, to;
    };
    // The spans lying wholly inside a run go with it; one left where a run lands, or where a run
    // left unless copied, is gone, and one left crossing a span brought gives way to it.
    void carrySpans(bool rows, std::initializer_list<LineRun> runs, bool copy);
    // Moves the active cell by whole cells, staying in the sheet.
    void step(std::int32_t cols, std::int32_t rows);
    // The moves of the keys that page and go to the sheet's ends.
    void pageStep(bool down);
    void homeOrEnd(bool end, bool toCorner);
    // A drag from the pressed cell selects the block to the cell under the pointer, scrolling
    // on while the pointer is past the window's edge.
    void dragTo(const QPoint& point);
    void endDrag();
    // --- the kinds that act on their own: check boxes, buttons and combo boxes ---
    // A click (`press` true) or its release, or the Space key (`key`), on the active cell.
    void actOnCell(std::int32_t col, std::int32_t row, bool press, bool key);
    // Opens the combo box's list under the cell; a chosen item becomes the cell's.
    void openComboList(std::int32_t col, std::int32_t row);
    // Draws a check box, button or combo box cell; false for any other kind.
    bool paintKind(QPainter& p, std::int32_t col, std::int32_t row, const SS_RECT& r, const Look& look);
    // Sends a notification whose record holds the values.
    void notify(std::uint32_t msg, std::initializer_list<std::int32_t> values);

    QHash<std::uint64_t, Cell> mCells;
    QHash<std::int32_t, Look> mRowLooks, mColLooks;
    Look mSheetLook;
    mutable LookCache mLooks;
    // The spans a paint shows, kept between paints so that painting makes none.
    struct ShownSpan {
        std::int32_t col, row, col2, row2;
    };
    std::vector<ShownSpan> mShownSpans;
    // The looks of the cells on the window, row by row, resolved once a paint.
    std::vector<Look> mShownLooks;
    bool mPaintValidated = false;
    bool mMayHoldFormulas = false;
    std::vector<std::uint64_t> mFormulaKeys;
    bool mFormulaKeysStale = true;
    // Vertical, then horizontal.
    QScrollBar* mBars[2] = {};
    bool mBarsUpdating = false;
    int mWheelRemainder = 0;
    // The cell a drag started on; 0 for none.
    std::int32_t mDragCol = 0, mDragRow = 0;
    // The blocks selected before a drag that adds one (Ctrl under AllowMultiBlocks); -1 when the
    // drag's block replaces them.
    int mDragKeptBlocks = -1;
    bool mDragSelected = false;
    QPoint mDragPoint;
    QTimer* mDragTimer = nullptr;
    // The button cell being pressed; 0 for none.
    std::int32_t mPressedCol = 0, mPressedRow = 0;
    // The row a Shift+click adds rows from in the row-selection modes: the row clicked last.
    std::int32_t mRowAnchor = 0;
    // The modifiers of the key being handled.
    Qt::KeyboardModifiers mKeyModifiers;
    QPointer<QWidget> mComboList;
    // The header column a press began on, for a column move or a sort; 0 when none.
    std::int32_t mPressedHeaderCol = 0;
    // The header edge being dragged: its line (0 for none), whether a row's, and where the drag
    // began with the line's size then.
    struct Resize {
        std::int32_t line = 0;
        bool rows = false;
        int from = 0;
        int size = 0;
    } mResize;
    // The drag of a header edge: started by a press on it, following the pointer, reported on
    // the release.
    bool startResize(const QPoint& point);
    void resizeTo(const QPoint& point);
    void endResize();
    // The runs of equal cells that merged columns and rows show as one (ColMerge, RowMerge), as
    // spans for a paint: those reaching into the lines shown.
    void addShownMerges(const QVector<std::int32_t>& cols, const QVector<std::int32_t>& rows);
    SS_HOOKPROC mBefore = nullptr;
    SS_AFTERPROC mAfter = nullptr;
    void* mHookData = nullptr;
};

// The window behind a handle; null for a handle that names none.
GridWindow* gridOf(SS_HWND hwnd);

} // namespace jex::vendor
