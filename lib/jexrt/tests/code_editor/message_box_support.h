#pragma once

// Answers the information boxes that an editor opens while a test drives it: each box is
// recorded (title, text, buttons) and closed with its OK button.

#include "../message_box_hook.h"

#include <QMessageBox>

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

    // The boxes shown since the last call.
    std::vector<Box> take() { return std::exchange(mBoxes, {}); }

private:
    std::vector<Box> mBoxes;
    MessageBoxHook mHook{[this](QMessageBox& box) {
        mBoxes.push_back({box.windowTitle(), box.text(), box.standardButtons()});
        return int(QMessageBox::Ok);
    }};
};

} // namespace jex::test
