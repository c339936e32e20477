// Creation of registered classes and the thread's error information.

#include <merrow/com.h>
#include <merrow/registry.h>

#include <QFileInfo>
#include <QLibrary>

namespace merrow::com {

namespace {

struct ErrorInfo {
    bool set = false;
    QString description;
    QString source;
};

thread_local ErrorInfo tErrorInfo;

using GetClassObject = HRESULT (*)(const QUuid&, const QUuid&, void**);

} // namespace

HRESULT createInstance(const QUuid& clsid, const QUuid& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const QString key = QStringLiteral("CLSID\\") + clsid.toString(QUuid::WithBraces).toUpper() +
                        QStringLiteral("\\InprocServer32");
    const QString module = norvane::registry::value(norvane::registry::Root::ClassesRoot, key).toString();
    if (module.isEmpty())
        return REGDB_E_CLASSNOTREG;
    // Only an absolute path: a bare name would go through the system's search path.
    if (!QFileInfo(module).isAbsolute())
        return CO_E_SERVER_EXEC_FAILURE;
    QLibrary library(module);
    // Modules stay loaded for the process, as COM keeps them until it is asked to free them.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto getClassObject = reinterpret_cast<GetClassObject>(library.resolve("DllGetClassObject"));
    if (!getClassObject)
        return CO_E_SERVER_EXEC_FAILURE;
    IClassFactory* factory = nullptr;
    const HRESULT got = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (failed(got))
        return got;
    const HRESULT made = factory->CreateInstance(nullptr, iid, object);
    factory->Release();
    return made;
}

void setErrorInfo(const QString& description, const QString& source) {
    tErrorInfo = ErrorInfo{true, description, source};
}

bool takeErrorInfo(QString* description, QString* source) {
    if (!tErrorInfo.set)
        return false;
    if (description)
        *description = tErrorInfo.description;
    if (source)
        *source = tErrorInfo.source;
    tErrorInfo = ErrorInfo();
    return true;
}

} // namespace merrow::com
