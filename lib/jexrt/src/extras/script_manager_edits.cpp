// The script edits of the designer and the edit panes: new objects, children, handlers,
// classes and namespaces, property assignments, declaration attributes, deletion and paste.

#include "script_edit_scope.h"
#include "script_model_tags.h"

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/scale_factor.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QTextStream>

#include <cmath>

namespace jex {

using namespace script_model;

namespace {

// The parent's total geometry scale; 1 for objects that show nothing.
ScaleFactor scaleOf(const Reference::Local<IJEXObject>& object) {
    const auto* display = object ? dynamic_cast<const IJEXDisplayObject*>(object.get()) : nullptr;
    return display ? display->totalGeometryScale() : ScaleFactor();
}

// A designer coordinate in the parent's scale, rounded half away from zero.
QString scaled(double value, double factor) {
    return QString::number(static_cast<long long>(std::llround(value / factor)));
}

bool isPseudo(const symbol_t& name, const char16_t* pseudo) {
    return name == symbol_t::fromString(string_t(pseudo));
}

} // namespace

bool scriptParses(const QString& text, const QUrl& url) {
    try {
        compiler::common::SourceHolder source(url, string_t(text));
        compiler::jex5::Lexer lexer(source);
        compiler::jex5::ast::Context context(lexer, false, false);
        compiler::jex5::Parser parser(context, compiler::jex5::ParserOption::EncodingFixed);
        return parser.parse();
    } catch (const jex_exception&) {
        return false;
    }
}

ScriptManager::EditScope::EditScope(ScriptManager& manager) : mManager(manager), mOuter(manager.mEditDepth++ == 0) {
    if (mOuter)
        mSaved = mManager.mDocument.cloneNode(true).toDocument();
}

ScriptManager::EditScope::~EditScope() {
    if (!mFinished)
        finish();
}

bool ScriptManager::EditScope::finish() {
    mFinished = true;
    --mManager.mEditDepth;
    mManager.invalidateIndex();
    if (!mOuter || scriptParses(mManager.toScript(), mManager.mUrl))
        return true;
    // The compiler's refusal of the text (a property value that does not parse, say).
    Log::w(LogType::Compiler, u"ScriptManager: the edited script does not parse; the edit is undone");
    mManager.mDocument = mSaved;
    mManager.invalidateIndex();
    return false;
}

QDomElement ScriptManager::createObjectNode(const symbol_t& className, const symbol_t& objectName, const QString& tail) {
    QDomElement object = mDocument.createElement(kObject);
    object.appendChild(mDocument.createTextNode(className.str().q_str() + u' ' + objectName.str().q_str() + tail));
    object.setAttribute(kName, objectName.str().q_str());
    object.setAttribute(kClass, className.str().q_str());
    object.setAttribute(kDefpos, QStringLiteral("single"));
    return object;
}

QDomText ScriptManager::insertObjectNode(QDomElement& parent, const QDomElement& object) {
    makeObjectBlock(parent);
    const QDomNode after = findInsertPosition(parent, kObject);
    if (after.isNull())
        parent.appendChild(object);
    else
        parent.insertAfter(object, after);
    QDomText indent = mDocument.createTextNode(getIndent(parent));
    parent.insertBefore(indent, object);
    return indent;
}

QDomElement ScriptManager::add(const Object& parent, const symbol_t& className, const symbol_t& objectName,
                               const QRect& rect) {
    EditScope scope(*this);
    QDomElement object = createObjectNode(className, objectName, QStringLiteral(";"));
    QDomElement p = findObjectNode(parent, false);
    if (p.isNull())
        return object;
    const QDomText indent = insertObjectNode(p, object);
    if (!object.nextSibling().isText())
        p.insertAfter(indent.cloneNode(), object);

    const ScaleFactor scale = scaleOf(parent);
    writeProperty(object, QStringLiteral("x"), scaled(rect.left(), scale.horizontal));
    writeProperty(object, QStringLiteral("y"), scaled(rect.top(), scale.vertical));
    if (rect.right() != -1)
        writeProperty(object, QStringLiteral("width"), scaled(rect.width(), scale.horizontal));
    if (rect.bottom() != -1)
        writeProperty(object, QStringLiteral("height"), scaled(rect.height(), scale.vertical));
    return scope.commit(object);
}

QDomElement ScriptManager::addChild(const Object& parent, const symbol_t& className, const symbol_t& objectName,
                                    bool array) {
    return addChild(findObjectNode(parent, false), className, objectName, array);
}

QDomElement ScriptManager::addChild(const QDomElement& parent, const symbol_t& className, const symbol_t& objectName,
                                    bool array) {
    EditScope scope(*this);
    QDomElement object = createObjectNode(className, objectName, array ? QStringLiteral("[0];") : QStringLiteral(";"));
    if (array)
        object.setAttribute(QStringLiteral("initSubsc"), QStringLiteral("0"));
    object.setAttribute(QStringLiteral("subtype"), QString());
    QDomElement p = parent;
    if (p.isNull())
        return object;
    insertObjectNode(p, object);
    return scope.commit(object);
}

QDomElement ScriptManager::addFunction(const Object& target, const string_t& name,
                                       const std::vector<string_t>& parameters) {
    EditScope scope(*this);
    QDomElement object = findObjectNode(target, false);
    if (object.isNull())
        return mDocument.createElement(QStringLiteral("function"));
    makeObjectBlock(object);
    const QString indent = getIndent(object);
    if (!findFunctionNode(object, symbol_t::fromString(name)).isNull())
        return {};
    QDomElement function = createFunctionNode(object, name.q_str());
    function.appendChild(mDocument.createTextNode(QStringLiteral("function ") + name.q_str() + u'('));
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            function.appendChild(mDocument.createTextNode(QStringLiteral(",")));
        QDomElement param = mDocument.createElement(QStringLiteral("param"));
        param.setAttribute(kName, parameters[i].q_str());
        param.appendChild(mDocument.createTextNode(parameters[i].q_str()));
        function.appendChild(param);
    }
    function.appendChild(mDocument.createTextNode(QStringLiteral(") {") + indent + u'}'));
    return scope.commit(function);
}

bool ScriptManager::addClass(const symbol_t& namespacePath, const symbol_t& className, const symbol_t& baseName) {
    return addNodeByNamespace(namespacePath, className, QStringLiteral("class"), baseName.str().q_str());
}

bool ScriptManager::addNamespace(const symbol_t& parentPath, const symbol_t& name) {
    return addNodeByNamespace(parentPath, name,
                              parentPath.empty() ? QStringLiteral("package") : QStringLiteral("namespace"), QString());
}

bool ScriptManager::addNodeByNamespace(const symbol_t& path, const symbol_t& name, const QString& kind,
                                       const QString& base) {
    EditScope scope(*this);
    QDomElement target = path.empty() ? jexElement() : findNodeByNamespace(path, false);
    if (target.isNull())
        return false;
    if (!findDescendantNodeByNamespace(target, {name}, false).isNull())
        return true;
    splitChildBrace(target);
    QDomElement element = mDocument.createElement(kind);
    element.setAttribute(kName, name.str().q_str());
    const QDomNode last = target.lastChild();
    target.insertBefore(mDocument.createTextNode(getIndent(target)), last);
    target.insertBefore(element, last);
    const QString indent = getIndent(target);
    element.appendChild(mDocument.createTextNode(kind + u' ' + name.str().q_str() +
                                                 (base.isEmpty() ? QString() : QStringLiteral(" extends ") + base) +
                                                 QStringLiteral(" {") + indent + u'}'));
    return scope.commit(true);
}

void ScriptManager::setProperty(const Object& object, const symbol_t& name, const QString& value, bool byReference) {
    EditScope scope(*this);
    QDomElement element = findObjectNode(object, false);
    if (element.isNull()) {
        Log::w(LogType::Other, u"!ScriptManager::setProperty: object not found");
        return;
    }
    if (isPseudo(name, u"<comment>")) {
        setObjectComment(object, value);
    } else if (isPseudo(name, u"<name>")) {
        setObjectName(object, value);
    } else if (isPseudo(name, u"<isArray>") || isPseudo(name, u"<initSubsc>")) {
        setObjectInitSubsc(object, value);
    } else if (isPseudo(name, u"<subType>")) {
        setObjectSubType(object, value);
    } else if (!value.isEmpty()) {
        setProperty(getPropertyNode(element, name, true), name.str().q_str(), value, byReference);
    } else {
        const QDomElement property = findPropertyNode(element, name);
        if (!property.isNull())
            deleteElement(property);
    }
    scope.commit(true);
}

void ScriptManager::setObjectName(const Object& object, const QString& text) {
    modifyObjectDeclare(object, [&](QDomElement& e) { e.setAttribute(kName, text); });
}

void ScriptManager::setObjectSubType(const Object& object, const QString& text) {
    modifyObjectDeclare(object, [&](QDomElement& e) { e.setAttribute(QStringLiteral("subtype"), text); });
}

void ScriptManager::setObjectInitSubsc(const Object& object, const QString& text) {
    modifyObjectDeclare(object, [&](QDomElement& e) { e.setAttribute(QStringLiteral("initSubsc"), text); });
}

void ScriptManager::setObjectComment(const Object& object, const QString& text) {
    QDomElement element = findObjectNode(object, false);
    if (element.isNull())
        return;
    makeObjectBlock(element);
    QDomElement parent = element.parentNode().toElement();
    const QString lineBreak = parent.isNull() ? QStringLiteral("\n") : getIndent(parent);
    const QString script = addCommentPrefixPostfix(text, lineBreak);
    QDomElement comment = findCommentNode(element);
    if (text.isEmpty()) {
        if (!comment.isNull())
            deleteElement(comment);
        return;
    }
    if (!comment.isNull()) {
        QDomText body = comment.firstChild().toText();
        if (body.isNull())
            comment.appendChild(mDocument.createTextNode(script));
        else
            body.setData(script);
        return;
    }
    if (parent.isNull())
        return;
    comment = createCommentNode(element, script);
    parent.insertBefore(comment, element);
    parent.insertBefore(mDocument.createTextNode(getIndent(parent)), element);
}

bool ScriptManager::deleteElements(const QList<Object>& objects) {
    EditScope scope(*this);
    // The whole document, twice: detail for a developer, not a warning.
    Log::d(LogType::Other, [&](QTextStream& s) { s << "Before delete: " << dump(); });
    for (const Object& object : objects)
        deleteElement(findObjectNode(object, true));
    Log::d(LogType::Other, [&](QTextStream& s) { s << "After delete: " << dump(); });
    scope.commit(true);
    return true;
}

bool ScriptManager::paste(const QDomDocument& buffer, const Object& parent, int dx, int dy,
                          const QMap<symbol_t, PasteObjectInfo>& infos) {
    EditScope scope(*this);
    QDomElement p = findObjectNode(parent, false);
    if (p.isNull())
        return true;
    makeObjectBlock(p);
    const ScaleFactor scale = scaleOf(parent);
    const bool movable = DesignUtils::readRule<bool>(parent->cls(), u"ide.child.move.allow", true);
    for (QDomNode n = buffer.firstChild().firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        QDomElement copy = mDocument.importNode(n, true).cloneNode(true).toElement();
        const QString old = copy.attribute(kName);
        const PasteObjectInfo info = infos.value(symbol_t::fromString(string_t(old)));
        if (!copy.hasAttribute(kClass)) {
            copy.setAttribute(kClass, info.className.name().str().q_str());
            copy.setAttribute(kDefpos, QStringLiteral("single"));
        }
        const QString renamed = info.newName.str().q_str();
        copy.setAttribute(kName, renamed);
        QDomText head = headText(copy);
        if (!head.isNull() && !old.isEmpty())
            head.setData(head.data().replace(old, renamed, Qt::CaseSensitive));
        const QDomText indent = mDocument.createTextNode(getIndent(p));
        const QDomNode after = findInsertPosition(p, kObject);
        if (after.isNull())
            p.appendChild(indent);
        else
            p.insertAfter(indent, after);
        p.insertAfter(copy, indent);
        if (!movable)
            continue;
        p.insertBefore(mDocument.createTextNode(getIndent(p)), copy);
        if (dx != 0)
            writeProperty(copy, QStringLiteral("x"), scaled(info.rect.left() + dx, scale.horizontal));
        if (dy != 0)
            writeProperty(copy, QStringLiteral("y"), scaled(info.rect.top() + dy, scale.vertical));
    }
    scope.commit(true);
    return true;
}

} // namespace jex
