// The entry of the core library's network part: the core library resolves the one exported
// function, whose table builds the part's classes and serves Application's certificate
// members.

#include <jex_core/library_part.h>
#include <jex_core/net_library.h>

#include "objects/client_certificate_records.h"

#include <jex_core/objects/http_session_object.h>
#include <jex_core/objects/localdb_object.h>
#include <jex_core/objects/localdb_statement_object.h>
#include <jex_core/objects/socket_listener_object.h>
#include <jex_core/objects/tcp_socket_listener_object.h>
#include <jex_core/objects/tcp_socket_object.h>
#include <jex_core/objects/web_socket_listener_object.h>
#include <jex_core/objects/web_socket_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex;
using namespace jex::objects::core;
using namespace jex::objects::net;

namespace {

const core::ClassFactoryMap& classFactories() {
    static const core::ClassFactoryMap factories = {
        JEX_PART_CLASS(SocketListenerObject),
        JEX_PART_CLASS(TcpSocketObject),
        JEX_PART_CLASS(TcpSocketListenerObject),
        JEX_PART_CLASS(WebSocketObject),
        JEX_PART_CLASS(WebSocketListenerObject),
        JEX_PART_CLASS(HttpSessionObject),
        JEX_PART_CLASS(LocalDBObject),
        JEX_PART_CLASS(LocalDBStatementObject),
    };
    return factories;
}

const core::NetLibrary kPart = {&core::loadPartClass<&classFactories>, &fncGetClientCertificateList,
                                &fncGetUsingClientCertificate, &fncSetClientCertificate};

} // namespace

extern "C" Q_DECL_EXPORT const core::NetLibrary* jexCoreNetLibrary() { return &kPart; }
