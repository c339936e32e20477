#include <jexrt/runtime/reference_manager_impl.h>

#include <algorithm>

namespace jex {

namespace {

using Result = ReferenceManager::GarbageCollectionResult;
using TriColorParams = ReferenceManager::Impl::TriColorParams;

constexpr std::uint32_t kNoIndex = ~std::uint32_t(0);

// Gray every white target of `n`.
void shade(TriColorParams& state, std::uint32_t n) {
    for (std::uint32_t e = state.edgeBegin[n], end = state.edgeBegin[n + 1]; e < end; ++e) {
        const std::uint32_t t = state.edgeTargets[e];
        if (state.colour[t] == TriColorParams::White) {
            state.colour[t] = TriColorParams::Gray;
            --state.whiteCount;
            state.gray.push_back(t);
        }
    }
}

// Position of a serial in the ascending serials of a snapshot. Serials come from one
// counter, so they are nearly evenly spread: a guess by interpolation is close, and a
// galloping search from it finishes in a few steps where a binary search takes ~17.
class SerialIndex {
public:
    explicit SerialIndex(const std::vector<std::uint64_t>& serials) : mSerials(serials) {
        if (!serials.empty() && serials.back() > serials.front())
            mSlope = static_cast<double>(serials.size() - 1) / static_cast<double>(serials.back() - serials.front());
    }

    std::uint32_t operator()(std::uint64_t serial) {
        // Siblings follow each other in the table and share their holder.
        if (serial != mLastSerial) {
            mLastSerial = serial;
            mLastIndex = find(serial);
        }
        return mLastIndex;
    }

private:
    std::uint32_t find(std::uint64_t serial) const {
        const std::vector<std::uint64_t>& serials = mSerials;
        if (serials.empty() || serial < serials.front() || serial > serials.back())
            return kNoIndex;
        const std::size_t last = serials.size() - 1;
        std::size_t lo = std::min(last, static_cast<std::size_t>(static_cast<double>(serial - serials.front()) * mSlope));
        std::size_t hi = lo;
        std::size_t step = 1;
        if (serials[lo] < serial) {
            while (hi < last && serials[hi] < serial) {
                lo = hi;
                hi = std::min(last, hi + step);
                step *= 2;
            }
        } else {
            while (lo > 0 && serials[lo] > serial) {
                hi = lo;
                lo = lo > step ? lo - step : 0;
                step *= 2;
            }
        }
        const auto it = std::lower_bound(serials.begin() + static_cast<std::ptrdiff_t>(lo),
                                         serials.begin() + static_cast<std::ptrdiff_t>(hi) + 1, serial);
        return *it == serial ? static_cast<std::uint32_t>(it - serials.begin()) : kNoIndex;
    }

    const std::vector<std::uint64_t>& mSerials;
    double mSlope = 0;
    std::uint64_t mLastSerial = 0;
    std::uint32_t mLastIndex = kNoIndex;
};

} // namespace

std::unique_ptr<TriColorParams> ReferenceManager::Impl::initTriColor(bool leaveOutPermanentRoot) const {
    auto state = std::make_unique<TriColorParams>();
    buildTriColor(*state, leaveOutPermanentRoot);
    return state;
}

void ReferenceManager::Impl::buildTriColor(TriColorParams& state, bool leaveOutPermanentRoot) const {
    const std::size_t count = mHandles.size();
    const auto permanent = static_cast<std::uint32_t>(count);
    state.serials.clear();
    state.colour.clear();
    state.gray.clear();
    state.pairs.clear();
    state.serials.reserve(count);
    state.colour.reserve(count + 1);

    // Roots are black: entries with local references, and the permanent handle.
    std::size_t edgeCount = 0;
    for (const auto& [serial, info] : mHandles) {
        state.serials.push_back(serial);
        state.colour.push_back(info._localRefCount > 0 ? TriColorParams::Black : TriColorParams::White);
        edgeCount += info.strongCount();
    }
    state.colour.push_back(leaveOutPermanentRoot ? TriColorParams::White : TriColorParams::Black);
    state.whiteCount = static_cast<std::size_t>(
        std::count(state.colour.begin(), state.colour.begin() + static_cast<std::ptrdiff_t>(count), TriColorParams::White));

    // Edges holder -> target. A holder that is neither an entry nor the permanent handle
    // (already collected) can never be reached, so its edges are dropped.
    state.pairs.reserve(edgeCount);
    SerialIndex indexOf(state.serials);
    std::uint32_t target = 0;
    for (const auto& entry : mHandles) {
        for (const auto& strong : entry.second._strongRefs) {
            const std::uint32_t holder = strong.second == mPermanentHandle.id() ? permanent : indexOf(strong.second);
            if (holder != kNoIndex)
                state.pairs.emplace_back(holder, target);
        }
        ++target;
    }
    // Group by holder (a counting sort): edgeBegin[n + 1] counts, then runs as a cursor
    // over n's slots, ending as the start of n + 1.
    state.edgeBegin.assign(count + 3, 0);
    for (const auto& pair : state.pairs)
        ++state.edgeBegin[pair.first + 2];
    for (std::size_t n = 2; n < state.edgeBegin.size(); ++n)
        state.edgeBegin[n] += state.edgeBegin[n - 1];
    state.edgeTargets.resize(state.pairs.size());
    for (const auto& pair : state.pairs)
        state.edgeTargets[state.edgeBegin[pair.first + 1]++] = pair.second;
    state.edgeBegin.pop_back();

    for (std::uint32_t n = 0; n <= permanent; ++n)
        if (state.colour[n] == TriColorParams::Black)
            shade(state, n);
}

Result ReferenceManager::Impl::markWithTriColor(TriColorParams& state, Deadline deadline) const {
    bool stepped = false;
    const bool timed = deadline != Deadline::max();
    while (!state.gray.empty()) {
        const std::uint32_t g = state.gray.back();
        state.gray.pop_back();
        shade(state, g);
        state.colour[g] = TriColorParams::Black;
        stepped = true;
        if (timed && isTimeout(deadline))
            return TimedOut;
    }
    return stepped ? Collected : NotCollected;
}

Result ReferenceManager::Impl::sweepWithTriColor(TriColorParams& state) {
    bool marked = false;
    for (std::size_t n = 0; n < state.serials.size(); ++n)
        if (state.colour[n] == TriColorParams::White)
            marked |= markIfNoLocal(state.serials[n]);
    return marked ? Collected : NotCollected;
}

bool ReferenceManager::Impl::markIfUnreached(bool leaveOutPermanentRoot) {
    // One state for all rounds: its storage is reused rather than freed and taken again.
    TriColorParams state;
    bool marked = false;
    for (;;) {
        buildTriColor(state, leaveOutPermanentRoot);
        markWithTriColor(state, Deadline::max());
        if (state.whiteCount == 0 || sweepWithTriColor(state) == NotCollected)
            break;
        // The destroy hooks may have released more references: trace again.
        marked = true;
    }
    return marked;
}

} // namespace jex
