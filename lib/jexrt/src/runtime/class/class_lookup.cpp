// Finding members, constants, enums and classes of the hierarchy in a frozen class.

#include <jexrt/runtime/class.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/mixin_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

const symbol_t& defaultName() {
    static const symbol_t name = symbol_t::fromStringLiteral(u"<default>", 9);
    return name;
}

// The deepest implementation of the name below the limit (-1: no limit), or null.
template <typename Member>
const Member* deepest(const Class::Resolved<Member>& table, const symbol_t& name, std::int64_t limit) {
    const auto found = table.find(name);
    if (found == table.end())
        return nullptr;
    const std::vector<const Member*>& list = found->second;
    if (limit == -1)
        return list.empty() ? nullptr : list.back();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->depth() < limit)
            return *it;
    return nullptr;
}

// The node variant's table first (array prototypes and elements), then the Normal one.
template <typename Member>
const Member* findForNode(const std::array<Class::Resolved<Member>, Class::kVariants>& tables, NodeType nodeType,
                          const symbol_t& name, std::int64_t limit) {
    const std::size_t variant = Class::variantOf(nodeType);
    if (variant != 0)
        if (const Member* member = deepest(tables[variant], name, limit))
            return member;
    return deepest(tables[0], name, limit);
}

} // namespace

Method::Accessor Class::findMemberMethod(IJEXObject* object, const symbol_t& name, std::int64_t depthLimit) const {
    JEX_ASSERT(object != nullptr);
    if (const Method* method = findForNode(mResolved.memberMethods, object->nodeType(), name, depthLimit))
        return Method::Accessor::fromMember(object, method);
    return Method::Accessor::fromUnfound(this, name, depthLimit);
}

const Method* Class::deepestMemberMethod(NodeType nodeType, const symbol_t& name) const {
    // Before freeze the tables are still empty: nothing is remembered from them.
    if (!mFreezed)
        return findForNode(mResolved.memberMethods, nodeType, name, -1);
    RememberedMethod& remembered = mRememberedMethod;
    if (remembered.name != name) {
        remembered.name = name;
        remembered.known = 0;
    }
    const std::size_t variant = variantOf(nodeType);
    const auto bit = static_cast<std::uint8_t>(1u << variant);
    if ((remembered.known & bit) == 0) {
        remembered.found[variant] = findForNode(mResolved.memberMethods, nodeType, name, -1);
        remembered.known |= bit;
    }
    return remembered.found[variant];
}

Property::Accessor Class::findMemberProperty(IJEXObject* object, const symbol_t& name,
                                             std::int64_t depthLimit) const {
    JEX_ASSERT(object != nullptr);
    const symbol_t& sought = name == defaultName() ? mDefaultPropertyName : name;
    if (const Property* property = findForNode(mResolved.memberProperties, object->nodeType(), sought, depthLimit))
        return Property::Accessor::fromMember(object, property);
    return Property::Accessor::fromUnfound(this, sought, depthLimit);
}

Method::Accessor Class::findStaticMethod(const symbol_t& name, std::int64_t depthLimit) const {
    if (const Method* method = deepest(mResolved.staticMethods, name, depthLimit))
        return Method::Accessor::fromStatic(method);
    return Method::Accessor::fromUnfound(this, name, depthLimit);
}

Property::Accessor Class::findStaticProperty(const symbol_t& name, std::int64_t depthLimit) const {
    if (const Property* property = deepest(mResolved.staticProperties, name, depthLimit))
        return Property::Accessor::fromStatic(property);
    return Property::Accessor::fromUnfound(this, name, depthLimit);
}

const Primitive* Class::findConstant(const symbol_t& name, std::int64_t depthLimit) const {
    const Constant* constant = deepest(mResolved.constants, name, depthLimit);
    return constant ? &constant->spec().value() : nullptr;
}

const Primitive& Class::getConstant(const symbol_t& name, std::int64_t depthLimit) const {
    if (const Primitive* value = findConstant(name, depthLimit))
        return *value;
    throw exceptions::SYS::ClassAccess_ConstantNotFound(this->name(), name);
}

const EnumSpec* Class::findEnum(const symbol_t& name) const {
    for (const Class* level = this; level; level = level->mSuper)
        for (const EnumSpec& group : level->mSpec->enums())
            if (group.name() == name)
                return &group;
    return nullptr;
}

const EnumSpec& Class::getEnum(const symbol_t& name) const {
    if (const EnumSpec* group = findEnum(name))
        return *group;
    throw exceptions::SYS::ClassAccess_ConstantGroupNotFound(this->name(), name);
}

const Class* Class::findInheritedClass(const ClassSpec& spec) const {
    for (const Class* level = this; level; level = level->mSuper) {
        for (const Class* mixin : level->mMixins)
            if (mixin->mSpec == &spec)
                return mixin;
        if (level->mSpec == &spec)
            return level;
    }
    return nullptr;
}

const Class* Class::findInheritedClass(const qname_t& name) const {
    const Class* named = mContext->classManager().find(name);
    return named ? findInheritedClass(named->spec()) : nullptr;
}

std::int64_t Class::getDepthInThisClass(const Class& cls) const {
    for (const Class* level = this; level; level = level->mSuper) {
        const std::int64_t n = static_cast<std::int64_t>(level->mMixins.size());
        for (std::int64_t i = 0; i < n; ++i)
            if (level->mMixins[static_cast<std::size_t>(i)] == &cls)
                return i + level->mDepth - n;
        if (level == &cls)
            return level->mDepth;
    }
    return -1;
}

std::int64_t Class::getMaxMemberPropertyDepth(const IJEXObject& object, const symbol_t& name) const {
    const symbol_t& sought = name == defaultName() ? mDefaultPropertyName : name;
    const Property* property = findForNode(mResolved.memberProperties, object.nodeType(), sought, -1);
    return property ? property->depth() : -1;
}

const Class& Class::getClassFromSpec(ActorContext& context, const ClassSpec& spec) {
    return context.classManager().get(spec);
}

const Class& Class::getClassFromSpec(const IJEXObject& object, const ClassSpec& spec) {
    return object.context().classManager().get(spec);
}

IJEXMixinObject& Class::getMixinObjectFromSpec(IJEXObject& object, const ClassSpec& mixinSpec) {
    return object.mixinedObject(mixinSpec);
}

const IJEXMixinObject& Class::getMixinObjectFromSpec(const IJEXObject& object, const ClassSpec& mixinSpec) {
    return object.mixinedObject(mixinSpec);
}

} // namespace jex
