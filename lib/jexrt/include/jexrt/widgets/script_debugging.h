#pragma once

// How a script view talks to the debugger: it reports the breakpoints the user toggles in
// the shown script and asks for the scope the debugger stands in and for a variable's value.
// Lines count from 0.

#include <jex/types/symbol.h>

#include <QString>
#include <QtPlugin>

namespace jex {

class IScriptDebugging {
public:
    virtual ~IScriptDebugging() = default;
    virtual void setBreakPoint(int line, bool set) = 0;
    virtual void clearBreakPoints() = 0;
    virtual symbol_t getCurrentDebuggerScope() = 0;
    virtual QString getValueFromDebugger(const symbol_t& name) = 0;
};

} // namespace jex

Q_DECLARE_INTERFACE(jex::IScriptDebugging, "IScriptDebugging")
