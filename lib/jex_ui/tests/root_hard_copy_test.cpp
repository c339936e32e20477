// The root's hard copy off screen: the form as an Image, printer names that name no printer,
// the missing default printer (never a dialog), and the grabs beyond the actor's own content,
// which only a setting outside the scripts' reach allows.

#include "ui_script_support.h"

#include <jex_ui/objects/image_object.h>

#include <jexrt/runtime/context_property.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QTimer>

namespace jex::test {
namespace {

class HardCopy : public UiScript {
protected:
    // What the statement raised, as the script catches it (an uncaught error ends the actor's runs).
    std::string refused(const std::string& statement) {
        const std::vector<std::string> seen = run("try { " + statement + " } catch (e) { out.report(e.message); }\n");
        return seen.empty() ? std::string() : seen.front();
    }
    // Any window a copy opened would be closed here and fail the test.
    void failOnDialog() {
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog opened";
                modal->close();
            }
        });
    }
};

TEST_F(HardCopy, AtImageGivesThePictureOfTheFormAndPrintsNothing) {
    EXPECT_EQ(run("Form f { width = 120; height = 80; }\n"
                  "var i = root.hardCopy(HC_FORM, HC_VERSION, \"\", \"@image\");\n"
                  "out.report(i.className, i.width > 0, i.height > 0);\n"
                  "out.report(root.hardCopy(HC_FORM, 0, \"\", \"@IMAGE\").className);\n"),
              (std::vector<std::string>{"\"JEX::Common::UI::Image\" true true", "\"JEX::Common::UI::Image\""}));
}

TEST_F(HardCopy, APrinterThatDoesNotExistFailsWithoutADialog) {
    failOnDialog();
    const std::vector<std::string> seen = run("root.hardCopy(HC_FORM, HC_USER, \"\", \"no such printer 4711\");\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("General_PrinterNotFound"), std::string::npos) << seen[0];
}

TEST_F(HardCopy, NoPrinterAndNoDefaultFailsWithoutADialog) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this machine has a default printer";
    failOnDialog();
    const std::vector<std::string> seen = run("root.hardCopy();\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("General_PrinterNotFound"), std::string::npos) << seen[0];
}

TEST_F(HardCopy, WindowAndScreenGrabsNeedTheCaptureSetting) {
    for (const char* mode : {"HC_WINDOW", "HC_DESKTOP", "HC_DIALOG"}) {
        SCOPED_TRACE(mode);
        EXPECT_NE(refused(std::string("root.hardCopy(") + mode + ", 0, \"\", \"@image\");")
                      .find("SecurityControl_ExecuteNotPermitted"),
                  std::string::npos);
    }
    // Scripts cannot give themselves the right.
    EXPECT_NE(refused("Application.setProperty(\"security.ui.screen_capture\", true); root.hardCopy(HC_WINDOW, 0, \"\", \"@image\");")
                  .find("SecurityControl_ExecuteNotPermitted"),
              std::string::npos);
    ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault, qn(u"security.ui.screen_capture"),
                                         Primitive::True()));
    EXPECT_EQ(run("out.report(root.hardCopy(HC_WINDOW, 0, \"\", \"@image\").className);\n"),
              (std::vector<std::string>{"\"JEX::Common::UI::Image\""}));
}

} // namespace
} // namespace jex::test
