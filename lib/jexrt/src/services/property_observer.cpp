// PropertyValueObserver: the registries of rules and handlers, notification and the dump.
// The passes that run them are in property_observer_reflect.cpp.

#include <jexrt/runtime/property_value_observer.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/assert.h>
#include <jex/types/parcel.h>

#include <QTextStream>

#include <iterator>
#include <utility>

namespace jex {

PropertyValueObserver::PropertyValueObserver(ActorContext& context) : ActorService(context) {}

PropertyValueObserver::~PropertyValueObserver() = default;

void PropertyValueObserver::dispose() {
    mPending.clear();
    mReflects.clear();
    mUnfixed.clear();
    mHandlers.clear();
}

PropertyValueObserver::ChangeObserverId PropertyValueObserver::addChangeHandler(const reflect::Key& target,
                                                                                ChangeHandler handler) {
    JEX_ASSERT(handler != nullptr);
    const Reference::Local<IJEXObject> object = target.fix();
    if (!object || !target.checkForMonitoring(false))
        return {};
    auto info = std::make_shared<ChangeHandlerInfo>();
    info->target = target;
    info->lastValue = object->property(target.propName(), -1).get().toPrimitive();
    info->handler = std::move(handler);
    info->id = ChangeObserverId::issue();
    mHandlers.emplace(info->id, info);
    return info->id;
}

PropertyValueObserver::ChangeObserverId PropertyValueObserver::addChangeHandler(const reflect::Key& target,
                                                                                const symbol_t& eventName) {
    return addChangeHandler(target, [eventName](ActorContext& context, const Reference::Local<IJEXObject>& object,
                                                const Variant&, const Variant&) {
        // A send that nothing would see makes no event.
        if (!context.isCompatMode() && !context.engine().sendIsHeard(object, eventName))
            return;
        const Reference::Local<IJEXObject> event = context.makeEventObject(eventName, object);
        if (context.isCompatMode())
            context.engine().postEventObject(event);
        else
            context.engine().sendEventObject(event);
    });
}

void PropertyValueObserver::removeObserver(ChangeObserverId id) {
    mHandlers.erase(id);
}

void PropertyValueObserver::removeObserver(ReflectObserverId id) {
    // The unfixed list holds weak pointers; an entry of a removed rule expires with it.
    mReflects.erase(id);
}

void PropertyValueObserver::removeObserver(const Handle::Id& object) {
    for (auto it = mReflects.begin(); it != mReflects.end();)
        it = it->second->target.id().id() == object.id() ? mReflects.erase(it) : std::next(it);
    for (auto it = mHandlers.begin(); it != mHandlers.end();)
        it = it->second->target.id().id() == object.id() ? mHandlers.erase(it) : std::next(it);
}

void PropertyValueObserver::removeReflect(const reflect::Key& target) {
    for (auto it = mReflects.begin(); it != mReflects.end();)
        it = it->second->target == target ? mReflects.erase(it) : std::next(it);
}

void PropertyValueObserver::removeChangeHandler(const reflect::Key& target) {
    for (auto it = mHandlers.begin(); it != mHandlers.end();)
        it = it->second->target == target ? mHandlers.erase(it) : std::next(it);
}

bool PropertyValueObserver::isReflectTarget(const reflect::Key& target) const {
    for (const auto& entry : mReflects)
        if (entry.second->target == target)
            return true;
    return false;
}

bool PropertyValueObserver::isChangeHandlerTarget(const reflect::Key& target) const {
    for (const auto& entry : mHandlers)
        if (entry.second->target == target)
            return true;
    return false;
}

void PropertyValueObserver::notify(const reflect::Key& key) {
    mPending.insert(key);
    ActorContext& ctx = context();
    ctx.referenceManager().raiseSafePointWork();
    ctx.actor().post(ctx.address(), Parcel(Actor::PH_RT_ReserveReflect), 0);
}

std::shared_ptr<PropertyValueObserver::ReflectInfo> PropertyValueObserver::findReflect(ReflectObserverId id) const {
    const auto it = mReflects.find(id);
    return it == mReflects.end() ? nullptr : it->second;
}

std::shared_ptr<PropertyValueObserver::ChangeHandlerInfo>
PropertyValueObserver::findChangeHandler(ChangeObserverId id) const {
    const auto it = mHandlers.find(id);
    return it == mHandlers.end() ? nullptr : it->second;
}

void PropertyValueObserver::dumpReflectDependency(QTextStream& stream, bool absolute) const {
    for (const auto& [id, rule] : mReflects) {
        stream << "ID : [" << id.id() << "]" << Qt::endl;
        stream << "  Target : " << Qt::endl;
        stream << "    " << rule->target.makePathName(absolute).q_str() << Qt::endl;
        stream << "  Depends : " << Qt::endl;
        for (const reflect::Key& key : rule->dependencies)
            stream << "    " << key.makePathName(absolute).q_str() << Qt::endl;
    }
}

PropertyValueObserver& ActorContext::findPvo() const {
    PropertyValueObserver& observer = service<PropertyValueObserver>();
    mFound.pvo = &observer;
    return observer;
}

namespace {
const ActorServiceRegistry::Registrar kPropertyValueObserverRegistrar(ActorServiceKind::PropertyValueObserver, [](ActorContext& context) {
    return std::make_unique<PropertyValueObserver>(context);
});
} // namespace

} // namespace jex
