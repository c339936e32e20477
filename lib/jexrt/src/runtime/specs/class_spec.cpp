#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <iterator>

namespace jex {

namespace {

template <class Spec>
std::vector<const Spec*> sortedByName(const std::vector<Spec>& specs) {
    std::vector<const Spec*> sorted;
    sorted.reserve(specs.size());
    for (const Spec& spec : specs)
        sorted.push_back(&spec);
    std::sort(sorted.begin(), sorted.end(), [](const Spec* a, const Spec* b) { return a->name() < b->name(); });
    return sorted;
}

} // namespace

ClassSpec::ClassSpec(const ApiInfo& apiInfo, const qname_t& name, const qname_t& super,
                     const std::vector<qname_t>& mixins, ClassFeature features, const std::vector<EnumSpec>& enums,
                     const std::vector<PropertySpec>& staticProperties, const std::vector<MethodSpec>& staticMethods,
                     const std::vector<PropertySpec>& memberProperties, const std::vector<MethodSpec>& memberMethods,
                     const std::vector<EventSpec>& events, const symbol_t& defaultPropertyName,
                     const Metadata& metadata)
    : ClassSpec(apiInfo, name, super, mixins, features, {}, {}, enums, staticProperties, staticMethods,
                memberProperties, memberMethods, events, defaultPropertyName, metadata) {}

ClassSpec::ClassSpec(const ApiInfo& apiInfo, const qname_t& name, const qname_t& super,
                     const std::vector<qname_t>& mixins, ClassFeature features,
                     const std::vector<ConnectionRule::ParentRuleSet>& parentRuleSets,
                     const std::vector<ConnectionRule::ChildrenRuleSet>& childrenRuleSets,
                     const std::vector<EnumSpec>& enums, const std::vector<PropertySpec>& staticProperties,
                     const std::vector<MethodSpec>& staticMethods, const std::vector<PropertySpec>& memberProperties,
                     const std::vector<MethodSpec>& memberMethods, const std::vector<EventSpec>& events,
                     const symbol_t& defaultPropertyName, const Metadata& metadata)
    : SpecBase(apiInfo),
      SpecMetadataImpl(metadata),
      mName(name),
      mSuper(super),
      mMixins(mixins),
      mFeatures(features),
      mParentRuleSets(parentRuleSets),
      mChildrenRuleSets(childrenRuleSets),
      mEnums(enums),
      mStaticProperties(staticProperties),
      mMemberProperties(memberProperties),
      mStaticMethods(staticMethods),
      mMemberMethods(memberMethods),
      mEvents(events),
      mDefaultPropertyName(defaultPropertyName) {
    JEX_ASSERT(!name.empty());
}

std::vector<const MethodSpec*> ClassSpec::sortedMethods(bool isStatic) const {
    return sortedByName(methods(isStatic));
}

std::vector<const PropertySpec*> ClassSpec::sortedProperties(bool isStatic) const {
    return sortedByName(properties(isStatic));
}

bool ClassSpec::isIdePlaceable() const {
    static constexpr char16_t kKey[] = u"ide.placeable";
    const auto found = metadata().find(qname_t::fromStringLiteral(kKey, std::size(kKey) - 1));
    return found != metadata().end() && std::any_cast<bool>(found->second);
}

} // namespace jex
