// The grid's messages to the previous generation's events: notifications, the leave
// notification with its posted follow-up, column and row moves completed after the mouse
// release, and the mouse buttons.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/event_object.h>
#include <jex_compat/widgets/qspread_com.h>

#include "widgets/spread_library.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/actor_context.h>

#include <QGuiApplication>

#include <array>
#include <optional>

namespace jex::objects::compatible {

namespace {

// The leave-row notification, and the posted follow-ups of the leave notifications.
constexpr std::uint32_t kSpreadLeaveRow = 1292;
constexpr std::uint32_t kSpreadAfterLeaveCell = 1536;
constexpr std::uint32_t kSpreadAfterLeaveRow = 1537;

// The record a notification points to, read only within the size it states.
struct SpreadRecord {
    const SS_NOTIFY* notify;
    std::optional<std::int32_t> at(std::size_t offset) const {
        if (!notify || offset % 4 != 0 || offset + 4 > notify->size || offset + 4 > sizeof(notify->values))
            return std::nullopt;
        return notify->values[offset / 4];
    }
    // Every one of the offsets, or nothing when one lies outside the record.
    template <std::size_t N>
    std::optional<std::array<double, N>> all(const std::size_t (&offsets)[N]) const {
        std::array<double, N> values{};
        for (std::size_t i = 0; i < N; ++i) {
            const std::optional<std::int32_t> v = at(offsets[i]);
            if (!v)
                return std::nullopt;
            values[i] = *v;
        }
        return values;
    }
};

SpreadRecord spreadRecordOf(std::int64_t lParam) {
    return {reinterpret_cast<const SS_NOTIFY*>(static_cast<std::intptr_t>(lParam))};
}

// Where a notification's value comes from.
enum class SpreadSource { At, At16, AtU16, Constant, LParam32, LParam64 };

struct SpreadValue {
    const char16_t* name;
    SpreadSource source;
    std::int32_t offset; // the byte offset, or the constant
};

// The notifications that only raise their event with the values of their record.
struct SpreadNotification {
    std::uint32_t message;
    std::int64_t number;
    const char16_t* event;
    std::vector<SpreadValue> values;
};

SpreadValue at(const char16_t* name, std::int32_t offset) {
    return {name, SpreadSource::At, offset};
}

const std::vector<SpreadNotification>& spreadNotifications() {
    using Src = SpreadSource;
    static const std::vector<SpreadNotification> table = {
        {1282, 2038, u"EditModeOn", {at(u"Col", 0), at(u"Row", 4)}},
        {1283, 2037, u"EditModeOff", {at(u"Col", 0), at(u"Row", 4), at(u"ChangeMade", 8)}},
        {1284, 2036, u"EditError", {at(u"Col", 0), at(u"Row", 4), {u"EditError", Src::Constant, 1}}},
        {1285, 2036, u"EditError",
         {{u"Col", Src::Constant, -1}, {u"Row", Src::LParam32, 0}, {u"EditError", Src::Constant, 3}}},
        {1286, 2036, u"EditError",
         {{u"Col", Src::LParam32, 0}, {u"Row", Src::Constant, -1}, {u"EditError", Src::Constant, 2}}},
        {1287, 2036, u"EditError", {at(u"Col", 0), at(u"Row", 4), {u"EditError", Src::Constant, 4}}},
        {SS_MSG_CHANGE, 11, u"Change", {at(u"Col", 0), at(u"Row", 4)}},
        {1294, 2039, u"EnterRow", {at(u"Row", 0), at(u"RowIsLast", 4)}},
        {1295, 2030, u"ColWidthChange", {at(u"Col1", 0), at(u"Col2", 4)}},
        {1296, 2043, u"RowHeightChange", {at(u"Row1", 0), at(u"Row2", 4)}},
        {1299, 2034, u"DragDropBlock",
         {at(u"Col", 0), at(u"Row", 4), at(u"Col2", 8), at(u"Row2", 12), at(u"NewCol", 16), at(u"NewRow", 20),
          at(u"NewCol2", 24), at(u"NewRow2", 28), at(u"Overwrite", 32), at(u"Action", 36)}},
        {1303, 2033, u"ComboSelChange", {at(u"Col", 0), at(u"Row", 4)}},
        {1304, 2032, u"ComboDropDown", {at(u"Col", 0), at(u"Row", 4)}},
        {1305, 2031, u"ComboCloseUp", {at(u"Col", 0), at(u"Row", 4), {u"SelChange", Src::At16, 8}}},
        {1313, 2035, u"EditChange", {at(u"Col", 0), at(u"Row", 4)}},
        {1314, 2025, u"BeforeUserSort", {at(u"Col", 0), at(u"State", 4)}},
        {1315, 2049, u"AfterUserSort", {{u"Col", Src::LParam64, 0}}},
        {1320, 2023, u"BeforeEditMode", {at(u"Col", 0), at(u"Row", 4), {u"UserAction", Src::AtU16, 8}}},
        {1332, 2029, u"CircularFormula", {at(u"Col", 4), at(u"Row", 8)}},
    };
    return table;
}

// The values of a left row, in the order its two events carry them.
const std::vector<SpreadValue>& spreadLeaveRowValues() {
    static const std::vector<SpreadValue> values = {at(u"Row", 0),     at(u"RowWasLast", 24),       at(u"RowChanged", 12),
                                                    at(u"AllCellsHaveData", 20), at(u"NewRow", 4), at(u"NewRowIsLast", 16)};
    return values;
}

// The values as the record and lParam give them; nothing when a value lies outside the record.
std::optional<std::vector<std::pair<const char16_t*, double>>> spreadValuesOf(const std::vector<SpreadValue>& values,
                                                                              std::int64_t lParam) {
    const SpreadRecord record = spreadRecordOf(lParam);
    std::vector<std::pair<const char16_t*, double>> out;
    for (const SpreadValue& v : values) {
        double value = 0;
        switch (v.source) {
        case SpreadSource::Constant:
            value = v.offset;
            break;
        case SpreadSource::LParam32:
            value = std::int32_t(lParam & 0xFFFFFFFF);
            break;
        case SpreadSource::LParam64:
            value = double(lParam);
            break;
        default: {
            const std::optional<std::int32_t> word = record.at(std::size_t(v.offset));
            if (!word)
                return std::nullopt;
            value = v.source == SpreadSource::At16    ? double(std::int16_t(*word & 0xFFFF))
                    : v.source == SpreadSource::AtU16 ? double(std::uint16_t(*word & 0xFFFF))
                                                      : double(*word);
        }
        }
        out.emplace_back(v.name, value);
    }
    return out;
}

} // namespace

void SSpreadBaseObject::raise(std::int64_t number, const char16_t* eventName,
                              const std::vector<std::pair<const char16_t*, double>>& values) {
    std::vector<Variant> args;
    args.emplace_back(Primitive::Integer(number));
    args.emplace_back(Primitive::String(string_t(eventName)));
    const Reference::Local<IJEXObject> event = context().classManager().get(EventObject::spec().name())
                                                   .instantiation(std::move(args), symbol_t(), symbol_t(), false);
    auto* compat = dynamic_cast<EventObject*>(event.get());
    if (!compat)
        return;
    compat->updateEventFrom(Reference::Local<IJEXObject>(handleId()));
    for (const auto& [valueName, value] : values)
        compat->appendChild(context().makeNumberObject(value), symbol_t(string_t(valueName)), Handle::Id());
    IJEXObject::issueEvent(event, EventModel::Post);
}

void SSpreadBaseObject::raiseMouse(std::int64_t number, const char16_t* eventName, std::uint64_t, std::int64_t lParam) {
    const int x = int(lParam & 0xFFFF), y = int((lParam >> 16) & 0xFFFF);
    std::int32_t col = -1, row = -1;
    if (!lib()->SSGetCellFromPixel(window(), &col, &row, x, y))
        col = row = -1;
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    raise(number, eventName,
          {{u"ShiftKey", mods & Qt::ShiftModifier ? 1 : 0},
           {u"CtrlKey", mods & Qt::ControlModifier ? 1 : 0},
           {u"AltKey", mods & Qt::AltModifier ? 1 : 0},
           {u"xPos", x},
           {u"yPos", y},
           {u"Col", col},
           {u"Row", row}});
}

bool SSpreadBaseObject::onMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, std::int64_t&) {
    if (!lib())
        return false;
    switch (message) {
    case SS_WM_KEYDOWN:
    case SS_WM_KEYUP:
        return onKey(message == SS_WM_KEYDOWN, wParam, lParam);
    case SS_WM_CHAR:
        return onChar(wParam);
    case SS_WM_PAINT:
        return onPaint();
    case SS_WM_SETCURSOR:
        return onSetCursor();
    case SS_WM_LBUTTONDOWN:
        raiseMouse(22, u"Clicked", wParam, lParam);
        if (enhanced() && tinted() && operationMode() == 1)
            redrawAllHeader();
        return false;
    case SS_WM_LBUTTONUP:
        // Moves announced during this release are reported after it.
        mColMove = mRowMove = PendingMove();
        raiseMouse(49, u"LButtonUp", wParam, lParam);
        return false;
    case SS_WM_LBUTTONDBLCLK:
        raiseMouse(36, u"DoubleClicked", wParam, lParam);
        return false;
    case SS_WM_RBUTTONDOWN:
        raiseMouse(35, u"RClicked", wParam, lParam);
        return false;
    case SS_WM_RBUTTONUP:
        raiseMouse(48, u"RButtonUp", wParam, lParam);
        return false;
    case SS_WM_RBUTTONDBLCLK:
        raiseMouse(2042, u"RDoubleClicked", wParam, lParam);
        return false;
    case SS_WM_COMMAND:
        onCommand(std::uint32_t((wParam >> 16) & 0xFFFF));
        return false;
    case SS_MSG_COLHEADERSTRIP:
    case SS_MSG_ROWHEADERSTRIP:
        redrawHeaderStrip(message == SS_MSG_COLHEADERSTRIP, lParam);
        return false;
    case SS_MSG_CELLTAGSET:
        recordCellTag(lParam);
        return false;
    case SS_MSG_CELLTAGREMOVED:
        dropCellTag(lParam);
        return false;
    case SS_MSG_EDITMODEOFF:
        // The row header of the row left shows the edit's end.
        if (const auto row = spreadRecordOf(lParam).at(4); row && operationMode() == 2 && enhanced()) {
            const std::int16_t back = lib()->SSGetBackColorStyle(window());
            SS_RECT r{};
            if ((back == 1 || back == 2) && lib()->SSGetCellRect(window(), -32767, *row, &r))
                invalidate(r, 1, 1);
        }
        break;
    case kSpreadLeaveRow:
    case kSpreadAfterLeaveRow: {
        const auto values = spreadValuesOf(spreadLeaveRowValues(), lParam);
        if (!values)
            return false;
        if (message == kSpreadAfterLeaveRow) {
            const SpreadRecord record = spreadRecordOf(lParam);
            if (!classic())
                redrawRowMovedOnto(*record.at(0), *record.at(4));
            raise(2051, u"AfterLeaveRow", *values);
            return false;
        }
        raise(2041, u"LeaveRow", *values);
        SS_NOTIFY copy{32, {}};
        std::copy(spreadRecordOf(lParam).notify->values, spreadRecordOf(lParam).notify->values + 8, copy.values);
        lib()->SSPostNotify(window(), kSpreadAfterLeaveRow, wParam, &copy);
        if (enhanced() && tinted() && operationMode() == 2)
            redrawHeader(0, copy.values[0], 0, copy.values[1]);
        return false;
    }
    case SS_MSG_LEAVECELL: {
        const SpreadRecord record = spreadRecordOf(lParam);
        const auto v = record.all({0, 4, 8, 12});
        if (!v)
            return false;
        const double newCol = (*v)[2], newRow = (*v)[3];
        const std::int32_t headerCols = lib()->SSGetRowHeaderCols(window());
        const std::int32_t headerRows = lib()->SSGetColHeaderRows(window());
        // A move into a header is withheld from the grid.
        if ((newCol >= 0 && newCol < headerCols) || (newRow >= 0 && newRow < headerRows))
            return true;
        checkEditCharSetIme(std::make_pair(std::int32_t((*v)[0]), std::int32_t((*v)[1])),
                            std::make_pair(std::int32_t(newCol), std::int32_t(newRow)));
        raise(2040, u"LeaveCell", {{u"Col", (*v)[0]}, {u"Row", (*v)[1]}, {u"NewCol", newCol}, {u"NewRow", newRow}});
        SS_NOTIFY copy{16, {}};
        std::copy(record.notify->values, record.notify->values + 4, copy.values);
        lib()->SSPostNotify(window(), kSpreadAfterLeaveCell, wParam, &copy);
        if (enhanced() && tinted())
            redrawHeader(copy.values[0], copy.values[1], copy.values[2], copy.values[3]);
        return false;
    }
    case kSpreadAfterLeaveCell:
        if (const auto v = spreadRecordOf(lParam).all({0, 4, 8, 12})) {
            if (!classic() && operationMode() == 3)
                redrawRowMovedOnto(std::int32_t((*v)[1]), std::int32_t((*v)[3]));
            raise(2050, u"AfterLeaveCell",
                  {{u"Col", (*v)[0]}, {u"Row", (*v)[1]}, {u"NewCol", (*v)[2]}, {u"NewRow", (*v)[3]}});
        }
        return false;
    case SS_MSG_COLMOVE:
    case SS_MSG_ROWMOVE: {
        const auto v = spreadRecordOf(lParam).all({0, 8});
        if (!v)
            return false;
        const bool col = message == SS_MSG_COLMOVE;
        if (col)
            raise(2022, u"BeforeColMove", {{u"Col", (*v)[0]}, {u"ColDest", (*v)[1]}});
        else
            raise(2024, u"BeforeRowMove", {{u"Row", (*v)[0]}, {u"RowDest", (*v)[1]}});
        (col ? mColMove : mRowMove) = PendingMove{std::int32_t((*v)[0]), std::int32_t((*v)[1]), 1};
        return false;
    }
    default:
        break;
    }
    for (const SpreadNotification& n : spreadNotifications())
        if (n.message == message) {
            const auto values = spreadValuesOf(n.values, lParam);
            if (!values)
                break;
            raise(n.number, n.event, *values);
            // A width or height change may have hidden the lines before the active cell.
            if (message == 1295 || message == 1296)
                redrawHiddenLine(message == 1295, std::int32_t((*values)[0].second), std::int32_t((*values)[1].second));
            break;
        }
    return false;
}

void SSpreadBaseObject::redrawRowMovedOnto(std::int32_t row, std::int32_t newRow) const {
    std::int32_t leftCol = 0, topRow = 0, col = 0, activeRow = 0;
    if (lib()->SSGetTopLeftCell(window(), &leftCol, &topRow) && lib()->SSGetActiveCell(window(), &col, &activeRow) &&
        topRow == activeRow && row + 1 == newRow)
        redrawRow(activeRow);
}

void SSpreadBaseObject::onCommand(std::uint32_t code) {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    std::int32_t col = 0, row = 0;
    const auto active = [&] { return l->SSGetActiveCell(w, &col, &row) != 0; };
    switch (code) {
    case 51: {
        // The grid got the focus.
        const bool selected = getSelectionCount() != 0;
        if (selected)
            l->SSInvalidateRect(w, nullptr, 0);
        else if (enhanced())
            redrawAllHeader();
        if (active())
            checkEditCharSetIme(std::nullopt, std::make_pair(col, row));
        if (mWidget)
            mWidget->setFocus(Qt::OtherFocusReason);
        return;
    }
    case 52:
        if (active())
            checkEditCharSetIme(std::make_pair(col, row), std::nullopt);
        if (enhanced()) {
            if (tinted())
                redrawAllHeader();
        } else if (classic()) {
            return;
        }
        if ((operationMode() == 2 || operationMode() == 3) && active())
            redrawRow(row);
        return;
    case 53:
    case 68:
        if (active())
            raise(2036, u"EditError", {{u"Col", col}, {u"Row", row}, {u"EditError", code == 53 ? 5 : 9}});
        return;
    case 54:
    case 55: {
        std::int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        const bool block = l->SSGetSelectBlock(w, &c1, &r1, &c2, &r2) != 0;
        if (code == 54) {
            if (!block)
                return;
            raise(2026, u"BlockSelected", {{u"BlockCol", c1}, {u"BlockRow", r1}, {u"BlockCol2", c2}, {u"BlockRow2", r2}});
            if (enhanced() && tinted())
                redrawAllHeader();
            return;
        }
        if (!active())
            return;
        // The corner across from the active cell when that is a corner, else the active cell.
        std::int32_t curCol = col, curRow = row;
        if (c1 == col && r1 == row)
            curCol = c2, curRow = r2;
        else if (c1 == col && r2 == row)
            curCol = c2, curRow = r1;
        else if (c2 == col && r1 == row)
            curCol = c1, curRow = r2;
        else if (c2 == col && r2 == row)
            curCol = c1, curRow = r1;
        raise(2044, u"SelChange",
              {{u"BlockCol", c1}, {u"BlockRow", r1}, {u"BlockCol2", c2}, {u"BlockRow2", r2}, {u"CurCol", curCol},
               {u"CurRow", curRow}});
        return;
    }
    case 56:
        if (active())
            raise(2046, u"UserFormulaEntered", {{u"Col", col}, {u"Row", row}});
        return;
    case SS_CMD_ADVANCENEXT:
    case SS_CMD_ADVANCEPREV:
        raise(2021, u"Advance", {{u"AdvanceNext", code == SS_CMD_ADVANCENEXT ? 1 : 0}});
        return;
    case 59:
    case 60:
        if (active())
            raise(2027, u"ButtonClicked", {{u"Col", col}, {u"Row", row}, {u"ButtonDown", code == 59 ? 1 : 0}});
        return;
    case 61:
    case 62:
    case 63: {
        std::int32_t left = 0, top = 0, oldLeft = 0, oldTop = 0;
        if (l->SSGetTopLeftCell(w, &left, &top)) {
            l->SSGetTopLeftPrev(w, &oldLeft, &oldTop);
            raise(2045, u"TopLeftChange", {{u"OldLeft", oldLeft}, {u"OldTop", oldTop}, {u"NewLeft", left}, {u"NewTop", top}});
        }
        return;
    }
    case 64:
        if (enhanced() && tinted())
            redrawAllHeader();
        return;
    default:
        return;
    }
}

void SSpreadBaseObject::onMessageAfter(std::uint32_t message, std::uint64_t, std::int64_t) {
    if (message != SS_WM_LBUTTONUP)
        return;
    if (mColMove.pending)
        raise(2047, u"AfterColMove", {{u"Col", double(mColMove.from)}, {u"ColDest", double(mColMove.to)}});
    if (mRowMove.pending)
        raise(2048, u"AfterRowMove", {{u"Row", double(mRowMove.from)}, {u"RowDest", double(mRowMove.to)}});
}

} // namespace jex::objects::compatible
