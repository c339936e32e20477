// The project file dialog: files inside the root are accepted; files above it, behind a link
// that leads out of it, or with forbidden characters are refused with "Invalid file name", and
// files the dialog's owner refuses with its reason, before Qt asks whether to replace them;
// the parent button and Backspace stop at the root.

#include "message_box_hook.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/project_file_dialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAbstractProxyModel>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTimer>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Runs events until the condition holds; false after ten seconds.
bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ProjectFileDialogTest : public ::testing::Test {
protected:
    ProjectFileDialogTest() {
        QDir(dir.path()).mkpath(QStringLiteral("project/sub"));
        QDir(dir.path()).mkpath(QStringLiteral("outside"));
        for (const char* file : {"project/a.jex", "project/sub/b.jex", "outside/c.jex", "project/a..b"})
            touch(file);
        QFile::link(path("outside"), path("project/link"));
    }
    QString path(const char* relative) const { return QDir(dir.path()).filePath(QLatin1String(relative)); }
    void touch(const char* relative) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Accepts the dialog with the file selected; the error box's text, empty when none came.
    QString choose(const QString& file, bool* accepted) {
        QProjectFileDialog dialog(nullptr, QStringLiteral("Save"), path("project"), QString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(file);
        QString text;
        const MessageBoxHook boxes([&text](QMessageBox& box) {
            text = box.windowTitle() + u'|' + box.text();
            return int(QMessageBox::Ok);
        });
        dialog.accept();
        *accepted = dialog.result() == QDialog::Accepted;
        return text;
    }

    QTemporaryDir dir;
};

TEST_F(ProjectFileDialogTest, FilesInsideTheRootAreAcceptedOthersRefused) {
    struct Case {
        QString file;
        bool accepted;
    };
    const Case cases[] = {
        {path("project/a.jex"), true},
        {path("project/sub/b.jex"), true},
        {path("project/new.jex"), true},
        {path("project/a:b"), true},
        {path("project/../outside/c.jex"), false},
        {path("outside/c.jex"), false},
        {path("project/link/c.jex"), false},   // a link out of the project
        {path("project/a..b"), false},
        {path("project/a|b"), false},
        {path("project/a?b"), false},
    };
    for (const Case& c : cases) {
        bool accepted = false;
        const QString box = choose(c.file, &accepted);
        EXPECT_EQ(accepted, c.accepted) << c.file.toStdString();
        EXPECT_EQ(box, c.accepted ? QString() : QStringLiteral("Quillon|Invalid file name")) << c.file.toStdString();
    }
}

// A file that the dialog's owner refuses is refused with the owner's reason and the dialog
// stays, before Qt asks whether to replace it; a file the owner lets be goes on to that
// question as before.
TEST_F(ProjectFileDialogTest, AFileItsOwnerRefusesIsRefusedBeforeTheReplaceQuestion) {
    struct Case {
        const char* file;
        const char* box;       // the owner's reason; empty: none
        const char* question;  // the start of Qt's replace question; empty: none
        bool accepted;
    };
    const Case cases[] = {
        {"project/a.jex", "Quillon|a.jex is taken", "", false},
        {"project/sub/b.jex", "", "b.jex already exists.", true},
        {"project/new.jex", "", "", true},
    };
    for (const Case& c : cases) {
        QProjectFileDialog dialog(nullptr, QStringLiteral("Save"), path("project"), QString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileCheck([this](const QString& file) {
            return file == path("project/a.jex") ? QStringLiteral("a.jex is taken") : QString();
        });
        dialog.selectFile(path(c.file));
        QString box;
        const MessageBoxHook boxes([&box](QMessageBox& shown) {
            box = shown.windowTitle() + u'|' + shown.text();
            return int(QMessageBox::Ok);
        });
        // Qt's own question is a modal box of its own: answered Yes here.
        QString question;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&question] {
            if (auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = asked->text();
                asked->button(QMessageBox::Yes)->click();
            }
        });
        answer.start(0);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.file;
        EXPECT_EQ(box, QString::fromLatin1(c.box)) << c.file;
        EXPECT_EQ(question.left(int(qstrlen(c.question))), QString::fromLatin1(c.question)) << c.file;
        EXPECT_EQ(question.isEmpty(), !*c.question) << c.file;
    }
}

TEST_F(ProjectFileDialogTest, NavigationStopsAtTheRoot) {
    QProjectFileDialog dialog(nullptr, QStringLiteral("Open"), path("project"), QString());
    auto* parentButton = dialog.findChild<QWidget*>(QStringLiteral("toParentButton"));
    auto* list = dialog.findChild<QWidget*>(QStringLiteral("listView"));
    ASSERT_TRUE(parentButton && list);
    EXPECT_FALSE(parentButton->isEnabled());
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    const auto filter = list->findChild<QListViewEventFilter*>();
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->eventFilter(list, &backspace));
    dialog.setDirectory(path("project/sub"));
    EXPECT_TRUE(parentButton->isEnabled());
    EXPECT_FALSE(filter->eventFilter(list, &backspace));
    QLineEdit* box = nullptr;
    for (auto* edit : dialog.findChildren<QLineEdit*>())
        if (edit->isReadOnly())
            box = edit;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QDir::toNativeSeparators(path("project/sub")));
    dialog.setDirectory(path("project"));
    EXPECT_FALSE(parentButton->isEnabled());
}

// The documents' backups (no hidden attribute here) are not listed; folders named so are.
TEST_F(ProjectFileDialogTest, BackupFilesAreNotListed) {
    for (const char* file : {"project/a_jex.bak", "project/NOTES_.BAK"})
        touch(file);
    QDir(dir.path()).mkpath(QStringLiteral("project/old.bak"));
    QProjectFileDialog dialog(nullptr, QStringLiteral("Open"), path("project"), QString());
    auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    ASSERT_NE(files, nullptr);
    QAbstractProxyModel* shown = dialog.proxyModel();
    ASSERT_NE(shown, nullptr);
    const QModelIndex root = files->index(path("project"));
    ASSERT_TRUE(pumpUntil([&] { return files->rowCount(root) >= 7; })) << "the folder is read";
    QStringList listed;
    const QModelIndex shownRoot = shown->mapFromSource(root);
    for (int row = 0; row < shown->rowCount(shownRoot); ++row)
        listed << shown->index(row, 0, shownRoot).data().toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a..b", "a.jex", "link", "old.bak", "sub"}));
}

} // namespace
} // namespace jex::test
