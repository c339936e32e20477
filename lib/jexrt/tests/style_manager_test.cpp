#include "context_support.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/style_manager.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>

namespace jex::test {
namespace {

// The widget application comes before the context world: the context makes widgets as it boots.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

QString readResource(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The name of the style in force. With a style sheet the application's style is a wrapper
// that owns the style it wraps.
QString styleName() {
    for (const QStyle* style : qApp->findChildren<QStyle*>())
        if (!style->objectName().isEmpty())
            return style->objectName();
    return QString();
}

class StyleManagerTest : public ::testing::Test {
protected:
    StyleManager manager{ContextWorld::app()};
    // The application's look is process-wide: every test starts from the common look.
    void SetUp() override { manager.setStyle(sym(u"default")); }
};

TEST_F(StyleManagerTest, StyleKeysIgnoreCase) {
    for (const char16_t* key : {u"Default", u"DEFAULT", u"default", u"common", u"COMMON"}) {
        manager.setStyle(sym(u"classic"));
        manager.setStyle(sym(key));
        EXPECT_EQ(manager.styleKey(), sym(u"fusion"));
        EXPECT_EQ(styleName(), QStringLiteral("fusion"));
        EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
        EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("/* The common look")))
            << "the byte-order mark is dropped";
    }
}

TEST_F(StyleManagerTest, ClassicAndWindowsKeysNameTheirStyles) {
    manager.setStyle(sym(u"classic"));
    EXPECT_EQ(manager.styleKey().str(), string_t(u"windows"));
    EXPECT_EQ(styleName(), QStringLiteral("windows"));
    EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("/* The common look"))) << "the sheet stays";
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Highlight), QColor(0x00, 0x78, 0xD7))
        << "the palette stays";

    manager.setStyle(sym(u"Windows"));
    EXPECT_EQ(manager.styleKey().str(), string_t(u"windowsvista")) << "the key keeps the name asked for";
    EXPECT_FALSE(styleName().isEmpty()) << "a style that this platform lacks falls back";
    EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("/* The windows look")));
}

TEST_F(StyleManagerTest, UnknownKeysChangeNothing) {
    StyleManager fresh(ContextWorld::app());
    EXPECT_TRUE(fresh.styleKey().str().empty()) << "no key before the first known one";
    fresh.setStyle(sym(u"neon"));
    EXPECT_TRUE(fresh.styleKey().str().empty());

    manager.setStyle(sym(u"classic"));
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    manager.setStyle(sym(u"neon"));
    manager.setStyle(sym(u""));
    EXPECT_EQ(manager.styleKey().str(), string_t(u"windows"));
    EXPECT_EQ(styleName(), QStringLiteral("windows"));
    EXPECT_EQ(qApp->styleSheet(), sheet);
    EXPECT_EQ(QApplication::palette(), palette);
}

TEST(StyleResources, ThePaletteHoldsTheCommonColours) {
    QFile file(QStringLiteral(":/internal/rt/images/common.pal"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDataStream stream(&file);
    QPalette palette;
    stream >> palette;
    ASSERT_EQ(stream.status(), QDataStream::Ok);
    struct Row {
        QPalette::ColorRole role;
        QRgb active, disabled, inactive;
    };
    const Row rows[] = {
        {QPalette::WindowText, 0x000000, 0x787878, 0x000000}, {QPalette::Button, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0},
        {QPalette::Midlight, 0xE3E3E3, 0xF7F7F7, 0xE3E3E3},   {QPalette::Text, 0x000000, 0x787878, 0x000000},
        {QPalette::Base, 0xFFFFFF, 0xF0F0F0, 0xFFFFFF},       {QPalette::Shadow, 0x696969, 0x000000, 0x696969},
        {QPalette::Highlight, 0x0078D7, 0x0078D7, 0xF0F0F0},  {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF, 0x000000},
        {QPalette::LinkVisited, 0xFF00FF, 0xFF00FF, 0xFF00FF}, {QPalette::AlternateBase, 0xE9E7E3, 0xF7F7F7, 0xE9E7E3},
        {QPalette::ToolTipBase, 0xFFFFDC, 0xFFFFDC, 0xFFFFDC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.role));
        EXPECT_EQ(palette.color(QPalette::Active, row.role).rgb() & 0xFFFFFF, row.active);
        EXPECT_EQ(palette.color(QPalette::Disabled, row.role).rgb() & 0xFFFFFF, row.disabled);
        EXPECT_EQ(palette.color(QPalette::Inactive, row.role).rgb() & 0xFFFFFF, row.inactive);
    }
    EXPECT_EQ(palette.brush(QPalette::Active, QPalette::NoRole).style(), Qt::NoBrush);
    EXPECT_EQ(palette.brush(QPalette::Inactive, QPalette::PlaceholderText).style(), Qt::NoBrush);
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::PlaceholderText).alpha(), 128);
}

TEST(StyleResources, EveryImageTheSheetsNameExists) {
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    for (const char* sheet : {":/internal/rt/images/common.qss", ":/internal/rt/images/default.qss"}) {
        const QString text = readResource(QString::fromLatin1(sheet));
        int images = 0;
        for (auto it = url.globalMatch(text); it.hasNext(); ++images) {
            const QString path = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
        EXPECT_GE(images, 4) << sheet;
        EXPECT_TRUE(text.contains(QStringLiteral("_disabled.png"))) << "disabled arrows of their own";
    }
}

// Settings files that scripts import switch the look only when they change the style key.
class StyleFromSettings : public ::testing::Test {
protected:
    StyleFromSettings() : mScope(mActor.context().enter()) { mActor.context().setup(); }

    Engine& engine() { return mActor.context().engine(); }
    QUrl write(const QString& name, const QByteArray& bytes) {
        QFile file(mDir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    ShellActor mActor;
    ActorContextScope mScope;
    QTemporaryDir mDir;
};

TEST_F(StyleFromSettings, SettingsWithoutAStyleKeyLeaveTheLook) {
    StyleManager& styles = ContextWorld::app().styleManager();
    styles.setStyle(sym(u"windows"));
    engine().importFromUrl(write(QStringLiteral("plain.jexconf"), "myapp.x = 1\n"), string_t());
    EXPECT_EQ(styles.styleKey().str(), string_t(u"windowsvista"));
    styles.setStyle(sym(u"default"));
}

} // namespace
} // namespace jex::test
