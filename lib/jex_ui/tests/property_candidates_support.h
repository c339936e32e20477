#pragma once

// Whether a property whose values are the constants of an enumeration says so in its
// declaration: it names the enumeration as its only enumeration candidate, and the class or a
// base has that enumeration with its constants, which completion and the IDE's property view
// offer by name.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/member_spec.h>

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {

struct CandidateCase {
    const char* className;
    const char* property;
    const char* enumeration;
};

inline void PrintTo(const CandidateCase& c, std::ostream* os) {
    *os << c.className << "." << c.property;
}

// The declaration of the property in the class or its nearest base that declares it.
inline const PropertySpec* propertyDeclaration(const Class& cls, const symbol_t& name) {
    for (const Class* level = &cls;; level = &level->super()) {
        for (const PropertySpec& property : level->spec().properties(false))
            if (property.name() == name)
                return &property;
        if (!level->hasSuper())
            return nullptr;
    }
}

inline void expectEnumerationCandidates(ActorContext& context, const CandidateCase& c) {
    const auto text = [](const char* latin1) { return string_t(QString::fromLatin1(latin1)); };
    const Class* cls = context.classManager().find(qname_t::fromString(text(c.className)));
    ASSERT_NE(cls, nullptr);
    const PropertySpec* property = propertyDeclaration(*cls, symbol_t(text(c.property)));
    ASSERT_NE(property, nullptr);
    std::vector<std::string> enumerations;
    for (const CandidateInfo& candidate : property->candidates())
        if (candidate.type() == CandidateInfo::Type::Enum)
            enumerations.push_back(std::any_cast<symbol_t>(candidate.value()).str().q_str().toStdString());
    EXPECT_EQ(enumerations, std::vector<std::string>{c.enumeration});
    const EnumSpec* found = cls->findEnum(symbol_t(text(c.enumeration)));
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->constants().empty());
}

} // namespace jex::test
