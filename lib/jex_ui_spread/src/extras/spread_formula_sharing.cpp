// Formulas that share one parsed tree: the tree read at another base without copying it, the
// copy a formula takes before it changes, and the pool that hands the trees out by relative text.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <algorithm>

namespace jex::objects::spread {
namespace {

// References that name no cell before the sheet's first line: a tree without others reads
// the same at every base its text is valid at.
bool placeable(const SpreadFormulaNode& root) {
    return walkFormula(root, [](const SpreadFormulaNode& node) {
        if (node.kind != SpreadFormulaNode::CellRef)
            return SpreadFormulaWalk::Into;
        const auto& reference = static_cast<const SpreadFormulaCellRef&>(node);
        return reference.invalid || (reference.row >= 0 && reference.column >= 0) ? SpreadFormulaWalk::Over
                                                                                  : SpreadFormulaWalk::Stop;
    });
}

bool hasRange(const SpreadFormulaNode& root) {
    return !walkFormula(root, [](const SpreadFormulaNode& node) {
        return node.kind == SpreadFormulaNode::CellRefRange ? SpreadFormulaWalk::Stop : SpreadFormulaWalk::Into;
    });
}

// One coordinate of a shared tree's reference at a base moved by `offset`, as shiftRelative
// would place it.
std::int64_t placedPart(std::int64_t value, bool absolute, std::int64_t offset) {
    return absolute || value < 1 ? value : value + offset;
}

// The references of a shared tree as collectReferences lists them at a base moved by (rows,
// columns) from the tree's own.
void collectPlaced(const SpreadFormulaNode& root, std::int64_t rows, std::int64_t columns, SpreadRangeArray& out) {
    walkFormula(root, [&](const SpreadFormulaNode& node) {
        if (node.kind == SpreadFormulaNode::CellRef) {
            const auto& reference = static_cast<const SpreadFormulaCellRef&>(node);
            if (!reference.invalid)
                out.append(SpreadRange(placedPart(reference.row, reference.rowAbsolute, rows),
                                       placedPart(reference.column, reference.columnAbsolute, columns)));
            return SpreadFormulaWalk::Over;
        }
        if (node.kind == SpreadFormulaNode::CellRefRange) {
            const auto& range = static_cast<const SpreadFormulaCellRefRange&>(node);
            if (!range.invalid) {
                const SpreadFormulaCellRef &s = range.start(), &e = range.end();
                out.append(SpreadRange(placedPart(s.row, s.rowAbsolute, rows),
                                       placedPart(s.column, s.columnAbsolute, columns),
                                       placedPart(e.row, e.rowAbsolute, rows),
                                       placedPart(e.column, e.columnAbsolute, columns)));
            }
            return SpreadFormulaWalk::Over;
        }
        return SpreadFormulaWalk::Into;
    });
}

} // namespace

SpreadFormulaNodePtr SpreadFormula::placedCopy() const {
    SpreadFormulaNodePtr copy = shared->root->clone();
    copy->shiftRelative(baseRow - shared->baseRow, baseColumn - shared->baseColumn);
    return copy;
}

void SpreadFormula::own() {
    if (!shared)
        return;
    root = placedCopy();
    shared.reset();
}

QString SpreadFormula::toStatement(const SpreadReferenceFunctions& functions) const {
    const auto statement = [](QString script) { return script.isEmpty() ? script : script + u';'; };
    if (array.isArray())
        return computable() ? statement(toScript(functions)) : QString();
    if (!shared || !shared->positionFree)
        return statement(toScript(functions));
    if (shared->statement.isNull())
        shared->statement = statement(shared->root->toScript(shared->baseRow, shared->baseColumn, 0, functions));
    return shared->statement;
}

void SpreadFormula::collectReferences(SpreadRangeArray& out) const {
    if (shared)
        collectPlaced(*shared->root, baseRow - shared->baseRow, baseColumn - shared->baseColumn, out);
    else if (root)
        root->collectReferences(out);
}

void SpreadFormulaPool::share(SpreadFormula& formula) {
    if (!formula.root || !placeable(*formula.root))
        return;
    const QString key = (formula.a1Style ? QLatin1Char('A') : QLatin1Char('R')) + formula.toR1C1Text();
    std::weak_ptr<const SpreadSharedFormula>& slot = mForms[key];
    std::shared_ptr<const SpreadSharedFormula> form = slot.lock();
    if (!form) {
        auto made = std::make_shared<SpreadSharedFormula>();
        made->positionFree = !hasRange(*formula.root);
        made->root = std::move(formula.root);
        made->baseRow = formula.baseRow;
        made->baseColumn = formula.baseColumn;
        form = made;
        slot = form;
    }
    formula.root.reset();
    formula.shared = std::move(form);
    // Texts whose formulas are all gone are swept out once the table has doubled.
    if (std::size_t(mForms.size()) >= mPruneAt) {
        for (auto it = mForms.begin(); it != mForms.end();)
            it = it->expired() ? mForms.erase(it) : std::next(it);
        mPruneAt = std::max<std::size_t>(1024, 2 * std::size_t(mForms.size()));
    }
}

} // namespace jex::objects::spread
