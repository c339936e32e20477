#pragma once

// Points appended to a chart series and not yet handed to it. They are kept in blocks of a
// fixed size, so that an append never moves the points already kept and nothing is reserved
// beyond one block; they are copied once, into a list of exactly the size needed, when the
// series takes them.

#include <QPointF>
#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

namespace jex::objects::charts {

class ChartPointBlocks {
public:
    bool empty() const { return mCount == 0; }
    int size() const { return mCount; }

    void append(const QPointF& point) {
        if (mRoom == 0) {
            mBlocks.push_back(std::make_unique<QPointF[]>(kBlockSize));
            mTail = mBlocks.back().get();
            mRoom = kBlockSize;
        }
        *mTail++ = point;
        --mRoom;
        ++mCount;
    }

    // The points of `head` followed by the kept ones, which are released.
    QVector<QPointF> takeAfter(const QVector<QPointF>& head) {
        QVector<QPointF> all(head.size() + mCount);
        QPointF* out = std::copy(head.constBegin(), head.constEnd(), all.data());
        int left = mCount;
        for (std::unique_ptr<QPointF[]>& block : mBlocks) {
            const int n = std::min(left, kBlockSize);
            out = std::copy(block.get(), block.get() + n, out);
            left -= n;
            block.reset();
        }
        clear();
        return all;
    }

    void clear() {
        mBlocks.clear();
        mTail = nullptr;
        mRoom = 0;
        mCount = 0;
    }

private:
    // 64 KiB: below the allocator's threshold for mapping blocks of their own.
    static constexpr int kBlockSize = 4096;
    std::vector<std::unique_ptr<QPointF[]>> mBlocks;
    QPointF* mTail = nullptr;
    int mRoom = 0;
    int mCount = 0;
};

} // namespace jex::objects::charts
