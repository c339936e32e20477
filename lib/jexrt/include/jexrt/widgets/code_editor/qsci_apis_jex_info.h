#pragma once

// The records of the completion source: one class with its members, one method with its
// overloads, one property and one namespace. Records are values; a record made without
// values (what a lookup of a missing key yields) reads as "not found".

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace jex {

using DescriptionTable = QHash<QString, QString>;

struct QSciAPIsJEXPropInfo {
    QString className;
    QString name;
    QString type;
    QString description;
    bool effective = true;

    void applyDescriptions(const DescriptionTable& descriptions, int apiVersion);
};

struct QSciAPIsJEXMethodInfo {
    QString className;
    QString name;
    QString description;
    bool effective = true;
    // Signature key (the type form) to (display text, overload description).
    QMap<QString, QPair<QString, QString>> overloads;

    // Stores an overload with the qualified names of its display text cut to their last part.
    void addOverload(const QString& key, const QString& text);
    void applyDescriptions(const DescriptionTable& descriptions, int apiVersion);
};

struct QSciAPIsJEXNamespaceInfo {
    QSciAPIsJEXNamespaceInfo() = default;
    QSciAPIsJEXNamespaceInfo(const QString& name, bool hidden) : name(name), hidden(hidden) {}
    void addConstant(const QString& constant, const QString& value) { constants.insert(constant, value); }

    QString name;
    bool hidden = false;
    QHash<QString, QString> constants;
    QDomDocument document;
};

using MethodOverloads = QMap<QString, QString>; // signature key to readable text

struct QSciAPIsJEXClassInfo {
    QSciAPIsJEXClassInfo() = default;
    explicit QSciAPIsJEXClassInfo(const QString& qualifiedName);

    void addSuperClass(const QString& qualifiedName) { superClasses.append(qualifiedName); }
    // Only names without ".".
    void addConstant(const QString& constant, const QString& value);
    void addEvent(const QString& event) { events.insert(event, QString()); }
    void addStaticProp(const QString& prop, const QString& type, bool effective);
    void addMemberProp(const QString& prop, const QString& type, bool effective);
    void addStaticMethod(const QString& method, const MethodOverloads& overloads, bool effective);
    void addMemberMethod(const QString& method, const MethodOverloads& overloads, bool effective);
    void addConstructor(const QString& method, const MethodOverloads& overloads, bool effective);
    void setClassDefinition(const QDomElement& element) { classDefinition = element; }
    void applyDescriptions(const DescriptionTable& descriptions, int apiVersion);

    QString name;
    QString qualifiedName;
    QString description;
    QStringList superClasses;
    QHash<QString, QString> constants;
    QHash<QString, QSciAPIsJEXPropInfo> staticProps;
    QHash<QString, QSciAPIsJEXMethodInfo> staticMethods;
    QHash<QString, QSciAPIsJEXPropInfo> memberProps;
    QHash<QString, QSciAPIsJEXMethodInfo> memberMethods;
    QHash<QString, QString> events;
    QHash<QString, QSciAPIsJEXMethodInfo> constructors;
    QDomElement classDefinition;

private:
    QSciAPIsJEXPropInfo prop(const QString& name, const QString& type, bool effective) const;
    QSciAPIsJEXMethodInfo method(const QString& name, const MethodOverloads& overloads, bool effective) const;
};

} // namespace jex
