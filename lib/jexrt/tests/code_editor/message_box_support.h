#pragma once

// Answers the information boxes that an editor opens while a test drives it: each box is
// recorded (title, text, buttons) and closed with its OK button as soon as it is shown.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>
#include <vector>

namespace jex::test {

class MessageBoxAnswerer {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    MessageBoxAnswerer() {
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            mBoxes.push_back({box->windowTitle(), box->text(), box->standardButtons()});
            box->button(QMessageBox::Ok)->click();
        });
        mTimer.start();
    }

    // The boxes shown since the last call.
    std::vector<Box> take() { return std::exchange(mBoxes, {}); }

private:
    QTimer mTimer;
    std::vector<Box> mBoxes;
};

} // namespace jex::test
