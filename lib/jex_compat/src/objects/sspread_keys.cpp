// The grid's key, character and paint messages: a key the control does not keep becomes a Qt
// key event for the key handling the control object inherits, the Delete key clears the
// selection, control characters stop in the entry modes, and with ReDraw off a paint draws
// nothing.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/actor_context.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::compatible {

namespace {

constexpr std::uint32_t kSpreadKeyUnknown = Qt::Key_unknown;
// The key is the virtual-key code itself, and only with a modifier.
constexpr std::uint32_t kSpreadKeyItself = 0;

// Qt keys by virtual-key code.
const std::array<std::uint32_t, 256>& spreadKeyTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        t.fill(kSpreadKeyUnknown);
        // Keys in a row of codes from `from` on.
        const auto row = [&](int from, std::initializer_list<std::uint32_t> keys) {
            for (const std::uint32_t key : keys)
                t[std::size_t(from++)] = key;
        };
        // One key for every code from `from` to `to`, or the keys from `first` on with `step`.
        const auto span = [&](int from, int to, std::uint32_t first, bool step) {
            for (int vk = from; vk <= to; ++vk)
                t[std::size_t(vk)] = step ? first + std::uint32_t(vk - from) : first;
        };
        row(0x03, {Qt::Key_Cancel});
        row(0x08, {Qt::Key_Backspace, Qt::Key_Tab});
        row(0x0C, {Qt::Key_Clear, Qt::Key_Return});
        row(0xFE, {Qt::Key_Clear});
        row(0x10, {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Pause, Qt::Key_CapsLock});
        row(0xA0, {Qt::Key_Shift, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Alt,
                   Qt::Key_Back, Qt::Key_Forward, Qt::Key_Refresh, Qt::Key_Stop, Qt::Key_Search, Qt::Key_Favorites,
                   Qt::Key_HomePage, Qt::Key_VolumeMute, Qt::Key_VolumeDown, Qt::Key_VolumeUp, Qt::Key_MediaNext,
                   Qt::Key_MediaPrevious, Qt::Key_MediaStop, Qt::Key_MediaTogglePlayPause});
        row(0x1B, {Qt::Key_Escape});
        row(0x1F, {Qt::Key_Mode_switch, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home,
                   Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Select, Qt::Key_Printer,
                   Qt::Key_Execute, Qt::Key_Print, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Help});
        span(0x30, 0x39, kSpreadKeyItself, false);
        span(0x41, 0x5A, kSpreadKeyItself, false);
        for (const int vk : {0x92, 0x95, 0x96, 0xDE, 0xDF, 0xFF})
            t[std::size_t(vk)] = kSpreadKeyItself;
        row(0x5B, {Qt::Key_Meta, Qt::Key_Meta, Qt::Key_Menu});
        row(0x5F, {Qt::Key_Sleep});
        span(0x60, 0x69, Qt::Key_0, true);
        row(0x6A, {Qt::Key_Asterisk, Qt::Key_Plus});
        row(0x6D, {Qt::Key_Minus});
        row(0x6F, {Qt::Key_Slash});
        span(0x70, 0x87, Qt::Key_F1, true);
        row(0x90, {Qt::Key_NumLock, Qt::Key_ScrollLock});
        row(0x93, {Qt::Key_Massyo, Qt::Key_Touroku});
        span(0xB4, 0xB7, Qt::Key_LaunchMail, true);
        row(0xBA, {Qt::Key_Colon, Qt::Key_Semicolon, Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Slash,
                   Qt::Key_At});
        row(0xDB, {Qt::Key_BracketLeft, Qt::Key_Backslash, Qt::Key_BracketRight});
        row(0xFA, {Qt::Key_Play, Qt::Key_Zoom});
        return t;
    }();
    return table;
}

// The character a virtual key types without modifiers, 0 for none.
char16_t spreadKeyCharacter(std::uint64_t vk) {
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || vk == 0x20)
        return char16_t(vk);
    if (vk >= 0x60 && vk <= 0x69)
        return char16_t(u'0' + (vk - 0x60));
    static const std::pair<std::uint64_t, char16_t> keys[] = {
        {0x6A, u'*'}, {0x6B, u'+'}, {0x6C, u','}, {0x6D, u'-'}, {0x6E, u'.'}, {0x6F, u'/'}, {0xBA, u':'},
        {0xBB, u';'}, {0xBC, u','}, {0xBD, u'-'}, {0xBE, u'.'}, {0xBF, u'/'}, {0xC0, u'@'}, {0xDB, u'['},
        {0xDC, u'\\'}, {0xDD, u']'}, {0xDE, u'^'}, {0xE2, u'\\'}, {0x08, u'\b'}, {0x09, u'\t'}, {0x0D, u'\r'},
        {0x1B, 0x1B}};
    for (const auto& [key, ch] : keys)
        if (key == vk)
            return ch;
    return 0;
}

// The vendor's options the key filter reads.
constexpr std::int16_t kSpreadProcessTab = 18;
constexpr std::int16_t kSpreadAutoClipboard = 25;

} // namespace

bool SSpreadBaseObject::filterKeydownEvent(std::uint64_t key, std::int64_t, bool shift, bool ctrl, bool alt) {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    // Keys that move or end editing.
    if (key == 13 || key == 27 || (key >= 32 && key <= 40))
        return true;
    if (key == 9 && l->SSGetBool(w, kSpreadProcessTab))
        return true;
    bool typing = true;
    if (l->SSGetBool(w, kSpreadAutoClipboard)) {
        if (ctrl) {
            if (key == 45 || key == 67 || key == 86 || key == 88)
                return true;
            typing = false;
        } else if (shift && (key == 45 || key == 46)) {
            return true;
        }
    } else if (ctrl) {
        typing = false;
    }
    const std::uint16_t mode = std::uint16_t(l->SSGetOperationMode(w));
    if (typing && !alt && mode != 1 && !(mode >= 3 && mode <= 5)) {
        // The input method's key stands for the key of its scan code, which our grid never
        // sends: it types nothing here.
        const std::uint64_t k = key == 229 ? 0 : key;
        if (std::uint16_t(spreadKeyCharacter(k)) >= 32)
            return true;
    }
    return mProcessDelete != 0 && key == 46 && !shift && !ctrl && !alt;
}

void SSpreadBaseObject::deleteSelection() {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    // Nor where the user does not edit: the read and row-selection modes.
    const std::uint16_t mode = operationMode();
    if (l->SSGetEditMode(w) || (mode != 0 && mode != 2))
        return;
    std::int16_t count = 0;
    if (SS_SELBLOCK* list = l->SSGetMultiSelBlocks(w, &count)) {
        const std::unique_ptr<SS_SELBLOCK, void (*)(void*)> owned(list, l->SSFree);
        const std::vector<SS_SELBLOCK> blocks(list, list + std::max<std::int16_t>(count, 0));
        // Past the data's last column and row no cell holds anything to delete: the walk stops
        // there, so that whole lines of a large sheet are walked no further than their data.
        std::int32_t dataCols = 0, dataRows = 0;
        l->SSGetDataCnt(w, &dataCols, &dataRows);
        // The cells that hold data, each once, by columns then rows: only they change. A locked
        // cell anywhere stops the whole deletion.
        std::vector<std::pair<std::int32_t, std::int32_t>> held;
        for (const SS_SELBLOCK& b : blocks) {
            const bool allCols = b.col == -1 || b.col2 == -1, allRows = b.row == -1 || b.row2 == -1;
            const std::int32_t c2 = std::min(allCols ? dataCols : std::max(b.col, b.col2), dataCols);
            const std::int32_t r2 = std::min(allRows ? dataRows : std::max(b.row, b.row2), dataRows);
            for (std::int32_t c = allCols ? 1 : std::max(1, std::min(b.col, b.col2)); c <= c2; ++c)
                for (std::int32_t r = allRows ? 1 : std::max(1, std::min(b.row, b.row2)); r <= r2; ++r) {
                    if (l->SSGetLock(w, c, r)) {
                        raise(2036, u"EditError", {{u"Col", c}, {u"Row", r}, {u"EditError", 1}});
                        return;
                    }
                    if (l->SSGetData(w, c, r, nullptr) > 0)
                        held.emplace_back(c, r);
                }
        }
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (const SS_SELBLOCK& b : blocks) {
            l->SSClearDataRange(w, b.col, b.row, b.col2, b.row2);
            if (mProcessDelete == 2)
                l->SSSetFormulaRange(w, b.col, b.row, b.col2, b.row2, u"", 1);
        }
        // A deletion by the user changes every cell it empties, as typing does.
        for (const auto& [c, r] : held)
            raise(11, u"Change", {{u"Col", c}, {u"Row", r}});
        return;
    }
    std::int32_t col = 0, row = 0;
    if (!l->SSGetActiveCell(w, &col, &row))
        return;
    if (l->SSGetLock(w, col, row)) {
        raise(2036, u"EditError", {{u"Col", col}, {u"Row", row}, {u"EditError", 1}});
        return;
    }
    const bool held = l->SSGetData(w, col, row, nullptr) > 0;
    l->SSClearData(w, col, row);
    if (mProcessDelete == 2)
        l->SSSetFormula(w, col, row, u"", 1);
    if (held)
        raise(11, u"Change", {{u"Col", col}, {u"Row", row}});
}

bool SSpreadBaseObject::onKey(bool press, std::uint64_t wParam, std::int64_t lParam) {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers() &
                                       (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    std::uint32_t key = wParam > 255 ? kSpreadKeyUnknown : spreadKeyTable()[std::size_t(wParam)];
    if (press) {
        const auto* root = dynamic_cast<const ui::RootObject*>(context().rootObject().get());
        const bool altFirst = root && root->keyPriority() == 1;
        const auto alt = [&] { return performAltKey(std::int64_t(key), mods); };
        // With ProcessTab the grid takes Tab and Shift+Tab to move between its cells.
        const bool gridTab = key == Qt::Key_Tab && lib()->SSGetBool(window(), kSpreadProcessTab);
        const auto tab = [&] { return !gridTab && performTabKey(std::int64_t(key), mods); };
        if (altFirst ? (alt() || tab()) : (tab() || alt()))
            return true;
    }
    if (filterKeydownEvent(wParam, lParam, mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                           mods & Qt::AltModifier)) {
        if (key == Qt::Key_Delete && mods == Qt::NoModifier)
            deleteSelection();
        return false;
    }
    if (key == kSpreadKeyUnknown)
        return false;
    if (key == kSpreadKeyItself) {
        if (mods == Qt::NoModifier)
            return false;
        key = std::uint32_t(wParam);
    }
    if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, int(key), mods, QString(), false, 1);
    return press ? performOnKeyDown(&event, std::int64_t(key), mods) : performOnKeyUp(&event, std::int64_t(key), mods);
}

bool SSpreadBaseObject::onChar(std::uint64_t wParam) {
    const std::uint16_t mode = std::uint16_t(lib()->SSGetOperationMode(window()));
    // Control characters stop here in the entry modes.
    return (wParam < 0x20 || wParam == 0x7F) && (mode == 0 || mode == 2);
}

bool SSpreadBaseObject::onPaint() {
    if (lib()->SSGetBool(window(), SS_BOOL_REDRAW))
        return false;
    // The default handling validates what was to be painted, so the grid paints nothing.
    return lib()->SSDefWindowProc(window(), SS_WM_PAINT, 0, 0) != 0;
}

} // namespace jex::objects::compatible
