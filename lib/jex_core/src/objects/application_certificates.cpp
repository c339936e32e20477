// Application's printers and TLS client certificates: the machine's printers as records, and
// the certificates the actor's resource loader can present, with the one it presents.

#include <jex_core/objects/application_object.h>

#include <jex_core/declaration_text.h>
#include "objects/record_fields.h"
#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/assert.h>

#include <QPrinterInfo>
#include <QSslCertificate>
#include <QSslKey>

#include <array>
#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

void appendRecord(const Reference::Local<IJEXArrayHolder>& array, Reference::Local<IJEXObject>&& record) {
    array->appendArrayItem(std::move(record), kAtEnd);
}

} // namespace

Variant Application::fncGetPrinterList(ActorContext& context, Args&&) {
    const bool compat = context.isCompatMode();
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    if (compat) {
        Reference::Local<IJEXObject> preview = context.makeRecordObject();
        appendField(preview, sym(u"defaultPrinter"), context.makeNumberObject(0));
        appendField(preview, sym(u"printerName"), context.makeStringObject(string_t(tr("Preview"))));
        appendField(preview, sym(u"description"), context.makeStringObject(string_t(tr("Preview display"))));
        appendField(preview, sym(u"preview"), context.makeNumberObject(1));
        appendRecord(array, std::move(preview));
    }
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"defaultPrinter"), context.makeNumberObject(printer.isDefault() ? 1 : 0));
        appendField(record, sym(u"printerName"), context.makeStringObject(string_t(printer.printerName())));
        if (compat) {
            appendField(record, sym(u"description"), context.makeStringObject(string_t(printer.description())));
            appendField(record, sym(u"preview"), context.makeNumberObject(0));
        }
        appendRecord(array, std::move(record));
    }
    return Variant(std::move(array));
}

Reference::Local<IJEXObject> Application::makeCertificateInfo(ActorContext& context,
                                                              const QSslCertificate& certificate) {
    Reference::Local<IJEXObject> record = context.makeRecordObject();
    // The certificate came from the loader's network source, which the network module made.
    NetworkServices* const services = network_services::loaded();
    JEX_ASSERT(services != nullptr);
    appendField(record, sym(u"digest"), context.makeStringObject(services->certificateDigest(certificate).str()));
    appendField(record, sym(u"serialNumber"), context.makeBinaryObject(binary_t(certificate.serialNumber())));
    appendField(record, sym(u"effectiveDate"),
                context.makeDateObject(date_t(certificate.effectiveDate().toLocalTime())));
    appendField(record, sym(u"expiryDate"), context.makeDateObject(date_t(certificate.expiryDate().toLocalTime())));
    struct Attribute {
        QSslCertificate::SubjectInfo info;
        symbol_t issuerField;
        symbol_t subjectField;
    };
    static const std::array<Attribute, 4> attributes = {{
        {QSslCertificate::CommonName, sym(u"issuerCommonName"), sym(u"subjectCommonName")},
        {QSslCertificate::CountryName, sym(u"issuerCountryName"), sym(u"subjectCountryName")},
        {QSslCertificate::Organization, sym(u"issuerOrganization"), sym(u"subjectOrganization")},
        {QSslCertificate::EmailAddress, sym(u"issuerEmailAddress"), sym(u"subjectEmailAddress")},
    }};
    for (const Attribute& attribute : attributes) {
        appendField(record, attribute.issuerField,
                    context.makeStringObject(string_t(certificate.issuerInfo(attribute.info).value(0))));
        appendField(record, attribute.subjectField,
                    context.makeStringObject(string_t(certificate.subjectInfo(attribute.info).value(0))));
    }
    return record;
}

Variant Application::fncGetClientCertificateList(ActorContext& context, Args&&) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const SslClientCertificate& pair : context.resourceLoader().network().availableSslClientCertificates())
        appendRecord(array, makeCertificateInfo(context, pair.first));
    return Variant(std::move(array));
}

Variant Application::fncGetUsingClientCertificate(ActorContext& context, Args&&) {
    const SslClientCertificate pair = context.resourceLoader().network().usingSslClientCertificate();
    if (pair.first.isNull())
        return Variant(Primitive::Null());
    return Variant(makeCertificateInfo(context, pair.first));
}

Variant Application::fncSetClientCertificate(ActorContext& context, Args&& args) {
    ResourceLoader& loader = context.resourceLoader();
    const symbol_t digest(args.at(0).toString());
    if (digest.empty()) {
        loader.network().setSslClientCertificate(digest);
        return Variant();
    }
    if (loader.network().availableSslClientCertificate(digest).first.isNull())
        throw exceptions::SYS::SslError_CertificateNotFound();
    loader.network().setSslClientCertificate(digest);
    return Variant();
}

} // namespace jex::objects::core
