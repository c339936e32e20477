#include <jexrt/runtime/member_spec.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <limits>
#include <memory>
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

const MethodSpec::Overloads* MethodSpec::makeOverloads(const symbol_t& name,
                                                      std::vector<MethodSignature>&& signatures) {
    JEX_ASSERT(!signatures.empty());
    auto made = std::make_unique<Overloads>(
        Overloads{signatures.front().returnType(), std::move(signatures), std::numeric_limits<std::uint64_t>::max(), 0});
    // Every overload returns void or none does; the first one decides.
    std::optional<bool> isVoidFunction;

    // The first parameter of each name so far; they point into the signatures, which no
    // longer change. A method has a handful of parameters, so a scan beats a hash table.
    std::vector<std::pair<symbol_t, const ParamSignature*>> seen;
    for (const MethodSignature& sig : made->signatures) {
        if (!isVoidFunction)
            isVoidFunction = sig.returnType().isVoid();
        JEX_ASSERT(*isVoidFunction == sig.returnType().isVoid());
        made->minArgs = std::min(made->minArgs, sig.minArgs());
        made->maxArgs = std::max(made->maxArgs, sig.maxArgs());
        for (const ParamSignature& param : sig.paramTypes()) {
            const auto found = std::find_if(seen.begin(), seen.end(),
                                            [&param](const auto& entry) { return entry.first == param.name(); });
            if (found == seen.end()) {
                seen.emplace_back(param.name(), &param);
            } else if (!(*found->second == param)) {
                const std::string detail = differentParamTypeDetail(name, *found->second, param);
                JEX_ASSERT_X(*found->second == param, detail.c_str());
            }
        }
    }
    JEX_ASSERT(made->minArgs <= made->maxArgs);
    return made.release();
}

const MethodSpec::Overloads& MethodSpec::parseOverloads() const {
    std::vector<MethodSignature> signatures;
    signatures.reserve(mTexts.size());
    for (const SignatureText& text : mTexts)
        signatures.push_back(MethodSignature::fromText(text));
    const Overloads* made = makeOverloads(mName, std::move(signatures));
    const Overloads* expected = nullptr;
    if (mOverloads.compare_exchange_strong(expected, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return *made;
    delete made;
    return *expected;
}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       std::vector<MethodSignature> signatures, ParamCandidates candidates)
    : SpecBase(apiInfo), mName(name), mModifiers(mtdMod), mParamCandidates(std::move(candidates)),
      mOverloads(makeOverloads(name, std::move(signatures))) {
    JEX_ASSERT(!name.empty());
    JEX_ASSERT(!(flagged(mtdMod&MethodModifier::EnableIfArrayPrototype) && flagged(mtdMod&MethodModifier::EnableIfArrayElement)));
}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       const MethodSignature& signature, ParamCandidates candidates)
    : MethodSpec(apiInfo, name, mtdMod, std::vector<MethodSignature>(1, signature), std::move(candidates)) {}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       const TypeInfo& returnType, int minArg, int maxArg, ParamCandidates candidates)
    : MethodSpec(apiInfo, name, mtdMod, MethodSignature::Unspecified(returnType, minArg, maxArg),
                 std::move(candidates)) {
    // maxArg -1 converts to all ones, the unbounded maximum.
    JEX_ASSERT(signatures().back().minArgs() == static_cast<size_t>(minArg));
    JEX_ASSERT(signatures().back().maxArgs() == static_cast<size_t>(maxArg));
}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod,
                       std::vector<SignatureText> texts, ParamCandidates candidates)
    : SpecBase(apiInfo), mName(name), mModifiers(mtdMod), mParamCandidates(std::move(candidates)),
      mTexts(std::move(texts)) {
    JEX_ASSERT(!name.empty());
    JEX_ASSERT(!(flagged(mtdMod&MethodModifier::EnableIfArrayPrototype) && flagged(mtdMod&MethodModifier::EnableIfArrayElement)));
    JEX_ASSERT(!mTexts.empty());
}

MethodSpec::MethodSpec(const ApiInfo& apiInfo, const symbol_t& name, MethodModifier mtdMod, SignatureText text,
                       ParamCandidates candidates)
    : MethodSpec(apiInfo, name, mtdMod, std::vector<SignatureText>(1, text), std::move(candidates)) {}

// A copy made before the first use parses on its own; one made after copies the overloads.
MethodSpec::MethodSpec(const MethodSpec& other)
    : SpecBase(other), mName(other.mName), mModifiers(other.mModifiers), mParamCandidates(other.mParamCandidates),
      mTexts(other.mTexts) {
    if (const Overloads* made = other.mOverloads.load(std::memory_order_acquire))
        mOverloads.store(new Overloads(*made), std::memory_order_relaxed);
}

MethodSpec::MethodSpec(MethodSpec&& other) noexcept
    : SpecBase(std::move(other)), mName(std::move(other.mName)), mModifiers(other.mModifiers),
      mParamCandidates(std::move(other.mParamCandidates)), mTexts(std::move(other.mTexts)),
      mOverloads(other.mOverloads.exchange(nullptr, std::memory_order_acq_rel)) {}

MethodSpec& MethodSpec::operator=(const MethodSpec& other) {
    if (this != &other)
        *this = MethodSpec(other);
    return *this;
}

MethodSpec& MethodSpec::operator=(MethodSpec&& other) noexcept {
    if (this == &other)
        return *this;
    SpecBase::operator=(std::move(other));
    mName = std::move(other.mName);
    mModifiers = other.mModifiers;
    mParamCandidates = std::move(other.mParamCandidates);
    mTexts = std::move(other.mTexts);
    delete mOverloads.exchange(other.mOverloads.exchange(nullptr, std::memory_order_acq_rel),
                               std::memory_order_acq_rel);
    return *this;
}

MethodSpec::~MethodSpec() { delete mOverloads.load(std::memory_order_acquire); }

std::vector<std::pair<ParamSignature, bool>> MethodSpec::enumParams() const {
    std::vector<std::pair<ParamSignature, bool>> params;
    std::unordered_map<symbol_t, std::size_t> index;
    for (const MethodSignature& sig : signatures()) {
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
