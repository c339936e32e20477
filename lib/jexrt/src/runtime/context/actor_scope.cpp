#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/types/thread_marks.h>

#include "steady_ns.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace jex {

namespace {

// One entry per run of entries of the same actor on top of each other. The context pointer
// is valid while the entry exists: only a live scope of that context keeps it there.
struct CurrentActorEntry {
    ActorAddress address;
    ActorContext* context;
    std::uint64_t count;
};

std::vector<CurrentActorEntry>& currentActors() {
    thread_local std::vector<CurrentActorEntry> actors;
    return actors;
}

constexpr std::int64_t kEventProcessingIntervalNs = 50'000'000;

void logExceptionId(QTextStream& s, const jex_exception_info& info) {
    s << info.category().str() << "-" << info.code() << ":" << info.subCode();
}

} // namespace

// --- the per-thread stack -------------------------------------------------------------

namespace {

// Two addresses compared as their sixteen bytes at once (QUuid compares field by field).
bool sameAddress(const ActorAddress& a, const ActorAddress& b) noexcept {
    static_assert(sizeof(QUuid) == 16);
    return std::memcmp(&a.uuid(), &b.uuid(), sizeof(QUuid)) == 0;
}

// Enters the actor on the calling thread; the actor it was in before (none: null) and whether
// it is the same actor, so that only a count grew. A scope's start asks all at once.
std::pair<ActorAddress, bool> enterCurrentActor(const ActorAddress& address, ActorContext* context) {
    auto& actors = currentActors();
    if (actors.empty()) {
        actors.push_back({address, context, 1});
        return {ActorAddress(), false};
    }
    CurrentActorEntry& top = actors.back();
    if (sameAddress(top.address, address)) {
        ++top.count;
        return {address, true};
    }
    const ActorAddress previous = top.address;
    actors.push_back({address, context, 1});
    return {previous, false};
}

// Leaves the innermost entry of the actor; whether the thread is still in that actor (in an
// entry further out, or more than once in this one). A scope's end asks both at once.
bool leaveCurrentActor(const ActorAddress& address) {
    auto& actors = currentActors();
    JEX_ASSERT(!actors.empty());
    // Scopes end in the order they began: the entry is nearly always the top one.
    if (CurrentActorEntry& top = actors.back(); top.count > 1 && sameAddress(top.address, address)) {
        --top.count;
        return true;
    }
    auto found = std::find_if(actors.rbegin(), actors.rend(),
                              [&address](const CurrentActorEntry& e) { return sameAddress(e.address, address); });
    if (found == actors.rend()) {
        const QByteArray detail = ("inconsistency : addr=[" + address.shortString() + "]").toUtf8();
        JEX_ASSERT_X(false, detail.constData());
    }
    auto& kvp = *found;
    JEX_ASSERT(kvp.count > 0);
    if (--kvp.count != 0)
        return true;
    actors.erase(std::next(found).base());
    return std::any_of(actors.begin(), actors.end(),
                       [&address](const CurrentActorEntry& e) { return sameAddress(e.address, address); });
}

} // namespace

void AppContext::pushCurrentActorContext(const ActorAddress& address, ActorContext* context) {
    enterCurrentActor(address, context);
}

void AppContext::popCurrentActorContext(const ActorAddress& address) {
    leaveCurrentActor(address);
}

ActorAddress AppContext::activeActorContext() {
    const auto& actors = currentActors();
    return actors.empty() ? ActorAddress() : actors.back().address;
}

std::uint64_t AppContext::isCallingActorContextAvailable(const ActorAddress& address) {
    std::uint64_t total = 0;
    for (const auto& e : currentActors()) {
        if (e.address == address)
            total += e.count;
    }
    return total;
}

ActorContext* AppContext::innermostActorContext() noexcept {
    const auto& actors = currentActors();
    return actors.empty() ? nullptr : actors.back().context;
}

ActorContext* AppContext::findSameThreadActiveContext() {
    const auto& actors = currentActors();
    if (actors.empty())
        return nullptr;
    ActorContext* context = actors.back().context;
    return context->isActorThread() ? context : nullptr;
}

// --- scopes ---------------------------------------------------------------------------

// The thread's marks are set in one step (a widget's signal enters and leaves its actor). A
// scope of the actor that is already innermost, with its marks in force, only counts: there
// is nothing to set, and so nothing to restore.
ActorContextScope::ActorContextScope(ActorContext& context)
    : mContext(&context), mAddress(context.address()), mReleased(false) {
    const ThreadMarks marks{mAddress.uuid(), context.isCompatMode() ? ConversionMode::CompatV : ConversionMode::Current};
    bool again = false;
    std::tie(mPrevious, again) = enterCurrentActor(mAddress, &context);
    mSetsMarks = !again || !threadMarksAre(marks);
    mSavedConversionMode = mSetsMarks ? exchangeThreadMarks(marks).conversionMode : marks.conversionMode;
}

ActorContextScope::ActorContextScope(ActorContextScope&& other) noexcept
    : mContext(other.mContext), mAddress(other.mAddress), mPrevious(other.mPrevious),
      mSavedConversionMode(other.mSavedConversionMode), mSetsMarks(other.mSetsMarks), mReleased(other.mReleased) {
    other.mReleased = true;
}

void ActorContextScope::reset() noexcept {
    if (mReleased)
        return;
    if (mSetsMarks)
        setThreadMarks({mPrevious.uuid(), mSavedConversionMode});
    const bool stillIn = leaveCurrentActor(mAddress);
    mReleased = true;
    // Only the address is used: the stop sequence may have destroyed the context meanwhile.
    if (!stillIn)
        AbstractActor::resumeHeldDelivery(mAddress);
}

ActorContextScope::operator bool() const {
    return !mReleased && mContext->isActorThread() && !mContext->isFinishing();
}

ActorContextScope ActorContext::enter() {
    checkAndRethrowException();
    return ActorContextScope(*this);
}

// --- held exceptions ------------------------------------------------------------------

void ActorContext::holdException(const jex_exception& e) {
    std::shared_ptr<jex_exception_info> info = e.info();
    Log::d(LogType::Runtime, [&info](QTextStream& s) {
        s << "ActorContext : holdException ";
        logExceptionId(s, *info);
    });
    mHeldException = std::move(info);
}

void ActorContext::checkAndRethrowException() {
    if (!mHeldException)
        return;
    std::shared_ptr<jex_exception_info> info = std::move(mHeldException);
    mHeldException = nullptr;
    Log::d(LogType::Runtime, [&info](QTextStream& s) {
        s << "ActorContext : rethrowException ";
        logExceptionId(s, *info);
    });
    throw jex_exception(std::move(info));
}

// --- event processing -----------------------------------------------------------------

bool ActorContext::processEventIfNecessary() {
    if (context_detail::steadyNowNs() < mLastEventProcessingNs + kEventProcessingIntervalNs)
        return false;
    AppContext::processEvents(0, false);
    checkAndRethrowException();
    mLastEventProcessingNs = context_detail::steadyNowNs();
    return true;
}

namespace {

QEventLoop::ProcessEventsFlags processFlags(bool waitForMore) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    if (waitForMore)
        flags |= QEventLoop::WaitForMoreEvents;
    return flags;
}

} // namespace

void AppContext::_processEvents(const std::function<void()>& run) {
    if (ActorContext* context = findSameThreadActiveContext()) {
        context->checkAndRethrowException();
        ActorContextScope scope(*context);
        run();
    } else {
        run();
    }
    // A failure held while the events ran comes back here.
    if (ActorContext* context = findSameThreadActiveContext())
        context->checkAndRethrowException();
}

void AppContext::processEvents(int maxTimeMs, bool waitForMore) {
    _processEvents([&] { QCoreApplication::processEvents(processFlags(waitForMore), maxTimeMs); });
}

void AppContext::processEvents(bool waitForMore) {
    _processEvents([&] { QCoreApplication::processEvents(processFlags(waitForMore)); });
}

// --- stack-digest mode ----------------------------------------------------------------

// A counter of its own, without the context's lock: value reads ask it on every unboxing.
void ActorContext::enterStackDigestMode() const { mStackDigestModeDepth.fetch_add(1, std::memory_order_relaxed); }

void ActorContext::leaveStackDigestMode() const {
    JEX_ASSERT(mStackDigestModeDepth > 0);
    mStackDigestModeDepth.fetch_sub(1, std::memory_order_relaxed);
}

bool ActorContext::isStackDigestMode() const { return mStackDigestModeDepth.load(std::memory_order_relaxed) > 0; }

} // namespace jex
