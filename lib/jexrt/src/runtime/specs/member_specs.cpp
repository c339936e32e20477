#include <jexrt/runtime/member_spec.h>

#include <jex/types/assert.h>

namespace jex {

PropertySpec::PropertySpec(const ApiInfo& apiInfo, const symbol_t& name, PropertyModifier propMod,
                           const TypeInfo& type, const Validator& validator,
                           const std::vector<CandidateInfo>& candidates)
    : SpecBase(apiInfo), mName(name), mType(type), mModifiers(propMod), mValidator(validator), mCandidates(candidates) {
    JEX_ASSERT(!(flagged(propMod&PropertyModifier::EnableIfArrayPrototype) && flagged(propMod&PropertyModifier::EnableIfArrayElement)));
}

EventSpec::EventSpec(const ApiInfo& apiInfo, const symbol_t& name, EventModel model)
    : SpecBase(apiInfo), mName(name), mModel(model) {
    JEX_ASSERT(!name.empty());
}

} // namespace jex
