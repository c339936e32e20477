// Settings reads: runtime services read their switches on hot paths, so a read must not touch
// the disk. One million reads through the global store and through an actor's store.

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/global_settings.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The user's configuration folder lies in a temporary directory, so the benchmark never reads
// or writes the real user's settings.
void prepareSettingsWorld() {
    static QTemporaryDir root;
    static bool done = false;
    if (done)
        return;
    done = true;
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()).constData(), 1);
    ::setenv("XDG_CONFIG_DIRS", QFile::encodeName(root.path()).constData(), 1);
    ::setenv("XDG_DATA_HOME", QFile::encodeName(root.path()).constData(), 1);
    ::setenv("XDG_DATA_DIRS", QFile::encodeName(root.path()).constData(), 1);
    if (!jex::AppInfo::isInitialized()) {
        static const QByteArray exe = QFile::encodeName(QDir(root.path()).filePath(QStringLiteral("norvane")));
        const char* argv[] = {exe.constData()};
        jex::AppInfo::initialize(1, argv, false, QUuid(), {u"Norvane", u"Norvane KQ", u"Norvane", u"NorvaneKQ"},
                                 u"1.4.2", u"", 0x01040200, 20856, {}, u"", jex::ApiSet::Desktop, 1, 8, 0x200000);
    }
    jex::GlobalSettings::setPerUserSettings(jex::qname_t::fromString(jex::string_t(u"app.settings.debug_port")),
                                            jex::Primitive::Integer(20000));
}

// Answered by the user's level.
void BM_SettingsReadPerUser(benchmark::State& state) {
    prepareSettingsWorld();
    const jex::qname_t key = jex::qname_t::fromString(jex::string_t(u"app.settings.debug_port"));
    for (auto _ : state)
        benchmark::DoNotOptimize(jex::GlobalSettings::get(key, jex::Primitive()));
}
BENCHMARK(BM_SettingsReadPerUser)->Iterations(1000000);

// Answered by the built-in defaults, after every level above was asked.
void BM_SettingsReadActorBuiltIn(benchmark::State& state) {
    prepareSettingsWorld();
    jex::ActorContextProperty property;
    const jex::qname_t key = jex::qname_t::fromString(jex::string_t(u"app.settings.style"));
    for (auto _ : state)
        benchmark::DoNotOptimize(property.get(key, jex::Primitive()));
}
BENCHMARK(BM_SettingsReadActorBuiltIn)->Iterations(1000000);

} // namespace
