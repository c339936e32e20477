// The new-project dialog (the folder follows the name under its base folder, a typed folder
// gives the name, only filled fields and an absolute folder are accepted), and openProject
// without a path, which asks for a designer project file.

#include "project_view_commands_support.h"

#include <jex_ide/widgets/qnew_project_dialog.h>

#include <QDialogButtonBox>
#include <QStandardPaths>

namespace jex::test {
namespace {

using objects::ide::QNewProjectDialog;

const QString kSep = QDir::separator();

struct TypingCase {
    const char* field;  // "name" or "folder"
    QString typed;
    QString name;       // the name field afterwards
    QString folder;     // the folder field afterwards; empty: the documents folder plus the name
    QString base;       // the base folder afterwards; empty: the documents folder
};

TEST(NewProjectDialog, TheFoldersFollowWhatIsTyped) {
    const QString documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + kSep;
    const QString longName(40, QLatin1Char('n'));
    const std::vector<TypingCase> cases = {
        {"name", QStringLiteral("shop"), QStringLiteral("shop"), documents + QStringLiteral("shop"), documents},
        {"name", longName, longName.left(32), documents + longName.left(32), documents},
        // Blanks at the name's ends stay out of the folder: no look-alike twin of "Spare".
        {"name", QStringLiteral(" Spare "), QStringLiteral(" Spare "), documents + QStringLiteral("Spare"), documents},
        {"folder", QStringLiteral("/work/app"), QStringLiteral("app"), QStringLiteral("/work/app"),
         QStringLiteral("/work/")},
        {"folder", QStringLiteral("/work/deep/er/app2"), QStringLiteral("app2"), QStringLiteral("/work/deep/er/app2"),
         QStringLiteral("/work/deep/er/")},
    };
    for (const TypingCase& c : cases) {
        QNewProjectDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "Create an empty project");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(dialog.minimumWidth(), 400);
        EXPECT_EQ(dialog.baseFolder(), documents);
        EXPECT_EQ(dialog.folderEdit()->text(), documents);
        EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
        QLineEdit* field = c.field == std::string("name") ? dialog.nameEdit() : dialog.folderEdit();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(dialog.nameEdit()->text(), c.name) << c.typed.toStdString();
        EXPECT_EQ(dialog.folderEdit()->text(), c.folder) << c.typed.toStdString();
        EXPECT_EQ(dialog.baseFolder(), c.base) << c.typed.toStdString();
    }
    // Typing a name after a folder puts it below the typed folder's parent.
    QNewProjectDialog dialog;
    dialog.folderEdit()->selectAll();
    QTest::keyClicks(dialog.folderEdit(), QStringLiteral("/srv/x"));
    dialog.nameEdit()->selectAll();
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("y"));
    EXPECT_EQ(dialog.folderEdit()->text(), QStringLiteral("/srv/y"));
}

TEST(NewProjectDialog, TheBrowseButtonChoosesTheBaseFolder) {
    QTemporaryDir dir;
    QNewProjectDialog dialog;
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("shop"));
    const int side = dialog.folderEdit()->sizeHint().height();
    EXPECT_EQ(dialog.browseButton()->size(), QSize(side, side)) << "a square beside the folder field";
    Responder answers;
    answers.dialog<QFileDialog>([&](QFileDialog& chooser) {
        EXPECT_TRUE(chooser.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(chooser.windowTitle().isEmpty() || chooser.windowTitle() == QLatin1String("Find Directory"));
        chooser.setDirectory(dir.path());
        if (auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(dir.path());
        static_cast<QDialog&>(chooser).accept();
    });
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(dialog.baseFolder(), QDir::toNativeSeparators(dir.path()) + kSep);
    EXPECT_EQ(dialog.folderEdit()->text(), dialog.baseFolder());
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
}

struct AcceptCase {
    QString name;
    QString folder;
    const char* box; // null: accepted
};

const char kInvalidName[] =
    "Quillon|Invalid project name: a project name cannot hold \"/\" or \"\\\" nor be \".\" or \"..\"";

// A name that would make folders of its parts is refused before anything is made.
TEST(NewProjectDialog, OnlyFilledFieldsAFileNameAndAnAbsoluteFolderAreAccepted) {
    const std::vector<AcceptCase> cases = {
        {QString(), QStringLiteral("/work/app"), "Quillon|Input field is empty"},
        {QStringLiteral("app"), QString(), "Quillon|Input field is empty"},
        {QStringLiteral("app"), QStringLiteral("rel/app"), "Quillon|Invalid path"},
        {QStringLiteral("my/app"), QStringLiteral("/work/my/app"), kInvalidName},
        {QStringLiteral("my\\app"), QStringLiteral("/work/my\\app"), kInvalidName},
        {QStringLiteral(".."), QStringLiteral("/work/.."), kInvalidName},
        {QStringLiteral("   "), QStringLiteral("/work/app"), "Quillon|Input field is empty"},
        {QStringLiteral("app"), QStringLiteral("/work/app"), nullptr},
    };
    for (const AcceptCase& c : cases) {
        QNewProjectDialog dialog;
        dialog.nameEdit()->setText(c.name);
        dialog.folderEdit()->setText(c.folder);
        Responder answers;
        if (c.box)
            answers.box();
        dialog.show();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(answers.done()) << c.folder.toStdString();
        EXPECT_EQ(answers.boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        if (c.box) {
            EXPECT_EQ(answers.boxIcons, std::vector<QMessageBox::Icon>{QMessageBox::Critical});
        }
        EXPECT_EQ(dialog.result(), c.box ? QDialog::Rejected : QDialog::Accepted) << c.folder.toStdString();
        EXPECT_EQ(dialog.isVisible(), c.box != nullptr);
    }
}

// What the dialog gives has no blanks at the ends of the name or the folder.
TEST(NewProjectDialog, GivesTheNameAndFolderWithoutBlanksAtTheirEnds) {
    QNewProjectDialog dialog;
    dialog.nameEdit()->setText(QStringLiteral(" Spare "));
    dialog.folderEdit()->setText(QStringLiteral(" /work/Spare "));
    EXPECT_EQ(dialog.projectName(), QStringLiteral("Spare"));
    EXPECT_EQ(dialog.folder(), QStringLiteral("/work/Spare"));
    EXPECT_EQ(dialog.projectFile(), QStringLiteral("/work/Spare/Spare.qdp"));
}

// The name of a project that the folder holds already: the box says where it is and offers to
// open it; Cancel leaves the dialog open on the name, Open closes it to open that project.
TEST(NewProjectDialog, TheNameOfAnExistingProjectIsOfferedForOpeningNotReplaced) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shop"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + QStringLiteral("/shop.qdp");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<quillon/>");
    file.close();
    const std::string box = "Quillon|The folder already holds a project named \"shop\":\n" +
                            QDir::toNativeSeparators(existing).toStdString() + "\n\nOpen that project?";
    for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::Open}) {
        QNewProjectDialog dialog;
        dialog.nameEdit()->setText(QStringLiteral("shop"));
        dialog.folderEdit()->setText(QDir::toNativeSeparators(folder));
        EXPECT_EQ(dialog.projectFile(), existing);
        Responder answers;
        answers.box(button);
        dialog.show();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(answers.done());
        EXPECT_EQ(answers.boxes, std::vector<std::string>{box});
        EXPECT_EQ(answers.boxIcons, std::vector<QMessageBox::Icon>{QMessageBox::Question});
        EXPECT_EQ(answers.boxButtons, std::vector<QMessageBox::StandardButtons>{QMessageBox::Open | QMessageBox::Cancel});
        const bool open = button == QMessageBox::Open;
        EXPECT_EQ(dialog.result(), open ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.isVisible(), !open);
        EXPECT_EQ(dialog.opensExisting(), open);
    }
    // Another name in that folder makes a new project.
    QNewProjectDialog dialog;
    dialog.nameEdit()->setText(QStringLiteral("shop2"));
    dialog.folderEdit()->setText(QDir::toNativeSeparators(folder + QStringLiteral("2")));
    Responder none;
    dialog.show();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.opensExisting());
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<quillon/>"));
}

// An opened project's executor is a script actor; once it ends, as the last actor of the test
// program it quits the event loops, and no dialog can run after it. So each test that opens a
// project runs in a program of its own and opens it last.
class ProjectViewDialogs : public ProjectViewTest {};

TEST_F(ProjectViewDialogs, OpenProjectWithoutAPathAsksForTheProjectFile) {
    write(QStringLiteral("b/beta.qdp"), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<quillon fileversion=\"06.00.00\">\n<project name=\"beta\">\n"
                                                   "</project>\n</quillon>\n"));
    for (const char* call : {"pv.openProject();\n", "pv.openProject(\"\");\n"}) {
        Responder cancelled;
        cancelled.files({});
        EXPECT_EQ(run(call), std::vector<std::string>{}) << call;
        EXPECT_TRUE(cancelled.done()) << call;
        EXPECT_EQ(cancelled.fileDialogs, std::vector<std::string>{"Open the project|Quillon Project (*.qdp)"});
    }
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
    Responder chosen;
    chosen.files({path(QStringLiteral("b/beta.qdp"))});
    const std::string projectId = quoted(path(QStringLiteral("b/beta.qdp")));
    EXPECT_EQ(run("pv.openProject();\n"), (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + projectId,
                                                                 "\"SelectItem\" \"\" 0 " + projectId + " " + projectId}));
    EXPECT_TRUE(chosen.done());
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->categoryTree()->topLevelItem(0)->text(0), QStringLiteral("beta"));
}

// New Project while a project is open, with blanks at the name's ends: the project is made as
// NAME/NAME.qdp (no look-alike folder beside it) and opens as the tree's current project, open
// and at the tree's top, though it sorts after the one open before.
TEST_F(ProjectViewDialogs, NewProjectWhileAProjectIsOpenShowsTheNewOneAtTheTreesTop) {
    write(QStringLiteral("Alpha/Alpha.qdp"), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                        "<quillon fileversion=\"06.00.00\">\n<project name=\"Alpha\">\n"
                                                        "</project>\n</quillon>\n"));
    // A tree a few rows high, as in a small window: the open project's categories fill it.
    view->categoryTree()->setFixedHeight(160);
    ASSERT_EQ(run("pv.openProject(\"" + path(QStringLiteral("Alpha/Alpha.qdp")).toStdString() + "\");\n").size(), 3u);
    QFilterTreeWidget* tree = view->categoryTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    Responder answers;
    answers.dialog<QNewProjectDialog>([this](QNewProjectDialog& dialog) {
        dialog.nameEdit()->setFocus();
        QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Spare "));
        dialog.folderEdit()->setText(QDir::toNativeSeparators(path(QStringLiteral("Spare "))));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::string projectId = quoted(path(QStringLiteral("Spare/Spare.qdp")));
    EXPECT_EQ(run("pv.newProject();\n"), (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + projectId,
                                                                "\"SelectItem\" \"\" 0 " + projectId + " " + projectId}));
    EXPECT_TRUE(answers.done());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Spare/Spare.qdp"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Spare "))));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QFilterTreeWidgetItem* made = tree->topLevelItem(1);
    ASSERT_EQ(made->text(0), QStringLiteral("Spare")) << "sorted after the open project";
    EXPECT_EQ(tree->currentItem(), made);
    EXPECT_TRUE(made->isExpanded());
    EXPECT_EQ(tree->visualItemRect(made).top(), 0) << "at the tree's top";
    // Opening the first project again brings it back to the top.
    ASSERT_EQ(run("pv.openProject(\"" + path(QStringLiteral("Alpha/Alpha.qdp")).toStdString() + "\");\n").size(), 3u);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(tree->visualItemRect(tree->topLevelItem(0)).top(), 0);
    EXPECT_TRUE(tree->visualItemRect(made).top() >= tree->viewport()->height()) << "out of view below it";
}

// New Project given the name of a project on disk, answered Open: that project opens as it is.
TEST_F(ProjectViewDialogs, NewProjectOnAnExistingProjectOpensItAsItIs) {
    const QByteArray kept("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<quillon fileversion=\"06.00.00\">\n<project name=\"beta\">\n<files>\n<formfolder>\n"
                          "<form path=\"main.jex\" name=\"main\"/>\n</formfolder>\n</files>\n</project>\n</quillon>\n");
    write(QStringLiteral("beta/beta.qdp"), kept);
    Responder answers;
    answers.dialog<QNewProjectDialog>([this](QNewProjectDialog& dialog) {
        dialog.folderEdit()->setText(QDir::toNativeSeparators(path(QStringLiteral("beta"))));
        dialog.nameEdit()->setText(QStringLiteral("beta"));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    answers.box(QMessageBox::Open);
    const std::string projectId = quoted(path(QStringLiteral("beta/beta.qdp")));
    EXPECT_EQ(run("pv.newProject();\n"), (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + projectId,
                                                                "\"SelectItem\" \"\" 0 " + projectId + " " + projectId}));
    EXPECT_TRUE(answers.done());
    QFile file(path(QStringLiteral("beta/beta.qdp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->categoryTree()->topLevelItem(0)->text(0), QStringLiteral("beta"));
    EXPECT_EQ(view->categoryTree()->topLevelItem(0)->child(0)->childCount(), 1) << "with its form";
}

} // namespace
} // namespace jex::test
