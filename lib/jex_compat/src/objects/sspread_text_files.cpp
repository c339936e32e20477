// The spreadsheet control's delimited text exports and its own file format: the library writes a temporary file, which is
// then handed to the script's writer; a refused export writes nothing.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

namespace jex::objects::compatible {

Variant SSpreadBaseObject::exportText(const std::vector<Variant>& args, const char16_t* method, bool range,
                                      bool utf16) {
    const std::size_t first = range ? 4 : 0;
    WriteTarget target(context());
    target.bind(args[first]);
    TempFile file(context());
    file.create();
    const SpreadOptionalText cell(args[first + 1]), column(args[first + 2]), line(args[first + 3]);
    // Bit 1 is the library's own; bit 0 always asks for the delimiters given.
    const auto flags = std::int32_t((args[first + 4].toInteger() & ~std::int64_t(2)) | 1);
    const SpreadLibrary* l = lib();
    if (range) {
        const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger()),
                   col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
        const auto call = utf16 ? l->SSExportRangeToTextFileU : l->SSExportRangeToTextFile;
        if (!call(window(), col, row, col2, row2, spreadText(file.path()), cell.get(), column.get(), line.get(), flags,
                  nullptr))
            exception_methoderror(method, make_message(col, row, col2, row2));
    } else {
        const auto call = utf16 ? l->SSExportToTextFileU : l->SSExportToTextFile;
        if (!call(window(), spreadText(file.path()), cell.get(), column.get(), line.get(), flags, nullptr))
            exception_methoderror(method, string_t());
    }
    target.writeFile(file.path());
    return Variant();
}

Variant SSpreadBaseObject::saveTabFile(const std::vector<Variant>& args, bool utf16) {
    WriteTarget target(context());
    target.bind(args[0]);
    TempFile file(context());
    file.create();
    if (!(utf16 ? lib()->SSSaveTabFileU : lib()->SSSaveTabFile)(window(), spreadText(file.path())))
        exception_methoderror(utf16 ? u"SaveTabFileU" : u"SaveTabFile", string_t());
    target.writeFile(file.path());
    return Variant();
}

Variant SSpreadBaseObject::fncSaveToFile(std::vector<Variant>&& args) {
    WriteTarget target(context());
    target.bind(args[0]);
    TempFile file(context());
    file.create();
    if (!lib()->SSSaveToFile(window(), spreadText(file.path()), args[1].toBoolean() ? 1 : 0))
        exception_methoderror(u"SaveToFile", string_t());
    target.writeFile(file.path());
    return Variant();
}

} // namespace jex::objects::compatible
