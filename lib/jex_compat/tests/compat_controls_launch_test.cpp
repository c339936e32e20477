// Every class of the compatibility library's groups made in an actor that the launcher started
// with "--compatNorvaneV": the launcher's style set-up (an application style sheet) is in place
// as for a user, each object is made, shown on a form and deleted, and the process ends well.
// The compatibility examples run the same way, off screen and on a display, and a correct run
// logs no warning.

#include "compat_launch.h"
#include "support/python_http_server.h"
#include "support/refusing_port.h"
#include "support/xvfb_display.h"

#include <jex_compat/class_groups.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

using namespace jex;

// The groups' classes that are not mixins, in the order the groups load.
QStringList makeableClasses() {
    objects::compatible::registerClassFactories();
    QStringList names;
    for (const symbol_t& group : objects::compatible::classGroups()) {
        plugin::SpecList specs;
        objects::compatible::appendClassSpecs(group, specs);
        for (const plugin::SpecEntry& entry : specs)
            if ((std::uint32_t(entry.first->features()) & std::uint32_t(ClassFeature::Mixin)) == 0)
                names << entry.first->name().str().q_str();
    }
    return names;
}

// One statement per class: made, asked for its children, appended to a shown form and shown,
// then deleted. Whatever cannot be made says why; a class that is no display object is only
// made, asked and deleted.
QByteArray controlsScript(const QStringList& names) {
    QString text = QStringLiteral("var out = JEX::Common::Core::Functions;\n"
                                  "JEX::Common::UI::Form f { width = 400; height = 300; }\n"
                                  "f.visible = true;\n");
    for (int i = 0; i < names.size(); ++i) {
        const QString o = QStringLiteral("o%1").arg(i);
        text += QStringLiteral("try { var %1 = new %2(); out.print(\"made %2\");\n"
                               "  %1.getChildObjects(); out.print(\"children of %2\");\n"
                               "  try { f.append(%1, \"c%3\"); %1.visible = true; out.print(\"shown %2\"); } catch (e) { }\n"
                               "  %1.delete(); out.print(\"deleted %2\");\n"
                               "} catch (e) { out.print(\"not made %2 \", e.Message); }\n")
                    .arg(o, names[i], QString::number(i));
    }
    text += QStringLiteral("out.print(\"end\");\nout._quit();\n");
    return text.toUtf8();
}

using Screen = std::function<QProcessEnvironment(QProcessEnvironment)>;

// Runs a launcher copy in a world of its own with "--compatNorvaneV" on the start file: the
// file `start` when `text` is null, else a file of that name in the world holding `text`.
// `screen` as for runLauncher. The outcome has not finished when the world could not be made.
Outcome runCompat(const QString& start, const QByteArray& text = QByteArray(), const Screen& screen = {}) {
    LauncherWorld world;
    if (!world.make())
        return Outcome();
    const QString program = compatProgram(world);
    const QString file = text.isNull() ? start : world.writeFile(start, text);
    if (program.isEmpty() || file.isEmpty())
        return Outcome();
    return runLauncher(world, program, {QStringLiteral("--compatNorvaneV"), file}, screen);
}

TEST(CompatControlsLaunch, EveryClassIsMadeShownAndDeletedAndTheProcessEndsWell) {
    // The groups' classes and the standard controls and image label that the compatibility
    // scripts build on them.
    QStringList names = makeableClasses() << QStringLiteral("JEX::Compatible::V51::Extension4::ImageLabel");
    for (const char* control : {"Standard::Form", "Standard::Label", "Standard::Button", "Standard::TextBox",
                                "Standard::EditBox", "Standard::CheckBox", "Standard::OptionButton", "Standard::ListBox",
                                "Standard::Spread", "Extension3::TabFrame"})
        names << QStringLiteral("JEX::Compatible::V51::") + QLatin1String(control);
    const Outcome run = runCompat(QStringLiteral("controls.jex"), controlsScript(names));
    ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList lines = printedLines(run.output);
    ASSERT_FALSE(lines.isEmpty()) << run.output.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("end")) << run.output.toStdString();
    const QSet<QString> printed(lines.begin(), lines.end());
    // What cannot be made here: by a script's own `new` (indirect classes, those that need
    // arguments) and, off screen, the HTML view (its own test says why).
    const QSet<QString> notMadeHere = {
        "Global::Functions",    "System::Exception",   "System::RegexMatcher", "System::RegexPattern",
        "Security::Encryptor",  "Security::Decryptor", "Security::Hash",       "Extension5::HtmlView",
        "Extension5::_SSpreadProp"};
    for (const QString& name : names) {
        const QString local = name.section(QStringLiteral("::"), 3);
        if (notMadeHere.contains(local))
            EXPECT_FALSE(printed.contains(QStringLiteral("made ") + name)) << local.toStdString();
        else
            EXPECT_TRUE(printed.contains(QStringLiteral("children of ") + name) &&
                        printed.contains(QStringLiteral("deleted ") + name))
                << local.toStdString();
    }
    for (const char* control : {"Extension3::NumberEdit", "Extension3::DateEdit", "Extension4::MaskEdit",
                                "Extension4::ImageLabel", "Standard::Label", "Standard::TextBox", "Standard::ListBox",
                                "Extension3::TabFrame"}) {
        const QString name = QStringLiteral("JEX::Compatible::V51::") + QLatin1String(control);
        EXPECT_TRUE(printed.contains(QStringLiteral("shown ") + name)) << control;
    }
}

// Off screen no OpenGL context can be made, and Qt WebEngine would end the process when it
// draws: both HTML views are refused with the catalogued error, and the log says why. Run as
// root, the engine is told to start without its sandbox, and the log says so.
TEST(CompatControlsLaunch, AnHtmlViewThatCannotShowPagesIsRefusedWithTheReason) {
    const Outcome run = runCompat(
        QStringLiteral("views.jex"),
        "var out = JEX::Common::Core::Functions;\n"
        "JEX::Common::UI::Form f { width = 400; height = 300; }\n"
        "f.visible = true;\n"
        "try { var a = new JEX::Compatible::V51::Extension5::HtmlView(); out.print(\"made\"); }\n"
        "catch (e) { out.print(\"refused \", e.Message); }\n"
        "try { var b = new JEX::Common::UI::HtmlView(); out.print(\"made\"); }\n"
        "catch (e) { out.print(\"refused \", e.Message); }\n"
        "out._quit();\n");
    ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString refused =
        QStringLiteral("refused ResourceLoading_RequestFailed(the HTML view cannot show pages: no OpenGL context can be "
                       "made on the platform \"offscreen\")");
    EXPECT_EQ(printedLines(run.output), (QStringList{refused, refused})) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("the HTML view cannot show pages: no OpenGL context")))
        << run.output.toStdString();
    EXPECT_EQ(run.output.contains(QStringLiteral("Qt WebEngine runs without its sandbox: the process runs as root")),
              ::geteuid() == 0)
        << run.output.toStdString();
}

// On a display both HTML views show their pages, also run as root without the sandbox switched
// off beforehand: the runtime switches it off itself and says so.
TEST(CompatControlsLaunch, BothHtmlViewsShowPagesOnADisplay) {
    jex::test::XvfbDisplay display;
    if (!display.start(QStringLiteral("1024x768x24")))
        GTEST_SKIP() << "Xvfb did not come up";
    const Outcome run = runCompat(
        QStringLiteral("shown.jex"),
        "namespace T { class Views extends JEX::Common::UI::Form {\n"
        "  JEX::Common::Core::Number mPending = 2;\n"
        "  function done(what) { JEX::Common::Core::Functions.print(what); mPending = mPending - 1;\n"
        "    if (mPending == 0) JEX::Common::Core::Functions._quit(); }\n"
        "} }\n"
        "T::Views f { width = 400; height = 300;\n"
        "  JEX::Common::UI::HtmlView h { x = 0; y = 0; width = 200; height = 300;\n"
        "    function OnDocumentComplete(e) { root.f.done(\"complete\"); } }\n"
        "  JEX::Compatible::V51::Extension5::HtmlView c { x = 200; y = 0; width = 200; height = 300;\n"
        "    function OnDocumentComplete(e) { root.f.done(\"compatible complete\"); } }\n"
        "}\n"
        "f.visible = true;\n"
        "f.h.value = \"<p>hello</p>\";\n"
        "f.c.GoUrl(\"about:blank\");\n",
        [&display](QProcessEnvironment env) {
            env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
            env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
            return display.environment(env);
        });
    ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    QStringList printed = printedLines(run.output);
    printed.sort();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("compatible complete"), QStringLiteral("complete")}))
        << run.output.toStdString();
    EXPECT_EQ(run.output.contains(QStringLiteral("Qt WebEngine runs without its sandbox: the process runs as root")),
              ::geteuid() == 0)
        << run.output.toStdString();
}

// An address of characters beyond ASCII comes back whole in the HTML view's events, equal to
// the one asked, in each locale a user's runtime may start in.
TEST(CompatControlsLaunch, AnHtmlViewsEventsNameTheAddressAskedInEveryLocale) {
    jex::test::XvfbDisplay display;
    if (!display.start(QStringLiteral("1024x768x24")))
        GTEST_SKIP() << "Xvfb did not come up";
    const jex::test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    struct Case {
        const char* locale;
        const char* words; // in the script's escapes
    };
    const Case cases[] = {{"C", "dir with \\u00FC"},
                          {"C.UTF-8", "dir with \\u00FC"},
                          {"POSIX", "\\u00E9t\\u00E9 \\u00A7 \\u00FC"},
                          {"ja_JP.UTF-8", "dir with \\u65E5\\u672C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QString asked = QStringLiteral("\"http://127.0.0.1:%1/%2/\"").arg(refusing.port()).arg(QLatin1String(c.words));
        const Outcome run = runCompat(
            QStringLiteral("asked.jex"),
            ("namespace T { class Views extends JEX::Common::UI::Form {\n"
             "  function said(what, url) { JEX::Common::Core::Functions.print(what, \" \", url == " + asked + "); }\n"
             "} }\n"
             "T::Views f { width = 400; height = 300;\n"
             "  JEX::Compatible::V51::Extension5::HtmlView h { x = 0; y = 0; width = 400; height = 300;\n"
             "    function OnBeforeNavigate(e) { root.f.said(\"before\", e.url); return true; }\n"
             "    function OnNavigateError(e) { root.f.said(\"error\", e.url); JEX::Common::Core::Functions._quit(); } }\n"
             "}\n"
             "f.visible = true;\n"
             "f.h.GoUrl(" + asked + ");\n")
                .toUtf8(),
            [&display, &c](QProcessEnvironment env) {
                env.remove(QStringLiteral("LANG"));
                env.remove(QStringLiteral("LC_CTYPE"));
                env.insert(QStringLiteral("LC_ALL"), QLatin1String(c.locale));
                return display.environment(env);
            });
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output), (QStringList{QStringLiteral("before 1"), QStringLiteral("error 1")}))
            << run.output.toStdString();
    }
}

// The locales a user's runtime starts in, with the environment that chooses each.
const char* const kLocales[] = {"C", "C.UTF-8", "ja_JP.UTF-8"};

Screen inLocale(const char* locale, const Screen& screen = {}) {
    return [locale, screen](QProcessEnvironment env) {
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LC_CTYPE"));
        env.remove(QStringLiteral("JEX_ANSI_CODEPAGE"));
        env.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        return screen ? screen(env) : env;
    };
}

// Text made into a native string and read back is the same text, whatever characters it holds:
// a label of the previous generation's and a NativeString, in each locale.
TEST(CompatControlsLaunch, ANativeStringGivesItsTextBackInEveryLocale) {
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        const Outcome run = runCompat(
            QStringLiteral("texts.jex"),
            "var out = JEX::Common::Core::Functions;\n"
            "JEX::Compatible::V51::Standard::Form f { width = 200; height = 100;\n"
            "  JEX::Compatible::V51::Standard::Label l { value = \"\\u65E5\\u672C\\u8A9E \\u00FC \\u03A9\"; } }\n"
            "out.print(f.l.value);\n"
            "var n = new JEX::Common::Core::NativeString(\"\\u00FC \\u00E9 \\u682A \\u{1F600}\");\n"
            "out.print(n.toString(), \" \", n.length);\n"
            "out._quit();\n",
            inLocale(locale));
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output),
                  (QStringList{QString::fromUtf8("\u65E5\u672C\u8A9E \u00FC \u03A9"),
                               QString::fromUtf8("\u00FC \u00E9 \u682A \U0001F600 14")}))
            << run.output.toStdString();
    }
}

// An address of characters beyond ASCII, blanks among them, reaches the page it names on a
// server of its own, in each locale; an address of a page that is not there ends in
// NavigateError, never in another page.
TEST(CompatControlsLaunch, AnHtmlViewsAddressReachesThePageItNamesInEveryLocale) {
    jex::test::XvfbDisplay display;
    if (!display.start(QStringLiteral("1024x768x24")))
        GTEST_SKIP() << "Xvfb did not come up";
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    const QString folder = QString::fromUtf8("\u682A \U0001F600 dir");
    ASSERT_TRUE(QDir(site.path()).mkpath(folder));
    QFile page(site.filePath(folder + QString::fromUtf8("/\u00FC \u00E9.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><script>alert('the page named');</script></body></html>");
    page.close();
    const jex::test::PythonHttpServer server(site.path());
    ASSERT_NE(server.port(), 0);
    // As the script writes them: the page, and one beside it that is not there.
    const QString there =
        QStringLiteral("\"http://127.0.0.1:%1/\\u682A \\u{1F600} dir/\\u00FC \\u00E9.html\"").arg(server.port());
    const QString missing =
        QStringLiteral("\"http://127.0.0.1:%1/\\u682A \\u{1F600} dir/\\u00FC.html\"").arg(server.port());
    const QByteArray script =
        ("namespace T { class Views extends JEX::Common::UI::Form {\n"
         "  function said(what) { JEX::Common::Core::Functions.print(what); }\n"
         "  function saidWhether(what, ok) { JEX::Common::Core::Functions.print(what, \" \", ok); }\n"
         "} }\n"
         "T::Views f { width = 400; height = 300;\n"
         "  JEX::Compatible::V51::Extension5::HtmlView h { x = 0; y = 0; width = 400; height = 300; Silent = true;\n"
         "    function OnAlert(e) { root.f.said(e.message); }\n"
         "    function OnDocumentComplete(e) { root.f.saidWhether(\"complete\", root.f.h.URL == " + there + ");\n"
         "      root.f.h.GoUrl(" + missing + "); }\n"
         "    function OnNavigateError(e) { root.f.saidWhether(\"error\", e.url == " + missing + ");\n"
         "      JEX::Common::Core::Functions._quit(); } }\n"
         "}\n"
         "f.visible = true;\n"
         "f.h.GoUrl(" + there + ");\n")
            .toUtf8();
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        const Outcome run = runCompat(QStringLiteral("site.jex"), script, inLocale(locale, [&display](QProcessEnvironment env) {
                                          return display.environment(env);
                                      }));
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output),
                  (QStringList{QStringLiteral("the page named"), QStringLiteral("complete 1"), QStringLiteral("error 1")}))
            << run.output.toStdString();
    }
}

// The log's warning lines, without their colours.
QStringList warnings(const QString& output) {
    static const QRegularExpression warning(QStringLiteral("^\\S+ W "));
    QStringList found;
    for (QString line : output.split(QLatin1Char('\n'))) {
        line.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
        if (warning.match(line).hasMatch())
            found << line;
    }
    return found;
}

// Runs each examples/compat/*.jex with an .expected file as a user does: it prints its
// expected lines, logs no warning, and ends well. `screen` gives the environment to draw in.
void expectExamplesRun(const Screen& screen) {
    const QDir folder(QStringLiteral(EXAMPLES_FOLDER));
    const QFileInfoList examples = folder.entryInfoList({QStringLiteral("*.jex")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(examples.isEmpty());
    for (const QFileInfo& example : examples) {
        const QStringList expected =
            expectedLines(folder.filePath(example.completeBaseName() + QStringLiteral(".expected")));
        ASSERT_FALSE(expected.isEmpty()) << example.fileName().toStdString();
        const Outcome run = runCompat(example.filePath(), QByteArray(), screen);
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(printedLines(run.output), expected) << run.output.toStdString();
        EXPECT_EQ(warnings(run.output), QStringList()) << run.output.toStdString();
    }
}

TEST(CompatControlsLaunch, TheCompatibilityExamplesRunOffScreen) { expectExamplesRun({}); }

// On a display the windows are really shown, and the pointer's leave events reach widgets
// whose actor has already ended.
TEST(CompatControlsLaunch, TheCompatibilityExamplesRunOnADisplay) {
    jex::test::XvfbDisplay display;
    if (!display.start(QStringLiteral("1024x768x24")))
        GTEST_SKIP() << "Xvfb did not come up";
    expectExamplesRun([&display](QProcessEnvironment env) { return display.environment(env); });
}

// A workbook saved from the spreadsheet control logs nothing; when the script then fails, the
// dump of its objects reads every property of the control for display, and that logs no
// warning either: the log holds the script's error alone.
TEST(CompatControlsLaunch, AWorkbookSaveLogsNoWarningAlsoWhenTheScriptThenFails) {
    const Outcome run = runCompat(
        QStringLiteral("save.jex"),
        "var out = JEX::Common::Core::Functions;\n"
        "namespace W { class Sink extends JEX::Common::UI::Form {\n"
        "  property received { get { return v; } set(x) { v = x; } var v = null; }\n"
        "  function Write(d) { received = d; } } }\n"
        "W::Sink sink { }\n"
        "JEX::Common::UI::Form f { width = 400; height = 300;\n"
        "  JEX::Compatible::V51::Extension5::SSpreadBase s { x = 0; y = 0; width = 400; height = 300; }\n"
        "}\n"
        "f.s.SetText(1, 1, \"hello\");\n"
        "f.s.SetFloat(2, 2, 3.5);\n"
        "f.s.SaveExcel2007File(sink, \"\", 0);\n"
        "out.print(\"saved \", sink.received.length > 0);\n"
        "JEX::Compatible::V51::System::Exception.throwRangeException(\"f\", \"s\");\n");
    ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("saved 1")}) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("unhandled exception"))) << run.output.toStdString();
    EXPECT_EQ(warnings(run.output), QStringList()) << run.output.toStdString();
}

// Compatibility mode queues the events of its handlers; an error that one of them lets out is
// reported as any error no script caught: the line with the handler in its stack, then the
// dump. Off screen nobody could close the window, so the run then ends, failed.
TEST(CompatControlsLaunch, AnErrorOfAQueuedHandlerIsReportedWithItsStackAndEndsTheRun) {
    const struct {
        const char* handler;
        const char* script;
    } cases[] = {
        {"root.f.b.OnTouch()",
         "JEX::Compatible::V51::Standard::Form f { width = 300; height = 200;\n"
         "  JEX::Compatible::V51::Standard::Button b { x = 10; y = 10; width = 80; height = 24; title = \"Go\";\n"
         "    function OnTouch(e) { JEX::Compatible::V51::System::Exception.throwRangeException(\"b\", \"title\"); }\n"
         "  }\n"
         "}\n"
         "f.b.PostEvent(Touch);\n"},
        {"root.f.OnObjectTimer()",
         "JEX::Compatible::V51::Standard::Form f { width = 300; height = 200;\n"
         "  function OnObjectTimer(e) { JEX::Compatible::V51::System::Exception.throwRangeException(\"f\", \"x\"); }\n"
         "}\n"
         "f._setTimer(0.05);\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        const Outcome run = runCompat(QStringLiteral("start.jex"), c.script);
        const QString stack = QStringLiteral(" is out of range\n") + QLatin1String(c.handler);
        ASSERT_NO_FATAL_FAILURE(expectEndedFailedReportedAndDumped(run, stack));
        EXPECT_FALSE(run.output.contains(QStringLiteral("posted work threw"))) << run.output.toStdString();
    }
}

// An error that no script catches, in an actor holding either sheet, is reported alone: the
// stack and the dump read every property of the sheet for display, which is no use of a member
// whose use the sheet warns about.
TEST(CompatControlsLaunch, AnUncaughtErrorBesideASheetLogsNoWarning) {
    for (const char* sheet : {"Standard::Spread", "Extension5::SSpreadBase"}) {
        SCOPED_TRACE(sheet);
        const Outcome run = runCompat(
            QStringLiteral("sheet.jex"),
            QStringLiteral("JEX::Common::UI::Form f { width = 400; height = 300;\n"
                           "  JEX::Compatible::V51::%1 s { x = 0; y = 0; width = 400; height = 300; }\n"
                           "}\n"
                           "JEX::Compatible::V51::System::Exception.throwRangeException(\"f\", \"s\");\n")
                .arg(QLatin1String(sheet))
                .toUtf8());
        ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("unhandled exception"))) << run.output.toStdString();
        EXPECT_EQ(warnings(run.output), QStringList()) << run.output.toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
