// The root's hard copy off screen: the form as an Image, printer names that name no printer,
// the missing default printer (never a dialog), and the grabs beyond the actor's own content,
// which only a setting outside the scripts' reach allows.

#include "cups_pdf_support.h"
#include "ui_script_support.h"

#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/root_object.h>

#include <jexrt/runtime/context_property.h>

#include <QApplication>
#include <QFont>

namespace jex::test {
namespace {

class HardCopy : public UiScript {
protected:
    // What the statement raised, as the script catches it (an uncaught error ends the actor's runs).
    std::string refused(const std::string& statement) {
        const std::vector<std::string> seen = run("try { " + statement + " } catch (e) { out.report(e.message); }\n");
        return seen.empty() ? std::string() : seen.front();
    }
    // A form printed on the cups-pdf queue becomes a PDF file under the job's title.
    void expectPrintedOnTheCupsPdfQueue() {
        const QString printer = cupsPdfPrinter();
        if (printer.isEmpty())
            GTEST_SKIP() << "no cups-pdf queue";
        const PrintedFolder folder;
        ASSERT_TRUE(folder.held()) << "another test program kept the printed files' folder";
        folder.removeJobsOf(QStringLiteral("Norvane_HARD_COPY"));
        EXPECT_EQ(run("Form f { width = 120; height = 80; }\nroot.hardCopy(HC_FORM, HC_USER + HC_COMMENT, \"c\", \"" +
                      printer.toStdString() + "\");\n"),
                  std::vector<std::string>{});
        const QString printed = waitForPrintedFile(folder.dir(), QStringLiteral("Norvane_HARD_COPY"));
        EXPECT_FALSE(printed.isEmpty());
        QFile::remove(printed);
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

// Restores the two variables the user line reads.
class UserVariablesUnset {
public:
    UserVariablesUnset() : mUser(qgetenv("USER")), mUserName(qgetenv("USERNAME")) {
        qunsetenv("USER");
        qunsetenv("USERNAME");
    }
    ~UserVariablesUnset() {
        if (!mUser.isNull())
            qputenv("USER", mUser);
        if (!mUserName.isNull())
            qputenv("USERNAME", mUserName);
    }

private:
    QByteArray mUser;
    QByteArray mUserName;
};

TEST_F(HardCopy, TheUserLineFallsBackToUsernameThenToUnknown) {
    using objects::ui::RootObject;
    const UserVariablesUnset unset;
    EXPECT_EQ(RootObject::hardCopyHeader(context(), 16), QStringList{QStringLiteral("USER: (unknown)")});
    qputenv("USERNAME", "win");
    EXPECT_EQ(RootObject::hardCopyHeader(context(), 16), QStringList{QStringLiteral("USER: win")});
    qputenv("USER", "unix");
    EXPECT_EQ(RootObject::hardCopyHeader(context(), 16 | 512), QStringList{QStringLiteral("USER: unix")});
    const QStringList all = RootObject::hardCopyHeader(context(), 1 | 2 | 4 | 16);
    ASSERT_EQ(all.size(), 5);
    EXPECT_TRUE(all[0].contains(QStringLiteral(": version ")));
    EXPECT_TRUE(all[1].startsWith(QStringLiteral("OS: ")));
    EXPECT_TRUE(all[2].startsWith(QStringLiteral("HOST: ")));
    EXPECT_EQ(all[3], QStringLiteral("USER: unix"));
    EXPECT_TRUE(all[4].startsWith(QStringLiteral("DATE: ")));
}

TEST_F(HardCopy, PrintsOnTheCupsPdfQueueAsTheJobNorvaneHardCopy) {
    expectPrintedOnTheCupsPdfQueue();
}

// What the tests before it ask the print system when the program runs whole: the queue is still
// found and printed on.
TEST_F(HardCopy, PrintsOnTheCupsPdfQueueAfterOtherPrintersWereAskedFor) {
    QPrinterInfo::defaultPrinterName();
    const std::vector<std::string> seen = run("root.hardCopy(HC_FORM, HC_USER, \"\", \"no such printer 4711\");\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("General_PrinterNotFound"), std::string::npos) << seen[0];
    expectPrintedOnTheCupsPdfQueue();
}

} // namespace
} // namespace jex::test
