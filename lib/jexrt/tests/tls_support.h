#pragma once

// Keys and certificates made at test time with OpenSSL: self-signed server identities (valid,
// expired, for another host), a CA and the client certificates it signs, as Qt objects and
// as PEM or PKCS #12 files.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace jex::test {

struct TlsIdentity {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    QSslCertificate qtCertificate() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, certificate.get());
        return QSslCertificate(readAll(bio), QSsl::Pem);
    }
    QSslKey qtKey() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        return QSslKey(readAll(bio), QSsl::Ec, QSsl::Pem);
    }
    bool writePem(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(qtCertificate().toPem()) > 0;
    }
    // Certificate and key without a pass phrase, with the CA certificates bundled.
    bool writePkcs12(const QString& path, const QList<const TlsIdentity*>& bundled = {}) const {
        STACK_OF(X509)* cas = sk_X509_new_null();
        for (const TlsIdentity* ca : bundled)
            sk_X509_push(cas, ca->certificate.get());
        PKCS12* p12 = PKCS12_create("", "test", key.get(), certificate.get(), cas, 0, 0, 0, 0, 0);
        sk_X509_free(cas);
        if (!p12)
            return false;
        BIO* bio = BIO_new(BIO_s_mem());
        i2d_PKCS12_bio(bio, p12);
        PKCS12_free(p12);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(readAll(bio)) > 0;
    }

    static QByteArray readAll(BIO* bio) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray bytes(data, int(size));
        BIO_free(bio);
        return bytes;
    }
};

struct CertificateSpec {
    const char* commonName;
    const char* subjectAltName = nullptr; // "IP:127.0.0.1"
    const char* extendedKeyUsage = nullptr; // "clientAuth"
    long validFromDays = -1;
    long validToDays = 30;
    bool isCa = false;
};

// Signed by the issuer, or self-signed without one.
inline TlsIdentity makeIdentity(const CertificateSpec& spec, const TlsIdentity* issuer = nullptr) {
    TlsIdentity id;
    id.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
    id.certificate.reset(X509_new(), X509_free);
    X509* x = id.certificate.get();
    X509_set_version(x, 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(x), spec.validFromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(x), spec.validToDays * 86400);
    X509_set_pubkey(x, id.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(spec.commonName), -1,
                               -1, 0);
    X509* issuerCert = issuer ? issuer->certificate.get() : x;
    X509_set_issuer_name(x, X509_get_subject_name(issuerCert));
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuerCert, x, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
    };
    add(NID_basic_constraints, spec.isCa ? "critical,CA:TRUE" : "CA:FALSE");
    if (spec.subjectAltName)
        add(NID_subject_alt_name, spec.subjectAltName);
    if (spec.extendedKeyUsage)
        add(NID_ext_key_usage, spec.extendedKeyUsage);
    X509_sign(x, issuer ? issuer->key.get() : id.key.get(), EVP_sha256());
    return id;
}

} // namespace jex::test
