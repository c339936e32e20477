#include "description_document.h"

#include <QJsonArray>

namespace norvane::reference {
namespace {

// "since 1", "deprecated since 5", "hidden", platforms: what the help line says of a version.
QString versions(const QJsonObject& d) {
    QStringList parts;
    if (d.value(QStringLiteral("hidden")).toBool())
        parts << QStringLiteral("hidden");
    else
        parts << QStringLiteral("since %1").arg(d.value(QStringLiteral("since")).toInt());
    if (d.contains(QStringLiteral("deprecated")))
        parts << QStringLiteral("deprecated since %1").arg(d.value(QStringLiteral("deprecated")).toInt());
    if (d.contains(QStringLiteral("platforms")))
        parts << QStringLiteral("only on ") + d.value(QStringLiteral("platforms")).toString();
    return parts.join(QStringLiteral(", "));
}

QString withText(const QString& declaration, const QString& text) {
    return text.isEmpty() ? declaration : declaration + QLatin1Char('\n') + text;
}

// The texts of one kind of member, checked against the declared names.
QJsonObject textsOf(const QJsonObject& classTexts, const char* kind, const QStringList& declared, const QString& cls,
                    QStringList& problems) {
    const QJsonObject texts = classTexts.value(QLatin1String(kind)).toObject();
    for (auto t = texts.begin(); t != texts.end(); ++t) {
        if (!declared.contains(t.key()))
            problems << QStringLiteral("%1: no %2 %3 is declared").arg(cls, QLatin1String(kind), t.key());
    }
    return texts;
}

QStringList namesOf(const QJsonArray& members) {
    QStringList names;
    for (const QJsonValue& m : members)
        names << m.toObject().value(QStringLiteral("name")).toString();
    return names;
}

QStringList constantNames(const QJsonArray& enums) {
    QStringList names;
    for (const QJsonValue& n : enums)
        names << namesOf(n.toObject().value(QStringLiteral("constants")).toArray());
    return names;
}

} // namespace

QJsonObject describe(const QJsonObject& declarations, const QJsonObject& texts, QStringList& problems) {
    for (auto t = texts.begin(); t != texts.end(); ++t) {
        if (!declarations.contains(t.key()))
            problems << t.key() + QStringLiteral(": no such class is declared");
    }
    QJsonObject classes;
    for (auto c = declarations.begin(); c != declarations.end(); ++c) {
        const QString& name = c.key();
        QJsonObject declaration = c.value().toObject();
        const QJsonObject classTexts = texts.value(name).toObject();
        const QString description = classTexts.value(QStringLiteral("description")).toString();
        if (description.isEmpty())
            problems << name + QStringLiteral(": the class has no description");
        declaration.insert(QStringLiteral("text"), description);
        QJsonObject cls{{QStringLiteral("description"), description}};

        QJsonArray properties = declaration.value(QStringLiteral("properties")).toArray();
        const QJsonObject propertyTexts = textsOf(classTexts, "properties", namesOf(properties), name, problems);
        QJsonObject propertyHelp;
        for (QJsonValueRef p : properties) {
            QJsonObject d = p.toObject();
            const QString member = d.value(QStringLiteral("name")).toString();
            const QString text = propertyTexts.value(member).toString();
            d.insert(QStringLiteral("text"), text);
            const QString line = QStringLiteral("%1 %2 (%3%4; %5)")
                                     .arg(d.value(QStringLiteral("type")).toString(), member,
                                          d.value(QStringLiteral("static")).toBool() ? QStringLiteral("static, ")
                                                                                     : QString(),
                                          d.value(QStringLiteral("access")).toString(), versions(d));
            propertyHelp.insert(member, withText(line, text));
            p = d;
        }
        declaration.insert(QStringLiteral("properties"), properties);
        cls.insert(QStringLiteral("properties"), propertyHelp);

        // Operators are methods named by their operator; both answer to the method's name.
        QJsonObject methodHelp;
        for (const char* group : {"methods", "operators"}) {
            QJsonArray methods = declaration.value(QLatin1String(group)).toArray();
            const QJsonObject methodTexts = textsOf(classTexts, group, namesOf(methods), name, problems);
            for (QJsonValueRef m : methods) {
                QJsonObject d = m.toObject();
                const QString member = d.value(QStringLiteral("name")).toString();
                const QString text = methodTexts.value(member).toString();
                d.insert(QStringLiteral("text"), text);
                QJsonObject help = methodHelp.value(member).toObject();
                QJsonObject signatures = help.value(QStringLiteral("signatures")).toObject();
                QStringList lines;
                if (!help.value(QStringLiteral("description")).toString().isEmpty())
                    lines << help.value(QStringLiteral("description")).toString();
                for (const QJsonValue& s : d.value(QStringLiteral("signatures")).toArray()) {
                    const QString line = QStringLiteral("%1 (%2%3)")
                                             .arg(s.toString(),
                                                  d.value(QStringLiteral("static")).toBool() ? QStringLiteral("static, ")
                                                                                             : QString(),
                                                  versions(d));
                    signatures.insert(QString::number(signatures.size() + 1), line);
                    lines << line;
                }
                if (!text.isEmpty() && !lines.contains(text))
                    lines << text;
                help.insert(QStringLiteral("description"), lines.join(QLatin1Char('\n')));
                help.insert(QStringLiteral("signatures"), signatures);
                methodHelp.insert(member, help);
                m = d;
            }
            declaration.insert(QLatin1String(group), methods);
        }
        cls.insert(QStringLiteral("methods"), methodHelp);

        QJsonArray events = declaration.value(QStringLiteral("events")).toArray();
        const QJsonObject eventTexts = textsOf(classTexts, "events", namesOf(events), name, problems);
        QJsonObject eventHelp;
        for (QJsonValueRef e : events) {
            QJsonObject d = e.toObject();
            const QString member = d.value(QStringLiteral("name")).toString();
            const QJsonValue given = eventTexts.value(member);
            const QString text = given.isObject() ? given.toObject().value(QStringLiteral("description")).toString()
                                                  : given.toString();
            const QJsonObject carries = given.toObject().value(QStringLiteral("carries")).toObject();
            d.insert(QStringLiteral("text"), text);
            if (!carries.isEmpty())
                d.insert(QStringLiteral("carries"), carries);
            const QString model = d.value(QStringLiteral("model")).toString();
            QString line = QStringLiteral("event %1 (%2%3; handler on%1)")
                               .arg(member,
                                    model == QLatin1String("post")   ? QStringLiteral("posted, ")
                                    : model == QLatin1String("send") ? QStringLiteral("sent, ")
                                                                     : QString(),
                                    versions(d));
            if (!carries.isEmpty())
                line += QStringLiteral("\nThe event carries: ") + carries.keys().join(QStringLiteral(", "));
            eventHelp.insert(member, withText(line, text));
            e = d;
        }
        declaration.insert(QStringLiteral("events"), events);
        cls.insert(QStringLiteral("events"), eventHelp);

        QJsonArray enums = declaration.value(QStringLiteral("enums")).toArray();
        const QJsonObject constantTexts = textsOf(classTexts, "constants", constantNames(enums), name, problems);
        QJsonObject enumHelp;
        for (QJsonValueRef n : enums) {
            QJsonObject d = n.toObject();
            const QString enumName = d.value(QStringLiteral("name")).toString();
            QJsonArray constants = d.value(QStringLiteral("constants")).toArray();
            QJsonObject constantHelp;
            for (QJsonValueRef k : constants) {
                QJsonObject kd = k.toObject();
                const QString member = kd.value(QStringLiteral("name")).toString();
                const QString text = constantTexts.value(member).toString();
                kd.insert(QStringLiteral("text"), text);
                const QString line = QStringLiteral("%1.%2 = %3 (enum %4; %5)")
                                         .arg(name.section(QStringLiteral("::"), -1), member,
                                              kd.value(QStringLiteral("value")).toString(), enumName, versions(kd));
                constantHelp.insert(member, withText(line, text));
                k = kd;
            }
            d.insert(QStringLiteral("constants"), constants);
            enumHelp.insert(enumName, QJsonObject{{QStringLiteral("constants"), constantHelp}});
            n = d;
        }
        declaration.insert(QStringLiteral("enums"), enums);
        cls.insert(QStringLiteral("enums"), enumHelp);

        cls.insert(QStringLiteral("declaration"), declaration);
        classes.insert(name, cls);
    }
    // The designer's editors read the store's Japanese entry; these texts are what it offers.
    return QJsonObject{{QStringLiteral("language"), QStringLiteral("ja")}, {QStringLiteral("classes"), classes}};
}

} // namespace norvane::reference
