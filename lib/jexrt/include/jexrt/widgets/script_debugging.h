#pragma once

// How a script view talks to the debugger: it reports the breakpoints the user toggles (lines
// count from 0) and asks for the debugger's current scope and the value of a name there.

#include <jex/types/symbol.h>

#include <QtPlugin>
#include <QString>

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
