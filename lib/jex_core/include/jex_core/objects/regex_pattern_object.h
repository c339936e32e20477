#pragma once

// The script class "JEX::Common::Core::RegexPattern": a compiled, immutable regular expression
// (Qt's Perl-compatible dialect) with the script's option flags. Scripts get one from
// compile; other class libraries wrap and read input patterns through fromQRegExp and
// getQRegExp.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QRegularExpression>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

namespace constants {

// The script's option flags ("RegexModeFlags"); each maps onto one Qt pattern option.
enum RegexFlags : std::int64_t {
    CASELESS = 1,
    MULTILINE = 2,
    DOTALL = 4,
    UNGREEDY = 512,
};

} // namespace constants

class RegexPatternObject : public Object {
public:
    RegexPatternObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                       const QRegularExpression& expression);
    ~RegexPatternObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new pattern object of the context holding a copy of the expression (not checked).
    static Reference::Local<IJEXObject> fromQRegExp(ActorContext& context, const QRegularExpression& expression);
    // The held expression, valid while the object lives.
    const QRegularExpression& getQRegExp() const { return mExpression; }

private:
    using Args = std::vector<Variant>;

    // Bits other than the four flags (or the four options) are dropped.
    static QRegularExpression::PatternOptions convertToQtOptions(std::int64_t flags);
    static std::int64_t convertFromQtOptions(QRegularExpression::PatternOptions options);
    // The expression of a pattern argument and an optional flags argument.
    static QRegularExpression expressionOf(const Args& args, std::size_t flagsAt);

    static Variant fncCompile(ActorContext& context, Args&& args);
    static Variant fncMatches(ActorContext& context, Args&& args);
    Variant fncMatcher(Args&& args) const;
    Variant fncSplit(Args&& args) const;

    const QRegularExpression mExpression;

    JEX_CORE_CLASS_GLUE(RegexPatternObject)
};

} // namespace jex::objects::core
