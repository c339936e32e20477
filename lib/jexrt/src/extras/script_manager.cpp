// The script model: parsing into the compiler's declaration document, rendering it back, the
// position index and the read-only queries.

#include <jexrt/runtime/script_manager.h>
#include "script_model_tags.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/logging/log.h>
#include <jex/xml/dom_tree_walker.h>

#include <QDomNamedNodeMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <chrono>

namespace jex {

using namespace script_model;

namespace {

bool sameSymbol(const QString& a, const QString& b) {
    return symbol_t::fromString(string_t(a)) == symbol_t::fromString(string_t(b));
}

// The first child element of that tag whose name equals the symbol, without regard to case.
QDomElement childNamed(const QDomElement& parent, const QString& tag, const symbol_t& name) {
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        if (symbol_t::fromString(string_t(e.attribute(kName))) == name)
            return e;
    return {};
}

std::list<symbol_t> symbols(const QStringList& parts) {
    std::list<symbol_t> out;
    for (const QString& part : parts)
        out.push_back(symbol_t::fromString(string_t(part)));
    return out;
}

} // namespace

ScriptManager::ScriptManager(const ActorContext* context) : mContext(context) {}

ScriptManager::~ScriptManager() = default;

bool ScriptManager::parse(const QString& text, const QUrl& url) {
    compiler::common::SourceHolder source(url, string_t(text));
    compiler::jex5::Lexer lexer(source);
    compiler::jex5::ast::Context context(lexer, true, false);
    compiler::jex5::Parser parser(context, compiler::jex5::ParserOption::EncodingFixed);
    const auto start = std::chrono::steady_clock::now();
    const bool parsed = parser.parse();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Log::d(LogType::Compiler, [&](QTextStream& s) {
        s << "Compiled time(CC):" << std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000
          << "[msec]" << " [" << url.toString() << "]";
    });
    if (!parsed)
        return false;
    mDocument = context.exportCodeCompletionInfo();
    mUrl = url;
    invalidateIndex();
    return true;
}

const std::vector<ScriptManager::TextSpan>& ScriptManager::index() const {
    if (mIndexValid)
        return mIndex;
    mIndex.clear();
    std::int64_t end = 0;
    QDomTreeWalker walker(mDocument);
    for (QDomNode node = walker.nextNode(); !node.isNull(); node = walker.nextNode())
        if (node.isText()) {
            QDomText text = node.toText();
            end += text.length();
            mIndex.push_back({end, text});
        }
    mIndexValid = true;
    return mIndex;
}

QString ScriptManager::toScript() const {
    const std::vector<TextSpan>& spans = index();
    QString script;
    script.reserve(int(spans.empty() ? 0 : spans.back().end));
    for (const TextSpan& span : spans)
        script += span.node.data();
    return script;
}

QString ScriptManager::toXml() const {
    return mDocument.toString(1);
}

QString ScriptManager::dump(const QDomDocument& document) {
    QString out;
    QTextStream s(&out);
    QDomTreeWalker walker(document);
    for (QDomNode node = walker.nextNode(); !node.isNull(); node = walker.nextNode()) {
        for (QDomNode up = node.parentNode(); !up.isNull(); up = up.parentNode())
            s << "  ";
        s << node.nodeName() << ':';
        if (node.isElement()) {
            const QDomNamedNodeMap attributes = node.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr a = attributes.item(i).toAttr();
                s << a.name() << '=' << a.value() << ' ';
            }
        } else {
            s << '"' << node.nodeValue() << '"';
        }
        s << '\n';
    }
    s.flush();
    return out;
}

QDomElement ScriptManager::jexElement() const {
    return mDocument.firstChildElement(QStringLiteral("jex"));
}

QDomElement ScriptManager::findObjectNode(const Object& object, bool allowFunction) const {
    if (!object)
        return {};
    const QString pathName = object->makePathName(false).q_str();
    const QStringList parts = pathName.split(u'.');
    QDomElement current;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        const int bracket = part.lastIndexOf(u'[');
        if (bracket >= 0)
            part.truncate(bracket);
        QDomElement found;
        if (i == 0) {
            if (part == QLatin1String("root"))
                found = mDocument.documentElement();
        } else {
            const symbol_t name = symbol_t::fromString(string_t(part));
            found = childNamed(current, kObject, name);
            if (found.isNull() && allowFunction && i == parts.size() - 1)
                found = childNamed(current, kFunction, name);
        }
        if (found.isNull()) {
            Log::d(LogType::Other, [&](QTextStream& s) {
                s << "findObjectNode: node not found, pathName=" << pathName << ", name=" << part;
            });
            return {};
        }
        current = found;
    }
    return current;
}

QDomElement ScriptManager::findNodeByNamespace(const symbol_t& path, bool prefixMatch) const {
    const QStringList parts = path.str().q_str().split(QStringLiteral("::"));
    if (parts.isEmpty())
        return {};
    return findDescendantNodeByNamespace(jexElement(), symbols(parts), prefixMatch);
}

QDomElement ScriptManager::findDescendantNodeByNamespace(const QDomElement& start, std::list<symbol_t> parts,
                                                         bool prefixMatch) {
    if (parts.empty())
        return {};
    const QString first = parts.front().str().q_str().toLower();
    for (QDomElement e = start.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.attribute(kName).toLower();
        if (!n.startsWith(first))
            continue;
        if ((parts.size() == 1 && prefixMatch) || n == first)
            return e;
        if (e.tagName() != QLatin1String("package") && e.tagName() != QLatin1String("namespace"))
            continue;
        QStringList pieces = n.split(QStringLiteral("::"));
        if (std::size_t(pieces.size()) > parts.size())
            return {};
        std::list<symbol_t> rest = parts;
        while (!pieces.isEmpty() && !rest.empty() && pieces.front() == rest.front().str().q_str().toLower()) {
            pieces.removeFirst();
            rest.pop_front();
        }
        if (!pieces.isEmpty())
            continue;
        if (!rest.empty())
            return findDescendantNodeByNamespace(e, rest, prefixMatch);
        return e;
    }
    return {};
}

QDomElement ScriptManager::findNodeByObjectPath(const QDomElement& start, const symbol_t& path) const {
    const QStringList parts = path.str().q_str().split(u'.');
    if (parts.isEmpty())
        return {};
    return findDescendantNodeByObjectPath(start.isNull() ? jexElement() : start, symbols(parts));
}

QDomElement ScriptManager::findDescendantNodeByObjectPath(const QDomElement& start, std::list<symbol_t> parts) {
    const symbol_t first = parts.front();
    parts.pop_front();
    for (QDomElement e = start.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (symbol_t::fromString(string_t(e.attribute(kName))) != first)
            continue;
        if (parts.empty())
            return e;
        if (e.tagName() == kObject)
            return findDescendantNodeByObjectPath(e, parts);
    }
    return {};
}

QDomText ScriptManager::findNodeAtPosition(std::int64_t position) const {
    const std::vector<TextSpan>& spans = index();
    const auto it = std::upper_bound(spans.begin(), spans.end(), position,
                                     [](std::int64_t p, const TextSpan& span) { return p < span.end; });
    return it == spans.end() ? QDomText() : it->node;
}

QDomElement ScriptManager::findNearestParentTag(const QDomNode& node, const std::set<QString>& tags) {
    for (QDomNode n = node; !n.isNull(); n = n.parentNode())
        if (n.isElement() && tags.count(n.toElement().tagName()))
            return n.toElement();
    return {};
}

QDomElement ScriptManager::findObjectAtPosition(std::int64_t position) const {
    static const std::set<QString> tags{kObject, QStringLiteral("class"), QStringLiteral("namespace"),
                                        QStringLiteral("package")};
    return findNearestParentTag(findNodeAtPosition(position), tags);
}

QDomElement ScriptManager::findScopeAtPosition(std::int64_t position) const {
    static const std::set<QString> tags{kObject,         QStringLiteral("class"),    QStringLiteral("namespace"),
                                        QStringLiteral("package"), kFunction, QStringLiteral("method"),
                                        QStringLiteral("property")};
    return findNearestParentTag(findNodeAtPosition(position), tags);
}

string_t ScriptManager::getObjectPath(const QDomElement& element) const {
    QString result;
    QString below;
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        QString name = e.attribute(kName);
        if (name.isEmpty())
            name = QStringLiteral("//");
        const bool joined = e.tagName() == QLatin1String("namespace") && below == QLatin1String("class");
        result = result.isEmpty() ? name : name + (joined ? QStringLiteral("::") : QStringLiteral(".")) + result;
        below = e.tagName();
        if (e == mDocument.documentElement())
            break;
    }
    return string_t(result);
}

string_t ScriptManager::getNamespace(const QDomElement& element) const {
    QString result;
    for (QDomElement e = element.parentNode().toElement(); !e.isNull(); e = e.parentNode().toElement())
        if (e.tagName() == QLatin1String("namespace"))
            result = e.attribute(kName) + QStringLiteral("::") + result;
    return string_t(result);
}

std::int64_t ScriptManager::getPositionNode(const QDomNode& node) const {
    if (node.isNull() || node.ownerDocument() != mDocument)
        return 0;
    // The first text node at or after the node in document order starts at its position.
    QDomNode text = node;
    while (!text.isNull() && !text.isText()) {
        if (text.hasChildNodes()) {
            text = text.firstChild();
            continue;
        }
        QDomNode up = text;
        while (!up.isNull() && up.nextSibling().isNull())
            up = up.parentNode();
        text = up.isNull() ? QDomNode() : up.nextSibling();
    }
    const std::vector<TextSpan>& spans = index();
    for (const TextSpan& span : spans)
        if (span.node == text)
            return span.end - span.node.length();
    return spans.empty() ? 0 : spans.back().end;
}

std::int64_t ScriptManager::getPositionElement(const symbol_t& path, bool prefixMatch) const {
    const QString text = path.str().q_str();
    const int dot = text.indexOf(u'.');
    QDomElement element;
    if (dot < 0) {
        element = findNodeByNamespace(path, prefixMatch);
    } else {
        const QDomElement ns = findNodeByNamespace(symbol_t::fromString(string_t(text.left(dot))), prefixMatch);
        if (!ns.isNull())
            element = findNodeByObjectPath(ns, symbol_t::fromString(string_t(text.mid(dot + 1))));
    }
    return element.isNull() ? -1 : getPositionNode(element);
}

std::int64_t ScriptManager::getPositionFunction(const Object& object, const string_t& name) const {
    const QDomElement function = findFunctionNode(findObjectNode(object, false), symbol_t::fromString(name));
    return function.isNull() ? 0 : getPositionNode(function);
}

std::int64_t ScriptManager::getPositionProperty(const Object& object, const symbol_t& name) const {
    const QDomElement element = findObjectNode(object, false);
    if (element.isNull()) {
        Log::w(LogType::Other, [&](QTextStream& s) {
            s << "!ScriptManager::getPositionProperty: object not found, name=" << (object ? object->name().str().q_str() : QString());
        });
        return -1;
    }
    for (const char16_t* pseudo : {u"<comment>", u"<name>", u"<isArray>", u"<initSubsc>", u"<subType>"})
        if (name == symbol_t::fromString(string_t(pseudo)))
            return getPositionNode(element);
    const QDomElement property = findPropertyNode(element, name);
    if (property.isNull()) {
        Log::w(LogType::Other, [&](QTextStream& s) {
            s << "!ScriptManager::getPositionProperty: property not found, name=" << name.str().q_str();
        });
        return -1;
    }
    return getPositionNode(property);
}

std::int64_t ScriptManager::getPositionReference(const Object& object) const {
    const QDomElement element = findObjectNode(object, true);
    return element.isNull() ? 0 : getPositionNode(element);
}

string_t ScriptManager::getPropertyString(const Object& object) const {
    static const QStringList geometry{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                      QStringLiteral("height")};
    QString out;
    const QDomElement element = findObjectNode(object, false);
    for (QDomElement p = element.firstChildElement(kSetprop); !p.isNull(); p = p.nextSiblingElement(kSetprop)) {
        const QString name = p.attribute(kName);
        if (!geometry.contains(name))
            out += name + u'=' + p.attribute(QStringLiteral("value")) + QStringLiteral(";\n");
    }
    return string_t(out);
}

void ScriptManager::getScriptCommonPropertyMap(const std::vector<Object>& objects, PropertyMap& values,
                                               std::set<symbol_t>& differing) const {
    values.clear();
    differing.clear();
    const auto merge = [&](const symbol_t& key, bool flag, const QString& value, bool compareFlag, bool compareValue) {
        const auto it = values.find(key);
        if (it == values.end()) {
            values.emplace(key, std::make_pair(flag, string_t(value)));
            return;
        }
        if ((compareFlag && it->second.first != flag) || (compareValue && it->second.second.q_str() != value))
            differing.insert(key);
    };
    const auto pseudo = [](const char16_t* text) { return symbol_t::fromString(string_t(text)); };
    for (const Object& object : objects) {
        const QDomElement element = findObjectNode(object, false);
        for (QDomElement p = element.firstChildElement(kSetprop); !p.isNull(); p = p.nextSiblingElement(kSetprop))
            merge(symbol_t::fromString(string_t(p.attribute(kName))), p.attribute(QStringLiteral("refeq")) == QLatin1String("1"),
                  p.attribute(QStringLiteral("value")), true, true);
        merge(pseudo(u"<comment>"), false, getObjectComment(object).q_str(), false, true);
        const bool array = element.hasAttribute(QStringLiteral("initSubsc"));
        merge(pseudo(u"<isArray>"), array, QString(), true, false);
        merge(pseudo(u"<initSubsc>"), array, element.attribute(QStringLiteral("initSubsc")), true, true);
        merge(pseudo(u"<subType>"), false, element.attribute(QStringLiteral("subtype")), false, true);
    }
}

void ScriptManager::getScriptCommonEvents(const std::vector<Object>& objects, std::set<symbol_t>& events) const {
    events.clear();
    if (objects.size() != 1)
        return;
    const QDomElement element = findObjectNode(objects.front(), false);
    for (QDomElement f = element.firstChildElement(kFunction); !f.isNull(); f = f.nextSiblingElement(kFunction)) {
        const QString name = f.attribute(kName);
        if (name.size() >= 3 && name.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
            events.insert(symbol_t::fromString(string_t(name)));
    }
}

std::pair<symbol_t, symbol_t> ScriptManager::getTopLevelObject() const {
    const QDomElement top = jexElement();
    static const std::pair<const char16_t*, const char16_t*> kinds[] = {
        {u"JEX::Common::UI::Form", u"Form"},
        {u"JEX::Common::UI::Dialog", u"Dialog"},
        {u"JEX::Common::Printing::PrintForm", u"PrintForm"}};
    for (QDomElement o = top.firstChildElement(kObject); !o.isNull(); o = o.nextSiblingElement(kObject)) {
        const QString cls = o.attribute(QStringLiteral("class"));
        const symbol_t name = symbol_t::fromString(string_t(o.attribute(kName)));
        if (mContext) {
            // As the script names it: a short name through the context's using-declarations.
            const Class* found = mContext->classManager().find(qname_t::fromString(string_t(cls)), namespace_t());
            if (!found)
                continue;
            for (const auto& kind : kinds)
                if (found->inheritsFrom(qname_t::fromString(string_t(kind.first))))
                    return {symbol_t::fromString(string_t(kind.second)), name};
        } else {
            for (const auto& kind : kinds)
                if (sameSymbol(cls, QString::fromUtf16(kind.second)))
                    return {symbol_t::fromString(string_t(cls)), name};
        }
    }
    for (const char* tag : {"namespace", "package"}) {
        const QDomElement ns = top.firstChildElement(QLatin1String(tag));
        if (!ns.isNull())
            return {symbol_t::fromString(string_t(u"namespace")), symbol_t::fromString(string_t(ns.attribute(kName)))};
    }
    return {};
}

bool ScriptManager::hasImport() const {
    return !getRootElement().elementsByTagName(QStringLiteral("import")).isEmpty();
}

string_t ScriptManager::getObjectComment(const Object& object) const {
    const QDomElement comment = findCommentNode(findObjectNode(object, false));
    if (comment.isNull())
        return {};
    return string_t(removeCommentPrefixPostfix(comment.firstChild().toText().data()));
}

QDomElement ScriptManager::findCommentNode(const QDomElement& object) {
    for (QDomElement e = object.previousSiblingElement(); !e.isNull(); e = e.previousSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("comment"))
            return e;
        if (tag == kObject || tag == kFunction || tag == kSetprop)
            return {};
    }
    return {};
}

QDomElement ScriptManager::findPropertyNode(const QDomElement& object, const symbol_t& name) {
    return childNamed(object, kSetprop, name);
}

QDomElement ScriptManager::findFunctionNode(const QDomElement& object, const symbol_t& name) {
    return childNamed(object, kFunction, name);
}

QDomElement ScriptManager::getSiblingObject(const QDomElement& element, bool forward) {
    for (QDomElement e = forward ? element.nextSiblingElement() : element.previousSiblingElement(); !e.isNull();
         e = forward ? e.nextSiblingElement() : e.previousSiblingElement())
        if (e.tagName() == kObject || e.tagName() == kFunction)
            return e;
    return {};
}

QString ScriptManager::getObjectDeclare(const QDomElement& object) {
    QString d;
    const QString defpos = object.attribute(QStringLiteral("defpos"));
    if (defpos == QLatin1String("single") || defpos == QLatin1String("first")) {
        d += object.attribute(QStringLiteral("class"));
        const QString subtype = object.attribute(QStringLiteral("subtype"));
        if (!subtype.isEmpty())
            d += u':' + subtype;
        d += u' ';
    }
    d += object.attribute(kName);
    if (object.hasAttribute(QStringLiteral("initArgs")))
        d += u'(' + object.attribute(QStringLiteral("initArgs")) + u')';
    if (object.hasAttribute(QStringLiteral("initSubsc")))
        d += u'[' + object.attribute(QStringLiteral("initSubsc")) + u']';
    const QString value = object.attribute(QStringLiteral("value"));
    if (!value.isEmpty()) {
        const QString expr = object.attribute(QStringLiteral("hasExpr"));
        if (expr == QLatin1String("stream"))
            d += QStringLiteral(" << ") + value;
        else if (expr == QLatin1String("eq"))
            d += QStringLiteral(" = ") + value;
        else if (expr == QLatin1String("refeq"))
            d += QStringLiteral(" &= ") + value;
    }
    return d;
}

QString ScriptManager::removeCommentPrefixPostfix(const QString& text) {
    if (text.size() >= 4 && text.startsWith(QLatin1String("/*")) && text.endsWith(QLatin1String("*/"))) {
        const int front = text.startsWith(QLatin1String("/* ")) ? 3 : 2;
        const int back = text.endsWith(QLatin1String(" */")) ? 3 : 2;
        QString inner = front + back >= text.size() ? QString() : text.mid(front, text.size() - front - back);
        static const QRegularExpression continuation(QStringLiteral("\n[\\s\\t]+"));
        return inner.replace(continuation, QStringLiteral("\n"));
    }
    if (text.startsWith(u'#')) {
        // A line comment's token ends before the line feed, so in CRLF scripts it keeps the CR.
        QString body = text.mid(text.startsWith(QLatin1String("# ")) ? 2 : 1);
        if (body.endsWith(u'\r'))
            body.chop(1);
        return body;
    }
    Log::w(LogType::Other, [&](QTextStream& s) {
        s << "!ScriptManager::removeCommentPrefixPostfix: unknown comment format: " << text;
    });
    return text;
}

} // namespace jex
