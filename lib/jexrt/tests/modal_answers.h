#pragma once

// Answers the modal dialogs a call opens, in order: each answer gets the dialog once it is the
// active modal widget and must close it. Dialogs left unanswered are rejected, so no test hangs.

#include <QApplication>
#include <QDialog>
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
        if (mAnswered < int(mAnswers.size()))
            mAnswers[mAnswered++](*dialog);
        else
            dialog->reject();
    }

    std::vector<Answer> mAnswers;
    QTimer mTimer;
    QPointer<QDialog> mLast;
    int mAnswered = 0;
};

} // namespace jex::test
