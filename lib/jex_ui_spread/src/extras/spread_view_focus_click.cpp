// The click that gave the sheet the focus, when the sheet does not move its active cell on
// focus: a press within 100 ms of the focus is swallowed with its moves and release.

#include <jex_ui_spread/extras/spread_view.h>

namespace jex::objects::spread {

bool JEXSpreadViewBase::focusClickSwallows(QEvent::Type type) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (!whole)
        return false;
    std::int64_t& state = whole->focusClickState;
    switch (type) {
    case QEvent::MouseButtonPress:
        if (state == 1 && whole->focusClickTimer.isValid() && whole->focusClickTimer.elapsed() < 100) {
            state = 2;
            return true;
        }
        if (state == 2)
            state = 0;
        return false;
    case QEvent::MouseMove:
        if (state == 1)
            state = 0;
        return state == 2;
    default: {
        const bool swallowed = state == 2;
        state = 0;
        return swallowed;
    }
    }
}

} // namespace jex::objects::spread
