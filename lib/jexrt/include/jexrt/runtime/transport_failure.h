#pragma once

// A network transfer that ends without any HTTP answer (host not found, connection refused,
// TLS failure) fails with ResourceLoading_CommunicationError. The failure carries the reply's
// error code and text, so that a caller that reports such failures as answers can make the
// response that stands for it, and one that tells the user can say what happened. So does an
// answer whose status was refused, with its status.

#include <jexrt/runtime/loader_response.h>

#include <jex/exception.h>

#include <cstdint>
#include <optional>

namespace jex::loader {

// The communication error of a transfer without an answer, carrying the error code and text.
jex_exception transportFailure(std::int64_t errorCode, const string_t& errorMessage);

// The response with status 0, the error code and the text that a failure made by
// transportFailure stands for; none for any other failure.
std::optional<Response> transportFailureResponse(const jex_exception& failure, const Request& request);

// The communication error of an answer with a status that was not accepted (a server's, or the
// status that a file of the disk or of the runtime's own stands for), carrying the status.
struct RefusedStatus {
    std::int64_t status = 0;
    bool file = false;
    std::int64_t waitedInVain = 0; // the seconds waited when the status stands for no answer
    string_t note{};               // why the server's refusal stands (Response::refusalNote)
    Stall stall{};                 // Response::stall
};
jex_exception statusFailure(const RefusedStatus& refused, const string_t& detail);

// What a time-out of so many seconds says: what was awaited on the way to the server (a
// proxy's answer); else that the server did not answer; else, once the head of its answer came,
// that it stopped sending after what had come (nothing came for a second or more), or that
// its answer was not complete with what had come (it was still coming).
QString timeoutWords(std::int64_t seconds, const Stall& stall);

// What a failure made by these carries: the refused status, the transport's error code (a
// QNetworkReply::NetworkError); none for any other failure.
std::optional<RefusedStatus> refusedStatus(const jex_exception& failure);
std::optional<std::int64_t> transportError(const jex_exception& failure);
// The transport's text that goes with its error code; none for any other failure.
std::optional<string_t> transportMessage(const jex_exception& failure);

} // namespace jex::loader
