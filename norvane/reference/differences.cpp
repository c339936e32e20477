#include "differences.h"

#include "page_text.h"

#include <QJsonArray>

#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace norvane::reference {
namespace {

const QString kCompatible = QStringLiteral("JEX::Compatible::");

QString simpleName(const QString& cls) {
    return cls.section(QStringLiteral("::"), -1);
}

// The kinds of member compared, as the declarations group them and as the page names them.
const std::pair<const char*, const char*> kKinds[] = {
    {"properties", "property"}, {"methods", "method"}, {"events", "event"}, {"enums", "enum"}};

struct Member {
    QString name;
    QString kind;
    QString from; // the class that declares it
};

// Members by kind (in the order of kKinds) and by name as scripts look them up (letter case
// ignored), the first declaration of a name winning, as the nearest declaration does in a lookup.
using Members = std::map<std::pair<int, QString>, Member>;

class Comparer {
public:
    explicit Comparer(const QJsonObject& classes) : mClasses(classes) {}

    QJsonObject declaration(const QString& cls) const { return mClasses.value(cls).toObject(); }

    // The class and its bases, nearest first, as far as they are declared.
    QStringList chain(QString cls) const {
        QStringList names;
        while (mClasses.contains(cls) && !names.contains(cls)) {
            names << cls;
            cls = declaration(cls).value(QStringLiteral("base")).toString();
        }
        return names;
    }

    // The class's own members, then those of its mixins (and theirs).
    void addOwn(const QString& cls, Members& into, std::set<QString>& seen) const {
        if (!seen.insert(cls).second)
            return;
        const QJsonObject d = declaration(cls);
        for (int k = 0; k < static_cast<int>(std::size(kKinds)); ++k) {
            for (const QJsonValue& v : d.value(QLatin1String(kKinds[k].first)).toArray()) {
                const QString name = v.toObject().value(QStringLiteral("name")).toString();
                if (!isInternal(name))
                    into.emplace(std::make_pair(k, name.toLower()), Member{name, QLatin1String(kKinds[k].second), cls});
            }
        }
        for (const QJsonValue& mixin : d.value(QStringLiteral("mixins")).toArray()) {
            for (const QString& from : chain(mixin.toString()))
                addOwn(from, into, seen);
        }
    }

    // What the classes of the chain declare before it reaches one of `stops`.
    Members declaredBefore(const QStringList& classes, const QStringList& stops) const {
        Members members;
        std::set<QString> seen;
        for (const QString& cls : classes) {
            if (stops.contains(cls))
                break;
            addOwn(cls, members, seen);
        }
        return members;
    }

    Members all(const QString& cls) const { return declaredBefore(chain(cls), {}); }

    QJsonObject compare(const QString& cls, const QString& current) const {
        const QStringList ours = chain(cls);
        const QStringList theirs = chain(current);
        const bool extends = ours.contains(current);
        // A mixin comes on top of the current class, whose members it does not take away.
        const bool mixin = declaration(cls).value(QStringLiteral("kind")).toString() == QLatin1String("mixin");
        QJsonArray rows;
        const auto add = [&rows](const Member& m, const char* change) {
            rows.append(QJsonObject{{QStringLiteral("name"), m.name},
                                    {QStringLiteral("kind"), m.kind},
                                    {QStringLiteral("class"), m.from},
                                    {QStringLiteral("change"), QLatin1String(change)}});
        };
        const Members currentMembers = all(current);
        for (const auto& [key, m] : declaredBefore(ours, theirs))
            add(m, currentMembers.count(key) ? "again" : "added");
        if (!extends && !mixin) {
            const Members ourMembers = all(cls);
            for (const auto& [key, m] : declaredBefore(theirs, ours)) {
                if (!ourMembers.count(key))
                    add(m, "missing");
            }
        }
        return QJsonObject{{QStringLiteral("relation"), extends  ? QStringLiteral("extends")
                                                        : mixin ? QStringLiteral("mixin")
                                                                : QStringLiteral("replaces")},
                           {QStringLiteral("members"), rows}};
    }

private:
    const QJsonObject& mClasses;
};

} // namespace

void markCurrentClasses(QJsonObject& declarations) {
    std::multimap<QString, QString> currentByName;
    for (auto c = declarations.begin(); c != declarations.end(); ++c) {
        if (!c.key().startsWith(kCompatible))
            currentByName.emplace(simpleName(c.key()), c.key());
    }
    std::vector<std::pair<QString, QString>> found;
    const Comparer comparer(declarations);
    for (auto c = declarations.begin(); c != declarations.end(); ++c) {
        if (!c.key().startsWith(kCompatible))
            continue;
        const auto [first, last] = currentByName.equal_range(simpleName(c.key()));
        if (first == last)
            continue;
        // Of several, the one it extends; of several it does not extend, none is "the" one.
        const QStringList ancestors = comparer.chain(c.key());
        QString current;
        for (auto k = first; k != last; ++k) {
            if (ancestors.contains(k->second))
                current = k->second;
        }
        if (current.isEmpty() && std::next(first) == last)
            current = first->second;
        if (!current.isEmpty())
            found.emplace_back(c.key(), current);
    }
    for (const auto& [name, current] : found) {
        QJsonObject d = declarations.value(name).toObject();
        d.insert(QStringLiteral("current"), current);
        declarations.insert(name, d);
    }
}

void describeDifferences(const QString& name, const QJsonObject& texts, QJsonObject& declaration,
                         QStringList& problems) {
    const QString text = texts.value(QStringLiteral("differences")).toString();
    const QString current = declaration.value(QStringLiteral("current")).toString();
    if (current.isEmpty()) {
        if (texts.contains(QStringLiteral("differences")))
            problems << name + QStringLiteral(": describes differences, but there is no current class of its name");
        return;
    }
    if (text.isEmpty())
        problems << name + QStringLiteral(": no text says how it differs from ") + current;
    declaration.insert(QStringLiteral("differences"), text);
}

QJsonObject compareWithCurrent(const QJsonObject& declarations, const QString& name) {
    const QString current = declarations.value(name).toObject().value(QStringLiteral("current")).toString();
    return current.isEmpty() ? QJsonObject() : Comparer(declarations).compare(name, current);
}

QString differencesSection(const QJsonObject& declarations, const QString& name,
                           const std::function<QString(const QString&)>& link) {
    const QJsonObject d = declarations.value(name).toObject();
    const QString current = d.value(QStringLiteral("current")).toString();
    if (current.isEmpty())
        return QString();
    const QJsonObject differences = compareWithCurrent(declarations, name);
    QString out = QStringLiteral("### Differences from the current ") + simpleName(current) + QStringLiteral("\n\n");
    const QString relation = differences.value(QStringLiteral("relation")).toString();
    const QString named = link(current) + QStringLiteral(" (") + code(current) + QLatin1Char(')');
    out += relation == QLatin1String("extends")
               ? QStringLiteral("It extends the current class, ") + named +
                     QStringLiteral(": it has its members, with those below added or declared in the previous generation's form. ")
           : relation == QLatin1String("mixin")
               ? QStringLiteral("It is mixed into the previous generation's classes on top of the current ") + named +
                     QStringLiteral(": its members below come in addition or take the place of the current ones of their name. ")
               : QStringLiteral("It takes the place of the current class, ") + named +
                     QStringLiteral(", which it does not extend: the table says which members only one of them has and which this one declares in its own form. ");
    out += d.value(QStringLiteral("differences")).toString() + QStringLiteral("\n\n");
    const QJsonArray members = differences.value(QStringLiteral("members")).toArray();
    if (members.isEmpty())
        return out;
    out += QStringLiteral("| Member | Kind | Declared by | Compared with the current class |\n|---|---|---|---|\n");
    for (const QJsonValue& v : members) {
        const QJsonObject m = v.toObject();
        const QString change = m.value(QStringLiteral("change")).toString();
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(code(m.value(QStringLiteral("name")).toString()), m.value(QStringLiteral("kind")).toString(),
                        link(m.value(QStringLiteral("class")).toString()),
                        change == QLatin1String("added")   ? QStringLiteral("only here")
                        : change == QLatin1String("again") ? QStringLiteral("declared here in its own form")
                                                           : QStringLiteral("only in the current class"));
    }
    return out + QLatin1Char('\n');
}

} // namespace norvane::reference
