// The font chooser: the font it starts from, sizes typed and chosen, its effects, and what
// accepting and cancelling leave.

#include "widgets_app_support.h"

#include "widgets/font_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

class FontChooser : public ::testing::Test {
protected:
    FontDialog dialog;
};

TEST_F(FontChooser, TakesTheFontItIsGiven) {
    QFont font(QStringLiteral("DejaVu Sans"), 14);
    font.setBold(true);
    font.setUnderline(true);
    dialog.setCurrentFont(font);
    EXPECT_EQ(dialog.familyList()->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dialog.sizeField()->text(), QStringLiteral("14"));
    EXPECT_EQ(dialog.currentFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dialog.currentFont().pointSize(), 14);
    EXPECT_TRUE(dialog.currentFont().bold());
    EXPECT_TRUE(dialog.currentFont().underline());
    EXPECT_FALSE(dialog.currentFont().italic());
    EXPECT_EQ(dialog.sampleField()->objectName(), QStringLiteral("qt_fontDialog_sampleEdit"));
    EXPECT_EQ(dialog.size(), QSize(500, 360));
}

TEST_F(FontChooser, AFamilyNotInstalledTakesTheApplicationsOrTheFirst) {
    dialog.setCurrentFont(QFont(QStringLiteral("No Such Family Anywhere"), 10));
    const QStringList families = dialog.familyList()->model()->stringList();
    ASSERT_FALSE(families.isEmpty());
    const int application = int(families.indexOf(QApplication::font().family()));
    EXPECT_EQ(dialog.familyList()->currentIndex().row(), application >= 0 ? application : 0);
}

TEST_F(FontChooser, ATypedSizeBuildsTheSampleAndTheValidatorKeepsItSmall) {
    dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QSignalSpy changes(&dialog, &FontDialog::currentFontChanged);
    dialog.sizeField()->setText(QStringLiteral("9"));
    EXPECT_EQ(dialog.currentFont().pointSize(), 9);
    EXPECT_EQ(changes.count(), 1);
    dialog.sizeField()->clear();
    QTest::keyClicks(dialog.sizeField(), QStringLiteral("5130"));
    EXPECT_LE(dialog.sizeField()->text().toInt(), 999) << "no fourth digit";
}

TEST_F(FontChooser, AcceptingSelectsTheSampleFontCancellingADefaultOne) {
    dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    QSignalSpy selected(&dialog, &FontDialog::fontSelected);
    dialog.findChildren<QCheckBox*>().at(1)->click(); // italic
    EXPECT_TRUE(dialog.currentFont().italic());
    dialog.done(QDialog::Accepted);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QFont>(), dialog.currentFont());
    EXPECT_EQ(dialog.selectedFont(), dialog.currentFont());
    dialog.done(QDialog::Rejected);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(dialog.selectedFont(), QFont());
    EXPECT_TRUE(dialog.currentFont().italic()) << "the sample stays";
}

TEST_F(FontChooser, WritingSystemAnyShowsTheLatinSampleAndEveryFamily) {
    const int families = dialog.familyList()->count();
    dialog.writingSystemBox()->setCurrentIndex(0);
    QMetaObject::invokeMethod(&dialog, "_q_writingSystemHighlighted", Q_ARG(int, 0));
    EXPECT_EQ(dialog.sampleField()->text(), QStringLiteral("AaBbYyZz"));
    EXPECT_EQ(dialog.familyList()->count(), families);
}

TEST_F(FontChooser, UpAndDownInTheSizeFieldMoveTheSizeList) {
    dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int row = dialog.sizeList()->currentIndex().row();
    ASSERT_GE(row, 0);
    QTest::keyClick(dialog.sizeField(), Qt::Key_Down);
    EXPECT_EQ(dialog.sizeList()->currentIndex().row(), row + 1);
    EXPECT_EQ(dialog.sizeField()->text(), dialog.sizeList()->currentText());
}

} // namespace
} // namespace jex::test
