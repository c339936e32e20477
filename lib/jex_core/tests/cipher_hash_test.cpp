// The cipher streams and the hash: Blowfish against pycryptodome, Triple DES against openssl,
// the padding lengths and the settings text, and the digests against hashlib and openssl.

#include <jex_core/objects/decryptor_object.h>
#include <jex_core/objects/encryptor_object.h>
#include <jex_core/objects/hash_object.h>

#include "converter_peer.h"
#include "core_script_support.h"

#include <jex/crypto/cipher.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class CipherScript : public CoreScript {
protected:
    CipherScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}

    std::vector<QByteArray> reportedBytes() const {
        std::vector<QByteArray> bytes;
        for (const std::vector<Variant>& report : values)
            bytes.push_back(report.empty() ? QByteArray("(none)") : *report[0].toBinary());
        return bytes;
    }
};

const QByteArray kPlain("sixteen bytes!!!and 5");

TEST_F(CipherScript, BlowfishEcbIsPycryptodomesOnReversedWordsWithThePasswordsUtf8AsKey) {
    run("var d = " + byteArrayOf(kPlain) +
        ";\n"
        "out.report(Encryptor.convert(d, \"p\\u00e4ss\", Encryptor.CALG_BLOWFISH + Encryptor.CPAD_PKCS5));\n"
        "out.report(Encryptor.convert(d, \"p\\u00e4ss\", \"\"));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(lines);
    // The base library's Blowfish reads each 4-byte half of a block little-endian, where the
    // published cipher reads it big-endian: the peer sees every 4-byte word reversed.
    const QByteArray expected = pythonBytes(
        "(lambda swap: swap(__import__('Cryptodome.Cipher.Blowfish', fromlist=['x']).new('päss'.encode('utf-8'), 1)"
        ".encrypt(swap(d + bytes([3]) * 3))))(lambda b: b''.join(b[i:i + 4][::-1] for i in range(0, len(b), 4)))",
        kPlain);
    EXPECT_EQ(got[0], expected);
    EXPECT_EQ(got[1], expected) << "Blowfish, PKCS5 and ECB are the defaults";
}

// openssl enc over the data, no padding of its own: key and vector in hexadecimal.
QByteArray openssl(const char* cipher, const QByteArray& key, const QByteArray& data, const QByteArray& iv = {}) {
    std::string expression = "subprocess.run(['openssl', 'enc', '-" + std::string(cipher) + "', '-nopad', '-K', '" +
                             key.toHex().toStdString() + "'" +
                             (iv.isEmpty() ? std::string() : ", '-iv', '" + iv.toHex().toStdString() + "'") +
                             "], input=d, capture_output=True, check=True).stdout";
    return pythonBytes(expression.c_str(), data);
}

TEST_F(CipherScript, ThreeKeyTripleDesIsOpensslsDesEde3) {
    const QByteArray key("0123456789abcdefFEDCBA98");
    const QByteArray block = kPlain.left(16);
    run("var d = " + byteArrayOf(block) +
        "; var k = \"" + key.toStdString() +
        "\";\n"
        "out.report(Encryptor.convert(d, k, Encryptor.CALG_3DES_EEE + Encryptor.CPAD_RAW));\n"
        "out.report(Encryptor.convert(d, k, Encryptor.CALG_3DES_EEE + Encryptor.CPAD_RAW + Encryptor.CMODE_CBC));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(got[0], openssl("des-ede3", key, block));
    EXPECT_EQ(got[1], openssl("des-ede3-cbc", key, block, crypto::CIPHER_IV->left(8)));
}

class CipherCases : public CipherScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CipherCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// Output lengths for inputs of 0, 7, 8 and 13 bytes under one setting.
std::string lengths(const char* settings) {
    return std::string("var r = []; var sizes = [0, 7, 8, 13]; for (var i = 0; i < 4; i++) {\n"
                       "  var d = new ByteArray(); d.resize(sizes[i]);\n"
                       "  r.push(Encryptor.convert(d, \"pass\", ") +
           settings + ").length); }\nout.report(r.join(\",\"));";
}

const ScriptCase kCipherCases[] = {
    {"Pkcs5PadsToTheNextMultipleAbove", lengths("Encryptor.CPAD_PKCS5"), {"\"8,8,16,16\""}},
    {"RawRoundsUp", lengths("Encryptor.CPAD_RAW"), {"\"0,8,8,16\""}},
    {"TheHeaderFormatAddsTwelve", lengths("Encryptor.CPAD_TAMBER_COMPAT"), {"\"16,24,24,32\""}},
    {"EverySettingRoundTrips",
     "var all = [\"\", \"[CMODE_CBC]\", \"[CPAD_RAW][CMODE_CBC]\", \"[CPAD_TAMBER_COMPAT]\", \"[CALG_3DES_EEE]\",\n"
     "  \"[CALG_3DES_EDE][CMODE_CBC]\", \"x[CALG_3DES_EDE]y[CPAD_PKCS5]z\"]; var r = [];\n"
     "for (var i = 0; i < all.length; i++) {\n"
     "  var e = Encryptor.convert(\"hello\", \"pass\", all[i]);\n"
     "  r.push(Decryptor.convert(e, \"pass\", all[i]).length); }\nout.report(r.join(\",\"));",
     {"\"5,5,8,5,5,5,5\""}},
    {"StreamsCipherWhatConvertDoes",
     "var b = new ByteArray(); var s = new Encryptor(b, \"pass\", \"[CMODE_CBC]\"); s.write(\"hel\"); s.write(\"lo\");\n"
     "s.close(); var e = Encryptor.convert(\"hello\", \"pass\", \"[CMODE_CBC]\");\n"
     "out.report(b.toHexString() == e.toHexString(), s.algorithm);\n"
     "var r = new Decryptor(b, \"pass\", \"[CMODE_CBC]\"); out.report(r.read().toHexString());",
     {"true \"[CMODE_CBC]\"", "\"68 65 6c 6c 6f\""}},
    {"ALaterTokenOverridesAnEarlierOne",
     "out.report(Encryptor.convert(\"hello\", \"pass\", \"[CMODE_CBC][CMODE_ECB]\").toHexString() == "
     "Encryptor.convert(\"hello\", \"pass\", \"\").toHexString());",
     {"true"}},
    {"AnOpenLastTokenIsIgnored", "out.report(Encryptor.convert(\"hello\", \"pass\", \"[CMODE_CBC][CALG_\").length);",
     {"8"}},
    {"AThreeCharacterPasswordIsRefused", "Encryptor.convert(\"hello\", \"pas\", \"[nonsense]\");",
     {"! JEX::Common::Convert::Security-1:1 General_InvalidPassword"}},
    {"TwoKeyTripleDesWithTheHeaderFormatIsRefused",
     "Encryptor.convert(\"hello\", \"pass\", \"[CALG_3DES_EDE][CPAD_TAMBER_COMPAT]\");",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"TheHeaderFormatBeforeTripleDesIsRefused",
     "new Encryptor(new ByteArray(), \"pass\", \"[CPAD_TAMBER_COMPAT][CALG_3DES_EEE]\");",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"BlowfishLastMakesTheHeaderFormatValid",
     "out.report(Encryptor.convert(\"a\", \"pass\", \"[CALG_3DES_EDE][CPAD_TAMBER_COMPAT][CALG_BLOWFISH]\").length);",
     {"16"}},
    {"LowerCaseTokensAreRefused", "Encryptor.convert(\"a\", \"pass\", \"[cmode_cbc]\");",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"AnEmptyTokenIsRefused", "Decryptor.convert(\"a\", \"pass\", \"[]\");", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"ShortHeaderDataFailsToDecipher", "Decryptor.convert(new ByteArray(1, 2, 3, 4, 5, 6, 7, 8), \"pass\", "
                                       "Decryptor.CPAD_TAMBER_COMPAT);",
     {"! JEX::Common::Convert::Security-1:3 General_FailureDecrypt"}},
    {"AFailedWrittenDecryptionStillReachesTheTarget",
     "var b = new ByteArray(); var s = new Decryptor(b, \"pass\", \"\"); s.write(new ByteArray(1, 2, 3, 4, 5, 6, 7, 8));\n"
     "try { s.close(); } catch (e) { out.report(b.length, s.isClosed); }",
     {"8 false"}},
    {"ConvertOfNullIsRefused", "Encryptor.convert(null, \"pass\", \"\");",
     {"! JEX::Common::Convert-1:1 General_InvalidObject"}},
};
INSTANTIATE_TEST_SUITE_P(Ciphers, CipherCases, ::testing::ValuesIn(kCipherCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CipherScript, DigestsEqualHashlibsAndOpensslsMd4) {
    const QByteArray data("The quick brown fox \xE2\x9C\x93");
    run("var d = " + byteArrayOf(data) +
        "; var e = new ByteArray();\n"
        "for (var h = 0; h < 6; h++) { if (h == 3 || h == 4) continue;\n"
        "  out.report(Hash.convert(d, h)); out.report(Hash.convert(e, h)); }");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 8u) << ::testing::PrintToString(lines);
    const char* const names[] = {"sha1", "md5", "sha256"};
    const int positions[] = {0, 4, 6};
    for (int i = 0; i < 3; ++i) {
        const std::string expression = std::string("hashlib.new('") + names[i] + "', d).digest()";
        EXPECT_EQ(got[positions[i]], pythonBytes(expression.c_str(), data)) << names[i];
        EXPECT_EQ(got[positions[i] + 1], pythonBytes(expression.c_str())) << names[i] << " of nothing";
    }
    const char* const md4 = "bytes.fromhex(subprocess.run(['openssl', 'dgst', '-md4', '-provider', 'legacy', "
                            "'-provider', 'default', '-r'], input=d, capture_output=True, check=True).stdout[:32]"
                            ".decode())";
    EXPECT_EQ(got[2], pythonBytes(md4, data));
    EXPECT_EQ(got[3], pythonBytes(md4));
    EXPECT_EQ(got[2].size(), 16);
}

class HashCases : public CipherScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HashCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kHashCases[] = {
    {"Three", "Hash.convert(\"a\", 3);", {"! JEX::Common::Convert::Hash-1:1 General_InvalidAlgorithm"}},
    {"Four", "Hash.convert(\"a\", 4);", {"! JEX::Common::Convert::Hash-1:1 General_InvalidAlgorithm"}},
    {"Six", "Hash.convert(\"a\", 6);", {"! JEX::Common::Convert::Hash-1:1 General_InvalidAlgorithm"}},
    {"MinusOne", "Hash.convert(\"a\", -1);", {"! JEX::Common::Convert::Hash-1:1 General_InvalidAlgorithm"}},
    {"TextIsHashedAsUtf8",
     "out.report(Hash.convert(\"\\u00e9\", Hash.HALG_MD5).toHexString() == Hash.convert(new ByteArray(0xC3, 0xA9), "
     "2).toHexString(), Hash.convert(\"\", Hash.HALG_SHA2_256).length);",
     {"true 32"}},
    {"ScriptsCannotCreateIt", "new JEX::Common::Convert::Hash();",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Convert::Hash)"}},
};
INSTANTIATE_TEST_SUITE_P(Digests, HashCases, ::testing::ValuesIn(kHashCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
