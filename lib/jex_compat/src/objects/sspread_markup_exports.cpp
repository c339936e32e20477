// The spreadsheet control's HTML and XML exports: the library writes a temporary file, which is
// then handed to the script's writer; a refused export writes nothing.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

namespace jex::objects::compatible {

Variant SSpreadBaseObject::exportMarkup(const std::vector<Variant>& args, const char16_t* method, Markup kind,
                                        bool range) {
    const std::size_t first = range ? 4 : 0;
    WriteTarget target(context());
    target.bind(args[first]);
    TempFile file(context());
    file.create();
    const SpreadLibrary* l = lib();
    const char16_t* path = spreadText(file.path());
    const auto col = range ? std::int32_t(args[0].toInteger()) : -1, row = range ? std::int32_t(args[1].toInteger()) : -1,
               col2 = range ? std::int32_t(args[2].toInteger()) : -1, row2 = range ? std::int32_t(args[3].toInteger()) : -1;
    int done = 0;
    switch (kind) {
    case Markup::Html:
        done = range ? l->SSExportRangeToHTML(window(), col, row, col2, row2, path, 0, nullptr)
                     : l->SSExportToHTML(window(), path, 0, nullptr);
        break;
    case Markup::HtmlEx: {
        // The title, style sheet and tag attributes: none when empty.
        const SpreadOptionalText title(args[first + 1]), css(args[first + 2]), table(args[first + 3]),
            tr(args[first + 4]), td(args[first + 5]), th(args[first + 6]);
        done = range ? l->SSExportRangeToHTMLEx(window(), col, row, col2, row2, path, 0, nullptr, title.get(),
                                                css.get(), table.get(), tr.get(), td.get(), th.get())
                     : l->SSExportToHTMLEx(window(), path, 0, nullptr, title.get(), css.get(), table.get(), tr.get(),
                                           td.get(), th.get());
        break;
    }
    case Markup::Xml: {
        const QString root = args[first + 1].toString().q_str(), collection = args[first + 2].toString().q_str();
        const int unformatted = args[first + 3].toInteger() == 1 ? 1 : 0;
        const auto* rootText = spreadText(root);
        const auto* collectionText = spreadText(collection);
        done = range ? l->SSExportRangeToXML(window(), col, row, col2, row2, path, rootText, collectionText,
                                             unformatted, nullptr)
                     : l->SSExportToXML(window(), path, rootText, collectionText, unformatted, nullptr);
        break;
    }
    }
    if (!done)
        exception_methoderror(method, range ? make_message(col, row, col2, row2) : string_t());
    target.writeFile(file.path());
    return Variant();
}

} // namespace jex::objects::compatible
