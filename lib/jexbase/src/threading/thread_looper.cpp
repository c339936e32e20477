#include <jex/threading/thread_looper.h>

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>
#include <jex/threading/event_signal.h>
#include <jex/threading/transponder.h>
#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>

namespace jex {

namespace {

// The stack of a looper's thread, whatever the process's default: with the stack limit
// unlimited that default is 2 MiB, while the runtime lets native code descend as deep as
// 8 MiB holds (Qt's DOM frees a tree a level at a time, and a tree may be 100,001 levels deep).
constexpr uint kThreadStackBytes = 8u * 1024 * 1024;

} // namespace

class ThreadLooper::Thread final : public QThread {
public:
    // Keeps the loop from being closed while a caller is handing work over: work is
    // either queued before the loop's end discards what is left, or refused.
    class Admission {
    public:
        explicit Admission(Thread& thread) noexcept
            : mThread(thread), mOpen((thread.mGate.fetch_add(1) & kClosed) == 0) {}
        ~Admission() { mThread.mGate.fetch_sub(1); }
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        explicit operator bool() const noexcept { return mOpen; }

    private:
        Thread& mThread;
        const bool mOpen;
    };

    Thread() = default;

    // Only reached once the thread has finished or is finishing.
    ~Thread() override { wait(); }

    // std::system_error when the system gives no thread (no memory or address space for its
    // stack, or no thread left): the caller's work then fails, not the process.
    void launch(Priority priority) {
        JEX_ASSERT(thread() != this);
        mTransponder.moveToThread(this);
        setStackSize(kThreadStackBytes);
        start(priority);
        if (!isRunning())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "the looper thread could not be created");
        mStarted.wait();
    }

    Transponder& transponder() noexcept { return mTransponder; }
    std::thread::id threadId() const noexcept { return mThreadId; }
    // The tag that the thread's own log lines carry.
    std::uint16_t logTag() const noexcept { return mLogTag; }

protected:
    void run() override {
        CppCallStack::setStackBottom();
        mThreadId = std::this_thread::get_id();
        mLogTag = Log::threadTag();
        mStarted.set();
        exec();
        close();
    }

private:
    static constexpr std::uint64_t kClosed = std::uint64_t(1) << 63;

    // Refuses new work, waits out callers that are still handing work over, and
    // discards the work left in the queue so that nobody waits on it in vain.
    void close() {
        mGate.fetch_or(kClosed);
        while ((mGate.load() & ~kClosed) != 0)
            std::this_thread::yield();
        QCoreApplication::removePostedEvents(&mTransponder, QEvent::MetaCall);
    }

    EventSignal mStarted;
    Transponder mTransponder;
    std::thread::id mThreadId;
    std::uint16_t mLogTag = 0;
    // The closed flag in the top bit, the number of callers handing work over below.
    std::atomic<std::uint64_t> mGate{0};
};

ThreadLooper::ThreadLooper(QThread::Priority priority, std::chrono::milliseconds joinTimeout)
    : mThread(std::make_unique<Thread>()), mJoinTimeout(std::max(joinTimeout, std::chrono::milliseconds::zero())) {
    mThread->launch(priority);
    Log::d(LogType::Runtime, [this](QTextStream& ts) {
        ts << "Looper[" << id().id() << "] <ctor> (Thread:"
           << QString::number(mThread->logTag(), 16).rightJustified(4, QLatin1Char('0')) << ")";
    }, false);
}

ThreadLooper::~ThreadLooper() {
    bool finished = mThread->isFinished();
    if (!finished) {
        Log::w(LogType::Runtime, u"Looper : stopping before join", false);
        finished = quit();
    }
    Log::d(LogType::Runtime, [this](QTextStream& ts) { ts << "Looper[" << id().id() << "] <dtor>"; }, false);
    if (finished)
        return;

    // Deleting a running QThread aborts the process and waiting longer may never end:
    // leave the thread to finish its work and delete its object afterwards.
    Log::e(LogType::Runtime, [this](QTextStream& ts) {
        ts << "Looper[" << id().id() << "] : thread left running; it is deleted when it ends";
    }, false);
    Thread* thread = mThread.release();
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        delete thread;
}

bool ThreadLooper::quit() {
    if (mThread->isFinished())
        return true;
    mThread->quit();
    if (QThread::currentThread() == mThread.get()) {
        Log::e(LogType::Runtime, [this](QTextStream& ts) {
            ts << "Looper[" << id().id() << "] : cannot wait for its own thread to stop";
        }, false);
        return false;
    }
    if (mThread->wait(QDeadlineTimer(mJoinTimeout.count())))
        return true;
    Log::e(LogType::Runtime, [this](QTextStream& ts) {
        ts << "Looper[" << id().id() << "] : thread did not stop within " << mJoinTimeout.count() << " ms";
    }, false);
    return false;
}

bool ThreadLooper::isFinished() const {
    return mThread->isFinished();
}

QThread* ThreadLooper::thread() {
    return mThread.get();
}

std::thread::id ThreadLooper::thread_id() const {
    return mThread->threadId();
}

void ThreadLooper::post(std::function<void()>&& fn) {
    Thread::Admission admission(*mThread);
    if (admission)
        mThread->transponder().post(std::move(fn));
}

void ThreadLooper::send(std::function<void()>&& fn) {
    // Wait outside the admission: the loop's end must be able to discard this work.
    std::future<void> done = sendAsync(std::move(fn));
    done.get();
}

std::future<void> ThreadLooper::sendAsync(std::function<void()>&& fn) {
    {
        Thread::Admission admission(*mThread);
        if (admission)
            return mThread->transponder().sendAsync(std::move(fn));
    }
    std::promise<void> dropped;
    dropped.set_value();
    return dropped.get_future();
}

} // namespace jex
