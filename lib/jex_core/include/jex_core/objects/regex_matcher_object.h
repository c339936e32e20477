#pragma once

// The script class "JEX::Common::Core::RegexMatcher": the first match of a pattern in one input
// text (positions and captures of each group) and replacement of matches in that input. Made
// only by a pattern's matcher method; reset matches again, on the same or a new input.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QRegularExpressionMatch>
#include <QString>

#include <memory>
#include <vector>

namespace jex::objects::core {

class RegexMatcherObject : public Object {
public:
    RegexMatcherObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                       const QRegularExpressionMatch& match, QString&& input);
    ~RegexMatcherObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    using Args = std::vector<Variant>;

    // The group index of an optional argument (0 when absent); MethodAccess_InvalidArgs
    // when it is negative or above the expression's capture count.
    int groupIndexOf(const Args& args) const;

    Variant getPattern() const;
    Variant fncReset(Args&& args);
    Variant fncStart(Args&& args);
    Variant fncEnd(Args&& args);
    Variant fncGroup(Args&& args);
    Variant fncReplaceAll(Args&& args);
    Variant fncReplaceFirst(Args&& args);

    QRegularExpressionMatch mMatch;
    QString mInput;

    JEX_CORE_CLASS_GLUE(RegexMatcherObject)
};

} // namespace jex::objects::core
