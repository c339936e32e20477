// The class reference's examples as a reader pastes them: every script of docs/reference, run by
// the launcher with every class library beside it (a window actor, drawn off screen), prints
// the lines of the output block that follows it, ends by itself with 0 and logs no warning or
// error. An example that reaches a web server names http://127.0.0.1:8080; the test puts the
// address of Python's own HTTP server in its place, serving a folder that holds hello.txt.

#include "console_run.h"
#include "example_run.h"
#include "support/python_http_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

const QString kPages = QStringLiteral(SOURCE_FOLDER "/docs/reference");
const QString kDocument = QStringLiteral(SOURCE_FOLDER "/lib/jexrt/resources/designer/descriptions.json");
// The address that the examples give their web server.
const QString kExampleServer = QStringLiteral("http://127.0.0.1:8080");
// What that server's hello.txt holds.
const QByteArray kHello = "Hello from the server\n";

struct FoundExample : PageExample {
    QString page;
};

std::vector<FoundExample> referenceExamples() {
    std::vector<FoundExample> all;
    for (const QString& page : QDir(kPages).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        for (PageExample& example : pageExamples(kPages + QLatin1Char('/') + page))
            all.push_back({std::move(example), page});
    }
    return all;
}

// How many classes of the description document have an example.
int describedExamples() {
    QFile file(kDocument);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QJsonObject classes = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classes")).toObject();
    int count = 0;
    for (auto c = classes.begin(); c != classes.end(); ++c) {
        if (c.value().toObject().value(QStringLiteral("declaration")).toObject().contains(QStringLiteral("example")))
            ++count;
    }
    return count;
}

TEST(ReferenceExamples, EveryExamplePrintsWhatItsPageShows) {
    const std::vector<FoundExample> all = referenceExamples();
    // Each example of the texts is on its class's page; fewer means the pages were not read.
    ASSERT_GT(all.size(), 0u);
    ASSERT_EQ(int(all.size()), describedExamples());

    QTemporaryDir served;
    ASSERT_TRUE(served.isValid());
    QFile hello(served.filePath(QStringLiteral("hello.txt")));
    ASSERT_TRUE(hello.open(QIODevice::WriteOnly) && hello.write(kHello) == kHello.size());
    hello.close();
    const jex::test::PythonHttpServer server(served.path());
    ASSERT_NE(server.port(), 0);

    LauncherWorld world;
    ASSERT_TRUE(world.make());
    for (const FoundExample& example : all) {
        const std::string where = "the example of " + example.heading.toStdString() + " at line " +
                                  std::to_string(example.line) + " of docs/reference/" + example.page.toStdString();
        SCOPED_TRACE(where);
        QString text = example.script;
        text.replace(kExampleServer, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        const QString script = world.writeFile(
            QStringLiteral("%1_%2.jex").arg(QString(example.page).remove(QStringLiteral(".md"))).arg(example.line),
            text.toUtf8());
        ASSERT_FALSE(script.isEmpty());
        // Beside the build's class libraries, which the launcher opens from its own folder.
        const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {script});
        expectRunAsShown(run, example);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
