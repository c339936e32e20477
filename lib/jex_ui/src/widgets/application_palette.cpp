#include <jex_ui/widgets/application_palette.h>

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace jex::objects::ui {

namespace {

// The widgets that hold the application's palette, by address (a dynamic property would cost
// a look-up through all of a widget's properties by name each time a sheet is applied). An
// entry whose widget is gone is dropped when met, and all such entries once the table has
// doubled since the last sweep. Widgets live on the main thread only, and so does the table.
struct PaletteHolders {
    QHash<const QWidget*, QPointer<QWidget>> widgets;
    int sweepAt = 1024;
};

PaletteHolders& paletteHolders() {
    static PaletteHolders holders;
    return holders;
}

bool holdsApplicationPalette(const QWidget& widget) {
    const PaletteHolders& holders = paletteHolders();
    const auto found = holders.widgets.constFind(&widget);
    return found != holders.widgets.constEnd() && found.value().data() == &widget;
}

void markApplicationPaletteHolder(QWidget& widget) {
    PaletteHolders& holders = paletteHolders();
    holders.widgets.insert(&widget, QPointer<QWidget>(&widget));
    if (holders.widgets.size() < holders.sweepAt)
        return;
    for (auto entry = holders.widgets.begin(); entry != holders.widgets.end();)
        entry = entry.value() ? std::next(entry) : holders.widgets.erase(entry);
    holders.sweepAt = std::max(1024, 2 * holders.widgets.size());
}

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
        // Taken out first: a palette change may make or mark widgets.
        const QList<QPointer<QWidget>> holders = paletteHolders().widgets.values();
        for (const QPointer<QWidget>& widget : holders) {
            if (widget)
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

namespace {

// What a holder is given: the application's palette in full with the placeholder text at half
// the text's alpha, made once per application palette, so that every holder shares it.
const QPalette& heldPalette(const QWidget& widget) {
    const QPalette& inFull = applicationPaletteInFull(widget);
    thread_local qint64 madeFrom = 0;
    thread_local QPalette held;
    if (madeFrom != inFull.cacheKey()) {
        held = inFull;
        held.setColor(QPalette::PlaceholderText, placeholderOf(inFull));
        madeFrom = inFull.cacheKey();
    }
    return held;
}

} // namespace

void holdApplicationPalette(QWidget& widget) {
    widget.setPalette(heldPalette(widget));
    if (!holdsApplicationPalette(widget)) {
        followApplicationPalette();
        markApplicationPaletteHolder(widget);
    }
}

} // namespace jex::objects::ui
