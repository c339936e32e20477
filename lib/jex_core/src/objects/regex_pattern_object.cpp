// The declaration of "JEX::Common::Core::RegexPattern", its runtime class and its behaviour:
// compiling with the script flags, testing, making matchers and splitting texts.

#include <jex_core/objects/regex_pattern_object.h>

#include "objects/member_names.h"

#include <jex_core/objects/regex_matcher_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/regex_search.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <QStringList>

#include <iterator>
#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

// The one flags parameter of compile and matches offers the flag constants.
MethodSpec::ParamCandidates flagsCandidates() {
    static const char16_t kCandidates[] = u"enum:RegexModeFlags";
    return {{sym(u"flags"), CandidateInfo::fromStringLiteral(kCandidates, std::size(kCandidates) - 1)}};
}

ConstantSpec flagConstant(const symbol_t& name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), name, Primitive::Integer(value));
}

RegexPatternObject& patternOf(IJEXObject* object) { return *static_cast<RegexPatternObject*>(object); }

} // namespace

RegexPatternObject::RegexPatternObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                       const QRegularExpression& expression)
    : Object(context, cls, subType), mExpression(expression) {}

RegexPatternObject::~RegexPatternObject() = default;

const ClassSpec& RegexPatternObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::RegexPattern")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect,
        {EnumSpec(ApiInfo(1), sym(u"RegexModeFlags"), EnumType::Flag,
                  {flagConstant(sym(u"CASELESS"), constants::CASELESS), flagConstant(sym(u"MULTILINE"), constants::MULTILINE),
                   flagConstant(sym(u"DOTALL"), constants::DOTALL), flagConstant(sym(u"UNGREEDY"), constants::UNGREEDY)})},
        {},
        {
            MethodSpec(ApiInfo(1), sym(u"compile"), MM::None,
                       signature(u"JEX::Common::Core::RegexPattern (str pattern[, int flags])"), flagsCandidates()),
            MethodSpec(ApiInfo(1), sym(u"matches"), MM::None, signature(u"bool (str pattern, str input[, int flags])"),
                       flagsCandidates()),
        },
        {readOnly(u"flags", u"int"), readOnly(u"pattern", u"str")},
        {
            MethodSpec(ApiInfo(1), sym(u"matcher"), MM::Constant,
                       signature(u"JEX::Common::Core::RegexMatcher (str input)"), MethodSpec::ParamCandidates()),
            MethodSpec(ApiInfo(1), sym(u"split"), MM::Constant, signature(u"String[] (str input[, int limit])"),
                       MethodSpec::ParamCandidates()),
        },
        {}, sym(u"pattern"), {});
    return spec;
}

std::unique_ptr<Class> RegexPatternObject::makeClass(ActorContext& context) {
    // Instances come only from compile and fromQRegExp, never from the class's factory.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerStaticMethod(sym(u"compile"), 1, &RegexPatternObject::fncCompile, -1);
    cls->registerStaticMethod(sym(u"matches"), 1, &RegexPatternObject::fncMatches, -1);
    cls->registerMemberProperty(
        sym(u"flags"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(convertFromQtOptions(patternOf(o).mExpression.patternOptions())));
        },
        {}, TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"pattern"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(string_t(patternOf(o).mExpression.pattern()))); }, {},
        TypeInfo::String(false), N, -1);
    cls->registerMemberMethod(
        sym(u"matcher"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return patternOf(o).fncMatcher(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"split"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return patternOf(o).fncSplit(std::move(args)); },
        N, -1);
    return cls;
}

Reference::Local<IJEXObject> RegexPatternObject::fromQRegExp(ActorContext& context,
                                                             const QRegularExpression& expression) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<IJEXObject>(
        Reference::Local<RegexPatternObject>::make(context, cls, symbol_t(), expression));
}

QRegularExpression::PatternOptions RegexPatternObject::convertToQtOptions(std::int64_t flags) {
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (flags & constants::CASELESS)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (flags & constants::MULTILINE)
        options |= QRegularExpression::MultilineOption;
    if (flags & constants::DOTALL)
        options |= QRegularExpression::DotMatchesEverythingOption;
    if (flags & constants::UNGREEDY)
        options |= QRegularExpression::InvertedGreedinessOption;
    return options;
}

std::int64_t RegexPatternObject::convertFromQtOptions(QRegularExpression::PatternOptions options) {
    std::int64_t flags = 0;
    if (options & QRegularExpression::CaseInsensitiveOption)
        flags |= constants::CASELESS;
    if (options & QRegularExpression::MultilineOption)
        flags |= constants::MULTILINE;
    if (options & QRegularExpression::DotMatchesEverythingOption)
        flags |= constants::DOTALL;
    if (options & QRegularExpression::InvertedGreedinessOption)
        flags |= constants::UNGREEDY;
    return flags;
}

QRegularExpression RegexPatternObject::expressionOf(const Args& args, std::size_t flagsAt) {
    const std::int64_t flags = args.size() > flagsAt ? args[flagsAt].toInteger() : 0;
    return QRegularExpression(args[0].toQString(), convertToQtOptions(flags));
}

Variant RegexPatternObject::fncCompile(ActorContext& context, Args&& args) {
    const QRegularExpression expression = expressionOf(args, 1);
    if (!expression.isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return Variant(fromQRegExp(context, expression));
}

Variant RegexPatternObject::fncMatches(ActorContext&, Args&& args) {
    const QRegularExpression expression = expressionOf(args, 2);
    // An invalid expression is not an error here: it simply matches nothing.
    if (!expression.isValid())
        return Variant(Primitive::Boolean(false));
    return Variant(
        Primitive::Boolean(regex::firstMatch("RegexPattern.matches", expression, args[1].toQString()).hasMatch()));
}

Variant RegexPatternObject::fncMatcher(Args&& args) const {
    QString input = std::move(args[0]).toQString();
    // The match carries the expression, so the matcher outlives this object.
    const QRegularExpressionMatch match = regex::firstMatch("RegexPattern.matcher", mExpression, input);
    const Class& cls = Class::getClassFromSpec(context(), RegexMatcherObject::spec());
    return Variant(Reference::Local<IJEXObject>(
        Reference::Local<RegexMatcherObject>::make(context(), cls, symbol_t(), match, std::move(input))));
}

Variant RegexPatternObject::fncSplit(Args&& args) const {
    const QString text = args[0].toQString();
    const std::int64_t limit = args.size() > 1 ? args[1].toInteger() : 0;
    // An invalid expression splits into nothing.
    const QStringList parts = regex::split("RegexPattern.split", text, mExpression);

    Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(static_cast<std::uint64_t>(parts.size()));
    JEX_ASSERT(array);
    // With a limit the array keeps one element per part; those from the limit on stay empty.
    for (int i = 0; i < parts.size(); ++i) {
        if (limit >= 1 && i >= limit)
            break;
        Reference::Local<IJEXObject> element = array->getArrayItemAt(static_cast<std::uint64_t>(i));
        JEX_ASSERT(element);
        element->property(valueName(), -1).set(Variant(Primitive::String(string_t(parts[i]))), false);
    }
    return Variant(std::move(array));
}

} // namespace jex::objects::core
