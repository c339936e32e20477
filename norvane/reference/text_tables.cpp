#include "text_tables.h"

#include "page_text.h"

#include <QJsonArray>

namespace norvane::reference {

void describeTables(const QString& name, const QJsonObject& texts, QJsonObject& declaration, QStringList& problems) {
    const QJsonArray tables = texts.value(QStringLiteral("tables")).toArray();
    if (tables.isEmpty())
        return;
    for (const QJsonValue& v : tables) {
        const QJsonObject table = v.toObject();
        const QString title = table.value(QStringLiteral("title")).toString();
        const int width = table.value(QStringLiteral("columns")).toArray().size();
        if (title.isEmpty() || width == 0) {
            problems << name + QStringLiteral(": a table needs a title and its columns");
            continue;
        }
        for (const QJsonValue& row : table.value(QStringLiteral("rows")).toArray()) {
            if (row.toArray().size() != width)
                problems << QStringLiteral("%1: a row of the table \"%2\" does not have %3 cells").arg(name, title).arg(width);
        }
    }
    declaration.insert(QStringLiteral("tables"), tables);
}

QString tablesSection(const QJsonObject& declaration) {
    QString out;
    for (const QJsonValue& v : declaration.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject table = v.toObject();
        out += QStringLiteral("### ") + table.value(QStringLiteral("title")).toString() + QStringLiteral("\n\n");
        const QString text = table.value(QStringLiteral("text")).toString();
        if (!text.isEmpty())
            out += text + QStringLiteral("\n\n");
        QStringList headings;
        for (const QJsonValue& c : table.value(QStringLiteral("columns")).toArray())
            headings << cell(c.toString());
        out += QStringLiteral("| ") + headings.join(QStringLiteral(" | ")) + QStringLiteral(" |\n|") +
               QStringLiteral("---|").repeated(headings.size()) + QLatin1Char('\n');
        for (const QJsonValue& row : table.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue& c : row.toArray())
                cells << cell(c.toString());
            out += QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace norvane::reference
