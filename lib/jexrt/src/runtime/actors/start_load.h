#pragma once

// A window actor's start script on its way over the network. The GUI thread goes on meanwhile:
// the actor's tab says what it opens and offers a Cancel, and the actor hears from the event
// loop once the response is there, the transfer failed or the user gave up.

#include <jexrt/runtime/loader_future.h>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace jex {

class BaseWidget;

class StartLoad {
public:
    // `loaded` is called once, from the event loop, when `take` no longer waits; never after
    // the load is destroyed.
    StartLoad(loader::Future&& future, const QUrl& url, BaseWidget* tab, std::function<void()> loaded);
    // Takes the tab's message away; a transfer still under way is aborted.
    ~StartLoad();
    StartLoad(const StartLoad&) = delete;
    StartLoad& operator=(const StartLoad&) = delete;

    const QUrl& url() const noexcept { return mUrl; }
    // Whether the user asked to stop waiting.
    bool isCancelled() const noexcept { return mCancelled; }
    // The response; a cancelled or failed transfer throws as the loader's synchronous load does.
    loader::Response take();

private:
    void cancel();

    loader::Future mFuture;
    const QUrl mUrl;
    QPointer<BaseWidget> mTab;
    // Receives the calls from the event loop for as long as the load lives.
    QObject mReceiver;
    bool mCancelled = false;
};

} // namespace jex
