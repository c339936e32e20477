// What scripts can refer to, handed to the script editor by the IDE: the runtime's classes,
// the classes and namespaces in use, the namespace objects with their constants and the
// description texts. The editor copies what completion and colouring need into its
// completion source and its lexer's keyword sets and keeps no runtime object.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include "qsci_apis_jex_names.h"

#include <QDomDocument>

#include <any>

namespace jex {

namespace {

QString specText(const string_t& s) { return s.q_str(); }

QString specText(const symbol_t& s) { return s.str().q_str(); }

// Names beginning with "<", ">" or "[" are the runtime's own members.
bool isVisiblePropMethodName(const QString& name) {
    return !name.startsWith(QLatin1Char('<')) && !name.startsWith(QLatin1Char('>')) &&
           !name.startsWith(QLatin1Char('['));
}

bool isVisibleClassName(const QString& name) { return !name.startsWith(QLatin1String("__")); }

// Type form to readable form of every overload that is not hidden; a later overload of the
// same type form replaces an earlier one.
MethodOverloads methodSignatureMap(const MethodSpec& method, const symbol_t& simpleClassName) {
    MethodOverloads map;
    const qname_t owner(namespace_t(), simpleClassName);
    for (const MethodSignature& signature : std::vector<MethodSignature>(method.signatures()))
        if (!signature.hidden())
            map.insert(specText(signature.toSignature()), specText(signature.toString(owner, method.name())));
    return map;
}

void getClassInfoFromSpec(const ClassSpec& spec, QSciAPIsJEXClassInfo& info) {
    for (const EnumSpec& e : spec.enums())
        for (const ConstantSpec& c : e.constants())
            if (!c.apiInfo().isHidden())
                info.addConstant(specText(c.name()), c.value().toQString());
    const auto visible = [](const auto& member) {
        return !member.apiInfo().isHidden() && isVisiblePropMethodName(specText(member.name()));
    };
    for (const PropertySpec& p : spec.properties(true))
        if (visible(p))
            info.addStaticProp(specText(p.name()), specText(p.type().toString()), !p.isNoLongerEffective());
    const symbol_t& simple = spec.name().name();
    for (const MethodSpec& m : spec.methods(true))
        if (visible(m))
            info.addStaticMethod(specText(m.name()), methodSignatureMap(m, simple), !m.isNoLongerEffective());
    for (const PropertySpec& p : spec.properties(false))
        if (visible(p)) {
            const QString type = specText(p.type().toString());
            info.addMemberProp(specText(p.name()), type.isEmpty() ? QStringLiteral("(types)") : type,
                               !p.isNoLongerEffective());
        }
    for (const MethodSpec& m : spec.methods(false)) {
        if (m.apiInfo().isHidden())
            continue;
        const QString name = specText(m.name());
        if (name == QLatin1String("<init>"))
            info.addConstructor(name, methodSignatureMap(m, simple), !m.isNoLongerEffective());
        else if (isVisiblePropMethodName(name))
            info.addMemberMethod(name, methodSignatureMap(m, simple), !m.isNoLongerEffective());
    }
    for (const EventSpec& e : spec.events())
        if (!e.apiInfo().isHidden())
            info.addEvent(specText(e.name()));
    static const qname_t definitionKey = qname_t::fromString(QStringLiteral("ide.classdef.xml"));
    const auto definition = spec.metadata().find(definitionKey);
    if (definition != spec.metadata().end()) {
        const QDomNode node = std::any_cast<QDomNode>(definition->second);
        if (node.isElement())
            info.setClassDefinition(node.toElement());
    }
}

struct ClassKeywordSets {
    QStringList classNames;
    QSet<QString> constantNames;
    QSet<QString> memberNames;
};

void setClassInfoToApis(const ClassSpec& spec, QsciAPIsJEX& apis, ClassKeywordSets& keywords) {
    const QString qualified = specText(spec.name().str());
    const QString simple = specText(spec.name().name());
    const bool functions = qualified == kFunctionsClass;
    QSciAPIsJEXClassInfo info(qualified);
    if (isVisibleClassName(specText(spec.super().name())))
        info.addSuperClass(specText(spec.super().str()));
    getClassInfoFromSpec(spec, info);
    if (!functions && (!isVisibleClassName(simple) || spec.apiInfo().isHidden()))
        return;
    keywords.classNames.append(simple);
    for (auto it = info.constants.begin(); it != info.constants.end(); ++it)
        keywords.constantNames.insert(it.key());
    for (const auto* members : {&info.staticProps, &info.memberProps})
        for (auto it = members->begin(); it != members->end(); ++it)
            keywords.memberNames.insert(it.key());
    for (const auto* members : {&info.staticMethods, &info.memberMethods})
        for (auto it = members->begin(); it != members->end(); ++it)
            keywords.memberNames.insert(it.key());
    apis.addClassInfo(info);
}

// The namespace object's functions and objects as outline elements, objects with their
// object children below them.
void appendNamespaceChildren(QDomDocument& document, QDomElement& parent, const Reference::Local<IJEXObject>& object,
                    bool withFunctions) {
    for (const Reference::Local<IJEXObject>& child : object->getChildren(IJEXObject::EnumChildrenMode(3))) {
        if (const auto* function = dynamic_cast<const objects::builtin::FunctionObject*>(child.get())) {
            if (!withFunctions)
                continue;
            QDomElement element = document.createElement(QStringLiteral("function"));
            element.setAttribute(QStringLiteral("name"), specText(function->name()));
            for (const symbol_t& param : function->getParameterNames()) {
                QDomElement p = document.createElement(QStringLiteral("param"));
                p.setAttribute(QStringLiteral("name"), specText(param));
                element.appendChild(p);
            }
            parent.appendChild(element);
        } else if (const auto* simple = dynamic_cast<const objects::builtin::SimpleObject*>(child.get())) {
            QDomElement element = document.createElement(QStringLiteral("object"));
            element.setAttribute(QStringLiteral("name"), specText(simple->name()));
            element.setAttribute(QStringLiteral("class"), specText(simple->cls().name().str()));
            appendNamespaceChildren(document, element, child, false);
            parent.appendChild(element);
        }
    }
}

} // namespace

void QCodeEditorScintilla::takeClassSpecs(const std::vector<const ClassSpec*>& specs) {
    ClassKeywordSets keywords;
    for (const ClassSpec* spec : specs)
        setClassInfoToApis(*spec, *mApis, keywords);
    mApis->completeBaseClasses();
    if (auto* lexer = qobject_cast<QsciLexerJEX*>(mLexer)) {
        lexer->setClassNames(keywords.classNames);
        lexer->setConstantNames(keywords.constantNames);
        lexer->setMemberNames(keywords.memberNames);
        lexer->setFoldCompact(false);
    }
    mEditor->setLexer(mLexer);
}

bool QCodeEditorScintilla::setClassSpecs(const ClassMap& classes) {
    if (!mLexer || !mApis)
        return false;
    std::vector<const ClassSpec*> specs;
    specs.reserve(classes.size());
    for (const auto& entry : classes)
        specs.push_back(&entry.second->spec());
    // Applying the lexer again redraws the annotations; they come back as they were.
    const bool annotations = useAnnotation();
    setUseAnnotation(false);
    takeClassSpecs(specs);
    setUseAnnotation(annotations);
    return true;
}

bool QCodeEditorScintilla::setClassSpecs(const std::vector<const ClassSpec*>& specs) {
    if (!mLexer || !mApis)
        return false;
    takeClassSpecs(specs);
    return true;
}

bool QCodeEditorScintilla::setUsingClasses(const UsingClassMap& classes) {
    if (!mApis)
        return false;
    for (const auto& entry : classes)
        mApis->addUsingClass(specText(entry.second->name().str()));
    return true;
}

bool QCodeEditorScintilla::setUsingNamespaces(const QList<namespace_t>& namespaces) {
    if (!mApis)
        return false;
    for (const namespace_t& ns : namespaces)
        mApis->addUsingNamespace(specText(ns.str()));
    return true;
}

bool QCodeEditorScintilla::setNamespaces(const NamespaceMap& namespaces, const NamespaceConstantMap& constants) {
    if (!mLexer || !mApis)
        return false;
    std::unordered_map<namespace_t, QHash<QString, QString>> groups;
    QSet<QString> constantNames;
    for (const auto& [name, value] : constants) {
        groups[name.ns()].insert(specText(name.name()), value.toQString());
        constantNames.insert(specText(name.name()));
    }
    for (const auto& [qualified, object] : namespaces) {
        const QString name = specText(qualified.str());
        const bool hidden = name.startsWith(QLatin1Char('_')) ||
                            (name.startsWith(QLatin1String("JEX")) && !name.startsWith(QLatin1String("JEX::Common")) &&
                             !name.startsWith(QLatin1String("JEX::Option")));
        QSciAPIsJEXNamespaceInfo info(name, hidden);
        const auto group = groups.find(qualified.to_ns());
        if (group != groups.end())
            for (auto it = group->second.begin(); it != group->second.end(); ++it)
                info.addConstant(it.key(), it.value());
        const symbol_t first = qualified.to_symbols().front();
        static const symbol_t& builtin = symbol_t::fromStringLiteral(u"__builtin", 9);
        static const symbol_t& jex = symbol_t::fromStringLiteral(u"JEX", 3);
        if (first != builtin && first != jex) {
            QDomElement root = info.document.createElement(QStringLiteral("namespace"));
            root.setAttribute(QStringLiteral("name"), name);
            info.document.appendChild(root);
            appendNamespaceChildren(info.document, root, object.toLocal(), true);
        }
        mApis->addNamespace(info);
    }
    if (auto* lexer = qobject_cast<QsciLexerJEX*>(mLexer))
        lexer->addConstantNames(constantNames);
    return true;
}

bool QCodeEditorScintilla::setClassDescriptions(const QHash<QString, QString>& descriptions) {
    if (!mApis)
        return false;
    mApis->applyClassDescriptions(descriptions, std::uint8_t(AppInfo::maxApiVersion()));
    return true;
}

} // namespace jex
