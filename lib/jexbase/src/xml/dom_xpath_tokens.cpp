#include <jex/xml/dom_xpath_query.h>

#include "xml/dom_xpath_names.h"

namespace jex {

namespace {

// Inside a name "." "-" and ":" join too, but "::" never does: it is a token of its own.
bool continuesName(const QString& path, int pos) {
    const QChar c = path.at(pos);
    if (isNameLetter(c) || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-'))
        return true;
    return c == QLatin1Char(':') && (pos + 1 >= path.size() || path.at(pos + 1) != QLatin1Char(':'));
}

} // namespace

bool QDomXPathQuery::createToken(const QString& path) {
    _tokens.clear();
    const int n = path.size();
    int i = 0;
    while (i < n) {
        const QChar c = path.at(i);
        const QChar next = i + 1 < n ? path.at(i + 1) : QChar();
        int length = 1;
        switch (c.unicode()) {
        case u'/':
            length = next == QLatin1Char('/') ? 2 : 1;
            break;
        case u'<':
        case u'>':
        case u'!':
            length = next == QLatin1Char('=') ? 2 : 1;
            break;
        case u':':
            length = next == QLatin1Char(':') ? 2 : 1;
            break;
        case u'.':
            length = next == QLatin1Char('.') ? 2 : 1;
            break;
        case u'"':
        case u'\'': {
            // Quoted text has no escapes; an unclosed quote runs to the end of the path.
            int close = path.indexOf(c, i + 1);
            if (close < 0)
                close = n;
            _tokens.push_back(path.mid(i + 1, close - i - 1));
            i = close < n ? close + 1 : n;
            continue;
        }
        default:
            if (isNameLetter(c) || c == QLatin1Char('_') || c == QLatin1Char('#')) {
                int end = i + 1;
                while (end < n && continuesName(path, end))
                    ++end;
                length = end - i;
            }
            break;
        }
        _tokens.push_back(path.mid(i, length));
        i += length;
    }
    return true;
}

QDomXPathQuery::ExprType QDomXPathQuery::exprtype(const QString& op) {
    if (op.isEmpty() || op.size() > 2)
        return Invalid;
    const QChar first = op.at(0);
    if (op.size() == 1) {
        if (first == QLatin1Char('<'))
            return Less;
        if (first == QLatin1Char('='))
            return Equal;
        if (first == QLatin1Char('>'))
            return Greater;
        return Invalid;
    }
    if (op.at(1) != QLatin1Char('='))
        return Invalid;
    if (first == QLatin1Char('<'))
        return LessOrEqual;
    if (first == QLatin1Char('>'))
        return GreaterOrEqual;
    if (first == QLatin1Char('!'))
        return NotEqual;
    return Invalid;
}

bool QDomXPathQuery::exprexec(const QString& left, ExprType type, const QString& right) {
    switch (type) {
    case Less: return left < right;
    case LessOrEqual: return !(right < left);
    case Equal: return left == right;
    case GreaterOrEqual: return !(left < right);
    case Greater: return right < left;
    case NotEqual: return left != right;
    case Invalid: break;
    }
    return false;
}

} // namespace jex
