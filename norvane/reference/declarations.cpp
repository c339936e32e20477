#include "declarations.h"

#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/class_spec.h>

#include <QDomDocument>
#include <QFile>
#include <QJsonArray>

namespace norvane::reference {
namespace {

// The dump's API attributes: since which version, until which, and on which platforms; a
// member published in no version is hidden from completion and the designer.
void addApi(QJsonObject& to, const QDomElement& e) {
    const QString since = e.attribute(QStringLiteral("publishedApiVer"));
    if (e.attribute(QStringLiteral("hidden")) == QLatin1String("1"))
        to.insert(QStringLiteral("hidden"), true);
    else
        to.insert(QStringLiteral("since"), since.toInt());
    const QString deprecated = e.attribute(QStringLiteral("deprecatedApiVer"));
    if (!deprecated.isEmpty() && deprecated != QString(QChar(0x2010)))
        to.insert(QStringLiteral("deprecated"), deprecated.toInt());
    const QString platform = e.attribute(QStringLiteral("platform"));
    if (!platform.isEmpty() && platform != QLatin1String("all"))
        to.insert(QStringLiteral("platforms"), platform);
}

QString access(const QDomElement& property) {
    const QString rw = property.attribute(QStringLiteral("nle_rw_str"));
    if (rw.startsWith(QLatin1Char('_')))
        return QStringLiteral("no longer effective");
    if (rw == QLatin1String("RW"))
        return QStringLiteral("read and write");
    return rw == QLatin1String("R") ? QStringLiteral("read-only") : QStringLiteral("write-only");
}

QJsonArray candidates(const QDomElement& holder) {
    QJsonArray list;
    const QDomElement group = holder.firstChildElement(QStringLiteral("candidates"));
    for (QDomElement c = group.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString type = c.attribute(QStringLiteral("type"));
        const QString value = c.attribute(QStringLiteral("value"));
        list.append(type == QLatin1String("enum") ? QStringLiteral("one of the enum ") + value : value);
    }
    return list;
}

QJsonObject property(const QDomElement& e, bool isStatic) {
    QJsonObject p{{QStringLiteral("name"), e.attribute(QStringLiteral("name"))}};
    addApi(p, e);
    const QDomElement type = e.firstChildElement(QStringLiteral("type"));
    p.insert(QStringLiteral("type"), type.attribute(QStringLiteral("hr_str")));
    p.insert(QStringLiteral("access"), access(e));
    if (isStatic)
        p.insert(QStringLiteral("static"), true);
    const QJsonArray values = candidates(type);
    if (!values.isEmpty())
        p.insert(QStringLiteral("candidates"), values);
    return p;
}

// One entry a published version of a method name, with its visible signatures.
QJsonObject method(const QDomElement& e, bool isStatic) {
    QJsonObject m{{QStringLiteral("name"), e.attribute(QStringLiteral("name"))}};
    addApi(m, e);
    if (isStatic)
        m.insert(QStringLiteral("static"), true);
    QJsonArray signatures;
    for (QDomElement s = e.firstChildElement(QStringLiteral("signature")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("signature"))) {
        if (s.attribute(QStringLiteral("hidden")) != QLatin1String("1"))
            signatures.append(s.attribute(QStringLiteral("hr_str")).trimmed());
    }
    m.insert(QStringLiteral("signatures"), signatures);
    return m;
}

QJsonObject event(const QDomElement& e) {
    QJsonObject v{{QStringLiteral("name"), e.attribute(QStringLiteral("name"))}};
    addApi(v, e);
    const QString model = e.attribute(QStringLiteral("model"));
    if (!model.isEmpty())
        v.insert(QStringLiteral("model"), model);
    return v;
}

// A constant's value as a script writes it: the dump's text form is "(type)'value'".
QString scriptValue(const QString& dumped) {
    const int open = dumped.indexOf(QStringLiteral(")'"));
    if (!dumped.startsWith(QLatin1Char('(')) || open < 0 || !dumped.endsWith(QLatin1Char('\'')))
        return dumped;
    const QString type = dumped.mid(1, open - 1);
    const QString value = dumped.mid(open + 2, dumped.size() - open - 3);
    return type == QLatin1String("string") ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

QJsonObject enumeration(const QDomElement& e) {
    QJsonObject n{{QStringLiteral("name"), e.attribute(QStringLiteral("name"))}};
    addApi(n, e);
    n.insert(QStringLiteral("type"), e.attribute(QStringLiteral("type")));
    QJsonArray constants;
    for (QDomElement c = e.firstChildElement(QStringLiteral("constant")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("constant"))) {
        QJsonObject k{{QStringLiteral("name"), c.attribute(QStringLiteral("name"))},
                      {QStringLiteral("value"), scriptValue(c.attribute(QStringLiteral("value")))}};
        addApi(k, c);
        constants.append(k);
    }
    n.insert(QStringLiteral("constants"), constants);
    return n;
}

// The class's own members of a group go to "own", each ancestor's (the dump names it in
// "class") to "inherited", under that ancestor's name.
void readGroup(const QDomElement& cls, const QString& group, const QString& key, bool isStatic, QJsonObject& own,
               QJsonObject& inherited) {
    for (QDomElement g = cls.firstChildElement(group); !g.isNull(); g = g.nextSiblingElement(group)) {
        const QString from = g.attribute(QStringLiteral("class"));
        for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            QJsonObject member;
            if (key == QLatin1String("properties"))
                member = property(e, isStatic);
            else if (key == QLatin1String("events"))
                member = event(e);
            else if (key == QLatin1String("enums"))
                member = enumeration(e);
            else
                member = method(e, isStatic);
            if (from.isEmpty()) {
                QJsonArray list = own.value(key).toArray();
                list.append(member);
                own.insert(key, list);
            } else {
                QJsonObject of = inherited.value(from).toObject();
                QJsonArray names = of.value(key).toArray();
                if (!names.contains(member.value(QStringLiteral("name"))))
                    names.append(member.value(QStringLiteral("name")));
                of.insert(key, names);
                inherited.insert(from, of);
            }
        }
    }
}

QString kindOf(std::uint32_t features) {
    switch (jex::ClassFeature(features) & jex::ClassFeature::KindMask) {
    case jex::ClassFeature::Abstract:
        return QStringLiteral("abstract");
    case jex::ClassFeature::Indirect:
        return QStringLiteral("indirect");
    case jex::ClassFeature::Mixin:
        return QStringLiteral("mixin");
    default:
        return QStringLiteral("class");
    }
}

} // namespace

QJsonObject readDeclarations(const QString& path, QString& error) {
    QFile file(path);
    QDomDocument dump;
    QString message;
    if (!file.open(QIODevice::ReadOnly) || !dump.setContent(&file, &message)) {
        error = path + QStringLiteral(": ") + (message.isEmpty() ? file.errorString() : message);
        return {};
    }
    QJsonObject classes;
    const QDomElement list = dump.documentElement().firstChildElement(QStringLiteral("classes"));
    for (QDomElement c = list.firstChildElement(QStringLiteral("class")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("class"))) {
        QJsonObject cls;
        addApi(cls, c);
        cls.insert(QStringLiteral("base"), c.attribute(QStringLiteral("super")));
        cls.insert(QStringLiteral("kind"), kindOf(c.attribute(QStringLiteral("features")).toUInt()));
        const QString defaultProperty = c.attribute(QStringLiteral("default_property"));
        if (!defaultProperty.isEmpty())
            cls.insert(QStringLiteral("defaultProperty"), defaultProperty);
        QJsonObject inherited;
        readGroup(c, QStringLiteral("static_properties"), QStringLiteral("properties"), true, cls, inherited);
        readGroup(c, QStringLiteral("member_properties"), QStringLiteral("properties"), false, cls, inherited);
        readGroup(c, QStringLiteral("static_methods"), QStringLiteral("methods"), true, cls, inherited);
        readGroup(c, QStringLiteral("member_methods"), QStringLiteral("methods"), false, cls, inherited);
        readGroup(c, QStringLiteral("operators"), QStringLiteral("operators"), false, cls, inherited);
        readGroup(c, QStringLiteral("events"), QStringLiteral("events"), false, cls, inherited);
        readGroup(c, QStringLiteral("enums"), QStringLiteral("enums"), false, cls, inherited);
        // Nearest ancestor first, as the dump orders them.
        QJsonArray ancestors;
        const QDomElement chain = c.firstChildElement(QStringLiteral("class_hierarchy"));
        QStringList names;
        for (QDomElement h = chain.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
            names.prepend(h.attribute(QStringLiteral("name")));
        for (const QString& name : names.mid(1)) {
            QJsonObject of = inherited.value(name).toObject();
            if (of.isEmpty())
                continue;
            of.insert(QStringLiteral("class"), name);
            ancestors.append(of);
        }
        if (!ancestors.isEmpty())
            cls.insert(QStringLiteral("inherited"), ancestors);
        classes.insert(c.attribute(QStringLiteral("name")), cls);
    }
    return classes;
}

void addLibraryFacts(QJsonObject& classes, const std::multimap<QString, const jex::ClassSpec*>& specs) {
    for (const auto& [library, spec] : specs) {
        const QString name = spec->name().str().q_str();
        if (!classes.contains(name))
            continue;
        QJsonObject cls = classes.value(name).toObject();
        cls.insert(QStringLiteral("library"), library);
        QJsonArray mixins;
        for (const jex::qname_t& mixin : spec->mixins())
            mixins.append(mixin.str().q_str());
        if (!mixins.isEmpty())
            cls.insert(QStringLiteral("mixins"), mixins);
        if (spec->isIdePlaceable())
            cls.insert(QStringLiteral("placeable"), true);
        classes.insert(name, cls);
    }
}

} // namespace norvane::reference
