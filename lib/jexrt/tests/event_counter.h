#pragma once

// Counts the events that pass a test as they reach an object, or any object of the application
// when installed on it: how a test waits for input to have been handled (the release of a key
// or a button, an input method's news) without a guess of time.

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace jex::test {

class EventCounter : public QObject {
public:
    explicit EventCounter(std::function<bool(const QEvent&)> counts) : mCounts(std::move(counts)) {}

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += mCounts(*event) ? 1 : 0;
        return false;
    }

private:
    std::function<bool(const QEvent&)> mCounts;
};

} // namespace jex::test
