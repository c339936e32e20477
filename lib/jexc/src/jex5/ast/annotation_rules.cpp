// Which annotations a declaration may carry, and the form of their parameters.

#include <jexc/jex5/ast/context.h>

#include <jex/types/assert.h>

#include <cstdint>
#include <unordered_map>

namespace jex::compiler::jex5::ast {

namespace {

using Check = bool (*)(const Annotation&);

struct Rule {
    std::uint32_t locations;
    Check check;
};

constexpr std::uint32_t bits(AnnotationLocation l) {
    return static_cast<std::uint32_t>(l);
}

bool anyParams(const Annotation&) {
    return true;
}

bool noParams(const Annotation& a) {
    return a.params().empty();
}

// value: a non-empty text; remove: absent or a boolean.
bool featureParams(const Annotation& a) {
    static const symbol_t value(string_t(u"value"));
    static const symbol_t remove(string_t(u"remove"));
    const Primitive& v = a.param(value);
    if (!v.isString() || v.getString().empty())
        return false;
    const Primitive& r = a.param(remove);
    return r.isVoid() || r.isBoolean();
}

// Exactly one named parameter.
bool metaParams(const Annotation& a) {
    return a.params().size() == 1 && !a.params().front().first.empty();
}

// Built once per process (thread-safe static initialisation), read-only afterwards.
const std::unordered_map<symbol_t, Rule>& rules() {
    static const std::unordered_map<symbol_t, Rule> table = [] {
        using L = AnnotationLocation;
        std::unordered_map<symbol_t, Rule> t;
        t.emplace(symbol_t(string_t(u"@comment")), Rule{bits(L::All), &anyParams});
        t.emplace(symbol_t(string_t(u"@mock")), Rule{bits(L::Class) | bits(L::Property) | bits(L::Method), &noParams});
        t.emplace(symbol_t(string_t(u"@feature")), Rule{bits(L::Class), &featureParams});
        t.emplace(symbol_t(string_t(u"@meta")), Rule{bits(L::Class), &metaParams});
        t.emplace(symbol_t(string_t(u"@modifier")), Rule{bits(L::Property) | bits(L::Method), &featureParams});
        return t;
    }();
    return table;
}

} // namespace

bool Context::isSemanticValidAnnotation(AnnotationLocation location, const annotation_ids_t& ids) const {
    const auto& table = rules();
    for (const annotation_id_t id : ids) {
        JEX_ASSERT(id.id() < mAnnotations.size());
        const Annotation& a = mAnnotations[id.id()];
        const auto rule = table.find(a.name());
        if (rule == table.end() || (rule->second.locations & bits(location)) == 0 || !rule->second.check(a))
            return false;
    }
    return true;
}

} // namespace jex::compiler::jex5::ast
