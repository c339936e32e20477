// The class reference (docs/reference) and the description document that the IDE's help reads
// are written by norvane_reference from what the class libraries declare: the checked-in ones
// must be what it writes now, so that a member added to a class shows in both; and every class
// that a script can enumerate has its entry and its section.

#include "console_run.h"
#include "printed_lines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

const QString kDocument = QStringLiteral(SOURCE_FOLDER "/lib/jexrt/resources/designer/descriptions.json");
const QString kPages = QStringLiteral(SOURCE_FOLDER "/docs/reference");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The class's section of its namespace's page, from its heading to the next class's; empty when
// the page has none.
QString sectionOf(const QString& name) {
    const int cut = name.lastIndexOf(QStringLiteral("::"));
    const QString page = (cut < 0 ? QStringLiteral("global") : name.left(cut).replace(QStringLiteral("::"), QStringLiteral("-"))) +
                         QStringLiteral(".md");
    const QString text = QString::fromUtf8(readAll(kPages + QLatin1Char('/') + page));
    const int at = text.indexOf(QStringLiteral("## %1\n\n`%2`").arg(name.mid(cut < 0 ? 0 : cut + 2), name));
    if (at < 0)
        return QString();
    const int next = text.indexOf(QStringLiteral("\n## "), at);
    return text.mid(at, next < 0 ? -1 : next - at);
}

TEST(Reference, TheCheckedInDocumentAndPagesAreWhatTheLibrariesDeclare) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(REFERENCE_PROGRAM),
                  {QStringLiteral(TEXTS_FOLDER), out.filePath(QStringLiteral("descriptions.json")),
                   out.filePath(QStringLiteral("reference"))});
    ASSERT_TRUE(program.waitForFinished(kRunLimitMs));
    ASSERT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

    const char* regenerate = "; `cmake --build build --target reference` writes them anew";
    EXPECT_TRUE(readAll(out.filePath(QStringLiteral("descriptions.json"))) == readAll(kDocument))
        << kDocument.toStdString() << " differs" << regenerate;
    const QStringList written = QDir(out.filePath(QStringLiteral("reference"))).entryList({QStringLiteral("*.md")});
    EXPECT_EQ(QDir(kPages).entryList({QStringLiteral("*.md")}), written) << regenerate;
    for (const QString& page : written) {
        EXPECT_TRUE(readAll(out.filePath(QStringLiteral("reference/") + page)) == readAll(kPages + QLatin1Char('/') + page))
            << "docs/reference/" << page.toStdString() << " differs" << regenerate;
    }
}

// Every member's signatures, with whether the member is hidden, below a part of the document.
void collectSignatures(const QJsonValue& value, const QString& where, std::vector<std::pair<QString, QString>>& shown) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectSignatures(item, where, shown);
        return;
    }
    const QJsonObject object = value.toObject();
    const bool hidden = object.value(QStringLiteral("hidden")).toBool();
    for (const QJsonValue& signature : object.value(QStringLiteral("signatures")).toArray()) {
        if (!hidden)
            shown.emplace_back(where, signature.toString());
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() != QLatin1String("signatures"))
            collectSignatures(it.value(), where, shown);
    }
}

// A member that the reference shows tells its parameters by name: the runtime's numbered names
// for parameters declared by count alone ("__param1__", "__params__") say nothing to a reader.
TEST(Reference, NoShownMemberHasANumberedParameterName) {
    const QJsonObject classes =
        QJsonDocument::fromJson(readAll(kDocument)).object().value(QStringLiteral("classes")).toObject();
    ASSERT_GT(classes.size(), 100);
    std::vector<std::pair<QString, QString>> shown;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        collectSignatures(it.value().toObject().value(QStringLiteral("declaration")), it.key(), shown);
    ASSERT_GT(shown.size(), 1000u);
    for (const auto& [cls, signature] : shown)
        EXPECT_FALSE(signature.contains(QLatin1String("__param"))) << cls.toStdString() << ": " << signature.toStdString();
}

TEST(Reference, EveryClassAScriptEnumeratesIsDescribedAndHasItsSection) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString script = world.writeFile(
        QStringLiteral("classes.jex"),
        "var all = _enumClasses();\nfor (var i = 0; i < all.length; i++)\n    print(\"class \" + all[i]);\n_quit();\n");
    // Beside the build's class libraries, which the launcher opens from its own folder.
    const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QStringList classes;
    for (const QString& line : printedLines(run.output)) {
        if (line.startsWith(QLatin1String("class ")))
            classes << line.mid(6);
    }
    ASSERT_GT(classes.size(), 100) << run.output.toStdString();
    EXPECT_TRUE(classes.contains(QStringLiteral("JEX::Common::UI::ListBox"))) << run.output.toStdString();

    const QJsonObject described =
        QJsonDocument::fromJson(readAll(kDocument)).object().value(QStringLiteral("classes")).toObject();
    for (const QString& name : classes) {
        const QJsonObject entry = described.value(name).toObject();
        EXPECT_FALSE(entry.value(QStringLiteral("description")).toString().isEmpty()) << name.toStdString();
        EXPECT_FALSE(sectionOf(name).isEmpty()) << name.toStdString() << " has no section in docs/reference";
    }
}

// The previous generation's applications meet the class libraries' classes and the script
// classes that the compatibility archive declares (the standard controls among them): each has
// its entry and its section, and each with a current class of its name says how it differs.
TEST(Reference, EveryClassOfACompatibilityWindowIsDescribedAndSaysHowItDiffers) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    // A compatibility actor declares no using-function: the functions are named in full.
    const QString script = world.writeFile(
        QStringLiteral("classes.jex"),
        "var all = JEX::Common::Core::Functions._enumClasses();\n"
        "for (var i = 0; i < all.length; i++)\n"
        "    JEX::Common::Core::Functions.print(all[i]);\n"
        "JEX::Common::Core::Functions._quit();\n");
    const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {QStringLiteral("-compatNorvaneV"), script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList classes = printedLines(run.output);
    for (const char* name : {"JEX::Compatible::V51::Standard::Button", "JEX::Compatible::V51::Standard::ListBox",
                             "JEX::Compatible::V51::Extension3::TabFrame", "JEX::Compatible::V51::Extension4::ImageLabel",
                             "JEX::Compatible::V51::Extension5::SSpreadBase"})
        EXPECT_TRUE(classes.contains(QLatin1String(name))) << name << "\n" << run.output.toStdString();

    const QJsonObject described =
        QJsonDocument::fromJson(readAll(kDocument)).object().value(QStringLiteral("classes")).toObject();
    for (const QString& name : classes) {
        const QJsonObject entry = described.value(name).toObject();
        EXPECT_FALSE(entry.value(QStringLiteral("description")).toString().isEmpty()) << name.toStdString();
        const QString section = sectionOf(name);
        EXPECT_FALSE(section.isEmpty()) << name.toStdString() << " has no section in docs/reference";
        const QString current =
            entry.value(QStringLiteral("declaration")).toObject().value(QStringLiteral("current")).toString();
        if (!current.isEmpty()) {
            EXPECT_TRUE(section.contains(QStringLiteral("### Differences from the current ") +
                                         current.section(QStringLiteral("::"), -1)))
                << name.toStdString();
        }
    }
    // The standard controls come from the archive, not from a class library.
    EXPECT_EQ(described.value(QStringLiteral("JEX::Compatible::V51::Standard::Button"))
                  .toObject()
                  .value(QStringLiteral("declaration"))
                  .toObject()
                  .value(QStringLiteral("archiveFile"))
                  .toString(),
              QStringLiteral("standard_controls.jex"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
