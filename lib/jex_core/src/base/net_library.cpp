#include <jex_core/net_library.h>

#include <jex_core/library_part.h>

namespace jex::core {

namespace {

const LibraryPart<NetLibrary> kPart(u"jex_core_net", JEX_CORE_NET_LIBRARY_FUNCTION);

} // namespace

const NetLibrary* netLibrary() {
    return kPart.get();
}

const NetLibrary& requireNetLibrary() {
    return kPart.require();
}

void loadNetClass(ActorContext& context, const qname_t& name) {
    if (const NetLibrary* part = netLibrary())
        part->loadClass(context, name);
}

} // namespace jex::core
