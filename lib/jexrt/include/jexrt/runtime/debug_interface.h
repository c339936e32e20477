#pragma once

// The debugger's side of one actor: the virtual machine reports breakable points and
// explicit breaks here, and the debugger decides whether the actor pauses. Only the part
// that running script code needs is here; no debug server exists in this runtime yet, so
// no debugger is ever attached and the actor always goes on at once.

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>

#include <jexc/common/source_location.h>
#include <jexc/jex5/ids.h>

#include <jex/types/string.h>

#include <cstdint>
#include <memory>

namespace jex {

class IJEXObject;

namespace vm {
class Executable;
}
namespace loader {
class Request;
class Response;
}

class DebugInterface : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::DebugInterface;

    // What the actor does after a breakable point or a break.
    static constexpr int kContinue = 0;
    static constexpr int kStop = 1;

    explicit DebugInterface(ActorContext& context) noexcept : ActorService(context) {}
    ~DebugInterface() override;

    void setup() override {}
    void dispose() override {}

    // Whether to pause at the breakable point `index` of the section, from the breakpoints
    // and the engine's stepping mode; kContinue, or what the pause ended with.
    virtual int onBreakablePointReached(const std::shared_ptr<const vm::Executable>& executable,
                                        compiler::jex5::code_section_id_t sectionId, std::uint32_t index);
    // Pauses the actor at an explicit break until the debugger resumes it; kStop when the
    // debugger stopped the actor. Without an attached debugger there is nobody to resume it,
    // so it returns kContinue at once instead of waiting for ever.
    virtual int performBreakPointReached(const string_t& resource, const compiler::common::SourceLocation& position);
    // Adds the event to the event log that an attached debugger shows (posted, or sent);
    // the log is kept only while a debugger has it switched on.
    virtual void postEventLog(const Reference::Local<IJEXObject>& event, bool posted);

    // The debugger's network log of a debugged actor: each request as asked for, the same
    // request as it went out (the headers and body actually sent), and each response handed
    // out. The log goes to the IDE through the debug receiver; without one nothing is posted.
    virtual void postRequestLog(const loader::Request& request);
    virtual void postUpdateRequestLog(const loader::Request& request);
    virtual void postResponseLog(const loader::Response& response);
};

} // namespace jex
