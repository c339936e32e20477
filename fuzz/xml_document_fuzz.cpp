// Reads arbitrary text as an XML document through the literal parser "XML", whose reader
// bounds depth and size, and writes the document read back in its compact form, which the
// parser must read again. A document that is not well-formed or passes a bound is the
// catalogued exception; anything else must not happen.

#include "fuzz_world.h"

#include <jex_core/objects/xml_document_object.h>

#include <jex/types/exception.h>

#include <QDomDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({string_t(u"jex_core")});
    try {
        const Reference::Local<IJEXObject> document =
            objects::core::XmlDocumentObject::customParser(context, fuzz::utf8Text(data, size), {});
        if (auto* xml = dynamic_cast<objects::core::XmlDocumentObject*>(document.get())) {
            QDomDocument dom;
            xml->getDocument(dom);
            const QString written = xml->getXML(dom, 0);
            try {
                (void)objects::core::XmlDocumentObject::customParser(context, string_t(written), {});
            } catch (const jex_exception&) {
                __builtin_trap();
            }
        }
    } catch (const jex_exception&) {
    }
    fuzz::collectGarbage(context);
    return 0;
}
