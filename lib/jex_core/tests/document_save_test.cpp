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

// A document whose markup its declared encoding cannot hold cannot be saved: the save
// raises the IO error before any byte, and the file saved over keeps its old bytes, whether
// the script closes it or drops it.
class DocumentSaveRefused : public FileSystemScript {};

TEST_F(DocumentSaveRefused, ASaveThatCannotBeMadeKeepsTheOldFile) {
    // A folder of its own, which the other tests' listings of the root leave out.
    const QString folder = publicRoot() + QStringLiteral("/refused");
    const QString file = folder + QStringLiteral("/kept.xml");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Closed, the file raises the IO error as after a failed write.
    const std::pair<const char*, std::vector<std::string>> ends[] = {
        {"try { d.save(f); } catch (e) { out.report(e.message); } f.close();",
         {"\"General_IOError\"", "! JEX::Common::Core::Stream-1:6 General_IOError"}},
        {"try { d.save(f); } catch (e) { out.report(e.message); }", {"\"General_IOError\""}},
    };
    for (const auto& [end, seen] : ends) {
        writeTree(folder, {{QStringLiteral("kept.xml"), "old"}});
        EXPECT_EQ(run(std::string("var d = new XmlDocument(); d.parse(\"<?xml version='1.0' encoding='US-ASCII'?>"
                                         "<r><!--\\u20ac--></r>\");\nvar f = new FileSystem().open(\"refused/kept.xml\", 2);\n") +
                             end),
                  seen)
            << end;
        EXPECT_EQ(readBytes(file), QByteArray("old")) << end;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
