#pragma once

#include <QMetaType>
#include <QObject>

#include <functional>
#include <future>
#include <memory>

namespace jex {

class jex_exception;

// Carries work into the thread this object lives in: each piece of work travels as a
// queued call of the slot `exec`, so it runs in that thread's event order. Loopers own
// one; anything else that needs to run code on a given Qt thread can use it too.
//
// Work queued when the transponder is destroyed is discarded unrun; a future returned
// for such work reports std::future_errc::broken_promise.
class Transponder : public QObject {
    Q_OBJECT

public:
    using PredRef = std::shared_ptr<std::function<void()>>;

    explicit Transponder(QObject* parent = nullptr);

    // Where a jex_exception that posted work lets out is reported, on the transponder's
    // thread: true when it was. The application installs its report of errors that no
    // handler caught, so that posted work fails as an event handler of Qt's does.
    using UncaughtReport = bool (*)(const jex_exception& e) noexcept;
    // Installs the report for every transponder, or removes it with null.
    static void setUncaughtReport(UncaughtReport report) noexcept;

    // Queues the work, also when called on the transponder's own thread: it then runs
    // after the caller returns to the event loop. An exception from the work goes to the
    // uncaught report when it is a jex_exception that the report takes, else it is logged
    // as an error on the transponder's thread.
    void post(std::function<void()>&& fn);
    // Runs the work on the transponder's thread and waits for it; its exception is
    // rethrown to the caller. On the own thread the work runs at once.
    void send(std::function<void()>&& fn);
    // Queues the work; the future holds its outcome (exception included). On the own
    // thread the work runs at once and the future is ready on return.
    std::future<void> sendAsync(std::function<void()>&& fn);

protected slots:
    void exec(jex::Transponder::PredRef pred);
};

} // namespace jex

Q_DECLARE_TYPEINFO(jex::Transponder::PredRef, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(jex::Transponder::PredRef)
