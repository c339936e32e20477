#pragma once

// The keyboard layout of the test's X display, as a person picks one (setxkbmap): xdotool's
// keys then come as that layout's keys.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace jex::test {

inline bool hasSetxkbmap() { return !QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty(); }

// Sets the layout (such as "ru", "il", "ara" or "us"); false when setxkbmap failed or took longer
// than ten seconds.
inline bool keyboardLayout(const QString& layout) {
    QProcess tool;
    tool.start(QStringLiteral("setxkbmap"), {layout});
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Words of scripts past Latin-1 as a person types them on the script's layout.
struct LayoutWords {
    const char* name;
    const char* layout;            // the layout the person types on
    std::vector<const char*> keys; // the keys' symbols on that layout
    const char* typed;             // what they write
};

inline void PrintTo(const LayoutWords& c, std::ostream* out) { *out << c.name; }

inline const LayoutWords kLayoutWords[] = {
    {"Cyrillic",
     "ru",
     {"Cyrillic_pe", "Cyrillic_er", "Cyrillic_i", "Cyrillic_ve", "Cyrillic_ie", "Cyrillic_te", "space", "Cyrillic_em",
      "Cyrillic_i", "Cyrillic_er"},
     "привет мир"},
    {"Hebrew", "il", {"hebrew_shin", "hebrew_lamed", "hebrew_waw", "hebrew_finalmem"}, "שלום"},
    {"Arabic", "ara", {"Arabic_meem", "Arabic_ra", "Arabic_hah", "Arabic_beh", "Arabic_alef"}, "مرحبا"},
};

// The arguments of xdotool that type the keys, 30 ms apart.
inline QStringList typedKeys(const std::vector<const char*>& names) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    for (const char* name : names)
        arguments << QString::fromLatin1(name);
    return arguments;
}

} // namespace jex::test
