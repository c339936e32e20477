#pragma once

// A copy of the launcher in a private world with every class library and the compatibility
// archive beside it, so that "--compatNorvaneV" runs an application as a user's installation
// would.

#include "console_run.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <iterator>

// The lines of a text file of expected output, without empty ones; none when it cannot be read.
inline QStringList expectedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether the class libraries' indexes lie beside them, as an installation has them.
enum class ClassIndexes { With, Without };

// The copied launcher's path; empty when a file could not be copied.
inline QString compatProgram(const LauncherWorld& world, ClassIndexes indexes = ClassIndexes::With) {
    const QString program = world.path(QStringLiteral("bin/norvane"));
    if (!QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program))
        return QString();
    // The class libraries first; the others are their parts and the control they drive.
    const char* const libraries[] = {"jex_core", "jex_ui", "jex_ui_spread", "jex_ui_extra", "jex_compat",
                                     "jex_ui_extra_print", "jex_ui_extra_web", "jex_compat_print", "jex_compat_web",
                                     "spr64du80"};
    constexpr int kClassLibraries = 5;
    for (int i = 0; i < int(std::size(libraries)); ++i) {
        QStringList files = {QStringLiteral("lib%1.so").arg(QLatin1String(libraries[i]))};
        if (indexes == ClassIndexes::With && i < kClassLibraries)
            files << QStringLiteral("lib%1.classes").arg(QLatin1String(libraries[i]));
        for (const QString& file : files)
            if (!QFile::copy(QStringLiteral(LIBRARY_FOLDER "/") + file, world.path(QStringLiteral("bin/")) + file))
                return QString();
    }
    if (!QFile::copy(QStringLiteral(COMPAT_ARCHIVE), world.path(QStringLiteral("bin/jex_compat.vesk"))))
        return QString();
    return program;
}
