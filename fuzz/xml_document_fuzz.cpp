// Reads arbitrary text as an XML document through the literal parser "XML", whose reader
// bounds depth and size, and writes the document read back in its compact form, which the
// parser must read again. A document that is not well-formed or passes a bound is the
// catalogued exception; anything else must not happen. The same bytes read into the compact
// store must be written from it as Qt's DOM of them writes them (for UTF-8: a declared
// encoding's references are added to both alike), and its bytes in a declared encoding must
// be read again.

#include "fuzz_world.h"

#include <jex_core/objects/xml_document_object.h>
#include <jex_core/xml_bounded_reader.h>
#include <jex_core/xml_declared_encoding.h>
#include <jex_core/xml_store.h>

#include <jex/types/exception.h>

#include <QDomDocument>

#include <cstddef>
#include <cstdint>
#include <memory>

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
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QDomDocument plain;
    objects::core::xml::ParseFailure failure;
    const bool read = objects::core::xml::parseBounded(plain, bytes, false, failure);
    QDomDocument held;
    std::shared_ptr<objects::core::xml::XmlStore> store;
    if (objects::core::xml::parseBounded(held, bytes, false, failure, store) != read)
        __builtin_trap();
    if (read && store) {
        QString written;
        store->writeText([&written](QString&& piece) { written += piece; });
        if (written != objects::core::xml::documentText(plain))
            __builtin_trap();
        // Bytes in another declared encoding than UTF-8 are read again, unless markup was
        // refused.
        objects::core::xml::DeclaredEncoding encoding(objects::core::xml::declaredCodec(store->declarationData()));
        if (encoding.changesText()) {
            const QByteArray encoded = encoding.bytes(written);
            QDomDocument again;
            if (encoding.refused().isEmpty() && !objects::core::xml::parseBounded(again, encoded, false, failure))
                __builtin_trap();
        }
    }
    fuzz::collectGarbage(context);
    return 0;
}
