// Call tips (the signatures that fit a call being typed) and property tips (what the word
// under the resting mouse is: a property, constant, object or class, with the debugger's value
// while it stands in the same scope).

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include "qsci_apis_jex_names.h"

#include <QRegularExpression>

namespace jex {

namespace {

void addOverloadCallTips(const QSciAPIsJEXMethodInfo& method, QStringList& tips) {
    for (const auto& overload : method.overloads)
        tips.append(overload.first + QLatin1Char(' ') + overload.second);
}

// The static methods of one class named by a lower-cased word, one tip per overload.
void addMethodCallTips(const QHash<QString, QSciAPIsJEXMethodInfo>& methods, const QString& word, QStringList& tips) {
    for (const QSciAPIsJEXMethodInfo& m : methods)
        if (m.name.toLower() == word)
            addOverloadCallTips(m, tips);
}

} // namespace

QStringList QsciAPIsJEX::callTips(const QStringList& context, const QStringList& contextFull, int,
                                  QsciScintilla::CallTipsStyle, QList<int>&) {
    QStringList tips;
    const int n = context.size();
    if (n < 2)
        return tips;
    QDomElement objects = mObjectsElement;
    QDomElement scope = mScopeElement;
    if (contextFull != context) {
        const QString path = contextFull.join(QLatin1Char('.'));
        objects = findElementByPath(path, false);
        scope = findElementByPath(path, true);
        if (objects.isNull() && !scope.isNull())
            objects = scope.parentNode().toElement();
    }
    const QString word = context[n - 2].toLower();
    const QStringList upTo = context.mid(0, n - 1);
    const QDomElement base = resolvePath(context.mid(0, n - 2), objects, false);
    const QString local = classOfLocalChain(upTo, scope);
    if (local.isEmpty()) {
        const QString named = resolveClassName(context.first());
        if (base.isNull() && !named.isEmpty()) {
            addMethodCallTips(mClassInfos.value(named).staticMethods, word, tips);
            return tips;
        }
        if (!base.isNull() && n == 2)
            for (const QSciAPIsJEXMethodInfo& c : mClassInfos.value(named).constructors)
                addOverloadCallTips(c, tips);
    }
    const QString cls = !local.isEmpty() ? local : base.isNull() ? classOfChain(upTo, objects) : classOfElement(base);
    for (QDomElement f = base.firstChildElement(QStringLiteral("function")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("function")))
        if (lowerName(f) == word) {
            QStringList params;
            for (QDomElement p = f.firstChildElement(QStringLiteral("param")); !p.isNull();
                 p = p.nextSiblingElement(QStringLiteral("param")))
                params.append(p.attribute(QStringLiteral("name")));
            tips.append(f.attribute(QStringLiteral("name")) + QLatin1Char('(') + params.join(QStringLiteral(", ")) +
                        QLatin1Char(')'));
        }
    // A name redefined in a class hides the super classes' overloads of it.
    QSet<QString> listedMethods, listedEvents;
    for (const QString& c : classChain(cls)) {
        const auto info = mClassInfos.constFind(c);
        if (info == mClassInfos.constEnd())
            continue;
        for (const QSciAPIsJEXMethodInfo& m : info->memberMethods)
            if (m.name.toLower() == word && !listedMethods.contains(m.name) && !m.overloads.isEmpty()) {
                addOverloadCallTips(m, tips);
                listedMethods.insert(m.name);
            }
        for (auto e = info->events.begin(); e != info->events.end(); ++e)
            if ((QStringLiteral("on") + e.key()).toLower() == word && !listedEvents.contains(e.key())) {
                tips.append(QStringLiteral("on") + e.key() + QStringLiteral("(e) ") + e.value());
                listedEvents.insert(e.key());
            }
    }
    if (tips.isEmpty())
        addMethodCallTips(mClassInfos.value(kFunctionsClass).staticMethods, word, tips);
    return tips;
}

QStringList QsciAPIsJEX::propertyTips(const QStringList& context, const QStringList& contextFull,
                                      const QString& scopePath, QsciScintilla::CallTipsStyle, QList<int>&) {
    QStringList lines;
    if (context.size() < 2)
        return lines;
    const QString path = contextFull.join(QLatin1Char('.'));
    QDomElement objects = findElementByPath(path, false);
    const QDomElement scope = findElementByPath(path, true);
    if (objects.isNull() && !scope.isNull())
        objects = scope.parentNode().toElement();
    QString name = context[context.size() - 2];
    QString lower = name.toLower();
    const QStringList qualifiers = context.mid(0, context.size() - 2);
    const QStringList chain = context.mid(0, context.size() - 1);

    const auto addConstants = [&](const QHash<QString, QString>& constants, const QString& owner, bool emptyValue) {
        for (auto c = constants.begin(); c != constants.end(); ++c)
            if (c.key().toLower() == lower) {
                lines.append(owner + c.key());
                if (emptyValue || !c.value().isEmpty())
                    lines.append(c.value());
            }
    };
    if (qualifiers.isEmpty()) {
        for (auto ns = mNamespaces.begin(); ns != mNamespaces.end(); ++ns)
            if (mUsingNamespaces.contains(ns.key()))
                for (auto c = ns->constants.begin(); c != ns->constants.end(); ++c)
                    if (c.key().startsWith(QLatin1Char('$')) && c.key().toLower() == lower)
                        lines << c.key() << c.value();
    } else if (qualifiers.size() == 1) {
        const auto ns = mNamespaces.constFind(qualifiers.first().toLower());
        if (ns != mNamespaces.constEnd())
            addConstants(ns->constants, ns->name + QLatin1Char('.'), true);
        const QString cls = resolveClassName(qualifiers.first());
        const auto info = mClassInfos.constFind(cls);
        if (info != mClassInfos.constEnd())
            addConstants(info->constants, cls + QLatin1Char('.'), false);
    }

    const QDomElement base = resolvePath(qualifiers, objects, false);
    const QString local = classOfLocalChain(chain, scope);
    if (local.isEmpty() && !base.isNull())
        for (QDomElement o = base.firstChildElement(QStringLiteral("object")); !o.isNull();
             o = o.nextSiblingElement(QStringLiteral("object")))
            if (lowerName(o) == lower)
                lines << mClassInfos.value(resolveClassName(o.attribute(QStringLiteral("class")))).name
                      << chain.join(QLatin1Char('.'));
    QString owner;
    if (local.isEmpty())
        owner = base.isNull() ? classOfChain(chain, objects) : classOfElement(base);
    else if (!qualifiers.isEmpty())
        owner = local;
    else {
        // A variable or parameter of a known class: the class is described.
        name = local;
        lower = local.toLower();
    }

    if (!owner.isEmpty()) {
        const QString prefix = qualifiers.isEmpty() ? scopePath : qualifiers.join(QLatin1Char('.'));
        QSet<QString> seenStatic, seenMember;
        const auto addProps = [&](const QHash<QString, QSciAPIsJEXPropInfo>& props, QSet<QString>& seen) {
            for (const QSciAPIsJEXPropInfo& p : props)
                if (p.name.toLower() == lower && !seen.contains(p.name)) {
                    seen.insert(p.name);
                    lines << p.type << prefix + QLatin1Char('.') + name << p.description;
                }
        };
        for (const QString& c : classChain(owner)) {
            const auto info = mClassInfos.constFind(c);
            if (info == mClassInfos.constEnd())
                continue;
            if (c.toLower() == owner.toLower())
                addProps(info->staticProps, seenStatic);
            addConstants(info->constants, c + QLatin1Char('.'), false);
            addProps(info->memberProps, seenMember);
        }
    }

    static const QRegularExpression rootPrefix(QStringLiteral("^root\\."));
    static const QRegularExpression callSuffix(QStringLiteral("\\(\\)$"));
    QString debugScope = emit getDebugCurrentScope();
    debugScope.replace(rootPrefix, QStringLiteral("//.")).remove(callSuffix);
    if (debugScope.toLower() == scopePath.toLower()) {
        const QString value = emit getDebugLocalVariable(name);
        if (!value.isEmpty())
            lines.append(value);
    }

    if (lines.isEmpty() && !name.isEmpty()) {
        const QString cls = resolveClassName(name);
        if (!cls.isEmpty()) {
            lines.append(cls);
            const QString description = mClassInfos.value(cls).description;
            if (!description.isEmpty())
                lines.append(description);
        }
    }
    return lines;
}

} // namespace jex
