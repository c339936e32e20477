// Pane fonts read from the built-in assets' profile store: the font and the style-sheet text.

#include "settings_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>

#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QUrl>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(
    new SettingsWorld("app.path.per_user_directory = \"%ROOT%/user\"\n"));
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

void store(const QString& pane, std::initializer_list<std::pair<const char*, Primitive>> values) {
    primitiveMetaType();
    auto settings = AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
    for (const auto& [suffix, value] : values)
        settings->setValue(QStringLiteral("view_pane_font.") + pane + QLatin1String(suffix), QVariant::fromValue(value));
}

TEST(ViewPaneFontConfigUtils, NoKeysGiveTheDefaultFont) {
    EXPECT_EQ(ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("none")), QFont());
    EXPECT_EQ(ViewPaneFontConfigUtils::getViewPaneFontStyleSheet(QStringLiteral("none")),
              QStringLiteral("font: ; text-decoration: none ; "));
}

TEST(ViewPaneFontConfigUtils, AllAspects) {
    store(QStringLiteral("edit_pane"), {{".kind", Primitive::String(u"Serif X")},
                                        {".size", Primitive::Number(10.5)},
                                        {".bold", Primitive::True()},
                                        {".italic", Primitive::True()},
                                        {".underline", Primitive::True()},
                                        {".strikeout", Primitive::True()}});
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("edit_pane"));
    EXPECT_EQ(font.family(), QStringLiteral("Serif X"));
    EXPECT_EQ(font.pointSizeF(), 10.5);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(font.style(), QFont::StyleItalic);
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(ViewPaneFontConfigUtils::getViewPaneFontStyleSheet(QStringLiteral("edit_pane")),
              QStringLiteral("font: bold italic 10.5pt \"Serif X\" ; text-decoration: underline line-through ; "));
}

TEST(ViewPaneFontConfigUtils, FalseAndEmptyValues) {
    store(QStringLiteral("eval_pane"), {{".kind", Primitive::String(u"")},
                                        {".size", Primitive::Integer(10)},
                                        {".bold", Primitive::False()},
                                        {".underline", Primitive::True()}});
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("eval_pane"));
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.pointSizeF(), 10.0);
    EXPECT_EQ(ViewPaneFontConfigUtils::getViewPaneFontStyleSheet(QStringLiteral("eval_pane")),
              QStringLiteral("font: 10pt ; text-decoration: underline ; "));
}

} // namespace
} // namespace jex::test
