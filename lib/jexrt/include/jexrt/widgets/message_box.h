#pragma once

// The runtime's own message boxes (a script's boxes are the script's): shown and waited for
// where someone looks at the screen. Off screen (see canShowModalDialog) nobody would ever
// close one and whoever opened it would wait for ever, so the texts go to the log instead
// and the box is answered at once as a box closed without a choice is.

#include <jex/logging/log.h>

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace jex {

// Runs a box its caller made and filled (check box, informative text, extra buttons) and
// answers as QMessageBox::exec does; off screen Cancel, else No, else the box's first button.
// The log's category: the IDE's own boxes are the IDE's (its error view shows them, the
// console and the log file do not), a script's file system and runtime boxes the runtime's.
int execMessageBox(QMessageBox& box, LogType logType = LogType::Ide);

// A box of a text and standard buttons; `defaultButton` is the one Enter presses on screen.
QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// While set, every box is given to `answer` in place of the screen and the log, and its
// result is the box's answer: the road by which tests answer boxes without waiting for one to
// show. An empty function restores the screen; the function it replaces is returned.
using MessageBoxAnswer = std::function<int(QMessageBox& box)>;
MessageBoxAnswer setMessageBoxAnswer(MessageBoxAnswer answer);

} // namespace jex
