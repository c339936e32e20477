// The spreadsheet control's indexed sizes and sort settings: column widths and row heights, the
// sizes that fit the longest texts, the sort indicators and the stored sort keys.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

namespace {

using SizeGetter = int (*)(SS_HWND, std::int32_t, double*);

// A size read through the library in twips as logical pixels; a refusal (or no window left)
// raises the read error naming the line as Col or Row.
std::int64_t readLineSize(const SSpreadBaseObject& s, const SpreadLibrary* l, SS_HWND w, SizeGetter get,
                                 const char16_t* property, bool rows, std::int64_t index, std::int32_t line) {
    double twips = 0;
    if (!l || !get(w, line, &twips)) {
        const auto given = std::int32_t(index);
        s.exception_getprop(property, rows ? SSpreadBaseObject::make_message({}, given)
                                           : SSpreadBaseObject::make_message(given, {}));
    }
    return SSpreadBaseObject::twipsToLp(twips);
}

} // namespace

std::int64_t SSpreadBaseObject::getColWidth(std::int64_t index) {
    const SpreadLibrary* l = lib();
    return readLineSize(*this, l, window(), l ? l->SSGetColWidth : nullptr, u"ColWidth", false, index,
                        index == -2 ? mCol : std::int32_t(index));
}

void SSpreadBaseObject::setColWidth(std::int64_t index, std::int64_t value) {
    if (const SpreadLibrary* l = lib())
        l->SSSetColWidth(window(), index == -2 ? mCol : std::int32_t(index), lpToTwips(value));
}

std::int64_t SSpreadBaseObject::getRowHeight(std::int64_t index) {
    const SpreadLibrary* l = lib();
    return readLineSize(*this, l, window(), l ? l->SSGetRowHeight : nullptr, u"RowHeight", true, index,
                        index == -2 ? mRow : std::int32_t(index));
}

void SSpreadBaseObject::setRowHeight(std::int64_t index, std::int64_t value) {
    if (const SpreadLibrary* l = lib())
        l->SSSetRowHeight(window(), index == -2 ? mRow : std::int32_t(index), lpToTwips(value));
}

std::int64_t SSpreadBaseObject::getMaxTextColWidth(std::int64_t index) {
    const SpreadLibrary* l = lib();
    return readLineSize(*this, l, window(), l ? l->SSGetMaxTextColWidth : nullptr, u"MaxTextColWidth", false, index,
                        std::int32_t(index));
}

void SSpreadBaseObject::setMaxTextColWidth(std::int64_t, std::int64_t) {
    exception_readonlyprop(u"MaxTextColWidth");
}

std::int64_t SSpreadBaseObject::getMaxTextRowHeight(std::int64_t index) {
    const SpreadLibrary* l = lib();
    return readLineSize(*this, l, window(), l ? l->SSGetMaxTextRowHeight : nullptr, u"MaxTextRowHeight", true,
                        index, std::int32_t(index));
}

void SSpreadBaseObject::setMaxTextRowHeight(std::int64_t, std::int64_t) {
    exception_readonlyprop(u"MaxTextRowHeight");
}

std::int64_t SSpreadBaseObject::getColUserSortIndicator(std::int64_t index) {
    const SpreadLibrary* l = lib();
    return l ? l->SSGetColUserSortIndicator(window(), std::int32_t(index)) : 0;
}

void SSpreadBaseObject::setColUserSortIndicator(std::int64_t index, std::int64_t value) {
    if (const SpreadLibrary* l = lib())
        l->SSSetColUserSortIndicator(window(), std::int32_t(index), std::int16_t(value));
}

std::size_t SSpreadBaseObject::sortKeyIndex(const char16_t* property, std::int64_t index) const {
    if (index < 0 || index >= std::int64_t(kSortKeys))
        exception_propindex(property, std::int32_t(index));
    return std::size_t(index);
}

std::int32_t SSpreadBaseObject::getSortKey(std::int64_t index) const {
    return mSortKeys[sortKeyIndex(u"SortKey", index)];
}

void SSpreadBaseObject::setSortKey(std::int64_t index, std::int32_t value) {
    mSortKeys[sortKeyIndex(u"SortKey", index)] = value;
}

std::int64_t SSpreadBaseObject::getSortKeyOrder(std::int64_t index) const {
    return mSortKeyOrders[sortKeyIndex(u"SortKeyOrder", index)];
}

void SSpreadBaseObject::setSortKeyOrder(std::int64_t index, std::int64_t value) {
    mSortKeyOrders[sortKeyIndex(u"SortKeyOrder", index)] = std::uint16_t(value);
}

} // namespace jex::objects::compatible
