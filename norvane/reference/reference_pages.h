#pragma once

// The class reference under docs/reference, written from the description document: one page
// a namespace, one section a class, and an index page.

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace norvane::reference {

// File name (without folder) to its Markdown text.
QMap<QString, QString> referencePages(const QJsonObject& document);

} // namespace norvane::reference
