#pragma once

// Worksheet formulas: the token list of a formula text, its syntax tree, the tree written back as
// A1 or R1C1 text or translated into one script expression, and the re-basing of its references
// when cells are copied or rows and columns are inserted or deleted.

#include <jex_ui_spread/extras/spread_index.h>

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::spread {

struct SpreadFormulaToken {
    enum Kind : std::int32_t {
        Integer = 1, Real, Boolean, String, CellReference, Identifier, Function, Error, AddSub,
        MulDiv, Power, Percent, Concat, Equality, Relation, LeftBrace, RightBrace, LeftParen,
        RightParen, Comma, Semicolon, Colon, Exclamation, End
    };
    std::int32_t kind = 0;
    QString text;
    // Where the token starts in the formula text.
    int at = 0;
};

class SpreadFormulaTokenizer {
public:
    SpreadFormulaTokenizer() { mTokens.reserve(1000); }

    // Cuts the text (without its leading "=") into tokens; false for text that starts no token.
    bool tokenize(const QString& text, bool a1Style);
    // After a failed tokenize, why the text is no formula (for a person to read).
    const QString& refusal() const { return mRefusal; }
    std::int32_t currentKind() const;
    QString currentText() const;
    std::size_t size() const { return mTokens.size(); }
    const SpreadFormulaToken& at(std::size_t i) const { return *mTokens[i]; }
    // The error type an error literal stands for (#N/A 1 to #NULL! 7, in either case); 0 for
    // a literal of another name.
    static int errorLiteralType(const QString& literal);

    std::size_t position = 0;

private:
    bool refuse(QString why);

    std::vector<std::shared_ptr<SpreadFormulaToken>> mTokens;
    QString mRefusal;
};

class SpreadFormulaNode;
class SpreadReferenceFunctions;
struct SpreadArrayPlace;
using SpreadFormulaNodePtr = std::shared_ptr<SpreadFormulaNode>;

// One node of a formula tree. Operators, terms, calls and arrays differ only by kind, so they share
// this class; references carry positions and have classes of their own.
class SpreadFormulaNode {
public:
    enum Kind : std::int32_t {
        EqualityExp = 0, InequalityExp, StrCatExp, AddSubExp, MulDivExp, PowerExp, PercentExp,
        UnaryPrefixExp, CellRefRangeAdd, CellRefRangeAnd, CellRefRange, CellRef, Array, Number,
        Boolean, String, ErrorVal, ArrayRowSeparator, ArrayColSeparator, Function, ParamSeparator,
        ParenExp, Identifier
    };

    SpreadFormulaNode(std::int32_t kind, QString text) : kind(kind), text(std::move(text)) {}
    virtual ~SpreadFormulaNode();

    // A deep copy, made without recursion as every walk of a tree is (see nesting()).
    SpreadFormulaNodePtr clone() const;
    virtual QString toScript(std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                             const SpreadReferenceFunctions& functions) const;
    virtual QString toA1Text() const;
    virtual QString toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const;
    virtual void collectReferences(SpreadRangeArray& out) const;
    // A positive delta inserts before the position, a negative one deletes from it; references
    // pushed past the last row or column (lastRow, lastColumn) are destroyed.
    virtual bool adjustForInsertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta,
                                       std::int64_t columnDelta, std::int64_t lastRow, std::int64_t lastColumn);
    virtual bool shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset);
    // The source block's cells cut and pasted onto the destination block of the same size.
    virtual bool moveBlock(const SpreadRange& source, const SpreadRange& destination);
    // Two blocks of the same size exchanged.
    virtual bool swapBlocks(const SpreadRange& first, const SpreadRange& second);
    virtual void copyFrom(const SpreadFormulaNode& other);

    // How deep the subtree nests (1 for a leaf): parentheses, calls, signs, percents and operators
    // of different precedence each add a level, while the left operand of a chain of one
    // operator class (1+2-3+..., a*b/c*..., x&y&z...) adds none, since the walks go along a chain
    // without nesting. The parser refuses a tree beyond maxNesting, so that every walk that does
    // nest stays within a small native stack whatever the length of the formula.
    static constexpr std::uint32_t maxNesting = 256;
    std::uint32_t nesting() const { return mNesting; }
    void addChild(SpreadFormulaNodePtr child);
    // Whether an operator node of this kind takes a left operand of that kind as the earlier
    // part of its own chain.
    static bool continuesChain(std::int32_t kind, std::int32_t leftKind);

    // An array formula's tree as script: its blocks of values computed element by element, and
    // the formula's value the element at the cell of `place` in its block.
    static QString arrayScript(const SpreadFormulaNode& root, std::int64_t baseRow, std::int64_t baseColumn,
                               const SpreadArrayPlace& place, const SpreadReferenceFunctions& functions);
    // Whether the sheet computes the tree as an array formula (SpreadFormula::computable).
    static bool arrayComputable(const SpreadFormulaNode& root);


    std::int32_t kind;
    QString text;
    std::vector<SpreadFormulaNodePtr> mChildren;

protected:
    // A node of the same class with the same fields and nesting, without children.
    virtual SpreadFormulaNodePtr emptyCopy() const;
    // Kind, text and nesting taken from the other node.
    void copyHead(const SpreadFormulaNode& other);
    // Calls op on every reference below this node (cells and ranges, whose own operations go
    // into their ends), each even after another failed; true when every call was.
    template <class Op>
    bool eachReference(Op&& op);

private:
    std::uint32_t mNesting = 1;
};

// How a walk goes on from a node: into its children, past them, or not at all.
enum class SpreadFormulaWalk : std::uint8_t { Into, Over, Stop };

// Calls visit on the node and every node below it, each node before its children and the
// children in order, without recursion: a chain of operands is as deep as it is long. False
// when a visit stopped the walk.
template <class Node, class Visit>
bool walkFormula(Node& root, Visit&& visit) {
    // Room for the nodes pending in an ordinary formula without taking any from the heap.
    QVarLengthArray<Node*, 32> pending;
    pending.append(&root);
    while (!pending.isEmpty()) {
        Node* node = pending.last();
        pending.removeLast();
        const SpreadFormulaWalk next = visit(*node);
        if (next == SpreadFormulaWalk::Stop)
            return false;
        if (next == SpreadFormulaWalk::Into)
            for (auto child = node->mChildren.rbegin(); child != node->mChildren.rend(); ++child)
                pending.append(child->get());
    }
    return true;
}

template <class Op>
bool SpreadFormulaNode::eachReference(Op&& op) {
    bool ok = true;
    walkFormula(*this, [&](SpreadFormulaNode& node) {
        if (&node == this || (node.kind != CellRef && node.kind != CellRefRange))
            return SpreadFormulaWalk::Into;
        ok = op(node) && ok;
        return SpreadFormulaWalk::Over;
    });
    return ok;
}

class SpreadFormulaCellRef : public SpreadFormulaNode {
public:
    SpreadFormulaCellRef() : SpreadFormulaNode(CellRef, QString()) {}
    QString toScript(std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                             const SpreadReferenceFunctions& functions) const override;
    QString toA1Text() const override;
    QString toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const override;
    void collectReferences(SpreadRangeArray& out) const override;
    bool adjustForInsertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta,
                               std::int64_t columnDelta, std::int64_t lastRow, std::int64_t lastColumn) override;
    bool shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset) override;
    bool moveBlock(const SpreadRange& source, const SpreadRange& destination) override;
    bool swapBlocks(const SpreadRange& first, const SpreadRange& second) override;
    void copyFrom(const SpreadFormulaNode& other) override;

    std::int64_t row = 0;     // 0: no row (a whole column)
    std::int64_t column = 0;  // 0: no column (a whole row)
    bool rowAbsolute = false;
    bool columnAbsolute = false;
    bool invalid = false;

protected:
    SpreadFormulaNodePtr emptyCopy() const override;
};

class SpreadFormulaCellRefRange : public SpreadFormulaNode {
public:
    SpreadFormulaCellRefRange() : SpreadFormulaNode(CellRefRange, QStringLiteral(":")) {}
    QString toScript(std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                             const SpreadReferenceFunctions& functions) const override;
    QString toA1Text() const override;
    QString toR1C1Text(std::int64_t baseRow, std::int64_t baseColumn) const override;
    void collectReferences(SpreadRangeArray& out) const override;
    bool adjustForInsertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta,
                               std::int64_t columnDelta, std::int64_t lastRow, std::int64_t lastColumn) override;
    bool shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset) override;
    bool moveBlock(const SpreadRange& source, const SpreadRange& destination) override;
    bool swapBlocks(const SpreadRange& first, const SpreadRange& second) override;
    void copyFrom(const SpreadFormulaNode& other) override;

    SpreadFormulaCellRef& start() const;
    SpreadFormulaCellRef& end() const;

    bool invalid = false;

protected:
    SpreadFormulaNodePtr emptyCopy() const override;
};

// One parsed tree that the formulas of the same relative text share, as it stands at the cell
// that made it. It is never changed: a formula about to change takes a copy of its own.
struct SpreadSharedFormula {
    SpreadFormulaNodePtr root;
    std::int64_t baseRow = 1;
    std::int64_t baseColumn = 1;
    // Without range references the script is the same at every cell (relative references are
    // written as offsets), so it is translated once for all.
    bool positionFree = false;
    mutable QString statement;
};

// Where a cell stands in the block of an array formula, which computes over its ranges element
// by element and gives each cell of its block the element at the cell's place: the block's
// size and the cell's offset in it. No rows: the formula is no array formula.
struct SpreadArrayPlace {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;

    bool isArray() const { return rows > 0; }
    friend bool operator==(const SpreadArrayPlace& a, const SpreadArrayPlace& b) {
        return a.rows == b.rows && a.columns == b.columns && a.row == b.row && a.column == b.column;
    }
};

// The parsed part of a cell's formula: a tree of its own, or a shared one (see
// SpreadFormulaPool) read as if its relative references were placed at this formula's base.
class SpreadFormula {
public:
    SpreadFormula() = default;
    SpreadFormula(const SpreadFormula& other);
    SpreadFormula& operator=(const SpreadFormula& other);
    SpreadFormula(SpreadFormula&&) noexcept = default;
    SpreadFormula& operator=(SpreadFormula&&) noexcept = default;

    // A tree, own or shared; false for no formula or one that did not parse.
    bool valid() const { return root || shared; }
    bool isShared() const { return bool(shared); }
    void collectReferences(SpreadRangeArray& out) const;

    // Builds the tree from the tokens; false (and no tree) on a syntax error or no tokens, with
    // why in `refusal` when given.
    bool parse(std::shared_ptr<SpreadFormulaTokenizer> tokens, std::int64_t baseRow, std::int64_t baseColumn,
               bool a1Style, QString* refusal = nullptr);
    // Why a formula text (without its "=") does not parse, for a person to read: the empty text
    // when it parses, and for the empty text.
    static QString refusal(const QString& text, bool a1Style);
    // Whether a formula text is refused only for what stands after the end of a whole formula
    // at its beginning ("1 2", "A1)"), which the sheet once computed, leaving the rest out.
    static bool refusedPastItsEnd(const QString& text, bool a1Style);
    // The script text; the functions that take references are those of the table given.
    QString toScript(const SpreadReferenceFunctions& functions) const;
    // The script as the one statement the sheet compiles (empty without a tree, and for an
    // array formula the sheet does not compute); formulas that share a position-free tree
    // share its text.
    QString toStatement(const SpreadReferenceFunctions& functions) const;
    // Whether the sheet computes the array formula: every block of values its ranges give ends
    // in an operator, an IF, an aggregate that takes blocks (SUM, PRODUCT, SUMSQ, AVERAGE, MAX,
    // MIN, MEDIAN, COUNT, COUNTA) or the formula's result. True for a formula of no array.
    bool computable() const;
    QString toA1Text() const;
    QString toR1C1Text() const;
    QString toStyleText() const { return a1Style ? toA1Text() : toR1C1Text(); }
    // The formula's text written as `written` was: its blanks, cases and number forms kept and
    // only the references replaced by the formula's own, when the two differ in references
    // alone; the formula's own text otherwise.
    QString toTextAsWritten(const QString& written) const;
    SpreadRangeArray references() const;
    bool setBaseCell(std::int64_t row, std::int64_t column);
    // Re-bases the relative references onto the cell (row, column), as copying the formula does.
    bool moveTo(std::int64_t row, std::int64_t column);
    // Rows or columns inserted (positive delta) or deleted (negative) at a 1-based position; the
    // formula's own cell follows.
    bool insertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta, std::int64_t columnDelta,
                      std::int64_t lastRow, std::int64_t lastColumn);
    // A block (1-based, inclusive) moved so that its corner lands on (dstTop, dstLeft); the formula's
    // own cell follows when it lies in the block.
    bool moveBlock(std::int64_t srcTop, std::int64_t srcLeft, std::int64_t srcBottom, std::int64_t srcRight,
                   std::int64_t dstTop, std::int64_t dstLeft);
    // A block exchanged with the one of its size at (secondTop, secondLeft); (cellRow, cellColumn)
    // is where the formula's cell now is when it lay in the second block (0: moved back by the offset).
    bool swapBlocks(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                    std::int64_t secondTop, std::int64_t secondLeft, std::int64_t cellRow, std::int64_t cellColumn);

    // The own tree; null while the formula is shared.
    SpreadFormulaNodePtr root;
    std::shared_ptr<const SpreadSharedFormula> shared;
    std::int64_t baseRow = 1;
    std::int64_t baseColumn = 1;
    std::int32_t a1Style = 1;
    SpreadArrayPlace array;

private:
    friend class SpreadFormulaPool;
    // The shared tree copied and placed at the base, to change or to read absolute positions.
    SpreadFormulaNodePtr placedCopy() const;
    void own();
};

// The shared trees of a sheet's formulas, by their relative (R1C1) text and reference style: a
// column filled with one formula holds one tree. Trees no formula uses any more are dropped.
class SpreadFormulaPool {
public:
    // The formula's own tree is given up for the shared one of its text (made from it when
    // there is none). A tree with a reference before the first line stays its own: moved to
    // another base, it would not read the same.
    void share(SpreadFormula& formula);
    std::size_t size() const { return std::size_t(mForms.size()); }

private:
    QHash<QString, std::weak_ptr<const SpreadSharedFormula>> mForms;
    std::size_t mPruneAt = 1024;
};

} // namespace jex::objects::spread
