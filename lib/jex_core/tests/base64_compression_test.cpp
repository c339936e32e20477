// The Base64 and zlib streams against Python's base64 and zlib: line breaking, lenient
// decoding, bare zlib streams at every level, and a bounded expansion of hostile input.

#include <jex_core/objects/base64_decoder_object.h>
#include <jex_core/objects/base64_encoder_object.h>
#include <jex_core/objects/compressor_object.h>
#include <jex_core/objects/decompressor_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "objects/binary_limit.h"
#include <jex_core/zlib_stream.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ConverterScript : public CoreScript {
protected:
    ConverterScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}

    // The bytes each report's first value holds.
    std::vector<QByteArray> reportedBytes() const {
        std::vector<QByteArray> bytes;
        for (const std::vector<Variant>& report : values)
            bytes.push_back(report.empty() ? QByteArray("(none)") : *report[0].toBinary());
        return bytes;
    }
};

QByteArray counting(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(static_cast<char>(i * 7 + 3));
    return bytes;
}

TEST_F(ConverterScript, Base64LinesHoldLineGroupsOfFourCharacters) {
    const QByteArray data55 = counting(55);
    run("var d = " + byteArrayOf(data55) +
        "; var d54 = new ByteArray(); d54.resize(54);\n"
        "out.report(Base64Encoder.convert(d54)); out.report(Base64Encoder.convert(d));\n"
        "out.report(Base64Encoder.convert(d, 1)); out.report(Base64Encoder.convert(d, 0));\n"
        "out.report(Base64Encoder.convert(d, -5)); out.report(Base64Encoder.convert(new ByteArray()));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 6u) << ::testing::PrintToString(lines);
    EXPECT_EQ(got[0].size(), 72);
    EXPECT_FALSE(got[0].contains('\r'));
    const QByteArray plain = pythonBytes("base64.b64encode(d)", data55);
    EXPECT_EQ(got[1], plain.left(72) + "\r\n" + plain.mid(72));
    EXPECT_EQ(got[1].size(), 78);
    EXPECT_EQ(got[2].split('\r').size(), 19) << "lines of 4 characters";
    EXPECT_EQ(got[2].left(6), plain.left(4) + "\r\n");
    EXPECT_EQ(got[3], got[1]);
    EXPECT_EQ(got[4], got[1]);
    EXPECT_TRUE(got[5].isEmpty());
    for (const QByteArray& encoded : {got[1], got[2]})
        EXPECT_EQ(pythonBytes("base64.b64decode(d.replace(b'\\r\\n', b''))", encoded), data55);
}

TEST_F(ConverterScript, Base64DecodingSkipsBytesOutsideTheAlphabet) {
    const QByteArray data = counting(40);
    QByteArray noisy = pythonBytes("base64.b64encode(d)", data);
    noisy.insert(10, "\r\n \t*");
    noisy.insert(3, '\0');
    run("out.report(Base64Decoder.convert(" + byteArrayOf(noisy) +
        "));\n"
        "var b = new ByteArray(); var s = new Base64Encoder(b, 2); s.write(" +
        byteArrayOf(data.left(13)) + "); s.write(" + byteArrayOf(data.mid(13)) +
        "); s.close();\n"
        "out.report(b); out.report(new Base64Decoder(b).read()); out.report(Base64Decoder.convert(\"\"));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_EQ(got[0], data);
    const QByteArray plain = pythonBytes("base64.b64encode(d)", data);
    EXPECT_EQ(got[1].left(10), plain.left(8) + "\r\n") << "a stream encodes what convert does";
    EXPECT_EQ(got[2], data);
    EXPECT_TRUE(got[3].isEmpty());
}

TEST_F(ConverterScript, CompressorWritesBareZlibStreamsThatZlibReads) {
    QByteArray data;
    for (int i = 0; i < 200; ++i)
        data += "line " + QByteArray::number(i % 17) + "\n";
    const std::string d = byteArrayOf(data);
    run("var d = " + d +
        ";\n"
        "out.report(Compressor.convert(d)); out.report(Compressor.convert(d, 0)); out.report(Compressor.convert(d, "
        "9));\n"
        "var b = new ByteArray(); var s = new Compressor(b, 9); s.write(d); s.close(); out.report(b);\n"
        "out.report(Compressor.convert(new ByteArray()));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_EQ(got[0].left(2), QByteArray("\x78\x9C")) << "the default level's header, no length prefix";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pythonBytes("zlib.decompress(d)", got[i]), data) << "level " << i;
    EXPECT_GT(got[1].size(), data.size()) << "level 0 stores";
    EXPECT_EQ(got[3], got[2]);
    EXPECT_TRUE(got[4].isEmpty());
}

TEST_F(ConverterScript, DecompressorReadsZlibAndRejectsOtherFormats) {
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data += char('a' + i % 3);
    const QByteArray zlibbed = pythonBytes("zlib.compress(d, 6)", data);
    const QByteArray raw = pythonBytes("(lambda c: c.compress(d) + c.flush())(zlib.compressobj(6, zlib.DEFLATED, -15))",
                                       data);
    const QByteArray gzipped = pythonBytes("__import__('gzip').compress(d)", data);
    run("out.report(Decompressor.convert(" + byteArrayOf(zlibbed) + "));\nout.report(Decompressor.convert(" +
        byteArrayOf(raw) + "));\nout.report(Decompressor.convert(" + byteArrayOf(gzipped) +
        "));\nout.report(Decompressor.convert(" + byteArrayOf(zlibbed.left(zlibbed.size() - 3)) +
        "));\nout.report(new Decompressor(" + byteArrayOf(zlibbed) +
        ").read()); out.report(Decompressor.convert(new ByteArray()));");
    const std::vector<QByteArray> got = reportedBytes();
    ASSERT_EQ(got.size(), 6u) << ::testing::PrintToString(lines);
    EXPECT_EQ(got[0], data) << "much larger than its compressed size";
    EXPECT_TRUE(got[1].isEmpty()) << "raw deflate";
    EXPECT_TRUE(got[2].isEmpty()) << "gzip";
    EXPECT_TRUE(got[3].isEmpty()) << "truncated";
    EXPECT_EQ(got[4], data);
    EXPECT_TRUE(got[5].isEmpty());
}

class LevelCases : public ConverterScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(LevelCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kLevelCases[] = {
    {"MinusTwoInConvert", "Compressor.convert(\"a\", -2);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"TenInConvert", "Compressor.convert(\"a\", 10);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"MinusTwoInTheConstructor", "new Compressor(new ByteArray(), -2);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"TenInTheConstructor", "new Compressor(new ByteArray(), 10);", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"RoundTripsAtEveryLevel",
     "var ok = true; for (var i = -1; i <= 9; i++) { var d = Decompressor.convert(Compressor.convert(\"abcabc\", i));"
     " if (d.length != 6) ok = false; } out.report(ok);",
     {"true"}},
};
INSTANTIATE_TEST_SUITE_P(Levels, LevelCases, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A valid zlib stream of `mebibytes` MiB of zero bytes, built without deflating them all: after
// a full flush the compressor's state no longer depends on earlier data, so every further MiB
// of zeros deflates to the same block, which is repeated; the trailer is the Adler-32 of n
// zeros (a stays 1, b is n).
QByteArray zlibOfZeros(std::uint64_t mebibytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
    static const QByteArray chunk(1 << 20, '\0');
    const auto step = [&stream](int flush, bool withInput) {
        QByteArray out;
        char window[1 << 16];
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        stream.avail_in = withInput ? static_cast<uInt>(chunk.size()) : 0;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(window);
            stream.avail_out = sizeof window;
            deflate(&stream, flush);
            out.append(window, int(sizeof window - stream.avail_out));
        } while (stream.avail_out == 0);
        return out;
    };
    QByteArray out = step(Z_FULL_FLUSH, true);
    const QByteArray block = step(Z_FULL_FLUSH, true);
    EXPECT_EQ(step(Z_FULL_FLUSH, true), block);
    for (std::uint64_t i = 1; i < mebibytes; ++i)
        out += block;
    QByteArray end = step(Z_FINISH, false);
    deflateEnd(&stream);
    end.chop(4);
    const std::uint32_t adler = std::uint32_t(((mebibytes << 20) % 65521) << 16) | 1u;
    for (int shift = 24; shift >= 0; shift -= 8)
        end += char((adler >> shift) & 0xFF);
    return out + end;
}

TEST(ZlibExpansion, StopsAtTheLimitWithoutKeepingTheOutput) {
    using objects::core::inflateZlib;
    const QByteArray fourMiB = zlibOfZeros(4);
    EXPECT_EQ(*inflateZlib(binary_t(fourMiB), 4u << 20), QByteArray(4 << 20, '\0')) << "exactly the limit";
    EXPECT_TRUE(inflateZlib(binary_t(fourMiB), (4u << 20) - 1).empty()) << "one byte past it";
    QByteArray damaged = fourMiB;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    EXPECT_TRUE(inflateZlib(binary_t(damaged), 4u << 20).empty()) << "a wrong checksum";
}

TEST(ZlibExpansion, TenGibibytesOfZerosGiveEmptyOutput) {
    // About 10 MiB of zlib data; the count stops past the largest binary value (2 GiB), and
    // the counting pass keeps nothing of what it inflates.
    const QByteArray bomb = zlibOfZeros(10 << 10);
    EXPECT_GT(bomb.size(), 9 << 20);
    EXPECT_TRUE(objects::core::inflateZlib(binary_t(bomb), objects::core::kMaxBinaryBytes).empty());
}

} // namespace
} // namespace jex::test
