// The previous generation's root on a window actor of the compatibility mode: its stored and
// settings-backed properties, the start URL of Login, events posted by number, the message
// box's answer event, DeleteChild keeping "SYS", the font-kind check and ReSize's aspect ratio.
// Stand-ins take the names of the compatibility library's event class.

#include "compat_script_support.h"
#include "message_box_hook.h"

#include <jex_ui/objects/compat_root_object.h>

#include <jex_core/objects/event_object.h>

#include <jexrt/runtime/context_property.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

namespace jex::test {
namespace {

using objects::compatible::RootObject;

class CompatRoot : public CompatScript {
protected:
    CompatRoot() : CompatScript(u"JEX::Compatible::V51::Standard::Root", true) { registerEventStandIn(); }

    // The previous generation's event: an event named by its second argument that carries its
    // number as "no".
    void registerEventStandIn() {
        const ClassSpec& spec = mSpecs.emplace_back(
            SpecDraft(u"JEX::Compatible::V51::System::Event").base(u"JEX::Common::Core::Event").method(u"<init>").build());
        std::unique_ptr<Class> cls = Class::make(
            context(), spec,
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<objects::core::EventObject>::make(c, k, subType));
            },
            {});
        cls->registerMemberMethod(
            sym(u"<init>"), ApiVersion::undefined,
            [&spec](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
                o->superMethod(sym(u"<init>"), spec).invoke({args.at(1)}, false);
                dynamic_cast<IJEXEventObject*>(o)->addSpecialEventProperty(sym(u"no"), Variant(args.at(0)), false);
                return Variant();
            },
            NodeType::Normal);
        context().classManager().registerClass(std::move(cls), false);
    }

    std::vector<std::string> runAndDeliver(const std::string& source) {
        run(source);
        while (context().engine().executePostedEvent()) {
        }
        return lines;
    }

    // What the statement raised, as the script catches it (an uncaught error ends the actor's runs).
    std::string refused(const std::string& statement) {
        const std::vector<std::string> seen = run("try { " + statement + " } catch (e) { out.report(e.message); }\n");
        return seen.empty() ? std::string() : seen.front();
    }

    Primitive setting(const char16_t* key) {
        return context().property().get(qn(key), Primitive::Void());
    }
};

TEST_F(CompatRoot, IsTheActorsRootWithThePreviousGenerationsDefaults) {
    EXPECT_EQ(run("out.report(root.className, root.Value, root.AcceptDrop, root.VisualStyle, root.DirectInput,"
                  " root.AltKeyPriority, root.InputTimeout, root.Icon, root.ReSize, root.Embedded, root.ExtConnection);\n"),
              (std::vector<std::string>{
                  "\"JEX::Compatible::V51::Standard::Root\"  1 1 0 0 0 0 1 0 0"}));
    EXPECT_EQ(run("root.Value = \"abc\"; root.ShellId = \"s\"; out.report(root.Value, root.ShellId);\n"),
              (std::vector<std::string>{"abc s"}));
    EXPECT_NE(refused("root.Embedded = true;").find("PropertyAccess_NonWritableProperty"), std::string::npos);
}

TEST_F(CompatRoot, HttpTimeoutAndCacheModeAreThisActorsSettings) {
    EXPECT_EQ(run("root.HttpTimeout = 120; root.CacheMode = 3; out.report(root.HttpTimeout, root.CacheMode);\n"),
              (std::vector<std::string>{"120 3"}));
    EXPECT_EQ(setting(u"app.http.timeout").toInteger(), 120);
    EXPECT_EQ(context().property().get(ContextProperty::Level::Script, qn(u"app.cache.mode"), Primitive::Void()).toInteger(), 3);
    for (const char* bad : {"28801", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(refused(std::string("root.HttpTimeout = ") + bad + ";").find("PropertyAccess_OutOfRange"),
                  std::string::npos);
        EXPECT_EQ(setting(u"app.http.timeout").toInteger(), 120);
    }
    EXPECT_EQ(run("root.HttpTimeout = 0; root.HttpTimeout = 28800; out.report(root.HttpTimeout);\n"),
              (std::vector<std::string>{"28800"}));
}

TEST_F(CompatRoot, IndicatorIsTheStatusPartOfTheBaseIndicator) {
    context().shell().setIndicatorMode(IndicatorMode(0x50002));
    EXPECT_EQ(run("out.report(root.Indicator);\nroot.Indicator = 2;\n"), (std::vector<std::string>{"5"}));
    EXPECT_EQ(std::uint32_t(context().shell().indicatorMode()), 0x20000u);
}

TEST(CompatRootLogin, BuildsTheStartUrlAndAlwaysStartsInCompatibilityMode) {
    const auto login = [](std::vector<Variant> args) {
        std::vector<std::string> shown;
        for (const Variant& v : RootObject::loginArguments(std::move(args)))
            shown.push_back(v.toQString().toStdString());
        return shown;
    };
    const auto text = [](const char16_t* t) { return Variant(Primitive::String(string_t(t))); };
    const std::vector<std::pair<std::vector<Variant>, std::string>> cases = {
        {{text(u"http://h")}, "http://h/menu.jex"},
        {{text(u"http://h"), text(u"/apps/")}, "http://h/apps/menu.jex"},
        {{text(u"http://h"), text(u"/apps/a.jex")}, "http://h/apps/a.jex"},
        {{text(u"https://h:8080/x/")}, "https://h:8080/x/menu.jex"},
        {{text(u"http://h"), text(u"/a/"), text(u"ignored"), text(u"too")}, "http://h/a/menu.jex"},
        {{}, ""},
    };
    for (const auto& [args, url] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(login(args), (std::vector<std::string>{url, "0", "enableCompatMode=true"}));
    }
    // A bare host name is a relative path to the tolerant parser; the scheme is still http.
    EXPECT_EQ(login({text(u"host")})[0], "http:host");
    EXPECT_EQ(login({text(u"host"), text(u"/p/")})[0], "http:/p/menu.jex");
}

TEST_F(CompatRoot, PostEventByNumberPostsTheNamedEventWithItsNumber) {
    EXPECT_EQ(runAndDeliver("function OnOkSelected(e) { out.report(e.eventName, e.no); }\n"
                            "function OnNamed(e) { out.report(e.eventName, e.no); }\n"
                            "root.PostEvent(23);\nroot.PostEvent(23, \"Named\");\n"),
              (std::vector<std::string>{"\"OkSelected\" 23", "\"Named\" 23"}));
}

TEST_F(CompatRoot, MessageBoxAnsweredYesReturns25AndPostsYesSelected) {
    // The box runs modally as on a screen, answered by hand.
    const MessageBoxHook screen([](QMessageBox& box) { return box.exec(); });
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(runAndDeliver("function OnYesSelected(e) { out.report(e.eventName, e.no); }\n"
                            "out.report(root.MessageBox(\"m\", \"t\", MB_YESNO));\n"),
              (std::vector<std::string>{"25", "\"YesSelected\" 25"}));
    EXPECT_EQ(RootObject::messageBoxEventNumber(4), 27);
    EXPECT_EQ(RootObject::messageBoxEventNumber(7), 0);
}

TEST_F(CompatRoot, DeleteChildKeepsSysAsTheLastChild) {
    EXPECT_EQ(run("JEX::Common::Core::Object SYS;\nJEX::Common::Core::Object a;\nJEX::Common::Core::Object b;\n"
                  "root.DeleteChild();\n"),
              std::vector<std::string>{});
    const std::vector<Reference::Local<IJEXObject>> children =
        context().rootObject()->getChildren(IJEXObject::EnumChildrenMode::None);
    // The reporter "out" is no child the deletion may take.
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.back()->name(), sym(u"SYS"));
    for (const auto& child : children)
        EXPECT_TRUE(child->name() != sym(u"a") && child->name() != sym(u"b"));
}

TEST_F(CompatRoot, FontKindsOutsideZeroToSevenRaiseThePreviousGenerationsError) {
    for (const char* kind : {"8", "-1"}) {
        SCOPED_TRACE(kind);
        raised.clear();
        refused(std::string("root.GetFontFamily(") + kind + ", 0);");
        EXPECT_EQ(raised, std::vector<std::string>{"\"PKG\" 59 \"FontKind\""});
    }
    raised.clear();
    refused("root.SetFontFamily(1, \"\");");
    EXPECT_EQ(raised, std::vector<std::string>{"\"PKG\" 59 \"FontName\""});
}

TEST_F(CompatRoot, ReSizeKeepsTheMainWindowsAspectRatioOnBitOne) {
    MainWindow* window = context().shell().mainWindow();
    ASSERT_NE(window, nullptr);
    for (const auto& [value, keeps] : std::vector<std::pair<int, bool>>{{3, true}, {1, false}, {2, true}, {0, false}}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(run("root.ReSize = " + std::to_string(value) + ";\nout.report(root.ReSize);\n"),
                  std::vector<std::string>{std::to_string(value)});
        EXPECT_EQ(window->keepsAspectRatio(), keeps);
    }
    EXPECT_NE(refused("root.ReSize = 4;").find("PropertyAccess_OutOfRange"), std::string::npos);
}

TEST_F(CompatRoot, WindowMembersAreTheFrameWindowsWhileForwardingIsOn) {
    auto& root = dynamic_cast<RootObject&>(*context().rootObject());
    const Reference::Local<objects::ui::FrameWindowObject> window = root.frameWindow();
    ASSERT_TRUE(window);
    // Written through the frame window's own properties, read from its frame; the window
    // takes the size at the sync.
    ASSERT_NE(window->widget()->size(), QSize(640, 480));
    EXPECT_EQ(run("root.width = 640; root.height = 480; out.report(root.width, root.height);\n"),
              (std::vector<std::string>{"640 480"}));
    EXPECT_EQ(run("var w = root.getFrameWindow();\n"
                  "out.report(root.width, root.height, w.width, w.height);\n"
                  "w.x = 7; w.active = false; out.report(root.x, root.active, root.visible == w.visible);\n"
                  "root.active = true; out.report(w.active);\n"),
              (std::vector<std::string>{"640 480 640 480", "7 0 1", "1"}));
    EXPECT_EQ(window->frame().size(), QSize(640, 480));
    // A size or place no widget can take is refused, and the window keeps its own: before, it
    // was cut to 32 bits without a word.
    for (const char* refusedSetting : {"w.width = 99999999999;", "w.height = -1;", "w.x = -99999999999;"})
        EXPECT_NE(refused(std::string("var w = root.getFrameWindow(); ") + refusedSetting).find("PropertyAccess_OutOfRange"),
                  std::string::npos)
            << refusedSetting;
    EXPECT_EQ(run("var w = root.getFrameWindow(); out.report(w.width, w.height, w.x);\n"),
              (std::vector<std::string>{"640 480 7"}));

    // Off: the root's own members, whose size is its widget's; the frame window keeps what
    // it had.
    context().property().set(ContextProperty::Level::Script, qn(u"app.compat_norvanev.forward_root_to_frame"),
                             Primitive::False());
    const int shown = context().shell().rootWidget()->width();
    ASSERT_NE(shown, 320);
    EXPECT_EQ(run("root.width = 320; root.active = false; var w = root.getFrameWindow();\n"
                  "out.report(root.width, w.width, root.active, w.active);\n"),
              (std::vector<std::string>{std::to_string(shown) + " 640 0 1"}));
    EXPECT_EQ(root.objects::ui::RootObject::frame().width(), shown);
}

TEST_F(CompatRoot, AResizedShellFitsTheFirstFormToTheRoot) {
    ASSERT_EQ(run("JEX::Common::UI::Form a { x = 5; y = 5; width = 50; height = 40; }\n"
                  "JEX::Common::UI::Form b { x = 7; y = 8; width = 30; height = 20; }\n"),
              std::vector<std::string>{});
    QWidget* rootWidget = context().shell().rootWidget();
    ASSERT_NE(rootWidget, nullptr);
    // A hidden widget gets its resize event only when shown: the shell's report is sent here.
    rootWidget->resize(300, 200);
    QResizeEvent resized(rootWidget->size(), QSize(0, 0));
    QCoreApplication::sendEvent(rootWidget, &resized);
    EXPECT_EQ(run("out.report(root.a.x, root.a.y, root.a.width, root.a.height);\n"
                  "out.report(root.b.x, root.b.y, root.b.width, root.b.height);\n"),
              (std::vector<std::string>{"0 0 300 200", "7 8 30 20"}));
}

TEST_F(CompatRoot, AnotherCompatibilityRootCannotBeMade) {
    const std::vector<std::string> seen = run("var r = new JEX::Compatible::V51::Standard::Root();\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("ClassAccess_IndirectClassInstanciation"), std::string::npos) << seen[0];
}

} // namespace
} // namespace jex::test
