#pragma once

// The radio button of an option item. Gaining the focus goes straight to QWidget's handler:
// QAbstractButton's would change the focus policy of the buttons of its group, and the option
// items keep the Tab focus policy themselves.

#include <QRadioButton>

namespace jex::objects::ui {

class QJEXRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit QJEXRadioButton(QWidget* parent = nullptr) : QRadioButton(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace jex::objects::ui
