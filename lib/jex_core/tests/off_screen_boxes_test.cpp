// Off screen nobody answers a box: a script's file system and runtime questions, security
// warnings and error reports go to the log and are answered at once as a box closed without
// a choice is (Cancel, else No, else OK), so the script goes on, refused.

#include "file_system_support.h"
#include "shown_boxes.h"

#include <jexrt/runtime/app_settings.h>

#include <support/log_capture.h>

#include <QFileInfo>

namespace jex::test {
namespace {

struct BoxSite {
    const char* name;
    int diskLevel;
    std::string script;
    std::vector<std::string> reported;
    // What the log says instead of the box.
    const char* logged;
    LogLevel level;
};

class OffScreenBoxes : public FileSystemScript, public ::testing::WithParamInterface<BoxSite> {
protected:
    void SetUp() override {
        AppSettings().remove(QStringLiteral("filesystem/mount"));
        ASSERT_TRUE(mFolder.isValid());
        QDir(publicRoot()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(publicRoot()));
        writeTree(publicRoot(), {{QStringLiteral("keep.txt"), "k"}});
    }
    void TearDown() override { AppSettings().remove(QStringLiteral("filesystem/mount")); }

    QTemporaryDir mFolder;
};

TEST_P(OffScreenBoxes, LogInsteadOfWaiting) {
    const BoxSite& site = GetParam();
    setDiskLevel(site.diskLevel);
    ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                         qname_t::fromString(string_t(u"security.file.level")), Primitive::Integer(1)));
    std::string script = site.script;
    if (const std::size_t at = script.find("%F"); at != std::string::npos)
        script.replace(at, 2, quoted(mFolder.path()));
    const LogRecorder log;
    const ShownBoxes shown;
    EXPECT_EQ(run(script), site.reported);
    EXPECT_EQ(shown.count, 0) << "a box was shown off screen";
    EXPECT_EQ(log.find(site.level, LogType::Runtime, QString::fromUtf8(site.logged)).size(), 1u)
        << "in the runtime's log, which the console and the log file show";
    EXPECT_TRUE(QFileInfo::exists(QDir(publicRoot()).filePath(QStringLiteral("keep.txt"))));
}

const BoxSite kSites[] = {
    {"MountWarning", 1, "out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %F));", {"false"},
     "Norvane is attempting to mount the following folder", LogLevel::Warning},
    {"DeleteQuestion", 0, "out.report(new FileSystem().deleteFile(\"keep.txt\"));", {"false"},
     "Would you like to delete file?", LogLevel::Info},
    {"ErrorReport", 0, "out.report(new FileSystem().deleteFile(\"\", 1));", {"false"}, "Cannot delete root folder",
     LogLevel::Warning},
    {"OpenWarning", 0, "out.report(new Runtime().exec(\"/bin/true\"));", {"false"},
     "Norvane is attempting to open the following file", LogLevel::Warning},
};

INSTANTIATE_TEST_SUITE_P(Sites, OffScreenBoxes, ::testing::ValuesIn(kSites),
                         [](const ::testing::TestParamInfo<BoxSite>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
