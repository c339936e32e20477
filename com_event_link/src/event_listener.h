#pragma once

// CTamberEventListener: the receiving end of the event link. Started under a service and a
// port id, it holds the guard "S_TamberExt<service>_<port>" of the user's session and stands
// in the running object table under a name beginning "M_TamberExt"; a sender's _FireEvent
// reaches its connected clients as TamberExternalEvent, on the thread that started it.

#include "com_object.h"

#include <merrow/com.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace merrow {

class CTamberEventListener final : public ITamberEventListener,
                                   public IConnectionPointContainer,
                                   public ISupportErrorInfo,
                                   public ComObject<CTamberEventListener> {
public:
    static inline const QString kProgId = QStringLiteral("Merrow.TamberEventListener.1");

    CTamberEventListener();
    ~CTamberEventListener() override;

    HRESULT QueryInterface(const QUuid& iid, void** object) override;
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    HRESULT get_Service(QString* value) override;
    HRESULT put_Service(const QString& value) override;
    HRESULT get_PortId(QString* value) override;
    HRESULT put_PortId(const QString& value) override;
    HRESULT get_IsListening(std::int32_t* value) override;
    HRESULT StartListen() override;
    HRESULT StopListen() override;
    HRESULT _FireEvent(const QString& eventName, const QString& eventParam) override;

    HRESULT Advise(const QUuid& iid, ITamberEventListenerEvents* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    HRESULT InterfaceSupportsErrorInfo(const QUuid& iid) override;

private:
    HRESULT putName(QString& field, const QString& value, int tooLong, int invalid);

    QString mService;
    QString mPortId;
    std::unique_ptr<rot::Guard> mGuard;
    std::unique_ptr<rot::Registration> mRegistration;
    std::vector<std::pair<std::uint32_t, ITamberEventListenerEvents*>> mSinks;
    std::uint32_t mNextCookie = 1;
};

} // namespace merrow
