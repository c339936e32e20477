// PropertyValueObserver: the passes that run reflect rules and change handlers, and the
// registration of a rule, which captures its dependencies and runs it once.

#include <jexrt/runtime/property_value_observer.h>

#include <jexrt/runtime/reference_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property.h>
#include <jexrt/vm/run_frame.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/types/assert.h>

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <utility>

namespace jex {

namespace {

const symbol_t& lengthName() {
    static const symbol_t name = symbol_t::fromString(string_t(u"length"));
    return name;
}

// The sections of a rule run on their own: nothing is passed in or captured.
void requireSelfContained(const vm::StackFrame& frame, bool paramsFirst) {
    const auto& code = frame.code();
    const auto check = [&frame](bool ok, const char* expr) {
        if (ok)
            return;
        const QByteArray text = frame.toString(true).q_str().toUtf8();
        assertion_failed(__FILE__, __LINE__, expr, text.constData());
    };
    if (paramsFirst) {
        check(code.param_num == 0, "vmctx.code().param_num == 0");
        check(code.captured_num == 0, "vmctx.code().captured_num == 0");
    } else {
        check(code.captured_num == 0, "vmctx.code().captured_num == 0");
        check(code.param_num == 0, "vmctx.code().param_num == 0");
    }
}

// Clears the reflecting flag however the pass ends.
class ReflectingGuard {
public:
    explicit ReflectingGuard(bool& flag) noexcept : mFlag(flag) { mFlag = true; }
    ~ReflectingGuard() { mFlag = false; }
    ReflectingGuard(const ReflectingGuard&) = delete;
    ReflectingGuard& operator=(const ReflectingGuard&) = delete;

private:
    bool& mFlag;
};

} // namespace

PropertyValueObserver::ReflectObserverId
PropertyValueObserver::addReflect(const reflect::Key& target, std::shared_ptr<const vm::Executable> executable,
                                  compiler::jex5::code_section_id_t dependencySection,
                                  compiler::jex5::code_section_id_t valueSection,
                                  const Reference::Local<IJEXObject>& scope, const namespace_t& ns) {
    if (!executable || !scope)
        return {};
    auto rule = std::make_shared<ReflectInfo>();
    rule->id = ReflectObserverId::issue();
    rule->target = target;
    rule->executable = std::move(executable);
    rule->dependencySection = dependencySection;
    rule->valueSection = valueSection;
    rule->scope = scope.handleId();
    rule->ns = ns;

    // A rule running on an array element also follows the array's size.
    if (scope->isArrayElement()) {
        scope->setMonitorable();
        const reflect::Key length(Reference::Local<IJEXObject>(scope->getArrayHolder()), lengthName());
        length.checkForMonitoring(true);
        rule->dependencies.insert(length);
    }
    captureDependencies(*rule);

    mReflects.emplace(rule->id, rule);
    if (!rule->fixed) {
        mUnfixed.push_back(rule);
        context().referenceManager().raiseSafePointWork();
    }
    if (!reflect(*rule)) {
        removeObserver(rule->id);
        return {};
    }
    return rule->id;
}

void PropertyValueObserver::captureDependencies(ReflectInfo& rule) {
    if (rule.fixed)
        return;
    const Reference::Local<IJEXObject> scope = reflect::Key::resolve(rule.scope);
    if (!scope)
        return;
    std::vector<reflect::Key> captured;
    // The rule's own unit and namespace, which its run may drop.
    const std::shared_ptr<const vm::Executable> executable = rule.executable;
    const namespace_t ns = rule.ns;
    const vm::RunFrame run(context(), vm::StackFrame::Mode::Normal, executable, rule.dependencySection,
                           Reference::Local<IJEXObject>(scope), ns);
    vm::StackFrame& frame = *run;
    frame.rare().reflectDepends = &captured;
    requireSelfContained(frame, true);
    context().engine().execute(frame);
    frame.rare().reflectDepends = nullptr;

    // A key resolved once stays: later runs only fill the places still unresolved.
    rule.capturedKeys.resize(captured.size(), reflect::Key::makeUnresolved());
    bool complete = true;
    for (std::size_t i = 0; i < captured.size(); ++i) {
        if (rule.capturedKeys[i].isUnresolved()) {
            rule.capturedKeys[i] = captured[i];
            rule.dependencies.insert(captured[i]);
        }
        complete = complete && !rule.capturedKeys[i].isUnresolved();
    }
    if (complete && rule.capturedKeys.size() == frame.code().variable_num) {
        rule.fixed = true;
        rule.forcedRun = true;
    }
}

bool PropertyValueObserver::reflect(ReflectInfo& rule) {
    const Reference::Local<IJEXObject> target = rule.target.fix();
    if (!target)
        return false;
    const Property::Accessor accr = target->property(rule.target.propName(), -1);
    if (!accr)
        return false;
    const Reference::Local<IJEXObject> scope = reflect::Key::resolve(rule.scope);
    if (!scope)
        return false;
    const Variant current = accr.get();

    const std::shared_ptr<const vm::Executable> executable = rule.executable;
    const namespace_t ns = rule.ns;
    const vm::RunFrame run(context(), vm::StackFrame::Mode::Normal, executable, rule.valueSection,
                           Reference::Local<IJEXObject>(scope), ns);
    vm::StackFrame& frame = *run;
    requireSelfContained(frame, false);
    Engine& engine = context().engine();
    engine.execute(frame);
    // A run that ended the script's work gave no value.
    if (engine.isAborted())
        return !rule.dependencies.empty();
    Variant result = frame.detachResult();
    // Writing only real changes is what lets chains of rules settle. A property that refuses
    // the value fails the rule's run, at the rule's place.
    if (!result.equalsEquivalent(current))
        engine.finishRun(frame, [&] { accr.set(std::move(result), false); });
    return !rule.dependencies.empty();
}

bool PropertyValueObserver::handleChange(ChangeHandlerInfo& info) {
    const Reference::Local<IJEXObject> object = info.target.fix();
    if (!object)
        return false;
    const Property::Accessor accr = object->property(info.target.propName(), -1);
    if (!accr)
        return false;
    Primitive value = accr.get().toPrimitive();
    if (value != info.lastValue) {
        Primitive old = std::exchange(info.lastValue, value);
        info.handler(context(), object, Variant(std::move(old)), Variant(std::move(value)));
    }
    return true;
}

void PropertyValueObserver::runPass() {
    const ReflectingGuard guard(mReflecting);

    // Rules whose dependencies were incomplete try again; script code may have made the
    // missing names resolvable since.
    // Code run by a capture may register rules (appended here) but removes no entry.
    for (auto it = mUnfixed.begin(); it != mUnfixed.end();) {
        const std::shared_ptr<ReflectInfo> rule = it->lock();
        if (!rule || !findReflect(rule->id)) {
            it = mUnfixed.erase(it);
            continue;
        }
        captureDependencies(*rule);
        it = rule->fixed ? mUnfixed.erase(it) : std::next(it);
    }

    std::vector<ReflectObserverId> rules;
    std::vector<ChangeObserverId> handlers;
    for (std::size_t repetition = 0;; ++repetition) {
        rules.clear();
        handlers.clear();
        if (!mPending.empty()) {
            for (const auto& [id, rule] : mReflects) {
                if (rule->forcedRun) {
                    rule->forcedRun = false;
                    rules.push_back(id);
                    continue;
                }
                if (std::any_of(mPending.begin(), mPending.end(),
                                [&rule = rule](const reflect::Key& key) { return rule->dependencies.count(key) != 0; }))
                    rules.push_back(id);
            }
            for (const auto& [id, handler] : mHandlers)
                if (mPending.count(handler->target) != 0)
                    handlers.push_back(id);
        }
        mPending.clear();
        if (rules.empty() && handlers.empty())
            return;
        // Rules that keep producing new values would repeat for ever.
        if (repetition >= kMaxReflectRepetitions)
            throw exceptions::SYS::Script_LoopedReflection();

        for (ReflectObserverId id : rules) {
            const std::shared_ptr<ReflectInfo> rule = findReflect(id);
            if (rule && !reflect(*rule))
                removeObserver(id);
        }
        for (ChangeObserverId id : handlers) {
            const std::shared_ptr<ChangeHandlerInfo> handler = findChangeHandler(id);
            if (handler && !handleChange(*handler))
                removeObserver(id);
        }
    }
}

} // namespace jex
