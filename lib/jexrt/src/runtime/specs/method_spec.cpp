#include <jexrt/runtime/member_spec.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jex {

namespace {

// The text of the failed parameter check; built only when the check has already failed.
std::string differentParamTypeDetail(const symbol_t& method, const ParamSignature& earlier,
                                     const ParamSignature& later) {
    return "different param type (mtd='" + method.str().toUtf8() + "', name='" + earlier.name().str().toUtf8() +
           "', type='" + earlier.type().toSignature().toUtf8() + "'<->'" + later.type().toSignature().toUtf8() +
           "')";
}

} // namespace

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       std::vector<MethodSignature> signatures, ParamCandidates candidates)
    : SpecBase(apiInfo),
      mName(name),
      mSignatures(std::move(signatures)),
      mModifiers(mtdMod),
      mMinArg(std::numeric_limits<std::uint64_t>::max()),
      mMaxArg(0),
      mParamCandidates(std::move(candidates)) {
    JEX_ASSERT(!name.empty());
    JEX_ASSERT(!(flagged(mtdMod&MethodModifier::EnableIfArrayPrototype) && flagged(mtdMod&MethodModifier::EnableIfArrayElement)));
    JEX_ASSERT(!mSignatures.empty());

    mReturnType = mSignatures.front().returnType();
    // Every overload returns void or none does; the first one decides.
    std::optional<bool> isVoidFunction;

    // The first parameter of each name so far; they point into mSignatures, which no longer
    // changes. A method has a handful of parameters, so a scan beats a hash table.
    std::vector<std::pair<symbol_t, const ParamSignature*>> seen;
    for (const MethodSignature& sig : mSignatures) {
        if (!isVoidFunction)
            isVoidFunction = sig.returnType().isVoid();
        JEX_ASSERT(*isVoidFunction == sig.returnType().isVoid());
        mMinArg = std::min(mMinArg, sig.minArgs());
        mMaxArg = std::max(mMaxArg, sig.maxArgs());
        for (const ParamSignature& param : sig.paramTypes()) {
            const auto found = std::find_if(seen.begin(), seen.end(),
                                            [&param](const auto& entry) { return entry.first == param.name(); });
            if (found == seen.end()) {
                seen.emplace_back(param.name(), &param);
            } else if (!(*found->second == param)) {
                const std::string detail = differentParamTypeDetail(mName, *found->second, param);
                JEX_ASSERT_X(*found->second == param, detail.c_str());
            }
        }
    }
    JEX_ASSERT(mMinArg <= mMaxArg);
}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       const MethodSignature& signature, ParamCandidates candidates)
    : MethodSpec(apiInfo, name, mtdMod, std::vector<MethodSignature>(1, signature), std::move(candidates)) {}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       const TypeInfo& returnType, int minArg, int maxArg, ParamCandidates candidates)
    : MethodSpec(apiInfo, name, mtdMod, MethodSignature::Unspecified(returnType, minArg, maxArg),
                 std::move(candidates)) {
    // maxArg -1 converts to all ones, the unbounded maximum.
    JEX_ASSERT(mSignatures.back().minArgs() == static_cast<size_t>(minArg));
    JEX_ASSERT(mSignatures.back().maxArgs() == static_cast<size_t>(maxArg));
}

std::vector<std::pair<ParamSignature, bool>> MethodSpec::enumParams() const {
    std::vector<std::pair<ParamSignature, bool>> params;
    std::unordered_map<symbol_t, std::size_t> index;
    for (const MethodSignature& sig : mSignatures) {
        for (const ParamSignature& param : sig.paramTypes()) {
            const auto [it, added] = index.emplace(param.name(), params.size());
            if (added)
                params.emplace_back(param, sig.hidden());
            else if (!sig.hidden())
                params[it->second].second = false;
        }
    }
    return params;
}

} // namespace jex
