#include "environment.h"

#include "installed_runtime.h"
#include "name_rule.h"

#include <merrow/file_version.h>
#include <merrow/registry.h>

#include <memory>
#include <new>

namespace merrow {

namespace {

using norvane::registry::Root;
namespace fileversion = norvane::fileversion;
namespace registry = norvane::registry;

enum class Version { Read, Missing, NoMemory };

Version readVersion(const QString& file, QString* text) {
    const std::uint32_t size = fileversion::versionInfoSize(file);
    if (size == 0)
        return Version::Missing;
    // The size comes from the file: a failed allocation is reported, not thrown.
    const std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    if (!data)
        return Version::NoMemory;
    fileversion::FixedFileInfo fixed{};
    if (!fileversion::readVersionInfo(file, size, data.get()) || !fileversion::rootBlock(data.get(), size, &fixed))
        return Version::Missing;
    *text = QStringLiteral("%1.%2.%3.%4")
                .arg(fixed.fileVersionMS >> 16)
                .arg(fixed.fileVersionMS & 0xffff)
                .arg(fixed.fileVersionLS >> 16)
                .arg(fixed.fileVersionLS & 0xffff);
    return Version::Read;
}

// A classes-root default value read into a buffer of `bufferSize` bytes; empty when the key is
// missing or the value (ANSI bytes and the terminating zero) does not fit.
QString classesValue(const QString& key, int bufferSize) {
    const QString value = registry::value(Root::ClassesRoot, key).toString();
    return ansiLength(value) + 1 > bufferSize ? QString() : value;
}

} // namespace

HRESULT CNorvaneEnv::QueryInterface(const QUuid& iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_INorvaneEnv) {
        *object = static_cast<INorvaneEnv*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CNorvaneEnv::GetVersion(QString* version) {
    if (!version)
        return E_POINTER;
    version->clear();
    const QString runtime = installedRuntime(
        {QStringLiteral("SOFTWARE\\BRACKWELL\\Norvane"), QStringLiteral("SOFTWARE\\Brackwell\\Norvane")});
    if (runtime.isEmpty())
        return S_OK;
    return readVersion(runtime, version) == Version::Read ? S_OK : E_FAIL;
}

HRESULT CNorvaneEnv::GetVersionEx(const QString& extension, QString* version) {
    if (!version)
        return E_POINTER;
    version->clear();
    const QString progId = classesValue(extension, 256);
    if (progId.isEmpty())
        return S_OK;
    const QString server = classesValue(progId + QStringLiteral("\\protocol\\StdFileEditing\\server"), 4096);
    if (ansiLength(server) + 1 <= 4)
        return S_OK;
    QString text;
    if (readVersion(server, &text) == Version::NoMemory)
        return E_FAIL;
    *version = text;
    return S_OK;
}

} // namespace merrow
