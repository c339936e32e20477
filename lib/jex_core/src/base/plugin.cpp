// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them.

#include <jex_core/class_tables.h>
#include <jex_core/net_class_specs.h>
#include <jex_core/net_library.h>

#include <jex_core/objects/application_object.h>
#include <jex_core/objects/array_object.h>
#include <jex_core/objects/async_task_object.h>
#include <jex_core/objects/base64_decoder_object.h>
#include <jex_core/objects/base64_encoder_object.h>
#include <jex_core/objects/byte_array_object.h>
#include <jex_core/objects/byte_stream_object.h>
#include <jex_core/objects/compressor_object.h>
#include <jex_core/objects/csv_document_object.h>
#include <jex_core/objects/date_object.h>
#include <jex_core/objects/decompressor_object.h>
#include <jex_core/objects/decryptor_object.h>
#include <jex_core/objects/encryptor_object.h>
#include <jex_core/objects/event_object.h>
#include <jex_core/objects/excel_document_object.h>
#include <jex_core/objects/excel_sheet_object.h>
#include <jex_core/objects/exception_object.h>
#include <jex_core/objects/file_object.h>
#include <jex_core/objects/file_system_object.h>
#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/functions_object.h>
#include <jex_core/objects/hash_object.h>
#include <jex_core/objects/http_async_session_object.h>
#include <jex_core/objects/http_request_object.h>
#include <jex_core/objects/http_response_object.h>
#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/map_object.h>
#include <jex_core/objects/math_object.h>
#include <jex_core/objects/native_string_object.h>
#include <jex_core/objects/newline_converter_object.h>
#include <jex_core/objects/number_object.h>
#include <jex_core/objects/object.h>
#include <jex_core/objects/primitive_object.h>
#include <jex_core/objects/profile_store_object.h>
#include <jex_core/objects/record_object.h>
#include <jex_core/objects/reference_object.h>
#include <jex_core/objects/regex_matcher_object.h>
#include <jex_core/objects/regex_pattern_object.h>
#include <jex_core/objects/runtime_object.h>
#include <jex_core/objects/socket_object.h>
#include <jex_core/objects/stream_object.h>
#include <jex_core/objects/string_object.h>
#include <jex_core/objects/task_object.h>
#include <jex_core/objects/text_converter_object.h>
#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/plugin_loader.h>

#include <utility>

using namespace jex;
using namespace jex::objects::core;
using namespace jex::objects::net;

namespace {

#define JEX_CORE_REGISTER_CLASS(Cls) JEX_ENTER_CLASS(library, Cls)
// The classes of the network part: offered here, built (and the part opened) on first use.
#define JEX_CORE_REGISTER_DEFERRED_CLASS(spec) JEX_ENTER_DEFERRED_CLASS(library, spec, &::jex::core::loadNetClass)

// One statement per class, in the fixed order of the library: every class after the classes
// it derives from, since the runtime makes them in this order and a class needs its base.
void registerClassFactories(core::ClassLibrary& library) {
    JEX_CORE_REGISTER_CLASS(Object);
    JEX_CORE_REGISTER_CLASS(RecordObject);
    JEX_CORE_REGISTER_CLASS(ExceptionObject);
    JEX_CORE_REGISTER_CLASS(EventObject);
    JEX_CORE_REGISTER_CLASS(PrimitiveObject);
    JEX_CORE_REGISTER_CLASS(NumberObject);
    JEX_CORE_REGISTER_CLASS(FixedObject);
    JEX_CORE_REGISTER_CLASS(DateObject);
    JEX_CORE_REGISTER_CLASS(StringObject);
    JEX_CORE_REGISTER_CLASS(NativeStringObject);
    JEX_CORE_REGISTER_CLASS(ByteArrayObject);
    JEX_CORE_REGISTER_CLASS(ReferenceObject);
    JEX_CORE_REGISTER_CLASS(ArrayObject);
    JEX_CORE_REGISTER_CLASS(MapObject);
    JEX_CORE_REGISTER_CLASS(Functions);
    JEX_CORE_REGISTER_CLASS(Application);
    JEX_CORE_REGISTER_CLASS(ProfileStoreObject);
    JEX_CORE_REGISTER_CLASS(RuntimeObject);
    JEX_CORE_REGISTER_CLASS(MathObject);
    JEX_CORE_REGISTER_CLASS(FileSystemObject);
    JEX_CORE_REGISTER_CLASS(FileObject);
    JEX_CORE_REGISTER_CLASS(RegexPatternObject);
    JEX_CORE_REGISTER_CLASS(RegexMatcherObject);
    JEX_CORE_REGISTER_CLASS(CsvDocumentObject);
    JEX_CORE_REGISTER_CLASS(XmlNodeObject);
    JEX_CORE_REGISTER_CLASS(XmlElementObject);
    JEX_CORE_REGISTER_CLASS(XmlDocumentObject);
    JEX_CORE_REGISTER_CLASS(XmlAttrObject);
    JEX_CORE_REGISTER_CLASS(XmlNamedNodeMapObject);
    JEX_CORE_REGISTER_CLASS(XmlNodeListObject);
    JEX_CORE_REGISTER_CLASS(XmlCharacterDataObject);
    JEX_CORE_REGISTER_CLASS(XmlCommentObject);
    JEX_CORE_REGISTER_CLASS(XmlDocumentFragmentObject);
    JEX_CORE_REGISTER_CLASS(XmlEntityReferenceObject);
    JEX_CORE_REGISTER_CLASS(XmlProcessingInstructionObject);
    JEX_CORE_REGISTER_CLASS(XmlTextObject);
    JEX_CORE_REGISTER_CLASS(XmlCDATASectionObject);
    JEX_CORE_REGISTER_CLASS(XmlDocumentTypeObject);
    JEX_CORE_REGISTER_CLASS(XmlEntityObject);
    JEX_CORE_REGISTER_CLASS(XmlNotationObject);
    JEX_CORE_REGISTER_CLASS(JsonDocumentObject);
    JEX_CORE_REGISTER_CLASS(TaskObject);
    JEX_CORE_REGISTER_CLASS(AsyncTaskObject);
    JEX_CORE_REGISTER_CLASS(StreamObject);
    JEX_CORE_REGISTER_CLASS(ByteStreamObject);
    JEX_CORE_REGISTER_CLASS(NewlineConverterObject);
    JEX_CORE_REGISTER_CLASS(Base64EncoderObject);
    JEX_CORE_REGISTER_CLASS(Base64DecoderObject);
    JEX_CORE_REGISTER_CLASS(HashObject);
    JEX_CORE_REGISTER_CLASS(DecryptorObject);
    JEX_CORE_REGISTER_CLASS(EncryptorObject);
    JEX_CORE_REGISTER_CLASS(CompressorObject);
    JEX_CORE_REGISTER_CLASS(DecompressorObject);
    JEX_CORE_REGISTER_CLASS(TextConverterObject);
    JEX_CORE_REGISTER_CLASS(SocketObject);
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::socketListener());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::tcpSocket());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::tcpSocketListener());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::webSocket());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::webSocketListener());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::net::specs::httpSession());
    JEX_CORE_REGISTER_CLASS(HttpAsyncSessionObject);
    JEX_CORE_REGISTER_CLASS(HttpRequestObject);
    JEX_CORE_REGISTER_CLASS(HttpResponseObject);
    JEX_CORE_REGISTER_CLASS(ExcelDocumentObject);
    JEX_CORE_REGISTER_CLASS(ExcelSheetObject);
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::core::specs::localDB());
    JEX_CORE_REGISTER_DEFERRED_CLASS(jex::objects::core::specs::localDBStatement());
}

#undef JEX_CORE_REGISTER_DEFERRED_CLASS
#undef JEX_CORE_REGISTER_CLASS

// Built on first use: a script needs few of the classes, and a start builds none it does not use.
core::ClassLibrary sLibrary(&registerClassFactories, core::ClassLibrary::Build::OnFirstUse);

// The literal parsers, in the library's fixed order ("CSV", then "XML" and "JSON" with their
// documents).
void loadExtras(ActorContext& context) {
    context.classManager().registerCustomParser(symbol_t::fromStringLiteral(u"CSV", 3),
                                                &CsvDocumentObject::customParser);
    context.classManager().registerCustomParser(symbol_t::fromStringLiteral(u"XML", 3),
                                                &XmlDocumentObject::customParser);
    context.classManager().registerCustomParser(symbol_t::fromStringLiteral(u"JSON", 4),
                                                &JsonDocumentObject::customParser);
}

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    plugin::Functions functions = sLibrary.functions();
    functions.extrasLoader = &loadExtras;
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), std::move(functions));
}
