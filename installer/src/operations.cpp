#include "operations.h"

#include "file_writes.h"

#include <merrow/interfaces.h>
#include <merrow/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>

namespace norvane::installer {

namespace {

// A program that the installation runs ends well within this; one that does not fails it.
constexpr int kProgramLimitMs = 120000;

const QString kUndo = QStringLiteral("UNDOEXECUTE");

QString run(const QString& program, const QStringList& arguments, const Log& log) {
    log(QStringLiteral("running \"%1\" with %2").arg(program, arguments.join(QLatin1Char(' '))));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(kProgramLimitMs))
        return QStringLiteral("\"%1\" could not be started").arg(program);
    if (!process.waitForFinished(kProgramLimitMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("\"%1\" did not end").arg(program);
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!output.isEmpty())
        log(output);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("\"%1\" ended with status %2").arg(program).arg(process.exitCode());
    return QString();
}

bool writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    return replaceFile(path, text.toUtf8());
}

QString quotedArgument(QString argument) {
    // A percent sign would start a field code.
    argument.replace(QLatin1Char('%'), QLatin1String("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A value of a desktop entry: its backslashes doubled, as the format's string escapes ask.
QString entryValue(QString text) { return text.replace(QLatin1Char('\\'), QLatin1String("\\\\")); }

QString desktopEntry(const QStringList& a) {
    // a: link, program, name, options (blank-separated), mime types (';'-separated), comment
    const QStringList options = a.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString field = a.value(4).isEmpty() || a.value(4).contains(QLatin1String("x-scheme-handler"))
                              ? QStringLiteral("%u")
                              : QStringLiteral("%f");
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + a.value(2) + QLatin1Char('\n');
    if (!a.value(5).isEmpty())
        text += QStringLiteral("Comment=") + a.value(5) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + entryValue(execLine(a.value(1), options, field)) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Development;\n");
    if (!a.value(4).isEmpty())
        text += QStringLiteral("MimeType=") + a.value(4) + QLatin1Char('\n');
    return text;
}

bool removeFile(const QString& path, const Log& log) {
    if (removeWritten(path))
        return true;
    log(QStringLiteral("*** could not remove ") + path);
    return false;
}

QString associationsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

QString mimePackagePath(const QStringList& a) {
    return a.value(0) + QStringLiteral("/packages/") + a.value(1) + QStringLiteral(".xml");
}

using Install = merrow::HRESULT (*)(bool, const char16_t*);

QString registerModule(const QString& library, bool install) {
    QLibrary module(library);
    const auto entry = reinterpret_cast<Install>(module.resolve("DllInstall"));
    if (!entry)
        return QStringLiteral("\"%1\" is not the event link module: %2").arg(library, module.errorString());
    if (entry(install, nullptr) == merrow::S_OK)
        return QString();
    // A registry it could not write is why, not the module.
    const QString unwritten = registry::unwrittenReason();
    return unwritten.isEmpty()
               ? QStringLiteral("\"%1\" refused its registration").arg(library)
               : QStringLiteral("\"%1\" is not registered: %2").arg(library, unwritten);
}

} // namespace

QString execLine(const QString& program, const QStringList& options, const QString& fieldCode) {
    QStringList parts{quotedArgument(program)};
    for (const QString& option : options)
        parts << quotedArgument(option);
    parts << QStringLiteral("--") << fieldCode;
    return parts.join(QLatin1Char(' '));
}

QString withoutHandler(const QString& associations, const QString& desktopEntry, const QStringList& types) {
    QStringList lines = associations.split(QLatin1Char('\n'));
    bool inLists = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inLists = line == QLatin1String("[Default Applications]") || line == QLatin1String("[Added Associations]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inLists || equals < 0 || !types.contains(line.left(equals).trimmed()))
            continue;
        QStringList entries = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!entries.removeAll(desktopEntry))
            continue;
        if (entries.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = line.left(equals + 1) + entries.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    // A list left without entries goes with its heading.
    for (int i = 0; i < lines.size(); ++i) {
        const QString heading = lines[i].trimmed();
        if (heading != QLatin1String("[Default Applications]") && heading != QLatin1String("[Added Associations]"))
            continue;
        int next = i + 1;
        while (next < lines.size() && lines[next].trimmed().isEmpty())
            ++next;
        if (next == lines.size() || lines[next].trimmed().startsWith(QLatin1Char('[')))
            lines.erase(lines.begin() + i, lines.begin() + next), --i;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList execArguments(const QString& value) {
    // The string escapes go first, then the quoting, then the doubled percent signs: the order
    // in which the desktop entry format has them applied when an entry is written.
    QString exec;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            exec += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': exec += QLatin1Char(' '); break;
        case 'n': exec += QLatin1Char('\n'); break;
        case 't': exec += QLatin1Char('\t'); break;
        case 'r': exec += QLatin1Char('\r'); break;
        default: exec += next; break; // "\\" and any other escape: the character itself
        }
    }
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c != QLatin1Char('"')) {
            argument += c;
            continue;
        }
        for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            argument += exec[i];
        }
    }
    if (inArgument)
        arguments << argument;
    for (QString& a : arguments)
        a.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}

QString programOfEntry(const QString& entryPath) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            return execArguments(line.mid(5)).value(0);
    }
    return QString();
}

QString entryRefusal(const QString& folder) {
    for (const QChar c : folder) {
        const ushort u = c.unicode();
        if (u == '%')
            // The desktop entry format writes it "%%", but GLib and KDE look the program up by
            // its Exec value before they read "%%" as "%": they never find it.
            return QStringLiteral("a percent sign, which a desktop entry must write \"%%\", and the desktop's "
                                  "launchers (GLib's, KDE's) look for the program by that spelling");
        if (u >= 0x20 && u != 0x7F)
            continue;
        const QString what = u == '\n' || u == '\r' ? QStringLiteral("a line break")
                             : u == '\t'            ? QStringLiteral("a tab")
                                                    : QStringLiteral("the control character U+%1")
                                                          .arg(QString::number(u, 16).toUpper(), 4, QLatin1Char('0'));
        return what + QStringLiteral(", which no value of a desktop entry can hold");
    }
    return QString();
}

void refreshDesktopEntries(const QString& folder, const Log& log) {
    const QDir entries(folder);
    if (entries.entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty()) {
        // Nothing left for the cache to list: it goes, and so does the folder when it is empty.
        removeFile(entries.filePath(QStringLiteral("mimeinfo.cache")), log);
        QDir().rmdir(folder);
        return;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (program.isEmpty()) {
        log(QStringLiteral("update-desktop-database is not installed: menus learn of the change when they look again"));
        return;
    }
    const QString error = run(program, {folder}, log);
    if (!error.isEmpty())
        log(QStringLiteral("*** ") + error);
}

QString perform(const RecordedOperation& operation, Manifest& manifest, const Log& log) {
    const QStringList& a = operation.arguments;
    const QString& name = operation.name;
    QString error;
    if (name == QLatin1String("Copy") && a.size() == 2) {
        QDir().mkpath(QFileInfo(a[1]).path());
        if (!copyFile(a[0], a[1]))
            return QStringLiteral("\"%1\" could not be copied to \"%2\"").arg(a[0], a[1]);
        record(operation, manifest);
        return QString();
    }
    if (name == QLatin1String("Delete") && a.size() == 1)
        return removeFile(a[0], log) ? QString() : QStringLiteral("\"%1\" could not be removed").arg(a[0]);
    if (name == QLatin1String("CreateShortcut") && a.size() >= 3) {
        if (!writeText(a[0], desktopEntry(a)))
            return QStringLiteral("\"%1\" could not be written").arg(a[0]);
    } else if (name == QLatin1String("MimePackage") && a.size() == 3) {
        if (!writeText(mimePackagePath(a), a[2]))
            return QStringLiteral("\"%1\" could not be written").arg(mimePackagePath(a));
        error = run(QStringLiteral("update-mime-database"), {a[0]}, log);
        if (!error.isEmpty())
            QFile::remove(mimePackagePath(a));
    } else if (name == QLatin1String("Execute") && !a.isEmpty()) {
        const int undoAt = a.indexOf(kUndo);
        const QStringList command = a.mid(0, undoAt);
        error = run(command.first(), command.mid(1), log);
    } else if (name == QLatin1String("DefaultHandler") && a.size() >= 2) {
        // xdg-mime writes the list in its own way: what a cut-off removal of an entry left beside
        // it goes first.
        clearBeside(associationsFile());
        error = run(QStringLiteral("xdg-mime"), QStringList{QStringLiteral("default")} + a, log);
    } else if (name == QLatin1String("RegisterModule") && a.size() == 1) {
        error = registerModule(a[0], true);
    } else {
        return QStringLiteral("unknown operation \"%1\" with %2 arguments").arg(name).arg(a.size());
    }
    if (error.isEmpty())
        record(operation, manifest);
    return error;
}

void record(const RecordedOperation& operation, Manifest& manifest) {
    if (operation.name == QLatin1String("Copy"))
        manifest.files << operation.arguments.value(1);
    else if (operation.name != QLatin1String("Delete"))
        manifest.operations.push_back(operation);
}

bool undo(const RecordedOperation& operation, const Log& log) {
    const QStringList& a = operation.arguments;
    const QString& name = operation.name;
    if (name == QLatin1String("CreateShortcut"))
        return removeFile(a.value(0), log);
    if (name == QLatin1String("MimePackage")) {
        if (!removeFile(mimePackagePath(a), log))
            return false;
        // Without another package the database holds only what the tool made from ours.
        QDir database(a.value(0));
        if (QDir(database.filePath(QStringLiteral("packages"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            return database.removeRecursively();
        const QString error = run(QStringLiteral("update-mime-database"), {a.value(0)}, log);
        if (!error.isEmpty())
            log(QStringLiteral("*** ") + error);
        return error.isEmpty();
    }
    if (name == QLatin1String("Execute")) {
        const int undoAt = a.indexOf(kUndo);
        if (undoAt < 0 || undoAt + 1 >= a.size())
            return true;
        const QString error = run(a[undoAt + 1], a.mid(undoAt + 2), log);
        if (!error.isEmpty())
            log(QStringLiteral("*** ") + error);
        return error.isEmpty();
    }
    if (name == QLatin1String("DefaultHandler")) {
        QFile file(associationsFile());
        if (!file.open(QIODevice::ReadOnly))
            return clearBeside(file.fileName());
        const QString before = QString::fromUtf8(file.readAll());
        file.close();
        const QString after = withoutHandler(before, a.value(0), a.mid(1));
        // A list that held nothing but these entries goes, as before they were written.
        if (after.trimmed().isEmpty())
            return removeFile(file.fileName(), log);
        return after == before ? clearBeside(file.fileName()) : writeText(file.fileName(), after);
    }
    if (name == QLatin1String("RegisterModule")) {
        const QString error = registerModule(a.value(0), false);
        if (!error.isEmpty())
            log(QStringLiteral("*** ") + error);
        return error.isEmpty();
    }
    return true;
}

} // namespace norvane::installer
