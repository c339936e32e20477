#pragma once

// CTamberEventSender: posts a named event with one text to the listeners of a service, to the
// first of a port or, for the port "*", to all, through the running object table. The post
// returns after the handlers of every reached listener have run; a listener that does not take
// the event within the table's time (rot::kTakeMs) is passed over.

#include "com_object.h"

#include <QString>

namespace merrow {

class CTamberEventSender final : public ITamberEventSender,
                                 public ISupportErrorInfo,
                                 public ComObject<CTamberEventSender> {
public:
    static inline const QString kProgId = QStringLiteral("Merrow.TamberEventSender.1");

    HRESULT QueryInterface(const QUuid& iid, void** object) override;
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    HRESULT PostExternalEvent(const QString& service, const QString& portId, const QString& eventName,
                              const QString& eventParam) override;
    HRESULT InterfaceSupportsErrorInfo(const QUuid& iid) override;

private:
    // How many listeners took the event; a directed delivery stops at the first.
    static int deliver(bool broadcast, const QString& service, const QString& portId, const QString& eventName,
                       const QString& eventParam);
};

} // namespace merrow
