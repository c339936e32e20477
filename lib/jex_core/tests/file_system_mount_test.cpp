// Mounting real folders into a private file system: the mount table through scripts, the
// remembered answers in the per-user store, the "Security Warning" box answered off screen,
// the levels of "security.disk.level", the errors, and the folders never mounted.

#include "file_system_support.h"

#include <jexrt/runtime/app_settings.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace jex::test {
namespace {

const QString kKey = QStringLiteral("filesystem/mount/file_/|data|in");

class Mounting : public FileSystemScript {
protected:
    void SetUp() override {
        AppSettings().remove(QStringLiteral("filesystem/mount"));
        ASSERT_TRUE(mA.isValid() && mB.isValid());
    }
    void TearDown() override { AppSettings().remove(QStringLiteral("filesystem/mount")); }

    // The source with %A, %B standing for the two folders, %H for HOME and %U for the
    // per-user directory, each as a quoted script text.
    std::string source(std::string text) {
        const std::pair<const char*, QString> names[] = {
            {"%A", mA.path()}, {"%B", mB.path()}, {"%H", privateHome()}, {"%U", perUserDirectory()}};
        for (const auto& [name, path] : names)
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, 2, quoted(path));
        return text;
    }

    static QString stored() { return AppSettings().value(kKey).toString(); }

    QTemporaryDir mA;
    QTemporaryDir mB;
};

TEST_F(Mounting, LevelZeroMountsWithoutABoxAndRemembersTheFolder) {
    setDiskLevel(0);
    BoxAnswerer boxes;
    EXPECT_EQ(run(source("var fs = new FileSystem(1); out.report(fs.mount(\"p\", \"/data/in\", %A));\n"
                         "var f = fs.open(\"/DATA/in/x.txt\", 2); f.write(\"hi\"); f.close();\n"
                         "var list = fs.getMountList(); out.report(list.length, str(list[\"/data/in\"]));\n"
                         "fs.unmount(\"/data/in\"); out.report(fs.getMountList().length);")),
              (std::vector<std::string>{"true", "1 " + quoted(QDir::toNativeSeparators(mA.path())), "0"}));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(readBytes(mA.path() + QStringLiteral("/x.txt")), QByteArray("hi"));
    EXPECT_EQ(stored(), QStringLiteral("1;") + mA.path()) << "unmount without the flag keeps the answer";
}

TEST_F(Mounting, TheDeepestMountServesAPath) {
    setDiskLevel(0);
    const std::string a = quoted(QDir::toNativeSeparators(mA.path()));
    const std::string b = quoted(QDir::toNativeSeparators(mB.path()));
    const std::string root = quoted(QDir::toNativeSeparators(privateRoot()));
    EXPECT_EQ(run(source("var fs = new FileSystem(1); fs.mount(\"p\", \"/docs\", %A); fs.mount(\"p\", \"/docs/sub\", %B);\n"
                         "fs.mount(\"p\", \"/Data\", %B);\n"
                         "out.report(fs.mapPath(\"/docs/sub/f\") == " + b + " + \"/f\", fs.mapPath(\"/docs/other\") == " +
                         a + " + \"/other\");\n"
                         "out.report(fs.mapPath(\"/docsx\") == " + root + " + \"/docsx\", fs.mapPath(\"/data/x\") == " +
                         b + " + \"/x\");")),
              (std::vector<std::string>{"true true", "true true"}));
}

TEST_F(Mounting, TheBoxAsksOnceAndTheAnswerCoversOnlyItsFolder) {
    setDiskLevel(1);
    BoxAnswerer boxes({{QMessageBox::Ok, true}, {QMessageBox::Cancel}});
    EXPECT_EQ(run(source("out.report(new FileSystem(1).mount(\"<b>Sync</b> %1\", \"/data/in\", %A));\n"
                         "out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %A));\n"
                         "out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %B));")),
              (std::vector<std::string>{"true", "true", "false"}));
    ASSERT_EQ(boxes.seen.size(), 2u) << "no box for the folder answered; one for another folder";
    EXPECT_EQ(boxes.unplanned, 0);
    const SeenBox& first = boxes.seen[0];
    EXPECT_EQ(first.title, QStringLiteral("Security Warning"));
    EXPECT_EQ(first.text, QStringLiteral("<h3>Norvane is attempting to mount the following folder</h3>"));
    EXPECT_TRUE(first.hadCheckBox);
    EXPECT_TRUE(first.informative.contains(QStringLiteral("&lt;b&gt;Sync&lt;/b&gt; %1"))) << first.informative.toStdString();
    EXPECT_FALSE(first.informative.contains(QStringLiteral("<b>Sync")));
    EXPECT_TRUE(first.informative.contains(QStringLiteral("<td>") + QDir::toNativeSeparators(mA.path()).toHtmlEscaped() +
                                           QStringLiteral("</td>")));
    EXPECT_TRUE(first.informative.contains(QStringLiteral("file:///test/start.jex")));
    EXPECT_TRUE(boxes.seen[1].informative.contains(QDir::toNativeSeparators(mB.path())));
    EXPECT_EQ(stored(), QStringLiteral("1;") + mA.path()) << "the refused folder leaves the answer";
}

TEST_F(Mounting, AClearCheckBoxAsksAgainAndOffersTheRememberedFolder) {
    setDiskLevel(1);
    BoxAnswerer boxes({{QMessageBox::Ok}, {QMessageBox::Ok}});
    EXPECT_EQ(run(source("out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %A));\n"
                         "var fs = new FileSystem(1); out.report(fs.mount(\"p\", \"/data/in\"));\n"
                         "out.report(str(fs.getMountList()[\"/data/in\"]));")),
              (std::vector<std::string>{"true", "true", quoted(QDir::toNativeSeparators(mA.path()))}));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(boxes.seen[1].informative.contains(QDir::toNativeSeparators(mA.path())));
    EXPECT_EQ(stored(), QStringLiteral("0;") + mA.path());
}

TEST_F(Mounting, LevelTwoAsksEveryTime) {
    setDiskLevel(2);
    AppSettings().setValue(kKey, QStringLiteral("1;") + mA.path());
    BoxAnswerer boxes({{QMessageBox::Ok, true}});
    EXPECT_EQ(run(source("out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %A));")),
              (std::vector<std::string>{"true"}));
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(stored(), QStringLiteral("0;") + mA.path());
}

TEST_F(Mounting, AMalformedAnswerIsDroppedAndAsked) {
    setDiskLevel(1);
    AppSettings().setValue(kKey, QStringLiteral("yes;") + mA.path());
    BoxAnswerer boxes({BoxAnswerer::Answer{QMessageBox::Cancel}});
    EXPECT_EQ(run(source("out.report(new FileSystem(1).mount(\"p\", \"/data/in\", %A));")),
              (std::vector<std::string>{"false"}));
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(AppSettings().contains(kKey));
}

TEST_F(Mounting, TheBoxRefusesASystemFolderAndAsksAgain) {
    setDiskLevel(1);
    BoxAnswerer boxes({{QMessageBox::Ok}, {QMessageBox::Ok}, {QMessageBox::Cancel}});
    EXPECT_EQ(run("out.report(new FileSystem(1).mount(\"p\", \"/data/in\", \"/etc\"));"),
              (std::vector<std::string>{"false"}));
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[1].title, QStringLiteral("Norvane"));
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("System folder can not be selected."));
    EXPECT_EQ(boxes.seen[2].title, QStringLiteral("Security Warning"));
    EXPECT_FALSE(AppSettings().contains(kKey));
}

TEST_F(Mounting, TheBoxCanChangeTheFolder) {
    setDiskLevel(1);
    // The box's "Change Folder..." opens a folder dialog: B is chosen there, then OK.
    std::vector<QString> informative;
    bool picked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || picked)
            return;
        picked = true;
        dialog->setDirectory(QFileInfo(mB.path()).absolutePath());
        dialog->selectFile(QFileInfo(mB.path()).fileName());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll.start(2);
    const MessageBoxHook boxes([&](QMessageBox& box) {
        informative.push_back(box.informativeText());
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Change Folder..."))
                button->click();
        informative.push_back(box.informativeText());
        return int(QMessageBox::Ok);
    });
    EXPECT_EQ(run(source("var fs = new FileSystem(1); out.report(fs.mount(\"p\", \"/data/in\", %A));"
                         "out.report(str(fs.getMountList()[\"/data/in\"]));")),
              (std::vector<std::string>{"true", quoted(QDir::toNativeSeparators(mB.path()))}));
    ASSERT_EQ(informative.size(), 2u);
    EXPECT_TRUE(informative[0].contains(QDir::toNativeSeparators(mA.path())));
    EXPECT_TRUE(informative[1].contains(QDir::toNativeSeparators(mB.path())));
    EXPECT_EQ(stored(), QStringLiteral("0;") + mB.path());
}

class MountFailures : public Mounting, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MountFailures, RaiseTheirErrors) {
    setDiskLevel(0);
    BoxAnswerer boxes;
    EXPECT_EQ(run(source(GetParam().source)), GetParam().expected);
    EXPECT_TRUE(boxes.seen.empty());
}

const std::string kFs = "! JEX::Common::Core::FileSystem-1:";

const ScriptCase kFailures[] = {
    {"PublicRootMount", "new FileSystem().mount(\"p\", \"/d\", %A);", {kFs + "1 General_NotPrivateFileSystem"}},
    {"PublicRootList", "new FileSystem(0).getMountList();", {kFs + "1 General_NotPrivateFileSystem"}},
    {"PublicRootUnmount", "new FileSystem(2).unmount(\"/d\");", {kFs + "1 General_NotPrivateFileSystem"}},
    {"TheRoot", "new FileSystem(1).mount(\"p\", \"..\", %A);", {kFs + "4 General_CannotMountRootFolder"}},
    {"Twice", "var fs = new FileSystem(1); fs.mount(\"p\", \"/d\", %A); fs.mount(\"p\", \"/D/\", %B);",
     {kFs + "3 General_AlreadyMounted(/D/)"}},
    {"MissingFolder", "new FileSystem(1).mount(\"p\", \"/d\", %A + \"/none\");", {kFs + "5 General_FileNotFound"}},
    {"NotAMountPoint", "new FileSystem(1).unmount(\"/d\");", {kFs + "6 General_MountPointNotFound"}},
    {"Locked",
     "var fs = new FileSystem(1); fs.mount(\"p\", \"/d\", %A); fs.changeFolder(\"/d\"); out.report(fs.pathName);"
     "fs.unmount(\"/d\");",
     {"\"/d\"", kFs + "7 General_MountPointLocked"}},
    // Folders that would open far more than a folder of documents, mounted without a box.
    {"TheDiskRoot", "new FileSystem(1).mount(\"p\", \"/d\", \"/\");", {kFs + "2 General_IncorrectPath"}},
    {"ASystemFolder", "new FileSystem(1).mount(\"p\", \"/d\", \"/usr/share\");", {kFs + "2 General_IncorrectPath"}},
    {"TheHome", "new FileSystem(1).mount(\"p\", \"/d\", %H);", {kFs + "2 General_IncorrectPath"}},
    {"ThePerUserDirectory", "new FileSystem(1).mount(\"p\", \"/d\", %U);", {kFs + "2 General_IncorrectPath"}},
    {"AnotherOriginsRoot", "new FileSystem(1).mount(\"p\", \"/d\", %U + \"/private_root\");",
     {kFs + "2 General_IncorrectPath"}},
    {"AboveThePerUserDirectory", "new FileSystem(1).mount(\"p\", \"/d\", %U + \"/..\");",
     {kFs + "2 General_IncorrectPath"}},
};
INSTANTIATE_TEST_SUITE_P(Mounts, MountFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Mounting, UnmountWithTheFlagForgetsTheAnswer) {
    setDiskLevel(0);
    EXPECT_EQ(run(source("var fs = new FileSystem(1); fs.mount(\"p\", \"/data/in\", %A); fs.unmount(\"/data/in\", true);"
                         "out.report(fs.getMountList().length);")),
              (std::vector<std::string>{"0"}));
    EXPECT_FALSE(AppSettings().contains(kKey));
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
