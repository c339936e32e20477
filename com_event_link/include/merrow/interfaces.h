#pragma once

// The public contract of the COM event link module merrow64: its identifiers, the result codes
// and the interfaces of its classes, in the object model of this platform's COM layer (counted
// interfaces found by QueryInterface, class objects, connection points). Texts cross as
// QString, the layer's string type.

#include <QString>
#include <QUuid>

#include <cstdint>

namespace merrow {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
// An object whose application can take no more calls: a listener's client whose script
// stopped at an error, or an application that is ending.
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);
// The connection to an object of another process ended before its answer: the process is gone.
constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = static_cast<HRESULT>(0x800706BAu);
// The answer of an object of another process did not come in time (ERROR_TIMEOUT as an HRESULT).
constexpr HRESULT HRESULT_ERROR_TIMEOUT = static_cast<HRESULT>(0x800705B4u);
// A listener's client that cannot run its handlers now (its program is paused in a debugger):
// the event waits for it, and is given to it again once it can.
constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000Au);
// A failure of the module: 0x80040000 plus the message id of its catalogue.
constexpr HRESULT moduleError(int messageId) { return static_cast<HRESULT>(0x80040000u + unsigned(messageId)); }
constexpr bool failed(HRESULT hr) { return hr < 0; }

inline const QUuid LIBID_MERROWLib{QStringLiteral("{4E95A043-FC2A-4467-A3B2-3A8A7AD01C39}")};
inline const QUuid CLSID_TamberEventListener{QStringLiteral("{5E1CFAF3-A502-4A43-81B8-E365B4BF47C5}")};
inline const QUuid CLSID_TamberEventSender{QStringLiteral("{6A4C3744-89D7-4695-A167-2862D5E3E6CD}")};
inline const QUuid CLSID_NorvaneEnv{QStringLiteral("{630EA529-82BE-4CCA-AD22-15E8FF7E3DC0}")};
inline const QUuid IID_ITamberEventListener{QStringLiteral("{DE3F4C10-D984-48F9-9DCD-744BF8D4AADD}")};
inline const QUuid IID_ITamberEventSender{QStringLiteral("{081E1DEA-BB4F-4892-BE7F-B229D878FD5E}")};
inline const QUuid IID_INorvaneEnv{QStringLiteral("{3A00B4CF-B102-4359-B960-6D7761BC0215}")};
inline const QUuid DIID__ITamberEventListenerEvents{QStringLiteral("{7F5018C7-FA0A-405C-B915-F463E88BDF15}")};
inline const QUuid IID_IUnknown{QStringLiteral("{00000000-0000-0000-C000-000000000046}")};
inline const QUuid IID_IClassFactory{QStringLiteral("{00000001-0000-0000-C000-000000000046}")};
inline const QUuid IID_IConnectionPointContainer{QStringLiteral("{B196B284-BAB4-101A-B69C-00AA00341D07}")};
inline const QUuid IID_ISupportErrorInfo{QStringLiteral("{DF0B3D60-548F-101B-8E65-08002B2BC9AA}")};

class IUnknown {
public:
    virtual HRESULT QueryInterface(const QUuid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const QUuid& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The event interface that a listener fires to its connected clients.
class ITamberEventListenerEvents : public IUnknown {
public:
    virtual HRESULT TamberExternalEvent(const QString& eventName, const QString& eventParam) = 0;

protected:
    ~ITamberEventListenerEvents() = default;
};

// The listener's event point: clients connect a sink and get a cookie back.
class IConnectionPointContainer : public IUnknown {
public:
    // Only the listener's event interface has a point.
    virtual HRESULT Advise(const QUuid& iid, ITamberEventListenerEvents* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class ISupportErrorInfo : public IUnknown {
public:
    virtual HRESULT InterfaceSupportsErrorInfo(const QUuid& iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

class ITamberEventListener : public IUnknown {
public:
    virtual HRESULT get_Service(QString* value) = 0;
    virtual HRESULT put_Service(const QString& value) = 0;
    virtual HRESULT get_PortId(QString* value) = 0;
    virtual HRESULT put_PortId(const QString& value) = 0;
    virtual HRESULT get_IsListening(std::int32_t* value) = 0;
    virtual HRESULT StartListen() = 0;
    virtual HRESULT StopListen() = 0;
    virtual HRESULT _FireEvent(const QString& eventName, const QString& eventParam) = 0;

protected:
    ~ITamberEventListener() = default;
};

class ITamberEventSender : public IUnknown {
public:
    virtual HRESULT PostExternalEvent(const QString& service, const QString& portId, const QString& eventName,
                                      const QString& eventParam) = 0;

protected:
    ~ITamberEventSender() = default;
};

class INorvaneEnv : public IUnknown {
public:
    virtual HRESULT GetVersion(QString* version) = 0;
    virtual HRESULT GetVersionEx(const QString& extension, QString* version) = 0;

protected:
    ~INorvaneEnv() = default;
};

} // namespace merrow

// The module's exports.
extern "C" {
merrow::HRESULT DllGetClassObject(const QUuid& clsid, const QUuid& iid, void** object);
merrow::HRESULT DllCanUnloadNow();
merrow::HRESULT DllRegisterServer();
merrow::HRESULT DllUnregisterServer();
merrow::HRESULT DllInstall(bool install, const char16_t* commandLine);
}
