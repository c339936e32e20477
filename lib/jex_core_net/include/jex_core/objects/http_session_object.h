#pragma once

// The script class "JEX::Common::Net::HttpSession": synchronous HTTP to one server through the
// actor's resource loader. Bound to a URL's scheme, host and port, whose path is the base of
// relative URLs; it sends each request object it created once.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/host_locator.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <memory>
#include <unordered_map>
#include <vector>

namespace jex::objects::net {

class HttpRequestObject;

class HttpSessionObject : public core::Object {
public:
    HttpSessionObject(ActorContext& context, const Class& cls, const symbol_t& subType, const QUrl& url);
    ~HttpSessionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    using Args = std::vector<Variant>;

    Variant fncCreateRequest(Args&& args);
    Variant fncDele(Args&& args);
    Variant fncGet(Args&& args);
    Variant fncPost(Args&& args);
    Variant fncPut(Args&& args);
    Variant fncPatch(Args&& args);
    Variant fncGetCookieV1(Args&& args);
    Variant fncGetCookieV5(Args&& args);
    Variant fncIsLoginSession(Args&& args);

    static Variant fncFindSession(ActorContext& context, Args&& args);
    static Variant fncGetSession(ActorContext& context, Args&& args);
    static Variant fncToAbsoluteUrl(ActorContext& context, Args&& args);

    void cleanupRequests();
    // Whether the application's jar may show its cookies for the session's server: when that is
    // the actor's own origin, or once the server has answered this session; never a secret of
    // a site the script has not talked to through the session.
    bool mayReadCookies();
    Variant getCookieImpl(const string_t& id, const string_t& path);
    string_t getProxyServer() const;

private:
    static Variant makeSession(ActorContext& context, const QUrl& url);
    QUrl baseUrl() const;
    // The common road of the verbs: target, resolution, one load, the response object.
    Variant send(Args&& args, loader::Verb verb);

    HostLocator mLocator;
    string_t mPath;
    std::unordered_map<loader::RequestId, Reference::Weak<HttpRequestObject>> mRequests;
    bool mServerAnswered = false;

    JEX_CORE_CLASS_GLUE(HttpSessionObject)
};

} // namespace jex::objects::net
