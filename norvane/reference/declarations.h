#pragma once

// What the class libraries declare, as the runtime's declaration dump (dumpSpecs) writes it,
// turned into one JSON object per class (keyed by the qualified class name) for the
// description document and the reference pages.

#include <QJsonObject>
#include <QString>

#include <map>

namespace jex {
class ClassSpec;
}

namespace norvane::reference {

// Reads the full form of the dump at `path`; each class's object holds its base, its kind,
// its API versions, and its own and its ancestors' members. `error` says why on failure (an
// empty result).
QJsonObject readDeclarations(const QString& path, QString& error);

// Adds what a class declares beside the dump's elements, from its ClassSpec: its mixins,
// whether the designer places it, and the class library (the key of `specs`) it comes from.
void addLibraryFacts(QJsonObject& classes, const std::multimap<QString, const jex::ClassSpec*>& specs);

} // namespace norvane::reference
