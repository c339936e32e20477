// The out-of-line declaration helpers of the printing classes: the paper enums and the field
// classes' designer hints.

#include "objects/printing_declaration.h"

#include <jex_ui_extra/objects/printable_document_object.h>

namespace jex::objects::printing {

using namespace constants;

namespace {

// The alignment hints a field class declares for the designer.
std::vector<std::pair<qname_t, std::any>> alignmentHints() {
    std::vector<std::pair<qname_t, std::any>> hints;
    const auto add = [&](const char16_t* key, std::any value) { hints.push_back(hint(key, std::move(value))); };
    add(u"ide.horizontalAlign.allow", true);
    add(u"ide.horizontalAlign.property", string_t(u"horizontalAlign"));
    add(u"ide.horizontalAlign.std.value", std::int64_t(0));
    add(u"ide.horizontalAlign.std.text", string_t(u"ALIGN_STD"));
    add(u"ide.horizontalAlign.left.value", std::int64_t(1));
    add(u"ide.horizontalAlign.left.text", string_t(u"ALIGN_LEFT"));
    add(u"ide.horizontalAlign.center.value", std::int64_t(2));
    add(u"ide.horizontalAlign.center.text", string_t(u"ALIGN_CENTER"));
    add(u"ide.horizontalAlign.right.value", std::int64_t(3));
    add(u"ide.horizontalAlign.right.text", string_t(u"ALIGN_RIGHT"));
    add(u"ide.verticalAlign.allow", true);
    add(u"ide.verticalAlign.property", string_t(u"verticalAlign"));
    add(u"ide.verticalAlign.std.value", std::int64_t(0));
    add(u"ide.verticalAlign.std.text", string_t(u"ALIGN_STD"));
    add(u"ide.verticalAlign.top.value", std::int64_t(1));
    add(u"ide.verticalAlign.top.text", string_t(u"ALIGN_TOP"));
    add(u"ide.verticalAlign.middle.value", std::int64_t(2));
    add(u"ide.verticalAlign.middle.text", string_t(u"ALIGN_MIDDLE"));
    add(u"ide.verticalAlign.bottom.value", std::int64_t(3));
    add(u"ide.verticalAlign.bottom.text", string_t(u"ALIGN_BOTTOM"));
    return hints;
}

} // namespace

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
        for (auto& entry : alignmentHints())
            hints.insert(std::move(entry));
    if (directEdit) {
        hints.insert(hint(u"ide.directedit.allow", true));
        hints.insert(hint(u"ide.directedit.property", string_t(u"value")));
        hints.insert(hint(u"ide.directedit.multiline", true));
    }
    return hints;
}

} // namespace jex::objects::printing
