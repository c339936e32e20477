// Formula text and the older Excel format's parsed tokens, both ways, over the library's
// grammar: numbers, texts, cell references, the operators and the functions SUM, AVERAGE, MIN,
// MAX, COUNT (over cells and blocks), ABS, ROUND and IF. Texts are read back with parentheses
// wherever the tokens' order needs them under the grammar's precedence.

#include "xls_formulas.h"

#include "xls_book.h"

#include <QLocale>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <vector>

namespace jex::vendor {

namespace {

// Tokens (value class where a class applies).
enum : std::uint8_t {
    kPtgExp = 0x01,
    kPtgAdd = 0x03,
    kPtgSub = 0x04,
    kPtgMul = 0x05,
    kPtgDiv = 0x06,
    kPtgPower = 0x07,
    kPtgConcat = 0x08,
    kPtgLT = 0x09,
    kPtgLE = 0x0A,
    kPtgEQ = 0x0B,
    kPtgGE = 0x0C,
    kPtgGT = 0x0D,
    kPtgNE = 0x0E,
    kPtgUplus = 0x12,
    kPtgUminus = 0x13,
    kPtgParen = 0x15,
    kPtgStr = 0x17,
    kPtgAttr = 0x19,
    kPtgInt = 0x1E,
    kPtgNum = 0x1F,
    kPtgFunc = 0x21,
    kPtgFuncVar = 0x22,
    kPtgRef = 0x24,
    kPtgArea = 0x25,
    kPtgRefN = 0x2C,
    kPtgAreaN = 0x2D,
};
// A token of the value class (the class bits 0x40 in place of the reference class's 0x20).
constexpr char valueClass(std::uint8_t ptg) {
    return char((ptg & 0x1F) | 0x40);
}
constexpr std::uint8_t kAttrSum = 0x10;
constexpr std::uint8_t kAttrChoose = 0x04;

struct Function {
    const char* name;
    std::uint16_t index;
    int fixedArgs; // -1: any number, a variable-argument token
    bool blocks;   // takes blocks of cells
};
const Function kFunctions[] = {
    {"COUNT", 0, -1, true}, {"IF", 1, -1, false},  {"SUM", 4, -1, true},   {"AVERAGE", 5, -1, true},
    {"MIN", 6, -1, true},   {"MAX", 7, -1, true},  {"ABS", 24, 1, false}, {"ROUND", 27, 2, false},
};

const Function* functionNamed(const QString& name) {
    for (const Function& f : kFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}
const Function* functionOf(std::uint16_t index) {
    for (const Function& f : kFunctions)
        if (f.index == index)
            return &f;
    return nullptr;
}

void append16(QByteArray& b, std::uint16_t v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    b.append(bytes, 2);
}
void appendDouble(QByteArray& b, double v) {
    char bytes[8];
    qToLittleEndian(v, bytes);
    b.append(bytes, 8);
}

// --- text to tokens: a descent over the grammar the library's formulas use ---
class TokenWriter {
public:
    explicit TokenWriter(const QString& text) : mText(text) {
        if (mText.startsWith(u'='))
            mPos = 1;
    }
    bool run(QByteArray& out) {
        if (!comparison())
            return false;
        skipSpace();
        if (mPos != mText.size())
            return false;
        out = mOut;
        return true;
    }

private:
    void skipSpace() {
        while (mPos < mText.size() && mText[mPos].isSpace())
            ++mPos;
    }
    bool take(const char* token) {
        skipSpace();
        const QLatin1String t(token);
        if (!mText.midRef(mPos).startsWith(t))
            return false;
        mPos += t.size();
        return true;
    }
    bool comparison() {
        if (!concatenation())
            return false;
        static const struct {
            const char* op;
            std::uint8_t ptg;
        } operators[] = {{"<>", kPtgNE}, {"<=", kPtgLE}, {">=", kPtgGE}, {"=", kPtgEQ}, {"<", kPtgLT}, {">", kPtgGT}};
        for (const auto& o : operators)
            if (take(o.op)) {
                if (!concatenation())
                    return false;
                mOut.append(char(o.ptg));
                return true;
            }
        return true;
    }
    bool concatenation() {
        if (!additive())
            return false;
        while (take("&")) {
            if (!additive())
                return false;
            mOut.append(char(kPtgConcat));
        }
        return true;
    }
    bool additive() {
        if (!term())
            return false;
        for (;;) {
            const std::uint8_t ptg = take("+") ? kPtgAdd : take("-") ? kPtgSub : 0;
            if (!ptg)
                return true;
            if (!term())
                return false;
            mOut.append(char(ptg));
        }
    }
    bool term() {
        if (!power())
            return false;
        for (;;) {
            const std::uint8_t ptg = take("*") ? kPtgMul : take("/") ? kPtgDiv : 0;
            if (!ptg)
                return true;
            if (!power())
                return false;
            mOut.append(char(ptg));
        }
    }
    bool power() {
        if (!unary())
            return false;
        while (take("^")) {
            if (!unary())
                return false;
            mOut.append(char(kPtgPower));
        }
        return true;
    }
    bool unary() {
        if (++mDepth > 48)
            return false;
        bool ok = false;
        if (take("-"))
            ok = unary() && (mOut.append(char(kPtgUminus)), true);
        else if (take("+"))
            ok = unary() && (mOut.append(char(kPtgUplus)), true);
        else
            ok = primary();
        --mDepth;
        return ok;
    }
    // A reference: its column and row from 1 and whether each is absolute.
    bool reference(std::int32_t& col, std::int32_t& row, bool& colAbsolute, bool& rowAbsolute) {
        skipSpace();
        int p = mPos;
        colAbsolute = p < mText.size() && mText[p] == u'$';
        if (colAbsolute)
            ++p;
        std::int64_t c = 0;
        const int lettersAt = p;
        while (p < mText.size() && mText[p].toUpper() >= u'A' && mText[p].toUpper() <= u'Z' && p - lettersAt < 4)
            c = c * 26 + (mText[p++].toUpper().unicode() - u'A' + 1);
        if (p == lettersAt)
            return false;
        rowAbsolute = p < mText.size() && mText[p] == u'$';
        if (rowAbsolute)
            ++p;
        std::int64_t r = 0;
        const int digitsAt = p;
        while (p < mText.size() && mText[p].isDigit() && p - digitsAt < 10)
            r = r * 10 + mText[p++].digitValue();
        if (p == digitsAt || (p < mText.size() && (mText[p].isLetterOrNumber() || mText[p] == u'(')))
            return false;
        col = std::int32_t(std::min<std::int64_t>(c, std::numeric_limits<std::int32_t>::max()));
        row = std::int32_t(std::min<std::int64_t>(r, std::numeric_limits<std::int32_t>::max()));
        mPos = p;
        return true;
    }
    bool referenceField(std::int32_t col, std::int32_t row, bool colAbsolute, bool rowAbsolute, QByteArray& rowOut,
                        QByteArray& colOut) {
        if (col < 1 || row < 1 || col > kXlsMaxCols || row > kXlsMaxRows)
            return false;
        append16(rowOut, std::uint16_t(row - 1));
        append16(colOut, std::uint16_t((col - 1) | (colAbsolute ? 0 : 0x4000) | (rowAbsolute ? 0 : 0x8000)));
        return true;
    }
    bool cell() {
        std::int32_t col = 0, row = 0;
        bool ca = false, ra = false;
        const int start = mPos;
        if (!reference(col, row, ca, ra)) {
            mPos = start;
            return false;
        }
        QByteArray r, c;
        if (!referenceField(col, row, ca, ra, r, c))
            return false;
        mOut.append(valueClass(kPtgRef));
        mOut += r + c;
        return true;
    }
    bool call(const QString& name) {
        const Function* f = functionNamed(name);
        if (!f)
            return false;
        int count = 0;
        if (!take(")")) {
            do {
                const int start = mPos;
                std::int32_t c = 0, r = 0, c2 = 0, r2 = 0;
                bool ca = false, ra = false, ca2 = false, ra2 = false;
                if (reference(c, r, ca, ra) && take(":")) {
                    if (!f->blocks || !reference(c2, r2, ca2, ra2))
                        return false;
                    QByteArray rows, cols;
                    if (!referenceField(c, r, ca, ra, rows, cols) || !referenceField(c2, r2, ca2, ra2, rows, cols))
                        return false;
                    mOut.append(char(kPtgArea));
                    mOut += rows + cols;
                } else {
                    mPos = start;
                    if (!comparison())
                        return false;
                }
                ++count;
            } while (take(","));
            if (!take(")"))
                return false;
        }
        // The library's functions take exactly these counts.
        if ((f->fixedArgs >= 0 && count != f->fixedArgs) || (f->index == 1 && count != 3) || count > 30)
            return false;
        if (f->fixedArgs >= 0) {
            mOut.append(valueClass(kPtgFunc));
        } else {
            mOut.append(valueClass(kPtgFuncVar));
            mOut.append(char(count));
        }
        append16(mOut, f->index);
        return true;
    }
    bool primary() {
        skipSpace();
        if (mPos >= mText.size())
            return false;
        if (take("(")) {
            if (!comparison() || !take(")"))
                return false;
            mOut.append(char(kPtgParen));
            return true;
        }
        const QChar first = mText[mPos];
        if (first == u'"') {
            QString text;
            for (++mPos; mPos < mText.size(); ++mPos) {
                if (mText[mPos] == u'"') {
                    if (mPos + 1 < mText.size() && mText[mPos + 1] == u'"') {
                        text += u'"';
                        ++mPos;
                        continue;
                    }
                    ++mPos;
                    if (text.size() > 255)
                        return false;
                    mOut.append(char(kPtgStr));
                    mOut.append(char(text.size()));
                    mOut.append(char(1)); // UTF-16
                    for (const QChar ch : std::as_const(text))
                        append16(mOut, ch.unicode());
                    return true;
                }
                text += mText[mPos];
            }
            return false;
        }
        if (first.isDigit() || first == u'.') {
            int end = mPos;
            while (end < mText.size() && (mText[end].isDigit() || mText[end] == u'.'))
                ++end;
            if (end < mText.size() && (mText[end] == u'e' || mText[end] == u'E')) {
                int e = end + 1;
                if (e < mText.size() && (mText[e] == u'+' || mText[e] == u'-'))
                    ++e;
                if (e < mText.size() && mText[e].isDigit()) {
                    while (e < mText.size() && mText[e].isDigit())
                        ++e;
                    end = e;
                }
            }
            bool ok = false;
            const double n = mText.midRef(mPos, end - mPos).toDouble(&ok);
            mPos = end;
            if (!ok || !std::isfinite(n))
                return false;
            if (n >= 0 && n <= 65535 && n == std::floor(n)) {
                mOut.append(char(kPtgInt));
                append16(mOut, std::uint16_t(n));
            } else {
                mOut.append(char(kPtgNum));
                appendDouble(mOut, n);
            }
            return true;
        }
        if (cell())
            return true;
        if (first.isLetter()) {
            int end = mPos;
            while (end < mText.size() && mText[end].isLetterOrNumber())
                ++end;
            const QString name = mText.mid(mPos, end - mPos);
            mPos = end;
            return take("(") && call(name);
        }
        return false;
    }

    const QString& mText;
    int mPos = 0;
    int mDepth = 0;
    QByteArray mOut;
};

// --- tokens to text ---
// Precedence levels of the grammar, lowest first.
enum Level { kComparison, kConcat, kAdditive, kTerm, kPower, kUnary, kPrimary };

struct Operand {
    QString text;
    int level = kPrimary;
    bool block = false;
};

QString wrapped(const Operand& o, int atLeast) {
    return o.level >= atLeast ? o.text : QLatin1Char('(') + o.text + QLatin1Char(')');
}

QString columnLetters(std::int32_t col) {
    QString letters;
    for (std::int32_t k = col; k > 0; k = (k - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((k - 1) % 26)));
    return letters;
}

// A reference field pair: row, then column with its relative flags. Relative tokens of a shared
// formula (`offsets`) hold distances from the cell; the others, positions.
QString referenceText(std::uint16_t rowField, std::uint16_t colField, bool offsets, std::int32_t col,
                      std::int32_t row, bool& ok) {
    const bool colRelative = colField & 0x4000, rowRelative = colField & 0x8000;
    std::int32_t c = colField & 0x3FFF, r = rowField;
    if (offsets) {
        if (colRelative)
            c = ((col - 1) + std::int8_t(colField & 0xFF)) & 0xFF;
        if (rowRelative)
            r = ((row - 1) + std::int16_t(rowField)) & 0xFFFF;
    }
    if (c >= kXlsMaxCols) {
        ok = false;
        return QString();
    }
    return (colRelative ? QString() : QStringLiteral("$")) + columnLetters(c + 1) +
           (rowRelative ? QString() : QStringLiteral("$")) + QString::number(r + 1);
}

} // namespace

bool xlsTokensOf(const QString& formula, QByteArray& tokens) {
    TokenWriter writer(formula);
    return writer.run(tokens);
}

bool xlsSharedFormulaAnchor(const QByteArray& tokens, std::int32_t& col, std::int32_t& row) {
    if (tokens.size() < 5 || std::uint8_t(tokens[0]) != kPtgExp)
        return false;
    row = std::int32_t(qFromLittleEndian<std::uint16_t>(tokens.constData() + 1)) + 1;
    col = std::int32_t(qFromLittleEndian<std::uint16_t>(tokens.constData() + 3)) + 1;
    return true;
}

bool formulaOfXlsTokens(const QByteArray& tokens, std::int32_t col, std::int32_t row, QString& formula) {
    std::vector<Operand> stack;
    const auto pop = [&stack](Operand& o) {
        if (stack.empty())
            return false;
        o = std::move(stack.back());
        stack.pop_back();
        return true;
    };
    const auto u16 = [&tokens](int at) { return qFromLittleEndian<std::uint16_t>(tokens.constData() + at); };
    int p = 0;
    while (p < tokens.size()) {
        const auto ptg = std::uint8_t(tokens[p++]);
        const std::uint8_t base = ptg >= 0x20 ? std::uint8_t((ptg & 0x1F) | 0x20) : ptg;
        const auto need = [&](int bytes) { return p + bytes <= tokens.size(); };
        switch (base) {
        case kPtgAdd: case kPtgSub: case kPtgMul: case kPtgDiv: case kPtgPower: case kPtgConcat:
        case kPtgLT: case kPtgLE: case kPtgEQ: case kPtgGE: case kPtgGT: case kPtgNE: {
            static const char* const ops[] = {"+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>"};
            static const int levels[] = {kAdditive, kAdditive, kTerm, kTerm, kPower, kConcat,
                                         kComparison, kComparison, kComparison, kComparison, kComparison, kComparison};
            const int level = levels[base - kPtgAdd];
            Operand right, left;
            if (!pop(right) || !pop(left) || left.block || right.block)
                return false;
            // Comparisons do not chain: both sides are joinings at least.
            const int leftAtLeast = level == kComparison ? kConcat : level;
            const int rightAtLeast = level == kComparison ? kConcat : level == kPower ? kUnary : level + 1;
            stack.push_back({wrapped(left, leftAtLeast) + QLatin1String(ops[base - kPtgAdd]) + wrapped(right, rightAtLeast),
                             level, false});
            break;
        }
        case kPtgUplus:
        case kPtgUminus: {
            Operand o;
            if (!pop(o) || o.block)
                return false;
            stack.push_back({QLatin1String(base == kPtgUminus ? "-" : "+") + wrapped(o, kUnary), kUnary, false});
            break;
        }
        case kPtgParen: {
            Operand o;
            if (!pop(o) || o.block)
                return false;
            stack.push_back({QLatin1Char('(') + o.text + QLatin1Char(')'), kPrimary, false});
            break;
        }
        case kPtgStr: {
            if (!need(2))
                return false;
            const int count = std::uint8_t(tokens[p]);
            const bool wide = tokens[p + 1] & 1;
            p += 2;
            if (!need(count * (wide ? 2 : 1)))
                return false;
            QString text;
            for (int i = 0; i < count; ++i)
                text += QChar(wide ? char16_t(u16(p + 2 * i)) : char16_t(std::uint8_t(tokens[p + i])));
            p += count * (wide ? 2 : 1);
            text.replace(QLatin1String("\""), QLatin1String("\"\""));
            stack.push_back({QLatin1Char('"') + text + QLatin1Char('"'), kPrimary, false});
            break;
        }
        case kPtgAttr: {
            if (!need(3))
                return false;
            const auto flags = std::uint8_t(tokens[p]);
            if (flags & kAttrChoose)
                return false;
            p += 3;
            if (flags & kAttrSum) {
                Operand o;
                if (!pop(o))
                    return false;
                stack.push_back({QStringLiteral("SUM(") + o.text + QLatin1Char(')'), kPrimary, false});
            }
            break;
        }
        case kPtgInt:
            if (!need(2))
                return false;
            stack.push_back({QString::number(u16(p)), kPrimary, false});
            p += 2;
            break;
        case kPtgNum: {
            if (!need(8))
                return false;
            const double n = qFromLittleEndian<double>(tokens.constData() + p);
            p += 8;
            if (!std::isfinite(n))
                return false;
            const QString text = QString::number(std::fabs(n), 'g', QLocale::FloatingPointShortest);
            stack.push_back(n < 0 ? Operand{QLatin1Char('-') + text, kUnary, false} : Operand{text, kPrimary, false});
            break;
        }
        case kPtgRef:
        case kPtgRefN: {
            if (!need(4))
                return false;
            bool ok = true;
            const QString text = referenceText(u16(p), u16(p + 2), base == kPtgRefN, col, row, ok);
            p += 4;
            if (!ok)
                return false;
            stack.push_back({text, kPrimary, false});
            break;
        }
        case kPtgArea:
        case kPtgAreaN: {
            if (!need(8))
                return false;
            bool ok = true;
            const QString first = referenceText(u16(p), u16(p + 4), base == kPtgAreaN, col, row, ok);
            const QString last = referenceText(u16(p + 2), u16(p + 6), base == kPtgAreaN, col, row, ok);
            p += 8;
            if (!ok)
                return false;
            stack.push_back({first + QLatin1Char(':') + last, kPrimary, true});
            break;
        }
        case kPtgFunc:
        case kPtgFuncVar: {
            int count = 0;
            if (base == kPtgFuncVar) {
                if (!need(3))
                    return false;
                count = std::uint8_t(tokens[p]) & 0x7F;
                ++p;
            }
            if (!need(2))
                return false;
            const Function* f = functionOf(u16(p) & 0x7FFF);
            p += 2;
            if (!f || (u16(p - 2) & 0x8000))
                return false;
            if (base == kPtgFunc) {
                if (f->fixedArgs < 0)
                    return false;
                count = f->fixedArgs;
            }
            if ((f->fixedArgs >= 0 && count != f->fixedArgs) || (f->index == 1 && count != 3) ||
                count > int(stack.size()))
                return false;
            QStringList args;
            for (std::size_t i = stack.size() - std::size_t(count); i < stack.size(); ++i) {
                if (stack[i].block && !f->blocks)
                    return false;
                args << stack[i].text;
            }
            stack.resize(stack.size() - std::size_t(count));
            stack.push_back({QLatin1String(f->name) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'),
                             kPrimary, false});
            break;
        }
        default:
            return false;
        }
        // No book holds a formula longer than Excel takes; past that length the tokens are no
        // formula, and each further token would copy the text again.
        if (!stack.empty() && stack.back().text.size() > kXlsMaxFormulaText)
            return false;
    }
    if (stack.size() != 1 || stack.front().block)
        return false;
    formula = stack.front().text;
    return true;
}

} // namespace jex::vendor
