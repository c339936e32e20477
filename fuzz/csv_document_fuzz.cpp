// Reads arbitrary text as a CSV document through the literal parser "CSV", with and without
// key columns named, and writes the document read back as text. A syntax error is the
// catalogued exception; anything else must not happen.

#include "fuzz_world.h"

#include <jex_core/objects/csv_document_object.h>

#include <jex/types/exception.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({string_t(u"jex_core")});
    const bool keyed = size > 0 && (data[0] & 1);
    const string_t text = fuzz::utf8Text(data + (size > 0), size - (size > 0));
    try {
        const Reference::Local<IJEXObject> document = objects::core::CsvDocumentObject::customParser(
            context, text, keyed ? std::vector<string_t>{string_t(u"a"), string_t(u"b")} : std::vector<string_t>{});
        if (auto* csv = dynamic_cast<objects::core::CsvDocumentObject*>(document.get()))
            csv->toString({}, [](string_t&&) {});
    } catch (const jex_exception&) {
    }
    fuzz::collectGarbage(context);
    return 0;
}
