// The spreadsheet control's repaints of header strips, header cells and rows, and the cell-tag
// index that the grid's tag messages keep and the line methods shift.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

namespace {

// The grid's index of its header column or row in cell rectangles.
constexpr std::int32_t kSpreadHeader = -32767;

} // namespace

bool SSpreadBaseObject::enhanced() const {
    return lib()->SSGetAppearanceStyle(window()) == 2;
}

bool SSpreadBaseObject::classic() const {
    return lib()->SSGetAppearanceStyle(window()) == 0;
}

bool SSpreadBaseObject::tinted() const {
    return lib()->SSGetBackColorStyle(window()) != 0;
}

std::uint16_t SSpreadBaseObject::operationMode() const {
    return std::uint16_t(lib()->SSGetOperationMode(window()));
}

void SSpreadBaseObject::invalidate(SS_RECT rect, int right, int bottom) const {
    rect.right += right;
    rect.bottom += bottom;
    lib()->SSInvalidateRect(window(), &rect, 0);
}

void SSpreadBaseObject::redrawAllHeader() const {
    SS_RECT client{}, corner{};
    lib()->SSGetClientRect(window(), &client);
    lib()->SSGetCellRect(window(), kSpreadHeader, kSpreadHeader, &corner);
    invalidate({client.left, corner.top, client.right, corner.bottom}, 1, 1);
    invalidate({corner.left, client.top, corner.right, client.bottom}, 1, 1);
}

void SSpreadBaseObject::redrawHeader(std::int32_t col, std::int32_t row, std::int32_t otherCol,
                                     std::int32_t otherRow) const {
    SS_RECT r{};
    if (col != otherCol && col >= lib()->SSGetRowHeaderCols(window())) {
        lib()->SSGetCellRect(window(), col, kSpreadHeader, &r);
        invalidate(r, 1, 1);
    }
    if (row != otherRow && row >= lib()->SSGetColHeaderRows(window())) {
        lib()->SSGetCellRect(window(), kSpreadHeader, row, &r);
        invalidate(r, 1, 1);
    }
}

void SSpreadBaseObject::redrawRow(std::int32_t row) const {
    SS_RECT r{}, client{};
    if (!lib()->SSGetCellRect(window(), lib()->SSGetRowHeaderCols(window()), row, &r))
        return;
    lib()->SSGetClientRect(window(), &client);
    r.right = client.right;
    invalidate(r, 0, 0);
}

void SSpreadBaseObject::redrawHeaderStrip(bool column, std::int64_t lParam) const {
    const auto* line = reinterpret_cast<const std::int32_t*>(static_cast<std::intptr_t>(lParam));
    SS_RECT r{}, client{};
    if (!line || classic() || !lib()->SSGetCellRect(window(), column ? *line : -1, column ? -1 : *line, &r))
        return;
    lib()->SSGetClientRect(window(), &client);
    if (column) {
        r.top = client.top;
        r.bottom = client.bottom;
        invalidate(r, 1, 0);
    } else {
        r.left = client.left;
        r.right = client.right;
        invalidate(r, 0, 1);
    }
}

void SSpreadBaseObject::redrawHiddenLine(bool column, std::int32_t first, std::int32_t last) const {
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    if (classic() || operationMode() < 2 || first != last)
        return;
    // A line resized to nothing just before the active one hides the lines between.
    std::int32_t size = -1;
    if (!(column ? l->SSGetColWidthInPixels(w, first, &size) : l->SSGetRowHeightInPixels(w, first, &size)) || size != 0)
        return;
    std::int32_t col = 0, row = 0;
    if (!l->SSGetActiveCell(w, &col, &row))
        return;
    std::int32_t at = (column ? col : row) - 1;
    while (at >= 0 && (column ? l->SSIsColHidden(w, at) : l->SSIsRowHidden(w, at)))
        --at;
    if (at == first)
        l->SSInvalidateRect(w, nullptr, 0);
}

// --- the input method follows the cell ---

void SSpreadBaseObject::setImeStatus(bool open) const {
    // The frame takes the keys for the grid: its input-method switch is the grid's.
    if (mWidget && mWidget->testAttribute(Qt::WA_InputMethodEnabled) != open)
        mWidget->setAttribute(Qt::WA_InputMethodEnabled, open);
}

void SSpreadBaseObject::checkEditCharSetIme(std::optional<std::pair<std::int32_t, std::int32_t>> left,
                                            std::optional<std::pair<std::int32_t, std::int32_t>> entered) const {
    // An edit cell of the wide character sets 5 and 6 takes its text through the input method.
    const auto wide = [this](const std::pair<std::int32_t, std::int32_t>& cell, bool& read) {
        SS_CELLTYPE record{};
        read = lib()->SSGetCellType(window(), cell.first, cell.second, &record) != 0;
        return read && record.type == SS_TYPE_EDIT_CODE && (record.edit.charSet == 5 || record.edit.charSet == 6);
    };
    bool read = true;
    const bool leftWide = left && wide(*left, read);
    if (!read)
        return;
    if (entered) {
        const bool enteredWide = wide(*entered, read);
        if (!read)
            return;
        if (enteredWide) {
            setImeStatus(true);
            return;
        }
    }
    if (leftWide && mWidget && mWidget->hasFocus())
        setImeStatus(false);
}

// --- the cell-tag index ---

void SSpreadBaseObject::recordCellTag(std::int64_t lParam) {
    const auto* cell = reinterpret_cast<const std::int32_t*>(static_cast<std::intptr_t>(lParam));
    if (!cell)
        return;
    const std::int16_t length = lib()->SSGetCellTag(window(), cell[0], cell[1], nullptr);
    if (length <= 0)
        return;
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (lib()->SSGetCellTag(window(), cell[0], cell[1], buffer.data()) != length)
        return;
    mCellTags.insert(QString::fromUtf16(buffer.data(), length), {cell[0], cell[1]});
}

void SSpreadBaseObject::dropCellTag(std::int64_t lParam) {
    if (const auto* text = reinterpret_cast<const char16_t*>(static_cast<std::intptr_t>(lParam)))
        mCellTags.remove(QString::fromUtf16(text));
}

void SSpreadBaseObject::shiftCellTags(bool rows, std::int32_t first, std::int32_t by) {
    for (auto it = mCellTags.begin(); it != mCellTags.end(); ++it) {
        std::int32_t& line = rows ? it->second : it->first;
        if (line >= first)
            line += by;
    }
}

Variant SSpreadBaseObject::fncFindCellTag(std::vector<Variant>&& args) {
    const auto found = mCellTags.constFind(args[0].toString().q_str());
    // No cell has the tag: nothing.
    if (found == mCellTags.constEnd())
        return Variant(Primitive::Null());
    return record({{u"Col", found->first}, {u"Row", found->second}});
}

} // namespace jex::objects::compatible
