#include "objects/stream_errors.h"

#include <jex_compat/objects/exception_object.h>

#include <jex_core/exceptions/core_errors.h>

namespace jex::objects::compatible {

void raiseCompatError(const ActorContext& context, const char16_t* ns, std::int64_t code,
                      const string_t& argument) {
    ExceptionObject::throwException(context, string_t(ns), code, argument, string_t(), string_t(), string_t());
}

void rethrowStreamError(const ActorContext& context, const jex_exception& error) {
    if (exceptions::Convert::is_General_InvalidObject(error))
        raiseCompatError(context, u"JEX", 16);
    if (exceptions::Core::Stream::is_General_InvalidObject(error))
        raiseCompatError(context, u"SEC", 1);
    if (exceptions::Convert::Security::is_General_InvalidPassword(error))
        raiseCompatError(context, u"SEC", 3);
    if (exceptions::Core::Stream::is_General_OperationError(error))
        raiseCompatError(context, u"SEC", 7);
    if (exceptions::Core::Stream::is_General_IOError(error))
        raiseCompatError(context, u"SEC", 10);
    throw error;
}

bool isCloseError(const jex_exception& error) {
    return exceptions::Convert::is_General_InvalidObject(error) ||
           exceptions::Core::Stream::is_General_InvalidObject(error);
}

bool isTransferError(const jex_exception& error) {
    return exceptions::Core::Stream::is_General_OperationError(error) ||
           exceptions::Core::Stream::is_General_IOError(error);
}

} // namespace jex::objects::compatible
