#include <jexrt/runtime/debug_interface.h>

#include <jexrt/runtime/actor_context.h>

namespace jex {

DebugInterface::~DebugInterface() = default;

// No debugger is attached: nothing is set to stop at and no stepping is in progress.
int DebugInterface::onBreakablePointReached(const std::shared_ptr<const vm::Executable>&,
                                            compiler::jex5::code_section_id_t, std::uint32_t) {
    return kContinue;
}

int DebugInterface::performBreakPointReached(const string_t&, const compiler::common::SourceLocation&) {
    return kContinue;
}

// Without an attached debugger the event log is never switched on.
void DebugInterface::postEventLog(const Reference::Local<IJEXObject>&, bool) {}

// No debug receiver exists to carry the network log to an IDE.
void DebugInterface::postRequestLog(const loader::Request&) {}
void DebugInterface::postUpdateRequestLog(const loader::Request&) {}
void DebugInterface::postResponseLog(const loader::Response&) {}

DebugInterface& ActorContext::debugInterface() const {
    return service<DebugInterface>();
}

namespace {
const ActorServiceRegistry::Registrar kDebugInterfaceRegistrar(ActorServiceKind::DebugInterface, [](ActorContext& context) {
    return std::make_unique<DebugInterface>(context);
});
} // namespace

} // namespace jex
