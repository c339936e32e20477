// Archives without password are standard ZIP files: other tools (Python's zipfile, Info-ZIP's
// unzip) read and verify what this library writes, and this library reads what they write.

#include "archive_support.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/process.h"

#include <jex/archive/archive.h>
#include <jex/archive/archive_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace jex;
using namespace jex::archive;
using namespace jex::archive::testing;
using jex::test::LogRecorder;
using jex::test::ProgramRun;
using jex::test::readBytes;
using jex::test::runProgram;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// The tool's output and errors in one text.
ProgramRun runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    return runProgram(process, program, args);
}

// The files of the sample archive, also written as plain files for the checker to compare.
// Over 1 MB in all, so the writer spreads compression over threads.
std::vector<std::pair<QString, QByteArray>> sampleFiles() {
    QRandomGenerator random(42);
    QByteArray noise(70000, 0);
    for (char& c : noise)
        c = static_cast<char>(random.bounded(256));
    QByteArray text;
    for (int i = 0; i < 40000; ++i)
        text += "line " + QByteArray::number(i) + " of a compressible text\n";
    return {
        {"project.xml", "<project/>"},      {"main.jex", "main() { print(\"hi\"); }"},
        {"empty.txt", QByteArray()},        {"img/noise.bin", noise},
        {"lib/deep/er/text.txt", text},     {"one.byte", "x"},
    };
}

class ArchiveInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (!QFileInfo::exists(kPython))
            GTEST_SKIP() << "no " << kPython.toStdString();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(ArchiveInterop, PythonZipfileReadsAndVerifiesEveryFieldAndByte) {
    auto archive = Archive::create(string_t());
    QDir(dir.path()).mkpath("expected");
    for (const auto& [name, body] : sampleFiles()) {
        archive->addEntry(makeEntry(string_t("/" + name), body, localDate(2023, 7, 8, 9, 10, 11)));
        QDir(dir.path()).mkpath(QFileInfo(path("expected/" + name)).path());
        ASSERT_EQ(writeFileAtomically(path("expected/" + name), binary_t(body)), FileWriteStatus::Ok);
    }
    ASSERT_EQ(writeFileAtomically(path("a.vesk"), archive->saveToBinary()), FileWriteStatus::Ok);

    const char* script = R"PY(
import os, sys, zipfile
archive, expected = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    assert bad is None, "bad CRC in " + bad
    names = z.namelist()
    want = sorted(os.path.relpath(os.path.join(r, f), expected)
                  for r, _, fs in os.walk(expected) for f in fs)
    assert sorted(names) == want, (names, want)
    for info in z.infolist():
        assert info.create_system == 11 and info.create_version == 0x17, (info.create_system, info.create_version)
        assert info.extract_version == 20 and info.flag_bits == 0 and info.compress_type == 8
        assert info.extra == b"" and info.comment == b"" and info.external_attr == 0
        assert info.date_time == (2023, 7, 8, 9, 10, 12), info.date_time
        with open(os.path.join(expected, info.filename), "rb") as f:
            assert z.read(info) == f.read(), info.filename
print("ok", len(names))
)PY";
    const ProgramRun result = runTool(kPython, {"-c", script, path("a.vesk"), path("expected")});
    EXPECT_EQ(result.code, 0) << result.out.toStdString();
    EXPECT_EQ(result.out.trimmed(), QString("ok %1").arg(sampleFiles().size()));
}

TEST_F(ArchiveInterop, UnzipTestsTheArchiveClean) {
    if (!QFileInfo::exists("/usr/bin/unzip"))
        GTEST_SKIP() << "no unzip";
    auto archive = Archive::create(string_t());
    for (const auto& [name, body] : sampleFiles())
        archive->addEntry(makeEntry(string_t("/" + name), body));
    ASSERT_EQ(writeFileAtomically(path("a.vesk"), archive->saveToBinary()), FileWriteStatus::Ok);
    const ProgramRun result = runTool("/usr/bin/unzip", {"-t", path("a.vesk")});
    EXPECT_EQ(result.code, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("No errors detected")) << result.out.toStdString();
}

TEST_F(ArchiveInterop, ReadsZipFilesThatPythonWrites) {
    // Deflated entries and a stored one (version needed 20, as zipfile marks it), once seekable
    // and once streamed (with data descriptors).
    const char* script = R"PY(
import sys, zipfile
class Stream:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): self.f.flush()
    def tell(self): raise OSError("not seekable")
    def seek(self, *a): raise OSError("not seekable")
for target, streamed in ((sys.argv[1], False), (sys.argv[2], True)):
    with open(target, "wb") as raw:
        z = zipfile.ZipFile(Stream(raw) if streamed else raw, "w", zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("dir/a.txt", (2001, 2, 3, 4, 5, 6)), b"alpha" * 1000, zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("b.txt", (2001, 2, 3, 4, 5, 6)), b"", zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("c.txt", (2001, 2, 3, 4, 5, 6)), b"gamma", zipfile.ZIP_STORED)
        z.close()
)PY";
    const ProgramRun result = runTool(kPython, {"-c", script, path("seek.zip"), path("stream.zip")});
    ASSERT_EQ(result.code, 0) << result.out.toStdString();

    for (const char* name : {"seek.zip", "stream.zip"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = readBytes(path(name));
        ASSERT_FALSE(bytes.isEmpty());
        LogRecorder log;
        auto archive = Archive::loadFromBinary(binary_t(bytes));
        EXPECT_TRUE(log.entries().empty()) << log.texts().join("\n").toStdString();
        ASSERT_EQ(archive->getEntryList().size(), 3u);
        auto a = archive->findEntry(vp(u"/dir/a.txt"));
        ASSERT_TRUE(a);
        EXPECT_EQ(*a->body(), QByteArray("alpha").repeated(1000));
        EXPECT_EQ(a->lastModified(), localDate(2001, 2, 3, 4, 5, 6));
        EXPECT_TRUE(archive->findEntry(vp(u"/b.txt"))->body().empty());
        ASSERT_TRUE(archive->findEntry(vp(u"/c.txt")));
        EXPECT_EQ(*archive->findEntry(vp(u"/c.txt"))->body(), "gamma");
    }
}

TEST_F(ArchiveInterop, MoreEntriesThanTheSixteenBitCountAreAllRead) {
    // Python writes a ZIP64 end record for 70,000 entries; a writer that knows no ZIP64
    // keeps only the count's low 16 bits (4,464) in the end record.
    const char* script = R"PY(
import io, struct, sys, zipfile
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w") as z:
    for i in range(70000):
        info = zipfile.ZipInfo("d%d/f%d" % (i % 10, i), (2001, 2, 3, 4, 5, 6))
        info.extract_version = 10  # stored entries need no more
        z.writestr(info, str(i).encode())
data = buffer.getvalue()
open(sys.argv[1], "wb").write(data)
end = data[-22:]
locator = data[-42:-22]
assert locator[:4] == b"PK\x06\x07", locator
zip64_at = struct.unpack("<Q", locator[8:16])[0]
wrapped = bytearray(end)
struct.pack_into("<HH", wrapped, 8, 70000 % 65536, 70000 % 65536)
open(sys.argv[2], "wb").write(data[:zip64_at] + bytes(wrapped))
)PY";
    const ProgramRun result = runTool(kPython, {"-c", script, path("zip64.zip"), path("wrapped.zip")});
    ASSERT_EQ(result.code, 0) << result.out.toStdString();
    for (const char* name : {"zip64.zip", "wrapped.zip"}) {
        SCOPED_TRACE(name);
        LogRecorder log;
        const auto archive = Archive::loadFromBinary(binary_t(readBytes(path(name))));
        EXPECT_TRUE(log.entries().empty());
        EXPECT_EQ(archive->getEntryList().size(), 70000u);
        for (int i : {0, 65535, 65536, 69999}) {
            const auto entry = archive->findEntry(VirtualPath(string_t(QString("/d%1/f%2").arg(i % 10).arg(i))));
            ASSERT_TRUE(entry) << i;
            EXPECT_EQ(*entry->body(), QByteArray::number(i));
        }
    }
}

TEST_F(ArchiveInterop, FolderEntriesThatZipWritesAreNoEntries) {
    if (!QFileInfo::exists("/usr/bin/zip"))
        GTEST_SKIP() << "no zip";
    ASSERT_TRUE(QDir(dir.path()).mkpath("p/sub/empty"));
    ASSERT_EQ(writeFileAtomically(path("p/sub/a.txt"), binary_t(QByteArray("alpha"))), FileWriteStatus::Ok);
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    const ProgramRun result = runProgram(zip, "/usr/bin/zip", {"-q", "-r", path("p.zip"), "p"});
    ASSERT_EQ(result.code, 0) << result.out.toStdString();

    LogRecorder log;
    const auto archive = Archive::loadFromBinary(binary_t(readBytes(path("p.zip"))));
    EXPECT_TRUE(log.entries().empty()) << log.texts().join("\n").toStdString();
    const auto entries = archive->getEntryList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->entryName().toString(), string_t(u"/p/sub/a.txt"));
    EXPECT_EQ(*entries[0]->body(), QByteArray("alpha"));
}

} // namespace
