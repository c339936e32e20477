#pragma once

// The script engine of one actor. What exists so far is the abort state that the
// interpreter checks before every instruction; the execution driver, compiling, imports,
// namespace preparation and events join it here.

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_service.h>

#include <atomic>

namespace jex {

class Engine final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::Engine;

    explicit Engine(ActorContext& context);
    ~Engine() override;

    void setup() override {}
    void dispose() override {}

    // Stops the actor's script execution for good: every later instruction check answers
    // aborted, and the actor's indicator shows the aborted status.
    void abort();
    // Aborted, or the actor is shutting down. Asked before every instruction, so it reads
    // the actor's finishing flag directly.
    bool isAborted() const noexcept { return mAborted || mFinishFlag->load(std::memory_order_relaxed); }

private:
    bool mAborted = false;
    const Actor::FinishFlag mFinishFlag;
};

} // namespace jex
