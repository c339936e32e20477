// The spreadsheet control's own cursor: SetCursor loads it from a cursor file through a
// temporary file, the window's cursor requests show it, ResetCursor drops it.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QWidget>

namespace jex::test {
namespace {

class SpreadCursor : public SpreadScriptOwnTemp {
protected:
    // A file of the bytes in a folder apart from the control's temporary files.
    std::string fileOf(const char* name, const QByteArray& bytes) {
        const QString path = mFiles.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    QWidget& grid() { return *static_cast<QWidget*>(hwnd()); }
    // The window's answer to a cursor request over its cells.
    std::int64_t requestCursor() { return SSSendMessage(hwnd(), SS_WM_SETCURSOR, 0, 1); }

    QTemporaryDir mFiles;
};

TEST_F(SpreadCursor, SetCursorShowsTheFilesCursorWheneverTheWindowAsks) {
    const std::string path = fileOf("hand.cur", cursorFileOf(QColor(20, 130, 40)));
    ASSERT_EQ(run("f.s.SetCursor(\"" + path + "\");\n"), std::vector<std::string>{});
    EXPECT_EQ(leftFiles(), 0u);
    grid().setCursor(Qt::IBeamCursor);
    SSCallLogClear();
    requestCursor();
    EXPECT_NE(spreadCallLog().find("SSShowCursor(w,1)"), std::string::npos);
    EXPECT_EQ(grid().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(grid().cursor().hotSpot(), QPoint(3, 5));
    EXPECT_EQ(grid().cursor().pixmap().toImage().pixelColor(8, 8), QColor(20, 130, 40));
    // Without it the window shows its own cursor of the place.
    ASSERT_EQ(run("f.s.ResetCursor();\n"), std::vector<std::string>{});
    SSCallLogClear();
    requestCursor();
    EXPECT_EQ(spreadCallLog().find("SSShowCursor"), std::string::npos);
    EXPECT_NE(grid().cursor().shape(), Qt::BitmapCursor);
}

TEST_F(SpreadCursor, NoBytesKeepTheCursorAndBytesOfNoPictureDropIt) {
    const std::string hand = fileOf("hand.cur", cursorFileOf(QColor(20, 130, 40)));
    const std::string empty = fileOf("empty.cur", QByteArray());
    const std::string text = fileOf("text.cur", QByteArray("not a cursor"));
    ASSERT_EQ(run("f.s.SetCursor(\"" + hand + "\"); f.s.SetCursor(\"" + empty + "\");\n"), std::vector<std::string>{});
    EXPECT_EQ(leftFiles(), 0u);
    requestCursor();
    EXPECT_EQ(grid().cursor().shape(), Qt::BitmapCursor);
    ASSERT_EQ(run("f.s.SetCursor(\"" + text + "\");\n"), std::vector<std::string>{});
    EXPECT_EQ(leftFiles(), 0u);
    grid().setCursor(Qt::IBeamCursor);
    requestCursor();
    EXPECT_NE(grid().cursor().shape(), Qt::BitmapCursor);
}

TEST_F(SpreadCursor, AChangedCursorIsAskedForAgainOnlyWithThePointerOverTheWindow) {
    const std::string path = fileOf("hand.cur", cursorFileOf(QColor(20, 130, 40)));
    grid().window()->show();
    QCursor::setPos(grid().mapToGlobal(QPoint(60, 40)));
    ASSERT_EQ(QCursor::pos(), grid().mapToGlobal(QPoint(60, 40)));
    SSCallLogClear();
    ASSERT_EQ(run("f.s.SetCursor(\"" + path + "\");\n"), std::vector<std::string>{});
    EXPECT_NE(spreadCallLog().find("SSPostMessage(w,32,0,1)"), std::string::npos);
    // The posted request shows the new cursor.
    events();
    EXPECT_EQ(grid().cursor().shape(), Qt::BitmapCursor);
    QCursor::setPos(grid().mapToGlobal(QPoint(-50, -50)));
    SSCallLogClear();
    ASSERT_EQ(run("f.s.ResetCursor();\n"), std::vector<std::string>{});
    EXPECT_EQ(spreadCallLog().find("SSPostMessage"), std::string::npos);
}

TEST_F(SpreadCursor, TheLoadersErrorLeavesNoTemporaryFile) {
    expectErrors({{"f.s.SetCursor(\"ftp://127.0.0.1/hand.cur\");", "EXT"}});
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
