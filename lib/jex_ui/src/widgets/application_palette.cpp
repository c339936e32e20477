#include <jex_ui/widgets/application_palette.h>

#include <QApplication>
#include <QWidget>

namespace jex::objects::ui {

const QPalette& applicationPaletteInFull(const QWidget& widget) {
    const QPalette application = QApplication::palette(&widget);
    thread_local qint64 madeFrom = 0;
    thread_local QPalette inFull;
    if (madeFrom != application.cacheKey()) {
        inFull = QPalette();
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                inFull.setBrush(g, r, application.brush(g, r));
            }
        }
        madeFrom = application.cacheKey();
    }
    return inFull;
}

} // namespace jex::objects::ui
