#pragma once

// CNorvaneEnv: the version of the installed runtime program (GetVersion) and of the program
// that serves a file type (GetVersionEx), as "major.minor.build.revision" from the file's
// version information. It has no ISupportErrorInfo and sets no error information. There is
// no browser protected mode here, so both members always run.

#include "com_object.h"

#include <QString>

namespace merrow {

class CNorvaneEnv final : public INorvaneEnv, public ComObject<CNorvaneEnv> {
public:
    HRESULT QueryInterface(const QUuid& iid, void** object) override;
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    // An empty text when no runtime is registered; E_FAIL when its file has no readable version.
    HRESULT GetVersion(QString* version) override;
    // An empty text when any step from the extension to the server's version is missing.
    HRESULT GetVersionEx(const QString& extension, QString* version) override;
};

} // namespace merrow
