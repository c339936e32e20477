#pragma once

// The script class "JEX::Common::Net::HttpRequest": one prepared HTTP request (headers, form
// parameters, body bytes, a time-out and a download file) that a session created and sends as
// a copy. The object only collects settings; sending never changes it.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <memory>
#include <vector>

namespace jex::objects::net {

class HttpRequestObject : public core::Object {
public:
    HttpRequestObject(ActorContext& context, const Class& cls, const symbol_t& subType, const QUrl& url,
                      const string_t& asyncRequestId);
    ~HttpRequestObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new request object for the URL, as sessions make them.
    static Reference::Local<HttpRequestObject> make(ActorContext& context, const QUrl& url,
                                                    const string_t& asyncRequestId);

    const string_t& asyncRequestId() const noexcept { return mAsyncRequestId; }
    const loader::Request& getRequest() const noexcept { return mRequest; }
    QUrl getRequestUrl() const { return mRequest.url(); }

protected:
    using Args = std::vector<Variant>;

    Variant fncAddParam_v1(Args&& args);
    Variant fncAddParam_v2(Args&& args);
    Variant fncSetHeader(Args&& args);
    Variant fncWrite(Args&& args);
    Variant fncSetDownloadPath(Args&& args);

private:
    loader::Request mRequest;
    string_t mAsyncRequestId;

    JEX_CORE_CLASS_GLUE(HttpRequestObject)
};

} // namespace jex::objects::net
