// The module's exports: its class objects, its unload answer and its registration, per machine
// or, after DllInstall with "user", per user, in the registry of this platform.

#include "com_object.h"
#include "environment.h"
#include "event_listener.h"
#include "event_sender.h"

#include <merrow/registry.h>

#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace merrow {

std::atomic<long>& moduleLockCount() {
    static std::atomic<long> count{0};
    return count;
}

namespace {

using norvane::registry::Root;
namespace registry = norvane::registry;

bool sPerUser = false;

struct ClassEntry {
    const QUuid& clsid;
    const char* progId;
    const char* description;
    int bitmap;
    HRESULT (*classObject)(const QUuid& iid, void** object);
};

template <typename Made>
HRESULT makeClassObject(const QUuid& iid, void** object) {
    auto* factory = new ClassFactory<Made>();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

// The class table, in its fixed order.
const ClassEntry kClasses[] = {
    {CLSID_TamberEventListener, "Merrow.TamberEventListener", "TamberEventListener Class", 101,
     &makeClassObject<CTamberEventListener>},
    {CLSID_TamberEventSender, "Merrow.TamberEventSender", "TamberEventSender Class", 103,
     &makeClassObject<CTamberEventSender>},
    {CLSID_NorvaneEnv, "Merrow.NorvaneEnv", "NorvaneEnv Class", 105, &makeClassObject<CNorvaneEnv>},
};

const QUuid* const kInterfaces[] = {&IID_ITamberEventListener, &IID_ITamberEventSender, &IID_INorvaneEnv,
                                    &DIID__ITamberEventListenerEvents};

QString braced(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

QString modulePath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// The classes key written to: the machine's, or the user's after DllInstall with "user".
Root classesRoot() { return sPerUser ? Root::CurrentUser : Root::LocalMachine; }
QString classesKey(const QString& path) { return QStringLiteral("Software\\Classes\\") + path; }

bool put(const QString& path, const QString& name, const QString& value) {
    return registry::setValue(classesRoot(), classesKey(path), name, value);
}
bool make(const QString& path) { return registry::createKey(classesRoot(), classesKey(path)); }
bool drop(const QString& path) { return registry::removeKey(classesRoot(), classesKey(path)); }

bool registerClass(const ClassEntry& entry, const QString& module) {
    const QString versioned = QString::fromLatin1(entry.progId) + QStringLiteral(".1");
    const QString plain = QString::fromLatin1(entry.progId);
    const QString description = QString::fromLatin1(entry.description);
    const QString clsid = braced(entry.clsid);
    const QString key = QStringLiteral("CLSID\\") + clsid;
    // A registration replaces an older one whole.
    bool ok = drop(key);
    ok = ok && put(versioned, QString(), description) && put(versioned + QStringLiteral("\\CLSID"), QString(), clsid);
    ok = ok && put(plain, QString(), description) && put(plain + QStringLiteral("\\CLSID"), QString(), clsid) &&
         put(plain + QStringLiteral("\\CurVer"), QString(), versioned);
    ok = ok && put(key, QString(), description) && put(key + QStringLiteral("\\ProgID"), QString(), versioned) &&
         put(key + QStringLiteral("\\VersionIndependentProgID"), QString(), plain) &&
         make(key + QStringLiteral("\\Programmable")) &&
         put(key + QStringLiteral("\\InprocServer32"), QString(), module) &&
         put(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")) &&
         make(key + QStringLiteral("\\Control")) && make(key + QStringLiteral("\\Insertable")) &&
         put(key + QStringLiteral("\\ToolboxBitmap32"), QString(), module + QStringLiteral(", ") +
                                                                     QString::number(entry.bitmap)) &&
         put(key + QStringLiteral("\\MiscStatus"), QString(), QStringLiteral("0")) &&
         put(key + QStringLiteral("\\MiscStatus\\1"), QString(), QStringLiteral("132497")) &&
         put(key + QStringLiteral("\\TypeLib"), QString(), braced(LIBID_MERROWLib)) &&
         put(key + QStringLiteral("\\Version"), QString(), QStringLiteral("1.0"));
    return ok;
}

// The type library's registration: the library and the interfaces it describes.
bool registerTypeLibrary(const QString& module) {
    const QString library = QStringLiteral("TypeLib\\") + braced(LIBID_MERROWLib) + QStringLiteral("\\1.0");
    bool ok = put(library, QString(), QStringLiteral("Merrow 1.0 ﾀｲﾌﾟ ﾗｲﾌﾞﾗﾘ")) &&
              put(library + QStringLiteral("\\0\\win64"), QString(), module) &&
              put(library + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("0"));
    for (const QUuid* iid : kInterfaces)
        ok = ok && put(QStringLiteral("Interface\\") + braced(*iid) + QStringLiteral("\\TypeLib"), QString(),
                       braced(LIBID_MERROWLib));
    return ok;
}

} // namespace

} // namespace merrow

using namespace merrow;

extern "C" Q_DECL_EXPORT HRESULT DllGetClassObject(const QUuid& clsid, const QUuid& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const ClassEntry& entry : kClasses)
        if (entry.clsid == clsid)
            return entry.classObject(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" Q_DECL_EXPORT HRESULT DllCanUnloadNow() { return moduleLockCount() == 0 ? S_OK : S_FALSE; }

extern "C" Q_DECL_EXPORT HRESULT DllRegisterServer() {
    const QString module = modulePath();
    if (module.isEmpty())
        return E_FAIL;
    for (const ClassEntry& entry : kClasses)
        if (!registerClass(entry, module)) {
            registry::flush();
            return E_FAIL;
        }
    const bool typeLibrary = registerTypeLibrary(module);
    return registry::flush() && typeLibrary ? S_OK : E_FAIL;
}

extern "C" Q_DECL_EXPORT HRESULT DllUnregisterServer() {
    bool ok = true;
    for (const ClassEntry& entry : kClasses) {
        const QString plain = QString::fromLatin1(entry.progId);
        ok = drop(plain + QStringLiteral(".1")) && ok;
        ok = drop(plain) && ok;
        // Everything below "CLSID", not "CLSID" itself.
        ok = drop(QStringLiteral("CLSID\\") + braced(entry.clsid)) && ok;
    }
    ok = drop(QStringLiteral("TypeLib\\") + braced(LIBID_MERROWLib)) && ok;
    for (const QUuid* iid : kInterfaces)
        ok = drop(QStringLiteral("Interface\\") + braced(*iid)) && ok;
    return registry::flush() && ok ? S_OK : E_FAIL;
}

extern "C" Q_DECL_EXPORT HRESULT DllInstall(bool install, const char16_t* commandLine) {
    if (commandLine && QString::fromUtf16(commandLine).compare(QLatin1String("user"), Qt::CaseInsensitive) == 0)
        sPerUser = true;
    if (!install)
        return DllUnregisterServer();
    const HRESULT registered = DllRegisterServer();
    if (failed(registered))
        DllUnregisterServer();
    return registered;
}
