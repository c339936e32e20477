#pragma once

// The script class "JEX::Common::Net::HttpAsyncSession": GET and POST without waiting. Each
// request carries an id of the script's choosing; a 100 ms watchdog polls the pending
// transfers and reports each end as the event "SessionEnd" on the session.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/host_locator.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace jex::objects::net {

class HttpRequestObject;

class HttpAsyncSessionObject : public core::Object {
public:
    HttpAsyncSessionObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~HttpAsyncSessionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void onInstancing() override;
    void onDestroying() override;

protected:
    using Args = std::vector<Variant>;

    Variant fncAbort(Args&& args);
    Variant fncCreateRequest(Args&& args);
    Variant fncGet(Args&& args);
    Variant fncIsBusy(Args&& args);
    Variant fncPost(Args&& args);

    void cleanupRequests();
    Reference::Local<HttpRequestObject> getAsyncRequest(const string_t& id) const;

private:
    // Polls the session's pending transfers on the actor's thread.
    class WatchdogTimer : public QTimer {
    public:
        WatchdogTimer(ActorContext& context, HttpAsyncSessionObject& session);

    protected:
        void timerEvent(QTimerEvent* event) override;

    private:
        ActorContext& mContext;
        HttpAsyncSessionObject& mSession;
    };

    // A sent request until it is reported; its deadline is the loader's time-out rule.
    struct Pending {
        loader::Future future;
        std::chrono::steady_clock::time_point deadline;
    };

    void poll();
    // The object form's request: the registered request object's copy and id.
    void takeRequestObject(const Variant& value, loader::Request& request, string_t& id) const;
    void send(loader::Request&& request, const string_t& id, loader::Verb verb);
    void postSessionEndEvent(const string_t& id, loader::Future&& future);
    void postEnd(const string_t& id, std::int64_t status, const QString& message, Variant&& response);

    HostLocator mLocator;
    string_t mPath;
    WatchdogTimer mWatchdog;
    std::map<loader::RequestId, Reference::Weak<HttpRequestObject>> mRequests;
    std::map<string_t, Pending> mFutures;

    JEX_CORE_CLASS_GLUE(HttpAsyncSessionObject)
};

} // namespace jex::objects::net
