#include <jex_ui/widgets/application_palette.h>

#include <QApplication>
#include <QWidget>

namespace jex::objects::ui {

namespace {

// Marks the widgets that hold the application's palette; looked up only when the look changes.
constexpr char kHoldsApplicationPalette[] = "jex_holds_application_palette";

QPalette inFullOf(const QPalette& application) {
    QPalette inFull;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            inFull.setBrush(g, r, application.brush(g, r));
        }
    }
    return inFull;
}

QColor placeholderOf(const QPalette& palette) {
    QColor placeholder = palette.color(QPalette::Active, QPalette::Text);
    placeholder.setAlpha(128);
    return placeholder;
}

// The widget's palette with the roles it held from the old application palette taken from the
// new one; roles given otherwise since (a colour of the widget's own) stay.
QPalette followed(const QWidget& widget, const QPalette& old, const QPalette& now) {
    QPalette palette = widget.palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto g = QPalette::ColorGroup(group);
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            const bool held = r == QPalette::PlaceholderText
                                  ? palette.color(g, r) == placeholderOf(old)
                                  : palette.brush(g, r) == old.brush(g, r);
            if (held)
                palette.setBrush(g, r, r == QPalette::PlaceholderText ? QBrush(placeholderOf(now)) : now.brush(g, r));
        }
    }
    return palette;
}

// Hands a new application palette on to the widgets holding the old one. Qt announces it before
// it tells the windows, which then find these widgets' palettes given already.
void followApplicationPalette() {
    static bool following = false;
    if (following)
        return;
    following = true;
    auto* old = new QPalette(inFullOf(QGuiApplication::palette()));
    QObject::connect(qApp, &QGuiApplication::paletteChanged, qApp, [old](const QPalette& application) {
        const QPalette now = inFullOf(application);
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->property(kHoldsApplicationPalette).toBool())
                widget->setPalette(followed(*widget, *old, now));
        }
        *old = now;
    });
    QObject::connect(qApp, &QObject::destroyed, [old] {
        delete old;
        following = false;
    });
}

} // namespace

const QPalette& applicationPaletteInFull(const QWidget& widget) {
    const QPalette application = QApplication::palette(&widget);
    thread_local qint64 madeFrom = 0;
    thread_local QPalette inFull;
    if (madeFrom != application.cacheKey()) {
        inFull = inFullOf(application);
        madeFrom = application.cacheKey();
    }
    return inFull;
}

void holdApplicationPalette(QWidget& widget) {
    QPalette palette = applicationPaletteInFull(widget);
    palette.setColor(QPalette::PlaceholderText, placeholderOf(palette));
    widget.setPalette(palette);
    if (!widget.property(kHoldsApplicationPalette).toBool()) {
        followApplicationPalette();
        widget.setProperty(kHoldsApplicationPalette, true);
    }
}

} // namespace jex::objects::ui
