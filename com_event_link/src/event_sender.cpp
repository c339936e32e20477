#include "event_sender.h"

#include "module_errors.h"
#include "name_rule.h"

#include <merrow/com.h>
#include <merrow/event_names.h>

namespace merrow {

HRESULT CTamberEventSender::QueryInterface(const QUuid& iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITamberEventSender)
        *object = static_cast<ITamberEventSender*>(this);
    else if (iid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT CTamberEventSender::InterfaceSupportsErrorInfo(const QUuid& iid) {
    return iid == IID_ITamberEventSender ? S_OK : S_FALSE;
}

HRESULT CTamberEventSender::PostExternalEvent(const QString& service, const QString& portId, const QString& eventName,
                                              const QString& eventParam) {
    struct Rule {
        const QString& text;
        int tooLong, invalid;
    };
    const bool broadcast = portId == QLatin1String("*");
    for (const Rule& rule : {Rule{service, kServiceTooLong, kServiceInvalid}, Rule{portId, kPortTooLong, kPortInvalid},
                             Rule{eventName, kEventTooLong, kEventInvalid}}) {
        if (&rule.text == &portId && broadcast)
            continue;
        switch (checkName(rule.text)) {
        case NameCheck::TooLong:
            return reportError(rule.tooLong, kProgId);
        case NameCheck::Invalid:
            return reportError(rule.invalid, kProgId);
        case NameCheck::Valid:
            break;
        }
    }
    if (eventParam.size() > kParameterLimit)
        return reportError(kParameterTooLong, kProgId);
    const int taken = deliver(broadcast, service, portId, eventName, eventParam);
    return broadcast || taken > 0 ? S_OK : reportError(kNoDestination, kProgId);
}

int CTamberEventSender::deliver(bool broadcast, const QString& service, const QString& portId, const QString& eventName,
                                const QString& eventParam) {
    // Names compare as the texts the listener stored, exactly: a code page that lacks their
    // characters would make different names one. A directed post goes to the first listener of
    // the pair; any failing one (gone, refusing, not answering) is skipped.
    std::vector<QString> names;
    for (const rot::Listening& listener : rot::listenersOf(service, broadcast ? QString() : portId)) {
        names.push_back(listener.name);
        if (!broadcast)
            break;
    }
    int taken = 0;
    for (const rot::FireOutcome& outcome : rot::fireEvent(names, eventName, eventParam, rot::kTakeMs, {}))
        taken += outcome.fired == rot::Fired::Taken;
    return taken;
}

} // namespace merrow
