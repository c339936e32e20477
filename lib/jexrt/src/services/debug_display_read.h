#pragma once

// What the debugger reads for the IDE to show (a watch, a property list) only reads: values are
// read as a stack digest reads them, with no warning of the script's own, and what a getter or
// a "[]" raises becomes the row's error text, never the program's uncaught error.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <jex/types/exception.h>

#include <QString>

namespace jex {

class DisplayRead {
public:
    explicit DisplayRead(const ActorContext& context) : mContext(context) { mContext.enterStackDigestMode(); }
    ~DisplayRead() { mContext.leaveStackDigestMode(); }
    DisplayRead(const DisplayRead&) = delete;
    DisplayRead& operator=(const DisplayRead&) = delete;

    // The row's "error": the exception's category, codes and message on one line.
    static QString errorText(const jex_exception& error) {
        return AppContext::formatExceptionString(error.info()).q_str();
    }

private:
    const ActorContext& mContext;
};

} // namespace jex
