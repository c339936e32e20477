#pragma once

// How a class of the previous generation (a JEX::Compatible class) differs from the current
// class of the same name: the members it has that the current one lacks, the ones it declares
// anew in its own form (names ignore case, so its member takes the current one's place), and,
// for a class that does not extend the current one, what the current one has beyond it. The
// members come from the declarations, compared when the page is written; what behaves
// differently is the class text's "differences".

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace norvane::reference {

// Names in each JEX::Compatible class's declaration the current class of its name as
// "current": the one it extends, else the only one there is; none when there are several.
void markCurrentClasses(QJsonObject& declarations);

// Puts the class text's "differences" into the declaration as "differences": every class with
// a current one needs it, no other class may have it (`problems` says so).
void describeDifferences(const QString& name, const QJsonObject& texts, QJsonObject& declaration,
                         QStringList& problems);

// What the member table of a class's differences lists: each member's name, "kind",
// "class" (that declares it) and "change" ("added", "again" or "missing"), and the class's
// "relation" to the current one ("extends", "mixin" for a mixin that comes on top of it,
// "replaces" otherwise). Empty for a class without a current one.
QJsonObject compareWithCurrent(const QJsonObject& declarations, const QString& name);

// The section of the class's page; empty for a class without a current one. `link` writes a
// class's name as a link to its section.
QString differencesSection(const QJsonObject& declarations, const QString& name,
                           const std::function<QString(const QString&)>& link);

} // namespace norvane::reference
