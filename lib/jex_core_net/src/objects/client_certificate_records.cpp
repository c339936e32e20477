// Application's TLS client certificates: the certificates the actor's resource loader can
// present, with the one it presents, as records.

#include "objects/client_certificate_records.h"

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

#include <QSslCertificate>
#include <QSslKey>

#include <array>
#include <utility>
#include <vector>

namespace jex::objects::core {

namespace {

Reference::Local<IJEXObject> certificateInfo(ActorContext& context, const QSslCertificate& certificate) {
    Reference::Local<IJEXObject> record = context.makeRecordObject();
    // The certificate came from the loader's network source, which the network module made.
    NetworkServices* const services = network_services::loaded();
    JEX_ASSERT(services != nullptr);
    appendField(record, sym(u"digest"), context.makeStringObject(services->certificateDigest(certificate).str()));
    appendField(record, sym(u"serialNumber"), context.makeBinaryObject(binary_t(certificate.serialNumber())));
    appendField(record, sym(u"effectiveDate"),
                context.makeDateObject(date_t(certificate.effectiveDate()).toLocalTime()));
    appendField(record, sym(u"expiryDate"), context.makeDateObject(date_t(certificate.expiryDate()).toLocalTime()));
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

} // namespace

Variant fncGetClientCertificateList(ActorContext& context, std::vector<Variant>&&) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const SslClientCertificate& pair : context.resourceLoader().network().availableSslClientCertificates())
        appendRecord(array, certificateInfo(context, pair.first));
    return Variant(std::move(array));
}

Variant fncGetUsingClientCertificate(ActorContext& context, std::vector<Variant>&&) {
    const SslClientCertificate pair = context.resourceLoader().network().usingSslClientCertificate();
    if (pair.first.isNull())
        return Variant(Primitive::Null());
    return Variant(certificateInfo(context, pair.first));
}

Variant fncSetClientCertificate(ActorContext& context, std::vector<Variant>&& args) {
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
