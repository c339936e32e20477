// Reserved garbage collection: the work is cut into steps of at most 50 ms between which the
// actor handles its other messages. A reservation that has not settled after 15 s ends with
// an unbounded step.

#include <jexrt/runtime/jexvm_actor.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/log.h>
#include <jex/types/parcel.h>

#include <chrono>

namespace jex {

namespace {

constexpr std::int64_t kStepNs = 50'000'000;
constexpr std::int64_t kFullScanIntervalNs = 3'000'000'000;
constexpr std::int64_t kReservationLimitNs = 15'000'000'000;

std::int64_t nowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ReferenceManager::Deadline deadlineAt(std::int64_t ns) {
    return ReferenceManager::Deadline(std::chrono::duration_cast<ReferenceManager::Deadline::duration>(
        std::chrono::nanoseconds(ns)));
}

} // namespace

void JEXvmActor::onReservedGC(Parcel& parcel) {
    const bool full = parcel.read<bool>();
    ObjectManager& objects = mCtx->objectManager();
    objects.reservationTaken();

    if (mGCReservationStart == kNoGCReservation) {
        mGCReservationStart = nowNs();
        mGCNextFullScan = nowNs() + kFullScanIntervalNs;
    }
    ReferenceManager::Deadline deadline = deadlineAt(nowNs() + kStepNs);
    bool switchedToFull = false;

    if (nowNs() < mGCReservationStart + kReservationLimitNs) {
        if (!full) {
            bool recentOnly = true;
            if (mGCNextFullScan < nowNs()) {
                mGCNextFullScan += kFullScanIntervalNs;
                recentOnly = false;
            }
            switch (objects.fastGC(recentOnly, deadline)) {
            case ReferenceManager::NotCollected:
                objects.setGC(true, 3000);
                break;
            case ReferenceManager::Collected:
            case ReferenceManager::TimedOut:
                objects.setGC(false, 50);
                break;
            case ReferenceManager::Skipped:
                break;
            }
            return;
        }
    } else {
        Log::d(LogType::Ref, u"GC(reservation) - switch to full GC");
        switchedToFull = true;
        deadline = ReferenceManager::Deadline::max();
    }

    switch (objects.intermittentGC(deadline)) {
    case ReferenceManager::NotCollected:
    case ReferenceManager::Collected:
        mGCReservationStart = kNoGCReservation;
        break;
    case ReferenceManager::TimedOut:
        if (switchedToFull) {
            objects.fullGC(false);
            mGCReservationStart = kNoGCReservation;
        } else {
            objects.setGC(true, 50);
        }
        break;
    case ReferenceManager::Skipped:
        if (switchedToFull) {
            objects.fullGC(false);
            mGCReservationStart = kNoGCReservation;
        } else {
            objects.setGC(false, 0);
        }
        break;
    }
}

} // namespace jex
