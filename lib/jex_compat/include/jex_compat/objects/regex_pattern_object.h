#pragma once

// The script class "JEX::Compatible::V51::System::RegexPattern": the core pattern with the
// previous generation's flags, texts in Unicode or native mode, whole-text matching,
// splitting with a limit and matchers of its own kind.

#include <jex_core/class_glue.h>
#include <jex_core/objects/regex_pattern_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

namespace constants {
// The script's flags ("CompatRegexModeFlags"); DOLLAR_ENDONLY is accepted and has no effect.
enum CompatRegexFlags : std::int64_t {
    CASELESS = 1,
    MULTILINE = 2,
    DOTALL = 4,
    EXTENDED = 8,
    ANCHORED = 16,
    DOLLAR_ENDONLY = 32,
    UNGREEDY = 512,
};
} // namespace constants

class Q_DECL_EXPORT RegexPatternObject : public core::RegexPatternObject {
public:
    RegexPatternObject(ActorContext& context, const Class& cls, const symbol_t& name,
                       const QRegularExpression& expression, QRegularExpression::MatchOptions matchOptions,
                       bool unicode);
    ~RegexPatternObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromQRegExp(ActorContext& context, const QRegularExpression& expression,
                                                    QRegularExpression::MatchOptions matchOptions, bool unicode);

    static QRegularExpression::PatternOptions compatConvertToQtOptions(std::int64_t flags);
    static QRegularExpression::MatchOptions compatConvertToQtMatchOptions(std::int64_t flags);
    static std::int64_t compatConvertFromQtOptions(QRegularExpression::PatternOptions options,
                                                   QRegularExpression::MatchOptions matchOptions);

private:
    using Args = std::vector<Variant>;

    static Variant fncCompatCompile(ActorContext& context, Args&& args);
    static Variant fncCompatMatches(ActorContext& context, Args&& args);
    Variant fncCompatGetPattern(Args&& args) const;
    Variant fncCompatMatcher(Args&& args) const;
    Variant fncCompatSplit(Args&& args) const;

    QRegularExpression::MatchOptions mMatchOptions;
    bool mUnicode;

    JEX_CORE_CLASS_GLUE(RegexPatternObject)
};

} // namespace jex::objects::compatible
