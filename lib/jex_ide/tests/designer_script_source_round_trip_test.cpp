// The script behind a form, edited and browsed from the IDE: its script opens the form in a tab
// and asks the Designer to add functions, a package and classes and to show an object, a
// property, a function and an element; the form's design-time actor gets these as designer
// messages, its design surface and script pane change the script and report where to look.

#include "ide_actor_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/script_pane.h>

#include <utility>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(DesignerScriptSourceRoundTrip, AFormsScriptTakesTheIdesAdditionsAndShowsWhatItAsksFor) {
    IdeActor ide;
    ASSERT_TRUE(ide.start(
        "var opened = designerCore.openFile(\"Main\", 65536, project, form, \"p\", \"Main\", new Array(), \"\");\n"
        "var ctx = designerCore.activeContextId;\n"
        "designerCore.addNamespaceOnScript(ctx, \"\", \"tools\");\n"
        "designerCore.addClassOnScript(ctx, \"tools\", \"Helper\");\n"
        "designerCore.addClassOnScript(ctx, \"tools\", \"Panel\", \"Helper\");\n"
        // Asked once the form's surface is built: objects are found only then. Handlers reach the
        // root's objects through "root".
        "JEX::IDE::Designer later {\n"
        "    function OnEdit(e) {\n"
        "        var ctx = root.designerCore.activeContextId;\n"
        "        var names = new Array(); names.push(\"e\"); names.push(\"f\");\n"
        "        root.designerCore.addFunction(ctx, \"root.Main.label1\", \"onTouch\", names);\n"
        "        root.designerCore.addFunction(ctx, \"root.Main\", \"onShow\", new Array());\n"
        "    }\n"
        "    function OnBrowse(e) {\n"
        "        var ctx = root.designerCore.activeContextId;\n"
        "        root.designerCore.browsePropertyOnScript(ctx, \"root.Main.label1\", \"title\", false);\n"
        "        root.designerCore.browsePropertyOnScript(ctx, 12, \"title\");\n"
        "        root.designerCore.browseObjectOnScript(ctx, 999999);\n"
        "        root.designerCore.browseObjectOnScript(ctx, \"root.Main.label1\");\n"
        "        root.designerCore.browseFunctionOnScript(ctx, e.label, \"onTouch\");\n"
        "        root.designerCore.browseElementOnScript(ctx, \"tools\");\n"
        "    }\n"
        "}\n"
        "print(\"posted \" + designerCore.text(opened));\n"));
    ide.window->show(); // only shown objects get trackers
    const std::vector<QString> posted = ide.printed(QStringLiteral("posted "));
    ASSERT_EQ(posted.size(), 1u) << ide.logged();
    EXPECT_TRUE(posted.front().endsWith(QStringLiteral("posted true"))) << posted.front().toStdString();
    auto* document = qobject_cast<IdeUiWidget*>(tabGroup(*ide.window, 0)->currentWidget());
    ASSERT_NE(document, nullptr);
    ICodeEditor* editor = document->scriptPane()->editorView();
    ASSERT_TRUE(pumpUntil([editor] { return editor->plainText().contains(QStringLiteral("class Panel")); }))
        << editor->plainText().toStdString();
    EXPECT_TRUE(editor->plainText().contains(
        QStringLiteral("}\npackage tools {\n\tclass Helper {\n\t}\n\tclass Panel extends Helper {\n\t}\n}")))
        << editor->plainText().toStdString();

    // References into the actors' objects are let go before the actors stop: a local reference
    // must not outlive the reference manager of its object.
    {
        const std::shared_ptr<Actor> actor = IdeActor::actors().findSameThreadActor(ide.ide);
        ASSERT_NE(actor, nullptr);
        const Reference::Local<IJEXObject> later = actor->context().rootObject()->getChild(symbol_t(string_t(u"later")));
        ASSERT_TRUE(later);
        // Asked by an event, as the window asks the IDE's scripts.
        const auto call = [&later, &actor](const char16_t* name, IJEXObject::EventArguments&& arguments = {}) {
            const ActorContextScope scope = actor->context().enter();
            EXPECT_TRUE(IJEXObject::sendEvent(Reference::Local<IJEXObject>(later), symbol_t(string_t(name)),
                                              std::move(arguments), nullptr)
                            .first)
                << QString(string_t(name).q_str()).toStdString();
        };
        ASSERT_TRUE(pumpUntil([document] { return document->designWidget()->rootTracker() != nullptr; }));
        call(u"Edit");
        ASSERT_TRUE(pumpUntil([editor] { return editor->plainText().contains(QStringLiteral("onShow")); }))
            << editor->plainText().toStdString();
        const QString script = editor->plainText();
        EXPECT_TRUE(script.contains(QStringLiteral("function onTouch(e,f)"))) << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("function onShow()"))) << script.toStdString();

        // What the surface shows, asked for once it is watched.
        std::vector<std::pair<jex::int_t, bool>> browsed;
        std::vector<string_t> doubleClicked;
        const QObject listening; // ends both connections with the block
        QObject::connect(document->designWidget(), &DesignWidget::browseOnScript, &listening,
                         [&browsed](jex::int_t position, bool switchToScript) { browsed.emplace_back(position, switchToScript); });
        QObject::connect(document->designWidget(), &DesignWidget::itemDoubleClicked, &listening,
                         [&doubleClicked](const Reference::Local<IJEXObject>& object) {
                             doubleClicked.push_back(object ? object->makePathName(false) : string_t());
                         });
        // The function's object named by its handle in the form's actor.
        const std::shared_ptr<Actor> design = IdeActor::actors().findSameThreadActor(document->actorAddress());
        ASSERT_NE(design, nullptr);
        const Reference::Local<IJEXObject> form = design->context().rootObject()->getChild(symbol_t(string_t(u"Main")));
        const Reference::Local<IJEXObject> label = form ? form->getChild(symbol_t(string_t(u"label1"))) : form;
        ASSERT_TRUE(label);
        call(u"Browse", {{symbol_t(string_t(u"label")), Variant(Primitive::Integer(std::int64_t(label->handleId().id())))}});
        ASSERT_TRUE(pumpUntil([&] { return browsed.size() == 2 && !doubleClicked.empty(); })) << ide.logged();
        // The property's assignment, not switching; the function's place, switching as by default.
        EXPECT_EQ(browsed[0].first, script.indexOf(QStringLiteral("title")));
        EXPECT_FALSE(browsed[0].second);
        EXPECT_EQ(browsed[1].first, script.indexOf(QStringLiteral("function onTouch")));
        EXPECT_TRUE(browsed[1].second);
        EXPECT_EQ(doubleClicked, std::vector<string_t>{string_t(u"root.Main.label1")}) << "the numbers named no object";
        // Last, the package: the script pane moves the cursor onto it.
        const int package = int(script.indexOf(QStringLiteral("package tools")));
        EXPECT_TRUE(pumpUntil([editor, package] { return editor->position() >= package && editor->position() <= package + 13; }))
            << editor->position() << " for the package at " << package;
    }
    ide.stop();
}

} // namespace
} // namespace jex::test
