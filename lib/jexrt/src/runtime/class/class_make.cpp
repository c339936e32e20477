// Making a runtime class from its declaration, with every check that can be made before its
// members are registered.

#include <jexrt/runtime/class.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>

namespace jex {

namespace {

[[noreturn]] void classFatal(const ClassSpec& spec, const char* what) {
    Log::f(LogType::ClsLib, [&](QTextStream& s) { s << "class '" << spec.name().str() << "' " << what; });
}

bool has(ClassFeature features, ClassFeature flag) {
    return flagged(features & flag);
}

void checkFactories(const ClassSpec& spec, const Class::Factory& factory, const Class::MixinFactory& mixinFactory) {
    const ClassFeature kind = spec.features(ClassFeature::KindMask);
    if (kind == ClassFeature::None && !factory)
        classFatal(spec, "must have factory");
    if (kind == ClassFeature::Abstract && factory)
        classFatal(spec, "must not have factory");
    if (kind == ClassFeature::Mixin && factory)
        classFatal(spec, "must not have normal factory");
    if (kind == ClassFeature::Mixin && !mixinFactory)
        classFatal(spec, "must have mixin factory");
}

// Features a derived class must share with its base.
void checkInheritedFeatures(ActorContext& context, const ClassSpec& spec, const Class& base) {
    const ClassFeature mine = spec.features();
    const ClassFeature theirs = base.features();
    if (!has(theirs, ClassFeature::Cloneable) && has(mine, ClassFeature::Cloneable))
        classFatal(spec, "cannot be cloneable");
    if (!has(theirs, ClassFeature::Marshallable) && has(mine, ClassFeature::Marshallable))
        classFatal(spec, "cannot be marshallable");
    if (has(theirs, ClassFeature::Volatile) && !has(mine, ClassFeature::Volatile))
        classFatal(spec, "must be volatile");
    if (has(theirs, ClassFeature::AccessorClass) && !has(mine, ClassFeature::AccessorClass)) {
        // In the IDE a script may try this; elsewhere only a class library can.
        if (context.options(ContextOptions::IdeMode))
            throw exceptions::SYS::ClassDefinition_CannotInheritAccessorClass(base.name());
        classFatal(spec, "must be accessor");
    }
    if (has(theirs, ClassFeature::TopLevelWidget) && !has(mine, ClassFeature::TopLevelWidget))
        classFatal(spec, "must TopLevelWidget");
    if (!has(mine, ClassFeature::ScriptDefined) && has(theirs, ClassFeature::NoNeedInitIfArgsIsEmpty) &&
        !has(mine, ClassFeature::NoNeedInitIfArgsIsEmpty))
        classFatal(spec, "must NoNeedInitIfArgsIsEmpty");
}

std::vector<const Class*> flattenMixins(const ClassManager& manager, const ClassSpec& spec, const Class* base) {
    std::vector<const Class*> list;
    for (const qname_t& name : spec.mixins()) {
        const Class* mixin = manager.find(name);
        if (!mixin)
            throw exceptions::SYS::ClassDefinition_MixinClassNotFound(spec.name(), name);
        if ((mixin->features() & ClassFeature::KindMask) != ClassFeature::Mixin)
            throw exceptions::SYS::ClassDefinition_MixingNotMixinClass(name);
        if ((base && base->getDepthInThisClass(*mixin) >= 0) ||
            std::find(list.begin(), list.end(), mixin) != list.end())
            continue;
        list.insert(list.end(), mixin->mixins().begin(), mixin->mixins().end());
        list.push_back(mixin);
    }
    return list;
}

template <typename Spec>
bool ready(const ActorContext& context, const Spec& spec) {
    return spec.apiInfo().isReady(context.apiSet(), context.apiVersion(), PlatformInfo::platform());
}

void fillConstants(ActorContext& context, const ClassSpec& spec, const Class* base,
                   Class::Table<const ConstantSpec*>& constants) {
    Class::Table<const EnumSpec*> groups;
    for (const EnumSpec& group : spec.enums()) {
        JEX_ASSERT_X(groups.emplace(group.name(), &group).second, "duplicated enum name");
        if (base) {
            const EnumSpec* inherited = base->findEnum(group.name());
            if (inherited && *inherited != group) {
                const QByteArray detail =
                    (QStringLiteral("same enum name but different values '") + group.name().str().q_str() + u'\'')
                        .toUtf8();
                assertion_failed(__FILE__, __LINE__, "*inherited == group", detail.constData());
            }
        }
        for (const ConstantSpec& constant : group.constants()) {
            if (!ready(context, constant))
                continue;
            const auto [it, inserted] = constants.emplace(constant.name(), &constant);
            JEX_ASSERT_X(inserted || it->second->value() == constant.value(), "duplicated constant name");
        }
    }
}

template <typename Spec, typename Throw>
void enter(Class::Table<const Spec*>& table, const Spec& member, Throw&& duplicate) {
    if (!table.emplace(member.name(), &member).second)
        duplicate(member.name());
}

} // namespace

Class::Class(ActorContext& context, const ClassSpec& spec, const Class* super, std::vector<const Class*>&& mixins)
    : mContext(&context),
      mSpec(&spec),
      mSuper(super),
      mMixins(std::move(mixins)),
      mHasMixinParts(!mMixins.empty() || (super && super->mHasMixinParts)),
      mDepth((super ? super->mDepth + 1 : 0) + static_cast<std::int64_t>(mMixins.size())),
      mDefaultPropertyName(super ? super->mDefaultPropertyName : symbol_t()) {}

Class::~Class() = default;

std::unique_ptr<Class> Class::make(ActorContext& context, const ClassSpec& spec, Factory factory,
                                   FieldInitializer fieldInitializer) {
    return _make(context, spec, std::move(factory), MixinFactory(), std::move(fieldInitializer));
}

std::unique_ptr<Class> Class::makeMixin(ActorContext& context, const ClassSpec& spec, MixinFactory mixinFactory,
                                        FieldInitializer fieldInitializer) {
    return _make(context, spec, Factory(), std::move(mixinFactory), std::move(fieldInitializer));
}

std::unique_ptr<Class> Class::_make(ActorContext& context, const ClassSpec& spec, Factory factory,
                                    MixinFactory mixinFactory, FieldInitializer fieldInitializer) {
    const ClassManager& manager = context.classManager();
    if (manager.find(spec.name()))
        throw exceptions::SYS::ClassDefinition_DuplicatedClassName(spec.name());
    checkFactories(spec, factory, mixinFactory);

    const Class* base = nullptr;
    if (!spec.super().empty()) {
        base = manager.find(spec.super());
        if (!base)
            throw exceptions::SYS::ClassDefinition_BaseClassNotFound(spec.name(), spec.super());
        checkInheritedFeatures(context, spec, *base);
    }
    std::vector<const Class*> mixins = flattenMixins(manager, spec, base);

    std::vector<ConnectionRule::CompiledParentRuleSet> parentRules;
    std::vector<ConnectionRule::CompiledChildrenRuleSet> childrenRules;
    parentRules.reserve(spec.parentRuleSets().size() + (base ? base->mParentRuleSets.size() : 0));
    childrenRules.reserve(spec.childrenRuleSets().size() + (base ? base->mChildrenRuleSets.size() : 0));
    for (const ConnectionRule::ParentRuleSet& set : spec.parentRuleSets())
        parentRules.emplace_back(context, set);
    for (const ConnectionRule::ChildrenRuleSet& set : spec.childrenRuleSets())
        childrenRules.emplace_back(context, set);
    if (base) {
        parentRules.insert(parentRules.end(), base->mParentRuleSets.begin(), base->mParentRuleSets.end());
        childrenRules.insert(childrenRules.end(), base->mChildrenRuleSets.begin(), base->mChildrenRuleSets.end());
    }

    SpecTables tables;
    fillConstants(context, spec, base, tables.constants);
    const auto duplicatedProperty = [&](const symbol_t& name) {
        throw exceptions::SYS::PropertyDefinition_DuplicatedPropertyName(spec.name(), name);
    };
    const auto duplicatedMethod = [&](const symbol_t& name) {
        throw exceptions::SYS::MethodDefinition_DuplicatedMethodName(spec.name(), name);
    };
    for (const PropertySpec& property : spec.properties(true))
        if (ready(context, property))
            enter(tables.staticProperties, property, duplicatedProperty);
    for (const PropertySpec& property : spec.properties(false))
        if (ready(context, property))
            enter(tables.memberProperties[property.forArrayPrototype() ? 1 : property.forArrayElement() ? 2 : 0],
                  property, duplicatedProperty);
    for (const MethodSpec& method : spec.methods(true))
        if (ready(context, method))
            enter(tables.staticMethods, method, duplicatedMethod);
    for (const MethodSpec& method : spec.methods(false))
        if (ready(context, method))
            enter(tables.memberMethods[method.forArrayPrototype() ? 1 : method.forArrayElement() ? 2 : 0], method,
                  duplicatedMethod);
    for (const EventSpec& event : spec.events())
        if (ready(context, event))
            tables.events[event.name()] = &event;

    std::unique_ptr<Class> cls(new Class(context, spec, base, std::move(mixins)));
    cls->mFactory = std::move(factory);
    cls->mMixinFactory = std::move(mixinFactory);
    cls->mFieldInitializer = std::move(fieldInitializer);
    cls->mParentRuleSets = std::move(parentRules);
    cls->mChildrenRuleSets = std::move(childrenRules);
    for (const ConnectionRule::CompiledChildrenRuleSet& set : cls->mChildrenRuleSets)
        cls->mChildrenRulesCount = cls->mChildrenRulesCount || set.maxCount != ConnectionRule::ChildrenRuleSet::kNoLimit;
    cls->mSpecTables = std::move(tables);
    return cls;
}

const Class& Class::super() const {
    JEX_ASSERT(mSuper != nullptr);
    return *mSuper;
}

} // namespace jex
