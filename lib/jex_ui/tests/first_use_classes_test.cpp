// The UI library's classes are offered to a window actor from its boot and built there on their
// first use, the few the root needs at boot among them; the class list holds them all as before.

#include "ui_script_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

class FirstUseClasses : public UiScript {};

TEST_F(FirstUseClasses, AClassIsBuiltByItsFirstUse) {
    const struct {
        const char16_t* name;
        const char* source;
        std::vector<std::string> expected;
    } cases[] = {
        {u"JEX::Common::UI::Button", "var b = new Button();\nout.report(b instanceof DisplayObject);\n", {"true"}},
        {u"JEX::Common::UI::Color", "var c = new Color(255, 0, 0);\nout.report(c instanceof Color);\n", {"true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_TRUE(context().classManager().isDeferred(qn(c.name)));
        EXPECT_EQ(run(c.source), c.expected);
        EXPECT_FALSE(context().classManager().isDeferred(qn(c.name)));
    }
}

TEST_F(FirstUseClasses, TheClassListHoldsTheWaitingClasses) {
    ASSERT_TRUE(context().classManager().isDeferred(qn(u"JEX::Common::UI::TextBox")));
    const ClassManager::ClassMap& classes = context().classManager().getAllClasses();
    const auto found = classes.find(qn(u"JEX::Common::UI::TextBox"));
    ASSERT_NE(found, classes.end());
    ASSERT_TRUE(found->second->hasSuper());
    EXPECT_EQ(&found->second->super(), context().classManager().find(qn(u"JEX::Common::UI::EditObject")));
}

} // namespace
} // namespace jex::test
