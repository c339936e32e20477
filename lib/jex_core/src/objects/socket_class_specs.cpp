// The declarations of "JEX::Common::Net::SocketListener", "TcpSocket", "TcpSocketListener",
// "WebSocket" and "WebSocketListener"; their code is in the network part.

#include <jex_core/net_class_specs.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

namespace jex::objects::net::specs {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

const ClassSpec& socketListener() {
    using MM = MethodModifier;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::SocketListener")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Abstract, {}, {}, {},
        {declareProperty(ApiInfo(1), u"isListening", R, u"bool"), declareProperty(ApiInfo(1), u"port", R, u"int")},
        {
            declareMethod(ApiInfo(1), u"start", MM::None, signature(u"bool (int port)")),
            declareMethod(ApiInfo(1), u"stop", MM::None, signature(u"void ()")),
        },
        {EventSpec(ApiInfo(1), sym(u"Accept"), EventModel::Send)}, sym(u"isListening"), {});
    return spec;
}

const ClassSpec& tcpSocket() {
    static const ClassSpec spec(ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::TcpSocket")),
                                qname_t::fromString(string_t(u"JEX::Common::Net::Socket")), {}, ClassFeature::None,
                                {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

const ClassSpec& tcpSocketListener() {
    static const ClassSpec spec(ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::TcpSocketListener")),
                                qname_t::fromString(string_t(u"JEX::Common::Net::SocketListener")), {},
                                ClassFeature::None, {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

const ClassSpec& webSocket() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::WebSocket")),
        qname_t::fromString(string_t(u"JEX::Common::Net::Socket")), {}, ClassFeature::None, {}, {}, {}, {},
        {declareMethod(ApiInfo(1), u"open", MethodModifier::None, signature(u"bool (str url[, int nouse[, num timeout]])"))},
        {}, symbol_t(), {});
    return spec;
}

const ClassSpec& webSocketListener() {
    static const ClassSpec spec(ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::WebSocketListener")),
                                qname_t::fromString(string_t(u"JEX::Common::Net::SocketListener")), {},
                                ClassFeature::None, {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::net::specs
