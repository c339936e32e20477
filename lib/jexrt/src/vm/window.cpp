#include "window.h"

#include "dispatch_roads.h"

#include <QByteArray>
#include <QtGlobal>

namespace jex::vm {

Window::~Window() = default;

bool Window::enabled() noexcept {
    static const bool on = qgetenv("JEX_WINDOW_CALLS") != "0";
    return on;
}

WindowCall& Window::grow(std::size_t depth) {
    while (mCalls.size() <= depth)
        mCalls.push_back(std::make_unique<WindowCall>());
    return *mCalls[depth];
}

bool Window::qualifies(const ExecutableSection& section) noexcept {
    if (!section.paramsAreArguments || !section.untypedResult || !section.typedVariables.empty() ||
        section.code->captured_num != 0 || section.registers.empty())
        return false;
    const RegisterSection& code = section.registers;
    for (std::size_t i = 0; i < code.size(); ++i) {
        switch (static_cast<Road>(code[i].road)) {
        case Road::Handler:
            // The CALL of a name and call run as one is never dispatched by itself.
            if (i > 0 && static_cast<Road>(code[i - 1].road) == Road::GetCall)
                continue;
            return false;
        case Road::PushConstant:
        case Road::StoRet:
        case Road::SubscStore:
            return false;
        default:
            continue;
        }
    }
    return true;
}

} // namespace jex::vm
