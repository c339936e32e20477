// Pane fonts: six keys per pane in the built-in assets' profile store, each a Primitive.

#include <jexrt/runtime/view_pane_font_config_utils.h>

#include <jexrt/runtime/app_context.h>

#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <QSettings>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace jex {

namespace {

// The pane's stored aspects; an absent key leaves its aspect alone.
struct PaneFont {
    std::optional<QString> family;
    std::optional<double> size;
    std::optional<bool> bold, italic, underline, strikeout;
};

PaneFont readPaneFont(const QString& paneName) {
    primitiveMetaType();
    const std::unique_ptr<QSettings> store =
        AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
    const QString prefix = QStringLiteral("view_pane_font.") + paneName;
    const auto read = [&](const char* suffix) -> std::optional<Primitive> {
        const QVariant value = store->value(prefix + QLatin1String(suffix));
        if (!value.isValid())
            return std::nullopt;
        return value.canConvert<Primitive>() ? value.value<Primitive>() : Primitive::Null();
    };
    PaneFont font;
    if (const auto v = read(".kind"))
        font.family = v->toString().q_str();
    if (const auto v = read(".size"))
        font.size = v->toNumber();
    if (const auto v = read(".bold"))
        font.bold = v->toBoolean();
    if (const auto v = read(".italic"))
        font.italic = v->toBoolean();
    if (const auto v = read(".underline"))
        font.underline = v->toBoolean();
    if (const auto v = read(".strikeout"))
        font.strikeout = v->toBoolean();
    return font;
}

} // namespace

QFont ViewPaneFontConfigUtils::getViewPaneFont(const QString& paneName) {
    const PaneFont stored = readPaneFont(paneName);
    QFont font;
    if (stored.family)
        font.setFamily(*stored.family);
    if (stored.size)
        font.setPointSizeF(*stored.size);
    if (stored.bold)
        font.setWeight(*stored.bold ? QFont::Bold : QFont::Normal);
    if (stored.italic)
        font.setStyle(*stored.italic ? QFont::StyleItalic : QFont::StyleNormal);
    if (stored.underline)
        font.setUnderline(*stored.underline);
    if (stored.strikeout)
        font.setStrikeOut(*stored.strikeout);
    return font;
}

QString ViewPaneFontConfigUtils::getViewPaneFontStyleSheet(const QString& paneName) {
    const PaneFont stored = readPaneFont(paneName);
    QString sheet = QStringLiteral("font: ");
    if (stored.bold.value_or(false))
        sheet += QStringLiteral("bold ");
    if (stored.italic.value_or(false))
        sheet += QStringLiteral("italic ");
    if (stored.size && *stored.size > 0)
        sheet += QString::number(*stored.size, 'g', 6) + QStringLiteral("pt ");
    if (stored.family && !stored.family->isEmpty())
        sheet += u'"' + *stored.family + QStringLiteral("\" ");
    sheet += QStringLiteral("; text-decoration: ");
    const bool underline = stored.underline.value_or(false);
    const bool strikeout = stored.strikeout.value_or(false);
    if (underline)
        sheet += QStringLiteral("underline ");
    if (strikeout)
        sheet += QStringLiteral("line-through ");
    if (!underline && !strikeout)
        sheet += QStringLiteral("none ");
    return sheet + QStringLiteral("; ");
}

} // namespace jex
