// Dates against Python's datetime with zoneinfo, on generated cases from a fixed seed: in 38
// zones (daylight saving of every kind, offsets of 30 and 45 minutes, zones whose offset
// changed, a day skipped), with the runtime under that zone, local fields from 1900 to 2100
// and around the zone's changes of offset, and instants. Each case compares the instant the
// fields name, the fields, weekday, offset and texts that instant shows, and the dates a day
// count and an hour count later.

#include "core_script_support.h"
#include "python_sweep.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace jex::test {
namespace {

const char* const kZones[] = {
    "America/New_York",   "America/Chicago",      "America/Denver",      "America/Los_Angeles",
    "America/Anchorage",  "Pacific/Honolulu",     "America/St_Johns",    "America/Sao_Paulo",
    "America/Argentina/Buenos_Aires", "America/Caracas", "America/Havana", "Europe/London",
    "Europe/Dublin",      "Europe/Berlin",        "Europe/Paris",        "Europe/Moscow",
    "Europe/Istanbul",    "Africa/Cairo",         "Africa/Casablanca",   "Asia/Tehran",
    "Asia/Kabul",         "Asia/Kolkata",         "Asia/Kathmandu",      "Asia/Yangon",
    "Asia/Shanghai",      "Asia/Tokyo",           "Asia/Pyongyang",      "Australia/Adelaide",
    "Australia/Eucla",    "Australia/Lord_Howe",  "Australia/Sydney",    "Pacific/Auckland",
    "Pacific/Chatham",    "Pacific/Apia",         "Pacific/Kiritimati",  "Pacific/Marquesas",
    "Antarctica/Troll",   "UTC",
};

// One case: local fields (month from 1), or an instant in milliseconds; then the day and hour
// counts added.
struct DateCase {
    bool fields;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t instant = 0;
    int days = 0;
    int hours = 0;
};

void fieldsOf(std::int64_t utcFieldsMsecs, DateCase& c) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcFieldsMsecs, Qt::UTC);
    c.fields = true;
    c.year = at.date().year();
    c.month = at.date().month();
    c.day = at.date().day();
    c.hour = at.time().hour();
    c.minute = at.time().minute();
    c.second = at.time().second();
}

std::vector<DateCase> casesOf(const char* zone, std::mt19937_64& random) {
    std::vector<DateCase> cases;
    const auto counts = [&](DateCase& c) {
        c.days = sweep::between(random, -800, 800);
        c.hours = sweep::between(random, -30, 30);
    };
    const std::int64_t first = QDateTime(QDate(1900, 1, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const std::int64_t last = QDateTime(QDate(2099, 12, 30), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < sweep::caseCount(5); ++i) {
        DateCase c;
        c.fields = true;
        c.year = sweep::between(random, 1900, 2099);
        c.month = sweep::between(random, 1, 12);
        c.day = sweep::between(random, 1, QDate(c.year, c.month, 1).daysInMonth());
        c.hour = sweep::between(random, 0, 23);
        c.minute = sweep::between(random, 0, 59);
        c.second = sweep::between(random, 0, 59);
        counts(c);
        cases.push_back(c);
        DateCase at;
        at.fields = false;
        at.instant = std::uniform_int_distribution<std::int64_t>(first, last)(random);
        counts(at);
        cases.push_back(at);
    }
    // Around the zone's changes of offset: the fields just before, at and after one in either
    // offset (which gives times the zone repeats or skips), and the instants themselves.
    const QTimeZone tz(zone);
    const QTimeZone::OffsetDataList changes =
        tz.transitions(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC));
    if (changes.size() < 2)
        return cases;
    const int deltas[] = {-61, -60, -59, -31, -30, -1, 0, 1, 29, 30, 59, 60, 61};
    for (int i = 0; i < sweep::caseCount(6); ++i) {
        const int index = sweep::between(random, 1, changes.size() - 1);
        const std::int64_t change = changes[index].atUtc.toMSecsSinceEpoch();
        const int offset = sweep::between(random, 0, 1) ? changes[index].offsetFromUtc : changes[index - 1].offsetFromUtc;
        DateCase c;
        fieldsOf(change + std::int64_t{offset} * 1000 + std::int64_t{sweep::oneOf(random, deltas)} * 60000, c);
        counts(c);
        cases.push_back(c);
        DateCase at;
        at.fields = false;
        at.instant = change + sweep::between(random, -1, 1);
        counts(at);
        cases.push_back(at);
    }
    return cases;
}

QString caseText(const DateCase& c) {
    return c.fields ? QStringLiteral("%1-%2-%3 %4:%5:%6")
                          .arg(c.year)
                          .arg(c.month)
                          .arg(c.day)
                          .arg(c.hour)
                          .arg(c.minute)
                          .arg(c.second)
                    : QStringLiteral("instant %1").arg(c.instant);
}

// The script: each case's answer as one text of fields separated by "|".
std::string scriptOf(const std::vector<DateCase>& cases) {
    std::string script =
        "function shown(t, days, hours) { var b = new Date(t); var e = new Date(t); e.addDays(days);\n"
        "  var f = new Date(t); f.addHours(hours);\n"
        "  return str(t) + \"|\" + str(b.getFullYear()) + \"|\" + str(b.getMonth()) + \"|\" + str(b.getDate()) + \"|\" +\n"
        "    str(b.getHours()) + \"|\" + str(b.getMinutes()) + \"|\" + str(b.getSeconds()) + \"|\" + str(b.getDay()) + \"|\" +\n"
        "    str(b.getTimezoneOffset()) + \"|\" + b.toString(\"YYYY/MM/DD HH24:MI:SS\") + \"|\" + b.toString(\"TZ\") + \"|\" +\n"
        "    b.toInternetString() + \"|\" + str(e.getTime()) + \"|\" + str(f.getTime()); }\n";
    for (const DateCase& c : cases) {
        const std::string made = c.fields ? "new Date(" + std::to_string(c.year) + ", " + std::to_string(c.month - 1) + ", " +
                                                std::to_string(c.day) + ", " + std::to_string(c.hour) + ", " +
                                                std::to_string(c.minute) + ", " + std::to_string(c.second) + ").getTime()"
                                          : std::to_string(c.instant);
        script += "try { out.report(shown(" + made + ", " + std::to_string(c.days) + ", " + std::to_string(c.hours) +
                  ")); } catch (x) { out.report(\"error \" + x.message); }\n";
    }
    return script;
}

const char* const kPython = R"(
import sys, json, datetime, zoneinfo, email.utils
utc = datetime.timezone.utc
epoch = datetime.datetime(1970, 1, 1, tzinfo=utc)
ms = datetime.timedelta(milliseconds=1)
def at(t, z): return (epoch + datetime.timedelta(milliseconds=t)).astimezone(z)
def shown(t, z, days, hours):
    b = at(t, z)
    e = (b + datetime.timedelta(days=days)) - epoch
    f = t + hours * 3600000
    off = b.utcoffset().total_seconds()
    return '|'.join(str(v) for v in [t, b.year, b.month - 1, b.day, b.hour, b.minute, b.second, b.isoweekday() % 7,
        int(-off / 60), b.strftime('%Y/%m/%d %H:%M:%S'), b.strftime('%z'), email.utils.format_datetime(b), e // ms, f])
out = {}
for zone, cases in json.load(sys.stdin).items():
    z = zoneinfo.ZoneInfo(zone)
    answers = []
    for c in cases:
        if c['fields']:
            d = datetime.datetime(c['year'], c['month'], c['day'], c['hour'], c['minute'], c['second'], tzinfo=z)
            t = (d - epoch) // ms
        else:
            t = c['instant']
        answers.append(shown(t, z, c['days'], c['hours']))
    out[zone] = answers
print(json.dumps(out))
)";

// The reference lists it: an offset from UTC that holds seconds (the local mean time of a
// zone before it took a standard time) is written in hours and minutes by the zone token and
// the internet form, where Python's %z also writes its seconds.
const char* listedDifference(const std::string& ours, const std::string& theirs) {
    const QStringList a = QString::fromStdString(ours).split(QLatin1Char('|'));
    const QStringList b = QString::fromStdString(theirs).split(QLatin1Char('|'));
    if (a.size() != 14 || b.size() != 14 || b[10].size() != 7)
        return nullptr;
    for (int i = 0; i < 14; ++i)
        if (i != 10 && i != 11 && a[i] != b[i])
            return nullptr;
    return "offsets with seconds written in hours and minutes";
}

class DateSweep : public CoreScript {};

TEST_F(DateSweep, FieldsOffsetsAndTextsAreThoseOfPythonsZoneinfo) {
    std::mt19937_64 random = sweep::generator(1);
    QJsonObject input;
    std::vector<std::vector<DateCase>> cases;
    for (const char* zone : kZones) {
        cases.push_back(casesOf(zone, random));
        QJsonArray list;
        for (const DateCase& c : cases.back())
            list.append(QJsonObject{{QStringLiteral("fields"), c.fields}, {QStringLiteral("year"), c.year},
                                    {QStringLiteral("month"), c.month}, {QStringLiteral("day"), c.day},
                                    {QStringLiteral("hour"), c.hour}, {QStringLiteral("minute"), c.minute},
                                    {QStringLiteral("second"), c.second}, {QStringLiteral("instant"), double(c.instant)},
                                    {QStringLiteral("days"), c.days}, {QStringLiteral("hours"), c.hours}});
        input.insert(QLatin1String(zone), list);
    }
    const QJsonObject python = sweep::python(QString::fromUtf8(kPython), QJsonDocument(input).toJson()).object();
    ASSERT_EQ(python.size(), static_cast<int>(std::size(kZones)));
    sweep::Differences differences("Date");
    for (std::size_t z = 0; z < std::size(kZones); ++z) {
        setenv("TZ", kZones[z], 1);
        tzset();
        lines.clear();
        values.clear();
        run(scriptOf(cases[z]));
        const QJsonArray theirs = python.value(QLatin1String(kZones[z])).toArray();
        ASSERT_EQ(values.size(), cases[z].size()) << kZones[z] << ::testing::PrintToString(lines);
        for (std::size_t i = 0; i < cases[z].size(); ++i) {
            differences.countCase();
            const std::string ours = values[i][0].toQString().toStdString();
            const std::string expected = theirs[static_cast<int>(i)].toString().toStdString();
            differences.compare(std::string(kZones[z]) + " " + caseText(cases[z][i]).toStdString(), ours, expected,
                                listedDifference(ours, expected));
        }
    }
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace jex::test
