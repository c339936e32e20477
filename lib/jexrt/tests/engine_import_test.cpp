#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>
#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using Mode = vm::StackFrame::Mode;

class ExceptionProbe : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

const string_t kLibrary(u"jexrt_test_class_library");

// What the test class library's callbacks were asked, in order.
std::vector<std::string>& pluginCalls() {
    using Calls = std::vector<std::string>* (*)();
    static const auto get = reinterpret_cast<Calls>(
        QLibrary(plugin::Loader::libraryPath(kLibrary).q_str()).resolve("jexTestPluginCalls"));
    return *get();
}

binary_t archiveBytes(const std::vector<std::pair<const char*, QByteArray>>& entries,
                      const string_t& password = string_t()) {
    auto archive = archive::Archive::create(password);
    for (const auto& [path, bytes] : entries)
        archive->addEntry(archive::Entry::create(VirtualPath(string_t(QString::fromUtf8(path))), binary_t(bytes)));
    return archive->saveToBinary();
}

// A booted actor whose root object handles every exception that leaves an outermost
// execution, and a folder of resources reached by file URLs. Executions are counted by the
// engine's own execution lines, so a script counts as run whatever its code does.
class EngineImport : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    EngineImport() : mScope(mActor.context().enter()) {
        context().setup();
        registerClass(SpecDraft(u"JEX::Common::Core::Exception"),
                      [](ActorContext& c, const Class& k, const symbol_t& subType) {
                          return Reference::Local<IJEXObject>(Reference::Local<ExceptionProbe>::make(c, k, subType));
                      });
        const Class& rootClass = registerClass(
            SpecDraft(u"T::Root").method(u"onException", MethodModifier::None, 1, 1), testFactory(),
            [this](Class& cls) {
                cls.registerMemberMethod(
                    sym(u"onException"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        ++handled;
                        return Variant(Primitive::Boolean(true));
                    },
                    NodeType::Normal);
            });
        context()._setRootObject(
            Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), rootClass, symbol_t())));
        EXPECT_TRUE(mDir.isValid());
    }

    const Class& registerClass(const SpecDraft& draft, Class::Factory factory,
                               const std::function<void(Class&)>& bind = {}) {
        std::unique_ptr<Class> cls = Class::make(context(), mSpecs.emplace_back(draft.build()), std::move(factory), {});
        if (bind)
            bind(*cls);
        return context().classManager().registerClass(std::move(cls), false);
    }

    ActorContext& context() { return mActor.context(); }
    Engine& engine() { return context().engine(); }

    QUrl write(const QString& relative, const QByteArray& bytes) {
        const QString path = mDir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(mDir.filePath(relative)); }

    // The URLs of the sources that executions started, in order.
    std::vector<QString> executed() const {
        std::vector<QString> urls;
        for (const LogEntry& entry : log.entries()) {
            if (entry.type == LogType::Runtime && entry.text.startsWith(QStringLiteral("Engine exec[")) &&
                entry.text.contains(QStringLiteral(" : src=")))
                urls.push_back(entry.text.section(QStringLiteral(" : src="), 1).section(QLatin1Char(' '), 0, 0));
        }
        return urls;
    }

    static void expectSysError(const std::function<void()>& run, bool (*is)(const jex_exception&),
                               const QString& detail = QString()) {
        try {
            run();
            ADD_FAILURE() << "nothing thrown";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(is(e)) << e.message().q_str().toStdString();
            if (!detail.isEmpty()) {
                EXPECT_TRUE(e.message().q_str().contains(detail)) << e.message().q_str().toStdString();
            }
        }
    }

    LogRecorder log;
    int handled = 0;
    QTemporaryDir mDir;
};

// --- scripts ---

TEST_F(EngineImport, AScriptRunsOnceAndIsRecorded) {
    const QUrl a = write(QStringLiteral("a.jex"), "x = 1;");
    EXPECT_FALSE(engine().isImported(a, string_t()));
    engine().importFromUrl(a, string_t());
    engine().importFromUrl(a, string_t());
    EXPECT_EQ(executed(), std::vector<QString>{a.toString()});
    EXPECT_EQ(engine().imports(), std::vector<QUrl>{a});
    EXPECT_TRUE(engine().isImported(a, string_t()));
}

TEST_F(EngineImport, TheSameBodyUnderTwoUrlsRunsOnce) {
    const QUrl a = write(QStringLiteral("a.jex"), "x = 1;");
    const QUrl b = write(QStringLiteral("sub/b.jex"), "x = 1;");
    engine().importFromUrl(a, string_t());
    engine().importFromUrl(b, string_t());
    EXPECT_EQ(executed(), std::vector<QString>{a.toString()});
    EXPECT_EQ(engine().imports(), std::vector<QUrl>{a});
    EXPECT_FALSE(engine().isImported(b, string_t()));
}

TEST_F(EngineImport, FailuresComeBeforeAnythingIsRecorded) {
    expectSysError([&] { engine().importFromUrl(url(QStringLiteral("missing.jex")), string_t()); },
                   exceptions::SYS::is_ResourceLoading_CommunicationError, QStringLiteral("missing.jex was not found [404]"));
    // A script that does not compile stays recorded: it was recorded before it was used.
    const QUrl bad = write(QStringLiteral("bad.jex"), "x = ;");
    EXPECT_THROW(engine().importFromUrl(bad, string_t()), jex_exception);
    EXPECT_EQ(engine().imports(), std::vector<QUrl>{bad});
    EXPECT_TRUE(executed().empty());
}

TEST_F(EngineImport, AVersionIsRefusedAndAnEmptyUrlDoesNothing) {
    const QUrl a = write(QStringLiteral("a.jex"), "x = 1;");
    expectSysError([&] { engine().importFromUrl(a, string_t(u"1.0")); },
                   exceptions::SYS::is_Internal_NotImplemented, QStringLiteral("# import 1.0 is not implemented"));
    expectSysError([&] { engine().isImported(a, string_t(u"1.0")); },
                   exceptions::SYS::is_Internal_NotImplemented);
    engine().importFromUrl(QUrl(), string_t());
    EXPECT_FALSE(engine().isImported(QUrl(), string_t()));
    EXPECT_TRUE(engine().imports().empty());
}

// --- archives ---

TEST_F(EngineImport, AnArchiveIsServedAsAFolderAndImportsItsListInOrder) {
    const QUrl vesk = write(QStringLiteral("app.vesk"),
                            archiveBytes({{"/project.xml", "<project><import src=\"lib/one.jex\"/>"
                                                           "<import src=\"two.jex\"/></project>"},
                                          {"/lib/one.jex", "one = 1;"},
                                          {"/two.jex", "two = 2;"}}));
    engine().importFromUrl(vesk, string_t());
    const QString base = vesk.toString();
    EXPECT_EQ(executed(), (std::vector<QString>{base + QStringLiteral("/lib/one.jex"), base + QStringLiteral("/two.jex")}));
    ASSERT_EQ(engine().imports().size(), 3u);
    EXPECT_EQ(engine().imports()[0], vesk);
    EXPECT_TRUE(engine().isImported(QUrl(base + QStringLiteral("/two.jex")), string_t()));
}

// Bytes that are no archive, or an archive cut short, fail the import with the catalogued
// error and a log line; nothing of them runs.
TEST_F(EngineImport, ABrokenArchiveFailsAndImportsNothingMore) {
    const QByteArray whole = archiveBytes({{"/project.xml", "<project><import src=\"a.jex\"/></project>"}, {"/a.jex", "a = 1;"}});
    const std::pair<const char*, QByteArray> cases[] = {{"broken.vesk", "not an archive"},
                                                        {"cut.vesk", whole.left(whole.size() - 8)}};
    std::vector<QUrl> imported;
    for (const auto& [name, bytes] : cases) {
        const QUrl vesk = write(QString::fromLatin1(name), bytes);
        expectSysError([&] { engine().importFromUrl(vesk, string_t()); },
                       exceptions::SYS::is_ResourceLoading_RequestFailed,
                       QString::fromLatin1(name) + QStringLiteral(" is no intact archive"));
        imported.push_back(vesk);
        EXPECT_FALSE(log.find(LogLevel::Error, LogType::Runtime, QString::fromLatin1(name) + QStringLiteral(" is no intact archive"))
                         .empty());
    }
    EXPECT_EQ(engine().imports(), imported);
    EXPECT_TRUE(executed().empty());
}

TEST(ResourceLoaderArchives, EntriesBelowTheArchivePathAreServedFromTheNewestMatch) {
    ShellActor actor;
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();
    ResourceLoader& loader = actor.context().resourceLoader();
    const QUrl base(QStringLiteral("file:///nowhere/app.vesk"));
    const HostLocator locator(base);
    const VirtualPath path(string_t(u"/nowhere/app.vesk"));
    loader.registerArchive(locator, path, archive::Archive::loadFromBinary(archiveBytes({{"/a.jex", "first"}})));
    // The first registration of a path stays.
    loader.registerArchive(locator, path, archive::Archive::loadFromBinary(archiveBytes({{"/a.jex", "second"}})));
    loader.registerArchive(locator, VirtualPath(string_t(u"/nowhere/app.vesk/sub")),
                           archive::Archive::loadFromBinary(archiveBytes({{"/b.jex", "inner"}}, string_t(u"pw"))));

    const auto a = loader.load(QUrl(QStringLiteral("file:///nowhere/APP.VESK/a.jex")), loader::Verb::Get);
    EXPECT_EQ(a.statusCode(), 200);
    EXPECT_EQ(QByteArray(a.body()), QByteArray("first"));
    EXPECT_FALSE(a.queryEncryptedFromHeader());

    const auto b = loader.load(QUrl(QStringLiteral("file:///nowhere/app.vesk/sub/b.jex")), loader::Verb::Get);
    EXPECT_EQ(QByteArray(b.body()), QByteArray("inner"));
    EXPECT_TRUE(b.queryEncryptedFromHeader());

    EXPECT_EQ(loader.load(QUrl(QStringLiteral("file:///nowhere/app.vesk/none.jex")), loader::Verb::Get).statusCode(),
              404);
    // The archive's own path is no entry of it: it goes to the file system.
    EXPECT_EQ(loader.load(base, loader::Verb::Get).statusCode(), 404);
    EXPECT_THROW(loader.load(QUrl(QStringLiteral("file:///nowhere/app.vesk/a.jex?x=1")), loader::Verb::Get),
                 jex_exception);
    EXPECT_THROW(loader.load(QUrl(QStringLiteral("file:///nowhere/app.vesk/a.jex#f")), loader::Verb::Get),
                 jex_exception);
}

// --- settings ---

TEST_F(EngineImport, ASettingsFileTakesEffectOnceAndASecondOneOnlyWarns) {
    const QUrl first = write(QStringLiteral("a.jexconf"), "myapp.x = 1\n");
    const QUrl second = write(QStringLiteral("b.JEXCONF"), "myapp.x = 2\n");
    const qname_t key = qname_t::fromString(string_t(u"myapp.x"));
    engine().importFromUrl(first, string_t());
    EXPECT_EQ(context().property().get(ContextProperty::Level::PerActorImport, key, Primitive()),
              Primitive::Integer(1));
    engine().importFromUrl(second, string_t());
    EXPECT_EQ(context().property().get(ContextProperty::Level::PerActorImport, key, Primitive()),
              Primitive::Integer(1));
    const auto warnings = log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("jexconfファイルのロードに失敗しました。 "));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings.front().endsWith(QStringLiteral("\n(") + second.toString() + QStringLiteral(")")));
    EXPECT_EQ(engine().imports(), (std::vector<QUrl>{first, second}));
    EXPECT_TRUE(executed().empty());
}

// --- class libraries ---

TEST_F(EngineImport, APluginUrlLoadsTheLibraryEachTimeAndIsNotRecorded) {
    pluginCalls().clear();
    const QUrl plugin(QStringLiteral("plugin://") + kLibrary.q_str());
    engine().importFromUrl(plugin, string_t());
    // A console actor: the window-mode class is left out.
    const std::vector<std::string> once{"core:Test::Console", "extras:core"};
    std::vector<std::string> calls = pluginCalls();
    calls.erase(std::remove(calls.begin(), calls.end(), "entry"), calls.end());
    EXPECT_EQ(calls, once);
    engine().importFromUrl(plugin, string_t());
    EXPECT_EQ(std::count(pluginCalls().begin(), pluginCalls().end(), "extras:core"), 2);
    EXPECT_TRUE(engine().imports().empty());
    EXPECT_FALSE(engine().isImported(plugin, string_t()));
}

TEST_F(EngineImport, AMissingLibraryOrANameWithAPathFailsTheImport) {
    const string_t names[] = {string_t(u"jexrt_no_such_library"), string_t(u"../jexrt_test_class_library"),
                              string_t(u"/usr/lib/jexrt_test_class_library"), string_t(u"sub/x")};
    for (const string_t& name : names)
        expectSysError([&] { engine().importFromPlugin(name, symbol_t()); },
                       exceptions::SYS::is_ResourceLoading_RequestFailed,
                       QStringLiteral("Engine : importFromPlugin is failed - ") + name.q_str());
    expectSysError([&] { engine().importFromUrl(QUrl(QStringLiteral("plugin://jexrt_no_such_library")), string_t()); },
                   exceptions::SYS::is_ResourceLoading_RequestFailed);
}

// --- login ---

TEST_F(EngineImport, LoginRunsTheStartScriptWithoutRecordingIt) {
    const QUrl start = write(QStringLiteral("start.jex"), "x = 1;");
    engine().login(start);
    EXPECT_EQ(executed(), std::vector<QString>{start.toString()});
    EXPECT_TRUE(engine().imports().empty());
    engine().login(QUrl());
    EXPECT_EQ(executed().size(), 1u);
    expectSysError([&] { engine().login(url(QStringLiteral("missing.jex"))); },
                   exceptions::SYS::is_ResourceLoading_CommunicationError, QStringLiteral("missing.jex was not found [404]"));
}

TEST_F(EngineImport, LoginToAnArchiveRunsItsStartScriptFromTheArchive) {
    const QUrl vesk = write(QStringLiteral("app.VESK"),
                            archiveBytes({{"/project.xml", "<project><startup src=\"main/start.jex\"/></project>"},
                                          {"/main/start.jex", "x = 1;"}}));
    engine().login(vesk);
    EXPECT_EQ(executed(), std::vector<QString>{vesk.toString() + QStringLiteral("/main/start.jex")});
    // An archive whose project names no start script fails: a start that ran nothing is no
    // success. Without an archive nothing happens.
    const QUrl bare = write(QStringLiteral("bare.vesk"), archiveBytes({{"/project.xml", "<project/>"}}));
    expectSysError([&] { engine().login(bare); }, exceptions::SYS::is_ResourceLoading_RequestFailed,
                   QStringLiteral("no start script: the project file of ") + bare.toString());
    engine().login(bare, nullptr);
    // Bytes cut short are no archive to log in to.
    const binary_t whole = archiveBytes({{"/project.xml", "<project><startup src=\"main/start.jex\"/></project>"},
                                         {"/main/start.jex", "x = 1;"}});
    const QUrl cut = write(QStringLiteral("cut.vesk"), whole->left(whole->size() / 2));
    expectSysError([&] { engine().login(cut); }, exceptions::SYS::is_ResourceLoading_RequestFailed,
                   cut.toString() + QStringLiteral(" is no intact archive"));
    EXPECT_EQ(executed().size(), 1u);
}

TEST_F(EngineImport, LoginToAFolderRunsTheStartScriptItsProjectFileNames) {
    write(QStringLiteral("app-dir/project.xml"), "<project><startup src=\"main/start.jex\"/></project>");
    write(QStringLiteral("app-dir/main/start.jex"), "x = 1;");
    const QUrl folder = url(QStringLiteral("app-dir"));
    engine().login(folder);
    EXPECT_EQ(executed(), std::vector<QString>{url(QStringLiteral("app-dir/main/start.jex")).toString()});
    // Named with its final slash, the same folder.
    QUrl slashed = folder;
    slashed.setPath(folder.path() + QLatin1Char('/'));
    engine().login(slashed);
    EXPECT_EQ(executed().size(), 2u);
}

TEST_F(EngineImport, AFolderWithoutAStartScriptFailsAndRunsNothing) {
    write(QStringLiteral("none/project.xml"), "<project/>");
    write(QStringLiteral("broken/project.xml"), "<project><startup");
    write(QStringLiteral("loop/project.xml"), "<project><startup src=\".\"/></project>");
    QDir(mDir.path()).mkpath(QStringLiteral("empty"));
    const struct {
        const char* folder;
        bool (*is)(const jex_exception&);
        const char* detail;
    } cases[] = {
        {"none", exceptions::SYS::is_ResourceLoading_RequestFailed, "no start script: the project file of "},
        {"broken", exceptions::SYS::is_ResourceLoading_RequestFailed, "not a project file: "},
        {"loop", exceptions::SYS::is_ResourceLoading_RequestFailed, "login loops back to "},
        {"empty", exceptions::SYS::is_ResourceLoading_CommunicationError, "project.xml was not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        expectSysError([&] { engine().login(url(QString::fromLatin1(c.folder))); }, c.is, QString::fromLatin1(c.detail));
    }
    EXPECT_TRUE(executed().empty());
}

TEST_F(EngineImport, AnArchiveWhoseStartScriptIsItselfFailsInsteadOfLoggingInForever) {
    const QUrl vesk = write(QStringLiteral("loop.vesk"),
                            archiveBytes({{"/project.xml", "<project><startup src=\"../loop.vesk\"/></project>"}}));
    expectSysError([&] { engine().login(vesk); }, exceptions::SYS::is_ResourceLoading_RequestFailed,
                   QStringLiteral("login loops back to ") + vesk.toString());
    EXPECT_TRUE(executed().empty());
}

TEST_F(EngineImport, DisposingTheEngineForgetsTheImports) {
    const QUrl a = write(QStringLiteral("a.jex"), "x = 1;");
    engine().importFromUrl(a, string_t());
    engine().dispose();
    EXPECT_TRUE(engine().imports().empty());
    engine().importFromUrl(a, string_t());
    EXPECT_EQ(executed().size(), 2u);
}

TEST_F(EngineImport, LoginFromSourceTextRunsItUnderItsUrl) {
    const QUrl where(QStringLiteral("file:///memory/start.jex"));
    engine().login(compiler::common::SourceHolder(where, string_t(u"x = \"日本\";")));
    EXPECT_EQ(executed(), std::vector<QString>{where.toString()});
    engine().login(compiler::common::SourceHolder(QUrl(), string_t(u"x = 1;")));
    EXPECT_EQ(executed().size(), 1u);
}

// --- what executes now, and the IMPORT instruction ---

// A unit of one section whose source lives at `source`, importing each URL text in turn.
std::shared_ptr<const vm::Executable> importingUnit(const QUrl& source, std::vector<std::vector<Primitive>> imports) {
    auto unit = std::make_shared<jex5::Bytecode>();
    unit->src.setSource(compiler::common::SourceHolder(source, string_t(u"// importing")));
    for (auto& operands : imports)
        unit->codes[0].instructions.emplace_back(OpCode::IMPORT, OpFlags::None, compiler::common::SourceLocation(),
                                                 std::move(operands));
    return std::make_shared<const vm::Executable>(unit);
}

TEST_F(EngineImport, TheInnermostFrameGivesTheSourceAndResolvesRelativeImports) {
    EXPECT_TRUE(engine().getSourceCode().empty());
    EXPECT_TRUE(engine().getSourceNamespace().empty());
    EXPECT_TRUE(engine().getSourceURL().isEmpty());

    write(QStringLiteral("conf/a.jexconf"), "myapp.y = 7\n");
    const QUrl main = url(QStringLiteral("main.jex"));
    const auto unit = importingUnit(main, {{Primitive::String(u"conf/a.jexconf"), Primitive::String(u"")},
                                           {Primitive::String(u"./conf/a.jexconf"), Primitive::String(u"")}});
    vm::StackFrame frame(context(), Mode::Normal, unit, jex5::code_section_id_t(0), context().rootObject(),
                         namespace_t::fromString(string_t(u"N::M")));
    Engine::PushedFrame pushed(engine(), frame);
    EXPECT_EQ(engine().getSourceURL(), main);
    EXPECT_EQ(context().getSourceURL(), main);
    EXPECT_EQ(engine().getSourceCode(), string_t(u"// importing"));
    EXPECT_EQ(engine().getSourceNamespace(), namespace_t::fromString(string_t(u"N::M")));

    vm::Interpreter interpreter(context(), frame);
    while (interpreter.interpret()) {
    }
    // The second instruction names the same resource: already imported, nothing happens.
    EXPECT_EQ(engine().imports(), std::vector<QUrl>{url(QStringLiteral("conf/a.jexconf"))});
    EXPECT_FALSE(log.mentions(QStringLiteral("jexconfファイルのロードに失敗しました。 ")));
    EXPECT_EQ(context().property().get(qname_t::fromString(string_t(u"myapp.y")), Primitive()), Primitive::Integer(7));
}

TEST_F(EngineImport, AnImportInstructionWithAVersionOrMalformedOperandsFails) {
    const QUrl main = url(QStringLiteral("main.jex"));
    struct Case {
        const char* name;
        std::vector<Primitive> operands;
        bool (*is)(const jex_exception&);
    };
    const Case cases[] = {
        {"version", {Primitive::String(u"a.jexconf"), Primitive::String(u"2")},
         exceptions::SYS::is_Internal_NotImplemented},
        {"one operand", {Primitive::String(u"a.jexconf")}, exceptions::SYS::is_Internal_IllegalOpCode},
        {"integer url", {Primitive::Integer(1), Primitive::String(u"")}, exceptions::SYS::is_Internal_IllegalOpCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vm::StackFrame frame(context(), Mode::Normal, importingUnit(main, {c.operands}), jex5::code_section_id_t(0),
                             context().rootObject(), namespace_t());
        Engine::PushedFrame pushed(engine(), frame);
        vm::Interpreter interpreter(context(), frame);
        expectSysError([&] { interpreter.interpret(); }, c.is);
    }
    EXPECT_TRUE(engine().imports().empty());
}

} // namespace
} // namespace jex::test
