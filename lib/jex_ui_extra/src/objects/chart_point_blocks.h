#pragma once

// Points appended to a chart series and not yet handed to it. They are kept as pairs of plain
// doubles in blocks of a fixed size, so that an append never moves the points already kept,
// nothing is reserved beyond one block and no block is cleared before it is written; they are
// copied once, into a list of exactly the size needed, when the series takes them.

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

    void append(double x, double y) {
        if (mRoom == 0) {
            // Left uninitialised: every coordinate is written before it is read.
            mBlocks.push_back(std::unique_ptr<double[]>(new double[2 * kBlockSize]));
            mTail = mBlocks.back().get();
            mRoom = kBlockSize;
        }
        mTail[0] = x;
        mTail[1] = y;
        mTail += 2;
        --mRoom;
        ++mCount;
    }

    // The points of `head` followed by the kept ones, which are released.
    QVector<QPointF> takeAfter(const QVector<QPointF>& head) {
        QVector<QPointF> all(head.size() + mCount);
        QPointF* out = std::copy(head.constBegin(), head.constEnd(), all.data());
        int left = mCount;
        for (std::unique_ptr<double[]>& block : mBlocks) {
            const int n = std::min(left, kBlockSize);
            for (const double* xy = block.get(); xy != block.get() + 2 * n; xy += 2)
                *out++ = QPointF(xy[0], xy[1]);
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
    std::vector<std::unique_ptr<double[]>> mBlocks;
    double* mTail = nullptr;
    int mRoom = 0;
    int mCount = 0;
};

} // namespace jex::objects::charts
