#include <jexrt/runtime/loader_future.h>

namespace jex::loader {

const char16_t* verbText(Verb verb) noexcept {
    switch (verb) {
    case Verb::Unknown:
        return u"<unknown>";
    case Verb::Get:
        return u"GET";
    case Verb::Post:
        return u"POST";
    case Verb::Put:
        return u"PUT";
    case Verb::Delete:
        return u"DELETE";
    case Verb::Head:
        return u"HEAD";
    case Verb::Patch:
        return u"PATCH";
    }
    return u"";
}

binary_t Request::getHeader(const symbol_t& name) const {
    const auto found = mHeaders.find(name);
    return found == mHeaders.end() ? binary_t() : found->second;
}

QString urlForLog(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo);
}

std::unique_ptr<ResponseBody> Request::createResponseBody(binary_t&& initial) const {
    std::unique_ptr<ResponseBody> body;
    if (mResponseBodySavePath.empty())
        body = std::make_unique<BasicResponseBody>();
    else
        body = std::make_unique<FileResponseBody>(mId, mResponseBodySavePath);
    if (!initial.empty())
        body->write(*initial, 0, -1);
    return body;
}

} // namespace jex::loader
