// The "Security Warning" box as a person sees it: laid out off screen (its check box and its
// "Change Folder..." button side by side, inside the box), and drawn on an Xvfb display,
// whose screenshot shows both with their text.

#include "file_system_support.h"
#include "support/xvfb_rerun.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QSet>

#include <functional>

namespace jex::test {
namespace {

// The box's parts where they lie in it, and, on a real display, its screenshot.
struct DrawnBox {
    QSize size;
    QRect checkBox;
    QRect change;
    QRect buttons;
    QImage shot;
};

// Opens the mount box of a script, notes its parts once it has been drawn, and cancels it.
class MountBox : public FileSystemScript {
protected:
    DrawnBox show() {
        setDiskLevel(1);
        DrawnBox drawn;
        int ticks = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A few turns of the event loop after it shows, so that it has been painted.
            if (!box || !box->isVisible() || ++ticks < 20)
                return;
            poll.stop();
            const auto in = [box](QWidget* w) { return QRect(w->mapTo(box, QPoint(0, 0)), w->size()); };
            drawn.size = box->size();
            drawn.checkBox = in(box->checkBox());
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Change Folder..."))
                    drawn.change = in(button);
                else
                    drawn.buttons |= in(button);
            }
            if (onXvfbDisplay())
                drawn.shot = box->screen()->grabWindow(box->winId()).toImage();
            box->done(QMessageBox::Cancel);
        });
        poll.start(5);
        // Shown on any platform, off screen too: its layout is what is looked at.
        const MessageBoxHook shown([](QMessageBox& box) { return box.exec(); });
        QTemporaryDir folder;
        EXPECT_EQ(run("out.report(new FileSystem(1).mount(\"p\", \"/shown\", " + quoted(folder.path()) + "));"),
                  (std::vector<std::string>{"false"}));
        return drawn;
    }
};

TEST_F(MountBox, TheChangeButtonStandsBesideTheCheckBox) {
    const DrawnBox drawn = show();
    const QRect box(QPoint(0, 0), drawn.size);
    ASSERT_FALSE(drawn.change.isEmpty());
    ASSERT_FALSE(drawn.checkBox.isEmpty());
    EXPECT_TRUE(box.contains(drawn.change)) << "inside the box";
    EXPECT_TRUE(box.contains(drawn.checkBox));
    EXPECT_FALSE(drawn.change.intersects(drawn.checkBox)) << "the button must not cover the check box";
    EXPECT_FALSE(drawn.change.intersects(drawn.buttons));
    EXPECT_LT(drawn.change.bottom(), drawn.buttons.top()) << "above OK and Cancel";
    EXPECT_GT(drawn.change.left(), drawn.checkBox.right()) << "to the right of the check box";
}

// How many distinct colours a part of the image holds: text and frames give several, an
// empty area one.
int coloursIn(const QImage& image, const QRect& area) {
    QSet<QRgb> seen;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

TEST_F(MountBox, IsDrawnWithTheTextOfItsParts) {
    if (!onXvfbDisplay())
        GTEST_SKIP() << "drawn only on the Xvfb display of the next test";
    const DrawnBox drawn = show();
    ASSERT_EQ(drawn.shot.size(), drawn.size) << "the screenshot is the box's own window";
    EXPECT_GT(coloursIn(drawn.shot, drawn.change), 2) << "the button's frame and text";
    EXPECT_GT(coloursIn(drawn.shot, drawn.checkBox), 2) << "the check box and its text";
    // The strip between the check box and the button is the box's bare background.
    const QRect gap(drawn.checkBox.right() + 1, drawn.change.top(), drawn.change.left() - drawn.checkBox.right() - 1,
                    drawn.change.height());
    if (gap.width() > 0) {
        EXPECT_EQ(coloursIn(drawn.shot, gap.adjusted(0, 2, 0, -2)), 1);
    }
}

TEST(MountBoxOnScreen, IsDrawnOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the drawing test";
    runOnXvfb(QStringLiteral("MountBox.IsDrawnWithTheTextOfItsParts"), 1);
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
