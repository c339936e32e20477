#pragma once

// The script class "JEX::Common::Net::HttpResponse": one complete answer of the resource
// loader (status, requested URL, headers, body, transport error) as sessions hand it to
// scripts. Only the cursor of readLine changes after the object is made.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QTextStream>

#include <memory>
#include <vector>

namespace jex::objects::net {

class HttpResponseObject : public core::Object {
public:
    HttpResponseObject(ActorContext& context, const Class& cls, const symbol_t& subType, loader::Response&& response);
    ~HttpResponseObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new response object that owns the response, as sessions make them.
    static Reference::Local<HttpResponseObject> make(ActorContext& context, loader::Response&& response);

protected:
    using Args = std::vector<Variant>;

    Variant fncGetHeader(Args&& args) const;
    Variant fncGetHeaderList(Args&& args) const;
    Variant fncRead(Args&& args);
    Variant fncReadLine(Args&& args);
    Variant fncGetError(Args&& args) const;

private:
    loader::Response mResponse;
    std::unique_ptr<QByteArray> mLineBytes;
    std::unique_ptr<QTextStream> mLineReader;

    JEX_CORE_CLASS_GLUE(HttpResponseObject)
};

} // namespace jex::objects::net
