// Colours given as Color.STD follow the application's look: the standard colours are looked up
// when a colour is set and written into the object's sheet, so a new look means new sheets.

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QGuiApplication>

#include <set>

namespace jex::objects::ui {

namespace {

// The objects holding a standard colour. Widgets and their looks live on the main thread
// only, and so does this set.
std::set<Handle::Id>& lookFollowers() {
    static std::set<Handle::Id> followers;
    return followers;
}

// Qt announces a new application palette before it tells the windows; each follower's sheet is
// written again then.
void connectLookFollowers() {
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::paletteChanged, qApp, [] {
        // A follower may add or drop others (a sheet setter of a class): the set is walked as it was.
        const std::set<Handle::Id> followers = lookFollowers();
        for (const Handle::Id& id : followers) {
            const Reference::Local<DisplayObject> object(id);
            if (object)
                runInContext(object->context(), [&] { object->followLook(); });
        }
    });
    QObject::connect(qApp, &QObject::destroyed, [] { connected = false; });
}

} // namespace

void DisplayObject::markStandardColor(std::uint8_t color, bool standard) {
    setStandardColors(standard ? std::uint8_t(mStandardColors | color) : std::uint8_t(mStandardColors & ~color));
}

void DisplayObject::setStandardColors(std::uint8_t colors) {
    const bool followed = mStandardColors != 0;
    mStandardColors = colors;
    if (followed == (colors != 0))
        return;
    if (colors == 0) {
        lookFollowers().erase(handleId());
        return;
    }
    connectLookFollowers();
    lookFollowers().insert(handleId());
}

// Through the setters, as if the script gave Color.STD again: classes keep their widgets in step.
void DisplayObject::followLook() {
    const std::uint8_t standard = mStandardColors;
    const QColor none = QColor::fromRgba(0);
    if (standard & kStandardFg)
        setFgColor(none);
    if (standard & kStandardInactiveFg)
        setInactiveFgColor(none);
    if (standard & kStandardBg)
        setBgColor(QBrush(none));
    if (standard & kStandardInactiveBg)
        setInactiveBgColor(QBrush(none));
    if (mWidget)
        applyPendingStyleSheet();
}

} // namespace jex::objects::ui
