#pragma once

// The core library's network part: the classes and functions that need Qt Network,
// WebSockets and Sql live in libjex_core_net.so, so that a start whose scripts use none of
// them neither maps nor binds those libraries. The core library offers the classes by their
// declarations (net_class_specs.h) and opens the part on the first use of one of them.

#include <jexrt/runtime/variant.h>

#include <jex/types/qname.h>

#include <vector>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::core {

// What the part hands the core library; every function runs on the calling actor's thread.
struct NetLibrary {
    // Builds one of the part's classes for the context and registers it.
    void (*loadClass)(ActorContext& context, const qname_t& name);
    // Application's TLS client-certificate members.
    Variant (*getClientCertificateList)(ActorContext& context, std::vector<Variant>&& args);
    Variant (*getUsingClientCertificate)(ActorContext& context, std::vector<Variant>&& args);
    Variant (*setClientCertificate)(ActorContext& context, std::vector<Variant>&& args);
};

// The part, opened once per process on the first call; null (logged) when it cannot be.
const NetLibrary* netLibrary();
// The same, but the resource loading error RequestFailed when the part cannot be opened.
const NetLibrary& requireNetLibrary();
// A class loader that builds the part's class on its first use in an actor; a part that
// cannot be opened leaves the class unknown (ClassNotFound where it is asked for).
void loadNetClass(ActorContext& context, const qname_t& name);

} // namespace jex::core

// The one function the part exports under exactly this name.
#define JEX_CORE_NET_LIBRARY_FUNCTION "jexCoreNetLibrary"
