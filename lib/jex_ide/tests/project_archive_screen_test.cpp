// The archive's save dialog on an X server of the test's own: the toolkit's own dialog with a
// masked password row below the file type, starting at the project's archive name, answering
// the chosen file with the default suffix and the password typed.

#include "xvfb_app_support.h"

#include <jex_ide/project/project_archive.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace jex::test {
namespace {

const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));

// A person looking at the result names a folder for the screenshots in JEX_SCREENSHOTS.
void keep(const QImage& shown, const char* name) {
    if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
        shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

// Pixels of the area that differ from its first pixel (the field's background).
int marks(const QImage& image, const QRect& area) {
    const QRgb background = image.pixel(area.topLeft() + QPoint(3, 3));
    int count = 0;
    for (int y = area.top() + 3; y < area.bottom() - 2; ++y)
        for (int x = area.left() + 3; x < area.right() - 2; ++x)
            count += image.pixel(x, y) != background;
    return count;
}

TEST(ArchiveDialogOnScreen, APasswordRowBelowTheFileTypeMasksWhatIsTyped) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget parent;
    parent.setGeometry(0, 0, 200, 100);
    parent.show();
    bool checked = false;
    // Whatever happens inside, the dialog ends: a modal loop must not outlive the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(20000);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* type = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        QLineEdit* password = nullptr;
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->echoMode() == QLineEdit::Password)
                password = edit;
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog->findChildren<QLabel*>())
            if (candidate->text() == QLatin1String("Password:"))
                label = candidate;
        if (!name || !type || !password || !label || !QTest::qWaitForWindowExposed(dialog)) {
            dialog->reject();
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), "Make an archive");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"JEX Archive (*.vesk*)"});
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(name->text(), "shop.vesk");
        // The row sits below the file type, the label in the labels' column, the field in the fields'.
        EXPECT_GT(label->geometry().top(), type->geometry().bottom());
        EXPECT_EQ(label->geometry().left(), type->geometry().left());
        EXPECT_EQ(password->geometry().left(), name->geometry().left());
        EXPECT_TRUE(password->isVisible());

        const QRect field(password->mapTo(dialog, QPoint(0, 0)), password->size());
        const QImage empty = shownAsPainted(*dialog);
        ASSERT_FALSE(empty.isNull()) << "the screen never showed the dialog as painted";
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("secret"));
        const QImage typed = shownAsPainted(*dialog);
        ASSERT_FALSE(typed.isNull());
        keep(typed, "archive_dialog.png");
        EXPECT_NE(password->displayText(), "secret") << "the field masks the password";
        EXPECT_GT(marks(typed, field), marks(empty, field) + 20) << "the masked characters are drawn";
        name->setText(QStringLiteral("release"));
        checked = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    QString target;
    QString password;
    const bool accepted = objects::ide::askArchiveTarget(&parent, dir.filePath(QStringLiteral("shop.vesk")), target, password);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(target, dir.filePath(QStringLiteral("release.vesk"))) << "the default suffix is added";
    EXPECT_EQ(password, "secret");
}

TEST(ArchiveDialogOnScreen, ACancelledDialogAnswersNothing) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QString target = QStringLiteral("unchanged");
    QString password;
    EXPECT_FALSE(objects::ide::askArchiveTarget(nullptr, QDir::temp().filePath(QStringLiteral("x.vesk")), target, password));
    EXPECT_EQ(target, "unchanged");
}

} // namespace
} // namespace jex::test
