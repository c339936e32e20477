// The declaration of "JEX::Common::Net::HttpSession"; its code is in the network part.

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

const ClassSpec& httpSession() {
    using MM = MethodModifier;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::HttpSession")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect, {},
        {declareProperty(ApiInfo(1), u"isAccessible", R, u"bool")},
        {
            declareMethod(ApiInfo(1), u"findSession", MM::None, signature(u"HttpSession (str url)")),
            declareMethod(ApiInfo(1), u"getSession", MM::None, signature(u"HttpSession ()")),
            declareMethod(ApiInfo(1), u"toAbsoluteUrl", MM::None, signature(u"str (str path[, str base])")),
        },
        {declareProperty(ApiInfo(1), u"protocol", R, u"str"), declareProperty(ApiInfo(1), u"proxy", R, u"str"),
         declareProperty(ApiInfo(1), u"server", R, u"str"), declareProperty(ApiInfo(1), u"lastUrl", R, u"str")},
        {
            declareMethod(ApiInfo(1), u"createRequest", MM::None, signature(u"HttpRequest (str url)")),
            declareMethod(ApiInfo(1), u"dele", MM::None,
                          {signature(u"HttpResponse(str url)"), signature(u"HttpResponse(HttpRequest req)")}),
            declareMethod(ApiInfo(1), u"get", MM::None,
                          {signature(u"HttpResponse(str url)"), signature(u"HttpResponse(HttpRequest req)")}),
            declareMethod(ApiInfo(1, 5), u"getCookie", MM::None, signature(u"?([str id])")),
            declareMethod(ApiInfo(5), u"getCookie", MM::None, signature(u"?([str id[, str path]])")),
            declareMethod(ApiInfo(1), u"isLoginSession", MM::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"post", MM::None, signature(u"HttpResponse(HttpRequest req)")),
            declareMethod(ApiInfo(1), u"put", MM::None,
                          {signature(u"HttpResponse(str url, str str_contents)"),
                           signature(u"HttpResponse(str url, readable readable_contents)"),
                           signature(u"HttpResponse(HttpRequest req)")}),
            declareMethod(ApiInfo::hidden(5), u"patch", MM::None, signature(u"HttpResponse(HttpRequest req)")),
        },
        {}, sym(u"server"), {});
    return spec;
}

} // namespace jex::objects::net::specs
