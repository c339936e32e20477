// The Designer's members for the script behind the documents, as the IDE's scripts meet them in
// a window actor whose tab is in a main window: class descriptions kept per language, lines of
// files shown and marked through the window with the IDE's scripts asked to open what the
// window does not have, and the members that name no design-time actor doing nothing.

#include "actor_support.h"
#include "modal_answers.h"
#include "ui_script_support.h"

#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/main_window.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>

namespace jex::test {
namespace {

// Answers the designer's questions as the IDE's scripts do: every local file is the project
// document "K", every URL the document "U"; every question and request is reported.
const char kAskingDesigner[] =
    "JEX::IDE::Designer asking {\n"
    "    function OnFindIdFromPath(e) { root.out.report(\"FindIdFromPath\", e.path); return \"K\"; }\n"
    "    function OnFindIdFromUrl(e) { root.out.report(\"FindIdFromUrl\", e.url); return \"U\"; }\n"
    "    function OnRequestOpenFile(e) { root.out.report(\"RequestOpenFile\", e.id); }\n"
    "}\n";

// A class File with a property, a method of two signatures, an event and an enum.
const char kFileDescriptions[] =
    "{\\\"language\\\": \\\"ja\\\", \\\"classes\\\": {\\\"File\\\": {\\\"description\\\": \\\"a file\\\", "
    "\\\"properties\\\": {\\\"size\\\": \\\"its size, as `length` gives it\\\"}, "
    "\\\"methods\\\": {\\\"open\\\": {\\\"description\\\": \\\"opens\\\", "
    "\\\"signatures\\\": {\\\"1\\\": \\\"by name\\\", \\\"2\\\": \\\"by name and mode\\\"}}}, "
    "\\\"events\\\": {\\\"Opened\\\": \\\"after opening\\\"}, "
    "\\\"enums\\\": {\\\"Mode\\\": {\\\"constants\\\": {\\\"READ\\\": \\\"for reading\\\"}}}}}}";

class DesignerScriptSource : public UiScript {
protected:
    DesignerScriptSource() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(run(kAskingDesigner), std::vector<std::string>{});
    }

    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    static std::string url(const QString& path) { return "\"" + QUrl::fromLocalFile(path).toString().toStdString() + "\""; }

    QTemporaryDir dir;
};

// The texts are shown as plain text: the backticks that mark code in the reference go.
TEST_F(DesignerScriptSource, DescriptionsAreKeptPerLanguageUnderTheirMembersKeys) {
    EXPECT_EQ(run("out.report(asking.getDescriptions().length);\n"), std::vector<std::string>{"0"})
        << "no language yet: an empty Map";
    EXPECT_EQ(run(std::string("asking.addDescriptions(\"") + kFileDescriptions + "\");\n"
                  "var ja = asking.getDescriptions();\n"
                  "out.report(ja[\"File\"], ja[\"File.size\"], ja[\"File.open\"], ja[\"File.open.1\"], ja[\"File.open.2\"]);\n"
                  "out.report(ja[\"File.Opened\"], ja[\"File.READ\"], ja[\"File.Mode\"], ja.length);\n"),
              (std::vector<std::string>{"\"a file\" \"its size, as length gives it\" \"opens\" \"by name\" \"by name and mode\"",
                                        "\"after opening\" \"for reading\" null 7"}));
    // A second call for the language joins the first; another language, text that is no JSON
    // and a document that is no object leave it as it is.
    EXPECT_EQ(run("asking.addDescriptions(\"{\\\"language\\\": \\\"ja\\\", \\\"classes\\\": {\\\"Dir\\\": "
                  "{\\\"description\\\": \\\"a folder\\\", \\\"properties\\\": {\\\"size\\\": 3}}}}\");\n"
                  "asking.addDescriptions(\"{\\\"language\\\": \\\"en\\\", \\\"classes\\\": {\\\"File\\\": "
                  "{\\\"description\\\": \\\"in English\\\"}}}\");\n"
                  "asking.addDescriptions(\"{not json\"); asking.addDescriptions(\"[1, 2]\");\n"
                  "var all = asking.getDescriptions();\n"
                  "out.report(all[\"File\"], all[\"Dir\"], all[\"Dir.size\"], all.length);\n"),
              std::vector<std::string>{"\"a file\" \"a folder\" \"\" 9"})
        << "a text that is no string reads as the empty text";
}

TEST_F(DesignerScriptSource, ALineOfAnOpenFileIsShownWithoutAskingTheScripts) {
    const QString open = file("open.txt", "one\ntwo\nthree\n");
    EXPECT_EQ(run("out.report(asking.openFile(\"T\", 524288, \"p\", \"" + open.toStdString() +
                  "\", \"p\", \"T\", new Array(), \"\"));\n"),
              std::vector<std::string>{"true"});
    const std::string other = file("other.txt", "x").toStdString();
    EXPECT_EQ(run("out.report(asking.openCommonFile(\"" + other + "\", 0));\n"), std::vector<std::string>{"true"});
    ASSERT_NE(mainWindow()->currentPath(), open);
    EXPECT_EQ(run("asking.goToLineOnScript(" + url(open) + ", 2, 1);\nasking.markDebugLineOnScript(\"T\", 1);\n"
                  "asking.unmarkDebugLineOnScript(\"T\");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(mainWindow()->currentPath(), open) << "its tab is made current";
}

// What the window does not have is offered to the scripts, which name it and are asked to open it.
TEST_F(DesignerScriptSource, FilesTheWindowLacksAreOfferedToTheScriptsFirst) {
    const int tabs = mainWindow()->tabCount();
    const QString known = dir.filePath(QStringLiteral("known.jex"));
    EXPECT_EQ(run("asking.goToLineOnScript(" + url(known) + ", 3, 0, true);\n"),
              (std::vector<std::string>{"\"FindIdFromPath\" \"" + known.toStdString() + "\"", "\"RequestOpenFile\" \"K\""}));
    EXPECT_EQ(run("asking.goToLineOnScript(\"http://127.0.0.1:9/remote.jex\", 3, 0);\n"),
              (std::vector<std::string>{"\"FindIdFromUrl\" \"http://127.0.0.1:9/remote.jex\"", "\"RequestOpenFile\" \"U\""}));
    EXPECT_EQ(mainWindow()->tabCount(), tabs) << "the scripts opened nothing";
    EXPECT_EQ(run("asking.markDebugLineOnScript(\"M\", 4);\n"), std::vector<std::string>{"\"RequestOpenFile\" \"M\""});
}

// Without handlers a remote URL nobody resolves does nothing; a local file opens as its own.
TEST_F(DesignerScriptSource, WithoutHandlersOnlyLocalFilesOpen) {
    ASSERT_EQ(run("JEX::IDE::Designer plain {}\n"), std::vector<std::string>{});
    const int tabs = mainWindow()->tabCount();
    EXPECT_EQ(run("plain.goToLineOnScript(\"http://127.0.0.1:9/remote.jex\", 1, 0);\n"), std::vector<std::string>{});
    // A file that cannot be read is told as the window tells it when it opens one.
    QString told;
    const ModalAnswers answers({[&told](QDialog& box) {
        told = static_cast<QMessageBox&>(box).text();
        box.accept();
    }});
    EXPECT_EQ(run("plain.goToLineOnScript(" + url(dir.filePath(QStringLiteral("missing.txt"))) + ", 1, 0);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot read file ") + dir.filePath(QStringLiteral("missing.txt"))))
        << told.toStdString();
    EXPECT_EQ(mainWindow()->tabCount(), tabs);
    EXPECT_EQ(run("plain.goToLineOnScript(" + url(file("here.txt", "h")) + ", 1, 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(mainWindow()->tabCount(), tabs + 1);
}

// Members that post to a design-time actor return at once for texts and addresses that name
// none; the two that insert leave everything as it is.
TEST_F(DesignerScriptSource, MembersNamingNoDesignTimeActorDoNothing) {
    const char* absent = "\"{6f1c9a3e-0000-4000-8000-000000000002}\"";
    for (const char* id : {"\"no uuid\"", absent}) {
        const std::string c(id);
        EXPECT_EQ(run("asking.addNamespaceOnScript(" + c + ", \"\", \"n\"); asking.addClassOnScript(" + c +
                      ", \"n\", \"C\");\n"
                      "asking.addClassOnScript(" + c + ", \"n\", \"C\", \"Form\"); asking.addFunction(" + c +
                      ", \"root.Main\", \"f\", [\"a\"]);\n"
                      "asking.browseElementOnScript(" + c + ", \"n\"); asking.browseObjectOnScript(" + c + ", 3);\n"
                      "asking.browseObjectOnScript(" + c + ", \"root.Main\"); asking.browsePropertyOnScript(" + c +
                      ", \"root.Main\", \"x\", false);\n"
                      "asking.browseFunctionOnScript(" + c + ", \"root.Main\", \"f\"); asking.insertClass(" + c +
                      ", \"root\", \"C\");\n"
                      "asking.insertNamespace(" + c + ", \"root\", \"n\"); out.report(\"done\");\n"),
                  std::vector<std::string>{"\"done\""})
            << id;
    }
}

TEST_F(DesignerScriptSource, TextIsPastedIntoTheCurrentScriptEditor) {
    EXPECT_EQ(run("out.report(asking.newFile(\"S\", 262144, \"p\", \"p\", \"S\", \"var a = 1;\", new Array(), \"\"));\n"),
              std::vector<std::string>{"true"});
    EXPECT_EQ(run("asking.pasteTextToEditor(\"// pasted\\n\");\n"), std::vector<std::string>{});
    QPair<QByteArray, QString> data;
    ASSERT_TRUE(mainWindow()->getEditingData(sym(u"S"), data));
    EXPECT_TRUE(data.first.contains("// pasted")) << data.first.toStdString();
}

} // namespace
} // namespace jex::test
