// A project's class document: its build mirrors the file's namespace, classes and their
// members as the IDE library's virtual objects (objects as mocks) under the design-time actor's
// root, with base classes resolved to their full names, and the class view shows the file's
// classes; it refuses a second top-level namespace, builds an unchanged text only when forced,
// and reports scopes without the root prefix. The main window opens class files as class
// documents.

#include "class_support.h"
#include "class_view_support.h"
#include "context_support.h"
#include "ide_core_support.h"
#include "main_window_tabs_support.h"
#include "widgets_app_support.h"

#include <jex_ide/objects/virtual_class_object.h>
#include <jex_ide/objects/virtual_namespace_object.h>

#include <jexrt/objects/builtin_mock_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/property.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_class_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/script_pane.h>

#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using designer_message::operator""_key;

const char kShop[] = "namespace shop {\n"
                     "    const LIMIT = 10;\n"
                     "    class Item extends Form {\n"
                     "        const MAX = 3;\n"
                     "        property price { get { return 1; } set(v) { } }\n"
                     "        static property count { get { return 0; } }\n"
                     "        function show() { }\n"
                     "        static function make() { return null; }\n"
                     "    }\n"
                     "    class Basket extends Item {\n"
                     "        function add(i) { }\n"
                     "    }\n"
                     "    class Plain { }\n"
                     "    function total() { return 0; }\n"
                     "}\n";

class ClassDocument : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        document = std::make_unique<IdeClassWidget>(ContextWorld::app(), nullptr);
        document->initialize();
    }
    void TearDown() override {
        stopDesignActors({document->actorAddress()});
        document.reset();
    }
    // As the main window does: a new document, its first design-time actor, a forced build.
    bool start(const char* script) {
        document->newFile(symbol_t(string_t(u"Class1")), project.filePath(QStringLiteral("p.qdp")), QStringLiteral("p"),
                          QStringLiteral("Class1.jex"), QString::fromUtf8(script));
        manager().makeWindowActor(ActorAddress(), document->baseWidget(), Actor::InitParams());
        return document->rebuild(true);
    }
    ActorContext& designContext() { return document->baseWidget()->rootWidget()->context(); }
    // The object at the dotted path below the design-time root, or null.
    IJEXObject* at(const char* path) {
        Reference::Local<IJEXObject> current = designContext().rootObject();
        for (const QString& part : QString::fromLatin1(path).split(QLatin1Char('.')))
            current = current ? current->getChild(symbol_t(string_t(part))) : Reference::Local<IJEXObject>();
        return current.get();
    }
    std::string className(const char* path) {
        IJEXObject* found = at(path);
        return found ? str(found->cls().name().str()) : std::string("-");
    }
    // A property of the object as its script reads it.
    std::string read(const char* path, const char16_t* name) {
        IJEXObject* found = at(path);
        if (!found)
            return "-";
        const Variant value = found->property(symbol_t(string_t(name)), -1).get();
        return str(value.toString());
    }
    std::vector<std::string> childNames(const char* path) {
        std::vector<std::string> names;
        if (IJEXObject* found = at(path))
            found->enumChildren([&names](Reference::Local<IJEXObject>&& child) { names.push_back(str(child->name().str())); },
                                IJEXObject::EnumChildrenMode::None);
        return names;
    }

    QTemporaryDir project;
    std::unique_ptr<IdeClassWidget> document;
};

TEST_F(ClassDocument, MirrorsANamespaceWithItsClassesAndTheirMembers) {
    LogRecorder log;
    ASSERT_TRUE(start(kShop)) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(className("shop"), "JEX::IDE::__virtual::__Namespace");
    EXPECT_EQ(read("shop", u"isPackage"), "false");
    EXPECT_EQ(childNames("shop"), (std::vector<std::string>{"LIMIT", "Item", "Basket", "Plain", "total"}));
    EXPECT_EQ(className("shop.LIMIT"), "JEX::IDE::__virtual::__Constant");
    EXPECT_EQ(className("shop.total"), "JEX::IDE::__virtual::__Function");

    const struct {
        const char* path;
        const char* cls;
        const char16_t* property;
        const char* value;
    } expected[] = {
        {"shop.Item", "JEX::IDE::__virtual::__Class", u"superclass", "JEX::Common::UI::Form"},
        // A base of the file's own namespace, found there on the second try.
        {"shop.Basket", "JEX::IDE::__virtual::__Class", u"superclass", "shop::Item"},
        {"shop.Plain", "JEX::IDE::__virtual::__Class", u"superclass", "JEX::Common::Core::Object"},
        {"shop.Item.MAX", "JEX::IDE::__virtual::__Constant", nullptr, ""},
        {"shop.Item.price", "JEX::IDE::__virtual::__Property", u"isStatic", "false"},
        {"shop.Item.price", "JEX::IDE::__virtual::__Property", u"isReadOnly", "false"},
        {"shop.Item.count", "JEX::IDE::__virtual::__Property", u"isStatic", "true"},
        {"shop.Item.count", "JEX::IDE::__virtual::__Property", u"isReadOnly", "true"},
        {"shop.Item.show", "JEX::IDE::__virtual::__Method", u"isStatic", "false"},
        {"shop.Item.make", "JEX::IDE::__virtual::__Method", u"isStatic", "true"},
        {"shop.Basket.add", "JEX::IDE::__virtual::__Method", u"isStatic", "false"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(className(e.path), e.cls);
        if (e.property) {
            EXPECT_EQ(read(e.path, e.property), e.value);
        }
    }
    EXPECT_EQ(childNames("shop.Plain"), std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<objects::ide::virtual_classes::ClassObject&>(*at("shop.Item")).superclass(),
              qname_t::fromString(string_t(u"JEX::Common::UI::Form")));
    ASSERT_EQ(sent(u"rebuild").size(), 1u);
    EXPECT_EQ(std::any_cast<symbol_t>(sent(u"rebuild")[0].at(u"id"_key)), symbol_t(string_t(u"Class1")));
}

// The class view pointed at the document's design-time actor lists the file's classes, each
// below its base class.
TEST_F(ClassDocument, TheClassViewShowsTheFilesClassesUnderTheirBases) {
    ASSERT_TRUE(start(kShop));
    objects::ide::QJEXClassView view;
    view.setClassContext(designContext());
    view.setClassActor(document->actorAddress());
    view.setViewMode(objects::ide::ClassViewMode::ClassHierarchy, true);
    const struct {
        const char* cls;
        const char* path;
        const char* base;
    } rows[] = {{"shop::Item", "shop.Item", "JEX::Common::UI::Form"},
                {"shop::Basket", "shop.Basket", "shop::Item"},
                {"shop::Plain", "shop.Plain", "JEX::Common::Core::Object"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cls);
        QFilterTreeWidgetItem* item = classRow(*view.tree(), row.cls);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->parent(), nullptr);
        EXPECT_EQ(item->parent()->data(0, objects::ide::QJEXClassView::QualifiedNameRole).toString(),
                  QString::fromLatin1(row.base));
        // The virtual object of the class names the same base.
        EXPECT_EQ(read(row.path, u"superclass"), row.base);
    }
}

// An object declaration stands as a mock object of its class, holding the virtual objects and
// mocks of what it declares.
TEST_F(ClassDocument, ObjectsAreMocksOfTheirClasses) {
    ASSERT_TRUE(start("namespace a { class K { } }\nForm f { x = 1; function g() { } Button b { } }\n"));
    for (const char* path : {"f", "f.b"})
        EXPECT_NE(dynamic_cast<objects::builtin::MockObject*>(at(path)), nullptr) << path;
    EXPECT_EQ(className("f"), "JEX::Common::UI::Form");
    EXPECT_EQ(className("f.b"), "JEX::Common::UI::Button");
    EXPECT_EQ(childNames("f"), (std::vector<std::string>{"g", "b"}));
    EXPECT_EQ(className("f.g"), "JEX::IDE::__virtual::__Function");
}

TEST_F(ClassDocument, APackageIsANamespaceThatSaysSo) {
    ASSERT_TRUE(start("package tools {\n    class Knife { }\n}\n"));
    EXPECT_EQ(className("tools"), "JEX::IDE::__virtual::__Namespace");
    EXPECT_EQ(read("tools", u"isPackage"), "true");
    EXPECT_EQ(read("tools.Knife", u"superclass"), "JEX::Common::Core::Object");
}

struct Refused {
    const char* script;
    const char* logged;
};

class RefusedFiles : public ClassDocument, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedFiles, BuildNoTreeAndSendNoRebuild) {
    LogRecorder log;
    EXPECT_FALSE(start(GetParam().script));
    EXPECT_FALSE(log.find(LogLevel::Error, LogType::Ide, QString::fromLatin1(GetParam().logged)).empty())
        << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sent(u"rebuild").empty());
    EXPECT_NE(className("a"), "JEX::IDE::__virtual::__Namespace");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFiles,
    ::testing::Values(
        Refused{"namespace a { }\npackage b { }\n",
                "IDE-1:1 There is only one namespace that can be described at the top level"},
        Refused{"namespace a { }\nnamespace c { }\n",
                "IDE-1:1 There is only one namespace that can be described at the top level"},
        // A base that neither the global namespace nor the file's knows.
        Refused{"namespace a { class K extends Nowhere { } }\n", "ClassNotFound"},
        // Unsaved: compiled under the new-file address, and the error says so.
        Refused{"namespace a { class {\n", "norvane://ide/newfile"}));

TEST_F(ClassDocument, AnUnchangedTextIsBuiltAgainOnlyWhenForced) {
    ASSERT_TRUE(start("namespace a { class K { } }\n"));
    const ActorAddress built = document->actorAddress();
    ASSERT_EQ(sent(u"rebuild").size(), 1u);
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_EQ(document->actorAddress(), built);
    EXPECT_EQ(sent(u"rebuild").size(), 1u);
    document->scriptPane()->editorView()->setPlainText(QStringLiteral("namespace a { class K { } class L { } }\n"));
    EXPECT_TRUE(document->rebuild(false));
    EXPECT_NE(document->actorAddress(), built);
    EXPECT_EQ(className("a.L"), "JEX::IDE::__virtual::__Class");
    EXPECT_EQ(sent(u"rebuild").size(), 2u);
}

TEST_F(ClassDocument, ReportsScopesWithoutTheRootPrefix) {
    ASSERT_TRUE(start("namespace a { class K { } }\n"));
    const std::pair<const char*, const char*> scopes[] = {{"//.a.K", "a.K"}, {"//", "//"}, {"x//.a", "x//.a"}};
    for (const auto& [path, expected] : scopes) {
        emit document->scriptPane()->currentScopeChanged(QString::fromLatin1(path));
        const std::vector<DesignerMessage> found = sent(u"currentScopeChanged");
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(text(found.back(), u"path"_key), string_t(QString::fromLatin1(expected))) << path;
    }
}

TEST_F(ClassDocument, TheMainWindowOpensAClassFileAsAClassDocument) {
    const QString path = project.filePath(QStringLiteral("Tools.jex"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("namespace Tools {\n    class Knife { }\n}\n");
    file.close();
    MainWindow* window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
    window->switchToIdeMode();
    ASSERT_TRUE(window->openFileIde(symbol_t(string_t(u"c1")), MainWindow::IdeClass, project.filePath(QStringLiteral("p.qdp")),
                                    path, QStringLiteral("p"), QStringLiteral("Tools.jex"), {}, QString()));
    ASSERT_EQ(tabGroup(*window, 0)->count(), 1);
    auto* opened = qobject_cast<IdeClassWidget*>(tabGroup(*window, 0)->widget(0));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(QString::fromLatin1(opened->metaObject()->className()), QStringLiteral("jex::IdeClassWidget"));
    {
        // The references belong to the document's actor: they go before it stops.
        const Reference::Local<IJEXObject> root = opened->baseWidget()->rootWidget()->context().rootObject();
        const Reference::Local<IJEXObject> tools = root->getChild(symbol_t(string_t(u"Tools")));
        ASSERT_TRUE(tools);
        EXPECT_EQ(tools->cls().name(), qname_t::fromString(string_t(u"JEX::IDE::__virtual::__Namespace")));
        EXPECT_TRUE(tools->getChild(symbol_t(string_t(u"Knife"))));
    }
    stopDesignActors(tabActors(*window));
    delete window;
}

} // namespace
} // namespace jex::test
