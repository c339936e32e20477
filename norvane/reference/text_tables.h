#pragma once

// Sections of a class's own that carry a table, written in the class's text as "tables": the
// characters of a format or a mask, say. Each is {"title", "text", "columns": [headings],
// "rows": [[cells]]}; the page shows them after the class's summary.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace norvane::reference {

// Copies the class text's tables into the declaration as "tables"; a table without a title or
// columns, or a row that is not as wide as its columns, goes to `problems`.
void describeTables(const QString& name, const QJsonObject& texts, QJsonObject& declaration, QStringList& problems);

// The class's table sections; empty when it has none.
QString tablesSection(const QJsonObject& declaration);

} // namespace norvane::reference
