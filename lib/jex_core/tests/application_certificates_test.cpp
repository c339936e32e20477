// Application's client certificates, with a certificate made by the openssl command and put
// in the user's certificate store as PKCS #12, and the printer list.

#include <jex_core/objects/application_object.h>

#include "core_script_support.h"

#include <jexrt/runtime/client_certificates.h>
#include <jexrt/runtime/resource_loader.h>

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// Runs openssl with the arguments in the folder; its standard output, empty on failure.
QByteArray openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

class ApplicationCertificates : public CoreScript {
protected:
    // Made before any actor's loader takes the store's certificates.
    static void SetUpTestSuite() {
        QTemporaryDir work;
        const QString dir = work.path();
        openssl(dir, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                      QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                      QStringLiteral("-keyout"), QStringLiteral("key.pem"), QStringLiteral("-out"),
                      QStringLiteral("cert.pem"), QStringLiteral("-days"), QStringLiteral("30"),
                      QStringLiteral("-subj"),
                      QStringLiteral("/CN=Test Client/O=Norvane Tests/C=JP")});
        const QString store = client_certificates::storeFolder();
        QDir().mkpath(store);
        openssl(dir, {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                      QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("cert.pem"),
                      QStringLiteral("-out"), store + QStringLiteral("/client.p12"), QStringLiteral("-passout"),
                      QStringLiteral("pass:")});
        // "sha256 Fingerprint=AB:CD:..." (the label's case differs between versions)
        const QByteArray fingerprint = openssl(dir, {QStringLiteral("x509"), QStringLiteral("-in"),
                                                     QStringLiteral("cert.pem"), QStringLiteral("-noout"),
                                                     QStringLiteral("-fingerprint"), QStringLiteral("-sha256")});
        sDigest = QString::fromLatin1(fingerprint.mid(fingerprint.indexOf('=') + 1).trimmed())
                      .remove(QLatin1Char(':'))
                      .toStdString();
        ResourceLoader::SetupDefaultClientCertificateAsync();
    }

    static inline std::string sDigest;
};

TEST_F(ApplicationCertificates, TheStoresCertificateIsListedUnderItsSha256Digest) {
    ASSERT_EQ(sDigest.size(), 64u);
    EXPECT_EQ(run("var l = Application.getClientCertificateList(); var c = l[0];"
                  " out.report(l.length, str(c.digest), str(c.subjectCommonName), str(c.issuerOrganization),"
                  " str(c.subjectCountryName), str(c.subjectEmailAddress), c.expiryDate > c.effectiveDate);"),
              std::vector<std::string>(
                  {"1 \"" + sDigest + "\" \"Test Client\" \"Norvane Tests\" \"JP\" \"\" true"}));
}

TEST_F(ApplicationCertificates, TheDigestSelectsTheEmptyOneClearsAndAnUnknownOneIsRefused) {
    EXPECT_EQ(run("Application.setClientCertificate(\"\"); out.report(Application.getUsingClientCertificate());"),
              std::vector<std::string>({"null"}));
    EXPECT_EQ(run("Application.setClientCertificate(\"" + sDigest +
                  "\"); out.report(str(Application.getUsingClientCertificate().digest));"),
              std::vector<std::string>({"\"" + sDigest + "\""}));
    EXPECT_EQ(run("try { Application.setClientCertificate(\"00FF\"); }\n"
                  "catch (e) { out.report(e.code, e.subCode, e.message); }\n"
                  "out.report(str(Application.getUsingClientCertificate().digest));"),
              std::vector<std::string>({"51 2 \"SslError_CertificateNotFound\"", "\"" + sDigest + "\""}))
        << "the selection stays";
}

TEST_F(ApplicationCertificates, PrintersAreRecordsOfNumberAndName) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    ASSERT_EQ(run("var p = Application.getPrinterList(); out.report(p.length);"),
              std::vector<std::string>({std::to_string(printers.size())}));
    if (printers.isEmpty())
        return;
    // Each field is a child object of the record: str() gives the name's text.
    EXPECT_EQ(run("var p = Application.getPrinterList()[0]; out.report(p.defaultPrinter + 0, str(p.printerName));"),
              std::vector<std::string>({std::string(printers[0].isDefault() ? "1" : "0") + " \"" +
                                        printers[0].printerName().toStdString() + "\""}));
}

} // namespace
} // namespace jex::test
