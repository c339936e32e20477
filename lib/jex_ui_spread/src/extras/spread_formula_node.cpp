// The formula tree written back as A1 or R1C1 text, its references listed and its nodes copied.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <algorithm>

namespace jex::objects::spread {

void SpreadFormulaNode::addChild(SpreadFormulaNodePtr child) {
    mHeight = std::max(mHeight, child->height() + 1);
    mChildren.push_back(std::move(child));
}

SpreadFormulaNodePtr SpreadFormulaNode::clone() const {
    auto node = std::make_shared<SpreadFormulaNode>(kind, QString());
    node->copyFrom(*this);
    return node;
}

void SpreadFormulaNode::copyFrom(const SpreadFormulaNode& other) {
    kind = other.kind;
    text = other.text;
    mHeight = 1;
    for (const SpreadFormulaNodePtr& child : other.mChildren)
        addChild(child->clone());
}

namespace {

QString joined(const std::vector<SpreadFormulaNodePtr>& children, std::int64_t baseRow, std::int64_t baseColumn,
               bool a1) {
    QString out;
    for (const SpreadFormulaNodePtr& child : children)
        out += a1 ? child->toA1Text() : child->toR1C1Text(baseRow, baseColumn);
    return out;
}

// One writer for both notations: only references differ between them.
QString nodeText(const SpreadFormulaNode& n, std::int64_t baseRow, std::int64_t baseColumn, bool a1) {
    using N = SpreadFormulaNode;
    auto child = [&](std::size_t i) {
        return a1 ? n.mChildren[i]->toA1Text() : n.mChildren[i]->toR1C1Text(baseRow, baseColumn);
    };
    switch (n.kind) {
    case N::EqualityExp: case N::InequalityExp: case N::StrCatExp: case N::AddSubExp: case N::MulDivExp:
    case N::PowerExp:
        return child(0) + u' ' + n.text + u' ' + child(1);
    case N::PercentExp: return child(0) + QStringLiteral(" %");
    case N::UnaryPrefixExp: return n.text + child(0);
    case N::ParenExp: return u'(' + child(0) + u')';
    case N::Function: return n.text + joined(n.mChildren, baseRow, baseColumn, a1) + u')';
    case N::Array: return u'{' + joined(n.mChildren, baseRow, baseColumn, a1) + u'}';
    case N::CellRefRangeAdd: return child(0) + QStringLiteral(", ") + child(1);
    case N::CellRefRangeAnd: return child(0) + u' ' + child(1);
    case N::ArrayColSeparator: case N::ParamSeparator: return QStringLiteral(", ");
    case N::ArrayRowSeparator: return QStringLiteral("; ");
    default: return n.text;
    }
}

QString relativePart(std::int64_t target, std::int64_t base) {
    return target == base ? QString() : u'[' + QString::number(target - base) + u']';
}

} // namespace

QString SpreadFormulaNode::toA1Text() const { return nodeText(*this, 0, 0, true); }

QString SpreadFormulaNode::toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const {
    return nodeText(*this, baseRow, baseColumn, false);
}

void SpreadFormulaNode::collectReferences(SpreadRangeArray& out) const {
    for (const SpreadFormulaNodePtr& child : mChildren)
        if (child->kind != ParamSeparator)
            child->collectReferences(out);
}

SpreadFormulaNodePtr SpreadFormulaCellRef::clone() const {
    auto node = std::make_shared<SpreadFormulaCellRef>();
    node->copyFrom(*this);
    return node;
}

void SpreadFormulaCellRef::copyFrom(const SpreadFormulaNode& other) {
    const auto& src = static_cast<const SpreadFormulaCellRef&>(other);
    Q_ASSERT(other.kind == CellRef);
    row = src.row;
    rowAbsolute = src.rowAbsolute;
    column = src.column;
    columnAbsolute = src.columnAbsolute;
    invalid = src.invalid;
    SpreadFormulaNode::copyFrom(other);
}

QString SpreadFormulaCellRef::toA1Text() const {
    if (invalid)
        return QStringLiteral("#REF!");
    QString out;
    if (column != 0)
        out += (columnAbsolute ? QStringLiteral("$") : QString()) + *SpreadIndex::columnNumberToName(column);
    if (row != 0)
        out += (rowAbsolute ? QStringLiteral("$") : QString()) + QString::number(row);
    return out;
}

QString SpreadFormulaCellRef::toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const {
    if (invalid)
        return QStringLiteral("#REF!");
    QString out;
    if (row != 0)
        out += u'R' + (rowAbsolute ? QString::number(row) : relativePart(row, baseRow));
    if (column != 0)
        out += u'C' + (columnAbsolute ? QString::number(column) : relativePart(column, baseColumn));
    return out;
}

void SpreadFormulaCellRef::collectReferences(SpreadRangeArray& out) const {
    if (!invalid)
        out.append(SpreadRange(row, column));
}

SpreadFormulaCellRef& SpreadFormulaCellRefRange::start() const {
    Q_ASSERT(mChildren.size() == 2 && mChildren[0]->kind == CellRef);
    return static_cast<SpreadFormulaCellRef&>(*mChildren[0]);
}

SpreadFormulaCellRef& SpreadFormulaCellRefRange::end() const {
    Q_ASSERT(mChildren.size() == 2 && mChildren[1]->kind == CellRef);
    return static_cast<SpreadFormulaCellRef&>(*mChildren[1]);
}

SpreadFormulaNodePtr SpreadFormulaCellRefRange::clone() const {
    auto node = std::make_shared<SpreadFormulaCellRefRange>();
    node->copyFrom(*this);
    return node;
}

void SpreadFormulaCellRefRange::copyFrom(const SpreadFormulaNode& other) {
    Q_ASSERT(other.kind == CellRefRange);
    invalid = static_cast<const SpreadFormulaCellRefRange&>(other).invalid;
    SpreadFormulaNode::copyFrom(other);
}

QString SpreadFormulaCellRefRange::toA1Text() const {
    if (invalid)
        return QStringLiteral("#REF!");
    return start().toA1Text() + u':' + end().toA1Text();
}

QString SpreadFormulaCellRefRange::toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const {
    if (invalid)
        return QStringLiteral("#REF!");
    const QString first = start().toR1C1Text(baseRow, baseColumn);
    const QString second = end().toR1C1Text(baseRow, baseColumn);
    return first == second ? first : first + u':' + second;
}

void SpreadFormulaCellRefRange::collectReferences(SpreadRangeArray& out) const {
    if (!invalid)
        out.append(SpreadRange(start().row, start().column, end().row, end().column));
}

} // namespace jex::objects::spread
