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
    // characters would make different names one.
    int taken = 0;
    for (const QString& name : rot::runningNames()) {
        ITamberEventListener* listener = rot::getObject(name, kDeliveryTimeoutMs);
        if (!listener)
            continue;
        QString text;
        std::int32_t listening = 0;
        // Any failing call (a listener that has gone, a refused call) skips the listener.
        const bool take = !failed(listener->get_Service(&text)) && text == service &&
                          (broadcast || (!failed(listener->get_PortId(&text)) && text == portId)) &&
                          !failed(listener->get_IsListening(&listening)) && listening != 0 &&
                          !failed(listener->_FireEvent(eventName, eventParam));
        listener->Release();
        if (take) {
            ++taken;
            if (!broadcast)
                break;
        }
    }
    return taken;
}

} // namespace merrow
