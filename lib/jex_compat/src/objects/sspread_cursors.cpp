// The spreadsheet control's cursors: the one SetCursor shows over the whole grid, and the
// library's cursor of each kind of place that CursorType chooses and CursorStyle sets, with the
// picture of CursorIcon for its user-defined style. Cursor files are read through a temporary
// file by the library's picture readers.

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

#include <QCursor>

namespace jex::objects::compatible {

namespace {

SS_HCURSOR cursorThroughFile(const SpreadLibrary& l, SSpreadBaseObject::TempFile& file, const QByteArray& bytes) {
    file.write(bytes);
    const QString path = file.path();
    return l.SSLoadCursorFromFile(reinterpret_cast<const char16_t*>(path.utf16()));
}

} // namespace

void SpreadCursorRelease::operator()(void* cursor) const {
    if (library && cursor)
        library->SSDestroyCursor(cursor);
}

SS_HCURSOR SSpreadBaseObject::loadCursorFromData(const QByteArray& bytes) const {
    const SpreadLibrary* l = lib();
    if (!l)
        return nullptr;
    TempFile file(context());
    file.create();
    return cursorThroughFile(*l, file, bytes);
}

std::int64_t SSpreadBaseObject::getCursorType() const {
    for (int type = 1; type <= 9; ++type)
        if (mCursorType == (1u << type))
            return type;
    return 0;
}

void SSpreadBaseObject::setCursorType(std::int64_t type) {
    checkRange(symbol_t(string_t(u"CursorType")), type, 9);
    mCursorType = std::uint16_t(1u << type);
}

// The library's -1, -2 and -3 are the arrow and the two resize cursors, 0 the kind's own.
std::int64_t SSpreadBaseObject::getCursorStyle() const {
    switch (sheetLibrary(u"CursorStyle", nullptr).SSGetCursor(window(), mCursorType)) {
    case 0: return 1;
    case -1: return 2;
    case -2: return 3;
    case -3: return 4;
    default: return 0;
    }
}

// 1 is refused although it reads back for the kind's own cursor: writing it had no meaning.
void SSpreadBaseObject::setCursorStyle(std::int64_t style) const {
    if (style < 0 || style > 4 || style == 1)
        ExceptionObject::throwRangeException(context(), name(), symbol_t(string_t(u"CursorStyle")));
    const Variant written(Primitive::Integer(style));
    const SpreadLibrary& l = sheetLibrary(u"CursorStyle", &written);
    const std::intptr_t cursor = style == 0 ? reinterpret_cast<std::intptr_t>(mCursorIcon.get()) : 1 - style;
    if (!l.SSSetCursor(window(), mCursorType, cursor))
        warning_setprop(u"CursorStyle", written.toString(), string_t());
}

void SSpreadBaseObject::setCursorIcon(const Variant& value) {
    const SpreadLibrary& l = sheetLibrary(u"CursorIcon", &value);
    if (value.isNull() || value.isNullReference()) {
        mCursorIcon.reset();
        return;
    }
    const std::optional<QByteArray> bytes = loadFromVariant(value);
    if (!bytes || bytes->isEmpty())
        return;
    mCursorIcon = CursorHandle(loadCursorFromData(*bytes), CursorRelease{&l});
}

Variant SSpreadBaseObject::fncSetCursorSS(std::vector<Variant>&& args) {
    const SpreadLibrary& l = *lib();
    TempFile file(context());
    file.create();
    const std::optional<QByteArray> bytes = loadFromVariant(args[0]);
    if (!bytes || bytes->isEmpty())
        return Variant();
    // A file that is no picture leaves no cursor.
    mCursor = CursorHandle(cursorThroughFile(l, file, *bytes), CursorRelease{&l});
    updateCursor();
    return Variant();
}

Variant SSpreadBaseObject::fncResetCursorSS(std::vector<Variant>&&) {
    mCursor.reset();
    updateCursor();
    return Variant();
}

void SSpreadBaseObject::updateCursor() const {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    const QPoint pos = QCursor::pos();
    const std::int64_t packed = (std::int64_t(std::uint16_t(pos.y())) << 16) | std::uint16_t(pos.x());
    // 1: the pointer is over the window's client area.
    if (l->SSSendMessage(w, SS_WM_NCHITTEST, 0, packed) == 1)
        l->SSPostMessage(w, SS_WM_SETCURSOR, std::uint64_t(reinterpret_cast<std::uintptr_t>(w)), 1);
}

bool SSpreadBaseObject::onSetCursor() const {
    const SpreadLibrary* l = lib();
    if (!mCursor || !l)
        return false;
    l->SSShowCursor(window(), mCursor.get());
    return true;
}

} // namespace jex::objects::compatible
