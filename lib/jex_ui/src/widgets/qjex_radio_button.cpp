#include <jex_ui/widgets/qjex_radio_button.h>

namespace jex::objects::ui {

void QJEXRadioButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event); // not QAbstractButton's: see the header
}

} // namespace jex::objects::ui
