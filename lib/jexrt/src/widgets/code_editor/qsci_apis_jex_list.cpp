// The completion list: names offered without context, the names and the scope's variables
// that a single word begins, what the outline holds where the chain points, and the members
// of the class that the chain denotes.

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include "qsci_apis_jex_names.h"

#include <jex/types/assert.h>

namespace jex {

namespace {

const QString kEntryDetailSeparator = QStringLiteral(" \t");

// The prefix test: the word (lower-cased) begins the candidate in any case.
bool beginsWithWord(const QString& candidate, const QString& word) { return candidate.startsWith(word, Qt::CaseInsensitive); }

QString constantListEntry(const QString& name, const QString& value) {
    return name + kEntryDetailSeparator + value + QStringLiteral("?8");
}

QString classListEntry(const QString& shown, const QString& description) {
    return shown + kEntryDetailSeparator + description + QStringLiteral("?5");
}

QString propListEntry(const QSciAPIsJEXPropInfo& p, const char* image) {
    return p.name + kEntryDetailSeparator + p.type + kEntryDetailSeparator + p.description + QLatin1String(image);
}

QString methodListEntry(const QSciAPIsJEXMethodInfo& m, const char* image) {
    return m.name + kEntryDetailSeparator + m.description + QLatin1String(image);
}

} // namespace

void QsciAPIsJEX::updateAutoCompletionList(const QStringList& context, QStringList& list) {
    list.clear();
    if (context.isEmpty())
        addPhaseA(list);
    else if (context.size() == 1)
        addPhaseB(context.first().toLower(), list);
    const QString word = context.isEmpty() ? QString() : withoutSubscripts(context.last().toLower());
    addPhaseD(addPhaseC(context, word, list), word, list);
}

void QsciAPIsJEX::addPhaseA(QStringList& list) const {
    for (auto it = mNamespaces.begin(); it != mNamespaces.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("jex")) && !it.key().startsWith(QLatin1Char('_')))
            list.append(it->name + QStringLiteral("?10"));
        if (mUsingNamespaces.contains(it.key()))
            for (auto c = it->constants.begin(); c != it->constants.end(); ++c)
                if (c.key().startsWith(QLatin1Char('$')))
                    list.append(constantListEntry(c.key(), c.value()));
    }
    for (auto it = mClassInfos.begin(); it != mClassInfos.end(); ++it) {
        const QString shown = displayClassName(it.key());
        if (!shown.startsWith(QLatin1String("__")))
            list.append(classListEntry(shown, it->description));
    }
    const auto functions = mClassInfos.constFind(kFunctionsClass);
    if (functions != mClassInfos.constEnd())
        for (const QSciAPIsJEXMethodInfo& f : functions->staticMethods)
            list.append(f.name + QStringLiteral("?2"));
    for (const QString& keyword : mKeywords)
        list.append(keyword);
}

void QsciAPIsJEX::addPhaseB(const QString& namePropMethod, QStringList& list) const {
    for (auto it = mNamespaces.begin(); it != mNamespaces.end(); ++it) {
        if (!it->hidden && it.key().startsWith(namePropMethod))
            list.append(it->name + QStringLiteral("?10"));
        if (mUsingNamespaces.contains(it.key()))
            for (auto c = it->constants.begin(); c != it->constants.end(); ++c)
                if (c.key().startsWith(QLatin1Char('$')) && beginsWithWord(c.key(), namePropMethod))
                    list.append(constantListEntry(c.key(), c.value()));
    }
    // The editing widget hands no one-word context with an empty word.
    JEX_ASSERT(!namePropMethod.isEmpty());
    for (auto it = mClassInfos.begin(); it != mClassInfos.end(); ++it) {
        const QString shown = displayClassName(it.key());
        if (shown.startsWith(QLatin1String("__")))
            continue;
        if (beginsWithWord(shown, namePropMethod))
            list.append(classListEntry(shown, it->description));
        else if (beginsWithWord(it.key(), namePropMethod))
            list.append(classListEntry(it.key(), it->description));
    }
    const auto functions = mClassInfos.constFind(kFunctionsClass);
    if (functions != mClassInfos.constEnd())
        for (const QSciAPIsJEXMethodInfo& f : functions->staticMethods)
            if (beginsWithWord(f.name, namePropMethod))
                list.append(methodListEntry(f, "?2"));
    for (const QString& keyword : mKeywords)
        if (beginsWithWord(keyword, namePropMethod))
            list.append(keyword);
    // A name is offered once, from its last variable; a variable hides a parameter.
    QSet<QString> seen;
    for (const char* tag : {"var", "param"})
        for (QDomElement e = mScopeElement.lastChildElement(QLatin1String(tag)); !e.isNull();
             e = e.previousSiblingElement(QLatin1String(tag))) {
            const QString lower = lowerName(e);
            if (seen.contains(lower))
                continue;
            seen.insert(lower);
            if (!lower.startsWith(namePropMethod))
                continue;
            const QString type = e.attribute(QStringLiteral("type"));
            list.append(e.attribute(QStringLiteral("name")) + (type.isEmpty() ? QString() : kEntryDetailSeparator + type) +
                        QStringLiteral("?10"));
        }
}

// Adds what the outline holds where the chain points and answers the class whose members
// follow.
QString QsciAPIsJEX::addPhaseC(const QStringList& context, const QString& word, QStringList& list) const {
    const QDomElement element = resolvePath(context.mid(0, qMax(0, context.size() - 1)), mObjectsElement, false);
    const QString local = classOfLocalChain(context, mScopeElement);
    if (!local.isEmpty())
        return local;
    const QString tag = element.tagName();
    if (!element.isNull() && (tag == QLatin1String("namespace") || tag == QLatin1String("package"))) {
        const auto ns = mNamespaces.constFind(lowerName(element));
        if (ns != mNamespaces.constEnd())
            for (auto c = ns->constants.begin(); c != ns->constants.end(); ++c)
                if (beginsWithWord(c.key(), word))
                    list.append(constantListEntry(c.key(), c.value()));
        for (QDomElement e = element.firstChildElement(QStringLiteral("class")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("class")))
            if (beginsWithWord(e.attribute(QStringLiteral("name")), word))
                list.append(e.attribute(QStringLiteral("name")) + QStringLiteral("?5"));
    } else if (element.isNull() && context.size() == 2) {
        const auto info = mClassInfos.constFind(resolveClassName(context.first()));
        if (info != mClassInfos.constEnd()) {
            for (auto c = info->constants.begin(); c != info->constants.end(); ++c)
                if (beginsWithWord(c.key(), word))
                    list.append(constantListEntry(c.key(), c.value()));
            for (const QSciAPIsJEXPropInfo& p : info->staticProps)
                if (beginsWithWord(p.name, word))
                    list.append(propListEntry(p, "?1"));
            for (const QSciAPIsJEXMethodInfo& m : info->staticMethods)
                if (m.effective && beginsWithWord(m.name, word))
                    list.append(methodListEntry(m, "?2"));
        }
    }
    for (QDomElement e = element.firstChildElement(QStringLiteral("object")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("object")))
        if (beginsWithWord(e.attribute(QStringLiteral("name")), word))
            list.append(e.attribute(QStringLiteral("name")) + QStringLiteral("?6"));
    // The enclosing objects, up to the first without a name or already offered.
    const auto offerObject = [&](const QDomElement& e) {
        const QString name = e.attribute(QStringLiteral("name"));
        if (name.isEmpty() || list.contains(name + QStringLiteral("?6")))
            return false;
        if (!word.isEmpty() && beginsWithWord(name, word))
            list.append(name + QStringLiteral("?6"));
        return true;
    };
    for (QDomElement a = element.parentNode().toElement(); !a.isNull(); a = a.parentNode().toElement())
        if (a.tagName() == QLatin1String("object") && !offerObject(a))
            break;
    if (tag == QLatin1String("object"))
        offerObject(element);
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if ((e.tagName() == QLatin1String("function") || e.tagName() == QLatin1String("method")) &&
            beginsWithWord(e.attribute(QStringLiteral("name")), word))
            list.append(e.attribute(QStringLiteral("name")) + QStringLiteral("?7"));
    return element.isNull() ? classOfChain(context, mObjectsElement) : classOfElement(element);
}

void QsciAPIsJEX::addPhaseD(const QString& cls, const QString& word, QStringList& list) const {
    if (cls.isEmpty())
        return;
    QSet<QString> props, methods, events;
    for (const QString& c : classChain(cls)) {
        const auto info = mClassInfos.constFind(c);
        if (info == mClassInfos.constEnd())
            continue;
        for (const QSciAPIsJEXPropInfo& p : info->memberProps)
            if (!props.contains(p.name) && beginsWithWord(p.name, word)) {
                props.insert(p.name);
                list.append(propListEntry(p, "?3"));
            }
        // A method no longer effective is not offered and hides its super classes' method.
        for (const QSciAPIsJEXMethodInfo& m : info->memberMethods)
            if (!methods.contains(m.name) && beginsWithWord(m.name, word)) {
                methods.insert(m.name);
                if (m.effective)
                    list.append(methodListEntry(m, "?4"));
            }
        for (auto e = info->events.begin(); e != info->events.end(); ++e) {
            const QString handler = QStringLiteral("on") + e.key();
            if (!events.contains(handler) && beginsWithWord(handler, word)) {
                events.insert(handler);
                list.append(handler + kEntryDetailSeparator + e.value() + QStringLiteral("?9"));
            }
        }
        for (QDomElement o = info->classDefinition.firstChildElement(QStringLiteral("object")); !o.isNull();
             o = o.nextSiblingElement(QStringLiteral("object")))
            if (beginsWithWord(o.attribute(QStringLiteral("name")), word))
                list.append(o.attribute(QStringLiteral("name")) + QStringLiteral("?6"));
    }
}

} // namespace jex
