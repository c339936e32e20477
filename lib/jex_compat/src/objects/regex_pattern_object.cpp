#include <jex_compat/objects/regex_pattern_object.h>

#include "base/member_declarations.h"
#include "objects/regex_texts.h"

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/regex_matcher_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QStringList>

#include <utility>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

// The pattern options each flag sets; ANCHORED is a match option and DOLLAR_ENDONLY nothing.
constexpr std::pair<std::int64_t, QRegularExpression::PatternOption> kPatternOptions[] = {
    {constants::CASELESS, QRegularExpression::CaseInsensitiveOption},
    {constants::MULTILINE, QRegularExpression::MultilineOption},
    {constants::DOTALL, QRegularExpression::DotMatchesEverythingOption},
    {constants::EXTENDED, QRegularExpression::ExtendedPatternSyntaxOption},
    {constants::UNGREEDY, QRegularExpression::InvertedGreedinessOption},
};

[[noreturn]] void invalidPattern(const ActorContext& context) {
    ExceptionObject::throwException(context, string_t(u"Func"), 4, string_t(), string_t(), string_t(), string_t());
}

const RegexPatternObject& compatPatternOf(const IJEXObject* object) {
    return *static_cast<const RegexPatternObject*>(object);
}

// The pieces that remain of `pieces` under the limit, as the previous generation split.
void applyLimit(QStringList& pieces, const QString& input, const QRegularExpression& expression,
                std::int64_t limit) {
    if (limit == 0) {
        while (!pieces.isEmpty() && pieces.last().isEmpty())
            pieces.removeLast();
        return;
    }
    if (limit < 0 || limit >= pieces.size())
        return;
    while (pieces.size() > limit)
        pieces.removeLast();
    // The last kept piece becomes the rest of the input from where it starts.
    int start = 0;
    for (int i = 1; i < pieces.size(); ++i) {
        const int separator = start + pieces[i - 1].size();
        if (pieces[i].isEmpty()) {
            const QRegularExpressionMatch match = core::regex::firstMatch("RegexPattern.Split", expression, input, separator);
            start = match.hasMatch() ? match.capturedEnd(0) : separator;
        } else {
            start = input.indexOf(pieces[i], separator);
        }
    }
    pieces.last() = input.mid(start);
}

} // namespace

RegexPatternObject::RegexPatternObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                       const QRegularExpression& expression,
                                       QRegularExpression::MatchOptions matchOptions, bool unicode)
    : core::RegexPatternObject(context, cls, name, expression), mMatchOptions(matchOptions), mUnicode(unicode) {}

RegexPatternObject::~RegexPatternObject() = default;

const ClassSpec& RegexPatternObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo::hidden(6), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::RegexPattern")),
        qname_t::fromString(string_t(u"JEX::Common::Core::RegexPattern")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::Indirect,
        {EnumSpec(ApiInfo(6), sym(u"CompatRegexModeFlags"), EnumType::Flag,
                  {declaredConstant(6, u"CASELESS", constants::CASELESS),
                   declaredConstant(6, u"CASE_INSENSITIVE", constants::CASELESS),
                   declaredConstant(6, u"MULTILINE", constants::MULTILINE),
                   declaredConstant(6, u"DOTALL", constants::DOTALL),
                   declaredConstant(6, u"EXTENDED", constants::EXTENDED),
                   declaredConstant(6, u"COMMENTS", constants::EXTENDED),
                   declaredConstant(6, u"ANCHORED", constants::ANCHORED),
                   declaredConstant(6, u"DOLLAR_ENDONLY", constants::DOLLAR_ENDONLY),
                   declaredConstant(6, u"UNGREEDY", constants::UNGREEDY)}),
         EnumSpec(ApiInfo(6), sym(u"EncodingMode"), EnumType::Value, {declaredConstant(6, u"Unicode", 1)})},
        {},
        {
            declaredMethod(6, u"Compile", MM::None,
                   {signature(u"JEX::Compatible::V51::System::RegexPattern (str pattern_s[, int flags[, int mode]])"),
                    signature(u"JEX::Compatible::V51::System::RegexPattern (native_str pattern_ns[, int flags[, int mode]])")},
                   enumCandidates(u"flags", u"enum:CompatRegexModeFlags")),
            declaredMethod(6, u"Matches", MM::None,
                   {signature(u"bool (str pattern_s, str input_s[, int flags[, int mode]])"),
                    signature(u"bool (native_str pattern_ns, native_str input_ns[, int flags[, int mode]])")},
                   enumCandidates(u"flags", u"enum:CompatRegexModeFlags")),
        },
        {core::declareProperty(ApiInfo(6), u"Flags", PropertyModifier::Readable, u"int"),
         core::declareProperty(ApiInfo(6), u"Pattern", PropertyModifier::Readable, u"_prim")},
        {
            declaredMethod(6, u"GetPattern", MM::Constant, {signature(u"_prim ()")}),
            declaredMethod(6, u"Matcher", MM::Constant,
                   {signature(u"JEX::Compatible::V51::System::RegexMatcher (str input_s)"),
                    signature(u"JEX::Compatible::V51::System::RegexMatcher (native_str input_ns)")}),
            declaredMethod(6, u"Split", MM::Constant,
                   {signature(u"String[] (str input_s[, int limit])"),
                    signature(u"NativeString[] (native_str input_ns[, int limit])")}),
        },
        {}, sym(u"Pattern"), {});
    return spec;
}

std::unique_ptr<Class> RegexPatternObject::makeClass(ActorContext& context) {
    // Instances come only from Compile and fromQRegExp.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerStaticMethod(sym(u"Compile"), 6, &RegexPatternObject::fncCompatCompile, -1);
    cls->registerStaticMethod(sym(u"Matches"), 6, &RegexPatternObject::fncCompatMatches, -1);
    cls->registerMemberProperty(
        sym(u"Flags"), 6,
        [](IJEXObject* o) {
            const RegexPatternObject& p = compatPatternOf(o);
            return Variant(
                Primitive::Integer(compatConvertFromQtOptions(p.getQRegExp().patternOptions(), p.mMatchOptions)));
        },
        {}, TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"Pattern"), 6,
        [](IJEXObject* o) {
            return Variant(Primitive::NativeString(Primitive::String(string_t(compatPatternOf(o).getQRegExp().pattern()))
                                                       .toNativeString()));
        },
        {}, TypeInfo::fromStringLiteral(u"_prim", 5), N, -1);
    cls->registerMemberMethod(
        sym(u"GetPattern"), 6,
        [](IJEXObject* o, Args&& a) { return compatPatternOf(o).fncCompatGetPattern(std::move(a)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"Matcher"), 6, [](IJEXObject* o, Args&& a) { return compatPatternOf(o).fncCompatMatcher(std::move(a)); }, N,
        -1);
    cls->registerMemberMethod(
        sym(u"Split"), 6, [](IJEXObject* o, Args&& a) { return compatPatternOf(o).fncCompatSplit(std::move(a)); }, N, -1);
    return cls;
}

Reference::Local<IJEXObject> RegexPatternObject::fromQRegExp(ActorContext& context,
                                                             const QRegularExpression& expression,
                                                             QRegularExpression::MatchOptions matchOptions,
                                                             bool unicode) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<IJEXObject>(
        Reference::Local<RegexPatternObject>::make(context, cls, symbol_t(), expression, matchOptions, unicode));
}

QRegularExpression::PatternOptions RegexPatternObject::compatConvertToQtOptions(std::int64_t flags) {
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    for (const auto& [bit, option] : kPatternOptions)
        if (flags & bit)
            options |= option;
    return options;
}

QRegularExpression::MatchOptions RegexPatternObject::compatConvertToQtMatchOptions(std::int64_t flags) {
    return (flags & constants::ANCHORED) ? QRegularExpression::AnchoredMatchOption
                                         : QRegularExpression::NoMatchOption;
}

std::int64_t RegexPatternObject::compatConvertFromQtOptions(QRegularExpression::PatternOptions options,
                                                            QRegularExpression::MatchOptions matchOptions) {
    std::int64_t flags = 0;
    for (const auto& [bit, option] : kPatternOptions)
        if (options & option)
            flags |= bit;
    if (matchOptions & QRegularExpression::AnchoredMatchOption)
        flags |= constants::ANCHORED;
    return flags;
}

Variant RegexPatternObject::fncCompatCompile(ActorContext& context, Args&& args) {
    const bool unicode = regex::unicodeMode(args, 2);
    const std::int64_t flags = args.size() > 1 ? args[1].toPrimitive().toInteger() : 0;
    const QRegularExpression expression(regex::textOf(args[0], unicode), compatConvertToQtOptions(flags));
    if (!expression.isValid())
        invalidPattern(context);
    return Variant(fromQRegExp(context, expression, compatConvertToQtMatchOptions(flags), unicode));
}

Variant RegexPatternObject::fncCompatMatches(ActorContext& context, Args&& args) {
    const bool unicode = regex::unicodeMode(args, 3);
    const std::int64_t flags = args.size() > 2 ? args[2].toPrimitive().toInteger() : 0;
    const QRegularExpression expression(QRegularExpression::anchoredPattern(regex::textOf(args[0], unicode)),
                                        compatConvertToQtOptions(flags));
    if (!expression.isValid())
        invalidPattern(context);
    const QString input = regex::textOf(args[1], unicode);
    return Variant(Primitive::Boolean(
        core::regex::firstMatch("RegexPattern.Matches", expression, input, 0, compatConvertToQtMatchOptions(flags))
            .hasMatch()));
}

Variant RegexPatternObject::fncCompatGetPattern(Args&&) const {
    Primitive text = Primitive::String(string_t(getQRegExp().pattern()));
    return mUnicode ? Variant(std::move(text)) : Variant(Primitive::NativeString(text.toNativeString()));
}

Variant RegexPatternObject::fncCompatMatcher(Args&& args) const {
    QString input = regex::textOf(args[0], mUnicode);
    const QRegularExpressionMatch match =
        core::regex::firstMatch("RegexPattern.Matcher", getQRegExp(), input, 0, mMatchOptions);
    return Variant(RegexMatcherObject::make(context(), match, std::move(input), mUnicode));
}

Variant RegexPatternObject::fncCompatSplit(Args&& args) const {
    const QString input = regex::textOf(args[0], mUnicode);
    const std::int64_t limit = args.size() > 1 ? args[1].toInteger() : 0;
    QStringList pieces = core::regex::split("RegexPattern.Split", input, getQRegExp());
    applyLimit(pieces, input, getQRegExp(), limit);

    const auto count = static_cast<std::uint64_t>(pieces.size());
    Reference::Local<IJEXArrayHolder> array =
        mUnicode ? context().makeStringArrayObject(count) : context().makeNativeStringArrayObject(count);
    JEX_ASSERT(array);
    for (int i = 0; i < pieces.size(); ++i) {
        Reference::Local<IJEXObject> element = array->getArrayItemAt(static_cast<std::uint64_t>(i));
        JEX_ASSERT(element);
        element->property(sym(u"value"), -1).set(regex::textValue(pieces[i], mUnicode), false);
    }
    return Variant(std::move(array));
}

} // namespace jex::objects::compatible
