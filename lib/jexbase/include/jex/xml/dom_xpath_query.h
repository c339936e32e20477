#pragma once

#include <QDomNode>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace jex {

// Picks nodes out of a DOM tree with a short path such as "/project/import/@src" or
// "//*[@ID=\"x\"]". The dialect is deliberately small: child steps by name ("#text",
// "#cdata-section", "#comment" for those kinds), "*", "//name", "@name", ".", "..", a leading "/"
// for the owner document, and predicates "[.op v]", "[@attr op v]", "[child op v]", "[n]" with
// string comparisons < <= = >= > !=. Anything else makes the whole query fail.
class QDomXPathQuery {
public:
    enum ExprType {
        Invalid = 0,
        Less = 1,
        LessOrEqual = 2,
        Equal = 3,
        GreaterOrEqual = 4,
        Greater = 5,
        NotEqual = 6,
    };

    QDomXPathQuery() = default;
    QDomXPathQuery(const QDomXPathQuery&) = default;
    QDomXPathQuery& operator=(const QDomXPathQuery&) = default;
    ~QDomXPathQuery() = default;

    // Evaluates the path from the context node; true when every step was understood (an empty
    // path included). On failure the node list holds what the steps before the bad one produced.
    bool query(const QDomNode& context, const QString& path);
    // The selected nodes in order, then one null node, then the sequence again.
    QDomNode nextNode();

    // The element text of the first selected node, or the default when the node is null, the
    // query fails, selects nothing, or selects a non-element first.
    static QString querySingleText(const QDomNode& node, const QString& path, const QString& defaultValue);
    // The node value of every selected node (an attribute's value, a text's text, "" for an
    // element); empty for a null node or a failed query.
    static QStringList queryTextList(const QDomNode& node, const QString& path);

protected:
    bool createToken(const QString& path);
    static ExprType exprtype(const QString& op);
    static bool exprexec(const QString& left, ExprType type, const QString& right);

    // The filters keep the order of the node list and put the cursor before the first node.
    // The comparing ones return false, changing nothing, for an unknown operator.
    bool selectValue(const QString& op, const QString& value);
    bool selectAttrValue(const QString& name, const QString& op, const QString& value);
    bool selectChildValue(const QString& name, const QString& op, const QString& value);
    bool selectIndex(int index);
    void changeList(const std::vector<QDomNode>& nodes);
    // The tokens of the last path.
    const std::vector<QString>& tokens() const { return _tokens; }

private:
    bool childStep(const QString& name);
    bool predicate(std::size_t& pos);
    // The comparing filters: keeps the nodes for which `matches(node, compare)` holds, where
    // `compare(text)` compares a text of the node with `value` by `op`.
    template <typename Matches>
    bool keepMatching(const QString& op, const QString& value, Matches matches);
    void resetCursor() { _cursor = _nodes.size(); }

    std::vector<QDomNode> _nodes;
    std::size_t _cursor = 0; // _nodes.size() stands for "before the first node"
    std::vector<QString> _tokens;
};

} // namespace jex
