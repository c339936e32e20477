// Persistent identifiers of the Runtime class: kept under short names in the per-user
// settings file (read back by Python's configparser), in clear or enciphered per server.

#include "core_script_support.h"
#include "private_home.h"

#include <jexrt/runtime/app_settings.h>

#include <jex/crypto/cipher.h>

#include <QProcess>
#include <QRegularExpression>

namespace jex::test {
namespace {

const auto* const kHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

class UuidScript : public CoreScript {
protected:
    UuidScript() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
    void SetUp() override { AppSettings().remove(QStringLiteral("runtime")); }
    void TearDown() override { AppSettings().remove(QStringLiteral("runtime")); }

    static std::string unquoted(const std::string& shown) { return shown.substr(1, shown.size() - 2); }
};

std::string caught(const std::string& statement) {
    return "try { " + statement + "; out.report(\"none\"); } catch (e) { out.report(e.category, e.code, e.subCode); }\n";
}

TEST_F(UuidScript, ANameKeepsItsIdentifierUntilDeleted) {
    const std::vector<std::string> seen =
        run("out.report(Runtime.getUuid(\"abc\"));\nout.report(Runtime.getUuid(\"abc\"));\n");
    ASSERT_EQ(seen.size(), 2u);
    const std::string uuid = unquoted(seen[0]);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(QString::fromStdString(uuid))
                    .hasMatch())
        << uuid;
    EXPECT_EQ(seen[1], seen[0]);
    // Stored where every process of the user finds it: read by another program.
    AppSettings settings;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\nc=configparser.RawConfigParser()\nc.optionxform=str\n"
                                 "c.read(sys.argv[1])\nprint(c['runtime']['uuid\\\\abc'])"),
                  settings.fileName()});
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("@ByteArray(") + QByteArray::fromStdString(uuid) + ")");

    EXPECT_EQ(run("out.report(Runtime.deleteUuid(\"abc\"), Runtime.deleteUuid(\"abc\"));"),
              std::vector<std::string>{"true false"});
    const std::string fresh = run("out.report(Runtime.getUuid(\"abc\"));").front();
    EXPECT_NE(fresh, seen[0]);
}

TEST_F(UuidScript, NamesAreOneToSixteenLettersOrDigits) {
    EXPECT_EQ(run(caught("Runtime.getUuid(\"\")") + caught("Runtime.getUuid(\"a-b\")") +
                  caught("Runtime.getUuid(\"abcdefghijklmnopq\")") + caught("Runtime.deleteUuid(\"a b\")") +
                  "out.report(Runtime.getUuid(\"abcdefghijklmnop\").length);\n"),
              (std::vector<std::string>{"\"SYS\" 23 5", "\"SYS\" 23 5", "\"SYS\" 23 5", "\"SYS\" 23 5", "36"}));
}

TEST_F(UuidScript, ACryptKeyEnciphersPerServerAndAnotherKeyCannotRead) {
    const QUrl server(QStringLiteral("http://apps.example:8080/start.jex"));
    const std::vector<std::string> seen =
        run("out.report(Runtime.getUuid(\"k\", \"secret\"), Runtime.getUuid(\"k\"), Runtime.getUuid(\"k\", \"secret\"));",
            server);
    ASSERT_EQ(seen.size(), 1u);
    const QStringList ids = QString::fromStdString(seen[0]).split(QLatin1Char(' '));
    ASSERT_EQ(ids.size(), 3);
    EXPECT_NE(ids[0], ids[1]) << "with and without a key are two identifiers";
    EXPECT_EQ(ids[0], ids[2]);
    const QString key = QStringLiteral("runtime/uuid/") + HostLocator(server).toFilePathString().q_str() +
                        QStringLiteral("/k");
    const QByteArray stored = AppSettings().value(key).toByteArray();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(ids[0].mid(1, 36).toUtf8())) << "enciphered, not in clear";
    EXPECT_EQ(run(caught("Runtime.getUuid(\"k\", \"other\")") + caught("Runtime.deleteUuid(\"k\", \"other\")"), server),
              (std::vector<std::string>{"\"JEX::Common::Core::Runtime\" 1 1", "\"JEX::Common::Core::Runtime\" 1 1"}));
    EXPECT_NE(run("out.report(Runtime.getUuid(\"k\", \"secret\"));", QUrl(QStringLiteral("http://apps.example:8081/s.jex"))),
              std::vector<std::string>{ids[0].toStdString()})
        << "another port has its own identifier";
}

// A wrong key deciphers to bytes whose padding passes about once in 256 tries; what is read
// back must still be refused unless it is an identifier as written.
TEST_F(UuidScript, StoredTextThatIsNoIdentifierCannotBeRetrieved) {
    const QUrl server(QStringLiteral("http://apps.example:8080/start.jex"));
    const QString keyed = QStringLiteral("runtime/uuid/") + HostLocator(server).toFilePathString().q_str();
    const QByteArray notAnId("zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz");
    ASSERT_EQ(notAnId.size(), 36);
    binary_t sealed;
    ASSERT_EQ(crypto::Cipher::encryptData(binary_t(notAnId), sealed, string_t("secret")),
              crypto::EncryptStatus::Success);
    AppSettings settings;
    settings.setValue(keyed + QStringLiteral("/k"), QByteArray(*sealed));
    settings.setValue(QStringLiteral("runtime/uuid/p"), notAnId);
    settings.setValue(QStringLiteral("runtime/uuid/q"), QByteArray("0123456789ABCDEF0123456789ABCDEF0123"));
    settings.sync();
    EXPECT_EQ(run(caught("Runtime.getUuid(\"k\", \"secret\")") + caught("Runtime.getUuid(\"p\")") +
                      caught("Runtime.getUuid(\"q\")"),
                  server),
              (std::vector<std::string>(3, "\"JEX::Common::Core::Runtime\" 1 1")));
}

TEST_F(UuidScript, WithoutANameEachCallIsFreshAndStoresNothing) {
    const std::vector<std::string> seen = run("out.report(Runtime.getUuid(), Runtime.getUuid());");
    ASSERT_EQ(seen.size(), 1u);
    const QStringList ids = QString::fromStdString(seen[0]).split(QLatin1Char(' '));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[0].size(), 38) << "36 characters in quotes";
    EXPECT_TRUE(AppSettings().allKeys().filter(QStringLiteral("runtime/")).isEmpty());
}

} // namespace
} // namespace jex::test
