#pragma once

// The face of raised controls (buttons, list-only combo boxes) under the application's fusion
// look: a light vertical gradient over the whole control, made once.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <QBrush>
#include <QLinearGradient>

namespace jex::objects::ui {

inline bool isFusionLook(const ActorContext& context) {
    return context.appContext().styleManager().styleKey() == sym(u"fusion");
}

inline const QBrush& fusionFaceBrush() {
    static const QBrush kFace = [] {
        QLinearGradient gradient(0, 0, 0, 1);
        gradient.setColorAt(0, QColor(254, 254, 254, 255));
        gradient.setColorAt(1, QColor(239, 237, 235, 255));
        return QBrush(gradient);
    }();
    return kFace;
}

} // namespace jex::objects::ui
