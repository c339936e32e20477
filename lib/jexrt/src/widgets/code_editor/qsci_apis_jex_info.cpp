#include <jexrt/widgets/code_editor/qsci_apis_jex_info.h>

#include <QRegularExpression>

namespace jex {

namespace {

// The newest description key of a base key for an API version: the base followed by
// ".ApiVer" and the version for versions 2 and above, the bare base for version 1. Empty when
// none is present.
QString descriptionKeyForVersion(const DescriptionTable& descriptions, const QString& base, int apiVersion) {
    for (int n = apiVersion; n >= 1; --n) {
        const QString key = n >= 2 ? base + QStringLiteral(".ApiVer%1").arg(n) : base;
        if (descriptions.contains(key))
            return key;
    }
    return QString();
}

} // namespace

void QSciAPIsJEXPropInfo::applyDescriptions(const DescriptionTable& descriptions, int apiVersion) {
    const QString key = descriptionKeyForVersion(descriptions, className + QLatin1Char('.') + name, apiVersion);
    if (!key.isEmpty())
        description = descriptions.value(key);
}

void QSciAPIsJEXMethodInfo::addOverload(const QString& key, const QString& text) {
    // ASCII word characters only, so the cut ends at the last part that begins with one.
    static const QRegularExpression qualified(QStringLiteral("[\\w\\d\\:]+\\:\\:([\\w\\d]+)"));
    QString display = text;
    display.replace(qualified, QStringLiteral("\\1"));
    overloads.insert(key, qMakePair(display, QString()));
}

void QSciAPIsJEXMethodInfo::applyDescriptions(const DescriptionTable& descriptions, int apiVersion) {
    const QString key = descriptionKeyForVersion(descriptions, className + QLatin1Char('.') + name, apiVersion);
    if (key.isEmpty())
        return;
    description = descriptions.value(key);
    for (auto it = overloads.begin(); it != overloads.end(); ++it) {
        const auto found = descriptions.constFind(key + QLatin1Char('.') + it.key());
        if (found != descriptions.constEnd())
            it->second = *found;
    }
}

QSciAPIsJEXClassInfo::QSciAPIsJEXClassInfo(const QString& qualifiedName)
    : name(qualifiedName.mid(qualifiedName.lastIndexOf(QLatin1Char(':')) + 1)), qualifiedName(qualifiedName) {}

void QSciAPIsJEXClassInfo::addConstant(const QString& constant, const QString& value) {
    if (!constant.contains(QLatin1Char('.')))
        constants.insert(constant, value);
}

QSciAPIsJEXPropInfo QSciAPIsJEXClassInfo::prop(const QString& propName, const QString& type, bool effective) const {
    return {qualifiedName, propName, type, QString(), effective};
}

QSciAPIsJEXMethodInfo QSciAPIsJEXClassInfo::method(const QString& methodName, const MethodOverloads& overloads,
                                                   bool effective) const {
    QSciAPIsJEXMethodInfo info{qualifiedName, methodName, QString(), effective, {}};
    for (auto it = overloads.begin(); it != overloads.end(); ++it)
        info.addOverload(it.key(), it.value());
    return info;
}

void QSciAPIsJEXClassInfo::addStaticProp(const QString& prop_, const QString& type, bool effective) {
    staticProps.insert(prop_, prop(prop_, type, effective));
}

void QSciAPIsJEXClassInfo::addMemberProp(const QString& prop_, const QString& type, bool effective) {
    memberProps.insert(prop_, prop(prop_, type, effective));
}

void QSciAPIsJEXClassInfo::addStaticMethod(const QString& name_, const MethodOverloads& overloads, bool effective) {
    staticMethods.insert(name_, method(name_, overloads, effective));
}

void QSciAPIsJEXClassInfo::addMemberMethod(const QString& name_, const MethodOverloads& overloads, bool effective) {
    memberMethods.insert(name_, method(name_, overloads, effective));
}

void QSciAPIsJEXClassInfo::addConstructor(const QString& name_, const MethodOverloads& overloads, bool effective) {
    constructors.insert(name_, method(name_, overloads, effective));
}

void QSciAPIsJEXClassInfo::applyDescriptions(const DescriptionTable& descriptions, int apiVersion) {
    const auto own = descriptions.constFind(qualifiedName);
    if (own != descriptions.constEnd())
        description = *own;
    for (auto it = constants.begin(); it != constants.end(); ++it) {
        const auto found = descriptions.constFind(qualifiedName + QLatin1Char('.') + it.key());
        if (found != descriptions.constEnd())
            *it = *found;
    }
    for (auto* props : {&staticProps, &memberProps})
        for (QSciAPIsJEXPropInfo& p : *props)
            p.applyDescriptions(descriptions, apiVersion);
    for (auto* methods : {&staticMethods, &memberMethods, &constructors})
        for (QSciAPIsJEXMethodInfo& m : *methods)
            m.applyDescriptions(descriptions, apiVersion);
    for (auto it = events.begin(); it != events.end(); ++it) {
        const QString key = descriptionKeyForVersion(descriptions, qualifiedName + QLatin1Char('.') + it.key(), apiVersion);
        if (!key.isEmpty())
            *it = descriptions.value(key);
    }
}

} // namespace jex
