// The spreadsheet control's file input: a URL, path or readable object copied into a temporary
// file that the library then loads as its own format, tab-separated or delimited text.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

namespace jex::objects::compatible {

Variant SSpreadBaseObject::loadFile(const std::vector<Variant>& args, FileInput kind) {
    TempFile file(context());
    if (!loadIntoFile(args[0], file))
        return Variant();
    const SpreadLibrary* l = lib();
    const char16_t* path = spreadText(file.path());
    switch (kind) {
    case FileInput::Own:
        if (!l->SSLoadFromFile(window(), path))
            exception_methoderror(u"LoadFromFile", string_t());
        break;
    case FileInput::Tab:
        if (!l->SSLoadTabFile(window(), path))
            exception_methoderror(u"LoadTabFile", string_t());
        break;
    case FileInput::Text: {
        const SpreadOptionalText cell(args[1]), column(args[2]), line(args[3]);
        if (!l->SSLoadTextFile(window(), path, cell.get(), column.get(), line.get(), std::int32_t(args[4].toInteger()),
                               nullptr))
            exception_methoderror(u"LoadTextFile", string_t());
        break;
    }
    }
    return Variant();
}

} // namespace jex::objects::compatible
