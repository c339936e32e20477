#include <jex/xml/dom_xpath_query.h>
#include <jex/xml/dom_tree_walker.h>

#include "xml/dom_xpath_names.h"

#include <QDomElement>
#include <QDomNamedNodeMap>

#include <algorithm>
#include <climits>
#include <utility>

namespace jex {

namespace {

const QLatin1String kStar("*");

// Name matching of a child step: the special kinds answer to their "#" names only, processing
// instructions and document types to nothing, the rest to their node names.
bool childMatches(const QDomNode& child, const QString& name) {
    switch (child.nodeType()) {
    case QDomNode::TextNode: return name == QLatin1String("#text");
    case QDomNode::CDATASectionNode: return name == QLatin1String("#cdata-section");
    case QDomNode::CommentNode: return name == QLatin1String("#comment");
    case QDomNode::DocumentNode: return name == QLatin1String("#document");
    case QDomNode::DocumentFragmentNode: return name == QLatin1String("#document-fragment");
    case QDomNode::ProcessingInstructionNode:
    case QDomNode::DocumentTypeNode: return false;
    default: return child.nodeName() == name;
    }
}

bool startsChildName(const QString& name) {
    if (name.isEmpty())
        return false;
    const QChar c = name.at(0);
    return isNameLetter(c) || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('#');
}

// Digits only (any script's decimal digits; none at all reads as 0). Saturates instead of
// overflowing: no sibling run is that long, so a huge index simply selects nothing.
bool readIndex(const QString& token, int& index) {
    long long value = 0;
    for (const QChar c : token) {
        if (!c.isDigit())
            return false;
        value = value * 10 + c.digitValue();
        if (value > INT_MAX)
            value = INT_MAX;
    }
    index = static_cast<int>(value);
    return true;
}

} // namespace

bool QDomXPathQuery::query(const QDomNode& context, const QString& path) {
    _nodes.clear();
    resetCursor();
    createToken(path);

    const std::size_t count = _tokens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QString& token = _tokens[i];
        if (i == 0) {
            // A leading "." starts at the context node like any other relative path. A null
            // start is left out: handed out by nextNode it would read as the end of the list.
            const QDomNode start = token == QLatin1String("/") ? QDomNode(context.ownerDocument()) : context;
            if (!start.isNull())
                _nodes.push_back(start);
        }

        if (token == QLatin1String("/") || token == QLatin1String(".")) {
            // A separator, or the node itself: the list stays.
        } else if (token == QLatin1String("..")) {
            std::vector<QDomNode> parents;
            parents.reserve(_nodes.size());
            for (const QDomNode& node : _nodes) {
                QDomNode parent = node.parentNode();
                if (!parent.isNull())
                    parents.push_back(std::move(parent));
            }
            _nodes.swap(parents);
        } else if (token == QLatin1String("[")) {
            if (!predicate(i))
                return false;
        } else if (token == QLatin1String("//")) {
            if (i + 1 >= count)
                return false;
            const QString& name = _tokens[++i];
            const bool any = name == kStar;
            std::vector<QDomNode> found;
            for (const QDomNode& node : _nodes) {
                QDomTreeWalker walker(node);
                for (QDomNode n = walker.nextNode(); !n.isNull(); n = walker.nextNode()) {
                    if (n.isElement() && (any || n.nodeName() == name))
                        found.push_back(n);
                }
            }
            _nodes.swap(found);
        } else if (token == kStar) {
            std::vector<QDomNode> children;
            for (const QDomNode& node : _nodes) {
                for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
                    children.push_back(c);
            }
            _nodes.swap(children);
        } else if (token == QLatin1String("@")) {
            if (i + 1 >= count)
                return false;
            const QString& name = _tokens[++i];
            std::vector<QDomNode> attributes;
            for (const QDomNode& node : _nodes) {
                const QDomNamedNodeMap map = node.attributes();
                if (name == kStar) {
                    const int n = map.count();
                    for (int k = 0; k < n; ++k)
                        attributes.push_back(map.item(k));
                } else {
                    QDomNode attribute = map.namedItem(name);
                    if (!attribute.isNull())
                        attributes.push_back(std::move(attribute));
                }
            }
            _nodes.swap(attributes);
        } else if (!childStep(token)) {
            return false;
        }
        resetCursor();
    }
    return true;
}

bool QDomXPathQuery::childStep(const QString& name) {
    if (!startsChildName(name))
        return false;
    std::vector<QDomNode> children;
    for (const QDomNode& node : _nodes) {
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (childMatches(c, name))
                children.push_back(c);
        }
    }
    _nodes.swap(children);
    return true;
}

// The "[" stands at pos; on success pos moves to the closing "]".
bool QDomXPathQuery::predicate(std::size_t& pos) {
    const std::size_t count = _tokens.size();
    const auto at = [&](std::size_t k) -> const QString* { return k < count ? &_tokens[k] : nullptr; };
    const QString* form = at(pos + 1);
    if (!form)
        return false;

    std::size_t close = 0;
    int index = 0;
    if (*form == QLatin1String(".")) {
        const QString* op = at(pos + 2);
        const QString* value = at(pos + 3);
        if (!op || !value || !selectValue(*op, *value))
            return false;
        close = pos + 4;
    } else if (*form == QLatin1String("@")) {
        const QString* name = at(pos + 2);
        const QString* op = at(pos + 3);
        const QString* value = at(pos + 4);
        if (!name || !op || !value || !selectAttrValue(*name, *op, *value))
            return false;
        close = pos + 5;
    } else if (readIndex(*form, index)) {
        selectIndex(index);
        close = pos + 2;
    } else {
        const QString* op = at(pos + 2);
        const QString* value = at(pos + 3);
        if (!op || !value || !selectChildValue(*form, *op, *value))
            return false;
        close = pos + 4;
    }
    const QString* end = at(close);
    if (!end || *end != QLatin1String("]"))
        return false;
    pos = close;
    return true;
}

QDomNode QDomXPathQuery::nextNode() {
    _cursor = _cursor >= _nodes.size() ? 0 : _cursor + 1;
    if (_cursor >= _nodes.size()) {
        _cursor = _nodes.size();
        return QDomNode();
    }
    return _nodes[_cursor];
}

template <typename Matches>
bool QDomXPathQuery::keepMatching(const QString& op, const QString& value, Matches matches) {
    const ExprType type = exprtype(op);
    if (type == Invalid)
        return false;
    const auto compare = [&](const QString& text) { return exprexec(text, type, value); };
    _nodes.erase(std::remove_if(_nodes.begin(), _nodes.end(),
                                [&](const QDomNode& node) { return !matches(node, compare); }),
                 _nodes.end());
    resetCursor();
    return true;
}

bool QDomXPathQuery::selectValue(const QString& op, const QString& value) {
    return keepMatching(op, value,
                        [](const QDomNode& node, const auto& compare) { return compare(node.toElement().text()); });
}

bool QDomXPathQuery::selectAttrValue(const QString& name, const QString& op, const QString& value) {
    return keepMatching(op, value, [&](const QDomNode& node, const auto& compare) {
        // Attribute names are unique per element, so the named lookup is the only candidate.
        const QDomNode attribute = node.attributes().namedItem(name);
        return !attribute.isNull() && compare(attribute.nodeValue());
    });
}

bool QDomXPathQuery::selectChildValue(const QString& name, const QString& op, const QString& value) {
    return keepMatching(op, value, [&](const QDomNode& node, const auto& compare) {
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
            if (c.isElement() && c.nodeName() == name && compare(c.toElement().text()))
                return true;
        return false;
    });
}

bool QDomXPathQuery::selectIndex(int index) {
    // Runs of consecutive nodes that share the parent of the run's first node; the index-th of
    // each run passes.
    std::vector<QDomNode> kept;
    const std::size_t count = _nodes.size();
    std::size_t start = 0;
    while (start < count) {
        const QDomNode parent = _nodes[start].parentNode();
        std::size_t end = start;
        while (end < count && _nodes[end].parentNode() == parent)
            ++end;
        if (index >= 0 && static_cast<std::size_t>(index) < end - start)
            kept.push_back(_nodes[start + static_cast<std::size_t>(index)]);
        start = end;
    }
    _nodes.swap(kept);
    resetCursor();
    return true;
}

void QDomXPathQuery::changeList(const std::vector<QDomNode>& nodes) {
    _nodes = nodes;
    resetCursor();
}

QString QDomXPathQuery::querySingleText(const QDomNode& node, const QString& path, const QString& defaultValue) {
    if (node.isNull())
        return defaultValue;
    QDomXPathQuery q;
    if (!q.query(node, path) || q._nodes.empty() || !q._nodes.front().isElement())
        return defaultValue;
    return q._nodes.front().toElement().text();
}

QStringList QDomXPathQuery::queryTextList(const QDomNode& node, const QString& path) {
    QStringList texts;
    if (node.isNull())
        return texts;
    QDomXPathQuery q;
    if (!q.query(node, path))
        return texts;
    texts.reserve(static_cast<int>(q._nodes.size()));
    for (const QDomNode& n : q._nodes)
        texts.append(n.nodeValue());
    return texts;
}

} // namespace jex
