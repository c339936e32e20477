// The reference's writer on a small set of declarations: what an event row says its object
// carries, a class's example on its section and in a form the example test reads back, and the
// texts it refuses.

#include "page_examples.h"

#include "../reference/description_document.h"
#include "../reference/reference_pages.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

using norvane::reference::describe;
using norvane::reference::referencePages;

QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Two classes as the declarations give them: Event itself and a timer that declares three events.
QJsonObject declarations() {
    return json(R"({
      "JEX::Common::Core::Event": {"base": "", "kind": "indirect", "since": 1, "library": "jex_core",
                                   "properties": [{"name": "from", "since": 1, "type": "Object", "access": "read-only"}]},
      "Demo::Ticker": {"base": "", "kind": "class", "since": 1, "library": "jex_demo",
                       "properties": [{"name": "interval", "since": 1, "type": "int", "access": "read and write"}],
                       "events": [{"name": "Tick", "since": 1, "model": "post"},
                                  {"name": "Stopped", "since": 1, "model": "send"},
                                  {"name": "Later", "since": 2}]}
    })");
}

// Every text the two classes need, the ticker's members replaced by those of `ticker`.
QJsonObject texts(const char* ticker) {
    QJsonObject all{{QStringLiteral("JEX::Common::Core::Event"),
                     json(R"({"description": "What a handler gets.", "properties": {"from": "The sender."}})")}};
    QJsonObject demo = json(R"({
        "description": "Ticks.",
        "properties": {"interval": "Milliseconds between ticks."},
        "events": {"Tick": {"description": "Comes each interval.", "carries": {}},
                   "Stopped": {"description": "Comes once at the end.", "carries": {}},
                   "Later": {"description": "Comes later.", "carries": {}}}
    })");
    const QJsonObject given = json(ticker);
    for (auto t = given.begin(); t != given.end(); ++t)
        demo.insert(t.key(), t.value());
    all.insert(QStringLiteral("Demo::Ticker"), demo);
    return all;
}

QString eventRow(const QString& page, const QString& event) {
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("| `%1` |").arg(event)))
            return line;
    }
    return QString();
}

TEST(ReferenceWriter, AnEventRowSaysWhatItsObjectCarriesOrThatItCarriesNothingMore) {
    QStringList problems;
    const QJsonObject document = describe(declarations(), texts(R"({
        "description": "Ticks.",
        "events": {"Tick": {"description": "Comes each interval.", "carries": {"count": "int: the ticks so far, from 1"}},
                   "Stopped": {"description": "Comes once at the end.", "carries": {}},
                   "Later": "A text alone."}
    })"), problems);
    // The text that does not say is refused; the pages are still written from what there is.
    EXPECT_EQ(problems, QStringList{QStringLiteral(
                            "jex_demo: Demo::Ticker: event Later does not say what its event object carries")});
    const QString page = referencePages(document).value(QStringLiteral("Demo.md"));
    EXPECT_EQ(eventRow(page, QStringLiteral("Tick")).toStdString(),
              "| `Tick` | `OnTick` | posted | 1 | `count`: int: the ticks so far, from 1 | Comes each interval. |");
    EXPECT_EQ(eventRow(page, QStringLiteral("Stopped")).toStdString(),
              "| `Stopped` | `OnStopped` | sent | 1 | nothing beyond [Event](JEX-Common-Core.md#event) | Comes once at the "
              "end. |");
    // A text that does not say leaves the cell empty.
    EXPECT_EQ(eventRow(page, QStringLiteral("Later")).toStdString(), "| `Later` | `OnLater` |  | 2 |  | A text alone. |");

    // The IDE's help says the same.
    const QJsonObject events =
        document.value(QStringLiteral("classes")).toObject().value(QStringLiteral("Demo::Ticker")).toObject().value(
            QStringLiteral("events")).toObject();
    EXPECT_EQ(events.value(QStringLiteral("Stopped")).toString().toStdString(),
              "event Stopped (sent, since 1; handler OnStopped)\nThe event carries nothing beyond Event\nComes once at the end.");
    EXPECT_EQ(events.value(QStringLiteral("Tick")).toString().toStdString(),
              "event Tick (posted, since 1; handler OnTick)\nThe event carries: count\nComes each interval.");
    EXPECT_EQ(events.value(QStringLiteral("Later")).toString().toStdString(),
              "event Later (since 2; handler OnLater)\nA text alone.");
}

TEST(ReferenceWriter, AClassExampleIsOnItsSectionAsAScriptAndWhatItPrints) {
    QStringList problems;
    const QJsonObject document = describe(declarations(), texts(R"({
        "description": "Ticks.",
        "example": {"script": ["var t = new Demo::Ticker();", "", "print(t.interval);", "_quit();"],
                    "output": ["0", "done"]}
    })"), problems);
    ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const QString page = referencePages(document).value(QStringLiteral("Demo.md"));
    EXPECT_TRUE(page.contains(QStringLiteral("### Example\n\n```jex\nvar t = new Demo::Ticker();\n\nprint(t.interval);\n"
                                             "_quit();\n```\n\n```output\n0\ndone\n```\n")))
        << page.toStdString();
    // Before the members' tables, after the class's facts.
    EXPECT_LT(page.indexOf(QStringLiteral("- Made with `new`")), page.indexOf(QStringLiteral("### Example")));
    EXPECT_LT(page.indexOf(QStringLiteral("### Example")), page.indexOf(QStringLiteral("### Properties\n\n| Property")));

    // The example test reads the same script and lines back from the page.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("Demo.md")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    const std::vector<PageExample> found = pageExamples(file.fileName());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].heading.toStdString(), "Ticker");
    EXPECT_EQ(found[0].script.toStdString(), "var t = new Demo::Ticker();\n\nprint(t.interval);\n_quit();\n");
    EXPECT_EQ(found[0].output, (QStringList{QStringLiteral("0"), QStringLiteral("done")}));
    // An example that prints nothing has an empty output block.
    problems.clear();
    const QJsonObject silent =
        describe(declarations(), texts(R"({"description": "Ticks.", "example": {"script": ["_quit();"], "output": []}})"),
                 problems);
    ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(referencePages(silent).value(QStringLiteral("Demo.md")).contains(
        QStringLiteral("```jex\n_quit();\n```\n\n```output\n```\n")));
}

TEST(ReferenceWriter, AnExampleOfAnotherFormIsRefused) {
    const char* const cases[] = {
        R"({"description": "Ticks.", "example": "print(1);"})",
        R"({"description": "Ticks.", "example": {"script": "print(1);", "output": ["1"]}})",
        R"({"description": "Ticks.", "example": {"script": [], "output": []}})",
        R"({"description": "Ticks.", "example": {"script": ["print(1);"]}})",
        R"({"description": "Ticks.", "example": {"script": ["print(1);"], "output": [1]}})",
        R"({"description": "Ticks.", "example": {"script": ["print(1);"], "output": ["1"], "title": "x"}})",
    };
    for (const char* ticker : cases) {
        QStringList problems;
        describe(declarations(), texts(ticker), problems);
        EXPECT_EQ(problems, QStringList{QStringLiteral(
                                "Demo::Ticker: the example is not a \"script\" and an \"output\", each a list of lines")})
            << ticker;
    }
}

TEST(ReferenceWriter, EveryMemberRowWithoutItsTextIsRefusedByLibraryClassAndMember) {
    QJsonObject declared = declarations();
    QJsonObject ticker = declared.value(QStringLiteral("Demo::Ticker")).toObject();
    ticker.insert(QStringLiteral("methods"), QJsonDocument::fromJson(R"x([
        {"name": "start", "since": 1, "signatures": ["void start()"]},
        {"name": "start", "since": 2, "signatures": ["void start(int delay)"]},
        {"name": "<init>", "since": 1, "signatures": ["void <init>()"]},
        {"name": "__getProperty", "since": 1, "signatures": ["__getProperty()"]}])x").array());
    ticker.insert(QStringLiteral("operators"), QJsonDocument::fromJson(R"x([{"name": ">>", "since": 1, "signatures": [">>(ref)"]}])x").array());
    ticker.insert(QStringLiteral("enums"), QJsonDocument::fromJson(R"([{"name": "Mode", "since": 1, "type": "enum",
        "constants": [{"name": "MODE_FAST", "value": "1", "since": 1}, {"name": "MODE_SLOW", "value": "2", "since": 1}]}])").array());
    declared.insert(QStringLiteral("Demo::Ticker"), ticker);

    QStringList problems;
    describe(declared, texts(R"({
        "properties": {},
        "methods": {},
        "constants": {"MODE_SLOW": "Slowly."},
        "events": {"Tick": {"description": "Comes each interval.", "carries": {}},
                   "Stopped": {"carries": {}},
                   "Later": {"description": "Comes later."}}
    })"), problems);
    // A method of two versions is one name to describe; the runtime's own members are no rows.
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(),
              "jex_demo: Demo::Ticker: property interval has no text\n"
              "jex_demo: Demo::Ticker: method start has no text\n"
              "jex_demo: Demo::Ticker: operator >> has no text\n"
              "jex_demo: Demo::Ticker: event Stopped has no text\n"
              "jex_demo: Demo::Ticker: event Later does not say what its event object carries\n"
              "jex_demo: Demo::Ticker: constant MODE_FAST has no text");
}

} // namespace
