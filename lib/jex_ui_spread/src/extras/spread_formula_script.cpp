// A formula tree translated into one script expression whose every call is a method of the Spread
// object. Formula text comes from files and the clipboard, so none of it reaches the script as a
// free name: a function becomes a call of the Spread object's method "spread_" + its name (the
// tokenizer lets only letters, digits, "_" and "." into that name), so a Spread subclass adds
// worksheet functions by declaring such methods; words become the unknown-name error and
// literals are escaped.

#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace jex::objects::spread {
namespace {

using N = SpreadFormulaNode;

constexpr std::int32_t cellFlag = 1;
// Set for an arithmetic operand: a cell reference reads the cell as a number in one call.
constexpr std::int32_t numberFlag = 2;
// Set for the left operand of a comparison: a cell reference gives only its position, which
// the comparison reads itself.
constexpr std::int32_t positionFlag = 4;
// Set inside an array formula: a block of values (a range, an operator or IF over one) is
// computed element by element.
constexpr std::int32_t arrayFlag = 8;
const char* const unknownName = "cellError(6)";

QString errorLiteral(const QString& literal) {
    const int type = SpreadFormulaTokenizer::errorLiteralType(literal);
    return type == 0 ? QString::fromLatin1(unknownName) : QStringLiteral("cellError(%1)").arg(type);
}

QString stringLiteral(const QString& s) {
    Q_ASSERT(s.size() >= 2 && s.at(0) == u'"' && s.at(s.size() - 1) == u'"');
    QString out(u'"');
    for (int i = 1; i < s.size() - 1; ++i) {
        const QChar c = s.at(i);
        if (c == u'"' && i + 1 < s.size() - 1 && s.at(i + 1) == u'"') {
            out += QStringLiteral("\\\"");
            ++i;
        } else if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out + u'"';
}

const N& unwrapped(const N& n) {
    const N* p = &n;
    while (p->kind == N::ParenExp)
        p = p->mChildren[0].get();
    return *p;
}

bool needsNumber(const N& n);

// An IF of three arguments whose both results are numbers already gives a number: it is
// translated into a choice between them (functionCall).
bool choosesNumbers(const N& n) {
    const auto& c = n.mChildren;
    return n.text.compare(QLatin1String("if("), Qt::CaseInsensitive) == 0 && c.size() == 5 &&
           c[1]->kind == N::ParamSeparator && c[3]->kind == N::ParamSeparator && c[0]->kind != N::ParamSeparator &&
           c[2]->kind != N::ParamSeparator && c[4]->kind != N::ParamSeparator && !needsNumber(*c[2]) &&
           !needsNumber(*c[4]);
}

bool needsNumber(const N& n) {
    const N& inner = unwrapped(n);
    switch (inner.kind) {
    case N::Function: return !choosesNumbers(inner);
    case N::EqualityExp: case N::InequalityExp: case N::StrCatExp: case N::CellRefRange: case N::CellRef:
    case N::Boolean: case N::String: case N::ErrorVal: case N::Identifier:
        return true;
    default: return false;
    }
}

bool needsText(const N& n) {
    switch (unwrapped(n).kind) {
    case N::StrCatExp: case N::CellRefRangeAdd: case N::CellRefRangeAnd: case N::Array: case N::String:
    case N::ArrayRowSeparator: case N::ArrayColSeparator: case N::ParamSeparator:
        return false;
    default: return true;
    }
}

// A built-in worksheet function gives a plain value or raises its error; only IF passes an
// argument on as it is, and a function of the sheet's own class may give anything.
bool givesPlainValue(const N& function) {
    static const QSet<QString> builtIn = [] {
        QSet<QString> names;
        for (const SpreadWorksheetFunction::Declaration& d : SpreadWorksheetFunction::declarations())
            names.insert(QString::fromUtf16(d.name));
        names.remove(QStringLiteral("spread_if"));
        return names;
    }();
    const QString name = function.text.left(function.text.size() - 1).toLower();
    return builtIn.contains(QStringLiteral("spread_") + name);
}

// Whether a value may be an error value, or another object whose truth is no worksheet truth:
// an IF's condition of such a kind is read through cellCondition, which raises the error. A
// comparison, a cell's value, a number, a text or a built-in function's value needs no such
// reading.
bool needsCondition(const N& n) {
    const N& inner = unwrapped(n);
    switch (inner.kind) {
    case N::Function: return !givesPlainValue(inner);
    case N::ErrorVal: case N::Identifier: case N::CellRefRange: case N::CellRefRangeAdd:
    case N::CellRefRangeAnd:
        return true;
    case N::CellRef: return static_cast<const SpreadFormulaCellRef&>(inner).invalid;
    default: return false;
    }
}

bool isIf(const N& n) {
    return n.kind == N::Function && n.text.compare(QLatin1String("if("), Qt::CaseInsensitive) == 0;
}

// Whether a node of an array formula gives a block of values: a range, and an operator or an
// IF over one. Every other function makes one value of what it is given.
bool arrayValued(const N& n) {
    switch (n.kind) {
    case N::CellRefRange: return true;
    case N::Function:
        if (!isIf(n))
            return false;
        [[fallthrough]];
    case N::ParenExp: case N::UnaryPrefixExp: case N::PercentExp: case N::EqualityExp: case N::InequalityExp:
    case N::StrCatExp: case N::AddSubExp: case N::MulDivExp: case N::PowerExp:
        return std::any_of(n.mChildren.begin(), n.mChildren.end(),
                           [](const SpreadFormulaNodePtr& child) { return arrayValued(*child); });
    default: return false;
    }
}

// The aggregates whose walks take blocks of values as they take ranges.
bool takesBlocks(const N& function) {
    static const QSet<QString> names{QStringLiteral("sum("), QStringLiteral("product("), QStringLiteral("sumsq("),
                                     QStringLiteral("average("), QStringLiteral("max("), QStringLiteral("min("),
                                     QStringLiteral("median("), QStringLiteral("count("), QStringLiteral("counta(")};
    return names.contains(function.text.toLower());
}

QString wrapped(const char* conversion, const QString& inner) {
    return QString::fromLatin1(conversion) + u'(' + inner + u')';
}

// One part of a cell reference: an absolute one (or any without a base) as its number, a
// relative one as its distance from the base, which the sheet adds to the evaluated cell's
// own part when it reads the cell.
bool relativePart(bool absolute, std::int64_t base) { return !absolute && base > 0; }

std::int64_t referencePart(std::int64_t value, bool absolute, std::int64_t base) {
    return relativePart(absolute, base) ? value - base : value;
}

QString functionCall(const N& n, std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                     const SpreadReferenceFunctions& functions) {
    const QString typed = n.text.left(n.text.size() - 1);
    const QString name = typed.toLower();
    static const std::vector<std::int64_t> none;
    const std::vector<std::int64_t>* found = functions.positions(name);
    const std::vector<std::int64_t>& positions = found ? *found : none;
    const bool allPositions = found && found->empty();
    if (name == QLatin1String("if")) {
        std::vector<const N*> args;
        for (std::size_t i = 0; i < n.mChildren.size(); i += 2)
            args.push_back(n.mChildren[i].get());
        if (args.size() == 2 || args.size() == 3) {
            const QString condition = args[0]->toScript(baseRow, baseColumn, flags, functions);
            return QStringLiteral("( (") + (needsCondition(*args[0]) ? wrapped("cellCondition", condition) : condition) +
                   QStringLiteral(") ? (") +
                   args[1]->toScript(baseRow, baseColumn, flags, functions) + QStringLiteral(") : (") +
                   (args.size() == 3 ? args[2]->toScript(baseRow, baseColumn, flags, functions) : QStringLiteral("false")) +
                   QStringLiteral(") )");
        }
    }
    QString out = QStringLiteral("spread_") + QString(typed).replace(u'.', QStringLiteral("_dot_")) + u'(';
    std::int64_t position = 0;
    for (const SpreadFormulaNodePtr& child : n.mChildren) {
        if (child->kind == N::ParamSeparator) {
            out += QStringLiteral(", ");
            continue;
        }
        std::int32_t childFlags = flags;
        const bool byReference =
            allPositions || std::binary_search(positions.begin(), positions.end(), position);
        if (byReference && (child->kind == N::CellRef || child->kind == N::ParenExp))
            childFlags |= cellFlag;
        out += child->toScript(baseRow, baseColumn, childFlags, functions);
        ++position;
    }
    return out + u')';
}

// An operand of an arithmetic operation or a concatenation: a cell is read as a number by one
// call, anything else that may be no number (no text) goes through toExcelNumber (toExcelString).
QString operandScript(const N& n, std::size_t i, std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                      const SpreadReferenceFunctions& functions) {
    const N& operand = *n.mChildren[i];
    if (n.kind == N::StrCatExp)
        return needsText(operand) ? wrapped("toExcelString", operand.toScript(baseRow, baseColumn, flags, functions))
                                  : operand.toScript(baseRow, baseColumn, flags, functions);
    if (operand.kind == N::CellRef && !(flags & cellFlag))
        return operand.toScript(baseRow, baseColumn, flags | numberFlag, functions);
    return needsNumber(operand) ? wrapped("toExcelNumber", operand.toScript(baseRow, baseColumn, flags, functions))
                                : operand.toScript(baseRow, baseColumn, flags, functions);
}

// A chain of infix operators (1+2-3..., a&b&c...) as the script's own infix operators, left to
// right: down the left operands in a loop, then each operator with its right operand upwards,
// so that a chain of any length is written without recursing along it.
QString chainScript(const N& top, std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                    const SpreadReferenceFunctions& functions) {
    QVarLengthArray<const N*, 16> chain;
    chain.append(&top);
    while (N::continuesChain(chain.last()->kind, chain.last()->mChildren[0]->kind))
        chain.append(chain.last()->mChildren[0].get());
    QString out = operandScript(*chain.last(), 0, baseRow, baseColumn, flags, functions);
    for (int link = chain.size() - 1; link >= 0; --link) {
        const N& n = *chain[link];
        out += n.kind == N::StrCatExp ? QStringLiteral(" + ") : u' ' + n.text + u' ';
        out += operandScript(n, 1, baseRow, baseColumn, flags, functions);
    }
    return out;
}

// A block of values of an array formula: each operator and IF over blocks a call that computes
// it element by element (cellArrayOperation, cellArrayIf), ranges as range objects and cells as
// cell objects, so that an error stays with its element.
QString blockScript(const N& n, std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                    const SpreadReferenceFunctions& functions) {
    const std::int32_t operandFlags = flags & ~(cellFlag | numberFlag | positionFlag);
    const auto operand = [&](const N& child) {
        return child.toScript(baseRow, baseColumn, child.kind == N::CellRef ? operandFlags | cellFlag : operandFlags,
                              functions);
    };
    const auto operation = [&](const QString& op) {
        QString out = QStringLiteral("cellArrayOperation(\"") + op + u'"';
        for (const SpreadFormulaNodePtr& child : n.mChildren)
            out += QStringLiteral(", ") + operand(*child);
        return out + u')';
    };
    switch (n.kind) {
    case N::ParenExp: return u'(' + operand(*n.mChildren[0]) + u')';
    case N::PercentExp: return operation(QStringLiteral("%"));
    case N::StrCatExp: return operation(QStringLiteral("&"));
    case N::Function: {
        QString out = QStringLiteral("cellArrayIf(");
        for (const SpreadFormulaNodePtr& child : n.mChildren)
            out += child->kind == N::ParamSeparator ? QStringLiteral(", ") : operand(*child);
        return out + u')';
    }
    default: return operation(n.text);
    }
}

// An array formula's tree the sheet computes: no block of values reaches a function other than
// IF and the aggregates that take blocks, none meets an array constant or a union of ranges,
// and the blocks nest within the walks' bound.
bool computableNode(const N& n, std::uint32_t depth) {
    if (n.kind == N::Array || n.kind == N::CellRefRangeAdd || n.kind == N::CellRefRangeAnd)
        return false;
    const bool block = arrayValued(n);
    if (block && depth >= N::maxNesting)
        return false;
    if (n.kind == N::Function && !isIf(n) && !takesBlocks(n) &&
        std::any_of(n.mChildren.begin(), n.mChildren.end(),
                    [](const SpreadFormulaNodePtr& child) { return arrayValued(*child); }))
        return false;
    return std::all_of(n.mChildren.begin(), n.mChildren.end(), [&](const SpreadFormulaNodePtr& child) {
        return computableNode(*child, block ? depth + 1 : depth);
    });
}

} // namespace

QString SpreadFormulaNode::arrayScript(const SpreadFormulaNode& root, std::int64_t baseRow, std::int64_t baseColumn,
                                       const SpreadArrayPlace& place, const SpreadReferenceFunctions& functions) {
    return QStringLiteral("cellArrayElement(") + root.toScript(baseRow, baseColumn, arrayFlag, functions) +
           QStringLiteral(", %1, %2)").arg(place.row).arg(place.column);
}

bool SpreadFormulaNode::arrayComputable(const SpreadFormulaNode& root) {
    return computableNode(root, 0);
}

QString SpreadFormulaNode::toScript(std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                                    const SpreadReferenceFunctions& functions) const {
    if ((flags & arrayFlag) && arrayValued(*this))
        return blockScript(*this, baseRow, baseColumn, flags, functions);
    auto child = [&](std::size_t i, std::int32_t f) { return mChildren[i]->toScript(baseRow, baseColumn, f, functions); };
    auto number = [&](std::size_t i) { return operandScript(*this, i, baseRow, baseColumn, flags, functions); };
    // A comparison's left operand: a cell's position when the right one is a literal (so that
    // reading the cell later changes nothing: the literal can neither fail nor change the
    // sheet), or the value of anything else.
    auto compared = [&]() {
        const N& left = *mChildren[0];
        const std::int32_t right = mChildren[1]->kind;
        if (left.kind == CellRef && !static_cast<const SpreadFormulaCellRef&>(left).invalid && !(flags & cellFlag) &&
            (right == Number || right == String || right == Boolean))
            return child(0, flags | positionFlag);
        return child(0, flags);
    };
    switch (kind) {
    case AddSubExp:
    case MulDivExp:
    case StrCatExp: return chainScript(*this, baseRow, baseColumn, flags, functions);
    case PowerExp: return QStringLiteral("spread_power(") + child(0, flags) + QStringLiteral(", ") + child(1, flags) + u')';
    case PercentExp:
        return needsNumber(*mChildren[0]) ? u'(' + number(0) + QStringLiteral(" * 0.01)")
                                          : QStringLiteral("((") + child(0, flags) + QStringLiteral(") * 0.01)");
    case UnaryPrefixExp:
        // A sign before a sign is put in parentheses: "--" and "++" are the script's own
        // decrement and increment.
        if (mChildren[0]->kind == UnaryPrefixExp)
            return text + u'(' + number(0) + u')';
        return text + number(0);
    case EqualityExp:
        return (text == QLatin1String("<>") ? QStringLiteral("!cellEqual(") : QStringLiteral("cellEqual(")) + compared() +
               QStringLiteral(" , ") + child(1, flags) + u')';
    case InequalityExp:
        return QStringLiteral("cellInequal(") + compared() + QStringLiteral(" , \"") + text +
               QStringLiteral("\" , ") + child(1, flags) + u')';
    case ParenExp: {
        const std::int32_t k = mChildren[0]->kind;
        return u'(' + child(0, (k == CellRef || k == ParenExp) ? flags : (flags & ~cellFlag)) + u')';
    }
    case CellRefRangeAdd:
    case CellRefRangeAnd:
        return (kind == CellRefRangeAdd ? QStringLiteral("cellRangeAdd(") : QStringLiteral("cellRangeAnd(")) +
               child(0, 0) + QStringLiteral(", ") + child(1, 0) + u')';
    case Function: return functionCall(*this, baseRow, baseColumn, flags, functions);
    case ParamSeparator: return QStringLiteral(", ");
    case Number: return text;
    case Boolean: return text.toLower();
    case String: return stringLiteral(text);
    case ErrorVal: return errorLiteral(text);
    case Identifier: return QString::fromLatin1(unknownName);
    default: return QString();  // array constants contribute nothing
    }
}

QString SpreadFormulaCellRef::toScript(std::int64_t baseRow, std::int64_t baseColumn, std::int32_t flags,
                                       const SpreadReferenceFunctions&) const {
    if (invalid)
        return (flags & numberFlag) ? QStringLiteral("toExcelNumber(cellError(3))") : QStringLiteral("cellError(3)");
    // The relative parts are named by a third argument (1 the row, 2 the column), so that the
    // text stays the same wherever the formula is filled and reading it takes one call.
    const int relative = (relativePart(rowAbsolute, baseRow) ? 1 : 0) | (relativePart(columnAbsolute, baseColumn) ? 2 : 0);
    if (flags & positionFlag)
        return QString::number(referencePart(row, rowAbsolute, baseRow)) + QStringLiteral(", ") +
               QString::number(referencePart(column, columnAbsolute, baseColumn)) + QStringLiteral(", ") +
               QString::number(relative);
    QString out = (flags & cellFlag)     ? (relative ? QStringLiteral("relativeCell(") : QStringLiteral("cell("))
                  : (flags & numberFlag) ? QStringLiteral("cellNumber(")
                                         : QStringLiteral("cellValue(");
    out += QString::number(referencePart(row, rowAbsolute, baseRow)) + QStringLiteral(", ") +
           QString::number(referencePart(column, columnAbsolute, baseColumn));
    if (relative)
        out += QStringLiteral(", ") + QString::number(relative);
    return out + u')';
}

QString SpreadFormulaCellRefRange::toScript(std::int64_t, std::int64_t, std::int32_t,
                                            const SpreadReferenceFunctions&) const {
    if (invalid)
        return QStringLiteral("cellError(3)");
    return QStringLiteral("cellRange(%1, %2, %3, %4)").arg(start().row).arg(start().column).arg(end().row).arg(end().column);
}

} // namespace jex::objects::spread
