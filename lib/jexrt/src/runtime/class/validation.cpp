#include "runtime/class/validation_messages.h"
#include "runtime/class/validation_members.h"

#include <jexrt/runtime/class.h>

namespace jex {

namespace {

using validation::Kind;

// Every declaration implemented, every implementation at a level of this class (the class
// itself or one of its mixins), and nothing implemented beyond the declaration.
template <typename Member, typename Spec>
void checkImplemented(const Class& cls, Kind kind, const Class::Table<std::unique_ptr<Member>>& own,
                      const Class::Table<const Spec*>& specs) {
    const std::int64_t deepest = cls.depth();
    const std::int64_t shallowest = deepest - static_cast<std::int64_t>(cls.mixins().size());
    for (const auto& [name, member] : own) {
        if (member->depth() < shallowest || member->depth() > deepest) {
            validation::fatal(QStringLiteral("Object : ") + validation::kindText(kind) + QLatin1Char(' ') +
                              validation::memberText(cls, name.str()) + QStringLiteral(" depth is out of range"));
        }
    }
    for (const auto& entry : specs) {
        if (own.find(entry.first) == own.end()) {
            validation::fatal(QStringLiteral("Object : ") + validation::kindText(kind) + QLatin1Char(' ') +
                              validation::memberText(cls, entry.first.str()) + QStringLiteral(" is not implemented"));
        }
    }
    if (own.size() != specs.size()) {
        validation::fatal(QStringLiteral("Object : ") + validation::kindText(kind) +
                          QStringLiteral(" count is different '") + cls.name().str().q_str() +
                          QLatin1Char('\''));
    }
}

} // namespace

void Class::validate() const {
    static const Kind propertyKinds[kVariants] = {Kind::MemberProperties, Kind::MemberPropertiesArrayPrototype,
                                                  Kind::MemberPropertiesArrayElement};
    static const Kind methodKinds[kVariants] = {Kind::MemberMethods, Kind::MemberMethodsArrayPrototype,
                                                Kind::MemberMethodsArrayElement};
    checkImplemented(*this, Kind::Constants, mOwn.constants, mSpecTables.constants);
    checkImplemented(*this, Kind::StaticProperties, mOwn.staticProperties, mSpecTables.staticProperties);
    checkImplemented(*this, Kind::StaticMethods, mOwn.staticMethods, mSpecTables.staticMethods);
    for (std::size_t v = 0; v < kVariants; ++v)
        checkImplemented(*this, propertyKinds[v], mOwn.memberProperties[v], mSpecTables.memberProperties[v]);
    for (std::size_t v = 0; v < kVariants; ++v)
        checkImplemented(*this, methodKinds[v], mOwn.memberMethods[v], mSpecTables.memberMethods[v]);

    validation::checkMemberGroup(*this, mSpecTables.staticProperties, mSpecTables.staticMethods, true);
    for (std::size_t v = 0; v < kVariants; ++v)
        validation::checkMemberGroup(*this, mSpecTables.memberProperties[v], mSpecTables.memberMethods[v], false);

    static const qname_t containerClass = qname_t::fromString(string_t(u"JEX::Common::UI::ContainerObject"));
    if (flagged(features() & ClassFeature::TopLevelWidget) && !inheritsFrom(containerClass)) {
        validation::fatal(QStringLiteral("Object : TopLevelWidget must inherit the ConatainerObject '") +
                          name().str().q_str() + QLatin1Char('\''));
    }
}

} // namespace jex
