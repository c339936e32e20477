// The declaration of the compatible print document and its paper formats, which the library
// offers while the document's code waits in the print part.

#include <jex_compat/objects/doc_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/validator.h>

namespace jex::objects::compatible {

using core::declareMethod;
using core::declareProperty;
using core::signature;

const DocObject::PaperFormat* DocObject::paperFormat(const string_t& name) {
    // The short side of A5 is 599 pixels, as the previous generation sized it.
    static const PaperFormat formats[] = {
        {u"A4V", 793, 1122, 2100, 2970, 9, 1},   {u"A4H", 1122, 793, 2970, 2100, 9, 2},
        {u"A5V", 599, 793, 1480, 2100, 11, 1},   {u"A5H", 793, 599, 2100, 1480, 11, 2},
        {u"A3V", 1122, 1587, 2970, 4200, 8, 1},  {u"A3H", 1587, 1122, 4200, 2970, 8, 2},
        {u"B5V", 687, 971, 1820, 2570, 13, 1},   {u"B5H", 971, 687, 2570, 1820, 13, 2},
        {u"B4V", 971, 1375, 2570, 3640, 12, 1},  {u"B4H", 1375, 971, 3640, 2570, 12, 2},
    };
    for (const PaperFormat& format : formats)
        if (name.q_str() == QString::fromUtf16(format.name))
            return &format;
    return nullptr;
}

const ClassSpec& DocObject::spec() {
    const ApiInfo api(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::Doc")),
        printing::PrintFormObject::spec().name(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DisplayObject")),
         qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericValue"))},
        ClassFeature::Cloneable | ClassFeature::LenientParentRules, {}, {}, {},
        {declareProperty(api, u"Format", RW, u"native_str"), declareProperty(api, u"OverLay", RW, u"_ref?"),
         declareProperty(api, u"PageNumber", PropertyModifier::Readable, u"int"),
         PropertySpec(api, symbol_t(string_t(u"Preview")), RW, TypeInfo::Integer(false),
                      Validator::And({Validator::GreaterEqual(std::int64_t(0)), Validator::LessEqual(std::int64_t(2))}),
                      {}),
         declareProperty(api, u"Printer", RW, u"native_str"), declareProperty(api, u"Title", RW, u"native_str")},
        {declareMethod(api, u"Delete", MethodModifier::None, signature(u"void ()")),
         declareMethod(api, u"GetPageFile", MethodModifier::Constant, signature(u"native_str (int page)")),
         // Nullable: before the first page there is no file, and that is no error.
         declareMethod(api, u"GetPageReader", MethodModifier::Constant,
                       signature(u"JEX::Compatible::V51::Runtime::File? (int page)")),
         declareMethod(api, u"ShowPage", MethodModifier::Constant, signature(u"void ()"))},
        {EventSpec(api, symbol_t(string_t(u"PageChange")), EventModel::Send)}, symbol_t(string_t(u"Value")), {});
    return spec;
}

} // namespace jex::objects::compatible
