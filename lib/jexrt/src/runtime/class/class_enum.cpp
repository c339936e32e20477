// Member lists for views and for the objects' own member enumerations.

#include <jexrt/runtime/class.h>

#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

template <typename Spec, typename Member>
void enterDeclarations(Class::Table<const Spec*>& result, const Class::Table<std::unique_ptr<Member>>& own) {
    for (const auto& [name, member] : own)
        result.emplace(name, &member->spec());
}

template <typename Accessor, typename Member>
void enterDeepest(Class::Table<Accessor>& result, const Class::Resolved<Member>& resolved, IJEXObject* object) {
    for (const auto& [name, list] : resolved) {
        if (list.empty())
            continue;
        result.emplace(name, object ? Accessor::fromMember(object, list.back()) : Accessor::fromStatic(list.back()));
    }
}

template <typename Accessor, typename Member>
void enterOwnStatic(Class::Table<Accessor>& result, const Class::Table<std::unique_ptr<Member>>& own) {
    for (const auto& [name, member] : own)
        result.emplace(name, Accessor::fromStatic(member.get()));
}

} // namespace

Class::Table<const MethodSpec*> Class::enumMemberMethods(NodeType nodeType, bool ownOnly) const {
    Table<const MethodSpec*> result;
    for (const Class* level = this; level; level = ownOnly ? nullptr : level->mSuper) {
        const std::size_t variant = variantOf(nodeType);
        if (variant != 0)
            enterDeclarations(result, level->mOwn.memberMethods[variant]);
        enterDeclarations(result, level->mOwn.memberMethods[0]);
    }
    return result;
}

Class::Table<const PropertySpec*> Class::enumMemberProperties(NodeType nodeType, bool ownOnly) const {
    Table<const PropertySpec*> result;
    for (const Class* level = this; level; level = ownOnly ? nullptr : level->mSuper) {
        const std::size_t variant = variantOf(nodeType);
        if (variant != 0)
            enterDeclarations(result, level->mOwn.memberProperties[variant]);
        enterDeclarations(result, level->mOwn.memberProperties[0]);
    }
    return result;
}

Class::Table<Method::Accessor> Class::enumMemberMethods(IJEXObject* object) const {
    JEX_ASSERT(object != nullptr);
    Table<Method::Accessor> result;
    const std::size_t variant = variantOf(object->nodeType());
    if (variant != 0)
        enterDeepest(result, mResolved.memberMethods[variant], object);
    enterDeepest(result, mResolved.memberMethods[0], object);
    return result;
}

Class::Table<Property::Accessor> Class::enumMemberProperties(IJEXObject* object) const {
    JEX_ASSERT(object != nullptr);
    Table<Property::Accessor> result;
    const std::size_t variant = variantOf(object->nodeType());
    if (variant != 0)
        enterDeepest(result, mResolved.memberProperties[variant], object);
    enterDeepest(result, mResolved.memberProperties[0], object);
    return result;
}

Class::Table<Method::Accessor> Class::enumStaticMethods(bool ownOnly) const {
    Table<Method::Accessor> result;
    if (ownOnly)
        enterOwnStatic(result, mOwn.staticMethods);
    else
        enterDeepest(result, mResolved.staticMethods, nullptr);
    return result;
}

Class::Table<Property::Accessor> Class::enumStaticProperties(bool ownOnly) const {
    Table<Property::Accessor> result;
    if (ownOnly)
        enterOwnStatic(result, mOwn.staticProperties);
    else
        enterDeepest(result, mResolved.staticProperties, nullptr);
    return result;
}

Class::Table<const ConstantSpec*> Class::enumConstants(bool ownOnly) const {
    Table<const ConstantSpec*> result;
    if (ownOnly) {
        enterDeclarations(result, mOwn.constants);
    } else {
        for (const auto& [name, list] : mResolved.constants)
            if (!list.empty())
                result.emplace(name, &list.back()->spec());
    }
    return result;
}

} // namespace jex
