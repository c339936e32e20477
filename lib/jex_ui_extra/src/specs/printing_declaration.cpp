// The out-of-line declaration helpers of the printing classes: the paper enums and the field
// classes' designer hints.

#include "objects/printing_declaration.h"

#include <jex_ui_extra/objects/printable_document_object.h>

#include <jex_ui/objects/alignment_hints.h>

namespace jex::objects::printing {

using namespace constants;

std::vector<EnumSpec> paperEnums() {
    return {EnumSpec(ApiInfo(kPrintApi), sym(u"PrintOrientation"), EnumType::Enum,
                     {printConstant(u"ORIENTATION_DEFAULT", ORIENTATION_DEFAULT),
                      printConstant(u"ORIENTATION_PORTRAIT", ORIENTATION_PORTRAIT),
                      printConstant(u"ORIENTATION_LANDSCAPE", ORIENTATION_LANDSCAPE)}),
            EnumSpec(ApiInfo(kPrintApi), sym(u"PrintPaperSize"), EnumType::Mixed,
                     {printConstant(u"PAPERSIZE_UNKNOWN", PAPERSIZE_UNKNOWN), printConstant(u"PAPERSIZE_A3", PAPERSIZE_A3),
                      printConstant(u"PAPERSIZE_A4", PAPERSIZE_A4), printConstant(u"PAPERSIZE_B4", PAPERSIZE_B4)})};
}

SpecMetadataImpl::Metadata fieldHints(std::initializer_list<const char16_t*> parents, bool alignment, bool directEdit) {
    SpecMetadataImpl::Metadata hints;
    hints.insert(hint(u"ide.placeable", true));
    hints.insert(hint(u"ide.parent.allow", classNames(parents)));
    if (alignment)
        ui::addAlignmentHints(hints);
    if (directEdit) {
        hints.insert(hint(u"ide.directedit.allow", true));
        hints.insert(hint(u"ide.directedit.property", string_t(u"value")));
        hints.insert(hint(u"ide.directedit.multiline", true));
    }
    return hints;
}

} // namespace jex::objects::printing
