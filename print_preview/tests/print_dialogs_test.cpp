#include "qprint_config_dialog.h"
#include "qprint_size_dialog.h"

#include "test_application.h"

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

const auto* const dialogApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class PrintSizeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<QPrintSizeDialog>();
        dialog->setDoesFitToPaper(false);
        dialog->setZoomWidth(12.34);
        dialog->setZoomHeight(-3);
    }
    QLineEdit* field(const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }
    QRadioButton* radio(const char* name) { return dialog->findChild<QRadioButton*>(QLatin1String(name)); }

    std::unique_ptr<QPrintSizeDialog> dialog;
};

TEST_F(PrintSizeDialogTest, ShowsTheValuesWithOneDecimal)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print size adjustment"));
    EXPECT_EQ(field("lineEditWidth")->text(), QStringLiteral("12.3"));
    EXPECT_EQ(field("lineEditHeight")->text(), QStringLiteral("-3.0"));
    EXPECT_TRUE(radio("radioButtonExpandShrink")->isChecked());
    EXPECT_TRUE(field("lineEditWidth")->isEnabled());
}

// Every edit that leaves a number takes it at once; an emptied field keeps the last number.
TEST_F(PrintSizeDialogTest, TypedNumbersCountAndOtherTextsDoNot)
{
    QLineEdit* width = field("lineEditWidth");
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("7.5"));
    EXPECT_DOUBLE_EQ(dialog->zoomWidth(), 7.5);
    width->selectAll();
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), QString());
    EXPECT_DOUBLE_EQ(dialog->zoomWidth(), 7.5);
    EXPECT_DOUBLE_EQ(dialog->zoomHeight(), -3);
}

TEST_F(PrintSizeDialogTest, FittingToThePaperDisablesTheMillimetreFields)
{
    QTest::mouseClick(radio("radioButtonFitToPaperSize"), Qt::LeftButton);
    EXPECT_TRUE(dialog->doesFitToPaper());
    EXPECT_FALSE(field("lineEditWidth")->isEnabled());
    EXPECT_FALSE(field("lineEditHeight")->isEnabled());
    QTest::mouseClick(radio("radioButtonExpandShrink"), Qt::LeftButton);
    EXPECT_FALSE(dialog->doesFitToPaper());
    EXPECT_TRUE(field("lineEditWidth")->isEnabled());
}

// The print size dialog closed without OK changes nothing; neither does the whole dialog end
// without an accepted print dialog->
TEST(PrintConfigDialogTest, ClosingTheSizeDialogKeepsTheValues)
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintConfigDialog dialog(&printer);
    dialog.setDoesFitToPaper(false);
    dialog.setZoomWidth(4);
    dialog.setZoomHeight(5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print config"));
    bool sawSizeDialog = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* size = qobject_cast<QPrintSizeDialog*>(modal)) {
            sawSizeDialog = true;
            size->findChild<QRadioButton*>(QStringLiteral("radioButtonFitToPaperSize"))->click();
            size->reject();
        } else if (modal == &dialog && sawSizeDialog) {
            closer.stop();
            dialog.reject();
        }
    });
    closer.start(10);
    QTimer::singleShot(0, [&] {
        dialog.findChild<QPushButton*>(QStringLiteral("pushButtonLaunchPrintSizeDialog"))->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(sawSizeDialog);
    EXPECT_FALSE(dialog.doesFitToPaper());
    EXPECT_DOUBLE_EQ(dialog.zoomWidth(), 4);
    EXPECT_DOUBLE_EQ(dialog.zoomHeight(), 5);
}

} // namespace
