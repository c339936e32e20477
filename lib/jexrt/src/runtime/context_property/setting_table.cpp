#include <jexrt/runtime/setting_table.h>

#include <jexrt/runtime/command_line_options.h>
#include <jexrt/runtime/input_hook.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDir>
#include <QLocale>

#include <chrono>
#include <limits>

namespace jex::setting_table {

namespace {

using setting_values::Range;
using setting_values::Takes;
using Type = Primitive::Type;

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

// A count that takes any integer: 0 or less means none or no limit.
constexpr Range kAnyCount{kLeast, kMost};
// The longest a design-time run may take: a day, in milliseconds.
constexpr std::int64_t kLongestDesignRunMs = 24LL * 3600 * 1000;
// The longest input guard: its milliseconds must still count as nanoseconds.
constexpr std::int64_t kLongestInputGuardMs = kMost / 1000000;

QString absolutePath(const Primitive& value) {
    return QDir::isAbsolutePath(value.toQString()) ? QString() : QStringLiteral("is no absolute path");
}

// Empty when none is chosen.
QString logLevel(const Primitive& value) {
    const QString level = value.toQString().trimmed();
    return level.isEmpty() || Log::findLogLevel(string_t(level))
               ? QString()
               : QStringLiteral("is not a log level (v, d, i, w, e, f or s)");
}

// A name QLocale knows: it takes any other for its C locale.
QString localeName(const Primitive& value) {
    const QString name = value.toQString().trimmed();
    return !name.isEmpty() && (QLocale(name) != QLocale::c() || name == QLatin1String("C"))
               ? QString()
               : QStringLiteral("is not a locale name");
}

// The external automation host's time to answer, in seconds: at least a millisecond, a day
// at most.
QString replySeconds(const Primitive& value) {
    const double ms = value.toNumber() * 1000;
    return ms >= 1 && ms <= 24 * 3600 * 1000.0 ? QString()
                                               : QStringLiteral("is not a number of seconds from 0.001 to 86400");
}

Setting setting(const char16_t* key, const char* storeKey, Takes takes, Primitive fallback, bool builtIn) {
    return {key ? qname_t::fromString(string_t(key)) : qname_t(), QString::fromLatin1(storeKey), takes,
            std::move(fallback), builtIn};
}

// The built-in level's settings, in its order.
Setting builtIn(const char16_t* key, Takes takes, Primitive fallback, const char* storeKey = "") {
    return setting(key, storeKey, takes, std::move(fallback), true);
}

// Settings whose readers supply their defaults.
Setting read(const char16_t* key, Takes takes, Primitive fallback, const char* storeKey = "") {
    return setting(key, storeKey, takes, std::move(fallback), false);
}

const Takes kFlag{Type::Boolean};
const Takes kText{Type::String};
const Takes kInteger{Type::Integer};

std::vector<Setting> makeTable() {
    const Primitive yes = Primitive::True(), no = Primitive::False();
    const QString defaultLevel = CommandLineOptions::logLevelLetter(CommandLineOptions().logLevel);
    return {
        // Computed from Qt's data locations when the built-in level is filled.
        read(u"app.path.per_user_directory", {Type::String, {}, absolutePath}, Primitive()),
        read(u"app.path.all_user_directory", {Type::String, {}, absolutePath}, Primitive()),
        builtIn(u"app.settings.cache_size", {Type::Integer, kAnyCount}, Primitive::Integer(0), "settings/cache/size"),
        builtIn(u"app.settings.cache_enabled", kFlag, yes, "settings/cache/enabled"),
        builtIn(u"security.disk.level", kInteger, Primitive::Integer(1)),
        builtIn(u"security.file.level", kInteger, Primitive::Integer(1)),
        // Automation of outside programs is off until the administrator's file or the user's
        // own store turns it on; scripts never write the security family.
        builtIn(u"security.external_execution", kFlag, no, "security/external_execution"),
        builtIn(u"security.ui.screen_capture", kFlag, no),
        builtIn(u"security.class.object.eval", kFlag, yes),
        builtIn(u"security.network.self_signed_certificate", kFlag, no),
        builtIn(u"security.netwowk.self_signed_certificate", kFlag, no),
        builtIn(u"app.settings.debug_enabled", kFlag, no, "settings/debug/enabled"),
        builtIn(u"app.settings.debug_port", {Type::Integer, setting_values::kPort},
                Primitive::Integer(setting_values::kDefaultDebugPort), "settings/debug/port"),
        builtIn(u"app.login.startup_url", kText, Primitive::String(string_t(u"")), "settings/login/startup_url"),
        builtIn(u"app.http.autoload_system_client_certificate", kFlag, yes),
        // 0 desktop OpenGL, 1 OpenGL ES, 2 software.
        builtIn(u"app.settings.graphics_driver", {Type::Integer, {0, 2, false}}, Primitive::Integer(1),
                "settings/graphics/driver"),
        builtIn(u"app.settings.alpha_buffer_size", kFlag, no, "settings/graphics/alpha"),
        builtIn(u"app.local_debugger.enabled", kFlag, no, "settings/debug/local_enabled"),
        builtIn(u"app.settings.style", kText, Primitive::String(string_t(u"default"))),
        builtIn(u"app.settings.browser.script_enabled", kFlag, yes),
        builtIn(u"app.settings.browser.popup_enabled", kFlag, yes),
        builtIn(u"app.settings.browser.cookie_policy", kInteger, Primitive::Integer(1)),
        builtIn(u"app.settings.browser.http_cache_type", kInteger, Primitive::Integer(1)),
        builtIn(u"app.settings.browser.plugin_enabled", kFlag, yes),
        builtIn(u"app.settings.browser.image_autoload", kFlag, yes),
        builtIn(u"app.settings.browser.toolbar_visible", kFlag, yes),

        // The settings application's log level for a start whose command line names none.
        read(u"app.settings.log_level", {Type::String, {}, logLevel}, Primitive::String(string_t(defaultLevel)),
             "settings/log/level"),
        // An actor's own defaults (level 1), which the settings file may change for all.
        read(u"app.http.timeout", {Type::Integer, {0, setting_values::kLongestHttpTimeout}},
             Primitive::Integer(setting_values::kDefaultHttpTimeout)),
        read(u"app.cache.mode", kInteger, Primitive()),
        read(u"app.coredump.mode", {Type::Integer, {0, 2, false}}, Primitive::Integer(1)),
        read(u"app.compatibility.api_version", kInteger, Primitive()),
        read(u"app.compatibility.library", kText, Primitive::String(string_t(u""))),
        read(u"app.settings.max_load_size", {Type::Integer, {1, kMost}}, Primitive::Integer(files::kReadLimit)),
        read(u"app.input.timeout", {Type::Integer, {0, kLongestInputGuardMs}},
             Primitive::Integer(std::chrono::duration_cast<std::chrono::milliseconds>(InputHook::DEFAULT_INPUT_TIMEOUT)
                                    .count())),
        read(u"app.windows.invoker_timeout", {Type::Number, {}, replySeconds}, Primitive::Number(30)),
        read(u"ide.design.timeout", {Type::Integer, {1, kLongestDesignRunMs}}, Primitive::Integer(10000)),
        // Kept by the user's store alone.
        read(nullptr, kFlag, no, "settings/debug/allow_remote"),
        read(nullptr, {Type::String, {}, localeName}, Primitive(), "settings/mainwindow/default_locale"),
    };
}

} // namespace

const std::vector<Setting>& all() {
    static const std::vector<Setting> table = makeTable();
    return table;
}

const Setting* find(const qname_t& key) {
    for (const Setting& s : all())
        if (!s.key.empty() && s.key == key)
            return &s;
    return nullptr;
}

const Setting* findStored(const QString& storeKey) {
    for (const Setting& s : all())
        if (!s.storeKey.isEmpty() && s.storeKey == storeKey)
            return &s;
    return nullptr;
}

Primitive fallbackOf(const qname_t& key) {
    const Setting* s = find(key);
    return s ? s->fallback : Primitive();
}

} // namespace jex::setting_table
