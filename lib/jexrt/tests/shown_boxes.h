#pragma once

// A guard for tests of what happens off screen: every message box that is shown all the same
// is closed and counted, so that a road which still opens one fails its test instead of
// waiting for ever.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace jex::test {

class ShownBoxes {
public:
    ShownBoxes() {
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++count;
                box->done(QMessageBox::Cancel);
            }
        });
        mPoll.start(5);
    }
    int count = 0;

private:
    QTimer mPoll;
};

} // namespace jex::test
