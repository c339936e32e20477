// The compatibility date edit as a person sees it, on an X server of the test's own: typed
// digits laid out over the format with its separators, and an undecidable text painted in the
// highlight colour until a valid date replaces it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "compat_actor_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/objects/date_edit_object.h>

#include <QFontMetrics>
#include <QTest>

namespace jex::test {
namespace {

using objects::compatible::DateEditObject;

class CompatDateEditOnScreen : public CompatWindowScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n"
                      "import \"plugin://jex_compat/Extension3/Prepare\";\n"
                      "JEX::Common::UI::Form f { x = 0; y = 0; width = 300; height = 100; bgColor = 0xFFFFFFFF;\n"
                      "  JEX::Compatible::V51::Extension3::DateEdit d { x = 20; y = 20; width = 200; height = 30;\n"
                      "    fontSize = 16; } }\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        edit = dynamic_cast<DateEditObject*>(object("f.d"));
        ASSERT_NE(edit, nullptr);
        line = edit->lineEdit();
    }

    // The screen's pixels of the widget, once it has painted what it holds.
    QImage shown() {
        sync();
        QCoreApplication::processEvents();
        base().window()->repaint();
        return screenArea(QRect(line->mapToGlobal(QPoint(0, 0)), line->size()));
    }

    // The columns that hold pixels much darker than the background, as [first, last].
    static std::pair<int, int> inkColumns(const QImage& image) {
        int first = -1, last = -1;
        for (int x = 3; x < image.width() - 3; ++x)
            for (int y = 3; y < image.height() - 3; ++y)
                if (qGray(image.pixel(x, y)) < 96) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }

    static int share(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n * 100 / (image.width() * image.height());
    }

    DateEditObject* edit = nullptr;
    QLineEdit* line = nullptr;
};

TEST_F(CompatDateEditOnScreen, TypedDigitsShowAsTheFormatsLayout) {
    line->activateWindow();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("20240315"));
    ASSERT_EQ(line->text(), QStringLiteral("2024/03/15"));
    const QImage image = shown();
    ASSERT_FALSE(image.isNull());
    const auto [first, last] = inkColumns(image);
    ASSERT_GE(first, 0);
    // The ink spans the laid-out text, separators included, from the left margin.
    const int width = QFontMetrics(line->font()).horizontalAdvance(QStringLiteral("2024/03/15"));
    EXPECT_LT(first, 12);
    EXPECT_NEAR(last - first, width, width / 8);
    // Half of it typed, the rest of the layout is not shown.
    line->clear();
    QTest::keyClicks(line, QStringLiteral("20240"));
    EXPECT_EQ(line->text(), QStringLiteral("2024/0"));
    const auto [partFirst, partLast] = inkColumns(shown());
    EXPECT_NEAR(partLast - partFirst, QFontMetrics(line->font()).horizontalAdvance(QStringLiteral("2024/0")), width / 8);
}

TEST_F(CompatDateEditOnScreen, AnUndecidableTextIsPaintedInTheHighlightColour) {
    const QRgb highlight = QColor::fromRgb(QRgb(objects::compatible::colorTableValue(context(), 6)) | 0xFF000000u).rgb();
    run("f.d.undecidedStyle = 1;\n");
    EXPECT_LT(share(shown(), highlight), 10);
    line->setText(QStringLiteral("2024/02/30"));
    edit->decide();
    EXPECT_GT(share(shown(), highlight), 60);
    line->setText(QStringLiteral("2024/02/29"));
    edit->decide();
    EXPECT_LT(share(shown(), highlight), 10);
}

} // namespace
} // namespace jex::test
