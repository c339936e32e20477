#include <jex_core/net_library.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/string.h>

#include <QString>

namespace jex::core {

namespace {

const string_t& partName() {
    static const string_t name(u"jex_core_net");
    return name;
}

using PartFunction = const NetLibrary* (*)();

} // namespace

const NetLibrary* netLibrary() {
    // A failed open is not retried: the file does not appear while the process runs.
    static const NetLibrary* const part = [] {
        const auto function =
            reinterpret_cast<PartFunction>(plugin::Loader::resolve(partName(), JEX_CORE_NET_LIBRARY_FUNCTION, nullptr));
        return function ? function() : nullptr;
    }();
    return part;
}

const NetLibrary& requireNetLibrary() {
    if (const NetLibrary* part = netLibrary())
        return *part;
    throw exceptions::SYS::ResourceLoading_RequestFailed(
        string_t(QStringLiteral("cannot load class library '") + partName().q_str() + QLatin1Char('\'')));
}

void loadNetClass(ActorContext& context, const qname_t& name) {
    if (const NetLibrary* part = netLibrary())
        part->loadClass(context, name);
}

} // namespace jex::core
