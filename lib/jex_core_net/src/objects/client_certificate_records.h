#pragma once

// Application's members for the TLS client certificates of the actor's resource loader.

#include <jexrt/runtime/variant.h>

#include <vector>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::core {

// Every certificate the loader can present, as records (digest, serial number, dates,
// issuer's and subject's names).
Variant fncGetClientCertificateList(ActorContext& context, std::vector<Variant>&& args);
// The record of the certificate the loader presents, or null.
Variant fncGetUsingClientCertificate(ActorContext& context, std::vector<Variant>&& args);
// Presents the certificate of that digest (none for an empty one); SslError
// CertificateNotFound for a digest the loader does not have.
Variant fncSetClientCertificate(ActorContext& context, std::vector<Variant>&& args);

} // namespace jex::objects::core
