// The provider's password ciphers checked against the openssl command line, with session keys
// that Python derives by the provider's published rule.

#include <jex/crypto/provider_cipher.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <string>

using jex::binary_t;
using jex::crypto::ProviderAlgorithm;
using jex::crypto::ProviderCipher;
using jex::crypto::ProviderStatus;

namespace {

// For each line "<openssl cipher> <key length> <password hex> <plain hex>" the hex of the key and
// of the cipher text, one line each.
const char kPeer[] = R"(
import hashlib, subprocess, sys
for line in sys.stdin.read().split('\n'):
    if not line: continue
    name, length, password, plain = (line.split(' ') + [''])[:4]
    digest = hashlib.md5(bytes.fromhex(password)).digest()
    if int(length) > 16:
        inner = bytes(b ^ 0x36 for b in digest) + b'\x36' * 48
        outer = bytes(b ^ 0x5c for b in digest) + b'\x5c' * 48
        digest = hashlib.md5(inner).digest() + hashlib.md5(outer).digest()
    key = digest[:int(length)]
    if name != 'rc2-cbc':
        key = bytes((b & 0xfe) | (bin(b & 0xfe).count('1') % 2 == 0) for b in key)
    out = subprocess.run(['openssl', 'enc', '-' + name, '-provider', 'legacy', '-provider', 'default',
                          '-K', key.hex(), '-iv', '00' * 8], input=bytes.fromhex(plain),
                         capture_output=True, check=True).stdout
    print(key.hex()); print(out.hex())
)";

struct Case {
    ProviderAlgorithm algorithm;
    const char* openssl;
    int keyLength;
    const char* password;
    QByteArray plain;
};

const Case kCases[] = {
    {ProviderAlgorithm::Des, "des-cbc", 8, "secret", QByteArray("abc")},
    {ProviderAlgorithm::Des, "des-cbc", 8, "\x82\xa0\x82\xa2", QByteArray("12345678")},
    {ProviderAlgorithm::TripleDes, "des-ede3-cbc", 24, "password", QByteArray("a longer text of several blocks")},
    {ProviderAlgorithm::TripleDes, "des-ede3-cbc", 24, "pass", QByteArray()},
    {ProviderAlgorithm::TripleDes112, "des-ede-cbc", 16, "password", QByteArray("abcdefghi")},
    {ProviderAlgorithm::Rc2, "rc2-cbc", 16, "password", QByteArray("\x00\x01\x02\xff", 4)},
    {ProviderAlgorithm::Rc2, "rc2-cbc", 16, "another one", QByteArray(40, 'x')},
};

TEST(ProviderCipher, KeysAndCipherTextsAreThePeersAndComeBack) {
    QByteArray requests;
    for (const Case& c : kCases)
        requests += QByteArray(c.openssl) + ' ' + QByteArray::number(c.keyLength) + ' ' +
                    QByteArray(c.password).toHex() + ' ' + c.plain.toHex() + '\n';
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kPeer)});
    python.write(requests);
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), 2 * int(std::size(kCases)));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.openssl + std::string(" ") + c.password);
        EXPECT_EQ(ProviderCipher::deriveKey(c.algorithm, c.password)->toHex(), lines[int(2 * i)]);
        binary_t data(c.plain);
        ASSERT_EQ(ProviderCipher::encrypt(c.algorithm, c.password, data), ProviderStatus::Success);
        EXPECT_EQ(data->toHex(), lines[int(2 * i + 1)]);
        ASSERT_EQ(ProviderCipher::decrypt(c.algorithm, c.password, data), ProviderStatus::Success);
        EXPECT_EQ(*data, c.plain);
    }
}

TEST(ProviderCipher, TextsThatAreNotCipherTextsAreBadDataAndStayAsTheyWere) {
    binary_t good(QByteArray("plain text"));
    ASSERT_EQ(ProviderCipher::encrypt(ProviderAlgorithm::Des, "secret", good), ProviderStatus::Success);
    const QByteArray cipher = *good;
    // Under another key this last block deciphers to no valid padding.
    const struct {
        QByteArray data;
        const char* password;
    } bad[] = {{QByteArray(), "secret"}, {cipher.left(7), "secret"}, {cipher + "x", "secret"},
               {cipher, "secret!"}};
    for (const auto& b : bad) {
        binary_t data(b.data);
        EXPECT_EQ(ProviderCipher::decrypt(ProviderAlgorithm::Des, b.password, data), ProviderStatus::BadData)
            << b.data.toHex().toStdString();
        EXPECT_EQ(*data, b.data);
    }
}

} // namespace
