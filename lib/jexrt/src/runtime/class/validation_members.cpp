#include "runtime/class/validation_members.h"
#include "runtime/class/validation_messages.h"

#include "objects/invocable_class_members.h"

namespace jex::validation {

namespace {

namespace invocable = objects::builtin::invocable;

template <typename Spec>
bool has(const Class::Table<const Spec*>& table, const symbol_t& name) {
    return table.find(name) != table.end();
}

QString quoted(const Class& cls, const QString& member) {
    return QStringLiteral("Object : ") + memberText(cls, member);
}

// Enum candidates name an enum of the class or a base class. (Dollar-constant candidates are
// checked against the namespace constants once the class manager keeps them; literal
// candidates need nothing.)
void checkCandidates(const Class& cls, const QString& member, const std::vector<CandidateInfo>& candidates) {
    for (const CandidateInfo& candidate : candidates) {
        if (candidate.type() != CandidateInfo::Type::Enum)
            continue;
        const symbol_t& enumName = std::any_cast<const symbol_t&>(candidate.value());
        if (!cls.findEnum(enumName)) {
            fatal(quoted(cls, member) + QStringLiteral(" enum名'") + enumName.str().q_str() +
                  QStringLiteral("'を解決できませんでした"));
        }
    }
}

bool isOperatorName(const symbol_t& name) {
    static const symbol_t names[] = {symbol_t(u"<<"), symbol_t(u">>"), symbol_t(u"[]"), symbol_t(u"[]=")};
    for (const symbol_t& op : names) {
        if (name == op)
            return true;
    }
    return false;
}

// Value classes whose setters must take the value as it is written.
bool needsUncastSetter(const TypeInfo& type) {
    static const qname_t color = qname_t::fromString(string_t(u"JEX::Common::UI::Color"));
    static const qname_t brush = qname_t::fromString(string_t(u"JEX::Common::UI::Brush"));
    return type.isReference() && (type.referenceType() == color || type.referenceType() == brush);
}

} // namespace

void checkMemberGroup(const Class& cls, const Class::Table<const PropertySpec*>& properties,
                      const Class::Table<const MethodSpec*>& methods, bool isStatic) {
    static const symbol_t indexRead(u"[]");
    static const symbol_t indexWrite(u"[]=");
    static const symbol_t freeze(u"<freeze>");
    static const symbol_t length(u"length");
    static const symbol_t iterator(u"<iterator>");

    // An indexed write needs the read and a freeze; a freeze without indexed write is wrong.
    if (has(methods, indexWrite)) {
        if (!has(methods, indexRead))
            fatal(quoted(cls, QStringLiteral("[]")) + QStringLiteral(" method is required."));
        if (!has(methods, freeze))
            fatal(quoted(cls, QStringLiteral("<freeze>")) + QStringLiteral(" method is required."));
    } else if (has(methods, freeze)) {
        fatal(QStringLiteral("Object : invalid method") + memberText(cls, QStringLiteral("<freeze>")) +
              QStringLiteral(" defined."));
    }
    if (has(methods, indexRead) && !has(properties, length))
        fatal(quoted(cls, QStringLiteral("length")) + QStringLiteral(" property is required."));

    // Script classes declare no attributes, so the rest concerns class libraries only.
    if (flagged(cls.features() & ClassFeature::ScriptDefined))
        return;

    if (has(methods, invocable::invoke())) {
        if (!has(properties, invocable::isStaticInvoker()))
            fatal(quoted(cls, QStringLiteral("<is_static_invoker>")) + QStringLiteral(" property is not defined."));
        if (!has(properties, invocable::isConstInvoker()))
            fatal(quoted(cls, QStringLiteral("<is_const_invoker>")) + QStringLiteral(" property is not defined."));
    }
    if (const auto found = methods.find(iterator); found != methods.end() && !found->second->apiInfo().isHidden())
        warning(quoted(cls, QStringLiteral("<iterator>")) + QStringLiteral(" プロパティはhidden属性である必要があります"));

    for (const auto& [name, spec] : properties) {
        checkCandidates(cls, name.str(), spec->candidates());
        if (needsUncastSetter(spec->type()) && !flagged(spec->modifiers() & PropertyModifier::DisableSetterTypeCast))
            warning(quoted(cls, name.str()) + QStringLiteral(" にDisableSetterTypeCast属性が不足しています"));
    }
    for (const auto& [name, spec] : methods) {
        const bool isOperator = flagged(spec->modifiers() & MethodModifier::Operator);
        if (!isOperator && isOperatorName(name))
            warning(quoted(cls, name.str()) + QStringLiteral(" にOperator属性が不足しています"));
        if (isOperator && isStatic)
            fatal(quoted(cls, name.str()) + QStringLiteral(" Operator属性はメンバメソッドのみ指定可能です"));
        for (const auto& [param, candidates] : spec->paramCandidates())
            checkCandidates(cls, name.str() + QStringLiteral("(param:") + param.str() + QLatin1Char(')'), candidates);
    }
}

} // namespace jex::validation
