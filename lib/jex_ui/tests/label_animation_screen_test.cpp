// Labels with pictures of several frames or sizes, on an X server of the test's own: an
// animated GIF set as a file name before the window shows, or as an Image after, plays in the
// Label, frame after frame; an ICO of three sizes shows its largest, which its Image measures;
// a PNG of 10,000 by 10,000 pixels shows scaled, and one larger than memory is refused saying so.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "png_bytes.h"
#include "ui_script_support.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// The frames' colours, each frame filled with one.
const QRgb kFrameColours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
constexpr int kFrames = 6;
constexpr int kSide = 24;

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, int(value & 0xffff));
    put16(out, int(value >> 16));
}

// A looping GIF of kFrames frames of kSide pixels, frame n filled with colour n, shown 50
// milliseconds each. Its pixels are written as literal codes of four bits, the dictionary
// cleared before it would grow a code wider.
QByteArray animatedGif() {
    QByteArray gif("GIF89a");
    put16(gif, kSide);
    put16(gif, kSide);
    gif.append(char(0xf2)); // a global table of 8 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 8; ++i) {
        const QRgb c = kFrameColours[i % kFrames];
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < kFrames; ++frame) {
        gif.append("\x21\xf9\x04\x00", 4);
        put16(gif, 5);
        gif.append(char(0)).append(char(0));
        gif.append(char(0x2c));
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, kSide);
        put16(gif, kSide);
        gif.append(char(0));
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto code = [&](int value) {
            bits |= quint32(value) << count;
            count += 4;
            while (count >= 8) {
                codes.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int p = 0; p < kSide * kSide; ++p) {
            if (p % 6 == 0)
                code(8); // clear
            code(frame);
        }
        code(9); // end
        if (count > 0)
            codes.append(char(bits & 0xff));
        gif.append(char(3)); // the smallest code size
        for (int at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

// An icon of 16, 48 and 32 pixels, each filled with a colour of its own, as 32-bit bitmaps.
QByteArray iconOfThreeSizes() {
    const int sides[] = {16, 48, 32};
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    QByteArray header, images;
    put16(header, 0);
    put16(header, 1);
    put16(header, 3);
    const int offset = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        const int side = sides[i];
        QByteArray image;
        put32(image, 40);
        put32(image, quint32(side));
        put32(image, quint32(side * 2));
        put16(image, 1);
        put16(image, 32);
        for (int k = 0; k < 6; ++k)
            put32(image, 0);
        for (int p = 0; p < side * side; ++p)
            image.append(char(qBlue(colours[i]))).append(char(qGreen(colours[i]))).append(char(qRed(colours[i]))).append(char(0xff));
        image.append(QByteArray(((side + 31) / 32) * 4 * side, '\0'));
        header.append(char(side)).append(char(side)).append(char(0)).append(char(0));
        put16(header, 1);
        put16(header, 32);
        put32(header, quint32(image.size()));
        put32(header, quint32(offset + images.size()));
        images.append(image);
    }
    return header + images;
}

std::string written(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return QUrl::fromLocalFile(file.fileName()).toString().toStdString();
}

class LabelPicturesOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(dir.isValid());
        gif = written(dir, "frames.gif", animatedGif());
        ico = written(dir, "sizes.ico", iconOfThreeSizes());
    }

    void show() {
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // The colour the screen shows at a point of the label.
    QRgb shownAt(const char* path, const QPoint& point = QPoint(kSide / 2, kSide / 2)) {
        return screenArea(QRect(widget(path)->mapToGlobal(point), QSize(1, 1))).pixel(0, 0);
    }
    QRgb middleOf(const char* path) { return shownAt(path); }

    // The frame colours the label shows within the time, watched until it has shown all.
    QSet<QRgb> framesShownBy(const char* path, int milliseconds = 5000) {
        QSet<QRgb> seen;
        const QSet<QRgb> all(std::begin(kFrameColours), std::end(kFrameColours));
        const QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired() && seen != all) {
            QTest::qWait(10);
            const QRgb shown = middleOf(path);
            if (all.contains(shown))
                seen.insert(shown);
        }
        return seen;
    }

    QTemporaryDir dir;
    std::string gif;
    std::string ico;
};

TEST_F(LabelPicturesOnScreen, AnAnimatedGifPlaysBeforeAndAfterTheWindowShows) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Label a { x = 10; y = 10; width = 60; height = 60; image = \"" + gif + "\"; }\n"
                  "  Label b { x = 100; y = 10; width = 60; height = 60; } }\n"),
              std::vector<std::string>{});
    show();
    EXPECT_EQ(framesShownBy("f.a").size(), kFrames) << "the file's animation plays";
    ASSERT_EQ(run("var i = new Image(\"" + gif + "\"); f.b.image = i; out.report(i.width, i.height);\n"),
              std::vector<std::string>{"0 0"});
    EXPECT_EQ(framesShownBy("f.b").size(), kFrames) << "the Image's animation plays";
    // Cleared, the label's animation starts again; an Image without one shows nothing.
    ASSERT_EQ(run("f.b.clear(); f.a.image = null;\n"), std::vector<std::string>{});
    EXPECT_EQ(framesShownBy("f.b").size(), kFrames);
    EXPECT_TRUE(framesShownBy("f.a", 500).isEmpty());
}

TEST_F(LabelPicturesOnScreen, AnIconShowsItsLargestSize) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Label a { x = 10; y = 10; width = 80; height = 80; image = \"" + ico + "\"; } }\n"
                  "var i = new Image(\"" + ico + "\"); out.report(i.width, i.height);\n"),
              std::vector<std::string>{"48 48"});
    show();
    // The picture stands at the label's top left corner.
    EXPECT_EQ(shownAt("f.a", QPoint(1, 1)), qRgb(0, 0, 255));
    EXPECT_EQ(shownAt("f.a", QPoint(46, 46)), qRgb(0, 0, 255));
    EXPECT_NE(shownAt("f.a", QPoint(49, 49)), qRgb(0, 0, 255));
}

// A picture viewer's picture of 100 million pixels is taken, measured and shown scaled; one
// whose pixels would need more than any machine's memory is refused in words that say so, and the
// label keeps what it showed.
TEST_F(LabelPicturesOnScreen, APictureOfTenThousandPixelsASideIsShownAndOneLargerThanMemoryIsRefused) {
    const std::string large = written(dir, "large.png", halvesPng(10000, 10000));
    const std::string huge = written(dir, "huge.png", halvesPng(1000000, 1000000, false));
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Label a { x = 10; y = 10; width = 100; height = 100; resize = Label.RESIZE_FREE;\n"
                  "    imageWidth = 100; imageHeight = 100; } }\n"
                  "var i = new Image(\"" + large + "\"); f.a.image = i; out.report(i.width, i.height);\n"
                  "try { i.loadImage(\"" + huge + "\"); } catch (e) { out.report(e.message); }\n"
                  "out.report(i.width, i.height);\n"),
              (std::vector<std::string>{"10000 10000",
                                        "\"Format_ImageTooLarge(a picture of 1000000 x 1000000 pixels is too large: "
                                        "it needs 4000000000000 bytes, more than the " +
                                            std::to_string(std::uint64_t(::sysconf(_SC_PHYS_PAGES)) *
                                                           std::uint64_t(::sysconf(_SC_PAGESIZE))) +
                                            " bytes of this machine's memory)\"",
                                        "10000 10000"}));
    show();
    EXPECT_EQ(shownAt("f.a", QPoint(5, 50)), qRgb(255, 0, 0));
    EXPECT_EQ(shownAt("f.a", QPoint(45, 95)), qRgb(255, 0, 0));
    EXPECT_EQ(shownAt("f.a", QPoint(55, 5)), qRgb(0, 0, 255));
    EXPECT_EQ(shownAt("f.a", QPoint(95, 50)), qRgb(0, 0, 255));
}

} // namespace
} // namespace jex::test
