// The building blocks of the script edits: indentation, insertion points, block conversion,
// comma-declaration splitting, assignment and comment text, and removal with the line.

#include "script_edit_scope.h"
#include "script_model_tags.h"

#include <jex/xml/dom_split_text.h>

#include <QRegularExpression>

#include <map>

namespace jex {

using namespace script_model;

namespace {

// The order of the members of a block: assignments, comments, objects, functions.
std::int64_t rank(const QString& kind) {
    static const std::map<QString, std::int64_t> mSortOrder{{kSetprop, 0}, {kComment, 1}, {kObject, 2}, {kFunction, 3}};
    const auto it = mSortOrder.find(kind);
    return it == mSortOrder.end() ? 0 : it->second;
}

// The compiler's declaration ranges stop before a ";" that ends an object declaration; a
// declaration that gets a block, or goes, takes that ";" with it.
void dropOuterTerminator(const QDomElement& object) {
    QDomText after = object.nextSibling().toText();
    if (object.tagName() == kObject && !after.isNull() && after.data().startsWith(u';'))
        after.setData(after.data().mid(1));
}

// The node a new member goes after to follow the given one: a declaration read back from the
// text leaves its ";" in the text after it, and the member goes after that ";", not between the
// name and it.
QDomNode afterTerminator(const QDomElement& member) {
    QDomText after = member.nextSibling().toText();
    if (member.tagName() != kObject || after.isNull() || !after.data().startsWith(u';'))
        return member;
    if (after.length() > 1)
        splitDomText(after, 1);
    return after;
}

bool passedOver(const QDomElement& e) {
    return e.tagName() == kComment || e.tagName() == QLatin1String("var");
}

void insertAfter(QDomElement& parent, const QDomNode& node, const QDomNode& after) {
    if (after.isNull())
        parent.appendChild(node);
    else
        parent.insertAfter(node, after);
}

} // namespace

QString ScriptManager::getIndent(const QDomElement& element) {
    static const QRegularExpression busy(QStringLiteral("([{;]|/\\*|\\*/)"));
    static const QRegularExpression notLineFeed(QStringLiteral("[^\\n]"));
    static const QRegularExpression notBlank(QStringLiteral("[^\\t ]"));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QDomNode before = child.previousSibling();
        if (!before.isText())
            continue;
        const QString data = before.toText().data();
        // Text without a line break between two members (" " after "a," in "A a, b;", or the
        // blanks before a trailing comment) sits inside a line: it is passed over as a line
        // with two members is.
        if (data.contains(busy) || (!data.isEmpty() && !data.contains(u'\n')))
            continue;
        const int r = data.indexOf(u'\n');
        const int h = data.indexOf(notLineFeed, r < 0 ? 0 : r);
        if (h < 0)
            return QStringLiteral("\n");
        const int end = data.indexOf(u'\n', h);
        QString line = data.mid(h, end < 0 ? -1 : end - h);
        line.remove(notBlank);
        return u'\n' + line;
    }
    const QDomElement parent = element.parentNode().toElement();
    if (parent.isNull())
        return {};
    const QString outer = getIndent(parent);
    return outer.contains(u'\n') ? outer + u'\t' : u'\n' + outer + u'\t';
}

QDomNode ScriptManager::findInsertPosition(const QDomElement& parent, const QString& kind) {
    const std::int64_t d = rank(kind);
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (passedOver(c) || d >= rank(c.tagName()))
            continue;
        const QDomNode before = c.previousSibling();
        return before == parent.firstChild() ? QDomNode(c) : before;
    }
    QDomNode last = parent.lastChild();
    if (last.isText() && last.toText().data().contains(u'}')) {
        for (QDomNode n = last.previousSibling(); !n.isNull(); n = n.previousSibling())
            if (n.isElement() && !passedOver(n.toElement()))
                return afterTerminator(n.toElement());
        static const QRegularExpression closing(QStringLiteral("\\r?\\n?[\\t ]*\\}$"));
        const QRegularExpressionMatch m = closing.match(last.toText().data());
        if (m.hasMatch() && m.capturedStart() > 0) {
            QDomText text = last.toText();
            last = splitDomText(text, m.capturedStart());
        }
    }
    return last.previousSibling();
}

QDomElement ScriptManager::createPropertyNode(QDomElement object, const QString& name) {
    QDomElement property = mDocument.createElement(kSetprop);
    property.setAttribute(kName, name);
    insertAfter(object, property, findInsertPosition(object, kSetprop));
    const QDomText indent = mDocument.createTextNode(getIndent(object));
    object.insertBefore(indent, property);
    if (!property.nextSibling().isText()) {
        object.removeChild(indent);
        object.insertAfter(indent, property);
    }
    property.appendChild(mDocument.createTextNode(QString()));
    return property;
}

QDomElement ScriptManager::getPropertyNode(QDomElement object, const symbol_t& name, bool create) {
    const QDomElement existing = findPropertyNode(object, name);
    if (!existing.isNull() || !create || object.isNull())
        return existing;
    makeObjectBlock(object);
    return createPropertyNode(object, name.str().q_str());
}

void ScriptManager::setProperty(QDomElement property, const QString& name, const QString& value, bool byReference) {
    property.setAttribute(QStringLiteral("refeq"), byReference ? QStringLiteral("1") : QStringLiteral("0"));
    property.setAttribute(QStringLiteral("value"), value);
    QDomText text = headText(property);
    if (!text.isNull())
        text.setData(name + (byReference ? QStringLiteral(" &= ") : QStringLiteral(" = ")) + value + u';');
}

void ScriptManager::writeProperty(QDomElement object, const QString& name, const QString& value) {
    const QDomElement property = getPropertyNode(object, symbol_t::fromString(string_t(name)), true);
    if (!property.isNull())
        setProperty(property, name, value, false);
}

QDomElement ScriptManager::createFunctionNode(QDomElement object, const QString& name) {
    QDomElement function = mDocument.createElement(kFunction);
    function.setAttribute(kName, name);
    insertAfter(object, function, findInsertPosition(object, kFunction));
    object.insertBefore(mDocument.createTextNode(getIndent(object)), function);
    return function;
}

QDomElement ScriptManager::createCommentNode(const QDomNode& node, const QString& text) {
    QDomElement comment = node.ownerDocument().createElement(kComment);
    comment.appendChild(node.ownerDocument().createTextNode(text));
    return comment;
}

QString ScriptManager::addCommentPrefixPostfix(const QString& text, const QString& lineBreak) {
    const QString s = text.startsWith(u' ') ? QString() : QStringLiteral(" ");
    if (!text.contains(u'\n'))
        return u'#' + s + text;
    const QString e = text.endsWith(u' ') ? QString() : QStringLiteral(" ");
    QString replaced = text;
    replaced.replace(u'\n', lineBreak);
    return QStringLiteral("/*") + s + replaced + e + QStringLiteral("*/");
}

bool ScriptManager::deleteElement(const QDomElement& element) {
    if (element.isNull())
        return false;
    EditScope scope(*this);
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n?[ \\t]*$"));
    QDomNode before = element.previousSibling();
    if (before.isText()) {
        QString data = before.toText().data();
        before.toText().setData(data.remove(lineEnd));
    }
    dropOuterTerminator(element);
    QDomNode parent = element.parentNode();
    parent.removeChild(element);
    return scope.commit(true);
}

void ScriptManager::makeObjectBlock(QDomElement object) {
    if (object.isNull())
        return;
    if (object.attribute(kHasExpr) == QLatin1String("block")) {
        splitChildBrace(object);
        return;
    }
    divideCommaObject(object);
    const QString value = object.attribute(QStringLiteral("value"));
    const bool wasEq = object.attribute(kHasExpr) == QLatin1String("eq");
    object.setAttribute(kHasExpr, QStringLiteral("block"));
    if (wasEq)
        object.removeAttribute(QStringLiteral("value"));
    makeObjectDefine(object);
    if (wasEq)
        setProperty(createPropertyNode(object, QStringLiteral("value")), QStringLiteral("value"), value, false);
}

void ScriptManager::divideCommaObject(QDomElement object) {
    if (object.attribute(kDefpos) == QLatin1String("single"))
        return;
    QDomElement first = object;
    while (!first.isNull() && !(first.tagName() == kObject && first.attribute(kDefpos) == QLatin1String("first")))
        first = first.previousSiblingElement(kObject);
    if (first.isNull())
        return;
    const QString cls = first.attribute(QStringLiteral("class"));
    const QString parentIndent = getIndent(first.parentNode().toElement());
    for (QDomElement x = first; !x.isNull();) {
        const QString defpos = x.attribute(kDefpos);
        if (x.tagName() != kObject ||
            (defpos != QLatin1String("first") && defpos != QLatin1String("mid") && defpos != QLatin1String("last")))
            break;
        QDomText head = headText(x);
        QString t = head.data();
        if (defpos == QLatin1String("first")) {
            t.chop(1);
            head.setData(t + u';');
        } else if (defpos == QLatin1String("mid")) {
            x.setAttribute(QStringLiteral("class"), cls);
            t.chop(1);
            head.setData(cls + u' ' + t + u';');
        } else {
            x.setAttribute(QStringLiteral("class"), cls);
            head.setData(cls + u' ' + t);
        }
        x.setAttribute(kDefpos, QStringLiteral("single"));
        if (defpos == QLatin1String("last"))
            break;
        if (x.nextSibling().isText())
            x.nextSibling().toText().setData(parentIndent);
        x = getSiblingObject(x, true);
    }
}

void ScriptManager::makeObjectDefine(QDomElement object) {
    QString d = getObjectDeclare(object);
    const QString defpos = object.attribute(kDefpos);
    if (defpos != QLatin1String("single") && defpos != QLatin1String("last"))
        d += u',';
    else
        d += object.attribute(kHasExpr) == QLatin1String("block") ? QStringLiteral(" {") : QStringLiteral(";");
    QDomText head = headText(object);
    head.setData(d);
    dropOuterTerminator(object);
    if (object.firstChild() == object.lastChild())
        object.appendChild(mDocument.createTextNode(getIndent(object.parentNode().toElement()) + u'}'));
}

void ScriptManager::splitChildBrace(QDomElement object) {
    for (QDomElement c = object.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString tag = c.tagName();
        if (tag == kSetprop || tag == kComment || tag == kObject || tag == kFunction)
            return;
    }
    QDomText head = headText(object);
    const QString data = head.data();
    const int i = data.lastIndexOf(u'}');
    if (i < 0)
        return;
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    head.setData(data.left(i).remove(trailing));
    object.appendChild(mDocument.createTextNode(getIndent(object.parentNode().toElement()) + data.mid(i)));
}

void ScriptManager::modifyObjectDeclare(const Object& target, const std::function<void(QDomElement&)>& change) {
    QDomElement object = findObjectNode(target, false);
    if (object.isNull())
        return;
    change(object);
    QString d = getObjectDeclare(object);
    QDomText head = headText(object);
    static const QRegularExpression terminator(QStringLiteral(" *[;\\{,]"));
    const QRegularExpressionMatch m = terminator.match(head.data());
    if (m.hasMatch() && m.capturedStart() > 0)
        d += head.data().mid(m.capturedStart());
    head.setData(d);
}

} // namespace jex
