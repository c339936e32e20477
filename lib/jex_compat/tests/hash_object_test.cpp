// The compatibility hash stream: digests as Base64 text checked against Python's hashlib,
// read and written bytes, lines, modes and the previous generation's errors.

#include "compat_actor_support.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// The Base64 text of hashlib's digest of the bytes (given as a Python bytes literal).
std::string pythonDigest(const char* algorithm, const char* bytes) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import base64, hashlib; print(base64.b64encode(hashlib.new('%1', %2)"
                                                       ".digest()).decode(), end='')")
                                            .arg(QLatin1String(algorithm), QLatin1String(bytes))});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "python3 failed";
    return python.readAllStandardOutput().toStdString();
}

#define HASH "JEX::Compatible::V51::Security::Hash"
#define BA "JEX::Compatible::V51::System::ByteArray"

using CompatHash = CompatValueScript;

TEST_F(CompatHash, DigestsAreBase64OfThePeersDigest) {
    ASSERT_EQ(run("out.report(" HASH ".HashString(\"abc\", 0), " HASH ".HashString(\"abc\", 2), " HASH
                  ".HashString(\"abc\", 5));\n"),
              std::vector<std::string>{"qZk+NkcGgWq6PiVxeFDCbJzQ2J0= kAFQmDzST7DWlj99KOF/cg== " +
                                       pythonDigest("sha256", "b'abc'")});
    EXPECT_EQ(values.front().front().getPrimitive().type(), Primitive::Type::NativeString);
    EXPECT_EQ(pythonDigest("sha1", "b'abc'"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
}

// In the previous generation's mode, where literals are native strings and comparisons give
// numbers.
class CompatModeHash : public CompatConsoleScript {
protected:
    CompatModeHash() : CompatConsoleScript(ApiVersion(8), ContextOptions::CompatMode) {}
};

TEST_F(CompatModeHash, WrittenTextsAreTheirCodeUnitsWhileHashStringTakesUtf8) {
    EXPECT_EQ(run("var u = new JEX::Compatible::V51::System::UString(\"AB\");\n"
                  "var b = new " BA "(); var h = new " HASH "(b, 2); h.Write(u); h.Close();\n"
                  "var c = new " BA "(); var i = new " HASH "(c, 2); i.WriteString(u); i.Close();\n"
                  "var w = new " BA "(); var g = new " HASH "(w, 2); g.WriteString(\"abc\"); g.Close();\n"
                  "out.report(h.GetHashData(), b.toHexString(), i.GetHashData() == h.GetHashData());\n"
                  "out.report(g.GetHashData() == " HASH ".HashString(\"abc\", 2), w.ToString());\n"
                  "out.report(" HASH ".HashString(u, 2));\n"),
              (std::vector<std::string>{pythonDigest("md5", "b'A\\x00B\\x00'") + " \"41 00 42 00\" 1", "1 abc",
                                        pythonDigest("md5", "b'AB'")}));
}

TEST_F(CompatHash, ReadingDigestsTheWholeContent) {
    EXPECT_EQ(run("var h = new " HASH "(new " BA "(97, 98, 99), 0);\n"
                  "out.report(h.Read(1).ToString(), h.Read().ToString(), h.Read().length, h.Read(0).length);\n"
                  "h.Close(); out.report(h.GetHashData());\n"),
              (std::vector<std::string>{"a bc 0 0", pythonDigest("sha1", "b'abc'")}));
}

TEST_F(CompatHash, LinesKeepTheirEndsAndTheEndIsEmpty) {
    EXPECT_EQ(run("var h = new " HASH "(new " BA "(0x61, 0x0D, 0x0A, 0x62), 0);\n"
                  "var first = h.ReadLine(); out.report(first.length, h.ReadLine(), h.ReadLine().length,\n"
                  "  h.ReadLine().length);\n"),
              std::vector<std::string>{"3 b 0 0"});
}

const ScriptCase kModes[] = {
    {"the digest waits for the close", "var h = new " HASH "(new " BA "(), 0); h.GetHashData();\n", {"! SEC-7"}},
    {"a stream closed untouched has an empty digest",
     "var h = new " HASH "(new " BA "(), 0); h.Close(); h.Close(); out.report(h.GetHashData().length);\n", {"0"}},
    {"no read after a write", "var h = new " HASH "(new " BA "(), 0); h.Write(\"a\"); h.Read();\n", {"! SEC-7"}},
    {"no write after a read", "var h = new " HASH "(new " BA "(1), 0); h.Read(); h.Write(\"a\");\n", {"! SEC-7"}},
    {"no read after the close", "var h = new " HASH "(new " BA "(1), 0); h.Close(); h.ReadLine();\n", {"! SEC-7"}},
    {"the wrapped value must be an object", "new " HASH "(\"text\", 0);\n", {"! SEC-1"}},
    {"an unknown algorithm is accepted until the first digest",
     "var h = new " HASH "(new " BA "(1), 3); out.report(h.Algorithm, h.FileName.length, h.PathName.length);\n"
     "try { h.Read(); } catch (e) { out.report(\"refused\"); }\n",
     {"3 0 0", "\"refused\""}},
    {"the algorithm cannot be set", "var h = new " HASH "(new " BA "(), 0); h.Algorithm = 2;\n", {"! SYS-22"}},
};

class CompatHashModes : public CompatValueScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatHashModes, Reports) {
    EXPECT_EQ(shortenedErrors(run(GetParam().source)), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Modes, CompatHashModes, ::testing::ValuesIn(kModes));

} // namespace
} // namespace jex::test
