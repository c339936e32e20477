// The sheet object's construction, its life cycle and cloning, and the sync pass that brings
// the view in step with the sheet: counts, line sizes, headers, geometry, merges, repaint and
// the top-left-change event.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_formula_cache.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex/logging/log.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>
#include <functional>

namespace jex::objects::spread {

const QString& SpreadObject::emptyAreaStyle() {
    static const QString style = QStringLiteral("background: #A0A0A0;");
    return style;
}

SpreadObject::SpreadObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name), mFormulaCache(std::make_unique<SpreadFormulaCache>()),
      mReferenceFunctions(&SpreadReferenceFunctions::of(context)), mHeaderBaseStyle(emptyAreaStyle()) {
    // One model, one selection model and one cell painter serve all four panes.
    mModel = new JEXSpreadModel(mSheet, context);
    mView = new JEXSpreadView(*mModel);
    mModel->setParent(mView);
    mDelegate = mView->delegate();
    // A committed edit is stored as typed input, recorded for undo as a step of its own. The
    // model is inside the view's own code: a handler's error the store runs is reported here.
    mModel->storeEdit = [this](std::int64_t row, std::int64_t column, const Primitive& value, bool parse) {
        guardHandler(this->context().appContext(), [&] {
            if (setFormulaOrValue(row, column, value, true, UNDOPUSH_RECORD, parse))
                setChangeMade(true, true);
        });
    };
    setWidget(mView);
    mView->eachView([](JEXSpreadViewBase* pane) {
        pane->setDragDropOverwriteMode(false);
        pane->setDropIndicatorShown(true);
    });
    connectView();
    updateCellLook();

    mSheet.setDefaultStyle(heldEmptyStyle());
    mSheet.setEvenRowStyle(heldEmptyStyle());
    mSheet.setOddRowStyle(heldEmptyStyle());

    setRowHeaderWidth(mSheet.rowHeader().width());
    setColumnHeaderHeight(mSheet.columnHeader().height());
    const bool merge = mSyncMerge, recalc = mSyncRecalc;
    clearSyncFlags();
    mSyncMerge = merge;
    mSyncRecalc = recalc;
    mTopLeftCellIndex = SpreadIndex(1, 1);
    updateStyleSheet();
    regSyncUpdate();
    regSyncUpdateMaxRows();
    regSyncUpdateMaxColumns();
    regSyncUpdateRowHeader();
    regSyncUpdateColumnHeader();
    regSyncMerge();
    regSyncUpdateGeometry();
}

// The view goes first, its model and painter with it, while the sheet they read still exists.
// A view deleted while it has the focus gives it up in its own destructor: the sheet no longer
// hears that, for its panes are gone by then.
SpreadObject::~SpreadObject() {
    if (mView && qApp)
        QObject::disconnect(qApp, &QApplication::focusChanged, mView, nullptr);
    delete mView;
}

QWidget* SpreadObject::widget() const {
    return mView;
}

void SpreadObject::connectView() {
    // Every handler runs inside the actor's context; a failed entry drops the signal.
    const auto entered = [this](auto handler) { return inContext(context(), handler); };
    mView->layoutRequest = entered([this] {
        if (mSyncLayout)
            return;
        mSyncLayout = true;
        regSync();
    });
    QObject::connect(mView, &JEXSpreadView::columnWidthChanged, mView,
                     entered([this](int section, int) { columnWidthChanged(section); }), Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadView::rowHeightChanged, mView,
                     entered([this](int section, int) { rowHeightChanged(section); }), Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadView::jexShow, mView, entered([this] { performOnShow(); }), Qt::DirectConnection);
    QObject::connect(mView, &JEXSpreadView::jexHide, mView, entered([this] { performOnHide(); }), Qt::DirectConnection);
    // Scrolling moves the top-left cell; the next sync pass reports it.
    QObject::connect(mView, &JEXSpreadView::jexTopLeftChange, mView, entered([this] { regSyncTopLeftChangeEvent(); }),
                     Qt::DirectConnection);
    // The painter darkens a selection less while the view lacks the focus.
    QObject::connect(qApp, &QApplication::focusChanged, mView, [this](QWidget* before, QWidget* now) {
        if (before == mView || now == mView)
            updateCellLook();
    }, Qt::DirectConnection);
    connectHeaders();
    connectKeys();
    connectViewEvents();
    connectEditEvents();
    connectColumnHeaders();
    connectUndoKeys();
}

void SpreadObject::connectHeaders() {
    const auto rowHeaderEvent = [this](const char16_t* name, int section) {
        runInContext(context(), [&] {
            if (section >= 0 && section < maxRows())
                raiseEvent(name, {{symbol_t(string_t(u"row")), Variant(Primitive::Integer(section + 1))}});
        });
    };
    for (QHeaderView* header : rowHeaders()) {
        auto* rows = qobject_cast<JEXSpreadHeaderView*>(header);
        if (!rows)
            continue;
        QObject::connect(rows, &QHeaderView::sectionClicked, rows,
                         [rowHeaderEvent](int section) { rowHeaderEvent(u"RowHeaderClicked", section); },
                         Qt::DirectConnection);
        QObject::connect(rows, &QHeaderView::sectionDoubleClicked, rows,
                         [rowHeaderEvent](int section) { rowHeaderEvent(u"RowHeaderDoubleClicked", section); },
                         Qt::DirectConnection);
        QObject::connect(rows, &QHeaderView::sectionHandleDoubleClicked, rows,
                         inContext(context(), [this](int section) { rowHeaderHandleDoubleClicked(section); }),
                         Qt::DirectConnection);
        connectLineResize(rows, true);
        QObject::connect(rows, &JEXSpreadHeaderView::sectionMoveOperation, rows,
                         inContext(context(), [this](int section, int from, int to) {
                             rowHeaderSectionMoved(section, from, to);
                         }),
                         Qt::DirectConnection);
    }
}

void SpreadObject::columnWidthChanged(int section) {
    mSheet.invalidateCellContentSize(-1, section);
}

void SpreadObject::rowHeightChanged(int section) {
    mSheet.invalidateCellContentSize(section, -1);
}

std::vector<QHeaderView*> SpreadObject::rowHeaders() const {
    std::vector<QHeaderView*> headers;
    mView->eachRowHeader([&headers](QHeaderView* header) { headers.push_back(header); });
    return headers;
}

std::vector<QHeaderView*> SpreadObject::columnHeaders() const {
    std::vector<QHeaderView*> headers;
    mView->eachColumnHeader([&headers](QHeaderView* header) { headers.push_back(header); });
    return headers;
}

void SpreadObject::updateCellLook() {
    SpreadCellLook& look = mModel->look();
    look.sheetFont = font();
    look.fontScale = mFontScale;
    look.horizontalScale = mHorizontalScale;
    look.verticalScale = mVerticalScale;
    look.cursorColor = mCursorColor;
    look.acceptDrop = acceptDrop();
    look.viewFocused = mView->hasFocus() && mView->isActiveWindow();
    mView->eachView([](JEXSpreadViewBase* pane) { pane->viewport()->update(); });
}

// Mouse input over frozen lines reaches the display object's filter as over the main pane.
void SpreadObject::onInstancing() {
    FocusObject::onInstancing();
    if (QObject* filter = eventFilter())
        mView->eachSubView([filter](JEXSpreadViewBase* pane) { pane->viewport()->installEventFilter(filter); });
}

// The clone copies the sheet; the copied cells, lines and sheet styles then hold clones of
// their styles through the clone, so that neither sheet depends on the other's references.
void SpreadObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& target = dynamic_cast<SpreadObject&>(clone);
    target.mSheet = mSheet;
    target.mSheet.changeStrongHolder(target);
    target.mCursorColor = mCursorColor;
    target.mRowHeaderMinimumWidth = mRowHeaderMinimumWidth;
    target.mColumnHeaderMinimumHeight = mColumnHeaderMinimumHeight;
    target.regSyncUpdate();
    target.regSyncUpdateMaxRows();
    target.regSyncUpdateMaxColumns();
    target.regSyncUpdateRowHeader();
    target.regSyncUpdateColumnHeader();
    target.regSyncMerge();
    target.regSyncUpdateGeometry();
}

// --- refresh requests

namespace {

void raiseSpreadFlag(SpreadObject& object, bool& flag) {
    if (flag)
        return;
    flag = true;
    object.regSync();
}

} // namespace

void SpreadObject::regSyncUpdate() { raiseSpreadFlag(*this, mSyncUpdate); }
void SpreadObject::regSyncUpdateMaxRows() { raiseSpreadFlag(*this, mSyncMaxRows); }
void SpreadObject::regSyncUpdateMaxColumns() { raiseSpreadFlag(*this, mSyncMaxColumns); }
void SpreadObject::regSyncUpdateRowHeight() { raiseSpreadFlag(*this, mSyncRowHeight); }
void SpreadObject::regSyncUpdateColumnWidth() { raiseSpreadFlag(*this, mSyncColumnWidth); }
void SpreadObject::regSyncUpdateGeometry() { raiseSpreadFlag(*this, mSyncGeometry); }
void SpreadObject::regSyncTopLeftChangeEvent() { raiseSpreadFlag(*this, mSyncTopLeftChange); }

void SpreadObject::regSyncUpdateRowHeader() {
    mSyncRowHeader = true;
    regSync();
}

void SpreadObject::regSyncUpdateColumnHeader() {
    mSyncColumnHeader = true;
    regSync();
}

void SpreadObject::regSyncUpdateLines() {
    regSyncUpdateMaxRows();
    regSyncUpdateMaxColumns();
    regSyncUpdateRowHeight();
    regSyncUpdateColumnWidth();
    regSyncUpdateRowHeader();
    regSyncUpdateColumnHeader();
}

void SpreadObject::regSyncMerge() {
    regSyncUpdate();
    raiseSpreadFlag(*this, mSyncMerge);
}

bool SpreadObject::isSyncingRegistered() const {
    return mSyncUpdate || mSyncMaxRows || mSyncMaxColumns || mSyncRowHeight || mSyncColumnWidth || mSyncRowHeader ||
           mSyncColumnHeader || mSyncGeometry || mSyncMerge || mSyncTopLeftChange || mSyncRecalc || mSyncLayout;
}

void SpreadObject::doSync() {
    for (int pass = 0; pass < 2 && isSyncingRegistered(); ++pass)
        onSyncingMain();
}

void SpreadObject::clearSyncFlags() {
    mSyncUpdate = mSyncMaxRows = mSyncMaxColumns = mSyncRowHeight = mSyncColumnWidth = false;
    mSyncRowHeader = mSyncColumnHeader = mSyncGeometry = mSyncMerge = mSyncTopLeftChange = mSyncRecalc = false;
    mSyncLayout = false;
}

// --- the sync pass

void SpreadObject::onSyncing(bool& heavy) {
    if (isFrameDirty())
        regSyncUpdateGeometry();
    FocusObject::onSyncing(heavy);
    onSyncingMain();
}

namespace {

// Each step runs only when its flag is raised, and lowers it first: a request made while the
// step runs is served in a later step or pass.
bool takeSpreadFlag(bool& flag) {
    const bool raised = flag;
    flag = false;
    return raised;
}

Qt::Alignment rowHeaderAlignment(std::uint8_t verticalAlignment) {
    switch (verticalAlignment) {
    case 0:
    case 3:
        return Qt::AlignBottom | Qt::AlignHCenter;
    case 1:
        return Qt::AlignTop | Qt::AlignHCenter;
    case 2:
        return Qt::AlignCenter;
    default:
        return Qt::AlignHCenter;
    }
}

} // namespace

void SpreadObject::onSyncingMain() {
    if (!mView)
        return;
    if (mSyncRecalc) {
        updateDependencyExec();
        mSyncUpdate = true;
    }
    const bool countsChanged = mSyncMaxRows || mSyncMaxColumns;
    if (takeSpreadFlag(mSyncMaxRows)) {
        // The headers take the model's new counts; the panes follow their headers.
        mView->eachView([](JEXSpreadViewBase* pane) { pane->verticalHeader()->reset(); });
        mView->requestLayout();
        mSyncRowHeight = mSyncGeometry = true;
    }
    if (takeSpreadFlag(mSyncMaxColumns)) {
        mView->eachView([](JEXSpreadViewBase* pane) { pane->horizontalHeader()->reset(); });
        mView->requestLayout();
        mSyncColumnWidth = mSyncColumnHeader = mSyncGeometry = true;
    }
    // A header's reset empties the selection model it shares with the view.
    if (countsChanged)
        updateSelectionToWidget(true);
    if (takeSpreadFlag(mSyncRowHeight))
        updateRowHeight(-1, -1);
    if (takeSpreadFlag(mSyncColumnWidth))
        updateColumnWidth(-1, -1);
    const auto resizeModes = [](const std::vector<QHeaderView*>& headers, std::int64_t count, const auto& line) {
        for (QHeaderView* header : headers)
            for (std::int64_t i = 0; i < count && i < header->count(); ++i) {
                if (header->visualIndex(int(i)) < 0)
                    continue;
                const SpreadLine* l = line(i);
                header->setSectionResizeMode(int(i), l && !l->resizable() ? QHeaderView::Fixed : QHeaderView::Interactive);
            }
    };
    if (takeSpreadFlag(mSyncRowHeader)) {
        updateRowColumnHeader(mView->verticalHeader(), mSheet.rowHeader(), true);
        const QString style = mView->verticalHeader()->styleSheet();
        mView->eachSubView([&style](JEXSpreadViewBase* pane) { pane->verticalHeader()->setStyleSheet(style); });
        resizeModes(rowHeaders(), maxRows(), [this](std::int64_t i) { return std::as_const(mSheet).row(i); });
        for (QHeaderView* header : rowHeaders())
            header->setDefaultAlignment(rowHeaderAlignment(mSheet.rowHeader().verticalAlignment()));
        mSyncGeometry = true;
    }
    if (takeSpreadFlag(mSyncColumnHeader)) {
        updateRowColumnHeader(mView->horizontalHeader(), mSheet.columnHeader(), false);
        const QString style = mView->horizontalHeader()->styleSheet();
        mView->eachSubView([&style](JEXSpreadViewBase* pane) { pane->horizontalHeader()->setStyleSheet(style); });
        resizeModes(columnHeaders(), maxColumns(), [this](std::int64_t i) { return std::as_const(mSheet).column(i); });
        mSyncGeometry = true;
    }
    if (takeSpreadFlag(mSyncGeometry))
        mView->doItemsLayout();
    if (takeSpreadFlag(mSyncLayout))
        mView->layoutViews();
    if (takeSpreadFlag(mSyncMerge)) {
        mView->eachView([this](JEXSpreadViewBase* pane) { mSheet.getMerges().assign(*pane); });
        // A sheet nobody has entered yet keeps no active cell, so the first move comes from none.
        if (mSheet.activeCellIndex().isValid())
            checkActiveCellIsValid();
    }
    if (takeSpreadFlag(mSyncUpdate))
        mView->eachView([](JEXSpreadViewBase* pane) { pane->viewport()->update(); });
    if (takeSpreadFlag(mSyncTopLeftChange)) {
        // The first scrolled line counts from the frozen ones, hidden lines included.
        const SpreadIndex now(lockRows() + mView->scrolledSectionCount(false) + 1,
                              lockColumns() + mView->scrolledSectionCount(true) + 1);
        if (now.row() != mTopLeftCellIndex.row() || now.column() != mTopLeftCellIndex.column()) {
            const SpreadIndex old = mTopLeftCellIndex;
            mTopLeftCellIndex = now;
            const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
            raiseEvent(u"TopLeftChange", {{symbol_t(string_t(u"oldLeft")), integer(old.column())},
                                          {symbol_t(string_t(u"oldTop")), integer(old.row())},
                                          {symbol_t(string_t(u"newLeft")), integer(now.column())},
                                          {symbol_t(string_t(u"newTop")), integer(now.row())}});
        }
    }
}

// --- headers

void SpreadObject::updateRowColumnHeader(QHeaderView* header, const SpreadHeader& settings, bool rowHeader) {
    header->setVisible(settings.visible());
    if (settings.visible()) {
        const QColor& bg = settings.bgColor();
        const QString section =
            bg.isValid() && bg.rgba() != 0 ? bg.name(QColor::HexArgb) : QStringLiteral("#e6e6e6");
        QString style = QStringLiteral("QHeaderView::section {background-color: ") + section +
                        QStringLiteral("; border: none; border-right: 1px solid #B7B7B7; border-bottom: 1px solid "
                                       "#B7B7B7; ");
        if (rowHeader && settings.verticalAlignment() == 0)
            style += QStringLiteral("padding-bottom: 4px; ");
        style += QStringLiteral("} QHeaderView::section:checked {");
        // The selection shows in colour unless the sheet hides it or shows it without colour.
        const std::int64_t show = showSelection();
        if ((show & 3) != 0 && (show & 8) == 0)
            style += QStringLiteral("border: 1px solid #B2B2B2; background-color: #D2D2D2; ");
        else
            style += QStringLiteral("background-color: ") + section + QStringLiteral(";");
        style += QStringLiteral("} QHeaderView::section:hover {background-color: #9FD5B7; }");
        style += QStringLiteral(" QHeaderView { ") + mHeaderBaseStyle + QStringLiteral(" }");
        if (!mView->inactiveBgColorStyleText.isEmpty())
            style += QStringLiteral(" QHeaderView:disabled { ") + mView->inactiveBgColorStyleText + QStringLiteral(" }");
        header->setStyleSheet(style);
        Log::v(LogType::ClsLib, [&](QTextStream& s) {
            s << "SpreadObject::updateRowColumnHeader: " << (rowHeader ? "row" : "column") << ".setStyleSheet("
              << style << ")";
        });
    }
    regSyncUpdate();
}

void SpreadObject::setRowHeaderWidth(std::int64_t width) {
    for (QHeaderView* header : rowHeaders()) {
        header->setMinimumWidth(int(double(width == 0 ? mRowHeaderMinimumWidth : width) * mHorizontalScale));
        header->setMaximumWidth(int(double(width == 0 ? 9999 : width) * mHorizontalScale));
    }
    regSyncUpdateGeometry();
}

void SpreadObject::setColumnHeaderHeight(std::int64_t height) {
    for (QHeaderView* header : columnHeaders()) {
        header->setMinimumHeight(int(double(height == 0 ? mColumnHeaderMinimumHeight : height) * mVerticalScale));
        header->setMaximumHeight(int(double(height == 0 ? 9999 : height) * mVerticalScale));
    }
    regSyncUpdateGeometry();
}

void SpreadObject::setRowHeaderMinimumWidth(std::int64_t width) {
    mRowHeaderMinimumWidth = width;
    setRowHeaderWidth(mSheet.rowHeader().width());
}

void SpreadObject::setColumnHeaderMinimumHeight(std::int64_t height) {
    mColumnHeaderMinimumHeight = height;
    setColumnHeaderHeight(mSheet.columnHeader().height());
}

std::int64_t SpreadObject::rowHeaderWidth() const {
    const QHeaderView* header = mView->verticalHeader();
    return header->minimumWidth() == header->maximumWidth() ? header->minimumWidth() : 0;
}

void SpreadObject::setRowHeaderFont(const QFont& font) {
    for (QHeaderView* header : rowHeaders())
        header->setFont(font);
    regSyncUpdateRowHeader();
}

void SpreadObject::setColumnHeaderFont(const QFont& font) {
    for (QHeaderView* header : columnHeaders())
        header->setFont(font);
    regSyncUpdateColumnHeader();
}

void SpreadObject::updateColumnHeaderSortIndicator() {
    const bool shown = (columnHeaderClickAction() & 2) != 0 && lastSortIndex() >= 0;
    for (QHeaderView* header : columnHeaders()) {
        header->setSortIndicatorShown(shown);
        if (shown)
            header->setSortIndicator(int(lastSortIndex()),
                                     lastSortOrder() == constants::SORTORDER_ASCENDING ? Qt::AscendingOrder
                                                                                      : Qt::DescendingOrder);
    }
}

// --- line sizes

namespace {

// The lines first..last of one direction into every pane: hidden without a line, at size 0 or
// when not visible; otherwise the line's size (the default section size for a default line)
// times the scale, truncated. The main pane's header tells what already holds.
void applySpreadLineSizes(JEXSpreadView& view, bool rows, std::int64_t first, std::int64_t last, double scale,
                          const std::function<const SpreadLine*(std::int64_t)>& line) {
    const QHeaderView* header = rows ? view.verticalHeader() : view.horizontalHeader();
    const int standard = header->defaultSectionSize();
    for (std::int64_t i = first; i <= last && i < header->count(); ++i) {
        const SpreadLine* l = line(i);
        const bool hidden = !l || l->size() == 0 || !l->visible();
        if (header->isSectionHidden(int(i)) != hidden)
            rows ? view.applyRowHidden(int(i), hidden) : view.applyColumnHidden(int(i), hidden);
        if (hidden)
            continue;
        const double size = l->size() >= 0 ? double(l->size()) : double(standard);
        const int pixels = int(size * scale);
        if (header->sectionSize(int(i)) != pixels)
            rows ? view.applyRowHeight(int(i), pixels) : view.applyColumnWidth(int(i), pixels);
    }
}

// Qt gives every shown section the new default size, so an unchanged default stays untouched.
void setSpreadDefaultSectionSize(QHeaderView* header, int size) {
    header->setMinimumSectionSize(0);
    if (header->defaultSectionSize() != size)
        header->setDefaultSectionSize(size);
}

} // namespace

void SpreadObject::updateRowHeight(std::int64_t first, std::int64_t last) {
    updateLineSizes(true, first, last);
}

void SpreadObject::updateColumnWidth(std::int64_t first, std::int64_t last) {
    updateLineSizes(false, first, last);
}

void SpreadObject::updateLineSizes(bool rows, std::int64_t first, std::int64_t last) {
    const std::int64_t count = rows ? maxRows() : maxColumns();
    if (last < 0 || last > count - 1)
        last = count - 1;
    if (first < 0)
        first = 0;
    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    const double scale = rows ? mVerticalScale : mHorizontalScale;
    const int standard = int(double(rows ? defaultRowHeight() : defaultColumnWidth()) * scale);
    mView->eachView([rows, standard](JEXSpreadViewBase* pane) {
        setSpreadDefaultSectionSize(rows ? pane->verticalHeader() : pane->horizontalHeader(), standard);
    });
    applySpreadLineSizes(*mView, rows, first, last, scale, [this, rows](std::int64_t i) {
        return rows ? std::as_const(mSheet).row(i) : std::as_const(mSheet).column(i);
    });
    if (first <= last) {
        const SpreadRange lines = rows ? SpreadRange(first + 1, -1, last + 1, -1) : SpreadRange(-1, first + 1, -1, last + 1);
        mSheet.invalidateCellStyleCache(lines);
        mSheet.invalidateCellContentSize(lines);
    }
    mView->setUpdatesEnabled(updates);
    regSyncUpdateGeometry();
}

// --- scales and scroll bars

ScaleFactor SpreadObject::totalGeometryScale() const {
    const double s = scale();
    if (s > 0)
        return ScaleFactor(s, s);
    return FocusObject::totalGeometryScale();
}

double SpreadObject::totalFontScale() const {
    const double s = scale();
    return s > 0 ? s : FocusObject::totalFontScale();
}

void SpreadObject::onScaleChanged() {
    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    const ScaleFactor geometry = totalGeometryScale();
    mHorizontalScale = geometry.horizontal;
    mVerticalScale = geometry.vertical;
    mFontScale = totalFontScale();
    updateCellLook();
    setRowHeaderWidth(mSheet.rowHeader().width());
    setColumnHeaderHeight(mSheet.columnHeader().height());
    regSyncUpdateColumnWidth();
    regSyncUpdateRowHeight();
    regSyncUpdateGeometry();
    mView->setUpdatesEnabled(updates);
}

void SpreadObject::setFont(const QFont& font) {
    FocusObject::setFont(font);
    updateCellLook();
}

void SpreadObject::setAcceptDrop(std::int64_t flags) {
    FocusObject::setAcceptDrop(flags);
    mView->setPanesAcceptDrops(flags ? viewportDragFilter() : nullptr);
    updateCellLook();
}

void SpreadObject::setScroll(ui::constants::ScrollBarType type) {
    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    if (type <= 5) {
        FocusObject::setScroll(type);
    } else {
        storeScroll(type);
        const auto policy = [type](std::int64_t always, std::int64_t asNeeded) {
            if (type & always)
                return Qt::ScrollBarAlwaysOn;
            return (type & asNeeded) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        };
        mView->setHorizontalScrollBarPolicy(policy(2, 8));
        mView->setVerticalScrollBarPolicy(policy(4, 16));
    }
    regSyncUpdateGeometry();
    mView->setUpdatesEnabled(updates);
}

} // namespace jex::objects::spread
