// Settings values checked against their keys: what is refused, and the one warning that says
// why, for the settings file's values and the texts of the user's store alike.

#include "support/log_capture.h"

#include <jexrt/runtime/setting_values.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <limits>
#include <vector>

namespace jex {
namespace {

using test::LogRecorder;
namespace sv = setting_values;

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr sv::Range kSeconds{0, sv::kLongestHttpTimeout};
constexpr sv::Range kMode{0, 2, false};

// The one warning of a check, or an empty text when it gave none.
QString warning(const LogRecorder& log) {
    const std::vector<QString> found = log.find(LogLevel::Warning, LogType::App, QStringLiteral(" = "));
    return found.size() == 1 ? found.front() : found.empty() ? QString() : QStringLiteral("<more than one>");
}

TEST(SettingValues, AValueOfTheSettingsFileFitsItsKeyOrIsNamedWithWhatIsWrong) {
    struct Case {
        Primitive value;
        sv::Range range;
        const char* said; // what follows "f: k = ", empty when the value fits
    };
    const Case cases[] = {
        {Primitive::Integer(3600), kSeconds, ""},
        {Primitive::Integer(sv::kLongestHttpTimeout), kSeconds, ""},
        {Primitive::Integer(sv::kLongestHttpTimeout + 1), kSeconds,
         "2147483648 is too large: the largest it takes is 2147483647"},
        {Primitive::Number(1e12), kSeconds, "1000000000000 is too large: the largest it takes is 2147483647"},
        {Primitive::Number(1e20), {0, kMost}, "100000000000000000000 is too large: the largest it takes is "
                                              "9223372036854775807"},
        // A number that is no whole one, or below the range, is not the integer the key takes.
        {Primitive::Number(1e3), kSeconds, "1000 is not an integer of 0 or more"},
        {Primitive::Number(1e12 + 0.5), kSeconds, "1000000000000.5 is not an integer of 0 or more"},
        {Primitive::Integer(-1), kSeconds, "-1 is not an integer of 0 or more"},
        {Primitive::String(string_t(u"x")), kSeconds, "\"x\" is not an integer of 0 or more"},
        // A choice is out of its range whichever way.
        {Primitive::Integer(7), kMode, "7 is not an integer from 0 to 2"},
        {Primitive::Number(1e12), sv::kPort, "1000000000000 is not an integer from 1 to 65535"},
    };
    for (const Case& c : cases) {
        LogRecorder log;
        const bool fits = sv::fits(QStringLiteral("f"), qname_t::fromString(string_t(u"k")), c.value,
                                   Primitive::Integer(1), c.range);
        const QString said = QLatin1String(c.said);
        EXPECT_EQ(fits, said.isEmpty()) << c.said;
        EXPECT_EQ(warning(log), said.isEmpty() ? QString() : QStringLiteral("f: k = ") + said +
                                                                 QStringLiteral("; the default, 1, is used"));
    }
}

TEST(SettingValues, AnIntegerTextOfTheUsersStoreTooLargeForItsKeyIsCalledSo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("store.ini"));
    {
        QSettings store(file, QSettings::IniFormat);
        store.setValue(QStringLiteral("a/size"), QStringLiteral("99999999999999999999"));
        store.setValue(QStringLiteral("a/port"), QStringLiteral("99999999999999999999"));
        store.setValue(QStringLiteral("a/count"), QStringLiteral("12"));
    }
    const QSettings store(file, QSettings::IniFormat);
    const struct {
        const char* key;
        sv::Range range;
        const char* said;
    } cases[] = {
        {"a/size", {0, kMost}, "99999999999999999999 is too large: the largest it takes is 9223372036854775807"},
        {"a/port", sv::kPort, "99999999999999999999 is not an integer from 1 to 65535"},
        {"a/count", kMode, "12 is not an integer from 0 to 2"},
    };
    for (const auto& c : cases) {
        LogRecorder log;
        EXPECT_TRUE(sv::read(store, QLatin1String(c.key), Primitive::Type::Integer, Primitive::Integer(1), c.range)
                        .isVoid())
            << c.key;
        EXPECT_EQ(warning(log), file + QStringLiteral(": ") + QLatin1String(c.key) + QStringLiteral(" = ") +
                                    QLatin1String(c.said) + QStringLiteral("; the default, 1, is used"));
    }
    EXPECT_EQ(sv::read(store, QStringLiteral("a/count"), Primitive::Type::Integer, Primitive::Integer(1), {0, 20})
                  .getInteger(),
              12);
}

} // namespace
} // namespace jex
