#pragma once

// Answers the message boxes that a road of the wizard opens, in order, each once it is shown,
// and keeps their texts; a box beyond the answers is cancelled, so no test waits for a person.

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace norvane::installer::test {

class MessageBoxes : public QObject {
public:
    using Answer = std::function<void(QMessageBox&)>;

    explicit MessageBoxes(std::vector<Answer> answers) : mAnswers(std::move(answers)) {
        qApp->installEventFilter(this);
    }
    ~MessageBoxes() override { qApp->removeEventFilter(this); }

    // The texts of the boxes shown, in order.
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (!box)
            return false;
        texts << box->text();
        const std::size_t at = mNext++;
        // Once the box's own loop runs.
        QTimer::singleShot(0, box, [this, box, at] {
            if (at < mAnswers.size())
                mAnswers[at](*box);
            else
                box->reject();
        });
        return false;
    }

private:
    std::vector<Answer> mAnswers;
    std::size_t mNext = 0;
};

} // namespace norvane::installer::test
