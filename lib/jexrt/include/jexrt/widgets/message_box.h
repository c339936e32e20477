#pragma once

// The runtime's own message boxes (a script's boxes are the script's): shown and waited for
// where someone looks at the screen. Off screen (see canShowModalDialog) nobody would ever
// close one and whoever opened it would wait for ever, so the text goes to the log instead
// and the box is answered at once as a box closed without a choice is.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace jex {

// The button pressed; off screen Cancel, else No, else the first of the buttons.
QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace jex
