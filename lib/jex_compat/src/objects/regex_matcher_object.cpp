#include <jex_compat/objects/regex_matcher_object.h>

#include "base/member_declarations.h"
#include "objects/regex_texts.h"

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/regex_pattern_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/mbcs.h>

#include <utility>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

// Qt's replacement has no reference to the whole match: "$0" stands in as this text until
// the replacement is done.
const QString kWholeMatch = QStringLiteral("%%%REGEX_MATCHER_DOLLAR_ZERO%%%");

[[noreturn]] void raiseFuncError(const ActorContext& context, std::int64_t code) {
    ExceptionObject::throwException(context, string_t(u"Func"), code, string_t(), string_t(), string_t(), string_t());
}

MethodSpec matcherMethod(const char16_t* name, std::vector<SignatureText> overloads) {
    return declaredMethod(6, name, MethodModifier::None, std::move(overloads));
}

RegexMatcherObject& matcherOf(IJEXObject* object) { return *static_cast<RegexMatcherObject*>(object); }

} // namespace

RegexMatcherObject::RegexMatcherObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                       const QRegularExpressionMatch& match, QString&& input, bool unicode)
    : core::RegexMatcherObject(context, cls, name, match, QString()), mMatch(match), mInitialMatch(match),
      mInput(std::move(input)), mNativeInput(unicode ? std::string() : regex::nativeBytes(mInput)),
      mUnicode(unicode) {
    // Byte positions follow the lead bytes of the actor's code page.
    if (!unicode)
        Mbcs::initialize(context.localeManager().locale());
}

RegexMatcherObject::~RegexMatcherObject() = default;

const ClassSpec& RegexMatcherObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(6), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::RegexMatcher")),
        qname_t::fromString(string_t(u"JEX::Common::Core::RegexMatcher")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::Indirect, {}, {},
        {},
        {core::declareProperty(ApiInfo(6), u"GroupCount", PropertyModifier::Readable, u"int"),
         core::declareProperty(ApiInfo(6), u"InputString", PropertyModifier::Readable, u"_prim"),
         core::declareProperty(ApiInfo(6), u"Pattern", PropertyModifier::Readable,
                               u"JEX::Compatible::V51::System::RegexPattern")},
        {
            matcherMethod(u"AppendReplacement", {signature(u"str (str after_s)"), signature(u"native_str (native_str after_ns)")}),
            matcherMethod(u"AppendTail", {signature(u"_prim ()")}),
            matcherMethod(u"End", {signature(u"int ([int group])")}),
            matcherMethod(u"Find", {signature(u"bool ([int start])")}),
            matcherMethod(u"GetInputString", {signature(u"_prim ()")}),
            matcherMethod(u"Group", {signature(u"_prim ([int group])")}),
            matcherMethod(u"LookingAt", {signature(u"bool ()")}),
            matcherMethod(u"Matches", {signature(u"bool ()")}),
            matcherMethod(u"ReplaceAll", {signature(u"str (str after_s)"), signature(u"native_str (native_str after_ns)")}),
            matcherMethod(u"ReplaceFirst", {signature(u"str (str after_s)"), signature(u"native_str (native_str after_ns)")}),
            matcherMethod(u"Reset", {signature(u"JEX::Compatible::V51::System::RegexMatcher ([str input_s])"),
                              signature(u"JEX::Compatible::V51::System::RegexMatcher ([native_str input_ns])")}),
            matcherMethod(u"Start", {signature(u"int ([int group])")}),
        },
        {}, sym(u"InputString"), {});
    return spec;
}

std::unique_ptr<Class> RegexMatcherObject::makeClass(ActorContext& context) {
    // Instances come only from a pattern's Matcher.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"GroupCount"), 6,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(matcherOf(o).mMatch.regularExpression().captureCount()));
        },
        {}, TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"InputString"), 6,
        [](IJEXObject* o) {
            const RegexMatcherObject& m = matcherOf(o);
            Primitive text = Primitive::String(string_t(m.mInput));
            return m.mUnicode ? Variant(std::move(text)) : Variant(Primitive::NativeString(text.toNativeString()));
        },
        {}, TypeInfo::fromStringLiteral(u"_prim", 5), N, -1);
    cls->registerMemberProperty(
        sym(u"Pattern"), 6,
        [](IJEXObject* o) {
            const RegexMatcherObject& m = matcherOf(o);
            return Variant(RegexPatternObject::fromQRegExp(m.context(), core::regex::givenForm(m.mMatch.regularExpression()),
                                                           m.mMatch.matchOptions(), m.mUnicode));
        },
        {}, TypeInfo::fromStringLiteral(u"JEX::Compatible::V51::System::RegexPattern", 42), N, -1);
    using Member = Variant (*)(RegexMatcherObject&, Args&&);
    const std::pair<const char16_t*, Member> members[] = {
        {u"AppendReplacement", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatAppendReplacement(std::move(a)); }},
        {u"AppendTail", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatAppendTail(std::move(a)); }},
        {u"End", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatEnd(std::move(a)); }},
        {u"Find", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatFind(std::move(a)); }},
        {u"GetInputString", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatGetInputString(std::move(a)); }},
        {u"Group", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatGroup(std::move(a)); }},
        {u"LookingAt", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatLookingAt(std::move(a)); }},
        {u"Matches", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatMatches(std::move(a)); }},
        {u"ReplaceAll", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatReplaceAll(std::move(a)); }},
        {u"ReplaceFirst", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatReplaceFirst(std::move(a)); }},
        {u"Reset", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatReset(std::move(a)); }},
        {u"Start", [](RegexMatcherObject& m, Args&& a) { return m.fncCompatStart(std::move(a)); }},
    };
    for (const auto& [name, member] : members) {
        const Member call = member;
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 6, [call](IJEXObject* o, Args&& a) { return call(matcherOf(o), std::move(a)); },
            N, -1);
    }
    return cls;
}

Reference::Local<IJEXObject> RegexMatcherObject::make(ActorContext& context, const QRegularExpressionMatch& match,
                                                      QString&& input, bool unicode) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<IJEXObject>(
        Reference::Local<RegexMatcherObject>::make(context, cls, symbol_t(), match, std::move(input), unicode));
}

void RegexMatcherObject::reset() {
    mSequence.reset();
    mMatched = false;
    mSearchPos = 0;
    mAppendPos = 0;
}

Variant RegexMatcherObject::searched(QRegularExpressionMatch&& match) {
    mMatch = std::move(match);
    mMatched = mMatch.hasMatch();
    if (mMatched) {
        // An empty match steps one place on, so that a loop of searches ends.
        mSearchPos = mMatch.capturedEnd(0) + (mMatch.capturedLength(0) == 0 ? 1 : 0);
    }
    // After a non-empty match the sequence's next match is the one a search from its end finds.
    if (!mMatched || mMatch.capturedLength(0) == 0)
        mSequence.reset();
    return Variant(Primitive::Boolean(mMatched));
}

Variant RegexMatcherObject::fncCompatFind(Args&& args) {
    mMatched = false;
    if (!args.empty()) {
        mSequence.reset();
        const std::int64_t start = args.front().toInteger();
        mSearchPos = mUnicode ? start : regex::indexOfByte(nativeOffsets(), mNativeInput.size(), start);
        if (mSearchPos < 0 || mSearchPos >= mInput.size())
            raiseFuncError(context(), 4);
    }
    const QRegularExpression& expression = mInitialMatch.regularExpression();
    if (mSearchPos > mInput.size())
        return searched(expression.match(mInput, 0, QRegularExpression::NoMatch));
    // A fresh search checks the whole rest of the input as UTF-16 first; the matches of one
    // sequence do not, so a loop of searches over a long input stays linear.
    if (!mSequence)
        mSequence.emplace("RegexMatcher.Find", expression, mInput, static_cast<int>(mSearchPos),
                          mInitialMatch.matchOptions());
    return searched(mSequence->hasNext() ? mSequence->next()
                                         : expression.match(mInput, 0, QRegularExpression::NoMatch));
}

Variant RegexMatcherObject::fncCompatLookingAt(Args&&) {
    mMatched = false;
    mSequence.reset();
    return searched(core::regex::firstMatch("RegexMatcher.LookingAt", mInitialMatch.regularExpression(), mInput, 0,
                                            mInitialMatch.matchOptions() | QRegularExpression::AnchoredMatchOption));
}

Variant RegexMatcherObject::fncCompatMatches(Args&&) {
    mMatched = false;
    mSequence.reset();
    const QRegularExpression expression = core::regex::givenForm(mInitialMatch.regularExpression());
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression.pattern()),
                                   expression.patternOptions());
    return searched(core::regex::firstMatch("RegexMatcher.Matches", whole, mInput));
}

int RegexMatcherObject::checkedGroup(const Args& args) const {
    if (!mMatched)
        raiseFuncError(context(), 14);
    const std::int64_t group = args.empty() ? 0 : args.front().toInteger();
    if (group < 0 || group > mMatch.regularExpression().captureCount())
        raiseFuncError(context(), 4);
    return static_cast<int>(group);
}

const std::vector<std::uint32_t>& RegexMatcherObject::nativeOffsets() const {
    if (mNativeOffsets.empty())
        mNativeOffsets = regex::characterOffsets(mNativeInput);
    return mNativeOffsets;
}

std::int64_t RegexMatcherObject::shownPosition(std::int64_t index) const {
    return mUnicode ? index : regex::byteOfIndex(nativeOffsets(), mNativeInput.size(), index);
}

Variant RegexMatcherObject::fncCompatGroup(Args&& args) const {
    return regex::textValue(mMatch.captured(checkedGroup(args)), mUnicode);
}

Variant RegexMatcherObject::fncCompatStart(Args&& args) const {
    return Variant(Primitive::Integer(shownPosition(mMatch.capturedStart(checkedGroup(args)))));
}

Variant RegexMatcherObject::fncCompatEnd(Args&& args) const {
    return Variant(Primitive::Integer(shownPosition(mMatch.capturedEnd(checkedGroup(args)))));
}

Variant RegexMatcherObject::fncCompatGetInputString(Args&&) const {
    if (mUnicode)
        return Variant(Primitive::String(string_t(mInput)));
    return Variant(Primitive::NativeString(mNativeInput));
}

Variant RegexMatcherObject::fncCompatReset(Args&& args) {
    if (!args.empty()) {
        mInput = regex::textOf(args.front(), mUnicode);
        mNativeInput = mUnicode ? std::string() : regex::nativeBytes(mInput);
        mNativeOffsets.clear();
    }
    reset();
    // The match found on the earlier input is no longer one: replacements start afresh.
    mMatch = mInitialMatch.regularExpression().match(mInput, 0, QRegularExpression::NoMatch);
    return Variant(Reference::Local<IJEXObject>(self()));
}

QString RegexMatcherObject::convertAfter(const QString& after, int limit) const {
    // One per thread: actors of several threads convert at once.
    static thread_local const QRegularExpression reference(QStringLiteral(R"(((?:\G|[^$\\])(?:(?:\\\\)*))\$([0-9]*))"));
    QString converted;
    int copied = 0;
    QRegularExpressionMatchIterator hits = reference.globalMatch(after);
    while (hits.hasNext()) {
        const QRegularExpressionMatch hit = hits.next();
        const QString digits = hit.captured(2);
        if (digits.toInt() > limit)
            raiseFuncError(context(), 14);
        converted += after.midRef(copied, hit.capturedStart(0) - copied);
        converted += hit.captured(1);
        if (digits.isEmpty() || digits == QLatin1String("0"))
            converted += kWholeMatch;
        else
            converted += QLatin1Char('\\') + digits;
        copied = hit.capturedEnd(0);
    }
    converted += after.midRef(copied);
    return converted;
}

QString RegexMatcherObject::replacedWithin(const char* member, const QString& text, const QString& converted,
                                           const QString& whole) const {
    QString replaced = core::regex::replaced(member, text, mMatch.regularExpression(), converted);
    replaced.replace(kWholeMatch, whole, Qt::CaseSensitive);
    return replaced;
}

Variant RegexMatcherObject::fncCompatReplaceAll(Args&& args) {
    const QString converted = convertAfter(args.front().toQString(), mMatch.lastCapturedIndex());
    QString result;
    int copied = 0;
    core::regex::Matches matches("RegexMatcher.ReplaceAll", mMatch.regularExpression(), mInput);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString whole = match.captured(0);
        result += mInput.midRef(copied, match.capturedStart(0) - copied);
        result += replacedWithin("RegexMatcher.ReplaceAll", whole, converted, whole);
        copied = match.capturedEnd(0);
    }
    result += mInput.midRef(copied);
    return regex::textValue(result, mUnicode);
}

Variant RegexMatcherObject::fncCompatReplaceFirst(Args&& args) {
    const QString converted = convertAfter(args.front().toQString(), mMatch.lastCapturedIndex());
    const int end = mMatch.capturedEnd(0);
    if (end < 0)
        return fncCompatGetInputString({});
    return regex::textValue(
        replacedWithin("RegexMatcher.ReplaceFirst", mInput.left(end), converted, mMatch.captured(0)) + mInput.midRef(end),
        mUnicode);
}

Variant RegexMatcherObject::fncCompatAppendReplacement(Args&& args) {
    const QString converted = convertAfter(args.front().toQString(), mMatch.lastCapturedIndex());
    const int end = mMatch.capturedEnd(0);
    if (end < 0)
        return regex::textValue(QString(), mUnicode);
    const int from = static_cast<int>(mAppendPos);
    const QString piece =
        replacedWithin("RegexMatcher.AppendReplacement", mInput.mid(from, end - from), converted, mMatch.captured(0));
    mAppendPos = end;
    return regex::textValue(piece, mUnicode);
}

Variant RegexMatcherObject::fncCompatAppendTail(Args&&) {
    const QString tail = mInput.mid(static_cast<int>(mAppendPos));
    mAppendPos = mInput.size();
    return regex::textValue(tail, mUnicode);
}

} // namespace jex::objects::compatible
