// A TabForm in an actor of the compatibility mode: from profile 4.0.0 its size may not be
// changed, and the previous generation's exception class raises the refusal. A stand-in of that
// class records what it is asked to raise.

#include "compat_script_support.h"

#include <jex_ui/objects/tab_form_object.h>

#include <QVersionNumber>

namespace jex::test {
namespace {

using CompatPages = CompatScript;

TEST_F(CompatPages, AnOlderProfileWritesTheWidth) {
    context().setCompatProfileVersion(QVersionNumber(3, 9));
    EXPECT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm p { width = 50; } } }\n"
                  "f.t.p.height = 40;\n"),
              std::vector<std::string>{});
    EXPECT_TRUE(raised.empty());
}

TEST_F(CompatPages, TheDeclarationIsRefusedWithThePagesOwnName) {
    context().setCompatProfileVersion(QVersionNumber(4, 0, 0));
    EXPECT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm page1 { width = 50; } } }\n").size(), 1u);
    EXPECT_EQ(raised, std::vector<std::string>{"\"JEX\" 145 \"page1\" \"Width\""});
}

TEST_F(CompatPages, ASyncedPageIsRefusedWithItsClassName) {
    context().setCompatProfileVersion(QVersionNumber(5, 1));
    ASSERT_EQ(run("JEX::Common::UI::Form f { JEX::Common::UI::TabFrame t { JEX::Common::UI::TabForm p; } }\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.t.p.height = 40;\n").size(), 1u);
    EXPECT_EQ(raised, std::vector<std::string>{"\"JEX\" 144 \"TabForm\" \"Height\""});
}

} // namespace
} // namespace jex::test
