// What every IDE document shares: the backup file beside it, the recovery offered when the
// backup differs from the file, the question about a file changed by another program, and
// the backup gone when the document closes.

#include "context_support.h"
#include "ide_document_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// A managed document that restores through the shared replacement and counts reloads.
class Document : public IdeManagedWidget {
public:
    Document() : IdeManagedWidget(ContextWorld::app(), nullptr) {}
    void initialize() override {}
    bool onCloseConfirming() override { return true; }
    void setReadOnly(bool) override {}
    QString getFileFilterString() const override { return QString(); }
    bool save(bool) override { return true; }
    bool saveAs(QString&) override { return true; }
    bool print(QPrinter*) const override { return false; }
    QPair<QByteArray, QString> getEditingData() const override { return {}; }
    void setEditingData(const QByteArray&) override {}

    int restored = 0;
    bool replaced = false;
    int reloaded = 0;

protected:
    void restore() override {
        ++restored;
        replaced = replaceFileByBackup();
    }
    void reloadFromFile() override {
        ++reloaded;
        updateLastModified();
    }
};

TEST(IdeBackup, SitsBesideTheFileWithTheSuffixBeforeBak) {
    struct Case {
        const char* file;
        const char* backup;
    };
    const Case cases[] = {
        {"/p/main.jex", "/p/main_jex.bak"},
        {"/p/README", "/p/README_.bak"},
        {"/p/a.b.c", "/p/a.b_c.bak"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdeWidget::backupFilePath(QString::fromUtf8(c.file)), QString::fromUtf8(c.backup)) << c.file;
}

class IdeRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        mFile = mDir.filePath(QStringLiteral("main.jex"));
        mBackup = mDir.filePath(QStringLiteral("main_jex.bak"));
    }
    QStringList open(Document& document, QMessageBox::StandardButton answer) {
        return answering(answer, [&] {
            document.open(symbol_t(string_t(u"id1")), mDir.path(), mFile, QStringLiteral("project"),
                          QStringLiteral("main.jex"));
        });
    }

    QTemporaryDir mDir;
    QString mFile;
    QString mBackup;
};

TEST_F(IdeRecovery, AnEqualBackupAsksNothingAndOneDifferentByteAsksOnce) {
    const QString question = QStringLiteral("A backup file was found. Would you recover from the backup file?");
    ASSERT_TRUE(write(mFile, "var a = 1;\n"));
    {
        Document plain;
        EXPECT_TRUE(open(plain, QMessageBox::Yes).isEmpty()) << "no backup";
        EXPECT_EQ(plain.getId(), symbol_t(string_t(u"id1")));
        EXPECT_EQ(plain.getProjectName(), QStringLiteral("project"));
    }
    ASSERT_TRUE(write(mBackup, "var a = 1;\n"));
    {
        Document same;
        EXPECT_TRUE(open(same, QMessageBox::Yes).isEmpty());
        EXPECT_EQ(same.restored, 0);
    }
    ASSERT_TRUE(write(mBackup, "var a = 2;\n"));
    {
        Document declined;
        EXPECT_EQ(open(declined, QMessageBox::No), QStringList{question});
        EXPECT_EQ(declined.restored, 0);
        EXPECT_EQ(read(mFile), QByteArray("var a = 1;\n")) << "both files as they were";
        EXPECT_EQ(read(mBackup), QByteArray("var a = 2;\n"));
        declined.setFilePath(QString()); // keeps the backup for the next case
    }
    Document recovered;
    EXPECT_EQ(open(recovered, QMessageBox::Yes), QStringList{question});
    EXPECT_EQ(recovered.restored, 1);
    EXPECT_TRUE(recovered.replaced);
    EXPECT_EQ(read(mFile), QByteArray("var a = 2;\n")) << "the backup's content";
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST_F(IdeRecovery, AnUnreadableFileWithAReadableBackupAsksToo) {
    ASSERT_TRUE(write(mBackup, "kept"));
    Document document; // the file does not exist
    EXPECT_EQ(open(document, QMessageBox::Yes).size(), 1);
    EXPECT_EQ(read(mFile), QByteArray("kept"));
}

TEST_F(IdeRecovery, ClosingTheDocumentRemovesItsBackupOnly) {
    ASSERT_TRUE(write(mFile, "x"));
    ASSERT_TRUE(write(mBackup, "x"));
    {
        Document document;
        open(document, QMessageBox::No);
    }
    EXPECT_FALSE(QFileInfo::exists(mBackup));
    EXPECT_TRUE(QFileInfo::exists(mFile));
    ASSERT_TRUE(write(mBackup, "x"));
    { Document unsaved; }
    EXPECT_TRUE(QFileInfo::exists(mBackup)) << "a document without a path deletes nothing";
}

TEST_F(IdeRecovery, AnExternalChangeIsAskedAboutUntilAnswered) {
    ASSERT_TRUE(write(mFile, "one"));
    Document document;
    open(document, QMessageBox::No);
    document.updateLastModified();
    auto check = [&document](QMessageBox::StandardButton answer) {
        return answering(answer, [&document] { document.checkExternalModification(); });
    };
    EXPECT_TRUE(check(QMessageBox::Yes).isEmpty()) << "unchanged";

    QFile file(mFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(check(QMessageBox::No),
              QStringList{QStringLiteral("\"%1\" has been modified externally.\nWould you like to reload it?").arg(mFile)});
    EXPECT_TRUE(check(QMessageBox::Yes).isEmpty()) << "No: the same change is not asked about again";
    EXPECT_EQ(document.reloaded, 0);

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(check(QMessageBox::Yes).size(), 1);
    EXPECT_EQ(document.reloaded, 1);
    EXPECT_TRUE(check(QMessageBox::Yes).isEmpty());
}

TEST(IdeWidgetWindow, FindsTheMainWindowAboveButNotItself) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    auto* document = new Document;
    auto* inner = new QWidget(document);
    window->addTab(document, QStringLiteral("doc"), QIcon(), -1);
    EXPECT_EQ(IdeWidget::findMainWindow(inner), window.get());
    EXPECT_EQ(IdeWidget::findMainWindow(document), window.get());
    EXPECT_EQ(IdeWidget::findMainWindow(window.get()), nullptr);
}

} // namespace
} // namespace jex::test
