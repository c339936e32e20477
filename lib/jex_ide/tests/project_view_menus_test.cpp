// The project view's menus as a person uses them: right-clicking a row of either tree opens
// the menu of that kind of row, and each entry does its work: new files named by kind and
// handed to the scripts with their template, files added and filed by what they hold, user
// folders made and renamed, files, folders and projects released only when the scripts agree,
// paths copied, files opened. What changes is saved into the designer project file.

#include "project_view_commands_support.h"
#include "support/fifo.h"

#include <jex_ide/project/project_templates.h>

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace jex::test {
namespace {

// The events without the selection changes that clicking rows brings.
std::vector<std::string> withoutSelections(std::vector<std::string> events) {
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.rfind("\"SelectItem\"", 0) == 0; }),
                 events.end());
    return events;
}

class ProjectViewMenus : public ProjectViewTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The shared handlers, and those of the new-file and release-project requests.
        std::string script = projectViewScript(releaseAnswer(), "null");
        script.erase(script.size() - 2);
        script += "    function OnRequestNewFile(e) { var r = e.references; root.out.report(\"RequestNewFile\", e.id,"
                  " e.type, e.projectId, e.projectName, e.name, e.script, r.length, r[0], e.targetProduct); }\n"
                  "    function OnReleaseProject(e) { root.out.report(\"ReleaseProject\", e.projectId); return " +
                  releaseAnswer() + "; }\n}\n";
        ASSERT_EQ(run(script), std::vector<std::string>{});
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(base().window()));
        pv = &dynamic_cast<ProjectViewObject&>(*object("pv"));
        view = pv->view();
        ASSERT_NE(view, nullptr);
        buildShop();
        archive = file(category(project, ItemType::ArchiveFolder), ItemType::Archive, QStringLiteral("app.vesk"),
                       QString());
        take();
    }

    // Right-clicks the row and lets the responder answer what follows.
    void command(QFilterTreeWidget* tree, QFilterTreeWidgetItem* item, Responder& answers) {
        rightClick(*tree, item);
        EXPECT_TRUE(answers.done()) << "a menu or dialog the test expected never showed";
    }
    void command(QFilterTreeWidgetItem* item, const std::vector<QString>& path) {
        Responder answers;
        answers.menu(path);
        command(view->categoryTree(), item, answers);
    }
    QByteArray designerProjectFile() {
        QFile file(path(QStringLiteral("shop.qdp")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lines of the designer project file's file list.
    QByteArray filesOnDisk() {
        const QByteArray bytes = designerProjectFile();
        const int from = bytes.indexOf("<files>\n");
        const int to = bytes.indexOf("</files>\n");
        return from < 0 || to < 0 ? QByteArray() : bytes.mid(from + 8, to - from - 8);
    }
    std::string projectId() const { return quoted(path(QStringLiteral("shop.qdp"))); }

    QFilterTreeWidgetItem* archive = nullptr;
};

struct MenuCase {
    const char* row;
    bool fileTree;
    std::vector<std::string> entries;
};

TEST_F(ProjectViewMenus, EachKindOfRowHasItsOwnMenu) {
    const std::vector<MenuCase> cases = {
        {"project", false, {"New File>", "-", "Add to Project...", "Release Project"}},
        {"form folder", false, {"New form", "-", "Create Folder..."}},
        {"image folder", false, {"Create Folder..."}},
        {"others folder", false, {"New text file", "-", "Create Folder..."}},
        {"user folder of forms", false, {"New form", "-", "Create Folder...", "Change Name...", "-", "Remove"}},
        {"user folder of scripts", false, {"New JEX file", "-", "Create Folder...", "Change Name...", "-", "Remove"}},
        {"form", false, {"Open", "Copy File Path", "-", "Release"}},
        {"archive", false, {"Copy File Path", "-", "Release"}},
        {"project root", true, {"Refresh", "Open in Explorer"}},
        {"folder", true, {"Open in Explorer"}},
        {"file", true, {"Open", "Open with Association...", "Copy File Path"}},
    };
    const std::map<std::string, QFilterTreeWidgetItem*> rows = {
        {"project", project},
        {"form folder", category(project, ItemType::FormFolder)},
        {"image folder", category(project, ItemType::ImageFolder)},
        {"others folder", category(project, ItemType::FileFolder)},
        {"user folder of forms", formFolder},
        {"user folder of scripts", libFolder},
        {"form", mainForm},
        {"archive", archive},
        {"project root", view->fileRootOf(path(QStringLiteral("shop.qdp")))},
        {"folder", fileTreeItem(QStringLiteral("forms"))},
        {"file", fileTreeItem(QStringLiteral("notes.txt"))},
    };
    for (const MenuCase& c : cases) {
        if (c.fileTree)
            view->fileViewAction()->trigger();
        Responder answers;
        answers.closeMenu();
        command(c.fileTree ? view->fileTree() : view->categoryTree(), rows.at(c.row), answers);
        ASSERT_EQ(answers.shownMenus.size(), 1u) << c.row;
        EXPECT_EQ(answers.shownMenus.front(), c.entries) << c.row;
    }
    // The project's submenu lists every kind of new file.
    view->categoryViewAction()->trigger();
    Responder answers;
    answers.menu({QStringLiteral("New File")}).closeMenu().closeMenu();
    command(view->categoryTree(), project, answers);
    ASSERT_EQ(answers.shownMenus.size(), 3u);
    EXPECT_EQ(answers.shownMenus[1], (std::vector<std::string>{"Form", "Dialog", "Print Form", "Class", "JEX File",
                                                                "Text File", "Resource"}));
    EXPECT_EQ(withoutSelections(take()), std::vector<std::string>{}) << "showing menus does nothing but select the row";
}

struct NewFileCase {
    const char* how;
    std::vector<QString> path; // context-menu entries; empty: the tool bar entry below
    const char* toolBarEntry;
    int parentType;            // the category folder type, or UserFolder for the row's own folder
    const char* name;
    int type;
    const char* handedName;
    const char* script;
};

TEST_F(ProjectViewMenus, NewFilesAreNamedByKindAndHandedToTheScriptsWithTheirTemplate) {
    // A dialog named in other letter case takes the first number.
    file(category(project, ItemType::DialogFolder), ItemType::Dialog, QString(), QStringLiteral("Dialog1"));
    const std::string form1 = "Form form1 {\n\tx = 0;\n\ty = 0;\n\twidth = 800;\n\theight = 600;\n\n"
                              "\tif (!Application.DESIGNTIME) {\n\t\t# Please write initialization code here.\n\t}\n}\n";
    const std::vector<NewFileCase> cases = {
        {"form folder", {QStringLiteral("New form")}, nullptr, ItemType::FormFolder, "form1", ItemType::Form, "form1",
         form1.c_str()},
        {"form folder", {QStringLiteral("New form")}, nullptr, ItemType::FormFolder, "form2", ItemType::Form, "form2",
         nullptr},
        {"dialog folder", {QStringLiteral("New dialog")}, nullptr, ItemType::DialogFolder, "dialog2", ItemType::Dialog,
         "dialog2", nullptr},
        // The project holds a new, unsaved jexfile1.jex already.
        {"user folder of scripts", {QStringLiteral("New JEX file")}, nullptr, ItemType::UserFolder, "jexfile2.jex",
         ItemType::JexFile, "jexfile2.jex", ""},
        {"user folder of forms", {}, "Class", ItemType::ClassFolder, "class1.jex", ItemType::Class, "class1.jex",
         "namespace class1 {\n}\n"},
        {"project", {QStringLiteral("New File"), QStringLiteral("Resource")}, nullptr, ItemType::ResourceFolder,
         "resource1.xml", ItemType::Resource, "resource.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource>\n\n</resource>\n"},
        {"project", {QStringLiteral("New File"), QStringLiteral("Print Form")}, nullptr, ItemType::PrintFormFolder,
         "printform1", ItemType::PrintForm, "printform1", nullptr},
        {"project", {}, "Text File", ItemType::FileFolder, "file1.txt", ItemType::File, "file1.txt", ""},
    };
    const std::map<std::string, QFilterTreeWidgetItem*> rows = {
        {"form folder", category(project, ItemType::FormFolder)},
        {"dialog folder", category(project, ItemType::DialogFolder)},
        {"user folder of scripts", libFolder},
        {"user folder of forms", formFolder},
        {"project", project}};
    for (const NewFileCase& c : cases) {
        QFilterTreeWidgetItem* row = rows.at(c.how);
        const std::size_t ids = view->idCount();
        if (c.path.empty()) {
            view->categoryTree()->setCurrentItem(row);
            Responder answers;
            answers.menu({QString::fromLatin1(c.toolBarEntry)});
            QTest::mouseClick(view->newFileButton(), Qt::LeftButton);
            EXPECT_TRUE(answers.done()) << c.toolBarEntry;
        } else {
            command(row, c.path);
        }
        QFilterTreeWidgetItem* made = view->categoryTree()->currentItem();
        ASSERT_EQ(view->idCount(), ids + 1) << c.name;
        ASSERT_NE(made, nullptr);
        QFilterTreeWidgetItem* expectedParent =
            c.parentType == ItemType::UserFolder ? row : category(project, c.parentType);
        EXPECT_EQ(made->parent(), expectedParent) << c.name;
        EXPECT_EQ(made->data(0, ItemRole::Name).toString(), QString::fromLatin1(c.name));
        EXPECT_EQ(made->text(0), QString::fromLatin1(c.name));
        EXPECT_EQ(made->data(0, ItemRole::Type).toInt(), c.type);
        EXPECT_TRUE(made->data(0, ItemRole::Path).toString().isEmpty()) << "not on disk until the scripts save it";
        const std::vector<std::string> events = withoutSelections(take());
        ASSERT_EQ(events.size(), 1u) << c.name;
        const std::string request = events.front();
        const std::string head = "\"RequestNewFile\" " + id(made) + " " + std::to_string(c.type) + " " + projectId() +
                                 " \"shop\" \"" + c.handedName + "\" ";
        EXPECT_EQ(request.substr(0, head.size()), head) << request;
        const std::string tail = " 1 \"jex:b\" \"desk\"";
        ASSERT_GE(request.size(), head.size() + tail.size()) << request;
        EXPECT_EQ(request.substr(request.size() - tail.size()), tail) << request;
        if (c.script) {
            EXPECT_EQ(request.substr(head.size(), request.size() - head.size() - tail.size()),
                      quoted(QString::fromUtf8(c.script)))
                << c.name;
        }
        if (ItemType::isDesign(c.type)) {
            EXPECT_EQ(made->data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("snapObject")), QVariant(true));
        }
    }
    EXPECT_FALSE(designerProjectFile().isEmpty()) << "every new file saves the project";
    for (const char* unsavedName : {"form1", "class1", "resource1", "file1"})
        EXPECT_EQ(filesOnDisk().indexOf(unsavedName), -1) << "listed only once saved: " << filesOnDisk().constData();
    EXPECT_NE(filesOnDisk().indexOf("<form path=\"forms/Main.jex\" name=\"Main\"/>\n"), -1);
}

// After form1 was renamed in its script, New form offers neither its name nor its file: a
// new form is never saved over a file the project holds, listed or lying in its folder.
TEST_F(ProjectViewMenus, ANewFormIsNeverOfferedANameOrAFileTheProjectHolds) {
    QFilterTreeWidgetItem* forms = category(project, ItemType::FormFolder);
    write(QStringLiteral("form1.jex"), "Form mainForm {}\n");
    file(forms, ItemType::Form, QStringLiteral("form1.jex"), QStringLiteral("mainForm"));
    write(QStringLiteral("form2.jex"), "not listed\n");
    file(category(project, ItemType::DialogFolder), ItemType::Dialog, QString(), QStringLiteral("Form3"));
    command(forms, {QStringLiteral("New form")});
    QFilterTreeWidgetItem* made = view->categoryTree()->currentItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->data(0, ItemRole::Name).toString(), QStringLiteral("form4"));
}

struct EntryKindCase {
    int row;                    // the category folder right-clicked, or Project
    std::vector<QString> path;  // empty: the tool bar entry below, the project current
    const char* toolBarEntry;
    int type;
};

TEST_F(ProjectViewMenus, EveryNewFileEntryMakesItsKindInItsCategory) {
    const auto entry = [](const char* text) { return std::vector<QString>{QString::fromLatin1(text)}; };
    const auto sub = [](const char* text) { return std::vector<QString>{QStringLiteral("New File"), QString::fromLatin1(text)}; };
    const std::vector<EntryKindCase> cases = {
        {ItemType::FormFolder, entry("New form"), nullptr, ItemType::Form},
        {ItemType::DialogFolder, entry("New dialog"), nullptr, ItemType::Dialog},
        {ItemType::PrintFormFolder, entry("New print form"), nullptr, ItemType::PrintForm},
        {ItemType::ClassFolder, entry("New class file"), nullptr, ItemType::Class},
        {ItemType::JexFolder, entry("New JEX file"), nullptr, ItemType::JexFile},
        {ItemType::ResourceFolder, entry("New resource file"), nullptr, ItemType::Resource},
        {ItemType::FileFolder, entry("New text file"), nullptr, ItemType::File},
        {ItemType::Project, sub("Form"), nullptr, ItemType::Form},
        {ItemType::Project, sub("Dialog"), nullptr, ItemType::Dialog},
        {ItemType::Project, sub("Print Form"), nullptr, ItemType::PrintForm},
        {ItemType::Project, sub("Class"), nullptr, ItemType::Class},
        {ItemType::Project, sub("JEX File"), nullptr, ItemType::JexFile},
        {ItemType::Project, sub("Text File"), nullptr, ItemType::File},
        {ItemType::Project, sub("Resource"), nullptr, ItemType::Resource},
        {ItemType::Project, {}, "Form", ItemType::Form},
        {ItemType::Project, {}, "Dialog", ItemType::Dialog},
        {ItemType::Project, {}, "Class", ItemType::Class},
        {ItemType::Project, {}, "JEX File", ItemType::JexFile},
        {ItemType::Project, {}, "Text File", ItemType::File},
        {ItemType::Project, {}, "Resource File", ItemType::Resource},
    };
    for (const EntryKindCase& c : cases) {
        QFilterTreeWidgetItem* row = c.row == ItemType::Project ? project : category(project, c.row);
        const std::size_t ids = view->idCount();
        if (c.path.empty()) {
            view->categoryTree()->setCurrentItem(row);
            Responder answers;
            answers.menu({QString::fromLatin1(c.toolBarEntry)});
            QTest::mouseClick(view->newFileButton(), Qt::LeftButton);
            EXPECT_TRUE(answers.done()) << c.toolBarEntry;
        } else {
            command(row, c.path);
        }
        const std::string shown = c.toolBarEntry ? c.toolBarEntry : c.path.back().toStdString();
        ASSERT_EQ(view->idCount(), ids + 1) << shown;
        QFilterTreeWidgetItem* made = view->categoryTree()->currentItem();
        EXPECT_EQ(made->data(0, ItemRole::Type).toInt(), c.type) << shown;
        EXPECT_EQ(made->parent(), category(project, ItemType::categoryFolderOf(c.type))) << shown;
    }
}

TEST_F(ProjectViewMenus, ANewFileNeedsACurrentRowAndIsHandedOnAgainUntilSaved) {
    view->categoryTree()->setCurrentItem(nullptr);
    Responder answers;
    answers.menu({QStringLiteral("Form")}).box();
    QTest::mouseClick(view->newFileButton(), Qt::LeftButton);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(answers.boxes, std::vector<std::string>{"Quillon|Please specify item"});
    EXPECT_EQ(answers.boxIcons, std::vector<QMessageBox::Icon>{QMessageBox::Warning});
    EXPECT_EQ(answers.boxButtons, std::vector<QMessageBox::StandardButtons>{QMessageBox::Ok});

    command(category(project, ItemType::FormFolder), {QStringLiteral("New form")});
    QFilterTreeWidgetItem* made = view->categoryTree()->currentItem();
    made->setData(0, ItemRole::ProjectInfo, QVariantHash{{QStringLiteral("showGrid"), false}});
    take();
    emit view->categoryTree()->itemDoubleClicked(made, 0);
    const std::vector<std::string> events = withoutSelections(take());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().rfind("\"RequestNewFile\" " + id(made) + " 65536 ", 0), 0u) << events.front();
    EXPECT_EQ(made->data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("showGrid")), QVariant(true))
        << "the design settings start again";
}

struct AddedFileCase {
    const char* file;
    QByteArray bytes;
    int parentType; // category folder type, or UserFolder for the current user folder
    int type;
    const char* name;
};

TEST_F(ProjectViewMenus, AddedFilesAreFiledByWhatTheyHold) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // The current row is the scripts' user folder: scripts that stay scripts go into it.
    const std::vector<AddedFileCase> cases = {
        {"in/conf.JEXCONF", "Form F {}\n", ItemType::FileFolder, ItemType::File, ""},
        {"in/ask.jex", "Dialog dlgMain {}\n", ItemType::DialogFolder, ItemType::Dialog, "dlgMain"},
        {"in/main.JEX", "Form wndMain {}\n", ItemType::FormFolder, ItemType::Form, "wndMain"},
        {"in/tool.jex", "namespace tools {\n}\n", ItemType::ClassFolder, ItemType::Class, "tool.jex"},
        {"in/run.jex", "var x = 1;\n", ItemType::UserFolder, ItemType::JexFile, "run.jex"},
        {"in/broken.jex", "Form {{{ (\n", ItemType::JexFolder, ItemType::JexFile, "broken.jex"},
        {"in/pic.dat", png, ItemType::ImageFolder, ItemType::Image, ""},
        {"in/app.VESK", "not an archive", ItemType::ArchiveFolder, ItemType::Archive, ""},
        {"in/texts.xml", "<?xml version=\"1.0\"?>\n<root><resource/></root>\n", ItemType::ResourceFolder,
         ItemType::Resource, ""},
        {"in/other.xml", "<?xml version=\"1.0\"?>\n<root/>\n", ItemType::FileFolder, ItemType::File, ""},
        {"in/notes.md", "# notes\n", ItemType::FileFolder, ItemType::File, ""},
    };
    for (const AddedFileCase& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        write(name, c.bytes);
        QFilterTreeWidgetItem* added = view->addFile(project, libFolder, path(name));
        ASSERT_NE(added, nullptr) << c.file;
        EXPECT_EQ(added->parent(), c.parentType == ItemType::UserFolder ? libFolder : category(project, c.parentType))
            << c.file;
        EXPECT_EQ(added->data(0, ItemRole::Type).toInt(), c.type) << c.file;
        EXPECT_EQ(added->data(0, ItemRole::Name).toString(), QString::fromLatin1(c.name)) << c.file;
        EXPECT_EQ(added->data(0, ItemRole::Path).toString(), path(name));
        if (ItemType::isDesign(c.type)) {
            const QVariantHash settings = added->data(0, ItemRole::ProjectInfo).toHash();
            EXPECT_EQ(settings, (QVariantHash{{QStringLiteral("showGrid"), true},
                                              {QStringLiteral("gridSize"), QSize(8, 8)},
                                              {QStringLiteral("editLock"), false}}))
                << c.file;
        }
        // A design shows its name, any other file its path in the project.
        EXPECT_EQ(added->text(0), ItemType::isDesign(c.type) ? QString::fromLatin1(c.name) : name) << c.file;
    }
    EXPECT_TRUE(take().empty()) << "adding raises no event";

    // The same file again, named in other letter case: told, and nothing added.
    const std::size_t ids = view->idCount();
    Responder answers;
    answers.box();
    EXPECT_EQ(view->addFile(project, project, path(QStringLiteral("IN/Run.jex"))), nullptr);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(answers.boxes, std::vector<std::string>{"Quillon|File already added"});
    EXPECT_EQ(answers.boxIcons, std::vector<QMessageBox::Icon>{QMessageBox::Information});
    EXPECT_EQ(view->idCount(), ids);
    // A file that cannot be read, a script or not, is skipped without a word, a FIFO too.
    const Fifo pipe(path(QStringLiteral("in/pipe.png")));
    ASSERT_TRUE(pipe.made);
    for (const char* name : {"in/missing.jex", "in/missing.png", "in/pipe.png"}) {
        EXPECT_EQ(view->addFile(project, project, path(QString::fromLatin1(name))), nullptr) << name;
        EXPECT_EQ(view->idCount(), ids) << name;
    }
}

TEST_F(ProjectViewMenus, AddToProjectTakesOnlyFilesInsideTheProjectFolder) {
    write(QStringLiteral("extra/b.jex"), "var b;\n");
    write(QStringLiteral("extra/a.txt"), "a\n");
    QTemporaryDir outside;
    QFile(outside.filePath(QStringLiteral("x.txt"))).open(QIODevice::WriteOnly);

    Responder answers;
    answers.menu({QStringLiteral("Add to Project...")})
        .files({path(QStringLiteral("extra/a.txt")), path(QStringLiteral("extra/b.jex"))});
    command(view->categoryTree(), project, answers);
    // An empty caption: the dialog shows Qt's own title.
    ASSERT_EQ(answers.fileDialogs.size(), 1u);
    EXPECT_EQ(answers.fileDialogs.front().rfind("Open|JEX Files (*.jex*);;Image Files (*.", 0), 0u)
        << answers.fileDialogs.front();
    EXPECT_NE(answers.fileDialogs.front().find(" *.png"), std::string::npos);
    EXPECT_NE(answers.fileDialogs.front().find(");;JEX Archives (*.vesk*);;All Files (*)"), std::string::npos);
    EXPECT_EQ(view->findItemsByRole(project, ItemRole::Path, path(QStringLiteral("extra/a.txt"))).size(), 1);
    EXPECT_EQ(view->findItemsByRole(project, ItemRole::Path, path(QStringLiteral("extra/b.jex"))).size(), 1);
    // Saved once with both, each in its category.
    EXPECT_NE(filesOnDisk().indexOf("<jexfile path=\"extra/b.jex\"/>\n"), -1) << filesOnDisk().constData();
    EXPECT_NE(filesOnDisk().indexOf("<file path=\"extra/a.txt\"/>\n</filefolder>\n"), -1) << filesOnDisk().constData();

    // From the tool bar: a file outside the project is refused by the dialog itself;
    // cancelling then adds nothing.
    const std::size_t ids = view->idCount();
    view->categoryTree()->setCurrentItem(project);
    Responder refused;
    refused.dialog<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(outside.filePath(QStringLiteral("x.txt")));
            static_cast<QDialog&>(dialog).accept();
        })
        .box()
        .files({});
    view->addFileAction()->trigger();
    EXPECT_TRUE(refused.done());
    EXPECT_EQ(refused.boxes, std::vector<std::string>{"Quillon|Invalid file name"});
    EXPECT_EQ(view->idCount(), ids);
}

TEST_F(ProjectViewMenus, UserFoldersAreMadeAndRenamedThroughTheirDialogs) {
    QFilterTreeWidgetItem* forms = category(project, ItemType::FormFolder);
    Responder made;
    made.menu({QStringLiteral("Create Folder...")}).input(QStringLiteral("screens"));
    command(view->categoryTree(), forms, made);
    EXPECT_EQ(made.inputs, std::vector<std::string>{"Create Folder|Folder Name|"});
    EXPECT_EQ(made.inputHelpButtons, std::vector<bool>{false});
    QFilterTreeWidgetItem* screens = nullptr;
    for (int i = 0; i < forms->childCount(); ++i)
        if (forms->child(i)->text(0) == QLatin1String("screens"))
            screens = forms->child(i);
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->data(0, ItemRole::Type).toInt(), ItemType::UserFolder);
    EXPECT_EQ(screens->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable) << "not draggable until read again";
    const QByteArray formFolder = "<formfolder>\n<userfolder name=\"Extra\">\n</userfolder>\n"
                                  "<form path=\"forms/Main.jex\" name=\"Main\"/>\n"
                                  "<form path=\"forms/Other.jex\" name=\"Other\"/>\n"
                                  "<userfolder name=\"screens\">\n</userfolder>\n</formfolder>\n";
    EXPECT_EQ(filesOnDisk().left(formFolder.size()), formFolder);

    Responder renamed;
    renamed.menu({QStringLiteral("Change Name...")}).input(QStringLiteral("views & more"));
    command(view->categoryTree(), screens, renamed);
    EXPECT_EQ(renamed.inputs, std::vector<std::string>{"Change Folder Name|Folder Name|screens"});
    EXPECT_EQ(screens->text(0), QStringLiteral("views & more"));
    EXPECT_NE(filesOnDisk().indexOf("<userfolder name=\"views &amp; more\">\n"), -1) << filesOnDisk().constData();

    // Cancelled or empty answers change nothing.
    const QByteArray before = designerProjectFile();
    const int children = forms->childCount();
    for (const QString& answer : {QString(), QStringLiteral("")}) {
        Responder nothing;
        nothing.menu({QStringLiteral("Change Name...")}).input(answer);
        command(view->categoryTree(), screens, nothing);
        Responder none;
        none.menu({QStringLiteral("Create Folder...")}).input(answer);
        command(view->categoryTree(), forms, none);
    }
    EXPECT_EQ(screens->text(0), QStringLiteral("views & more"));
    EXPECT_EQ(forms->childCount(), children);
    EXPECT_EQ(designerProjectFile(), before);
}

// The scripts' answer to the release requests.
class ProjectViewReleaseAgreed : public ProjectViewMenus {
protected:
    std::string releaseAnswer() const override { return "true"; }
};

struct ReleaseCase {
    const char* row;
    bool delKey;                      // the Delete key instead of the menu
    QMessageBox::StandardButton folderAnswer;
    bool raised;                      // ReleaseFile reached the scripts
};

std::vector<ReleaseCase> releaseCases() {
    return {{"form", false, QMessageBox::NoButton, true},
            {"script in folder", true, QMessageBox::NoButton, true},
            {"user folder", false, QMessageBox::No, false},
            {"user folder", false, QMessageBox::Yes, true}};
}

void releaseEach(ProjectViewMenus& test, const std::map<std::string, QFilterTreeWidgetItem*>& rows, QFilterTreeWidget& tree,
                 const std::function<void(const ReleaseCase&, Responder&)>& check) {
    for (const ReleaseCase& c : releaseCases()) {
        QFilterTreeWidgetItem* row = rows.at(c.row);
        Responder answers;
        if (c.delKey) {
            tree.setCurrentItem(row);
            QTest::keyClick(&tree, Qt::Key_Delete);
        } else {
            answers.menu({QString::fromLatin1(c.row == std::string("user folder") ? "Remove" : "Release")});
            if (c.folderAnswer != QMessageBox::NoButton)
                answers.box(c.folderAnswer);
            rightClick(tree, row);
            EXPECT_TRUE(answers.done()) << c.row;
        }
        check(c, answers);
        (void)test;
    }
}

TEST_F(ProjectViewMenus, ReleasesAnsweredNoKeepEverything) {
    const std::map<std::string, QFilterTreeWidgetItem*> rows = {
        {"form", mainForm}, {"script in folder", util}, {"user folder", libFolder}};
    const std::size_t ids = view->idCount();
    releaseEach(*this, rows, *view->categoryTree(), [&](const ReleaseCase& c, Responder& answers) {
        const std::vector<std::string> events = withoutSelections(take());
        const std::string expectedId = c.row == std::string("user folder") ? "\"\"" : id(rows.at(c.row));
        EXPECT_EQ(events, c.raised ? std::vector<std::string>{"\"ReleaseFile\" " + expectedId}
                                   : std::vector<std::string>{})
            << c.row;
        if (c.folderAnswer != QMessageBox::NoButton) {
            EXPECT_EQ(answers.boxes, std::vector<std::string>{"Quillon|Files included in the folder are also released at "
                                                              "the same time.\nDo you want to release it?"});
            EXPECT_EQ(answers.boxButtons,
                      std::vector<QMessageBox::StandardButtons>{QMessageBox::Yes | QMessageBox::No});
        }
        EXPECT_EQ(view->idCount(), ids) << c.row;
    });
    EXPECT_EQ(mainForm->parent(), category(project, ItemType::FormFolder));
    EXPECT_EQ(util->parent(), libFolder);

    Responder answers;
    answers.menu({QStringLiteral("Release Project")});
    command(view->categoryTree(), project, answers);
    EXPECT_EQ(take().back(), "\"ReleaseProject\" " + projectId());
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_NE(view->fileRootOf(path(QStringLiteral("shop.qdp"))), nullptr);
}

TEST_F(ProjectViewReleaseAgreed, ReleasesAnsweredYesTakeTheRowsOutAndSave) {
    const std::map<std::string, QFilterTreeWidgetItem*> rows = {
        {"form", mainForm}, {"script in folder", util}, {"user folder", libFolder}};
    const symbol_t mainSymbol(string_t(mainForm->data(0, ItemRole::Id).toString()));
    const std::size_t ids = view->idCount();
    std::vector<std::size_t> counts;
    releaseEach(*this, rows, *view->categoryTree(), [&](const ReleaseCase&, Responder&) {
        counts.push_back(view->idCount());
    });
    // The form and the script go; the folder answered No stays, answered Yes goes (empty by then).
    EXPECT_EQ(counts, (std::vector<std::size_t>{ids - 1, ids - 2, ids - 2, ids - 2}));
    EXPECT_EQ(view->itemById(mainSymbol), nullptr);
    EXPECT_EQ(QJEXProjectView::childOfType(category(project, ItemType::JexFolder), ItemType::UserFolder), nullptr);
    EXPECT_EQ(filesOnDisk().indexOf("Main.jex"), -1) << filesOnDisk().constData();
    EXPECT_EQ(filesOnDisk().indexOf("userfolder name=\"lib\""), -1) << filesOnDisk().constData();
    EXPECT_NE(filesOnDisk().indexOf("<form path=\"forms/Other.jex\" name=\"Other\"/>\n"), -1);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("forms/Main.jex")))) << "the file on disk stays";
    take();

    Responder answers;
    answers.menu({QStringLiteral("Release Project")});
    command(view->categoryTree(), project, answers);
    EXPECT_EQ(withoutSelections(take()),
              (std::vector<std::string>{"\"ReleaseProject\" " + projectId(), "\"ProjectStructureChanged\""}));
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
    EXPECT_EQ(view->fileRootOf(path(QStringLiteral("shop.qdp"))), nullptr);
    EXPECT_EQ(view->idCount(), 0u);
}

TEST_F(ProjectViewMenus, ReadingCommandsOpenCopyAndShowPaths) {
    QTextBrowser shell; // stands in for the desktop: it receives the local-file URLs opened
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &shell, "setSource");
    struct Step {
        bool fileTree;
        QFilterTreeWidgetItem* row;
        const char* entry;
        std::string event;
        QString clipboard;
        QString opened;
    };
    QFilterTreeWidgetItem* root = view->fileRootOf(path(QStringLiteral("shop.qdp")));
    const std::string openUtil = "\"RequestOpenFile\" " + id(util) + " 262144 " + projectId() + " " +
                                 quoted(path(QStringLiteral("lib/util.jex"))) + " \"shop\" \"util.jex\" 1 \"jex:b\" \"desk\"";
    const std::vector<Step> steps = {
        {false, util, "Open", openUtil, {}, {}},
        {false, util, "Copy File Path", {}, QStringLiteral("lib/util.jex"), {}},
        // Never saved: handed on as new again, not looked up by its empty path.
        {false, unsaved, "Open",
         "\"RequestNewFile\" " + id(unsaved) + " 262144 " + projectId() + " \"shop\" \"jexfile1.jex\" \"\" 1 \"jex:b\" \"desk\"",
         {}, {}},
        {true, fileTreeItem(QStringLiteral("notes.txt")), "Open",
         "\"RequestOpenCommonFile\" " + quoted(path(QStringLiteral("notes.txt"))), {}, {}},
        {true, fileTreeItem(QStringLiteral("lib/util.jex")), "Open", openUtil, {}, {}},
        {true, fileTreeItem(QStringLiteral("forms/Main.jex")), "Copy File Path", {}, QStringLiteral("forms/Main.jex"), {}},
        {true, fileTreeItem(QStringLiteral("notes.txt")), "Open with Association...", {}, {}, path(QStringLiteral("notes.txt"))},
        {true, fileTreeItem(QStringLiteral("forms")), "Open in Explorer", {}, {}, path(QStringLiteral("forms"))},
        {true, root, "Open in Explorer", {}, {}, dir.path()},
    };
    for (const Step& s : steps) {
        if (s.fileTree)
            view->fileViewAction()->trigger();
        else
            view->categoryViewAction()->trigger();
        QApplication::clipboard()->clear();
        shell.setSource(QUrl());
        take();
        Responder answers;
        answers.menu({QString::fromLatin1(s.entry)});
        command(s.fileTree ? view->fileTree() : view->categoryTree(), s.row, answers);
        const std::vector<std::string> events = withoutSelections(take());
        EXPECT_EQ(events, s.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.event}) << s.entry;
        EXPECT_EQ(QApplication::clipboard()->text(), s.clipboard) << s.entry;
        EXPECT_EQ(shell.source(), s.opened.isEmpty() ? QUrl() : QUrl::fromLocalFile(s.opened)) << s.entry;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // "Refresh" lists the project folder again.
    write(QStringLiteral("later.txt"), "new\n");
    Responder answers;
    answers.menu({QStringLiteral("Refresh")});
    command(view->fileTree(), root, answers);
    EXPECT_NE(fileTreeItem(QStringLiteral("later.txt")), nullptr);
}

} // namespace
} // namespace jex::test
