#include "runtime/actors/start_load.h"

#include <jexrt/runtime/typed_address.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

StartLoad::StartLoad(loader::Future&& future, const QUrl& url, BaseWidget* tab, std::function<void()> loaded)
    : mFuture(std::move(future)), mUrl(url), mTab(tab) {
    const QString shown = url.toString(QUrl::RemoveUserInfo);
    Log::i(LogType::Runtime, [&shown](QTextStream& s) { s << "JEXvmActor : opening " << shown << " ..."; });
    mFuture.whenSettled(&mReceiver, std::move(loaded));
    if (mTab) {
        const QPointer<QObject> alive(&mReceiver);
        mTab->showOpening(typed_address::shown(url), [this, alive] {
            if (alive)
                cancel();
        });
    }
}

StartLoad::~StartLoad() {
    if (mTab)
        mTab->hideOpening();
}

loader::Response StartLoad::take() {
    return mFuture.get({});
}

void StartLoad::cancel() {
    if (mCancelled)
        return;
    mCancelled = true;
    const QString shown = mUrl.toString(QUrl::RemoveUserInfo);
    Log::i(LogType::Runtime, [&shown](QTextStream& s) { s << "JEXvmActor : opening " << shown << " cancelled"; });
    // The transfer ends at once; the actor hears of it as of any other end.
    mFuture.abort();
}

} // namespace jex
