// The text and newline converters: charsets and the byte-order mark option, the line-end
// table, both as streams and through the static convert.

#include <jex_core/objects/newline_converter_object.h>
#include <jex_core/objects/text_converter_object.h>

#include "converter_peer.h"
#include "core_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class TextConverterScript : public CoreScript {
protected:
    TextConverterScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}
};

class TextConverterCases : public TextConverterScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TextConverterCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kTextCases[] = {
    {"ShiftJisToUtf8",
     "out.report(TextConverter.convert(new ByteArray(0x82, 0xA0), \"Shift_JIS\", \"UTF-8\").toHexString());",
     {"\"e3 81 82\""}},
    {"TheBomSuffixAddsAMark", "out.report(TextConverter.convert(\"a\", \"UTF-8\", \"UTF-8+BOM\").toHexString());",
     {"\"ef bb bf 61\""}},
    {"TheSameCharsetCopiesInvalidBytes",
     "out.report(TextConverter.convert(new ByteArray(0xFF, 0x61), \"UTF-8\", \"UTF-8\").toHexString());",
     {"\"ff 61\""}},
    {"ABomOnTheSourceMeansNothing",
     "out.report(TextConverter.convert(\"a\", \"UTF-8+BOM\", \"UTF-8\").toHexString());", {"\"61\""}},
    {"ALowerCaseSuffixIsACharsetName", "TextConverter.convert(\"a\", \"UTF-8\", \"UTF-8+bom\");",
     {"! JEX::Common::Convert::TextConverter-1:1 General_InvalidCharset"}},
    {"TheSuffixAloneIsNoCharset", "TextConverter.convert(\"a\", \"UTF-8\", \"+BOM\");",
     {"! JEX::Common::Convert::TextConverter-1:1 General_InvalidCharset"}},
    {"AnUnknownSourceFailsInTheConstructor", "new TextConverter(new ByteArray(), \"no-such\", \"UTF-8\");",
     {"! JEX::Common::Convert::TextConverter-1:1 General_InvalidCharset"}},
    {"ReadSlicesCutCharacters",
     "var s = new TextConverter(new ByteArray(0x82, 0xA0), \"Shift_JIS\", \"UTF-8\");\n"
     "out.report(s.read(1).toHexString(), s.read(1).toHexString(), s.read().toHexString(), s.read());",
     {"\"e3\" \"81\" \"82\" null"}},
    {"AWrittenStreamConvertsAtClose",
     "var b = new ByteArray(); var s = new TextConverter(b, \"UTF-8\", \"UTF-16LE\");\n"
     "s.write(\"a\"); s.write(\"\\u3042\"); out.report(b.length); s.close(); out.report(b.toHexString());",
     {"0", "\"61 00 42 30\""}},
    // What no character is reads as U+FFFD, half a pair at the end of UTF-16 as well.
    {"UnfinishedUnitsAreReplacements",
     "out.report(TextConverter.convert(new ByteArray(0x61, 0x00, 0x3D, 0xD8), \"UTF-16LE\", \"UTF-8\").toHexString());\n"
     "out.report(TextConverter.convert(new ByteArray(0x00, 0x61, 0xD8, 0x3D), \"UTF-16BE\", \"UTF-8\").toHexString());\n"
     "out.report(TextConverter.convert(new ByteArray(0x61, 0x00, 0x3D), \"UTF-16LE\", \"UTF-8\").toHexString());\n"
     "out.report(TextConverter.convert(new ByteArray(0x61, 0, 0, 0, 0x3D), \"UTF-32LE\", \"UTF-8\").toHexString());",
     {"\"61 ef bf bd\"", "\"61 ef bf bd\"", "\"61 ef bf bd\"", "\"61 ef bf bd\""}},
    // Qt reads a name only up to a NUL: the charset would be another than the one named.
    {"ACharsetNameWithANulIsRefused",
     "TextConverter.convert(\"a\", \"UTF-8\", \"UTF-16LE\" + String.fromCharCode(0) + \"x\");",
     {"! JEX::Common::Convert::TextConverter-1:1 General_InvalidCharset"}},
    {"ASourceCharsetNameWithANulIsRefused",
     "new TextConverter(new ByteArray(), \"UTF-8\" + String.fromCharCode(0), \"UTF-8\");",
     {"! JEX::Common::Convert::TextConverter-1:1 General_InvalidCharset"}},
    {"ATargetMustBeAnObject", "new TextConverter(1, \"UTF-8\", \"UTF-8\");",
     {"! JEX::Common::Convert-1:1 General_InvalidObject"}},
};
INSTANTIATE_TEST_SUITE_P(Charsets, TextConverterCases, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TextConverterScript, AgreesWithPythonsCodecs) {
    const QByteArray text = QStringLiteral("日本語のテキスト, abc").toUtf8();
    run("var d = " + byteArrayOf(text) +
        ";\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"Shift_JIS\"));\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"EUC-JP\"));\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"UTF-16LE\"));\n"
        "out.report(TextConverter.convert(TextConverter.convert(d, \"UTF-8\", \"ISO-2022-JP\"), \"ISO-2022-JP\", "
        "\"UTF-8\"));");
    ASSERT_EQ(values.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_EQ(*values[0][0].toBinary(), pythonBytes("d.decode('utf-8').encode('shift_jis')", text));
    EXPECT_EQ(*values[1][0].toBinary(), pythonBytes("d.decode('utf-8').encode('euc_jp')", text));
    EXPECT_EQ(*values[2][0].toBinary(), pythonBytes("d.decode('utf-8').encode('utf-16-le')", text));
    EXPECT_EQ(*values[3][0].toBinary(), text);
}

// UTF-32 is four bytes a code point on every road that converts to it, characters beyond the
// BMP included, where each of them brought four bytes more of the process's memory.
TEST_F(TextConverterScript, UtfThirtyTwoIsFourBytesACodePointOnEveryRoad) {
    const QByteArray text = QString::fromUcs4(U"a\U0001F600b\U0010FFFF\u65E5").toUtf8();
    run("var d = " + byteArrayOf(text) +
        ";\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"UTF-32\"));\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"UTF-32+BOM\"));\n"
        "out.report(TextConverter.convert(d, \"UTF-8\", \"UTF-32LE\"));\n"
        "var b = new ByteArray(); var s = new TextConverter(b, \"UTF-8\", \"UTF-32BE\"); s.write(d); s.close();\n"
        "out.report(b);\n"
        "var back = new ByteArray(); back.value = TextConverter.convert(d, \"UTF-8\", \"UTF-32BE+BOM\");\n"
        "out.report(new TextConverter(back, \"UTF-32\", \"UTF-8\").read());\n"
        "out.report(String.encodeUrl(\"\\uD83D\\uDE00\", \"UTF-32BE\"));");
    ASSERT_EQ(values.size(), 6u) << ::testing::PrintToString(lines);
    EXPECT_EQ(*values[0][0].toBinary(), pythonBytes("d.decode('utf-8').encode('utf-32-le')", text));
    EXPECT_EQ(*values[1][0].toBinary(), pythonBytes("d.decode('utf-8').encode('utf-32')", text));
    EXPECT_EQ(*values[2][0].toBinary(), pythonBytes("d.decode('utf-8').encode('utf-32-le')", text));
    EXPECT_EQ(*values[3][0].toBinary(), pythonBytes("d.decode('utf-8').encode('utf-32-be')", text));
    EXPECT_EQ(*values[4][0].toBinary(), text) << "read back through the mark";
    EXPECT_EQ(values[4][0].toBinary()->size(), text.size());
    EXPECT_EQ(lines[5], "\"%00%00%FE%FF%00%01%F6%00\"") << "a mark and one code point";
}

class NewlineCases : public TextConverterScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(NewlineCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const char* const kMixed = "new ByteArray(0x61, 0x0D, 0x0A, 0x62, 0x0A, 0x63, 0x0D, 0x64)";

const ScriptCase kNewlineCases[] = {
    {"EveryLineEndBecomesOneKind",
     std::string("var d = ") + kMixed +
         ";\n"
         "out.report(NewlineConverter.convert(d, NewlineConverter.CODE_LF).toHexString());\n"
         "out.report(NewlineConverter.convert(d, NewlineConverter.CODE_CRLF).toHexString());\n"
         "out.report(NewlineConverter.convert(d, NewlineConverter.CODE_CR).toHexString());",
     {"\"61 0a 62 0a 63 0a 64\"", "\"61 0d 0a 62 0d 0a 63 0d 0a 64\"", "\"61 0d 62 0d 63 0d 64\""}},
    {"TwoCrsAreTwoLineEndsAndATrailingCrIsOne",
     "out.report(NewlineConverter.convert(new ByteArray(0x0D, 0x0D), 1).toHexString(),\n"
     "           NewlineConverter.convert(new ByteArray(0x61, 0x0D), 1).toHexString());",
     {"\"0a 0a\" \"61 0a\""}},
    {"DataWithoutLineEndsStays",
     "out.report(NewlineConverter.convert(\"abc\", 0).toHexString(), NewlineConverter.convert(new ByteArray(), "
     "0).length);",
     {"\"61 62 63\" 0"}},
    {"TypeThreeIsRefused", "NewlineConverter.convert(\"a\", 3);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"TypeMinusOneIsRefusedByTheConstructor", "new NewlineConverter(new ByteArray(), -1);",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"AReadStreamRewrites",
     "var s = new NewlineConverter(new ByteArray(0x61, 0x0D, 0x0A, 0x62), 1); out.report(s.read().toHexString());",
     {"\"61 0a 62\""}},
    {"AWrittenStreamRewritesAtClose",
     "var b = new ByteArray(); var s = new NewlineConverter(b, 0); s.write(\"a\\nb\"); s.write(\"\\rc\"); s.close();\n"
     "out.report(b.toHexString());",
     {"\"61 0d 0a 62 0d 0a 63\""}},
};
INSTANTIATE_TEST_SUITE_P(LineEnds, NewlineCases, ::testing::ValuesIn(kNewlineCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
