#include <jex/threading/transponder.h>

#include <jex/logging/log.h>
#include <jex/types/codepage.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QString>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <exception>

namespace jex {

namespace {

std::atomic<Transponder::UncaughtReport> sUncaughtReport{nullptr};

void logUncaught(const std::exception& e) {
    const QString what = fromLocal8(e.what());
    Log::e(LogType::Runtime, [&what](QTextStream& ts) { ts << "Transponder : posted work threw: " << what; }, false);
}

// Registers the work type with Qt once per process and keeps the slot's meta-method,
// so a post does not look the slot up by name.
const QMetaMethod& execMethod(const QMetaObject& meta) {
    static const QMetaMethod method = [&meta] {
        qRegisterMetaType<Transponder::PredRef>("jex::Transponder::PredRef");
        return meta.method(meta.indexOfSlot("exec(jex::Transponder::PredRef)"));
    }();
    return method;
}

void queueCall(Transponder* target, const Transponder::PredRef& pred) {
    // Without an application object Qt discards queued calls unrun: say so instead.
    if (Q_UNLIKELY(!QCoreApplication::instance())) {
        Log::e(LogType::Runtime, u"Transponder : no QCoreApplication exists; work dropped", false);
        return;
    }
    const bool ret = execMethod(Transponder::staticMetaObject)
                         .invoke(target, Qt::QueuedConnection, Q_ARG(jex::Transponder::PredRef, pred));
    JEX_ASSERT(ret);
}

std::future<void> readyFuture() {
    std::promise<void> done;
    done.set_value();
    return done.get_future();
}

// The work of a sendAsync together with the function that runs it, in one allocation.
// The queued function points into the same block, and the queued call holds the block:
// dropping the call unrun destroys the task, which breaks its promise.
struct AsyncWork {
    explicit AsyncWork(std::function<void()>&& fn) : task(std::move(fn)), run([t = &task] { (*t)(); }) {}
    std::packaged_task<void()> task;
    std::function<void()> run;
};

} // namespace

void Transponder::setUncaughtReport(UncaughtReport report) noexcept {
    sUncaughtReport.store(report);
}

Transponder::Transponder(QObject* parent) : QObject(parent) {
    execMethod(staticMetaObject);
}

void Transponder::post(std::function<void()>&& fn) {
    if (!fn)
        return;
    queueCall(this, std::make_shared<std::function<void()>>(std::move(fn)));
}

void Transponder::send(std::function<void()>&& fn) {
    if (!fn)
        return;
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    sendAsync(std::move(fn)).get();
}

std::future<void> Transponder::sendAsync(std::function<void()>&& fn) {
    if (!fn)
        return readyFuture();
    if (QThread::currentThread() == thread()) {
        std::packaged_task<void()> task(std::move(fn));
        std::future<void> result = task.get_future();
        task();
        return result;
    }
    auto work = std::make_shared<AsyncWork>(std::move(fn));
    std::future<void> result = work->task.get_future();
    std::function<void()>* run = &work->run;
    queueCall(this, PredRef(std::move(work), run));
    return result;
}

void Transponder::exec(jex::Transponder::PredRef pred) {
    JEX_ASSERT(QThread::currentThread() == this->thread());
    if (pred && *pred) {
        // Qt's event loop is not exception safe: whatever the work throws ends here.
        try {
            (*pred)();
        } catch (const jex_exception& e) {
            const UncaughtReport report = sUncaughtReport.load();
            if (!report || !report(e))
                logUncaught(e);
        } catch (const std::exception& e) {
            logUncaught(e);
        } catch (...) {
            Log::e(LogType::Runtime, [](QTextStream& ts) {
                ts << "Transponder : posted work threw an unknown exception";
            }, false);
        }
    }
    pred.reset();
}

} // namespace jex
