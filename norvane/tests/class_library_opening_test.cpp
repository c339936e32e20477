// A whole install (the launcher with every class library, its parts and class indexes beside
// it): a window script opens only the class libraries whose classes it names, at their first
// use; what it observes of the classes is the same as in an install without indexes, where
// every library is opened at boot; an index that does not fit its library is not used.

#include "console_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QStringList kLibraries = {QStringLiteral("jex_core"),     QStringLiteral("jex_ui"),
                                QStringLiteral("jex_ui_spread"), QStringLiteral("jex_ui_extra"),
                                QStringLiteral("jex_ide"),       QStringLiteral("jex_windows"),
                                QStringLiteral("jex_compat")};

class ClassLibraryOpening : public ::testing::Test {
protected:
    // The launcher and the build's class libraries with their parts; their indexes too when asked.
    void install(bool withIndexes) {
        ASSERT_TRUE(mWorld->make());
        const QDir built = QFileInfo(QStringLiteral(NORVANE_EXECUTABLE)).dir();
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), mWorld->path(QStringLiteral("bin/norvane"))));
        QStringList patterns = {QStringLiteral("libjex_*.so")};
        if (withIndexes)
            patterns << QStringLiteral("libjex_*.classes");
        for (const QString& name : built.entryList(patterns, QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(name), mWorld->path(QStringLiteral("bin/") + name)));
        if (withIndexes) {
            for (const QString& library : kLibraries)
                ASSERT_TRUE(QFile::exists(index(library))) << library.toStdString();
        }
    }
    QString index(const QString& library) const {
        return mWorld->path(QStringLiteral("bin/lib") + library + QStringLiteral(".classes"));
    }

    // The run of a window script of that source, which must end normally with exit code 0.
    Outcome run(const QByteArray& source) {
        const QString script = mWorld->writeFile(QStringLiteral("start.jex"), source);
        EXPECT_FALSE(script.isEmpty());
        const Outcome outcome = runLauncher(*mWorld, mWorld->path(QStringLiteral("bin/norvane")),
                                            {QStringLiteral("-logLevel"), QStringLiteral("d"), script});
        EXPECT_TRUE(outcome.finished && !outcome.crashed) << outcome.output.toStdString();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
        return outcome;
    }

    // The class libraries the run opened; with `atBoot`, only those opened before its actor's boot ended.
    static QSet<QString> opened(const Outcome& outcome, bool atBoot = false) {
        QString log = outcome.output;
        if (atBoot)
            log = log.left(log.indexOf(QStringLiteral("ActorContext : bootup finished")));
        static const QRegularExpression line(QStringLiteral("loading module: (\\w+)"));
        QSet<QString> names;
        for (auto it = line.globalMatch(log); it.hasNext();)
            names.insert(it.next().captured(1));
        return names;
    }

    // A world of its own for the next install.
    void reset() { mWorld = std::make_unique<LauncherWorld>(); }

    std::unique_ptr<LauncherWorld> mWorld = std::make_unique<LauncherWorld>();
};

TEST_F(ClassLibraryOpening, AScriptOpensOnlyTheLibrariesOfTheClassesItNames) {
    struct Case {
        const char* script;
        QStringList beyondCoreAndUi;
        QStringList printed;
    };
    const Case cases[] = {
        {"_quit();\n", {}, {}},
        {"print(\"spread \", _getClassSpec(\"JEX::Common::Spread::SpreadStyle\") != null);\n_quit();\n",
         {QStringLiteral("jex_ui_spread")}, {QStringLiteral("spread true")}},
        {"print(\"windows \", _getClassSpec(\"EventSender\") != null);\n_quit();\n", {QStringLiteral("jex_windows")},
         {QStringLiteral("windows true")}},
        {"var f = new Form();\nprint(\"form \", f != null);\n_quit();\n", {}, {QStringLiteral("form true")}},
    };
    install(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome outcome = run(c.script);
        QSet<QString> expected = {QStringLiteral("jex_core"), QStringLiteral("jex_ui")};
        for (const QString& name : c.beyondCoreAndUi)
            expected.insert(name);
        EXPECT_EQ(opened(outcome), expected) << outcome.output.toStdString();
        EXPECT_EQ(printedLines(outcome.output), c.printed) << outcome.output.toStdString();
    }
}

TEST_F(ClassLibraryOpening, WhatAScriptSeesOfTheClassesIsTheSameWithoutIndexes) {
    // Names by using-declarations, a class's declaration, and the whole list.
    const QByteArray script =
        "var s = _getClassSpec(\"EventSender\");\n"
        "print(\"sender \", s[\"super\"][0].class_name.value, \" \", s[\"static_method\"].length);\n"
        "print(\"style \", _getClassSpec(\"SpreadStyle\") != null, \" \", _getClassSpec(\"DesignerObject\") == null);\n"
        "var all = _enumClasses();\n"
        "for (var i in all) print(\"class \", all[i].value);\n"
        "_quit();\n";
    install(true);
    const Outcome indexed = run(script);
    // The list in name order: an enumeration's order is its table's.
    QStringList seen = printedLines(indexed.output);
    std::sort(seen.begin(), seen.end());
    ASSERT_GT(seen.size(), 100) << indexed.output.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("class JEX::Option::Windows::EventSender")));
    EXPECT_EQ(seen.filter(QRegularExpression(QStringLiteral("^sender \\S+ \\d+$"))).size(), 1)
        << indexed.output.toStdString();
    EXPECT_LT(opened(indexed, true).size(), kLibraries.size()) << indexed.output.toStdString();

    reset();
    install(false);
    const Outcome boot = run(script);
    EXPECT_EQ(opened(boot, true), QSet<QString>(kLibraries.begin(), kLibraries.end())) << boot.output.toStdString();
    QStringList seenAtBoot = printedLines(boot.output);
    std::sort(seenAtBoot.begin(), seenAtBoot.end());
    EXPECT_EQ(seenAtBoot, seen);
}

// What a library registers besides classes in every window actor (the compatibility library's
// dollar and unqualified constants, its namespace object with the colour and font tables) is
// there when a script names it first, opened at that use, as in an install without indexes.
// $TRUE and $FALSE, which the runtime has as booleans before, are the library's integers too.
TEST_F(ClassLibraryOpening, WhatAScriptSeesOfALibrarysExtrasIsTheSameWithoutIndexes) {
    const QByteArray script = "print(\"booleans \", $TRUE, \" \", $FALSE);\n"
                              "print(\"constants \", $HTTP_NOT_FOUND);\n"
                              "print(\"unqualified \", Clicked);\n"
                              "print(\"tables \", JEX::Compatible::V51::Global.colorTable.length, \" \",\n"
                              "      JEX::Compatible::V51::Global.fontTable.length);\n"
                              "_quit();\n";
    const QStringList expected = {QStringLiteral("booleans 1 0"), QStringLiteral("constants 404"),
                                  QStringLiteral("unqualified 22"),
                                  QStringLiteral("tables 116 8")};
    static const QRegularExpression warning(QStringLiteral("^\\S+ W "), QRegularExpression::MultilineOption);
    install(true);
    const Outcome indexed = run(script);
    EXPECT_EQ(printedLines(indexed.output), expected) << indexed.output.toStdString();
    EXPECT_FALSE(opened(indexed, true).contains(QStringLiteral("jex_compat"))) << indexed.output.toStdString();
    EXPECT_FALSE(indexed.output.contains(warning)) << indexed.output.toStdString();

    reset();
    install(false);
    const Outcome boot = run(script);
    EXPECT_EQ(printedLines(boot.output), expected) << boot.output.toStdString();
}

TEST_F(ClassLibraryOpening, AnIndexThatDoesNotFitItsLibraryIsNotUsed) {
    struct Case {
        const char* what;
        QByteArray (*change)(const QByteArray&);
        const char* reason;
    };
    const Case cases[] = {
        {"another build's",
         [](const QByteArray& text) {
             QByteArray changed = text;
             changed.replace("\nbuild ", "\nbuild 00");
             return changed;
         },
         "written for another build of the library"},
        {"a damaged one", [](const QByteArray& text) { return text.left(text.size() / 2); }, ""},
        {"none", nullptr, "no index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        install(true);
        QFile file(index(QStringLiteral("jex_windows")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(file.remove());
        if (c.change) {
            ASSERT_FALSE(mWorld->writeFile(QStringLiteral("bin/libjex_windows.classes"), c.change(text)).isEmpty());
        }

        const Outcome outcome = run("print(\"windows \", _getClassSpec(\"EventSender\") != null);\n_quit();\n");
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("class index of 'jex_windows' not used (") +
                                            QLatin1String(c.reason)))
            << outcome.output.toStdString();
        // Opened at boot as without an index; the others still wait.
        EXPECT_EQ(opened(outcome, true), QSet<QString>({QStringLiteral("jex_core"), QStringLiteral("jex_ui"),
                                                        QStringLiteral("jex_windows")}))
            << outcome.output.toStdString();
        EXPECT_EQ(printedLines(outcome.output), QStringList({QStringLiteral("windows true")}));
    }
}

} // namespace
