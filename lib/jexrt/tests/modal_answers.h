#pragma once

// Answers the modal dialogs a call opens, in order: each answer gets the dialog once it is the
// active modal widget and must close it. The runtime's message boxes come to the answers
// through its hook as they are run, never shown. Dialogs left unanswered are rejected, so no
// test hangs.

#include "message_box_hook.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace jex::test {

class ModalAnswers {
public:
    using Answer = std::function<void(QDialog&)>;

    explicit ModalAnswers(std::vector<Answer> answers) : mAnswers(std::move(answers)) {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { look(); });
        mTimer.start();
    }

    // How many dialogs were answered.
    int answered() const noexcept { return mAnswered; }

private:
    void look() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == mLast)
            return;
        mLast = dialog;
        answer(*dialog);
    }

    void answer(QDialog& dialog) {
        if (mAnswered < int(mAnswers.size()))
            mAnswers[mAnswered++](dialog);
        else
            dialog.reject();
    }

    // A box's answer is the result its answer closed it with.
    int answerBox(QMessageBox& box) {
        box.setResult(QMessageBox::NoButton);
        answer(box);
        return box.result();
    }

    std::vector<Answer> mAnswers;
    QTimer mTimer;
    QPointer<QDialog> mLast;
    int mAnswered = 0;
    MessageBoxHook mBoxes{[this](QMessageBox& box) { return answerBox(box); }};
};

} // namespace jex::test
