#pragma once

// The per-actor registry that makes script properties react to each other: change handlers
// run when one property's value changes, and reflect rules (the "&=" bindings) keep a target
// property equal to an expression over other properties. Writers only record the changed key
// (`notify`); the work is batched into passes of `reflect`, which the interpreter runs after
// mutating instructions, the engine before it runs a frame and the actor when its
// reserve-reflect message arrives. Used only on the actor's thread.

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/variant.h>

#include <jexc/jex5/ids.h>

#include <jex/types/id_base.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class QTextStream;

namespace jex {

namespace vm {
class Executable;
}

namespace pvo {
struct _change_observer_id_tag;
struct _reflect_observer_id_tag;
} // namespace pvo

class PropertyValueObserver final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::PropertyValueObserver;

    // Ids are unique across the actors of the process; 0 means "not registered".
    using ChangeObserverId = issuable_id_base_t<pvo::_change_observer_id_tag, std::uint64_t>;
    using ReflectObserverId = issuable_id_base_t<pvo::_reflect_observer_id_tag, std::uint64_t>;
    using KeySet = std::unordered_set<reflect::Key, reflect::Key::Hash>;
    // Called with the object and the property's old and new value.
    using ChangeHandler =
        std::function<void(ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant&)>;

    // A pass that keeps notifying keys after this many repetitions is a set of rules that
    // never settle; reflect gives up with Script_LoopedReflection.
    static constexpr std::size_t kMaxReflectRepetitions = 1000;

    struct ChangeHandlerInfo {
        ChangeObserverId id;
        reflect::Key target;
        Primitive lastValue;
        ChangeHandler handler;
    };

    struct ReflectInfo {
        ReflectObserverId id;
        reflect::Key target;
        std::vector<reflect::Key> capturedKeys; // by variable index of the dependency section
        KeySet dependencies;
        std::shared_ptr<const vm::Executable> executable;
        compiler::jex5::code_section_id_t dependencySection;
        compiler::jex5::code_section_id_t valueSection;
        Handle::Id scope; // the sections run with it as their target; not kept alive
        namespace_t ns;
        bool fixed = false;
        bool forcedRun = false;
    };

    explicit PropertyValueObserver(ActorContext& context);
    ~PropertyValueObserver() override;

    void setup() override {}
    void dispose() override;

    // Registers a handler on an observable property of a living object; 0 otherwise. A null
    // handler is a broken invariant.
    ChangeObserverId addChangeHandler(const reflect::Key& target, ChangeHandler handler);
    // The same, with a handler that raises the named event on the object: posted in
    // compatibility mode, sent at once (result dropped) otherwise.
    ChangeObserverId addChangeHandler(const reflect::Key& target, const symbol_t& eventName);
    // Registers a rule, captures its dependencies and runs it once. 0 when the executable or
    // the scope is empty, or when the rule is not kept after its first run (its target is
    // gone, or it depends on nothing). Errors of the capture and of the first run pass on; a
    // rule whose first run failed stays registered.
    ReflectObserverId addReflect(const reflect::Key& target, std::shared_ptr<const vm::Executable> executable,
                                 compiler::jex5::code_section_id_t dependencySection,
                                 compiler::jex5::code_section_id_t valueSection,
                                 const Reference::Local<IJEXObject>& scope, const namespace_t& ns);

    void removeObserver(ChangeObserverId id);
    void removeObserver(ReflectObserverId id);
    // Every rule and handler that targets a property of the object (not those that only
    // depend on it).
    void removeObserver(const Handle::Id& object);
    void removeReflect(const reflect::Key& target);
    void removeChangeHandler(const reflect::Key& target);
    bool isReflectTarget(const reflect::Key& target) const;
    bool isChangeHandlerTarget(const reflect::Key& target) const;

    // Records the change and posts a reserve-reflect message to the actor; runs nothing.
    void notify(const reflect::Key& key);
    // Runs rules and handlers until no notified key is left. A call made while a pass runs
    // returns at once and leaves its work to that pass. Asked after every mutating
    // instruction, so the idle test stays inline.
    void reflect() {
        if (!mReflecting && hasWork())
            runPass();
    }
    // Whether a change waits for reflection or a rule for its dependencies. Whatever makes
    // this true also raises the actor's safe-point flag (ReferenceManager::raiseSafePointWork),
    // so that the interpreter comes to reflect.
    bool hasWork() const noexcept { return !mPending.empty() || !mUnfixed.empty(); }

    // Each rule with its target and dependencies, in id order.
    void dumpReflectDependency(QTextStream& stream, bool absolute) const;

    std::size_t reflectCount() const noexcept { return mReflects.size(); }
    std::size_t changeHandlerCount() const noexcept { return mHandlers.size(); }
    const KeySet& pendingKeys() const noexcept { return mPending; }

protected:
    std::shared_ptr<ReflectInfo> findReflect(ReflectObserverId id) const;
    std::shared_ptr<ChangeHandlerInfo> findChangeHandler(ChangeObserverId id) const;
    // Whether the handler stays.
    bool handleChange(ChangeHandlerInfo& info);
    // Runs the value section and writes a changed result; whether the rule stays.
    bool reflect(ReflectInfo& rule);

private:
    // One pass of `reflect` with work waiting.
    void runPass();
    // Runs the dependency section of an unfixed rule and takes the keys it newly resolved.
    void captureDependencies(ReflectInfo& rule);

    bool mReflecting = false;
    KeySet mPending;
    std::map<ReflectObserverId, std::shared_ptr<ReflectInfo>> mReflects;
    std::list<std::weak_ptr<ReflectInfo>> mUnfixed;
    std::map<ChangeObserverId, std::shared_ptr<ChangeHandlerInfo>> mHandlers;
};

} // namespace jex
