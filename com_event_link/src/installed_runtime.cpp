#include "installed_runtime.h"

#include "name_rule.h"

#include <merrow/registry.h>

namespace merrow {

namespace {

using norvane::registry::Root;
namespace registry = norvane::registry;

constexpr int kBufferSize = 4096;

} // namespace

QString installedRuntime(const QStringList& keys) {
    for (const QString& key : keys) {
        if (!registry::keyExists(Root::LocalMachine, key))
            continue;
        QString folder = registry::value(Root::LocalMachine, key, QStringLiteral("HOME")).toString();
        // Its size with the terminating zero; one too long for the buffer is caught below.
        if (ansiLength(folder) + 1 <= 2)
            return QString();
        // The separator of this platform's paths is never the trail byte of a double-byte
        // character, so a final '/' always ends the folder.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const int used = ansiLength(folder);
        if (used >= kBufferSize)
            return QString();
        const QString file = registry::value(Root::LocalMachine, key, QStringLiteral("FILE")).toString();
        const int fileSize = ansiLength(file) + 1;
        if (fileSize <= 5 || fileSize > kBufferSize - used)
            return QString();
        return folder + file;
    }
    return QString();
}

} // namespace merrow
