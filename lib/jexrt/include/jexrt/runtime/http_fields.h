#pragma once

// The field lines of an HTTP/1.1 head, as the runtime's client reads an answer and the IDE's
// web server reads a request: look-ups by name, the items of a list value, and what may stand
// in a line at all.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace jex::http_fields {

// Name and value, in the order they came; names as sent.
using Fields = QList<QPair<QByteArray, QByteArray>>;

// The values of every field of that name (ASCII case ignored), joined by ", "; null when none.
QByteArray value(const Fields& fields, const char* name);
bool has(const Fields& fields, const char* name);

// The items of a comma-separated value, without their blanks; empty items dropped.
QList<QByteArray> items(const QByteArray& value);
// Whether one of those items is `item` (ASCII case ignored).
bool hasItem(const QByteArray& value, const char* item);

// A token, as a field's name or a method is: letters, digits and !#$%&'*+-.^_`|~, at least one.
bool isToken(const QByteArray& text);
// Whether the text may stand as a field's value: no control byte but the tab, no DEL; a line
// end in it would start a field, or a message, of its own.
bool isValue(const QByteArray& text);

// The bytes as a failure quotes those that caused it, in single quotes: printable ASCII as it
// is, every other byte escaped ("\x0d"), no more than the first 40, then "...".
QString quoted(const QByteArray& bytes);

} // namespace jex::http_fields
