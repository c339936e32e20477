#pragma once

// The lines of output of a debugging session (the scripts' prints, runtime warnings) that wait
// for the other side to take them: in the debug receiver for the IDE's connection, in the IDE
// for its panes. It keeps the newest: beyond its bound the oldest waiting lines are left out
// and counted, and the count comes out next, in their place, before the lines that follow
// them. A program that floods its output thus still shows its last lines, with the number of
// those that were missed. A line may stand for several (the other side's count of the lines it
// left out): left out here, it counts as those. Any thread.

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace jex {

template <class Line>
class DebugOutputQueue {
public:
    // Lines are left out while the waiting ones take more than `maxBytes`; the newest line is
    // always kept, however long.
    explicit DebugOutputQueue(qint64 maxBytes) : mMaxBytes(maxBytes) {}

    // What comes out next: the number of lines left out just before, else a line.
    struct Item {
        int leftOut = 0;
        Line line;
    };

    // A line that takes `bytes` of the bound and stands for `lines` lines (at least one).
    void push(Line line, qint64 bytes, int lines = 1) {
        std::lock_guard<std::mutex> lock(mMutex);
        mBytes += bytes;
        mLines.push_back(Entry{std::move(line), bytes, std::max(lines, 1)});
        while (mBytes > mMaxBytes && mLines.size() > 1) {
            mBytes -= mLines.front().bytes;
            countLeftOut(mLines.front().lines);
            mLines.pop_front();
        }
    }

    // The next item; none when nothing waits.
    std::optional<Item> take() {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mLeftOut > 0)
            return Item{std::exchange(mLeftOut, 0), Line()};
        if (mLines.empty())
            return std::nullopt;
        Entry entry = std::move(mLines.front());
        mLines.pop_front();
        mBytes -= entry.bytes;
        return Item{0, std::move(entry.line)};
    }

    // Forgets every waiting line; the number of lines left out and never told, waiting ones
    // included.
    int clear() {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const Entry& entry : mLines)
            countLeftOut(entry.lines);
        mLines.clear();
        mBytes = 0;
        return std::exchange(mLeftOut, 0);
    }

    bool empty() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLeftOut == 0 && mLines.empty();
    }

private:
    struct Entry {
        Line line;
        qint64 bytes;
        int lines;
    };

    // The count stops at the largest int rather than wrap.
    void countLeftOut(int lines) { mLeftOut += std::min(lines, std::numeric_limits<int>::max() - mLeftOut); }

    const qint64 mMaxBytes;
    mutable std::mutex mMutex;
    std::deque<Entry> mLines;
    qint64 mBytes = 0;
    int mLeftOut = 0;
};

} // namespace jex
