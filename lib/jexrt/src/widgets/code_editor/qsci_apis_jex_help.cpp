// What a chain of words names, for the help: the class or the member (property, method, event
// or constant, found in the class that declares it), written as the description store keys it.

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include "qsci_apis_jex_names.h"

namespace jex {

namespace {

// The name among the keys that equals the word, ignoring case; empty when none does.
template <typename Map>
QString keyNamed(const Map& map, const QString& lowerWord) {
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.key().toLower() == lowerWord)
            return it.key();
    return QString();
}

} // namespace

QString QsciAPIsJEX::qualifiedClassName(const QString& name) const {
    if (!name.contains(QLatin1String("::")))
        return resolveClassName(name);
    if (mClassInfos.contains(name))
        return name;
    return keyNamed(mClassInfos, name.toLower());
}

QString QsciAPIsJEX::memberHelpKey(const QString& qualifiedName, const QString& word) const {
    const QString lower = word.toLower();
    for (const QString& c : classChain(qualifiedName)) {
        const auto info = mClassInfos.constFind(c);
        if (info == mClassInfos.constEnd())
            continue;
        QString found = keyNamed(info->memberProps, lower);
        if (found.isEmpty())
            found = keyNamed(info->memberMethods, lower);
        if (found.isEmpty())
            found = keyNamed(info->staticProps, lower);
        if (found.isEmpty())
            found = keyNamed(info->staticMethods, lower);
        if (found.isEmpty())
            found = keyNamed(info->constants, lower);
        // An event is named by itself or by its handler's name ("onTouch" for Touch).
        for (auto e = info->events.begin(); found.isEmpty() && e != info->events.end(); ++e)
            if (e.key().toLower() == lower || QStringLiteral("on") + e.key().toLower() == lower)
                found = e.key();
        if (!found.isEmpty())
            return c + QLatin1Char('.') + found;
    }
    return QString();
}

QString QsciAPIsJEX::helpKey(const QStringList& chain, bool typeName) const {
    if (chain.isEmpty() || chain.last().isEmpty())
        return QString();
    const QString word = withoutSubscripts(chain.last());
    if (chain.size() == 1) {
        // A qualified name names its class; a word where a type stands (after "new", before
        // the name of a declared object) names a class before anything else.
        const QString named = qualifiedClassName(word);
        if (word.contains(QLatin1String("::")) || (typeName && !named.isEmpty()))
            return named.isEmpty() ? word : named;
        // Inside an object's block a word is a member of that object's class.
        const QString cls = mObjectsElement.isNull() ? kRootClass : classOfElement(mObjectsElement);
        QString key = memberHelpKey(cls, word);
        if (key.isEmpty()) {
            const QDomElement object = resolvePath(chain, mObjectsElement, false);
            if (!object.isNull() && object.tagName() == QLatin1String("object"))
                key = classOfElement(object);
        }
        if (key.isEmpty())
            key = named;
        if (key.isEmpty())
            key = memberHelpKey(kFunctionsClass, word);
        return key;
    }
    // A chain: an object of the outline, a class's static member, or a member of the class
    // the words before it lead to.
    const QDomElement object = resolvePath(chain, mObjectsElement, false);
    if (!object.isNull() && object.tagName() == QLatin1String("object") &&
        lowerName(object) == word.toLower())
        return classOfElement(object);
    // A member that its class lacks is asked of that class all the same: the help then says
    // that it has none of that name, and never shows another class's member of the name.
    const auto ofClass = [this, &word](const QString& cls) {
        const QString key = memberHelpKey(cls, word);
        return key.isEmpty() ? cls + QLatin1Char('.') + word : key;
    };
    const QStringList before = chain.mid(0, chain.size() - 1);
    if (before.size() == 1 && resolvePath(before, mObjectsElement, false).isNull()) {
        const QString named = qualifiedClassName(withoutSubscripts(before.first()));
        if (!named.isEmpty())
            return ofClass(named);
    }
    QString cls = classOfLocalChain(chain, mScopeElement);
    if (cls.isEmpty()) {
        const QDomElement holder = resolvePath(before, mObjectsElement, false);
        cls = holder.isNull() ? classOfChain(chain, mObjectsElement) : classOfElement(holder);
    }
    return cls.isEmpty() ? QString() : ofClass(cls);
}

} // namespace jex
