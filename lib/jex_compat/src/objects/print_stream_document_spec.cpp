// The declaration of the compatible print-stream document, which the library offers while its
// code waits in the print part.

#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::declareMethod;
using core::declareProperty;
using core::signature;

const ClassSpec& PrintStreamDocumentObject::spec() {
    const ApiInfo api(8);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr MethodModifier C = MethodModifier::Constant;
    constexpr MethodModifier N = MethodModifier::None;
    const auto event = [](const char16_t* text) {
        return EventSpec(ApiInfo(5), symbol_t(string_t(text)), EventModel::Send);
    };
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::PrintStream::PrintStreamDocument")),
        printing::PrintStreamDocumentObject::spec().name(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::Cloneable, {}, {},
        {declareMethod(api, u"SetPS4Mode", N, signature(u"void (int mode)"))},
        {declareProperty(api, u"Height", RW, u"int"), declareProperty(api, u"ImagePrint", RW, u"int"),
         declareProperty(api, u"MarginLeft", RW, u"num"), declareProperty(api, u"MarginTop", RW, u"num"),
         declareProperty(api, u"Orientation", RW, u"int"), declareProperty(api, u"PaperSize", RW, u"int"),
         declareProperty(api, u"Printer", PropertyModifier::Readable, u"native_str"),
         declareProperty(api, u"StoragePlace", RW, u"int"), declareProperty(api, u"Width", RW, u"int"),
         declareProperty(api, u"ZoomHeight", RW, u"num"), declareProperty(api, u"ZoomMatchsize", RW, u"int"),
         declareProperty(api, u"ZoomWidth", RW, u"num")},
        {declareMethod(api, u"Abort", C, signature(u"void ()")),
         declareMethod(api, u"AddPage", N, signature(u"void (JEX::Compatible::V51::PrintStream::PrintStreamPage page)")),
         declareMethod(api, u"DeletePage", N, signature(u"void (int page)")),
         declareMethod(api, u"Extract", N, signature(u"_any (JEX::Compatible::V51::HttpResponse res)")),
         declareMethod(api, u"GetPage", C, signature(u"JEX::Compatible::V51::PrintStream::PrintStreamPage (int page)")),
         declareMethod(api, u"GetPageCount", C, signature(u"int ()")),
         declareMethod(api, u"InsertPage", N,
                       signature(u"void (JEX::Compatible::V51::PrintStream::PrintStreamPage page, int num)")),
         declareMethod(api, u"PrintDocument", C,
                       signature(u"void ([native_str printer[, int from[, int to[, int num]]]])")),
         declareMethod(api, u"SaveDocument", C, signature(u"void (JEX::Compatible::V51::Runtime::File file)")),
         declareMethod(api, u"Clear", N, signature(u"void ()")),
         declareMethod(api, u"onEvent", N, signature(u"bool (_ref event)"))},
        {event(u"ExtractPage"), event(u"ExtractEnd"), event(u"PrintEnd")}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::compatible
