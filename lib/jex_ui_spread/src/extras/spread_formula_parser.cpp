// The recursive-descent parser that builds a formula tree from tokens, and the formula record
// that holds the tree of one cell.

#include <jex_ui_spread/exceptions/spread_formula_errors.h>
#include <jex_ui_spread/extras/spread_formula_node.h>

#include <QRegularExpression>

namespace jex::objects::spread {
namespace {

using Token = SpreadFormulaToken;
using Node = SpreadFormulaNode;

class Parser {
public:
    Parser(SpreadFormulaTokenizer& tokens, std::int64_t baseRow, std::int64_t baseColumn, bool a1Style)
        : t(tokens), baseRow(baseRow), baseColumn(baseColumn), a1Style(a1Style) {}

    // The whole formula: one expression and nothing after it, so that no token of the text
    // is dropped from what is computed (1 2, A1), SUM(1)2).
    SpreadFormulaNodePtr formula() {
        SpreadFormulaNodePtr root = comparison(false);
        if (t.currentKind() != Token::End) {
            leftOver = true;
            fail(QStringLiteral("%1 stands after the end of the formula").arg(quoted(t.currentText())));
        }
        return root;
    }

    SpreadFormulaNodePtr comparison(bool argument) {
        // Every nesting level passes through here or through a prefix sign: counting both bounds
        // the parser's own stack whatever the text holds. The operands of a chain are read in a
        // loop, so a chain's length costs no depth.
        const Depth guard(*this);
        return binaryLevel(0, argument);
    }

private:
    struct Depth {
        explicit Depth(Parser& p) : p(p) {
            if (++p.depth > Node::maxNesting)
                p.tooDeep();
        }
        ~Depth() { --p.depth; }
        Parser& p;
    };

    // A syntax error, with why for the person who wrote the formula.
    [[noreturn]] void fail(QString why) {
        refusal = std::move(why);
        throw exceptions::UI::Spread::Arithmetic_SpreadFormulaInvalid();
    }
    // A piece of the formula as a reason names it: a long one cut short.
    static QString quoted(const QString& piece) {
        constexpr int longest = 32;
        return u'\'' + (piece.size() > longest ? piece.left(longest) + QChar(0x2026) : piece) + u'\'';
    }
    [[noreturn]] void tooDeep() { fail(QStringLiteral("it nests deeper than %1 levels").arg(Node::maxNesting)); }
    // The current token where it cannot stand.
    [[noreturn]] void misplaced() {
        if (t.currentKind() == Token::End)
            fail(QStringLiteral("it ends where a value is missing"));
        fail(QStringLiteral("%1 stands where a value belongs").arg(quoted(t.currentText())));
    }

    SpreadFormulaNodePtr checked(SpreadFormulaNodePtr node) {
        if (node->nesting() > Node::maxNesting)
            tooDeep();
        return node;
    }

    // The left-associative binary levels, lowest precedence first: comparison, concatenation,
    // addition, multiplication, power; the operand of the last is a percent expression.
    SpreadFormulaNodePtr binaryLevel(int level, bool argument) {
        static constexpr int levels = 5;
        auto operand = [&] { return level + 1 < levels ? binaryLevel(level + 1, argument) : percent(argument); };
        SpreadFormulaNodePtr left = operand();
        for (;;) {
            const std::int32_t k = t.currentKind();
            std::int32_t kind = -1;
            switch (level) {
            case 0: kind = k == Token::Equality ? Node::EqualityExp : k == Token::Relation ? Node::InequalityExp : -1; break;
            case 1: kind = k == Token::Concat ? Node::StrCatExp : -1; break;
            case 2: kind = k == Token::AddSub ? Node::AddSubExp : -1; break;
            case 3: kind = k == Token::MulDiv ? Node::MulDivExp : -1; break;
            default: kind = k == Token::Power ? Node::PowerExp : -1; break;
            }
            if (kind < 0)
                return left;
            auto node = std::make_shared<Node>(kind, t.currentText());
            ++t.position;
            node->addChild(std::move(left));
            node->addChild(operand());
            left = checked(node);
        }
    }

    SpreadFormulaNodePtr percent(bool argument) {
        SpreadFormulaNodePtr operand = unary(argument);
        while (t.currentKind() == Token::Percent) {
            auto node = std::make_shared<Node>(Node::PercentExp, QStringLiteral("%"));
            ++t.position;
            node->addChild(std::move(operand));
            operand = checked(node);
        }
        return operand;
    }

    SpreadFormulaNodePtr unary(bool argument) {
        if (t.currentKind() != Token::AddSub)
            return primary(argument);
        const Depth guard(*this);
        auto node = std::make_shared<Node>(Node::UnaryPrefixExp, t.currentText());
        ++t.position;
        node->addChild(unary(argument));
        return checked(node);
    }

    bool nextIsColon() {
        ++t.position;
        const bool colon = t.currentKind() == Token::Colon;
        --t.position;
        return colon;
    }

    // In A1 style column letters alone (A, $XFD) before a colon begin a range of whole columns,
    // A:C, the form in which whole columns are also written.
    bool columnWord() const {
        static const QRegularExpression letters(
            QStringLiteral("^\\$?(?:XF[A-D]|X[A-E][A-Z]|[A-W][A-Z]{2}|[A-Z]{2}|[A-Z])$"),
            QRegularExpression::CaseInsensitiveOption);
        return a1Style && t.currentKind() == Token::Identifier && letters.match(t.currentText()).hasMatch();
    }

    bool wholeColumnsStart() { return columnWord() && nextIsColon(); }

    bool referenceStart() {
        return t.currentKind() == Token::CellReference || (t.currentKind() == Token::Integer && nextIsColon()) ||
               wholeColumnsStart();
    }

    SpreadFormulaNodePtr term(std::int32_t kind) {
        auto node = std::make_shared<Node>(kind, t.currentText());
        ++t.position;
        return node;
    }

    SpreadFormulaNodePtr primary(bool argument) {
        switch (t.currentKind()) {
        case Token::Integer:
            if (nextIsColon())
                return referenceExpression(argument);
            return term(Node::Number);
        case Token::Real: return term(Node::Number);
        case Token::Boolean: return term(Node::Boolean);
        case Token::Error: return term(Node::ErrorVal);
        case Token::String: return term(Node::String);
        case Token::Identifier:
            if (wholeColumnsStart())
                return referenceExpression(argument);
            return term(Node::Identifier);
        case Token::LeftBrace: return array();
        case Token::CellReference: return referenceExpression(argument);
        case Token::Function: return function();
        case Token::LeftParen: return parenthesised();
        default: misplaced();
        }
    }

    SpreadFormulaNodePtr referenceExpression(bool argument) {
        if (argument)
            return intersection();
        SpreadFormulaNodePtr left = intersection();
        while (t.currentKind() == Token::Comma) {
            auto node = std::make_shared<Node>(Node::CellRefRangeAdd, QStringLiteral(","));
            ++t.position;
            node->addChild(std::move(left));
            node->addChild(intersection());
            left = checked(node);
        }
        return left;
    }

    SpreadFormulaNodePtr intersection() {
        SpreadFormulaNodePtr left = range();
        while (referenceStart()) {
            auto node = std::make_shared<Node>(Node::CellRefRangeAnd, QString());
            node->addChild(std::move(left));
            node->addChild(range());
            left = checked(node);
        }
        return left;
    }

    SpreadFormulaNodePtr range() {
        const bool columns = columnWord();
        auto first = reference(t.currentText());
        ++t.position;
        auto node = std::make_shared<SpreadFormulaCellRefRange>();
        if (t.currentKind() == Token::Colon) {
            ++t.position;
            // Whole columns end in whole columns, and only they do.
            if (columns != columnWord() ||
                (!columns && t.currentKind() != Token::CellReference && t.currentKind() != Token::Integer))
                misplaced();
            auto second = reference(t.currentText());
            ++t.position;
            node->addChild(std::move(first));
            node->addChild(std::move(second));
            return node;
        }
        if (first->row != 0 && first->column != 0)
            return first;
        node->addChild(first->clone());
        node->addChild(std::move(first));
        return node;
    }

    std::shared_ptr<SpreadFormulaCellRef> reference(const QString& text) {
        auto ref = std::make_shared<SpreadFormulaCellRef>();
        if (a1Style) {
            static const QRegularExpression a1(QStringLiteral("^(?:(\\$?)([A-Za-z]{1,3})(?:(\\$?)([1-9][0-9]*))?|(\\$?)([1-9][0-9]*))$"));
            const QRegularExpressionMatch m = a1.match(text);
            if (!m.hasMatch())
                noReference(text);
            if (m.capturedLength(2)) {
                ref->columnAbsolute = m.capturedLength(1) > 0;
                ref->column = SpreadIndex::columnNameToNumber(m.captured(2).toUpper());
                if (m.capturedLength(4)) {
                    ref->rowAbsolute = m.capturedLength(3) > 0;
                    ref->row = number(m.captured(4));
                }
            } else {
                ref->rowAbsolute = m.capturedLength(5) > 0;
                ref->row = number(m.captured(6));
            }
            return ref;
        }
        static const QRegularExpression r1c1(QStringLiteral(
            "^(?:([rR])(?:\\[(-?[0-9]+)]|([0-9]+))?(?:([cC])(?:\\[(-?[0-9]+)]|([0-9]+))?)?|([cC])(?:\\[(-?[0-9]+)]|([0-9]+))?)$"));
        const QRegularExpressionMatch m = r1c1.match(text);
        if (!m.hasMatch())
            noReference(text);
        auto part = [&](int letter, int relative, int absolute, std::int64_t base, std::int64_t& value, bool& abs) {
            if (!m.capturedLength(letter))
                return;
            if (m.capturedLength(relative)) {
                value = base + number(m.captured(relative));
            } else if (m.capturedLength(absolute)) {
                value = number(m.captured(absolute));
                abs = true;
            } else {
                value = base;
            }
        };
        part(1, 2, 3, baseRow, ref->row, ref->rowAbsolute);
        part(4, 5, 6, baseColumn, ref->column, ref->columnAbsolute);
        part(7, 8, 9, baseColumn, ref->column, ref->columnAbsolute);
        return ref;
    }

    [[noreturn]] void noReference(const QString& text) {
        if (text.isEmpty())
            misplaced();
        fail(QStringLiteral("%1 is no cell reference").arg(quoted(text)));
    }

    // Digits past any sheet size would overflow; such a number names no cell.
    std::int64_t number(const QString& digits) {
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok);
        if (!ok || value > (qlonglong(1) << 40) || value < -(qlonglong(1) << 40))
            fail(QStringLiteral("%1 lies past every sheet").arg(quoted(digits)));
        return value;
    }

    SpreadFormulaNodePtr function() {
        const QString name = t.currentText();
        auto node = std::make_shared<Node>(Node::Function, name);
        ++t.position;
        while (t.currentKind() != Token::RightParen && t.currentKind() != Token::End) {
            if (t.currentKind() == Token::Comma) {
                node->addChild(std::make_shared<Node>(Node::ParamSeparator, QStringLiteral(",")));
                ++t.position;
            } else {
                node->addChild(comparison(true));
            }
        }
        if (t.currentKind() != Token::RightParen)
            fail(QStringLiteral("%1 is not closed by ')'").arg(quoted(name)));
        ++t.position;
        return checked(node);
    }

    SpreadFormulaNodePtr parenthesised() {
        auto node = std::make_shared<Node>(Node::ParenExp, QString());
        ++t.position;
        if (t.currentKind() == Token::RightParen)
            fail(QStringLiteral("the parentheses '()' hold nothing"));
        if (t.currentKind() == Token::End)
            misplaced();
        node->addChild(comparison(false));
        if (t.currentKind() != Token::RightParen)
            unclosed(u'(', u')');
        ++t.position;
        return checked(node);
    }

    SpreadFormulaNodePtr array() {
        auto node = std::make_shared<Node>(Node::Array, QString());
        ++t.position;
        while (t.currentKind() != Token::RightBrace && t.currentKind() != Token::End) {
            std::int32_t kind;
            switch (t.currentKind()) {
            case Token::Comma: kind = Node::ArrayColSeparator; break;
            case Token::Semicolon: kind = Node::ArrayRowSeparator; break;
            case Token::Integer: case Token::Real: kind = Node::Number; break;
            case Token::String: kind = Node::String; break;
            case Token::Boolean: kind = Node::Boolean; break;
            case Token::Error: kind = Node::ErrorVal; break;
            default: fail(QStringLiteral("%1 cannot stand in an array of constants").arg(quoted(t.currentText())));
            }
            node->addChild(term(kind));
        }
        if (t.currentKind() != Token::RightBrace)
            unclosed(u'{', u'}');
        ++t.position;
        return node;
    }

    // A bracket that is not closed where the current token stands.
    [[noreturn]] void unclosed(char16_t open, char16_t close) {
        if (t.currentKind() == Token::End)
            fail(QStringLiteral("a '%1' is not closed by '%2'").arg(QChar(open)).arg(QChar(close)));
        fail(QStringLiteral("%1 stands where a '%2' belongs").arg(quoted(t.currentText())).arg(QChar(close)));
    }

public:
    QString refusal;
    // The formula was refused for the tokens after its end alone.
    bool leftOver = false;

private:
    SpreadFormulaTokenizer& t;
    std::int64_t baseRow;
    std::int64_t baseColumn;
    bool a1Style;
    std::uint32_t depth = 0;
};

} // namespace

bool SpreadFormula::parse(std::shared_ptr<SpreadFormulaTokenizer> tokens, std::int64_t row, std::int64_t column,
                          bool a1, QString* refusal) {
    baseRow = row;
    baseColumn = column;
    a1Style = a1 ? 1 : 0;
    shared.reset();
    tokens->position = 0;
    if (tokens->currentKind() == Token::End) {
        root.reset();
        return false;
    }
    Parser parser(*tokens, row, column, a1);
    try {
        root = parser.formula();
    } catch (const jex_exception& e) {
        if (!exceptions::UI::Spread::is_Arithmetic_SpreadFormulaInvalid(e))
            throw;
        root.reset();
        if (refusal)
            *refusal = parser.refusal;
        return false;
    }
    return true;
}

QString SpreadFormula::refusal(const QString& text, bool a1Style) {
    auto tokens = std::make_shared<SpreadFormulaTokenizer>();
    if (!tokens->tokenize(text, a1Style))
        return tokens->refusal();
    SpreadFormula formula;
    QString why;
    if (!formula.parse(tokens, 1, 1, a1Style, &why))
        return why.isEmpty() ? QStringLiteral("it holds nothing to compute") : why;
    return QString();
}

bool SpreadFormula::refusedPastItsEnd(const QString& text, bool a1Style) {
    SpreadFormulaTokenizer tokens;
    if (!tokens.tokenize(text, a1Style) || tokens.currentKind() == Token::End)
        return false;
    Parser parser(tokens, 1, 1, a1Style);
    try {
        parser.formula();
    } catch (const jex_exception& e) {
        if (!exceptions::UI::Spread::is_Arithmetic_SpreadFormulaInvalid(e))
            throw;
        return parser.leftOver;
    }
    return false;
}

namespace {

// Whether two tokens of the same kind say the same but for their spelling: a reference may
// differ, a number be written otherwise (1E3, 1000) and a name in another case.
bool sameApartFromReference(const SpreadFormulaToken& a, const SpreadFormulaToken& b) {
    switch (a.kind) {
    case Token::CellReference: return true;
    case Token::Integer:
    case Token::Real: return a.text.toDouble() == b.text.toDouble();
    case Token::Boolean:
    case Token::Function:
    case Token::Identifier:
    case Token::Error: return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    default: return a.text == b.text;
    }
}

} // namespace

QString SpreadFormula::toTextAsWritten(const QString& written) const {
    const QString own = toStyleText();
    SpreadFormulaTokenizer before, after;
    if (written.isEmpty() || !before.tokenize(written, a1Style != 0) || !after.tokenize(own, a1Style != 0) ||
        before.size() != after.size())
        return own;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before.at(i).kind != after.at(i).kind || !sameApartFromReference(before.at(i), after.at(i)))
            return own;
    }
    QString text;
    text.reserve(written.size() + 16);
    int from = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const SpreadFormulaToken& old = before.at(i);
        if (old.kind != Token::CellReference)
            continue;
        text += written.midRef(from, old.at - from);
        text += after.at(i).text;
        from = old.at + old.text.size();
    }
    text += written.midRef(from);
    return text;
}

// A shared tree is copied by its handle: it is never changed.
SpreadFormula::SpreadFormula(const SpreadFormula& other)
    : root(other.root ? other.root->clone() : nullptr), shared(other.shared), baseRow(other.baseRow),
      baseColumn(other.baseColumn), a1Style(other.a1Style), array(other.array) {}

SpreadFormula& SpreadFormula::operator=(const SpreadFormula& other) {
    if (this != &other) {
        root = other.root ? other.root->clone() : nullptr;
        shared = other.shared;
        baseRow = other.baseRow;
        baseColumn = other.baseColumn;
        a1Style = other.a1Style;
        array = other.array;
    }
    return *this;
}

QString SpreadFormula::toScript(const SpreadReferenceFunctions& functions) const {
    const SpreadFormulaNodePtr placed = shared ? placedCopy() : root;
    if (!placed)
        return QString();
    return array.isArray() ? SpreadFormulaNode::arrayScript(*placed, baseRow, baseColumn, array, functions)
                           : placed->toScript(baseRow, baseColumn, 0, functions);
}

bool SpreadFormula::computable() const {
    if (!array.isArray())
        return true;
    const SpreadFormulaNode* tree = shared ? shared->root.get() : root.get();
    return tree && SpreadFormulaNode::arrayComputable(*tree);
}


QString SpreadFormula::toA1Text() const {
    if (shared)
        return placedCopy()->toA1Text();
    return root ? root->toA1Text() : QString();
}

// Formulas share a tree only when their R1C1 texts are equal, so the shared one reads the same.
QString SpreadFormula::toR1C1Text() const {
    if (shared)
        return shared->root->toR1C1Text(shared->baseRow, shared->baseColumn);
    return root ? root->toR1C1Text(baseRow, baseColumn) : QString();
}

SpreadRangeArray SpreadFormula::references() const {
    SpreadRangeArray out;
    collectReferences(out);
    return out;
}

bool SpreadFormula::setBaseCell(std::int64_t row, std::int64_t column) {
    if (row <= 0 || column <= 0)
        return false;
    own();
    baseRow = row;
    baseColumn = column;
    return true;
}

} // namespace jex::objects::spread
