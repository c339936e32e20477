// The grid's messages to the previous generation's events: notifications, the leave
// notification with its posted follow-up, column and row moves completed after the mouse
// release, and the mouse buttons.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/event_object.h>
#include <jex_compat/widgets/qspread_com.h>

#include "widgets/spread_library.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_manager.h>

#include <QGuiApplication>

#include <array>
#include <optional>

namespace jex::objects::compatible {

namespace {

// The posted follow-up of a leave notification.
constexpr std::uint32_t kSpreadAfterLeaveCell = 1536;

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

} // namespace

void SSpreadBaseObject::raise(std::int64_t number, const char16_t* eventName,
                              std::initializer_list<std::pair<const char16_t*, double>> values) {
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
    case SS_WM_LBUTTONDOWN:
        raiseMouse(22, u"Clicked", wParam, lParam);
        return false;
    case SS_WM_LBUTTONUP:
        // Moves announced during this release are reported after it.
        mColMove = mRowMove = PendingMove();
        raiseMouse(49, u"LButtonUp", wParam, lParam);
        return false;
    case SS_WM_COMMAND: {
        const std::uint32_t code = std::uint32_t((wParam >> 16) & 0xFFFF);
        if (code == SS_CMD_ADVANCENEXT || code == SS_CMD_ADVANCEPREV)
            raise(2021, u"Advance", {{u"AdvanceNext", code == SS_CMD_ADVANCENEXT ? 1 : 0}});
        return false;
    }
    case SS_MSG_CHANGE:
        if (const auto v = spreadRecordOf(lParam).all({0, 4}))
            raise(11, u"Change", {{u"Col", (*v)[0]}, {u"Row", (*v)[1]}});
        return false;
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
        raise(2040, u"LeaveCell", {{u"Col", (*v)[0]}, {u"Row", (*v)[1]}, {u"NewCol", newCol}, {u"NewRow", newRow}});
        SS_NOTIFY copy{16, {}};
        std::copy(record.notify->values, record.notify->values + 4, copy.values);
        lib()->SSPostNotify(window(), kSpreadAfterLeaveCell, wParam, &copy);
        return false;
    }
    case kSpreadAfterLeaveCell:
        if (const auto v = spreadRecordOf(lParam).all({0, 4, 8, 12}))
            raise(2050, u"AfterLeaveCell",
                  {{u"Col", (*v)[0]}, {u"Row", (*v)[1]}, {u"NewCol", (*v)[2]}, {u"NewRow", (*v)[3]}});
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
        return false;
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
