#pragma once

// A network transfer that ends without any HTTP answer (host not found, connection refused,
// TLS failure) fails with ResourceLoading_CommunicationError. The failure carries the reply's
// error code and text, so that a caller that reports such failures as answers can make the
// response that stands for it.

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

} // namespace jex::loader
