// Resolution of word chains and outline paths: to an element of the document's outline (an
// object, class, namespace, package or function), or to a class through the variables,
// properties and method results that the chain passes.

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include "qsci_apis_jex_names.h"

#include <QRegularExpression>

namespace jex {

namespace {

bool inDescentTagSet(const QString& tag, bool withFunctions) {
    return tag == QLatin1String("object") || tag == QLatin1String("class") || tag == QLatin1String("namespace") ||
           tag == QLatin1String("package") || (withFunctions && tag == QLatin1String("function"));
}

QDomElement parentOutlineElement(const QDomElement& element) { return element.parentNode().toElement(); }

// The first element of a tag anywhere under root, in document order, named name.
QDomElement firstNamedOutlineDescendant(const QDomElement& root, const QString& tag, const QString& name) {
    const QDomNodeList found = root.elementsByTagName(tag);
    for (int i = 0; i < found.size(); ++i) {
        const QDomElement element = found.at(i).toElement();
        if (lowerName(element) == name)
            return element;
    }
    return QDomElement();
}

// The last direct child of a tag named name, searching from the last child to the first.
QDomElement lastNamedOutlineChild(const QDomElement& parent, const QString& tag, const QString& name) {
    for (QDomElement e = parent.lastChildElement(tag); !e.isNull(); e = e.previousSiblingElement(tag))
        if (lowerName(e) == name)
            return e;
    return QDomElement();
}

} // namespace

QString withoutSubscripts(const QString& word) {
    static const QRegularExpression subscript(QStringLiteral("\\[[^\\]]+\\]"));
    QString plain = word;
    return plain.remove(subscript);
}

QString lowerName(const QDomElement& element) { return element.attribute(QStringLiteral("name")).toLower(); }

QDomElement firstNamedChild(const QDomElement& parent, const QString& tag, const QString& name) {
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        if (lowerName(e) == name)
            return e;
    return QDomElement();
}

QString QsciAPIsJEX::resolveClassName(const QString& name) const {
    if (mClassInfos.contains(name))
        return name;
    return mClassAliases.value(name.toLower());
}

QString QsciAPIsJEX::displayClassName(const QString& qualifiedName) const {
    if (mUsingClasses.contains(qualifiedName) || qualifiedName.startsWith(QLatin1String("JEX::Common")) ||
        qualifiedName.startsWith(QLatin1String("JEX::Option")))
        return qualifiedName.mid(qualifiedName.lastIndexOf(QLatin1Char(':')) + 1);
    return qualifiedName;
}

QDomElement QsciAPIsJEX::findElementByPath(const QString& path, bool inScope) const {
    return resolvePath(path.split(QLatin1Char('.')), inScope ? mScopeElement : mObjectsElement, inScope);
}

QDomElement QsciAPIsJEX::resolvePath(const QStringList& words, const QDomElement& start, bool withFunctions) const {
    if (words.isEmpty())
        return start;
    const QString first = words.first().toLower();
    const QString plain = withoutSubscripts(first);
    const QStringList rest = words.mid(1);
    if (first == QLatin1String("//"))
        return descendPath(mDocumentElement, rest, withFunctions);
    if (first == QLatin1String("^"))
        return descendPath(start, words, withFunctions);
    if (first == QLatin1String("this"))
        return descendPath(start, rest, withFunctions);
    const QDomElement parent = parentOutlineElement(start);
    if (!parent.isNull() && first == lowerName(start))
        return descendPath(parent, words, withFunctions);
    if (!firstNamedChild(start, QStringLiteral("object"), plain).isNull())
        return descendPath(start, words, withFunctions);
    for (QDomElement ancestor = parent; !ancestor.isNull(); ancestor = parentOutlineElement(ancestor))
        if (lowerName(ancestor) == plain)
            return descendPath(ancestor, rest, withFunctions);
    for (const char* tag : {"namespace", "package"}) {
        const QDomElement found = firstNamedOutlineDescendant(mDocumentElement, QLatin1String(tag), first);
        if (!found.isNull())
            return descendPath(found, rest, withFunctions);
    }
    const QDomElement nsRoot = mNamespaces.value(first).document.documentElement();
    if (!nsRoot.isNull())
        return descendPath(nsRoot, rest, withFunctions);
    const QDomElement defined = findClassDefinitionObject(plain, start);
    if (!defined.isNull())
        return descendPath(defined, rest, withFunctions);
    return descendPath(start, words, withFunctions);
}

QDomElement QsciAPIsJEX::descendPath(const QDomElement& start, const QStringList& words, bool withFunctions) const {
    QDomElement current = start;
    for (const QString& word : words) {
        const QString lower = word.toLower();
        if (lower == QLatin1String("^")) {
            current = parentOutlineElement(current);
            if (current.isNull())
                return current;
            continue;
        }
        const QString plain = withoutSubscripts(lower);
        QDomElement found;
        for (QDomElement e = current.firstChildElement(); !e.isNull() && found.isNull(); e = e.nextSiblingElement())
            if (inDescentTagSet(e.tagName(), withFunctions) && lowerName(e) == plain)
                found = e;
        if (found.isNull()) {
            if (current.tagName() != QLatin1String("object"))
                return QDomElement();
            found = findClassDefinitionObject(plain, current);
            if (found.isNull())
                return found;
        }
        current = found;
    }
    return current;
}

QStringList QsciAPIsJEX::classChain(const QString& qualifiedName) const {
    return QStringList{qualifiedName} + mClassInfos.value(qualifiedName).superClasses;
}

QDomElement QsciAPIsJEX::findClassDefinitionObject(const QString& name, const QDomElement& object) const {
    const QString cls = resolveClassName(object.attribute(QStringLiteral("class")));
    for (const QString& c : classChain(cls)) {
        const auto info = mClassInfos.constFind(c);
        if (info == mClassInfos.constEnd() || info->classDefinition.isNull())
            continue;
        const QDomElement found = firstNamedChild(info->classDefinition, QStringLiteral("object"), name);
        if (!found.isNull())
            return found;
    }
    return QDomElement();
}

QString QsciAPIsJEX::classOfMember(const QString& qualifiedName, const QString& word) const {
    const auto ofProps = [&](const QHash<QString, QSciAPIsJEXPropInfo>& props, QString& result) {
        for (const QSciAPIsJEXPropInfo& p : props)
            if (p.name.toLower() == word) {
                result = resolveClassName(p.type);
                return true;
            }
        return false;
    };
    const auto ofMethods = [&](const QHash<QString, QSciAPIsJEXMethodInfo>& methods, QString& result) {
        for (const QSciAPIsJEXMethodInfo& m : methods)
            if (m.name.toLower() == word) {
                if (!m.overloads.isEmpty()) {
                    QString type = m.overloads.first().first;
                    type = type.left(type.indexOf(QLatin1Char(' ')));
                    if (type.endsWith(QLatin1String("[]")))
                        type.chop(2);
                    result = resolveClassName(type);
                }
                return true;
            }
        return false;
    };
    for (const QString& c : classChain(qualifiedName)) {
        const auto info = mClassInfos.constFind(c);
        if (info == mClassInfos.constEnd())
            continue;
        QString result;
        if (ofProps(info->staticProps, result) || ofMethods(info->staticMethods, result) ||
            ofProps(info->memberProps, result) || ofMethods(info->memberMethods, result))
            return result;
    }
    return QString();
}

QString QsciAPIsJEX::classOfElement(const QDomElement& element) const {
    if (element == mDocumentElement)
        return kRootClass;
    if (element.tagName() == QLatin1String("class")) {
        const QString super = element.attribute(QStringLiteral("super_name"));
        return resolveClassName(super.isEmpty() ? kObjectClass : super);
    }
    return resolveClassName(element.attribute(QStringLiteral("class")));
}

QString QsciAPIsJEX::classOfChain(const QStringList& words, const QDomElement& objects) const {
    if (words.size() < 2)
        return QString();
    int t = words.size() - 2;
    QDomElement element;
    for (; t >= 0; --t) {
        element = resolvePath(words.mid(0, t), objects, false);
        if (!element.isNull())
            break;
    }
    if (element.isNull())
        return QString();
    QString cls = element == mDocumentElement ? kRootClass : resolveClassName(element.attribute(QStringLiteral("class")));
    for (int i = t; i < words.size() - 1 && !cls.isEmpty(); ++i)
        cls = classOfMember(cls, words[i].toLower());
    return cls;
}

QString QsciAPIsJEX::classOfLocalChain(const QStringList& words, const QDomElement& scope) const {
    if (words.isEmpty())
        return QString();
    const QString first = words.first().toLower();
    QDomElement declared = lastNamedOutlineChild(scope, QStringLiteral("var"), first);
    if (declared.isNull())
        declared = lastNamedOutlineChild(scope, QStringLiteral("param"), first);
    if (declared.isNull())
        return QString();
    QString cls = resolveClassName(declared.attribute(QStringLiteral("typeClass")));
    for (int i = 1; i < words.size() - 1 && !cls.isEmpty(); ++i)
        cls = classOfMember(cls, words[i].toLower());
    return cls;
}

} // namespace jex
