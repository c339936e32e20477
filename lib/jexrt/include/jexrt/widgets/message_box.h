#pragma once

// The message boxes of the runtime and of scripts: shown and waited for where someone looks at
// the screen. Off screen (see canShowModalDialog) nobody would ever close one and whoever
// opened it would wait for ever, so the texts go to the log instead and the box is answered at
// once as a box closed without a choice is. Off the GUI thread no box is even made.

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

// A text taller than the box's screen leaves its buttons out of reach: such a text is put into
// a scroll area that leaves the buttons, the title and the margins their room on the screen.
// execMessageBox does it for every box it runs.
void fitMessageBoxToScreen(QMessageBox& box);

// Whether a box may be made and run on the calling thread now: on the widget application's
// own thread, where someone looks at the screen or a test answers boxes (below).
bool messageBoxRuns();
// What a box that does not run answers, made of its parts without a widget: its texts go to
// the log and the answer is that of a box closed without a choice.
int answerWithoutMessageBox(QMessageBox::Icon icon, const QString& text, const QString& informative,
                            Qt::TextFormat format, QMessageBox::StandardButtons buttons, LogType logType);

// A box of a text and standard buttons; `defaultButton` is the one Enter presses on screen.
// The log's category off screen as for execMessageBox.
QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                           LogType logType = LogType::Ide);

// While set, every box is given to `answer` in place of the screen and the log, and its
// result is the box's answer: the road by which tests answer boxes without waiting for one to
// show. An empty function restores the screen; the function it replaces is returned.
using MessageBoxAnswer = std::function<int(QMessageBox& box)>;
MessageBoxAnswer setMessageBoxAnswer(MessageBoxAnswer answer);

} // namespace jex
