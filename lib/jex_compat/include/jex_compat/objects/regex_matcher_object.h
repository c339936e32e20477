#pragma once

// The script class "JEX::Compatible::V51::System::RegexMatcher": the match state of a
// compatibility pattern over one input: step-by-step search, anchored and whole-text matching,
// groups and their positions (byte offsets in native mode), and replacements written with
// "$n" references.

#include <jex_core/class_glue.h>
#include <jex_core/objects/regex_matcher_object.h>
#include <jex_core/regex_search.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT RegexMatcherObject : public core::RegexMatcherObject {
public:
    RegexMatcherObject(ActorContext& context, const Class& cls, const symbol_t& name,
                       const QRegularExpressionMatch& match, QString&& input, bool unicode);
    ~RegexMatcherObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new matcher of the context over the input, starting from the match made on it.
    static Reference::Local<IJEXObject> make(ActorContext& context, const QRegularExpressionMatch& match,
                                             QString&& input, bool unicode);

protected:
    void reset();

private:
    using Args = std::vector<Variant>;

    Variant fncCompatAppendReplacement(Args&& args);
    Variant fncCompatAppendTail(Args&& args);
    Variant fncCompatEnd(Args&& args) const;
    Variant fncCompatFind(Args&& args);
    Variant fncCompatGetInputString(Args&& args) const;
    Variant fncCompatGroup(Args&& args) const;
    Variant fncCompatLookingAt(Args&& args);
    Variant fncCompatMatches(Args&& args);
    Variant fncCompatReplaceAll(Args&& args);
    Variant fncCompatReplaceFirst(Args&& args);
    Variant fncCompatReset(Args&& args);
    Variant fncCompatStart(Args&& args) const;

    // The replacement with its "$n" references in Qt's form; a reference above `limit` is
    // the previous generation's error.
    QString convertAfter(const QString& after, int limit) const;
    // The text with every match of the current expression replaced by the converted
    // replacement, the whole-match placeholder standing for `whole`; `member` names the
    // script member in a warning.
    QString replacedWithin(const char* member, const QString& text, const QString& converted,
                           const QString& whole) const;
    // The group an optional argument names, checked against the current match.
    int checkedGroup(const Args& args) const;
    // Stores the outcome of a search; the next search without a start begins after it.
    Variant searched(QRegularExpressionMatch&& match);
    // A position of the input as scripts see it in the mode.
    std::int64_t shownPosition(std::int64_t index) const;
    // Where the native input's characters begin, made on first use: positions convert in
    // constant or logarithmic time however far into the input they lie.
    const std::vector<std::uint32_t>& nativeOffsets() const;

    QRegularExpressionMatch mMatch;
    QRegularExpressionMatch mInitialMatch;
    QString mInput;
    std::string mNativeInput;
    mutable std::vector<std::uint32_t> mNativeOffsets;
    // The matches that searches without a start go through, while they follow one another.
    std::optional<core::regex::Matches> mSequence;
    bool mUnicode;
    bool mMatched = false;
    std::int64_t mSearchPos = 0;
    std::int64_t mAppendPos = 0;

    JEX_CORE_CLASS_GLUE(RegexMatcherObject)
};

} // namespace jex::objects::compatible
