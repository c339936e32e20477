#include "event_listener.h"

#include "module_errors.h"
#include "name_rule.h"

#include <merrow/event_names.h>

#include <QCoreApplication>
#include <QDateTime>

#include <atomic>

#include <unistd.h>

namespace merrow {

namespace {

// Unique in the session: the process, the start's tick and a count of the process's starts.
QString runningName() {
    static std::atomic<int> starts{0};
    return rot::kListenerPrefix + QString::number(::getpid()) +
           QString::number(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff) + QLatin1Char('_') +
           QString::number(++starts);
}

} // namespace

CTamberEventListener::CTamberEventListener() = default;

CTamberEventListener::~CTamberEventListener() {
    for (const auto& sink : mSinks)
        sink.second->Release();
}

HRESULT CTamberEventListener::QueryInterface(const QUuid& iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITamberEventListener)
        *object = static_cast<ITamberEventListener*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT CTamberEventListener::get_Service(QString* value) {
    if (!value)
        return E_POINTER;
    *value = mService;
    return S_OK;
}

HRESULT CTamberEventListener::get_PortId(QString* value) {
    if (!value)
        return E_POINTER;
    *value = mPortId;
    return S_OK;
}

HRESULT CTamberEventListener::putName(QString& field, const QString& value, int tooLong, int invalid) {
    switch (checkName(value)) {
    case NameCheck::TooLong:
        return reportError(tooLong, kProgId);
    case NameCheck::Invalid:
        return reportError(invalid, kProgId);
    case NameCheck::Valid:
        break;
    }
    if (mGuard)
        return reportError(kListeningNow, kProgId);
    field = value;
    return S_OK;
}

HRESULT CTamberEventListener::put_Service(const QString& value) {
    return putName(mService, value, kServiceTooLong, kServiceInvalid);
}

HRESULT CTamberEventListener::put_PortId(const QString& value) {
    return putName(mPortId, value, kPortTooLong, kPortInvalid);
}

HRESULT CTamberEventListener::get_IsListening(std::int32_t* value) {
    if (!value)
        return E_POINTER;
    *value = mGuard ? 1 : 0;
    return S_OK;
}

HRESULT CTamberEventListener::StartListen() {
    if (mService.isEmpty())
        return reportError(kServiceMissing, kProgId);
    if (mPortId.isEmpty())
        return reportError(kPortMissing, kProgId);
    if (mGuard)
        return reportError(kAlreadyStarted, kProgId);
    bool taken = false;
    std::unique_ptr<rot::Guard> guard =
        rot::Guard::acquire(QStringLiteral("S_TamberExt") + mService + QLatin1Char('_') + mPortId, &taken);
    if (!guard)
        return reportError(taken ? kAlreadyStarted : kCannotStart, kProgId);
    std::unique_ptr<rot::Registration> registration =
        rot::Registration::add(*guard, runningName(), this, mService, mPortId);
    if (!registration)
        return reportError(kCannotStart, kProgId);
    mGuard = std::move(guard);
    mRegistration = std::move(registration);
    // The table keeps a started listener alive until it stops.
    AddRef();
    return S_OK;
}

HRESULT CTamberEventListener::StopListen() {
    if (!mGuard)
        return S_OK;
    mRegistration.reset();
    mGuard.reset();
    Release();
    return S_OK;
}

HRESULT CTamberEventListener::_FireEvent(const QString& eventName, const QString& eventParam) {
    // Whatever reaches the table's socket is checked again here, as a sender would check it.
    if (checkName(eventName) != NameCheck::Valid || eventParam.size() > kParameterLimit)
        return E_INVALIDARG;
    // A handler may connect or disconnect sinks: the ones connected now are called.
    std::vector<ITamberEventListenerEvents*> sinks;
    for (const auto& sink : mSinks) {
        sink.second->AddRef();
        sinks.push_back(sink.second);
    }
    // Taken when a client took it; when every client refused it (none can take events any
    // more), the sender hears that refusal and does not count this listener.
    // A client that cannot run its handlers now (its program is paused) has the event again
    // later: then nothing is given to any client yet.
    HRESULT result = S_OK;
    bool taken = sinks.empty();
    bool pending = false;
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        const HRESULT hr = pending ? E_PENDING : sinks[i]->TamberExternalEvent(eventName, eventParam);
        sinks[i]->Release();
        // Only the first client's wait holds the event back: a later one's would give it to
        // the others twice.
        if (hr == E_PENDING && (i == 0 || pending))
            pending = true;
        else if (!failed(hr))
            taken = true;
        else if (!failed(result))
            result = hr;
    }
    return pending ? E_PENDING : taken ? S_OK : result;
}

HRESULT CTamberEventListener::Advise(const QUuid& iid, ITamberEventListenerEvents* sink, std::uint32_t* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    if (iid != DIID__ITamberEventListenerEvents)
        return CONNECT_E_NOCONNECTION;
    sink->AddRef();
    *cookie = mNextCookie++;
    mSinks.emplace_back(*cookie, sink);
    return S_OK;
}

HRESULT CTamberEventListener::Unadvise(std::uint32_t cookie) {
    for (auto it = mSinks.begin(); it != mSinks.end(); ++it) {
        if (it->first == cookie) {
            ITamberEventListenerEvents* sink = it->second;
            mSinks.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT CTamberEventListener::InterfaceSupportsErrorInfo(const QUuid& iid) {
    return iid == IID_ITamberEventListener ? S_OK : S_FALSE;
}

} // namespace merrow
