#include "context_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include "support/fifo.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace jex;
using plugin::Loader;

namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new test::ContextWorld);

const string_t kLibrary(u"jexrt_test_class_library");
const string_t kWithoutEntryPoint(u"jexrt_no_entry_point");

// The test library's own controls, reached in the already opened file.
std::vector<std::string>& calls() {
    using Calls = std::vector<std::string>* (*)();
    static const auto get = reinterpret_cast<Calls>(
        QLibrary(Loader::libraryPath(kLibrary).q_str()).resolve("jexTestPluginCalls"));
    return *get();
}
void setMode(int mode) {
    using SetMode = void (*)(int);
    reinterpret_cast<SetMode>(QLibrary(Loader::libraryPath(kLibrary).q_str()).resolve("jexTestPluginSetMode"))(
        mode);
}

bool stillMapped(const string_t& name) {
    void* handle = dlopen(QFile::encodeName(Loader::libraryPath(name).q_str()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::vector<std::pair<std::string, int>> names(const plugin::SpecList& specs) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [spec, mode] : specs)
        out.emplace_back(spec->name().str().q_str().toStdString(), static_cast<int>(mode));
    return out;
}

class ClassLibraryLoader : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setLogLevel(LogLevel::Verbose);
        setMode(0);
        calls().clear();
    }
    void TearDown() override { setMode(0); }

    // The callbacks of the test library do not look at the context.
    ActorContext& context() { return *reinterpret_cast<ActorContext*>(&mContextStandIn); }

    test::SavedLogLevels mLevels;
    test::CaptureSink mSink;
    test::ScopedSink mScoped{&mSink};

private:
    alignas(std::max_align_t) char mContextStandIn[64] = {};
};

using P = std::pair<std::string, int>;

} // namespace

TEST_F(ClassLibraryLoader, NamesMapToTheApplicationFolderOnly) {
    const QString exeDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    EXPECT_EQ(Loader::libraryPath(string_t(u"jex_core")).q_str(), exeDir + QStringLiteral("/libjex_core.so"));
    for (const char16_t* bad : {u"", u"../jex_core", u"/usr/lib/libjex_core", u"sub/jex_core", u"sub\\jex_core",
                                u".hidden", u".."}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_TRUE(Loader::libraryPath(string_t(bad)).empty());
        EXPECT_FALSE(Loader::isPresent(string_t(bad)));
        string_t error(u"unchanged");
        EXPECT_EQ(Loader::load(string_t(bad), &error), nullptr);
        EXPECT_TRUE(error.q_str().startsWith(QStringLiteral("invalid class library name")));
    }
}

TEST_F(ClassLibraryLoader, PresenceIsTheFileThatLoadWouldOpen) {
    EXPECT_TRUE(Loader::isPresent(kLibrary));
    EXPECT_TRUE(Loader::isPresent(kWithoutEntryPoint));
    EXPECT_FALSE(Loader::isPresent(string_t(u"jexrt_no_such_library")));
    // The name is the bare library name, not the file's.
    EXPECT_FALSE(Loader::isPresent(string_t(u"libjexrt_test_class_library.so")));
}

TEST_F(ClassLibraryLoader, MissingFileFailsWithTheErrorTextAndALogLine) {
    string_t error;
    EXPECT_EQ(Loader::load(string_t(u"jexrt_no_such_library"), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mSink.find(LogLevel::Error, LogType::Runtime, QStringLiteral("jexrt_no_such_library")).size(), 1u);
    // Without a place for the text it fails the same way.
    EXPECT_EQ(Loader::load(string_t(u"jexrt_no_such_library"), nullptr), nullptr);
}

// What an administrator puts beside the program in place of a library: a FIFO is refused
// without opening it, as the platform loader's open would wait for its writer.
TEST_F(ClassLibraryLoader, AFifoInPlaceOfALibraryFailsWithTheErrorTextAndALogLine) {
    const QString name = QStringLiteral("jexrt_fifo_%1").arg(QCoreApplication::applicationPid());
    const QString path = Loader::libraryPath(string_t(name)).q_str();
    {
        const test::Fifo fifo(path);
        ASSERT_TRUE(fifo.made);
        string_t error;
        EXPECT_EQ(Loader::load(string_t(name), &error), nullptr);
        EXPECT_EQ(error.q_str(), QStringLiteral("'%1' is not a regular file that can be read").arg(path));
        EXPECT_EQ(mSink.find(LogLevel::Error, LogType::Runtime, name).size(), 1u);
    }
    QFile::remove(path);
}

TEST_F(ClassLibraryLoader, FileWithoutEntryPointFailsLeavesTheErrorTextAndStaysLoaded) {
    string_t error(u"unchanged");
    EXPECT_EQ(Loader::load(kWithoutEntryPoint, &error), nullptr);
    EXPECT_EQ(error, string_t(u"unchanged"));
    EXPECT_EQ(mSink.find(LogLevel::Error, LogType::Runtime, QStringLiteral("jexClassLibraryEntryPoint")).size(), 1u);
    EXPECT_TRUE(stillMapped(kWithoutEntryPoint));
}

TEST_F(ClassLibraryLoader, RecordsAreListedInAppendOrder) {
    string_t error;
    const auto loader = Loader::load(kLibrary, &error);
    ASSERT_NE(loader, nullptr) << error.q_str().toStdString();
    EXPECT_EQ(loader->fileName(), kLibrary);
    EXPECT_EQ(names(loader->getAllSpecs()), (std::vector<P>{{"Test::Console", 1}, {"Test::Window", 2},
                                                            {"Test::First", 1}, {"Test::Second", 1}}));
    EXPECT_EQ(names(loader->getSpecs(symbol_t())), (std::vector<P>{{"Test::Console", 1}, {"Test::Window", 2}}));
    // Library names compare as symbols: letter case does not matter.
    EXPECT_EQ(names(loader->getSpecs(symbol_t(string_t(u"GROUP")))),
              (std::vector<P>{{"Test::First", 1}, {"Test::Second", 1}}));
    EXPECT_TRUE(loader->getSpecs(symbol_t(string_t(u"none"))).empty());
}

TEST_F(ClassLibraryLoader, ClassAndExtrasLoadersAreCalledPerRecordOfTheName) {
    const auto loader = Loader::load(kLibrary, nullptr);
    ASSERT_NE(loader, nullptr);
    const qname_t cls = qname_t::fromString(string_t(u"Test::Console"));
    loader->loadClass(symbol_t(), context(), cls);
    loader->loadExtras(symbol_t(), context());
    // The second "group" record has no class loader: the first runs, then the call fails.
    EXPECT_THROW(loader->loadClass(symbol_t(string_t(u"group")), context(), cls), std::bad_function_call);
    // The first "group" record has no extras loader and is skipped.
    loader->loadExtras(symbol_t(string_t(u"Group")), context());
    // A name without records does nothing.
    loader->loadClass(symbol_t(string_t(u"none")), context(), cls);
    loader->loadExtras(symbol_t(string_t(u"none")), context());
    EXPECT_EQ(calls(), (std::vector<std::string>{"entry", "core:Test::Console", "extras:core", "first:Test::Console",
                                                 "extras:second"}));
}

TEST_F(ClassLibraryLoader, EveryLoadCallsTheEntryPointAgainAndCopiesShareTheRecords) {
    auto first = Loader::load(kLibrary, nullptr);
    auto second = Loader::load(kLibrary, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"entry", "entry"}));
    const Loader copy = *first;
    first.reset();
    EXPECT_EQ(names(copy.getAllSpecs()), names(second->getAllSpecs()));
    EXPECT_TRUE(stillMapped(kLibrary));
}

TEST_F(ClassLibraryLoader, EntryPointThatAppendsNothingGivesAnEmptyLoader) {
    setMode(1);
    const auto loader = Loader::load(kLibrary, nullptr);
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->getAllSpecs().empty());
}

TEST_F(ClassLibraryLoader, ExceptionOfTheEntryPointPassesThrough) {
    setMode(2);
    EXPECT_THROW(Loader::load(kLibrary, nullptr), std::runtime_error);
    setMode(0);
    EXPECT_NE(Loader::load(kLibrary, nullptr), nullptr);
}

TEST_F(ClassLibraryLoader, ApplicationContextKeepsOneLoaderPerLibraryAndSurvivesMissingOnes) {
    AppContext& app = test::ContextWorld::app();
    const auto first = app.loadPlugin(kLibrary);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app.loadPlugin(kLibrary), first);
    EXPECT_EQ(calls(), (std::vector<std::string>{"entry"}));

    // A library that a script imports and that is missing fails that import only.
    EXPECT_EQ(app.loadPlugin(string_t(u"jexrt_no_such_library")), nullptr);
    EXPECT_EQ(app.loadPlugin(kWithoutEntryPoint), nullptr);
    const QString failed = QStringLiteral("loading module 'jexrt_no_such_library' failed. ");
    EXPECT_EQ(mSink.find(LogLevel::Error, LogType::Runtime, failed).size(), 1u);
    for (const auto& [name, loader] : app.getAllPluginLoaders())
        EXPECT_NE(loader, nullptr) << name.q_str().toStdString();
}

