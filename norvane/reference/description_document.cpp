#include "description_document.h"
#include "shown_members.h"

#include "differences.h"
#include "text_tables.h"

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

QString staticMark(const QJsonObject& d) {
    return d.value(QStringLiteral("static")).toBool() ? QStringLiteral("static, ") : QString();
}

QString withText(const QString& declaration, const QString& text) {
    return text.isEmpty() ? declaration : declaration + QLatin1Char('\n') + text;
}

QString nameOf(const QJsonObject& d) {
    return d.value(QStringLiteral("name")).toString();
}

QStringList namesOf(const QJsonArray& members) {
    QStringList names;
    for (const QJsonValue& m : members)
        names << nameOf(m.toObject());
    return names;
}

// The help's line of what an event object holds beyond Event's own members.
QString carriedLine(const QJsonObject& carries) {
    return carries.isEmpty() ? QStringLiteral("The event carries nothing beyond Event")
                             : QStringLiteral("The event carries: ") + carries.keys().join(QStringLiteral(", "));
}

// A class's example: the lines of a whole script and the lines it prints, each a list of
// texts; anything else goes to `problems` and gives nothing.
QJsonObject exampleOf(const QString& cls, const QJsonValue& given, QStringList& problems) {
    if (given.isUndefined())
        return {};
    const QJsonObject example = given.toObject();
    const auto lines = [&example](const char* key) {
        const QJsonValue list = example.value(QLatin1String(key));
        if (!list.isArray())
            return false;
        for (const QJsonValue& line : list.toArray()) {
            if (!line.isString())
                return false;
        }
        return true;
    };
    if (!lines("script") || example.value(QStringLiteral("script")).toArray().isEmpty() || !lines("output") ||
        example.size() != 2) {
        problems << cls + QStringLiteral(": the example is not a \"script\" and an \"output\", each a list of lines");
        return {};
    }
    return example;
}

// One class at a time: its declaration gets the texts, and the help of its members is made.
class ClassDescriber {
public:
    ClassDescriber(const QString& name, const QJsonObject& texts, QStringList& problems)
        : mName(name), mTexts(texts), mProblems(problems) {}

    // The texts of one kind of member, checked against the declared names.
    QJsonObject textsOf(const char* kind, const QStringList& declared) const {
        const QJsonObject texts = mTexts.value(QLatin1String(kind)).toObject();
        for (auto t = texts.begin(); t != texts.end(); ++t) {
            if (!declared.contains(t.key()))
                mProblems << QStringLiteral("%1: no %2 %3 is declared").arg(mName, QLatin1String(kind), t.key());
        }
        return texts;
    }

    QJsonObject properties(QJsonArray& declared) const {
        const QJsonObject texts = textsOf("properties", namesOf(declared));
        QJsonObject help;
        for (QJsonValueRef p : declared) {
            QJsonObject d = p.toObject();
            const QString text = texts.value(nameOf(d)).toString();
            d.insert(QStringLiteral("text"), text);
            const QString line = QStringLiteral("%1 %2 (%3%4; %5)")
                                     .arg(d.value(QStringLiteral("type")).toString(), nameOf(d), staticMark(d),
                                          d.value(QStringLiteral("access")).toString(), versions(d));
            help.insert(nameOf(d), withText(line, text));
            p = d;
        }
        return help;
    }

    // Methods and operators (methods named by their operator) answer to their names alike;
    // each signature has its own entry too.
    void methods(QJsonArray& declared, const char* kind, QJsonObject& help) const {
        const QJsonObject texts = textsOf(kind, namesOf(declared));
        for (QJsonValueRef m : declared) {
            QJsonObject d = m.toObject();
            const QString member = nameOf(d);
            const QString text = texts.value(member).toString();
            d.insert(QStringLiteral("text"), text);
            QJsonObject entry = help.value(member).toObject();
            QJsonObject signatures = entry.value(QStringLiteral("signatures")).toObject();
            QStringList lines;
            if (!entry.value(QStringLiteral("description")).toString().isEmpty())
                lines << entry.value(QStringLiteral("description")).toString();
            for (const QJsonValue& s : d.value(QStringLiteral("signatures")).toArray()) {
                const QString line = QStringLiteral("%1 (%2%3)").arg(s.toString(), staticMark(d), versions(d));
                signatures.insert(QString::number(signatures.size() + 1), line);
                lines << line;
            }
            if (!text.isEmpty() && !lines.contains(text))
                lines << text;
            entry.insert(QStringLiteral("description"), lines.join(QLatin1Char('\n')));
            entry.insert(QStringLiteral("signatures"), signatures);
            help.insert(member, entry);
            m = d;
        }
    }

    // An event's text is a string, or an object with "description" and "carries".
    QJsonObject events(QJsonArray& declared) const {
        const QJsonObject texts = textsOf("events", namesOf(declared));
        QJsonObject help;
        for (QJsonValueRef e : declared) {
            QJsonObject d = e.toObject();
            const QString member = nameOf(d);
            const QJsonValue given = texts.value(member);
            const QString text = given.isObject() ? given.toObject().value(QStringLiteral("description")).toString()
                                                  : given.toString();
            d.insert(QStringLiteral("text"), text);
            const bool saysWhatItCarries = given.toObject().contains(QStringLiteral("carries"));
            const QJsonObject carries = given.toObject().value(QStringLiteral("carries")).toObject();
            if (saysWhatItCarries)
                d.insert(QStringLiteral("carries"), carries);
            const QString model = d.value(QStringLiteral("model")).toString();
            QString line = QStringLiteral("event %1 (%2%3; handler On%1)")
                               .arg(member,
                                    model == QLatin1String("post")   ? QStringLiteral("posted, ")
                                    : model == QLatin1String("send") ? QStringLiteral("sent, ")
                                                                     : QString(),
                                    versions(d));
            if (saysWhatItCarries)
                line += QLatin1Char('\n') + carriedLine(carries);
            help.insert(member, withText(line, text));
            e = d;
        }
        return help;
    }

    // The constants' texts are given by constant name, whichever enum declares them.
    QJsonObject enums(QJsonArray& declared) const {
        QStringList constantNames;
        for (const QJsonValue& n : declared)
            constantNames << namesOf(n.toObject().value(QStringLiteral("constants")).toArray());
        const QJsonObject texts = textsOf("constants", constantNames);
        QJsonObject help;
        for (QJsonValueRef n : declared) {
            QJsonObject d = n.toObject();
            QJsonArray constants = d.value(QStringLiteral("constants")).toArray();
            QJsonObject constantHelp;
            for (QJsonValueRef k : constants) {
                QJsonObject kd = k.toObject();
                const QString text = texts.value(nameOf(kd)).toString();
                kd.insert(QStringLiteral("text"), text);
                const QString line = QStringLiteral("%1.%2 = %3 (enum %4; %5)")
                                         .arg(mName.section(QStringLiteral("::"), -1), nameOf(kd),
                                              kd.value(QStringLiteral("value")).toString(), nameOf(d), versions(kd));
                constantHelp.insert(nameOf(kd), withText(line, text));
                k = kd;
            }
            d.insert(QStringLiteral("constants"), constants);
            help.insert(nameOf(d), QJsonObject{{QStringLiteral("constants"), constantHelp}});
            n = d;
        }
        return help;
    }

    QJsonObject describe(QJsonObject declaration) const {
        const QString description = mTexts.value(QStringLiteral("description")).toString();
        if (description.isEmpty())
            mProblems << mName + QStringLiteral(": the class has no description");
        declaration.insert(QStringLiteral("text"), description);
        describeDifferences(mName, mTexts, declaration, mProblems);
        describeTables(mName, mTexts, declaration, mProblems);
        const QJsonObject example = exampleOf(mName, mTexts.value(QStringLiteral("example")), mProblems);
        if (!example.isEmpty())
            declaration.insert(QStringLiteral("example"), example);
        QJsonObject cls{{QStringLiteral("description"), description}};
        // Each kind of member: its declarations with their texts, and its help entries.
        const auto each = [&declaration](const char* kind, const auto& describeKind) {
            QJsonArray members = declaration.value(QLatin1String(kind)).toArray();
            const QJsonObject help = describeKind(members);
            declaration.insert(QLatin1String(kind), members);
            return help;
        };
        cls.insert(QStringLiteral("properties"), each("properties", [this](QJsonArray& m) { return properties(m); }));
        QJsonObject methodHelp;
        for (const char* kind : {"methods", "operators"})
            each(kind, [&](QJsonArray& m) {
                methods(m, kind, methodHelp);
                return QJsonObject();
            });
        cls.insert(QStringLiteral("methods"), methodHelp);
        cls.insert(QStringLiteral("events"), each("events", [this](QJsonArray& m) { return events(m); }));
        cls.insert(QStringLiteral("enums"), each("enums", [this](QJsonArray& m) { return enums(m); }));
        requireMemberTexts(declaration);
        cls.insert(QStringLiteral("declaration"), declaration);
        return cls;
    }

    // Every member row the pages show needs its text, and every event what its object carries;
    // each one missing goes to the problems, named by library, class and member.
    void requireMemberTexts(const QJsonObject& declaration) const {
        const QString where = declaration.value(QStringLiteral("library")).toString() + QStringLiteral(": ") + mName +
                              QStringLiteral(": ");
        const auto textOf = [](const QJsonValue& member) { return member.toObject().value(QStringLiteral("text")).toString(); };
        const struct {
            const char* kind;
            const char* what;
        } rows[] = {{"properties", "property"}, {"methods", "method"}, {"operators", "operator"}};
        for (const auto& row : rows) {
            QStringList reported;
            for (const QJsonValue& m : declaration.value(QLatin1String(row.kind)).toArray()) {
                const QString member = nameOf(m.toObject());
                if (!isInternalMember(member) && textOf(m).isEmpty() && !reported.contains(member)) {
                    reported << member;
                    mProblems << where + QLatin1String(row.what) + QLatin1Char(' ') + member + QStringLiteral(" has no text");
                }
            }
        }
        for (const QJsonValue& e : declaration.value(QStringLiteral("events")).toArray()) {
            const QString member = nameOf(e.toObject());
            if (textOf(e).isEmpty())
                mProblems << where + QStringLiteral("event ") + member + QStringLiteral(" has no text");
            if (!e.toObject().contains(QStringLiteral("carries")))
                mProblems << where + QStringLiteral("event ") + member +
                                 QStringLiteral(" does not say what its event object carries");
        }
        for (const QJsonValue& n : declaration.value(QStringLiteral("enums")).toArray()) {
            for (const QJsonValue& k : n.toObject().value(QStringLiteral("constants")).toArray()) {
                if (textOf(k).isEmpty())
                    mProblems << where + QStringLiteral("constant ") + nameOf(k.toObject()) + QStringLiteral(" has no text");
            }
        }
    }

private:
    const QString mName;
    const QJsonObject mTexts;
    QStringList& mProblems;
};

} // namespace

QJsonObject describe(const QJsonObject& declarations, const QJsonObject& texts, QStringList& problems) {
    for (auto t = texts.begin(); t != texts.end(); ++t) {
        if (!declarations.contains(t.key()))
            problems << t.key() + QStringLiteral(": no such class is declared");
    }
    QJsonObject classes;
    for (auto c = declarations.begin(); c != declarations.end(); ++c) {
        const ClassDescriber describer(c.key(), texts.value(c.key()).toObject(), problems);
        classes.insert(c.key(), describer.describe(c.value().toObject()));
    }
    // The designer's editors read the store's Japanese entry; these texts are what it offers.
    return QJsonObject{{QStringLiteral("language"), QStringLiteral("ja")}, {QStringLiteral("classes"), classes}};
}

} // namespace norvane::reference
