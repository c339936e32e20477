// The formula tree written back as A1 or R1C1 text, its references listed, its nodes copied and
// released. None of these recurses along a chain of operands, which a formula may hold by the
// thousand (1+1+...+1): a chain's left operands are walked in a loop, and the other walks keep
// their own stack.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

// The operator classes whose chains the walks follow in a loop: the operators that the script
// writes as infix operators, left to right.
int chainClass(std::int32_t kind) {
    using N = SpreadFormulaNode;
    switch (kind) {
    case N::AddSubExp: case N::MulDivExp: return 1;
    case N::StrCatExp: return 2;
    default: return 0;
    }
}

} // namespace

bool SpreadFormulaNode::continuesChain(std::int32_t kind, std::int32_t leftKind) {
    const int chain = chainClass(kind);
    return chain != 0 && chain == chainClass(leftKind);
}

void SpreadFormulaNode::addChild(SpreadFormulaNodePtr child) {
    const bool chained = mChildren.empty() && continuesChain(kind, child->kind);
    mNesting = std::max(mNesting, child->nesting() + (chained ? 0 : 1));
    mChildren.push_back(std::move(child));
}

// Released level by level: the destructor takes the children over, so that a node it releases
// has none of its own left to release in turn.
SpreadFormulaNode::~SpreadFormulaNode() {
    if (mChildren.empty())
        return;
    std::vector<SpreadFormulaNodePtr> pending = std::move(mChildren);
    while (!pending.empty()) {
        SpreadFormulaNodePtr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
            for (SpreadFormulaNodePtr& child : node->mChildren)
                pending.push_back(std::move(child));
    }
}

void SpreadFormulaNode::copyHead(const SpreadFormulaNode& other) {
    kind = other.kind;
    text = other.text;
    mNesting = other.mNesting;
}

SpreadFormulaNodePtr SpreadFormulaNode::emptyCopy() const {
    auto node = std::make_shared<SpreadFormulaNode>(kind, QString());
    node->copyHead(*this);
    return node;
}

SpreadFormulaNodePtr SpreadFormulaNode::clone() const {
    SpreadFormulaNodePtr top = emptyCopy();
    // Each copy made is filled with copies of its source's children in turn.
    QVarLengthArray<std::pair<const SpreadFormulaNode*, SpreadFormulaNode*>, 32> pending;
    pending.append({this, top.get()});
    while (!pending.isEmpty()) {
        const auto [source, copy] = pending.last();
        pending.removeLast();
        copy->mChildren.reserve(source->mChildren.size());
        for (const SpreadFormulaNodePtr& child : source->mChildren) {
            copy->mChildren.push_back(child->emptyCopy());
            pending.append({child.get(), copy->mChildren.back().get()});
        }
    }
    return top;
}

void SpreadFormulaNode::copyFrom(const SpreadFormulaNode& other) {
    copyHead(other);
    mChildren.clear();
    for (const SpreadFormulaNodePtr& child : other.mChildren)
        mChildren.push_back(child->clone());
}

namespace {

QString joined(const std::vector<SpreadFormulaNodePtr>& children, std::int64_t baseRow, std::int64_t baseColumn,
               bool a1) {
    QString out;
    for (const SpreadFormulaNodePtr& child : children)
        out += a1 ? child->toA1Text() : child->toR1C1Text(baseRow, baseColumn);
    return out;
}

bool isBinaryOperation(std::int32_t kind) {
    return kind >= SpreadFormulaNode::EqualityExp && kind <= SpreadFormulaNode::PowerExp;
}

// One writer for both notations: only references differ between them.
QString nodeText(const SpreadFormulaNode& n, std::int64_t baseRow, std::int64_t baseColumn, bool a1) {
    using N = SpreadFormulaNode;
    auto text = [&](const N& node) { return a1 ? node.toA1Text() : node.toR1C1Text(baseRow, baseColumn); };
    auto child = [&](std::size_t i) { return text(*n.mChildren[i]); };
    switch (n.kind) {
    case N::EqualityExp: case N::InequalityExp: case N::StrCatExp: case N::AddSubExp: case N::MulDivExp:
    case N::PowerExp: {
        // Down the left operands that are operations too, then each right operand upwards.
        QVarLengthArray<const N*, 16> chain;
        chain.append(&n);
        while (isBinaryOperation(chain.last()->mChildren[0]->kind))
            chain.append(chain.last()->mChildren[0].get());
        QString out = text(*chain.last()->mChildren[0]);
        for (int link = chain.size() - 1; link >= 0; --link)
            out += u' ' + chain[link]->text + u' ' + text(*chain[link]->mChildren[1]);
        return out;
    }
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
    walkFormula(*this, [&](const SpreadFormulaNode& node) {
        if (&node == this || (node.kind != CellRef && node.kind != CellRefRange))
            return SpreadFormulaWalk::Into;
        node.collectReferences(out);
        return SpreadFormulaWalk::Over;
    });
}

SpreadFormulaNodePtr SpreadFormulaCellRef::emptyCopy() const {
    auto node = std::make_shared<SpreadFormulaCellRef>();
    node->copyHead(*this);
    node->row = row;
    node->rowAbsolute = rowAbsolute;
    node->column = column;
    node->columnAbsolute = columnAbsolute;
    node->invalid = invalid;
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

SpreadFormulaNodePtr SpreadFormulaCellRefRange::emptyCopy() const {
    auto node = std::make_shared<SpreadFormulaCellRefRange>();
    node->copyHead(*this);
    node->invalid = invalid;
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
