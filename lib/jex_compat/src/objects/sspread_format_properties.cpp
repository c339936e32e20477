// The spreadsheet control's cell colours and fonts. Writers address the stored cell, or with
// BlockMode the block as stored (the library expands -1 itself); refusals are warnings.

#include <jex_compat/globals.h>
#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace jex::objects::compatible {

namespace {

// A colour the library leaves as it is.
constexpr SS_COLORREF kKeepColor = 0x8000FFFF;
constexpr std::uint8_t kDefaultCharSet = 1;
constexpr std::size_t kFaceLength = 31;

const char16_t* fontPropertyName(std::int64_t id) {
    static const char16_t* const names[] = {u"FontBold",     u"FontFace", u"FontItalic",     u"FontKind",
                                            u"FontName",     u"FontSize", u"FontStrikethru", u"FontUnderline"};
    return names[id - 128];
}

QString faceOf(const SS_FONT& font) {
    return QString::fromUtf16(font.face, int(std::char_traits<char16_t>::length(font.face)));
}

// Sets the face name; false (nothing changed) for a name longer than the record holds.
bool setFace(SS_FONT& font, const QString& face) {
    if (std::size_t(face.size()) > kFaceLength)
        return false;
    std::memset(font.face, 0, sizeof(font.face));
    std::memcpy(font.face, face.utf16(), std::size_t(face.size()) * sizeof(char16_t));
    return true;
}

// Writes one of the two colours of the cell or block; the other one is left as it is.
bool writeCellColor(const SpreadLibrary& l, SS_HWND w, bool block, std::int32_t col, std::int32_t row,
                    std::int32_t col2, std::int32_t row2, SS_COLORREF back, SS_COLORREF fore) {
    return block ? l.SSSetColorRange(w, col, row, col2, row2, back, fore) : l.SSSetColor(w, col, row, back, fore);
}

// The coordinates a refused write names: the block as stored with BlockMode, else the cell.
string_t storedTarget(bool block, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    return block ? SSpreadBaseObject::make_message(col, row, col2, row2) : SSpreadBaseObject::make_message(col, row);
}

// A text read by asking its length first, then the text; a second answer of another length is
// a failed read, nothing taken from it.
template <typename Get>
std::optional<QString> readText(Get get) {
    const auto length = std::int32_t(get(nullptr));
    if (length <= 0)
        return QString();
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (std::int32_t(get(buffer.data())) != length)
        return std::nullopt;
    return QString::fromUtf16(buffer.data(), length);
}

// The text, or the empty text after the read warning naming the coordinates.
template <typename Get>
string_t readOrWarn(const SSpreadBaseObject& s, const char16_t* property, const string_t& coords, Get get) {
    const std::optional<QString> text = readText(get);
    if (!text)
        s.warning_getprop(property, coords);
    return string_t(text.value_or(QString()));
}

const char16_t* chars(const string_t& text) {
    return reinterpret_cast<const char16_t*>(text.q_str().utf16());
}

} // namespace

Variant SSpreadBaseObject::getFontProp(std::int64_t id) {
    SS_FONT font{};
    if (!lib() || !lib()->SSGetFont(window(), mCol, mRow, &font)) {
        warning_getprop(fontPropertyName(id), make_message(mCol, mRow));
        return Variant(Primitive::Null());
    }
    const bool bold = font.weight > 400;
    switch (id) {
    case 128:
        return Variant(Primitive::Boolean(bold));
    case 129:
        return Variant(Primitive::Integer((bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0) |
                                          (font.strikeOut ? 16 : 0)));
    case 130:
        return Variant(Primitive::Boolean(font.italic != 0));
    case 131: {
        // The first entry of the font table with this face, as decimal text; else the face.
        const QString face = faceOf(font);
        for (std::uint64_t i = 0;; ++i) {
            const QString entry = fontTableName(context(), i, false).q_str();
            if (entry.isEmpty())
                break;
            if (entry == face)
                return Variant(Primitive::String(string_t(QString::number(i))));
        }
        return Variant(Primitive::String(string_t(face)));
    }
    case 132:
        return Variant(Primitive::String(string_t(faceOf(font))));
    case 133:
        return Variant(Primitive::Integer(lpToPt(std::abs(font.height))));
    case 134:
        return Variant(Primitive::Boolean(font.strikeOut != 0));
    default:
        return Variant(Primitive::Boolean(font.underline != 0));
    }
}

void SSpreadBaseObject::setFontProp(std::int64_t id, const Variant& value) {
    SS_FONT font{};
    const SpreadLibrary* l = lib();
    if (!l || !l->SSGetFont(window(), mCol, mRow, &font)) {
        warning_setprop(fontPropertyName(id), value.toString(), make_message(mCol, mRow));
        return;
    }
    switch (id) {
    case 128:
        font.weight = value.toBoolean() ? 700 : 400;
        break;
    case 129: {
        const std::int64_t flags = value.toInteger();
        font.weight = flags & 1 ? 700 : 400;
        font.italic = (flags & 2) != 0;
        font.underline = (flags & 4) != 0;
        font.strikeOut = (flags & 16) != 0;
        break;
    }
    case 130:
        font.italic = value.toBoolean();
        break;
    case 131: {
        font.charSet = kDefaultCharSet;
        bool number = false;
        const QString text = value.toString().q_str();
        const qlonglong entry = text.toLongLong(&number);
        if (value.isString() && !number) {
            if (!setFace(font, text))
                return;
        } else {
            const QString face = fontTableName(context(), std::uint64_t(value.isString() ? entry : value.toInteger()),
                                               false).q_str();
            if (!face.isEmpty() && !setFace(font, face))
                return;
        }
        break;
    }
    case 132:
        if (!setFace(font, value.toString().q_str()))
            return;
        break;
    case 133:
        font.height = std::int32_t(ptToLp(value.toInteger()));
        break;
    case 134:
        font.strikeOut = value.toBoolean();
        break;
    default:
        font.underline = value.toBoolean();
        break;
    }
    const bool written = mBlockMode ? l->SSSetFontRange(window(), mCol, mRow, mCol2, mRow2, &font, 1)
                                    : l->SSSetFont(window(), mCol, mRow, &font, 1);
    if (!written)
        warning_setprop(fontPropertyName(id), value.toString(),
                        storedTarget(mBlockMode, mCol, mRow, mCol2, mRow2));
}

Variant SSpreadBaseObject::getForeColor() {
    SS_COLORREF back = 0, fore = 0;
    if (!lib() || !lib()->SSGetColor(window(), mCol, mRow, &back, &fore)) {
        warning_getprop(u"ForeColor", make_message(mCol, mRow));
        return Variant();
    }
    return colorToVariant(fore, kDefaultColor);
}

void SSpreadBaseObject::setForeColor(const Variant& value) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    if (!writeCellColor(*l, window(), mBlockMode, mCol, mRow, mCol2, mRow2, kKeepColor,
                        variantToColor(value, kDefaultColor)))
        warning_setprop(u"ForeColor", value.toString(),
                        storedTarget(mBlockMode, mCol, mRow, mCol2, mRow2));
}

void SSpreadBaseObject::setBackColor(const Variant& value) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    if (!writeCellColor(*l, w, mBlockMode, mCol, mRow, mCol2, mRow2, variantToColor(value, kDefaultColor),
                        kKeepColor)) {
        warning_setprop(u"BackColor", value.toString(),
                        storedTarget(mBlockMode, mCol, mRow, mCol2, mRow2));
        return;
    }
    // A button drawn under a tinted grid shows its colour only once repainted.
    SS_CELLTYPE type{};
    SS_RECT rect{};
    if (!mBlockMode && l->SSGetAppearanceStyle(w) != 0 && l->SSGetBackColorStyle(w) == 1 &&
        l->SSGetCellType(w, mCol, mRow, &type) && type.type == 10 && l->SSGetCellRect(w, mCol, mRow, &rect))
        invalidate(rect, 0, 0);
}

void SSpreadBaseObject::setBackColorStyle(std::int64_t style) {
    checkRange(symbol_t(string_t(u"BackColorStyle")), style, 3);
    if (const SpreadLibrary* l = lib())
        l->SSSetBackColorStyle(window(), std::int16_t(style));
}

string_t SSpreadBaseObject::getCellNote() {
    const SpreadLibrary* l = lib();
    if (!l)
        return string_t();
    return readOrWarn(*this, u"CellNote", make_message(mCol, mRow),
                      [&](char16_t* buffer) { return l->SSGetCellNote(window(), mCol, mRow, buffer); });
}

void SSpreadBaseObject::setCellNote(const string_t& note) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    const bool written = mBlockMode ? l->SSSetCellNoteRange(window(), mCol, mRow, mCol2, mRow2, chars(note))
                                    : l->SSSetCellNote(window(), mCol, mRow, chars(note));
    if (!written && !(mCol == -1 && mRow == -1))
        warning_setprop(u"CellNote", note, storedTarget(mBlockMode, mCol, mRow, mCol2, mRow2));
}

string_t SSpreadBaseObject::getCellTag() {
    const SpreadLibrary* l = lib();
    if (!l)
        return string_t();
    return readOrWarn(*this, u"CellTag", make_message(mCol, mRow),
                      [&](char16_t* buffer) { return l->SSGetCellTag(window(), mCol, mRow, buffer); });
}

void SSpreadBaseObject::setCellTag(const string_t& tag) {
    const SpreadLibrary* l = lib();
    if (l && !l->SSSetCellTag(window(), mCol, mRow, chars(tag)))
        warning_setprop(u"CellTag", tag, make_message(mCol, mRow));
}

string_t SSpreadBaseObject::getColID() {
    const SpreadLibrary* l = lib();
    if (!l)
        return string_t();
    return readOrWarn(*this, u"ColID", make_message(mCol, {}),
                      [&](char16_t* buffer) { return l->SSGetColID(window(), mCol, buffer); });
}

void SSpreadBaseObject::setColID(const string_t& id) {
    const SpreadLibrary* l = lib();
    if (l && !l->SSSetColID(window(), mCol, chars(id)))
        warning_setprop(u"ColID", id, make_message(mCol, {}));
}

bool SSpreadBaseObject::getLock() {
    const SpreadLibrary* l = lib();
    return l && l->SSGetLock(window(), mCol, mRow) != 0;
}

void SSpreadBaseObject::setLock(bool locked) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    const bool written = mBlockMode ? l->SSSetLockRange(w, mCol, mRow, mCol2, mRow2, locked ? 1 : 0)
                                    : l->SSSetLock(w, mCol, mRow, locked ? 1 : 0);
    if (!written) {
        warning_setprop(u"Lock", string_t(locked ? u"true" : u"false"), storedTarget(mBlockMode, mCol, mRow, mCol2, mRow2));
        return;
    }
    // The locked look: the cell, or the rectangle from the block's first to its last cell.
    SS_RECT rect{}, last{};
    l->SSGetCellRect(w, mCol, mRow, &rect);
    if (mBlockMode && l->SSGetCellRect(w, mCol2, mRow2, &last)) {
        rect = {std::min(rect.left, last.left), std::min(rect.top, last.top), std::max(rect.right, last.right),
                std::max(rect.bottom, last.bottom)};
    }
    invalidate(rect, 1, 1);
}

bool SSpreadBaseObject::getLineHidden(bool rows) {
    const SpreadLibrary* l = lib();
    if (!l)
        return false;
    return (rows ? l->SSIsRowHidden(window(), mRow) : l->SSIsColHidden(window(), mCol)) != 0;
}

void SSpreadBaseObject::setLineHidden(bool rows, bool hidden) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    const std::int32_t line = rows ? mRow : mCol;
    // The first scrolling line: after the frozen ones and the header line when it shows.
    std::int32_t first = 0;
    bool firstWasHidden = false;
    if (!hidden) {
        std::int32_t frozenCols = 0, frozenRows = 0;
        if (l->SSGetFreeze(w, &frozenCols, &frozenRows))
            first = (rows ? frozenRows : frozenCols) + (l->SSGetBool(w, rows ? 4 : 3) ? 1 : 0);
        firstWasHidden = (rows ? l->SSIsRowHidden(w, first) : l->SSIsColHidden(w, first)) != 0;
    }
    if (!(rows ? l->SSShowRow(w, line, hidden ? 0 : 1) : l->SSShowCol(w, line, hidden ? 0 : 1))) {
        warning_setprop(rows ? u"RowHidden" : u"ColHidden", string_t(hidden ? u"true" : u"false"),
                        rows ? make_message({}, line) : make_message(line, {}));
        return;
    }
    if (!hidden && firstWasHidden && (line == first || line == -1)) {
        const std::int32_t size = rows ? l->SSGetMaxRows(w) : l->SSGetMaxCols(w);
        for (const std::int32_t n : {size + 1, size})
            rows ? l->SSSetMaxRows(w, n) : l->SSSetMaxCols(w, n);
    }
}

std::int64_t SSpreadBaseObject::getLineMerge(bool rows) {
    const SpreadLibrary* l = lib();
    if (!l)
        return 0;
    return rows ? l->SSGetRowMerge(window(), mRow) : l->SSGetColMerge(window(), mCol);
}

void SSpreadBaseObject::setLineMerge(bool rows, std::int64_t merge) {
    checkRange(symbol_t(string_t(rows ? u"RowMerge" : u"ColMerge")), merge, 2);
    if (const SpreadLibrary* l = lib())
        rows ? l->SSSetRowMerge(window(), mRow, std::int16_t(merge)) : l->SSSetColMerge(window(), mCol, std::int16_t(merge));
}

std::int64_t SSpreadBaseObject::getMaxTextCellSize(bool height) {
    const SpreadLibrary* l = lib();
    double width = 0, tall = 0;
    if (!l || !l->SSGetMaxTextCellSize(window(), mCol, mRow, &width, &tall)) {
        warning_getprop(height ? u"MaxTextCellHeight" : u"MaxTextCellWidth", make_message(mCol, mRow));
        return 0;
    }
    return twipsToLp(height ? tall : width);
}

Variant SSpreadBaseObject::getLockColor(bool fore) {
    const SpreadLibrary* l = lib();
    SS_COLORREF back = 0, front = 0;
    if (!l)
        return Variant();
    l->SSGetLockColor(window(), &back, &front);
    return colorToVariant(fore ? front : back, kDefaultColor);
}

void SSpreadBaseObject::setLockColor(bool fore, const Variant& value) {
    const SpreadLibrary* l = lib();
    SS_COLORREF back = 0, front = 0;
    if (!l)
        return;
    l->SSGetLockColor(window(), &back, &front);
    (fore ? front : back) = variantToColor(value, kDefaultColor);
    l->SSSetLockColor(window(), back, front);
}

} // namespace jex::objects::compatible
