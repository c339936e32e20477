// Documents saved into files: a file opened for writing replaces the old one only once the
// new bytes are all on disk, so that a save on a full disk raises the stream's IO error and
// the old file stays as it was; a save that succeeds replaces it at close.

#include "file_system_support.h"
#include "support/disk_limit.h"

#include <QFile>
#include <QFileInfo>

namespace jex::test {
namespace {

struct SaveCase {
    const char* what;
    const char* make; // a document "d" of more than a few hundred bytes
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

constexpr const char* kText = "var t = \"x\"; for (var i = 0; i < 12; ++i) t = t + t;\n";

const SaveCase kCases[] = {
    {"Csv", "var d = new CsvDocument(); d.parse(t + \",y\\n\" + t + \",z\\n\");"},
    {"Json", "var d = new JsonDocument(); d.parse(\"[\\\"\" + t + \"\\\"]\");"},
    {"Xml", "var d = new XmlDocument(); d.parse(\"<a>\" + t + \"</a>\");"},
    {"Excel", "var d = new ExcelDocument([\"one\", \"two\", \"three\"]);"},
};

class DocumentSave : public FileSystemScript, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override {
        mFile = publicRoot() + QStringLiteral("/saved.doc");
        ASSERT_TRUE(QDir().mkpath(publicRoot()));
        writeTree(publicRoot(), {{QStringLiteral("saved.doc"), "old"}});
    }
    std::string script(const char* then) const {
        return std::string(kText) + GetParam().make + "\nvar f = new FileSystem().open(\"saved.doc\", 2);\n" + then;
    }

    QString mFile;
};

TEST_P(DocumentSave, OnAFullDiskRaisesTheIOErrorAndKeepsTheOldFile) {
    std::vector<std::string> seen;
    {
        const DiskLimit full(256);
        seen = run(script("d.save(f);"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"! JEX::Common::Core::Stream-1:6 General_IOError"}));
    EXPECT_EQ(readBytes(mFile), QByteArray("old"));
    EXPECT_EQ(QDir(publicRoot()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved.doc")})
        << "the unfinished new file is gone";
}

TEST_P(DocumentSave, ReplacesTheOldFileWhenClosed) {
    EXPECT_EQ(run(script("d.save(f); out.report(new FileSystem().getFileInfo(\"saved.doc\").length == 3, f.isValid); f.close();"
                         "out.report(f.isValid);")),
              (std::vector<std::string>{"true true", "false"}));
    EXPECT_GT(readBytes(mFile).size(), 256);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
