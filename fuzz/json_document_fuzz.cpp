// Reads arbitrary text as a JSON document through the literal parser "JSON" and writes the
// document read back as text. A syntax error is the catalogued exception; anything else must
// not happen.

#include "fuzz_world.h"

#include <jex_core/objects/json_document_object.h>

#include <jex/types/exception.h>

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

// Qt's leak on an object whose key comes twice (fuzz/lsan.supp) is let pass by its function's
// name, which only the unwinding from the libraries' tables finds: Qt is built without frame
// pointers, and the quick unwinding of allocations stops at its first frame.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({string_t(u"jex_core")});
    try {
        const Reference::Local<IJEXObject> document =
            objects::core::JsonDocumentObject::customParser(context, fuzz::utf8Text(data, size), {});
        if (auto* json = dynamic_cast<objects::core::JsonDocumentObject*>(document.get()))
            (void)json->document().toJson(QJsonDocument::Compact);
    } catch (const jex_exception&) {
    }
    fuzz::collectGarbage(context);
    return 0;
}
