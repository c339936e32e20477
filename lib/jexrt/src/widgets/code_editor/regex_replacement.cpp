#include <jexrt/widgets/code_editor/regex_replacement.h>

namespace jex {

namespace {

int digitAt(const QString& text, int at) {
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
}

} // namespace

RegexReplacement::RegexReplacement(const QString& text, int groupCount) {
    QString literal;
    const auto group = [&](int number) {
        appendLiteral(literal);
        literal.clear();
        mPieces.push_back({QString(), number});
        mNamesGroups = true;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'\\' && !next.isNull()) {
            const int digit = digitAt(text, i + 1);
            if (digit >= 0 && digit <= groupCount) {
                group(digit);
            } else if (next == u'\\') {
                literal += u'\\';
            } else if (next == u'n') {
                literal += u'\n';
            } else if (next == u'r') {
                literal += u'\r';
            } else if (next == u't') {
                literal += u'\t';
            } else {
                literal += c;
                literal += next;
            }
            ++i;
        } else if (c == u'$' && next == u'$') {
            literal += u'$';
            ++i;
        } else if (c == u'$' && next == u'&') {
            group(0);
            ++i;
        } else if (c == u'$' && digitAt(text, i + 1) >= 0) {
            const int one = digitAt(text, i + 1);
            const int second = digitAt(text, i + 2);
            const int two = second >= 0 ? one * 10 + second : -1;
            if (two >= 0 && two <= groupCount) {
                group(two);
                i += 2;
            } else if (one <= groupCount) {
                group(one);
                i += 1;
            } else {
                literal += c;
            }
        } else {
            literal += c;
        }
    }
    appendLiteral(literal);
}

void RegexReplacement::appendLiteral(const QString& text) {
    if (text.isEmpty())
        return;
    if (!mPieces.isEmpty() && mPieces.back().group < 0)
        mPieces.back().literal += text;
    else
        mPieces.push_back({text, -1});
}

} // namespace jex
