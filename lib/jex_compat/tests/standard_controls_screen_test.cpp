// The booking example of the compatibility examples as a person sees it, on an X server of the
// test's own: the header in its colour number's colour over the box it declares, the controls at
// their declared sizes, the text box in its edit frame, and the chosen room's row highlighted.

#include "actor_support.h"
#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "standard_controls_support.h"

#include <support/log_capture.h>

#include <QTest>

namespace jex::test {
namespace {

// The example up to the timer that ends its run: the test ends the actor itself.
std::string bookingExample() {
    QFile file(QStringLiteral(BOOKING_EXAMPLE));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray text = file.readAll();
    return text.left(text.indexOf("booking._setTimer")).toStdString();
}

class BookingOnScreen : public CompatWindowScript {
protected:
    BookingOnScreen() : CompatWindowScript(ContextOptions::CompatMode) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        const std::string example = bookingExample();
        ASSERT_FALSE(example.empty());
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n" + standardControls() + example),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // What the screen shows of the control at the path.
    QImage shown(const char* path) {
        sync();
        QCoreApplication::processEvents();
        base().window()->repaint();
        QWidget* control = widget(path);
        return control ? screenArea(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())) : QImage();
    }

    static int count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& wanted) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += wanted(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(BookingOnScreen, ShowsItsFormWithTheColoursAndFramesItsControlsAskFor) {
    const QImage form = shown("booking");
    ASSERT_GE(form.width(), 420);
    ASSERT_GE(form.height(), 304);
    // $3333CC: the palette colour its name spells, filling the header's box, under its white
    // title.
    const QRgb header = qRgb(0x33, 0x33, 0xCC);
    QRect box;
    for (int y = 0; y < form.height(); ++y)
        for (int x = 0; x < form.width(); ++x)
            if (form.pixel(x, y) == header)
                box |= QRect(x, y, 1, 1);
    EXPECT_EQ(box, QRect(0, 0, 420, 32));
    const int headerPixels = count(form, box, [&](QRgb p) { return p == header; });
    EXPECT_GT(headerPixels, 420 * 32 * 3 / 4);
    EXPECT_GT(count(form, box, [](QRgb p) { return p == qRgb(255, 255, 255); }), 20) << "the title";

    // The text box in its edit frame around a white field, the list box in the plain black
    // frame it has by default.
    const QImage guest = shown("booking.guest");
    ASSERT_EQ(guest.size(), QSize(150, 24));
    EXPECT_EQ(guest.pixel(140, 12), qRgb(255, 255, 255));
    const auto framed = [](QRgb p) { return qGray(p) < 200; };
    // Its corners are rounded.
    EXPECT_EQ(count(guest, QRect(3, 0, 144, 1), framed), 144) << "the top edge of the frame";
    EXPECT_EQ(count(guest, QRect(0, 3, 1, 18), framed), 18) << "its left edge";
    const QImage rooms = shown("booking.rooms");
    ASSERT_EQ(rooms.size(), QSize(140, 84));
    const auto black = [](QRgb p) { return qGray(p) < 40; };
    EXPECT_EQ(count(rooms, QRect(0, 0, 140, 1), black), 140) << "the top edge of the plain frame";
    EXPECT_EQ(count(rooms, QRect(139, 0, 1, 84), black), 84) << "its right edge";

    // The chosen room's row stands out from the rows below it.
    const QRgb plain = rooms.pixel(rooms.width() - 10, rooms.height() - 6);
    int differentRows = 0;
    for (int y = 2; y < rooms.height() - 2; ++y)
        differentRows += rooms.pixel(rooms.width() - 10, y) != plain ? 1 : 0;
    EXPECT_GT(differentRows, 10) << "the highlighted row";
}

// The Print button prints the booking as the form shows it at each press: the page is made
// anew, so the second print shows the entries changed after the first.
TEST_F(BookingOnScreen, ThePrintButtonPrintsTheBookingAsItStandsAtEachPress) {
    QWidget* print = widget("booking.printButton");
    ASSERT_NE(print, nullptr);
    ASSERT_EQ(run("booking.guest.Value = \"Bob Brown\"; booking.nights.Value = 2;\n"), std::vector<std::string>{});
    const QString changed = QStringLiteral("printed Room booking, Guest, Nights, Single, Twin, Suite, Room only, "
                                           "Breakfast, Half board, Book, Print");
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const LogRecorder log;
        QTest::mouseClick(print, Qt::LeftButton);
        // The press's touch is queued, as compatibility mode has it: the actor runs it.
        ASSERT_TRUE(pumpUntil([this, &log] {
            while (context().engine().executePostedEvent()) {
            }
            return log.mentions(QStringLiteral("printed "));
        }));
        EXPECT_EQ(log.find(LogLevel::Debug, LogType::DbgLog, QStringLiteral("printed ")),
                  std::vector<QString>{changed});
    }
}

} // namespace
} // namespace jex::test
