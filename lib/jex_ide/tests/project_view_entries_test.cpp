// The project view's members on entries and files: re-pointing and renaming entries, the
// copy that keeps the open document's entry, which paths a project lists, the current entry,
// opening, the file lists, and the bytes of a file with what a handler may answer for them.
// Only files that the project lists under exactly the asked name inside its own folder are
// served.

#include "project_view_commands_support.h"

#include <jex_core/objects/map_object.h>

#include <jex/archive/archive.h>

#include <algorithm>

namespace jex::test {
namespace {

using objects::core::MapObject;

Variant text(const QString& value) {
    return Variant(Primitive::String(string_t(value)));
}

std::string shown(const Variant& value) {
    if (value.isNullReference())
        return "null";
    auto* map = dynamic_cast<MapObject*>(value.object());
    return map ? QString(map->toHRString()).toStdString() : "not a map";
}

class ProjectViewEntries : public ProjectViewTest {
protected:
    // A second project in its own folder: it lists "Data.txt" (next to an unlisted "data.txt"),
    // a file outside its folder, and its own project.xml; it is served as an archive.
    void buildInner() {
        write(QStringLiteral("inner/p.qdp"), "");
        write(QStringLiteral("inner/Data.txt"), "listed");
        write(QStringLiteral("inner/data.txt"), "secret");
        write(QStringLiteral("inner/project.xml"), "<project name=\"inner\"/>\n");
        inner = view->addProjectItem(QStringLiteral("inner"), path(QStringLiteral("inner/p.qdp")));
        inner->setData(0, ItemRole::ProjectInfo,
                       QVariantHash{{QStringLiteral("server"), QStringLiteral("http://debug.invalid/inner.VESK")}});
        QFilterTreeWidgetItem* others = category(inner, ItemType::FileFolder);
        data = file(others, ItemType::File, QStringLiteral("inner/Data.txt"), QStringLiteral("Data.txt"));
        outside = file(others, ItemType::File, QStringLiteral("notes.txt"), QStringLiteral("notes.txt"));
        file(category(inner, ItemType::ResourceFolder), ItemType::Resource, QStringLiteral("inner/project.xml"),
             QStringLiteral("project.xml"));
    }

    Variant fileList(const QString& projectId = QString()) {
        std::vector<Variant> args;
        if (!projectId.isNull())
            args.push_back(text(projectId));
        return pv->fncGetFileList(std::move(args));
    }

    QFilterTreeWidgetItem* inner = nullptr;
    QFilterTreeWidgetItem* data = nullptr;
    QFilterTreeWidgetItem* outside = nullptr;
};

TEST_F(ProjectViewEntries, ChangeFilePathAndSetDesignNameRepointTheEntryAsGiven) {
    buildShop();
    const QString scriptId = mainScript->data(0, ItemRole::Id).toString();
    const QString formId = mainForm->data(0, ItemRole::Id).toString();
    pv->fncChangeFilePath({text(scriptId), text(path(QStringLiteral("lib/moved.jex")))});
    EXPECT_EQ(mainScript->data(0, ItemRole::Path).toString(), path(QStringLiteral("lib/moved.jex")));
    EXPECT_EQ(mainScript->text(0), QStringLiteral("lib/moved.jex"));
    // A relative path is stored as passed and shown as it is.
    pv->fncChangeFilePath({text(scriptId), text(QStringLiteral("rel/x.jex"))});
    EXPECT_EQ(mainScript->data(0, ItemRole::Path).toString(), QStringLiteral("rel/x.jex"));
    EXPECT_EQ(mainScript->text(0), QStringLiteral("rel/x.jex"));
    pv->fncSetDesignName({text(formId), text(QStringLiteral("Start"))});
    EXPECT_EQ(mainForm->data(0, ItemRole::Name).toString(), QStringLiteral("Start"));
    EXPECT_EQ(mainForm->text(0), QStringLiteral("Start"));
    EXPECT_EQ(mainForm->text(1), QStringLiteral("forms/Main.jex"));
    // An id that no entry has changes nothing.
    pv->fncChangeFilePath({text(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), text(QStringLiteral("x"))});
    pv->fncSetDesignName({text(QString()), text(QStringLiteral("x"))});
    EXPECT_EQ(mainForm->text(0), QStringLiteral("Start"));
}

// A script that gives its form the name of another design of the project (in any letter
// case) leaves the project as it is, and says so once for that name.
TEST_F(ProjectViewEntries, ADesignIsNeverRenamedToTheNameOfAnother) {
    buildShop();
    const QString formId = mainForm->data(0, ItemRole::Id).toString();
    const auto designerProjectFile = [this] {
        QFile file(path(QStringLiteral("shop.qdp")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = designerProjectFile();
    for (const char* taken : {"other", "Other", "ASK"}) {
        Responder answers;
        answers.box();
        pv->fncSetDesignName({text(formId), text(QString::fromLatin1(taken))});
        EXPECT_TRUE(answers.done()) << taken;
        ASSERT_EQ(answers.boxes.size(), 1u) << taken;
        EXPECT_EQ(mainForm->data(0, ItemRole::Name).toString(), QStringLiteral("Main")) << taken;
    }
    EXPECT_EQ(designerProjectFile(), saved) << "nothing is saved";
    {
        Responder quiet;
        pv->fncSetDesignName({text(formId), text(QStringLiteral("ASK"))});
        EXPECT_TRUE(quiet.boxes.empty()) << "the same name again: said already";
    }
    pv->fncSetDesignName({text(formId), text(QStringLiteral("Start"))});
    EXPECT_EQ(mainForm->data(0, ItemRole::Name).toString(), QStringLiteral("Start"));
}

TEST_F(ProjectViewEntries, CopyFileKeepsTheEntryOnTheNewPathAndListsTheOldUnderANewId) {
    buildShop();
    mainForm->setData(0, ItemRole::ProjectInfo, QVariantHash{{QStringLiteral("width"), 800}});
    const QString formId = mainForm->data(0, ItemRole::Id).toString();
    const QString copyPath = path(QStringLiteral("forms/Copy.jex"));
    pv->fncCopyFile({text(formId), text(copyPath)});
    EXPECT_EQ(mainForm->data(0, ItemRole::Path).toString(), copyPath);
    QFilterTreeWidgetItem* forms = category(project, ItemType::FormFolder);
    const QList<QFilterTreeWidgetItem*> old =
        view->findItemsByRole(forms, ItemRole::Path, path(QStringLiteral("forms/Main.jex")));
    ASSERT_EQ(old.size(), 1);
    EXPECT_NE(old.front(), mainForm);
    EXPECT_EQ(old.front()->parent(), forms);
    EXPECT_EQ(old.front()->data(0, ItemRole::Name).toString(), QStringLiteral("Main"));
    EXPECT_EQ(old.front()->data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("width")).toInt(), 800);
    const QString oldId = old.front()->data(0, ItemRole::Id).toString();
    EXPECT_NE(oldId, formId);
    EXPECT_EQ(view->itemById(symbol_t(string_t(oldId))), old.front());
    auto* list = dynamic_cast<MapObject*>(fileList(path(QStringLiteral("shop.qdp"))).object());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getMapElement(string_t(copyPath)).toQString(), formId);
    EXPECT_EQ(list->getMapElement(string_t(path(QStringLiteral("forms/Main.jex")))).toQString(), oldId);
    EXPECT_FALSE(QFileInfo::exists(copyPath));
}

struct ExistsCase {
    const char* name;
    const char* project;  // relative to the test folder
    const char* file;     // relative to the test folder, or as passed when it starts with '='
    bool exists;
};

class ProjectViewExists : public ProjectViewEntries, public ::testing::WithParamInterface<ExistsCase> {};

TEST_P(ProjectViewExists, AnswersWhetherTheProjectListsTheFile) {
    buildShop();
    const ExistsCase& c = GetParam();
    const QString file = c.file[0] == '=' ? QString::fromLatin1(c.file + 1) : path(QString::fromLatin1(c.file));
    EXPECT_EQ(pv->fncFileExists({text(path(QString::fromLatin1(c.project))), text(file)}).toBoolean(), c.exists);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProjectViewExists,
    ::testing::Values(ExistsCase{"ListedAbsolute", "shop.qdp", "main.jex", true},
                      ExistsCase{"ListedInOtherCase", "shop.qdp", "MAIN.JEX", true},
                      ExistsCase{"RelativeNeverMatches", "shop.qdp", "=main.jex", false},
                      ExistsCase{"OnDiskButNotListed", "shop.qdp", "notes.txt", false},
                      ExistsCase{"TheProjectsOwnFile", "shop.qdp", "shop.qdp", false},
                      ExistsCase{"NoSuchProject", "other.qdp", "main.jex", false},
                      ExistsCase{"EmptyPath", "shop.qdp", "=", false}),
    [](const ::testing::TestParamInfo<ExistsCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectViewEntries, TheCurrentEntryIsReadAndSetByItsId) {
    EXPECT_EQ(run("var c = pv.getCurrentItem(); out.report(c.id == \"\", c.type == 0);\n"),
              std::vector<std::string>{"true true"});
    buildShop();
    view->categoryTree()->setCurrentItem(project);
    EXPECT_EQ(run("var c = pv.getCurrentItem(); out.report(c.id == \"\", c.type == 0);\n"),
              std::vector<std::string>{"true true"});
    const std::string formId = id(mainForm);
    take();
    EXPECT_EQ(run("pv.setCurrentItem(" + formId + ");\n"
                  "var c = pv.getCurrentItem(); out.report(c.id == " + formId + ", c.type == 65536);\n"
                  "pv.setCurrentItem(\"{no such id}\");\n"),
              (std::vector<std::string>{"\"SelectItem\" " + formId + " 65536 " + quoted(path("forms/Main.jex")) + " " +
                                            quoted(path("shop.qdp")),
                                        "true true"}));
    EXPECT_EQ(view->categoryTree()->currentItem(), mainForm);
}

TEST_F(ProjectViewEntries, OpenFileAsksToOpenAListedFileAndNothingElse) {
    buildShop();
    EXPECT_EQ(run("pv.openFile(" + id(util) + ");\npv.openFile(" + id(unsaved) + ");\npv.openFile(\"{none}\");\n"),
              std::vector<std::string>{"\"RequestOpenFile\" " + id(util) + " 262144 " + quoted(path("shop.qdp")) + " " +
                                       quoted(path("lib/util.jex")) + " \"shop\" \"util.jex\" 1 \"jex:b\" \"desk\""});
}

TEST_F(ProjectViewEntries, FileListsHoldTheSavedFilesOfEachProject) {
    EXPECT_EQ(shown(fileList()), "{}");
    buildShop();
    buildInner();
    auto* all = dynamic_cast<MapObject*>(fileList().object());
    ASSERT_NE(all, nullptr);
    ASSERT_TRUE(all->hasMapElement(string_t(path(QStringLiteral("shop.qdp")))));
    ASSERT_TRUE(all->hasMapElement(string_t(path(QStringLiteral("inner/p.qdp")))));
    auto* shop = dynamic_cast<MapObject*>(all->getMapElement(string_t(path(QStringLiteral("shop.qdp")))).object());
    ASSERT_NE(shop, nullptr);
    // Folders and the file never saved are left out; the next project's files too.
    QStringList expected;
    for (QFilterTreeWidgetItem* item : {mainForm, otherForm, ask, mainScript, util, logo}) {
        EXPECT_EQ(shop->getMapElement(string_t(item->data(0, ItemRole::Path).toString())).toQString(),
                  item->data(0, ItemRole::Id).toString());
        expected << item->data(0, ItemRole::Path).toString();
    }
    EXPECT_FALSE(shop->hasMapElement(string_t(path(QStringLiteral("inner/Data.txt")))));
    EXPECT_FALSE(shop->hasMapElement(string_t()));
    const std::string listed = shown(all->getMapElement(string_t(path(QStringLiteral("shop.qdp")))));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ','), expected.size() - 1) << listed;
    EXPECT_EQ(shown(fileList(path(QStringLiteral("none.qdp")))), "{}");
}

struct FileDataCase {
    const char* name;
    const char* answer;     // what the handler of RequestFileData returns
    const char* project;    // relative to the test folder; null: the one-argument form
    const char* path;       // as passed, "@" first: relative to the test folder made absolute
    const char* eventId;    // "entry": the id of the entry data, "shop": of main.jex; else literal; null: no event
    const char* result;     // "null", "answer" (the handler's Map), "archive", or the bytes read
};

class ProjectViewFileData : public ProjectViewEntries, public ::testing::WithParamInterface<FileDataCase> {
protected:
    std::string fileAnswer() const override { return GetParam().answer; }
};

TEST_P(ProjectViewFileData, ServesListedFilesInsideTheProjectOnly) {
    buildShop();
    buildInner();
    const FileDataCase& c = GetParam();
    std::vector<Variant> args;
    if (c.project)
        args.push_back(text(path(QString::fromLatin1(c.project))));
    const QString asked = c.path[0] == '@' ? path(QString::fromLatin1(c.path + 1)) : QString::fromLatin1(c.path);
    args.push_back(text(asked));
    take();
    const Variant result = pv->fncGetFileData(std::move(args));

    std::vector<std::string> events;
    if (c.eventId) {
        const std::string expectedId = std::string(c.eventId) == "entry" ? id(data)
                                       : std::string(c.eventId) == "shop" ? id(mainScript)
                                                                          : quoted(QString::fromLatin1(c.eventId));
        events.push_back("\"RequestFileData\" " + expectedId);
    }
    EXPECT_EQ(take(), events);

    const std::string expected = c.result;
    if (expected == "null") {
        EXPECT_TRUE(result.isNullReference()) << shown(result);
        return;
    }
    auto* map = dynamic_cast<MapObject*>(result.object());
    ASSERT_NE(map, nullptr);
    if (expected == "answer") {
        EXPECT_EQ(shown(result), "{}");
        return;
    }
    const Variant bytes = map->getMapElement(string_t(u"data"));
    ASSERT_TRUE(bytes.isBinary());
    const QByteArray got = *bytes.getPrimitive().getBinary();
    if (expected == "archive") {
        EXPECT_EQ(map->getMapElement(string_t(u"id")).toQString().size(), 38);
        const std::shared_ptr<archive::Archive> loaded = archive::Archive::loadFromBinary(binary_t(got));
        ASSERT_TRUE(loaded);
        const auto entry = loaded->findEntry(VirtualPath(string_t(u"/project.xml")));
        ASSERT_TRUE(entry);
        EXPECT_EQ(loaded->getEntryList().size(), 1u);
        return;
    }
    EXPECT_EQ(got.toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectViewFileData,
    ::testing::Values(
        FileDataCase{"ARelativeListedPathReadsTheFile", "null", "shop.qdp", "main.jex", "shop", "main\n"},
        FileDataCase{"AnAbsoluteListedPathReadsTheFile", "null", "inner/p.qdp", "@inner/Data.txt", "entry", "listed"},
        FileDataCase{"AHandlersValueIsTheAnswer", "new Map()", "shop.qdp", "main.jex", "shop", "answer"},
        FileDataCase{"AMatchInOtherCaseOnlyIsNotServed", "null", "inner/p.qdp", "data.txt", nullptr, "null"},
        FileDataCase{"AListedFileOutsideTheFolderIsNotServed", "null", "inner/p.qdp", "../notes.txt", nullptr, "null"},
        FileDataCase{"NorByItsAbsolutePath", "new Map()", "inner/p.qdp", "@notes.txt", nullptr, "null"},
        FileDataCase{"AnUnlistedFileIsNotServed", "null", "shop.qdp", "notes.txt", nullptr, "null"},
        FileDataCase{"AnEmptyPathOfAPlainProjectIsNothing", "null", "shop.qdp", "", nullptr, "null"},
        FileDataCase{"AnEmptyPathOfAnArchiveServedProjectIsItsArchive", "new Map()", "inner/p.qdp", "", nullptr,
                     "archive"},
        FileDataCase{"AResourceIdIsAskedForAsItIs", "null", nullptr, "{any}", "{any}", "null"},
        FileDataCase{"AResourceIdAnswered", "new Map()", nullptr, "{any}", "{any}", "answer"},
        FileDataCase{"AnEmptyResourceIdAsksNothing", "new Map()", nullptr, "", nullptr, "null"},
        FileDataCase{"NoSuchProject", "null", "none.qdp", "main.jex", nullptr, "null"}),
    [](const ::testing::TestParamInfo<FileDataCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
