#include <jexrt/runtime/transport_failure.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QString>

#include <any>

namespace jex::loader {
namespace {

const qname_t& codeKey() {
    static const qname_t key = qname_t::fromString(string_t(u"http.transport_error"));
    return key;
}

const qname_t& messageKey() {
    static const qname_t key = qname_t::fromString(string_t(u"http.transport_message"));
    return key;
}

const qname_t& statusKey() {
    static const qname_t key = qname_t::fromString(string_t(u"http.refused_status"));
    return key;
}

} // namespace

jex_exception transportFailure(std::int64_t errorCode, const string_t& errorMessage) {
    jex_exception failure = exceptions::SYS::ResourceLoading_CommunicationError(
        string_t(QStringLiteral("http request failed [%1] ").arg(errorCode) + errorMessage.q_str()));
    auto& extras = failure.info()->extraInfo();
    extras.emplace(codeKey(), std::any(errorCode));
    extras.emplace(messageKey(), std::any(errorMessage));
    return failure;
}

std::optional<Response> transportFailureResponse(const jex_exception& failure, const Request& request) {
    if (!exceptions::SYS::is_ResourceLoading_CommunicationError(failure))
        return std::nullopt;
    const auto& extras = failure.info()->extraInfo();
    const auto code = extras.find(codeKey());
    const auto message = extras.find(messageKey());
    if (code == extras.end() || message == extras.end())
        return std::nullopt;
    return Response(request, 0, binary_t(), std::any_cast<std::int64_t>(code->second),
                    std::any_cast<string_t>(message->second));
}

} // namespace jex::loader

namespace jex::loader {

QString timeoutWords(std::int64_t seconds, const Stall& stall) {
    if (!stall.onTheWay.empty())
        return QStringLiteral("%1 within %2 s").arg(stall.onTheWay.q_str()).arg(seconds);
    if (stall.bodyBytes < 0 && stall.headBegun)
        return QStringLiteral("the server's answer's head was not complete within %1 s").arg(seconds);
    if (stall.bodyBytes < 0)
        return QStringLiteral("the server did not answer within %1 s").arg(seconds);
    const QString came = stall.bodyBytes == 0 ? QStringLiteral("the head")
                         : stall.bodyBytes == 1
                             ? QStringLiteral("the head and 1 byte of the body")
                             : QStringLiteral("the head and %1 bytes of the body").arg(stall.bodyBytes);
    if (stall.stillComing)
        return QStringLiteral("the server's answer was not complete within %1 s, by when %2 had come")
            .arg(seconds)
            .arg(came);
    return QStringLiteral("the server stopped sending after %1: its answer was not complete within %2 s")
        .arg(came)
        .arg(seconds);
}

jex_exception statusFailure(const RefusedStatus& refused, const string_t& detail) {
    jex_exception failure = exceptions::SYS::ResourceLoading_CommunicationError(detail);
    failure.info()->extraInfo().emplace(statusKey(), std::any(refused));
    return failure;
}

std::optional<RefusedStatus> refusedStatus(const jex_exception& failure) {
    const auto& extras = failure.info()->extraInfo();
    const auto found = extras.find(statusKey());
    const auto* refused = found == extras.end() ? nullptr : std::any_cast<RefusedStatus>(&found->second);
    return refused ? std::optional<RefusedStatus>(*refused) : std::nullopt;
}

std::optional<std::int64_t> transportError(const jex_exception& failure) {
    const auto& extras = failure.info()->extraInfo();
    const auto found = extras.find(codeKey());
    const auto* code = found == extras.end() ? nullptr : std::any_cast<std::int64_t>(&found->second);
    return code ? std::optional<std::int64_t>(*code) : std::nullopt;
}

std::optional<string_t> transportMessage(const jex_exception& failure) {
    const auto& extras = failure.info()->extraInfo();
    const auto found = extras.find(messageKey());
    const auto* message = found == extras.end() ? nullptr : std::any_cast<string_t>(&found->second);
    return message ? std::optional<string_t>(*message) : std::nullopt;
}

} // namespace jex::loader
