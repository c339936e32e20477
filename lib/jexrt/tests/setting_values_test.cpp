// Settings values checked against their keys: what is taken, what is refused, and the one
// warning that says why, naming the value as the settings file or the user's store writes it.

#include "support/log_capture.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/setting_values.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <limits>
#include <vector>

namespace jex {
namespace {

using test::LogRecorder;
namespace sv = setting_values;

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr sv::Range kSeconds{0, sv::kLongestHttpTimeout};
constexpr sv::Range kSize{1, kMost};
constexpr sv::Range kMode{0, 2, false};

// The one warning of a check, or an empty text when it gave none.
QString warning(const LogRecorder& log) {
    const std::vector<QString> found = log.find(LogLevel::Warning, LogType::App, QStringLiteral(" = "));
    return found.size() == 1 ? found.front() : found.empty() ? QString() : QStringLiteral("<more than one>");
}

QString defaultUsed(const QString& said) {
    return said.isEmpty() ? QString() : said + QStringLiteral("; the default, 1, is used");
}

// A value of the settings file, from its line to what the level keeps: an integer (a whole
// number written as a number is that integer), or nothing after a warning that quotes the value
// as the line writes it, also where no double holds it.
TEST(SettingValues, AValueOfTheSettingsFileIsTakenOrNamedAsWritten) {
    struct Case {
        const char* written;
        sv::Range range;
        const char* said; // what follows "FILE: k = ", empty when the value is taken
        std::int64_t taken = 0;
    };
    const Case cases[] = {
        {"3600", kSeconds, "", 3600},
        {"2147483647", kSeconds, "", sv::kLongestHttpTimeout},
        {"5.0", kSeconds, "", 5},
        {"1e3", kSeconds, "", 1000},
        {"-0", kSeconds, "", 0},
        {"65535.000", sv::kPort, "", 65535},
        {"9223372036854775807", kSize, "", kMost},
        {"-9223372036854775808", {}, "", std::numeric_limits<std::int64_t>::min()},
        // One past the largest, however it is written, is too large and says the largest.
        {"2147483648", kSeconds, "2147483648 is too large: the largest it takes is 2147483647"},
        {"1e12", kSeconds, "1e12 is too large: the largest it takes is 2147483647"},
        {"1e309", kSeconds, "1e309 is too large: the largest it takes is 2147483647"},
        {"9223372036854775808", kSize, "9223372036854775808 is too large: the largest it takes is 9223372036854775807"},
        {"9223372036854775808.0", kSize,
         "9223372036854775808.0 is too large: the largest it takes is 9223372036854775807"},
        {"99999999999999999999", kSize, "99999999999999999999 is too large: the largest it takes is 9223372036854775807"},
        {"-99999999999999999999", {}, "-99999999999999999999 is too small: the smallest it takes is -9223372036854775808"},
        // A fraction, a value below the range or of another type is not the integer it takes.
        {"5.5", kSeconds, "5.5 is not an integer of 0 or more"},
        {"9223372036854775807.5", kSize, "9223372036854775807.5 is not an integer of 1 or more"},
        {"1e-400", kSize, "1e-400 is not an integer of 1 or more"},
        {"-1", kSeconds, "-1 is not an integer of 0 or more"},
        {"-1e309", kSeconds, "-1e309 is not an integer of 0 or more"},
        {"\"x\"", kSeconds, "\"x\" is not an integer of 0 or more"},
        {"true", kSeconds, "true is not an integer of 0 or more"},
        // A choice is out of its range whichever way.
        {"7", kMode, "7 is not an integer from 0 to 2"},
        {"1e12", sv::kPort, "1e12 is not an integer from 1 to 65535"},
        {"1e309", sv::kPort, "1e309 is not an integer from 1 to 65535"},
    };
    const QString file = QStringLiteral("/etc/settings.jexconf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        LogRecorder log;
        ContextProperty::InMemoryElement level;
        const qname_t key = qname_t::fromString(string_t(u"k"));
        const binary_t line(QByteArray("k = ") + c.written + ";\n");
        level.loadText(QUrl::fromLocalFile(file), line, [&](const qname_t& name, Primitive& value, const string_t& written) {
            return sv::fits(file, name, value, written.q_str(), {Primitive::Type::Integer, c.range}, Primitive::Integer(1));
        });
        const QString said = QLatin1String(c.said);
        EXPECT_EQ(warning(log), said.isEmpty() ? QString() : defaultUsed(file + QStringLiteral(": k = ") + said));
        if (said.isEmpty()) {
            ASSERT_TRUE(level.get(key).isInteger());
            EXPECT_EQ(level.get(key).getInteger(), c.taken);
        } else {
            EXPECT_FALSE(level.has(key));
        }
    }
}

// Without the text it was written as, a value is named by the shortest text that reads back as
// it: an infinity is no "nan", and a whole number beyond what an integer holds is too large.
TEST(SettingValues, AComputedValueIsNamedByItsShortestText) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Primitive value;
        sv::Range range;
        const char* said;
    } cases[] = {
        {Primitive::Number(1e20), {0, kMost}, "1e+20 is too large: the largest it takes is 9223372036854775807"},
        {Primitive::Number(9223372036854775808.0), kSize,
         "9223372036854776000 is too large: the largest it takes is 9223372036854775807"},
        {Primitive::Number(1e12), kSeconds, "1e+12 is too large: the largest it takes is 2147483647"},
        {Primitive::Number(inf), kSeconds, "inf is too large: the largest it takes is 2147483647"},
        {Primitive::Number(-inf), kSeconds, "-inf is not an integer of 0 or more"},
        {Primitive::Number(std::nan("")), kSeconds, "nan is not an integer of 0 or more"},
        {Primitive::Number(1e12 + 0.5), kSeconds, "1000000000000.5 is not an integer of 0 or more"},
        {Primitive::Number(0.1), kSeconds, "0.1 is not an integer of 0 or more"},
        {Primitive::Integer(sv::kLongestHttpTimeout + 1), kSeconds,
         "2147483648 is too large: the largest it takes is 2147483647"},
        {Primitive::String(string_t(u"x")), kSeconds, "\"x\" is not an integer of 0 or more"},
        {Primitive::String(string_t(QString(300, QLatin1Char('a')))), kSeconds,
         "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" "
         "is not an integer of 0 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        LogRecorder log;
        Primitive value = c.value;
        EXPECT_FALSE(sv::fits(QStringLiteral("f"), qname_t::fromString(string_t(u"k")), value, {},
                              {Primitive::Type::Integer, c.range}, Primitive::Integer(1)));
        EXPECT_EQ(warning(log), defaultUsed(QStringLiteral("f: k = ") + QLatin1String(c.said)));
    }
    Primitive five = Primitive::Number(5.0);
    EXPECT_TRUE(sv::fits(QStringLiteral("f"), qname_t::fromString(string_t(u"k")), five, {},
                         {Primitive::Type::Integer, kSeconds}, Primitive::Integer(1)));
    EXPECT_TRUE(five.isInteger());
    EXPECT_EQ(five.getInteger(), 5);
}

// The user's store holds texts: an integer is a decimal one, judged exactly at any length.
TEST(SettingValues, AnIntegerTextOfTheUsersStoreIsTakenOrNamedAsWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("store.ini"));
    const struct {
        const char* stored;
        sv::Range range;
        const char* said; // empty: taken
        std::int64_t taken = 0;
    } cases[] = {
        {"12", {0, 20}, "", 12},
        {" 12 ", {0, 20}, "", 12},
        {"+7", {0, 20}, "", 7},
        {"9223372036854775807", {0, kMost}, "", kMost},
        {"9223372036854775808", {0, kMost}, "9223372036854775808 is too large: the largest it takes is 9223372036854775807"},
        {"99999999999999999999", {0, kMost}, "99999999999999999999 is too large: the largest it takes is 9223372036854775807"},
        {"99999999999999999999", sv::kPort, "99999999999999999999 is not an integer from 1 to 65535"},
        {"12", kMode, "12 is not an integer from 0 to 2"},
        // Not the decimal integer that the store holds for the key.
        {"5.0", sv::kPort, "5.0 is not an integer from 1 to 65535"},
        {"1e12", {0, kMost}, "1e12 is not an integer of 0 or more"},
        {"- 5", {}, "- 5 is not an integer"},
        {"abc", {}, "abc is not an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            QSettings store(file, QSettings::IniFormat);
            store.setValue(QStringLiteral("a/value"), QString::fromLatin1(c.stored));
        }
        const QSettings store(file, QSettings::IniFormat);
        LogRecorder log;
        const Primitive read =
            sv::read(store, QStringLiteral("a/value"), {Primitive::Type::Integer, c.range}, Primitive::Integer(1));
        const QString said = QLatin1String(c.said);
        EXPECT_EQ(warning(log), said.isEmpty() ? QString() : defaultUsed(file + QStringLiteral(": a/value = ") + said));
        if (said.isEmpty())
            EXPECT_EQ(read.getInteger(), c.taken);
        else
            EXPECT_TRUE(read.isVoid());
    }
}

} // namespace
} // namespace jex
