#pragma once

// The debug receiver's lines of output (the scripts' prints, runtime warnings) that wait for
// the IDE to take them, as encoded messages. It keeps the newest: beyond its bound the oldest
// waiting lines are left out and counted, and the count comes out next, in their place, before
// the lines that follow them. A program that floods its output thus still shows the IDE its
// last lines, with the number of those it missed. Any thread.

#include <QByteArray>

#include <deque>
#include <mutex>
#include <optional>

namespace jex {

class DebugOutputQueue {
public:
    // Lines are left out while the waiting ones take more than `maxBytes`; the newest line is
    // always kept, however long.
    explicit DebugOutputQueue(qint64 maxBytes) : mMaxBytes(maxBytes) {}

    // What comes out next: the number of lines left out just before, else a line.
    struct Item {
        int leftOut = 0;
        QByteArray message;
    };

    void push(QByteArray message);
    // The next item; none when nothing waits.
    std::optional<Item> take();
    // Forgets every waiting line; the number of lines left out and never told, waiting ones
    // included.
    int clear();
    bool empty() const;

private:
    const qint64 mMaxBytes;
    mutable std::mutex mMutex;
    std::deque<QByteArray> mMessages;
    qint64 mBytes = 0;
    int mLeftOut = 0;
};

} // namespace jex
