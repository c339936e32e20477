// The core library's classes are offered to an actor from its boot and built there on their
// first use; the class list holds them all, with their bases, as before.

#include "core_script_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

class FirstUseCoreClasses : public CoreScript {};

TEST_F(FirstUseCoreClasses, AClassIsBuiltByItsFirstUse) {
    const qname_t csv = qn(u"JEX::Common::Core::CsvDocument");
    EXPECT_TRUE(context().classManager().isDeferred(csv));
    EXPECT_EQ(run("var d = new CsvDocument();\nout.report(d instanceof CsvDocument);\n"),
              (std::vector<std::string>{"true"}));
    EXPECT_FALSE(context().classManager().isDeferred(csv));
}

TEST_F(FirstUseCoreClasses, TheClassListHoldsTheWaitingClasses) {
    const qname_t decryptor = qn(u"JEX::Common::Convert::Decryptor");
    ASSERT_TRUE(context().classManager().isDeferred(decryptor));
    const ClassManager::ClassMap& classes = context().classManager().getAllClasses();
    const auto found = classes.find(decryptor);
    ASSERT_NE(found, classes.end());
    ASSERT_TRUE(found->second->hasSuper());
    EXPECT_EQ(found->second->super().name(), found->second->spec().super());
}

} // namespace
} // namespace jex::test
