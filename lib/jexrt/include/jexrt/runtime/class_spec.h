#pragma once

// The declaration of one script class: name, base, mixins, features, connection rules and
// its members. A class library builds each once per process; the engine builds one per
// script class and sets its source URL and default sub-type right after. Read-only after
// that, so actors share it without locks.

#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/spec_base.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <any>
#include <unordered_map>
#include <vector>

namespace jex {

// Designer settings of a class ("ide.child.allow", ...) under dotted keys; opaque to the
// runtime except for "ide.placeable".
class SpecMetadataImpl {
public:
    using Metadata = std::unordered_map<qname_t, std::any>;

    SpecMetadataImpl() = default;
    explicit SpecMetadataImpl(const Metadata& metadata) : mMetadata(metadata) {}
    SpecMetadataImpl(const SpecMetadataImpl&) = default;
    SpecMetadataImpl(SpecMetadataImpl&&) noexcept = default;
    SpecMetadataImpl& operator=(const SpecMetadataImpl&) = default;
    SpecMetadataImpl& operator=(SpecMetadataImpl&&) noexcept = default;
    virtual ~SpecMetadataImpl() = default;

    const Metadata& metadata() const noexcept { return mMetadata; }
    Metadata& metadata() noexcept { return mMetadata; }

private:
    Metadata mMetadata;
};

class ClassSpec : public SpecBase, public SpecMetadataImpl {
public:
    // Without connection rules.
    ClassSpec(const ApiInfo& apiInfo, const qname_t& name, const qname_t& super, const std::vector<qname_t>& mixins,
              ClassFeature features, const std::vector<EnumSpec>& enums,
              const std::vector<PropertySpec>& staticProperties, const std::vector<MethodSpec>& staticMethods,
              const std::vector<PropertySpec>& memberProperties, const std::vector<MethodSpec>& memberMethods,
              const std::vector<EventSpec>& events, const symbol_t& defaultPropertyName, const Metadata& metadata);
    ClassSpec(const ApiInfo& apiInfo, const qname_t& name, const qname_t& super, const std::vector<qname_t>& mixins,
              ClassFeature features, const std::vector<ConnectionRule::ParentRuleSet>& parentRuleSets,
              const std::vector<ConnectionRule::ChildrenRuleSet>& childrenRuleSets,
              const std::vector<EnumSpec>& enums, const std::vector<PropertySpec>& staticProperties,
              const std::vector<MethodSpec>& staticMethods, const std::vector<PropertySpec>& memberProperties,
              const std::vector<MethodSpec>& memberMethods, const std::vector<EventSpec>& events,
              const symbol_t& defaultPropertyName, const Metadata& metadata);

    const qname_t& name() const noexcept { return mName; }
    // Empty for a root class.
    const qname_t& super() const noexcept { return mSuper; }
    const std::vector<qname_t>& mixins() const noexcept { return mMixins; }
    const QUrl& definedSourceUrl() const noexcept { return mDefinedSourceUrl; }
    ClassFeature features() const noexcept { return mFeatures; }
    // The set masked with mask, e.g. features(ClassFeature::KindMask) == ClassFeature::Abstract.
    ClassFeature features(ClassFeature mask) const noexcept { return mFeatures & mask; }
    const std::vector<ConnectionRule::ParentRuleSet>& parentRuleSets() const noexcept { return mParentRuleSets; }
    const std::vector<ConnectionRule::ChildrenRuleSet>& childrenRuleSets() const noexcept {
        return mChildrenRuleSets;
    }
    const std::vector<EnumSpec>& enums() const noexcept { return mEnums; }
    const std::vector<PropertySpec>& properties(bool isStatic) const noexcept {
        return isStatic ? mStaticProperties : mMemberProperties;
    }
    const std::vector<MethodSpec>& methods(bool isStatic) const noexcept {
        return isStatic ? mStaticMethods : mMemberMethods;
    }
    const std::vector<EventSpec>& events() const noexcept { return mEvents; }
    // Empty when the class has no default property.
    const symbol_t& defaultPropertyName() const noexcept { return mDefaultPropertyName; }
    const symbol_t& defaultSubType() const noexcept { return mDefaultSubType; }

    // Only the engine calls these, on a script class's declaration before handing it out.
    void setDefaultSubType(const symbol_t& subType) { mDefaultSubType = subType; }
    void setDefinedSourceUrl(const QUrl& url) { mDefinedSourceUrl = url; }

    // Pointers to the static or member declarations in symbol order; the order among
    // equal names is not fixed.
    std::vector<const MethodSpec*> sortedMethods(bool isStatic) const;
    std::vector<const PropertySpec*> sortedProperties(bool isStatic) const;

    // The boolean under "ide.placeable"; false when absent. Any other value type throws
    // std::bad_any_cast.
    bool isIdePlaceable() const;

private:
    qname_t mName;
    qname_t mSuper;
    std::vector<qname_t> mMixins;
    QUrl mDefinedSourceUrl;
    ClassFeature mFeatures;
    std::vector<ConnectionRule::ParentRuleSet> mParentRuleSets;
    std::vector<ConnectionRule::ChildrenRuleSet> mChildrenRuleSets;
    std::vector<EnumSpec> mEnums;
    std::vector<PropertySpec> mStaticProperties;
    std::vector<PropertySpec> mMemberProperties;
    std::vector<MethodSpec> mStaticMethods;
    std::vector<MethodSpec> mMemberMethods;
    std::vector<EventSpec> mEvents;
    symbol_t mDefaultPropertyName;
    symbol_t mDefaultSubType;
};

} // namespace jex
