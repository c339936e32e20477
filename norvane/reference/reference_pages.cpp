#include "reference_pages.h"
#include "shown_members.h"

#include "differences.h"
#include "page_text.h"
#include "text_tables.h"

#include <QJsonArray>
#include <QStringList>

namespace norvane::reference {
namespace {

QString namespaceOf(const QString& cls) {
    const int cut = cls.lastIndexOf(QStringLiteral("::"));
    return cut < 0 ? QString() : cls.left(cut);
}

QString simpleName(const QString& cls) {
    return cls.section(QStringLiteral("::"), -1);
}

QString pageOf(const QString& ns) {
    return (ns.isEmpty() ? QStringLiteral("global") : QString(ns).replace(QStringLiteral("::"), QStringLiteral("-"))) +
           QStringLiteral(".md");
}

// The anchor that a Markdown renderer gives a section headed with the name.
QString anchorOf(const QString& cls) {
    return simpleName(cls).toLower();
}

QString since(const QJsonObject& d) {
    QString text = d.value(QStringLiteral("hidden")).toBool() ? QStringLiteral("hidden")
                                                               : QString::number(d.value(QStringLiteral("since")).toInt());
    if (d.contains(QStringLiteral("deprecated")))
        text += QStringLiteral(", deprecated in ") + QString::number(d.value(QStringLiteral("deprecated")).toInt());
    if (d.contains(QStringLiteral("platforms")))
        text += QStringLiteral(", only on ") + d.value(QStringLiteral("platforms")).toString();
    return text;
}

QJsonArray visible(const QJsonArray& members) {
    QJsonArray shown;
    for (const QJsonValue& m : members) {
        if (!isInternalMember(m.toObject().value(QStringLiteral("name")).toString()))
            shown.append(m);
    }
    return shown;
}

class Writer {
public:
    explicit Writer(const QJsonObject& classes) : mClasses(classes) {
        for (auto c = classes.begin(); c != classes.end(); ++c)
            mDeclarations.insert(c.key(), c.value().toObject().value(QStringLiteral("declaration")));
    }

    // A class's name as a link to its section, from the page `from`.
    QString link(const QString& cls, const QString& from) const {
        if (!mClasses.contains(cls))
            return code(cls);
        const QString page = pageOf(namespaceOf(cls));
        return QStringLiteral("[%1](%2#%3)")
            .arg(simpleName(cls), page == from ? QString() : page, anchorOf(cls));
    }

    QString section(const QString& name, const QString& page) const {
        const QJsonObject d = mClasses.value(name).toObject().value(QStringLiteral("declaration")).toObject();
        QString out;
        out += QStringLiteral("## ") + simpleName(name) + QStringLiteral("\n\n");
        const QString library = d.value(QStringLiteral("library")).toString();
        const QString archiveFile = d.value(QStringLiteral("archiveFile")).toString();
        out += code(name) +
               (library == QLatin1String("jexrt") ? QStringLiteral(", built into the runtime, ")
                : !archiveFile.isEmpty()
                    ? QStringLiteral(", a script class of the compatibility archive `") + library +
                          QStringLiteral("` (its file `") + archiveFile + QStringLiteral("`), ")
                    : QStringLiteral(", class library `") + library + QStringLiteral("`, ")) +
               (d.value(QStringLiteral("hidden")).toBool() ? QStringLiteral("hidden")
                                                           : QStringLiteral("since version ") + since(d)) +
               QStringLiteral(".\n\n");
        out += d.value(QStringLiteral("text")).toString() + QStringLiteral("\n\n");
        const QString base = d.value(QStringLiteral("base")).toString();
        out += QStringLiteral("- Base class: ") + (base.isEmpty() ? QStringLiteral("none") : link(base, page)) +
               QLatin1Char('\n');
        QStringList mixins;
        for (const QJsonValue& m : d.value(QStringLiteral("mixins")).toArray())
            mixins << link(m.toString(), page);
        out += QStringLiteral("- Mixins: ") + (mixins.isEmpty() ? QStringLiteral("none") : mixins.join(QStringLiteral(", "))) +
               QLatin1Char('\n');
        out += QStringLiteral("- Placed from the designer's class view: ") +
               (d.value(QStringLiteral("placeable")).toBool() ? QStringLiteral("yes") : QStringLiteral("no")) +
               QLatin1Char('\n');
        const QString kind = d.value(QStringLiteral("kind")).toString();
        out += QStringLiteral("- Made with `new` or declared in a script: ") +
               (kind == QLatin1String("abstract")   ? QStringLiteral("no, an abstract class")
                : kind == QLatin1String("indirect") ? QStringLiteral("no, other objects make it (or it offers static members only)")
                : kind == QLatin1String("mixin")    ? QStringLiteral("no, a mixin")
                                                    : QStringLiteral("yes")) +
               QLatin1Char('\n');
        if (d.contains(QStringLiteral("defaultProperty")))
            out += QStringLiteral("- Default property: ") + code(d.value(QStringLiteral("defaultProperty")).toString()) +
                   QLatin1Char('\n');
        out += QLatin1Char('\n');
        out += example(d.value(QStringLiteral("example")).toObject());
        out += tablesSection(d);
        out += differencesSection(mDeclarations, name, [this, &page](const QString& cls) { return link(cls, page); });

        const QJsonArray properties = visible(d.value(QStringLiteral("properties")).toArray());
        if (!properties.isEmpty()) {
            out += QStringLiteral("### Properties\n\n| Property | Type | Access | Since | Description |\n|---|---|---|---|---|\n");
            for (const QJsonValue& v : properties) {
                const QJsonObject p = v.toObject();
                QString type = code(p.value(QStringLiteral("type")).toString());
                QStringList values;
                for (const QJsonValue& c : p.value(QStringLiteral("candidates")).toArray())
                    values << c.toString();
                if (!values.isEmpty())
                    type += QStringLiteral(" (") + cell(values.join(QStringLiteral(", "))) + QLatin1Char(')');
                out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                           .arg(code(p.value(QStringLiteral("name")).toString()), type,
                                (p.value(QStringLiteral("static")).toBool() ? QStringLiteral("static, ") : QString()) +
                                    p.value(QStringLiteral("access")).toString(),
                                since(p), cell(p.value(QStringLiteral("text")).toString()));
            }
            out += QLatin1Char('\n');
        }
        for (const char* group : {"methods", "operators"}) {
            const QJsonArray methods = visible(d.value(QLatin1String(group)).toArray());
            if (methods.isEmpty())
                continue;
            out += QLatin1String(group) == QLatin1String("methods")
                       ? QStringLiteral("### Methods\n\n| Method | Signatures | Since | Description |\n|---|---|---|---|\n")
                       : QStringLiteral("### Operators\n\n| Operator | Signatures | Since | Description |\n|---|---|---|---|\n");
            for (const QJsonValue& v : methods) {
                const QJsonObject m = v.toObject();
                QStringList signatures;
                for (const QJsonValue& s : m.value(QStringLiteral("signatures")).toArray())
                    signatures << code(s.toString());
                out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                           .arg(code(m.value(QStringLiteral("name")).toString()) +
                                    (m.value(QStringLiteral("static")).toBool() ? QStringLiteral(" (static)") : QString()),
                                signatures.join(QStringLiteral("<br>")), since(m),
                                cell(m.value(QStringLiteral("text")).toString()));
            }
            out += QLatin1Char('\n');
        }
        const QJsonArray events = d.value(QStringLiteral("events")).toArray();
        if (!events.isEmpty()) {
            out += QStringLiteral("### Events\n\n| Event | Handler | Delivery | Since | The event object carries | Description |\n"
                                  "|---|---|---|---|---|---|\n");
            for (const QJsonValue& v : events) {
                const QJsonObject e = v.toObject();
                const QString model = e.value(QStringLiteral("model")).toString();
                out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                           .arg(code(e.value(QStringLiteral("name")).toString()),
                                code(QStringLiteral("On") + e.value(QStringLiteral("name")).toString()),
                                model == QLatin1String("post")   ? QStringLiteral("posted")
                                : model == QLatin1String("send") ? QStringLiteral("sent")
                                                                 : QString(),
                                since(e), carried(e, page),
                                cell(e.value(QStringLiteral("text")).toString()));
            }
            out += QLatin1Char('\n');
        }
        // A script class's constants come as one enum, empty when it declares none.
        QJsonArray enums;
        for (const QJsonValue& v : d.value(QStringLiteral("enums")).toArray()) {
            if (!v.toObject().value(QStringLiteral("constants")).toArray().isEmpty())
                enums.append(v);
        }
        if (!enums.isEmpty()) {
            out += QStringLiteral("### Constants\n\n| Constant | Value | Enum | Since | Description |\n|---|---|---|---|---|\n");
            for (const QJsonValue& v : enums) {
                const QJsonObject n = v.toObject();
                for (const QJsonValue& c : n.value(QStringLiteral("constants")).toArray()) {
                    const QJsonObject k = c.toObject();
                    out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                               .arg(code(simpleName(name) + QLatin1Char('.') + k.value(QStringLiteral("name")).toString()),
                                    code(k.value(QStringLiteral("value")).toString()),
                                    code(n.value(QStringLiteral("name")).toString()), since(k),
                                    cell(k.value(QStringLiteral("text")).toString()));
                }
            }
            out += QLatin1Char('\n');
        }
        const QJsonArray inherited = d.value(QStringLiteral("inherited")).toArray();
        if (!inherited.isEmpty()) {
            out += QStringLiteral("### Inherited\n\n");
            for (const QJsonValue& v : inherited) {
                const QJsonObject from = v.toObject();
                QStringList kinds;
                for (const char* group : {"properties", "methods", "operators", "events", "enums"}) {
                    QStringList names;
                    for (const QJsonValue& n : from.value(QLatin1String(group)).toArray()) {
                        if (!isInternalMember(n.toString()))
                            names << code(n.toString());
                    }
                    if (!names.isEmpty())
                        kinds << QLatin1String(group) + QStringLiteral(" ") + names.join(QStringLiteral(", "));
                }
                out += QStringLiteral("- From ") + link(from.value(QStringLiteral("class")).toString(), page) +
                       QStringLiteral(": ") + kinds.join(QStringLiteral("; ")) + QLatin1Char('\n');
            }
            out += QLatin1Char('\n');
        }
        return out;
    }

private:
    // An event row's cell of what its object holds beyond Event: each member with its text, or
    // the words for none; empty while the texts do not say.
    QString carried(const QJsonObject& event, const QString& page) const {
        if (!event.contains(QStringLiteral("carries")))
            return QString();
        const QJsonObject members = event.value(QStringLiteral("carries")).toObject();
        if (members.isEmpty())
            return QStringLiteral("nothing beyond ") + link(QStringLiteral("JEX::Common::Core::Event"), page);
        QStringList carries;
        for (auto m = members.begin(); m != members.end(); ++m)
            carries << code(m.key()) + QStringLiteral(": ") + cell(m.value().toString());
        return carries.join(QStringLiteral("<br>"));
    }

    // The class's example: the script as a reader pastes it, then what it prints.
    static QString example(const QJsonObject& example) {
        if (example.isEmpty())
            return QString();
        const auto block = [&example](const char* key) {
            QString lines;
            for (const QJsonValue& line : example.value(QLatin1String(key)).toArray())
                lines += line.toString() + QLatin1Char('\n');
            return lines;
        };
        return QStringLiteral("### Example\n\n```jex\n") + block("script") + QStringLiteral("```\n\n```output\n") +
               block("output") + QStringLiteral("```\n\n");
    }

    const QJsonObject& mClasses;
    // Each class's declaration, by name, as the comparison with a current class reads them.
    QJsonObject mDeclarations;
};

} // namespace

QMap<QString, QString> referencePages(const QJsonObject& document) {
    const QJsonObject classes = document.value(QStringLiteral("classes")).toObject();
    QMap<QString, QStringList> byNamespace;
    for (auto c = classes.begin(); c != classes.end(); ++c)
        byNamespace[namespaceOf(c.key())] << c.key();
    const Writer writer(classes);
    QMap<QString, QString> pages;
    QString index = QStringLiteral(
        "# Class reference\n\n"
        "<!-- Written by the build target `reference` from the class libraries' declarations and the texts in\n"
        "     norvane/reference/texts; edit those, not this page. -->\n\n"
        "Every class that the runtime's class libraries offer a script, one page a namespace, one section a\n"
        "class: its base class, whether a script makes it with `new` or the designer places it, then its\n"
        "properties, methods, events and constants with the version of the script API that brought each.\n"
        "An event's handler is the function named `On` and the event's name in the object's block, such as\n"
        "`OnTouch` for Touch (see [the language guide](../language.md)); the event object that the handler\n"
        "gets carries the members of [Event](JEX-Common-Core.md#event) and the ones its row lists. An event\n"
        "sent runs its handlers before the sender goes on; one posted runs them later, from the actor's\n"
        "queue. The most used classes show an example: a whole script to paste into a file and run with\n"
        "`norvane`, and the lines it prints. The IDE's F1 help shows the same texts.\n\n");
    for (auto n = byNamespace.begin(); n != byNamespace.end(); ++n) {
        const QString page = pageOf(n.key());
        const QString title = n.key().isEmpty() ? QStringLiteral("Classes outside a namespace") : n.key();
        QString text = QStringLiteral("# ") + title + QStringLiteral("\n\n") +
                       QStringLiteral("<!-- Written by the build target `reference`; edit norvane/reference/texts. -->\n\n") +
                       QStringLiteral("[All namespaces](README.md)\n\n");
        QStringList links;
        for (const QString& cls : n.value())
            links << writer.link(cls, page);
        text += links.join(QStringLiteral(" · ")) + QStringLiteral("\n\n");
        for (const QString& cls : n.value())
            text += writer.section(cls, page);
        pages.insert(page, text.trimmed() + QLatin1Char('\n'));
        index += QStringLiteral("- [%1](%2): ").arg(title, page) + links.join(QStringLiteral(", ")).replace(
                                                                      QStringLiteral("(#"), QStringLiteral("(") + page + QLatin1Char('#')) +
                 QLatin1Char('\n');
    }
    pages.insert(QStringLiteral("README.md"), index);
    return pages;
}

} // namespace norvane::reference
