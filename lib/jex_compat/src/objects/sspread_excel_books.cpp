// The spreadsheet control's books of the older Excel format (BIFF8): the sheet exported as a book
// (or added to a given book as one more sheet), a book's sheet names, and one of its sheets
// imported; what the library refuses is logged with its reason.
// Everything passes through temporary files, which go on every way out.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

#include <jex_compat/widgets/qspread_com.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>

#include <cstring>

namespace jex::objects::compatible {

namespace {

constexpr std::int16_t kBookSheetByName = -1; // 0xFFFF
constexpr std::int16_t kOptionArrowsExitEditMode = 19;
constexpr std::int16_t kOptionRetainSelBlock = 21;
constexpr int kSheetNameCandidates = 255;

// A second grid window of the library's, gone with its holder.
class HiddenGrid {
public:
    HiddenGrid(const SpreadLibrary& library, void* parent) : mLibrary(library), mWindow(library.SSCreateWindow(parent)) {}
    ~HiddenGrid() {
        if (mWindow)
            mLibrary.SSDestroyWindow(mWindow);
    }
    HiddenGrid(const HiddenGrid&) = delete;
    HiddenGrid& operator=(const HiddenGrid&) = delete;
    SS_HWND window() const { return mWindow; }

private:
    const SpreadLibrary& mLibrary;
    SS_HWND mWindow;
};

// A block the library handed out, freed when its holder goes.
struct LibraryBlock {
    LibraryBlock(const SpreadLibrary& library, void* block) : library(library), block(block) {}
    ~LibraryBlock() {
        if (block)
            library.SSFree(block);
    }
    LibraryBlock(const LibraryBlock&) = delete;
    LibraryBlock& operator=(const LibraryBlock&) = delete;
    const SpreadLibrary& library;
    void* block;
};

// A book function of the library refused: its reason (the format it cannot hold or read, and
// why) goes to the log, and the script gets the method error.
[[noreturn]] void refusedBook(const SSpreadBaseObject& spread, const SpreadLibrary& library, SS_HWND window,
                              const char16_t* method) {
    const std::int32_t length = library.SSGetLastRefusal(window, nullptr, 0);
    if (length > 0) {
        std::u16string why(std::size_t(length) + 1, u'\0');
        library.SSGetLastRefusal(window, why.data(), length + 1);
        spread.warning(string_t(QString::fromUtf16(method) + QStringLiteral(": ") +
                                QString::fromUtf16(why.data(), length)));
    }
    spread.exception_methoderror(method, string_t());
}

} // namespace

Variant SSpreadBaseObject::exportBook(const std::vector<Variant>& args, BookExport kind) {
    WriteTarget target(context());
    target.bind(args[0]);
    TempFile file(context());
    file.create();
    const SpreadLibrary* l = lib();
    const char16_t* path = spreadText(file.path());
    switch (kind) {
    case BookExport::Book:
        if (!l->SSExportExcelBook(window(), path, nullptr))
            refusedBook(*this, *l, window(), u"ExportExcelBook");
        break;
    case BookExport::BookEx:
        if (!l->SSExportExcelBookEx(window(), path, nullptr, args[1].toInteger() == 1 ? 1 : 0))
            refusedBook(*this, *l, window(), u"ExportExcelBookEx");
        break;
    case BookExport::Sheet: {
        const QString name = args[1].toString().q_str();
        if (!l->SSExportToExcel(window(), path, spreadText(name), nullptr))
            refusedBook(*this, *l, window(), u"ExportToExcel");
        break;
    }
    }
    target.writeFile(file.path());
    return Variant();
}

Variant SSpreadBaseObject::fncExportToExcelEx(std::vector<Variant>&& args) {
    WriteTarget target(context());
    target.bind(args[0]);
    const QString sheetName = args[1].toString().q_str();
    const int bookFlag = args[2].toInteger() == 1 ? 1 : 0;
    TempFile input(context());
    if (args.size() > 3 && !loadIntoFile(args[3], input))
        return Variant();
    TempFile output(context());
    output.create();
    const SpreadLibrary* l = lib();
    if (args.size() <= 3) {
        if (!l->SSExportToExcelEx(window(), spreadText(output.path()), spreadText(sheetName), nullptr, bookFlag))
            refusedBook(*this, *l, window(), u"ExportToExcelEx");
        target.writeFile(output.path());
        return Variant();
    }

    const HiddenGrid hidden(*l, spreadWidget());
    SS_HWND h = hidden.window();
    if (!h)
        return Variant();
    if (!l->SSImportExcelBook(h, spreadText(input.path()), nullptr))
        refusedBook(*this, *l, h, u"ExportToExcelEx");
    const auto count = std::int16_t(l->SSGetSheetCount(h) + 1);
    if (!l->SSSetSheetCount(h, count))
        exception_methoderror(u"ExportToExcelEx", string_t());
    l->SSSetSheet(h, count);
    l->SSSetUnitType(h, 2);
    SS_FONT font{};
    font.height = 13;
    font.charSet = 128;
    const char16_t face[] = u"MS PGothic";
    std::memcpy(font.face, face, sizeof(face));
    l->SSSetFont(h, -1, -1, &font, 1);

    std::int32_t cols = 0, rows = 0;
    if (!l->SSGetDataCnt(window(), &cols, &rows))
        exception_methoderror(u"ExportToExcelEx", string_t());
    // The library keeps no header cells, so the data goes from the first cell; an empty sheet
    // has nothing to copy.
    if (cols > 0 && rows > 0) {
        std::int64_t size = 0;
        const LibraryBlock block(*l, l->SSSaveBlockToBuffer(window(), 1, 1, cols, rows, &size, 0));
        if (!block.block)
            exception_methoderror(u"ExportToExcelEx", string_t());
        l->SSSetMaxCols(h, std::max(cols, l->SSGetMaxCols(h)));
        l->SSSetMaxRows(h, std::max(rows, l->SSGetMaxRows(h)));
        if (!l->SSLoadBlockFromBuffer(h, 1, 1, cols, rows, block.block, size))
            exception_methoderror(u"ExportToExcelEx", string_t());
    }
    if (!sheetName.isEmpty()) {
        // The first candidate no other sheet is named, letter case aside.
        QString chosen;
        for (int i = 1; i <= kSheetNameCandidates && chosen.isEmpty(); ++i) {
            const QString candidate = i == 1 ? sheetName : QStringLiteral("%1 (%2)").arg(sheetName).arg(i);
            bool taken = false;
            for (std::int16_t j = 1; j < count && !taken; ++j) {
                char16_t buffer[256] = {};
                l->SSGetSheetName(h, j, buffer, 255);
                taken = QString::fromUtf16(buffer).compare(candidate, Qt::CaseInsensitive) == 0;
            }
            if (!taken)
                chosen = candidate;
        }
        if (chosen.isEmpty() || !l->SSSetSheetName(h, count, spreadText(chosen)))
            exception_methoderror(u"ExportToExcelEx", string_t());
    }
    if (!l->SSExportExcelBookEx(h, spreadText(output.path()), nullptr, bookFlag))
        refusedBook(*this, *l, h, u"ExportToExcelEx");
    target.writeFile(output.path());
    return Variant();
}

Variant SSpreadBaseObject::fncGetExcelSheetList(std::vector<Variant>&& args) {
    TempFile file(context());
    if (!loadIntoFile(args[0], file))
        return Variant();
    const SpreadLibrary* l = lib();
    char16_t* list = nullptr;
    std::int16_t count = 0;
    void* book = nullptr;
    if (!l->SSGetExcelSheetList(window(), spreadText(file.path()), &list, &count, nullptr, &book, 1))
        refusedBook(*this, *l, window(), u"GetExcelSheetList");
    const LibraryBlock held(*l, list);
    Reference::Local<core::ArrayObject> names = context().makeArrayObject().cast<core::ArrayObject>();
    const char16_t* name = list;
    for (std::int16_t i = 0; name && i < count; ++i) {
        const QString text = QString::fromUtf16(name);
        names->setArrayElement(i, Variant(context().makeStringObject(string_t(text))));
        name += text.size() + 1;
    }
    return Variant(std::move(names));
}

Variant SSpreadBaseObject::fncImportExcelSheet(std::vector<Variant>&& args) {
    TempFile file(context());
    if (!loadIntoFile(args[0], file))
        return Variant();
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    char16_t* list = nullptr;
    std::int16_t count = 0;
    void* book = nullptr;
    if (!l->SSGetExcelSheetList(w, spreadText(file.path()), &list, &count, nullptr, &book, 1))
        refusedBook(*this, *l, w, u"ImportExcelSheet");
    l->SSFree(list);
    const Variant& sheet = args[1];
    const bool byIndex = sheet.isInteger() || sheet.isNumber();
    const auto index = byIndex ? std::int16_t(sheet.toInteger()) : kBookSheetByName;
    const QString name = byIndex ? QString() : sheet.toString().q_str();
    const std::int16_t policy = l->SSGetTabStripPolicy(w);
    const int imported = l->SSImportExcelSheet(w, book, index, spreadText(name));
    l->SSSetTabStripPolicy(w, policy);
    if (!imported)
        refusedBook(*this, *l, w, u"ImportExcelSheet");
    reset();
    std::int32_t col = 0, row = 0;
    const bool active = l->SSGetActiveCell(w, &col, &row) != 0;
    l->SSSetActiveCell(w, 1, 1);
    if (active)
        checkEditCharSetIme(std::make_pair(col, row), std::make_pair(std::int32_t(1), std::int32_t(1)));
    l->SSSetBool(w, kOptionArrowsExitEditMode, 0);
    l->SSSetBool(w, kOptionRetainSelBlock, 0);
    return Variant();
}

} // namespace jex::objects::compatible
