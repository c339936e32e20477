#pragma once

// The description document that the IDE's help and the reference pages read: the declarations
// of every class with the checked-in texts merged in, in the form the designer's
// addDescriptions takes ("language", then "classes" with each class's "description",
// "properties", "methods" with their "signatures", "events" and "enums"), each class with its
// whole declaration under "declaration" besides.

#include <QJsonObject>
#include <QStringList>

namespace norvane::reference {

// `texts` holds one member a class (its qualified name) with "description", and optionally
// "properties", "methods", "constants" (name to text) and "events" (name to a text, or to an
// object with "description" and "carries": what the event object holds beyond Event, name to
// text, empty when nothing), "example" ("script" and "output", each a list of lines),
// "differences" (how a class of the previous generation differs from the current class of its
// name, differences.h) and "tables" (text_tables.h). A text for a class or member that is not
// declared, a class without its description, a member row of the pages without its text, an
// event that does not say what its object carries and an example of another form go to
// `problems`.
QJsonObject describe(const QJsonObject& declarations, const QJsonObject& texts, QStringList& problems);

} // namespace norvane::reference
