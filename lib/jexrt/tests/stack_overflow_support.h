#pragma once

// Whether running something ends in the script's stack overflow error.

#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/exception.h>

#include <functional>

namespace jex::test {

inline bool isStackOverflow(const std::function<void()>& run) {
    try {
        run();
    } catch (const jex_exception& e) {
        return exceptions::SYS::is_Script_StackOverFlow(e);
    }
    return false;
}

} // namespace jex::test
