// The declaration of "JEX::Common::Core::RegexMatcher", its runtime class and its behaviour:
// the held first match, its groups, and replacement of matches in the input.

#include <jex_core/objects/regex_matcher_object.h>

#include "objects/script_values.h"

#include <jex_core/objects/regex_pattern_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/regex_search.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <QRegularExpressionMatchIterator>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

template <std::size_t N>
MethodSpec declareMatcherMethod(const char16_t (&name)[N], SignatureText sig) {
    return MethodSpec(ApiInfo(1), sym(name), MethodModifier::None, sig, MethodSpec::ParamCandidates());
}

RegexMatcherObject& matcherOf(IJEXObject* object) { return *static_cast<RegexMatcherObject*>(object); }

} // namespace

RegexMatcherObject::RegexMatcherObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                       const QRegularExpressionMatch& match, QString&& input)
    : Object(context, cls, subType), mMatch(match), mInput(std::move(input)) {}

RegexMatcherObject::~RegexMatcherObject() = default;

const ClassSpec& RegexMatcherObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::RegexMatcher")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect, {}, {}, {},
        {
            readOnly(u"inputString", u"str"),
            readOnly(u"pattern", u"JEX::Common::Core::RegexPattern"),
            readOnly(u"groupCount", u"int"),
            readOnly(u"hasMatch", u"bool"),
        },
        {
            declareMatcherMethod(u"reset", signature(u"JEX::Common::Core::RegexMatcher ([str input])")),
            declareMatcherMethod(u"start", signature(u"int ([int group])")),
            declareMatcherMethod(u"end", signature(u"int ([int group])")),
            declareMatcherMethod(u"group", signature(u"str ([int group])")),
            declareMatcherMethod(u"replaceAll", signature(u"str (str after)")),
            declareMatcherMethod(u"replaceFirst", signature(u"str (str after)")),
        },
        {}, sym(u"hasMatch"), {});
    return spec;
}

std::unique_ptr<Class> RegexMatcherObject::makeClass(ActorContext& context) {
    // Instances come only from a pattern's matcher method.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"inputString"), 1, [](IJEXObject* o) { return text(matcherOf(o).mInput); }, {}, TypeInfo::String(false), N,
        -1);
    cls->registerMemberProperty(
        sym(u"pattern"), 1, [](IJEXObject* o) { return matcherOf(o).getPattern(); }, {},
        TypeInfo::NonNullable(RegexPatternObject::spec().name()), N, -1);
    cls->registerMemberProperty(
        sym(u"groupCount"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(matcherOf(o).mMatch.regularExpression().captureCount()));
        },
        {}, TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"hasMatch"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(matcherOf(o).mMatch.hasMatch())); },
        {}, TypeInfo::Boolean(false), N, -1);
    cls->registerMemberMethod(
        sym(u"reset"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncReset(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"start"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncStart(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"end"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncEnd(std::move(args)); }, N,
        -1);
    cls->registerMemberMethod(
        sym(u"group"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncGroup(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"replaceAll"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncReplaceAll(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"replaceFirst"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return matcherOf(o).fncReplaceFirst(std::move(args)); }, N, -1);
    return cls;
}

int RegexMatcherObject::groupIndexOf(const Args& args) const {
    const std::int64_t index = args.empty() ? 0 : args[0].toInteger();
    // An invalid expression counts -1 groups, so every index fails.
    if (index < 0 || index > mMatch.regularExpression().captureCount())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return static_cast<int>(index);
}

Variant RegexMatcherObject::getPattern() const {
    // A new object on every read: the pattern object is immutable, the matcher keeps its own copy.
    return Variant(RegexPatternObject::fromQRegExp(context(), regex::givenForm(mMatch.regularExpression())));
}

Variant RegexMatcherObject::fncReset(Args&& args) {
    if (!args.empty())
        mInput = std::move(args[0]).toQString();
    mMatch = regex::firstMatch("RegexMatcher.reset", mMatch.regularExpression(), mInput);
    return Variant(self());
}

Variant RegexMatcherObject::fncStart(Args&& args) {
    return Variant(Primitive::Integer(mMatch.capturedStart(groupIndexOf(args))));
}

Variant RegexMatcherObject::fncEnd(Args&& args) {
    return Variant(Primitive::Integer(mMatch.capturedEnd(groupIndexOf(args))));
}

Variant RegexMatcherObject::fncGroup(Args&& args) { return text(mMatch.captured(groupIndexOf(args))); }

Variant RegexMatcherObject::fncReplaceAll(Args&& args) {
    return text(regex::replaced("RegexMatcher.replaceAll", mInput, mMatch.regularExpression(), args[0].toQString()));
}

Variant RegexMatcherObject::fncReplaceFirst(Args&& args) {
    const int end = mMatch.capturedEnd(0);
    if (end == -1)
        return text(mInput);
    // The head up to the end of the held match is searched again on its own, so a match that
    // looked past the head no longer matches there; the tail is kept as it is.
    QString result =
        regex::replaced("RegexMatcher.replaceFirst", mInput.left(end), mMatch.regularExpression(), args[0].toQString());
    result += mInput.midRef(end);
    return text(result);
}

} // namespace jex::objects::core
