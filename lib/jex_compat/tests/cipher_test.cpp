// The compatibility cipher streams and string functions: cipher texts checked against the
// openssl command line (provider kinds with the session keys the provider derives from
// "password"; Blowfish in the core engine's byte order), streams, lines and errors.

#include "compat_actor_support.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// Native strings in the Japanese code page, as the previous generation's Japanese systems had them.
const int kJapaneseCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);

// The Base64 text of what `openssl enc` gives for the plain bytes; `script` is Python that
// turns the plain bytes `p` into openssl's input and its output `c` into the result.
std::string peer(const char* cipher, const char* keyHex, const char* plain, const char* before = "p",
                 const char* after = "c") {
    QProcess python;
    const QString program = QStringLiteral(
        "import base64, subprocess\n"
        "def halves(b): return b''.join(b[i:i+4][::-1] for i in range(0, len(b), 4))\n"
        "p = %1\np = %2\n"
        "c = subprocess.run(['openssl', 'enc', '-%3', '-provider', 'legacy', '-provider', 'default', '-K', '%4',"
        " '-iv', '00' * 8] + (['-nopad'] if '%3' == 'bf-ecb' else []), input=p, capture_output=True,"
        " check=True).stdout\n"
        "print(base64.b64encode(%5).decode(), end='')\n")
                                .arg(QLatin1String(plain), QLatin1String(before), QLatin1String(cipher),
                                     QLatin1String(keyHex), QLatin1String(after));
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), program});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "python3 failed";
    return python.readAllStandardOutput().toStdString();
}

#define ENC "JEX::Compatible::V51::Security::Encryptor"
#define DEC "JEX::Compatible::V51::Security::Decryptor"
#define BA "JEX::Compatible::V51::System::ByteArray"

using CompatCipher = CompatValueScript;

// The session keys of "password": DES, three-key and two-key Triple DES (odd parity), RC2.
const struct {
    int kind;
    const char* openssl;
    const char* key;
} kProviderKinds[] = {
    {1, "des-cbc", "5e4ccd3b5ba764d6"},
    {2, "des-ede3-cbc", "9180a42f85cb981a6e70323dd331ab3d0eeae61c54a40b73"},
    {3, "des-ede-cbc", "5e4ccd3b5ba764d61c8326dfb983ce98"},
    {4, "rc2-cbc", "5f4dcc3b5aa765d61d8327deb882cf99"},
};

TEST_F(CompatCipher, ProviderKindsGiveThePeersCipherTextByStringAndByStream) {
    for (const auto& k : kProviderKinds) {
        SCOPED_TRACE(k.openssl);
        const std::string expected = peer(k.openssl, k.key, "b'plain text of some length'");
        const std::string n = std::to_string(k.kind);
        EXPECT_EQ(run("var s = " ENC ".EncryptString(\"plain text of some length\", \"password\", " + n + ");\n"
                      "var e = new " ENC "(new " BA "(\"plain text of some length\"), \"password\", " + n + ");\n"
                      "var d = new " BA "(); var w = new " DEC "(d, \"password\", " + n + ");\n"
                      "w.Write(e.Read()); out.report(d.length); w.Close();\n"
                      "out.report(s, " DEC ".DecryptString(s, \"password\", " + n + "), d.ToString(),"
                      " e.Read().length);\n"),
                  (std::vector<std::string>{"0", expected + " plain text of some length plain text of some length 0"}));
    }
}

TEST_F(CompatCipher, BlowfishKindsAreTheCoreCiphersInTheEnginesByteOrder) {
    // Kind 6 is PKCS#5 in ECB; the engine reads each half of a block little-endian.
    const std::string expected = peer("bf-ecb", "30313233343536373839616263646566", "b'blowfish text'",
                                      "halves(p + bytes([3]) * 3)", "halves(c)");
    EXPECT_EQ(run("var s = " ENC ".EncryptString(\"blowfish text\", \"0123456789abcdef\", 6);\n"
                  "out.report(s, " DEC ".DecryptString(s, \"0123456789abcdef\", 6));\n"
                  "var kinds = [0, 5];\n"
                  "for (var i = 0; i < 2; ++i) {\n"
                  "  var k = kinds[i];\n"
                  "  var t = " ENC ".EncryptString(\"blowfish text\", \"0123456789abcdef\", k);\n"
                  "  var e = new " ENC "(new " BA "(\"blowfish text\"), \"0123456789abcdef\", k);\n"
                  "  var b = e.Read(); e.Close();\n"
                  "  var d = new " DEC "(b, \"0123456789abcdef\", k);\n"
                  "  out.report(t.length > 0, t == " ENC ".EncryptString(\"blowfish text\", \"0123456789abcdef\", "
                  "k), d.Read(13).ToString(), e.Algorithm);\n"
                  "}\n"),
              (std::vector<std::string>{expected + " blowfish text", "true true blowfish text 0",
                                        "true true blowfish text 5"}));
}

TEST_F(CompatCipher, LinesKeepTheirEndsAndLongTextsStayOneLine) {
    EXPECT_EQ(run("var c = new " BA "(); var e = new " ENC "(c, \"password\", 2);\n"
                  "e.WriteString(\"ab\\r\\ncd\"); e.Close();\n"
                  "var d = new " DEC "(c, \"password\", 2);\n"
                  "var first = d.ReadLine(); out.report(first.length, d.ReadLine(), d.ReadLine() == null);\n"
                  "var long = \"\"; for (var i = 0; i < 40; ++i) long += \"0123456789\";\n"
                  "var s = " ENC ".EncryptString(long, \"password\", 4);\n"
                  "out.report(s.indexOf(\"\\n\"), " DEC ".DecryptString(\"\\r\\n \" + s + \" \\n\", \"password\", 4) == long);\n"),
              (std::vector<std::string>{"4 cd true", "-1 true"}));
}

// In the previous generation's mode, where literals are native strings.
class CompatModeCipher : public CompatConsoleScript {
protected:
    CompatModeCipher() : CompatConsoleScript(ApiVersion(8), ContextOptions::CompatMode) {}
};

TEST_F(CompatModeCipher, PasswordsCountTheirNativeBytes) {
    ASSERT_EQ(kJapaneseCodePage, 0);
    // Two double-byte characters are four bytes of code page 932: enough for a provider kind.
    EXPECT_EQ(shortenedErrors(run("var s = " ENC ".EncryptString(\"abc\", \"\u3042\u3044\", 1);\n"
                                  "out.report(" DEC ".DecryptString(s, \"\u3042\u3044\", 1));\n"
                                  ENC ".EncryptString(\"abc\", \"\u3042a\", 1);\n")),
              (std::vector<std::string>{"abc", "! SEC-3"}));
}

const ScriptCase kErrors[] = {
    {"the algorithm is tested first", "new " ENC "(\"text\", \"password\", 7);\n", {"! SEC-2"}},
    {"no negative algorithm", "new " DEC "(new " BA "(), \"password\", -1);\n", {"! SEC-2"}},
    {"no string function of algorithm 7", DEC ".DecryptString(\"\", \"\", 7);\n", {"! SEC-2"}},
    {"the target must be an object", "new " ENC "(\"text\", \"password\", 1);\n", {"! SEC-1"}},
    {"a provider password has 4 bytes", "new " ENC "(new " BA "(), \"abc\", 3);\n", {"! SEC-3"}},
    {"also for the string function", ENC ".EncryptString(\"x\", \"abc\", 4);\n", {"! SEC-3"}},
    {"no null data for a provider kind", ENC ".EncryptString(null, \"password\", 1);\n", {"! SEC-1"}},
    {"an empty text is no Blowfish cipher text", DEC ".DecryptString(\"\", \"password\", 0);\n", {"! SEC-11"}},
    {"bad data", DEC ".DecryptString(\"AAAA\", \"password\", 1);\n", {"! SEC-11"}},
    // No message table holds these: the caught error still says what it is.
    {"a caught provider error has a text",
     "try { " DEC ".DecryptString(\"AAAA\", \"password\", 1); } catch (e) { out.report(e.code, e.message); }\n"
     "try { " ENC ".EncryptString(\"x\", \"abc\", 4); } catch (e) { out.report(e.code, e.message); }\n",
     {"11 \"SEC-11\"", "3 \"SEC-3\""}},
    {"bad data of a stream, which keeps it",
     "var b = new " BA "(1, 2, 3); var d = new " DEC "(b, \"password\", 3);\n"
     "try { d.Read(); } catch (e) { out.report(e.code); } out.report(b.length);\n",
     {"11", "3"}},
    {"no write after the close",
     "var e = new " ENC "(new " BA "(), \"password\", 1); e.Close(); e.Close(); e.Write(\"a\");\n", {"! SEC-7"}},
    {"no read after the close of a Blowfish kind",
     "var e = new " ENC "(new " BA "(1), \"password\", 0); e.Close(); e.Close(); e.Read();\n", {"! SEC-7"}},
    {"no read after a write", "var e = new " ENC "(new " BA "(), \"password\", 4); e.Write(\"a\"); e.Read();\n",
     {"! SEC-7"}},
    {"the end reads empty",
     "var e = new " ENC "(new " BA "(1), \"password\", 1);\n"
     "out.report(e.Read(3).length, e.Read(0).length, e.Read(-1).length, e.Read().length, e.FileName.length);\n",
     {"3 0 5 0 0"}},
    {"the algorithm cannot be set", "var e = new " ENC "(new " BA "(), \"password\", 1); e.Algorithm = 2;\n",
     {"! SYS-22"}},
};

class CompatCipherErrors : public CompatValueScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatCipherErrors, Reports) { EXPECT_EQ(shortenedErrors(run(GetParam().source)), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Errors, CompatCipherErrors, ::testing::ValuesIn(kErrors));

} // namespace
} // namespace jex::test
