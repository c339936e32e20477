// The entry of the core library's network part: the core library resolves the one exported
// function, whose table builds the part's classes and serves Application's certificate
// members.

#include <jex_core/class_tables.h>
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
        {SocketListenerObject::spec().name(), &SocketListenerObject::makeClass},
        {TcpSocketObject::spec().name(), &TcpSocketObject::makeClass},
        {TcpSocketListenerObject::spec().name(), &TcpSocketListenerObject::makeClass},
        {WebSocketObject::spec().name(), &WebSocketObject::makeClass},
        {WebSocketListenerObject::spec().name(), &WebSocketListenerObject::makeClass},
        {HttpSessionObject::spec().name(), &HttpSessionObject::makeClass},
        {LocalDBObject::spec().name(), &LocalDBObject::makeClass},
        {LocalDBStatementObject::spec().name(), &LocalDBStatementObject::makeClass},
    };
    return factories;
}

void loadClass(ActorContext& context, const qname_t& name) { core::loadClass(classFactories(), context, name); }

const core::NetLibrary kPart = {&loadClass, &fncGetClientCertificateList, &fncGetUsingClientCertificate,
                                &fncSetClientCertificate};

} // namespace

extern "C" Q_DECL_EXPORT const core::NetLibrary* jexCoreNetLibrary() { return &kPart; }
