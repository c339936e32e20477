// The members of every object that edit and search the object tree: append, the ordinary
// insert, delete, deleteChild, findObject and getChildObjects. They choose the generic
// object's tree operation; linking, validation and renumbering are the runtime's.

#include <jex_core/objects/map_object.h>
#include <jex_core/objects/object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/lazy_children_interface.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <functional>
#include <utility>

namespace jex::objects::core {

namespace {

enum FindAlgorithm : long long {
    FindChild = 0,
    FindAncestor = 1,
    FindScopePath = 2,
    FindEventPath = 3,
};

// The child to link and its name: the first argument as an object (a primitive value is
// boxed into its script class), the optional second as text.
std::pair<IJEXObject::LocalReference, symbol_t> childArguments(ActorContext& context, std::vector<Variant>& args) {
    IJEXObject::LocalReference child = std::move(args[0]).toReference(context, TypeInfo::Unspecified());
    symbol_t name = args.size() > 1 ? symbol_t(args[1].toString()) : symbol_t();
    return {std::move(child), std::move(name)};
}

// What findObject looks for: objects of a class (or derived from it), or objects of a name.
class FindTarget {
public:
    FindTarget(ActorContext& context, Variant&& what) {
        TypeEstimator::Estimate(
            context, std::move(what), TypeInfo::ClassInstance(false),
            [this](Variant&& found) {
                const auto* classObject = dynamic_cast<const builtin::ClassObject*>(found.object());
                JEX_ASSERT(classObject);
                mClass = &classObject->targetClass();
            },
            TypeEstimator::Config::None);
        if (!mClass)
            mName = symbol_t(TypeEstimator::Estimate(context, std::move(what), TypeInfo::String(false),
                                                     TypeEstimator::Config::Cast)
                                 .toString());
    }

    bool matches(const IJEXObject& object) const {
        return mClass ? object.cls().inheritsFrom(mClass->spec()) : object.name() == mName;
    }

    IJEXObject::LocalReference matchingChild(const IJEXObject& parent) const {
        // Children made on first access are never named.
        if (!mClass)
            return parent.getChild(mName);
        IJEXLazyChildren::makeChildObjectsOf(parent);
        std::vector<IJEXObject::LocalReference> children =
            parent.getChildren(mClass->name(), IJEXObject::EnumChildrenMode::None);
        return children.empty() ? IJEXObject::LocalReference() : std::move(children.front());
    }

private:
    const Class* mClass = nullptr;
    symbol_t mName;
};

// A child that is the new parent itself or one of its ancestors would close a loop in the
// tree, which every walk up or down would then follow for ever. A child without children of
// its own (a new item of a long list) is no one's ancestor, and the walk up is spared.
void refuseLoop(const IJEXObject& parent, const IJEXObject::LocalReference& child) {
    if (!child)
        return;
    if (parent.handleId() == child.handleId())
        throw exceptions::SYS::ObjectAccess_NonChildAppendableObject();
    if (!child->mayHaveChildren())
        return;
    for (IJEXObject::LocalReference above = parent.getParent(); above; above = above->getParent())
        if (above.handleId() == child.handleId())
            throw exceptions::SYS::ObjectAccess_NonChildAppendableObject();
}

IJEXObject::LocalReference findAncestor(const IJEXObject& start, const FindTarget& target) {
    for (IJEXObject::LocalReference current = start.getParent(); current; current = current->getParent())
        if (target.matches(*current))
            return current;
    return {};
}

} // namespace

Variant Object::fncAppend(std::vector<Variant>&& args) {
    auto [child, name] = childArguments(context(), args);
    refuseLoop(*this, child);
    appendChild(child, name, Handle::Id());
    return Variant();
}

Variant Object::fncInsertN(std::vector<Variant>&& args) {
    auto [child, name] = childArguments(context(), args);
    if (const LocalReference parent = getParent()) {
        refuseLoop(*parent, child);
        parent->appendChild(child, name, handleId());
    }
    return Variant();
}

Variant Object::fncDelete(std::vector<Variant>&&) {
    if (handleId() == context().rootObjectId())
        context().quit();
    else
        unlinkFromParent();
    return Variant();
}

Variant Object::fncDeleteChild(std::vector<Variant>&&) {
    removeAllChildrenForJEXMethod();
    return Variant();
}

Variant Object::fncFindObject(std::vector<Variant>&& args) const {
    const FindTarget target(context(), std::move(args[0]));
    const long long rule = args.size() > 1 ? args[1].toPrimitive().toInteger() : FindChild;
    LocalReference found;
    switch (rule) {
    case FindChild:
        found = target.matchingChild(*this);
        break;
    case FindAncestor:
        found = findAncestor(*this, target);
        break;
    case FindScopePath:
        found = target.matchingChild(*this);
        if (!found && target.matches(*this))
            found = LocalReference(self());
        if (!found)
            found = findAncestor(*this, target);
        break;
    case FindEventPath:
        found = target.matchingChild(*this);
        for (LocalReference level = getParent(); !found && level; level = level->getParent())
            found = target.matches(*level) ? level : target.matchingChild(*level);
        break;
    default:
        break;
    }
    return Variant(std::move(found));
}

Variant Object::fncGetChildObjects(std::vector<Variant>&&) const {
    const LocalReference map = context().makeMapObject();
    auto* entries = dynamic_cast<MapObject*>(map.get());
    JEX_ASSERT(entries);
    const ClassSpec& objectSpec = spec();
    IJEXLazyChildren::makeChildObjectsOf(*this);
    enumChildren(
        [entries, &objectSpec](LocalReference&& child) {
            if (!child->cls().inheritsFrom(objectSpec))
                return;
            // Unnamed children still get a key of their own.
            const string_t key = child->name().empty()
                                     ? string_t(u"#") + strings::from(static_cast<unsigned long long>(
                                                            child->handleId().id())) +
                                           string_t(u"#")
                                     : child->name().str();
            entries->setMapElement(key, Variant(std::move(child)));
        },
        EnumChildrenMode::None);
    return Variant(map);
}

} // namespace jex::objects::core
