// Cutting a formula text into tokens: the kind of each token, including whether a word names a
// cell in the sheet's reference style.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace jex::objects::spread {
namespace {

using Token = SpreadFormulaToken;


struct Patterns {
    // An exponent's sign may be left out, as in 1E3: a worksheet reads it as 1000.
    QRegularExpression number{QStringLiteral("[0-9]*(\\.[0-9]+)?([eE][-+]?[0-9]+)?")};
    QRegularExpression integer{QStringLiteral("^[0-9]+$")};
    QRegularExpression error{QStringLiteral("#[0-9a-zA-Z/]+[!?]?")};
    QRegularExpression function{QStringLiteral("[a-zA-Z_][a-zA-Z0-9_.]*\\(")};
    QRegularExpression r1c1Relative{QStringLiteral(
        "([rR]\\[-?[1-9][0-9]*\\]([cC](\\[-?[1-9][0-9]*\\]|[1-9][0-9]*)?)?|([rR]([1-9][0-9]*)?)?[cC]\\[-?[1-9][0-9]*\\])")};
    QRegularExpression a1Word{
        QStringLiteral("^\\$?(?:XF[A-D]|X[A-E][A-Z]|[A-W][A-Z]{2}|[A-Z]{2}|[A-Z])\\$?"
                       "(?:104857[0-6]|10485[0-6]\\d|1048[0-4]\\d{2}|104[0-7]\\d{3}|10[0-3]\\d{4}|[1-9]\\d{1,5}|[1-9])$"),
        QRegularExpression::CaseInsensitiveOption};
    QRegularExpression r1c1Word{QStringLiteral("^([rR]([1-9][0-9]*)?([cC]([1-9][0-9]*)?)?|[cC]([1-9][0-9]*)?)$")};
};

const Patterns& patterns() {
    static const Patterns p;
    return p;
}

// The length of the match of the pattern anchored at i, or -1. The text was checked once for
// broken UTF-16, so each match skips that check, which would cost the whole text every time.
const std::array<QString, 7>& errorLiterals() {
    static const std::array<QString, 7> literals{QStringLiteral("#N/A"),   QStringLiteral("#VALUE!"),
                                                 QStringLiteral("#REF!"),  QStringLiteral("#DIV/0!"),
                                                 QStringLiteral("#NUM!"),  QStringLiteral("#NAME?"),
                                                 QStringLiteral("#NULL!")};
    return literals;
}

// A literal of another name that begins with a known one ends where that one ends, so that
// #N/A/10 is #N/A divided by 10 rather than one literal of no name the sheet knows.
int errorLiteralLength(const QString& text, int i, int matched) {
    if (matched < 0 || SpreadFormulaTokenizer::errorLiteralType(text.mid(i, matched)) != 0)
        return matched;
    int longest = 0;
    for (const QString& literal : errorLiterals())
        if (literal.size() < matched && text.midRef(i, literal.size()).compare(literal, Qt::CaseInsensitive) == 0)
            longest = std::max(longest, int(literal.size()));
    return longest > 0 ? longest : matched;
}

int matchAt(const QRegularExpression& re, const QString& text, int i) {
    const QRegularExpressionMatch m =
        re.match(text, i, QRegularExpression::NormalMatch,
                 QRegularExpression::AnchoredMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption);
    return m.hasMatch() ? m.capturedLength() : -1;
}

bool isValidUtf16(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

bool isWordStart(QChar c) {
    return (c.isLetter() && (c.isUpper() || c.isLower())) || c == u'_' || c == u'\\' || c == u'$' || c == u'[' ||
           c.unicode() > 0x7f;
}

bool isWordPart(QChar c) {
    return (c.isLetter() && (c.isUpper() || c.isLower())) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' ||
           c == u'$' || c == u'[' || c == u']' || c.unicode() > 0x7f;
}

std::int32_t singleKind(QChar c) {
    switch (c.unicode()) {
    case u'&': return Token::Concat;
    case u'+': case u'-': return Token::AddSub;
    case u'*': case u'/': return Token::MulDiv;
    case u'^': return Token::Power;
    case u'%': return Token::Percent;
    case u'{': return Token::LeftBrace;
    case u'}': return Token::RightBrace;
    case u'(': return Token::LeftParen;
    case u')': return Token::RightParen;
    case u',': return Token::Comma;
    case u';': return Token::Semicolon;
    case u':': return Token::Colon;
    case u'!': return Token::Exclamation;
    case u'=': return Token::Equality;
    default: return 0;
    }
}

} // namespace

int SpreadFormulaTokenizer::errorLiteralType(const QString& literal) {
    const std::array<QString, 7>& literals = errorLiterals();
    for (std::size_t type = 0; type < literals.size(); ++type)
        if (literal.compare(literals[type], Qt::CaseInsensitive) == 0)
            return int(type) + 1;
    return 0;
}

std::int32_t SpreadFormulaTokenizer::currentKind() const {
    return position < mTokens.size() ? mTokens[position]->kind : std::int32_t(Token::End);
}

QString SpreadFormulaTokenizer::currentText() const {
    return position < mTokens.size() ? mTokens[position]->text : QString();
}

bool SpreadFormulaTokenizer::refuse(QString why) {
    mRefusal = std::move(why);
    return false;
}

bool SpreadFormulaTokenizer::tokenize(const QString& text, bool a1Style) {
    mRefusal.clear();
    if (text.isEmpty())
        return false;
    if (!isValidUtf16(text))
        return refuse(QStringLiteral("it holds a broken character"));
    mTokens.clear();
    const Patterns& p = patterns();
    const int n = text.size();
    auto add = [this, &text](std::int32_t kind, int at, int length) {
        mTokens.push_back(std::make_shared<Token>(Token{kind, text.mid(at, length), at}));
    };
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'"') {
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    return refuse(QStringLiteral("a text in quotes is not closed"));
                if (text.at(j) == u'"') {
                    if (j + 1 < n && text.at(j + 1) == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            add(Token::String, i, j - i + 1);
            i = j + 1;
            continue;
        }
        if ((c >= u'0' && c <= u'9') || (c == u'.' && i + 1 < n && text.at(i + 1).isDigit() &&
                                         text.at(i + 1).unicode() < 0x80)) {
            const int length = matchAt(p.number, text, i);
            const QString number = text.mid(i, length);
            add(p.integer.match(number).hasMatch() ? Token::Integer : Token::Real, i, length);
            i += length;
            continue;
        }
        if (c == u'#') {
            const int length = errorLiteralLength(text, i, matchAt(p.error, text, i));
            if (length < 0)
                return refuse(QStringLiteral("'#' begins no error value such as #N/A"));
            add(Token::Error, i, length);
            i += length;
            continue;
        }
        if (const std::int32_t kind = singleKind(c)) {
            add(kind, i, 1);
            ++i;
            continue;
        }
        if (c == u'<') {
            const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
            if (next == u'=')
                add(Token::Relation, i, 2);
            else if (next == u'>')
                add(Token::Equality, i, 2);
            else
                add(Token::Relation, i, 1);
            i += (next == u'=' || next == u'>') ? 2 : 1;
            continue;
        }
        if (c == u'>') {
            const bool twoChars = i + 1 < n && text.at(i + 1) == u'=';
            add(Token::Relation, i, twoChars ? 2 : 1);
            i += twoChars ? 2 : 1;
            continue;
        }
        if (!isWordStart(c))
            return refuse(QStringLiteral("the character '%1' cannot stand in a formula").arg(c));
        if (const int length = matchAt(p.function, text, i); length > 0) {
            add(Token::Function, i, length);
            i += length;
            continue;
        }
        if (!a1Style) {
            if (const int length = matchAt(p.r1c1Relative, text, i); length > 0) {
                add(Token::CellReference, i, length);
                i += length;
                continue;
            }
        }
        int j = i + 1;
        while (j < n && isWordPart(text.at(j)))
            ++j;
        const QString word = text.mid(i, j - i);
        const QString lower = word.toLower();
        std::int32_t kind = Token::Identifier;
        if (lower == QLatin1String("true") || lower == QLatin1String("false"))
            kind = Token::Boolean;
        else if ((a1Style ? p.a1Word : p.r1c1Word).match(word).hasMatch())
            kind = Token::CellReference;
        add(kind, i, j - i);
        i = j;
    }
    return true;
}

} // namespace jex::objects::spread
