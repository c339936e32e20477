#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>

#include <QHash>

#include <Qsci/qsciscintilla.h>

#include <cctype>
#include <cstring>

namespace jex {

namespace {

const char kStatementKeywords[] =
    "true false null if else do while for in continue break switch case default return try catch finally throw "
    "super instanceOf var function this import package class extends lambda mixin property namespace using const "
    "static new delete typeof void with abstract as export final implements interface is private public use "
    "debugger enum goto native protected synchronized throws transient volatile catchEvent peekEvent ";

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isOperator(int c) { return c && std::strchr("!%&()*+,-./:;<=>?[]^{|}~", c) != nullptr; }
// Characters of a number: from 128 up, letters, digits, "$", "." and "_".
bool isNumberChar(int c) { return c >= 0x80 || isLetter(c) || isDigit(c) || c == '$' || c == '.' || c == '_'; }
bool isWordStart(int c) { return c >= 0x80 || isLetter(c) || c == '_' || c == '$' || c == '@'; }
bool isWordChar(int c) { return isWordStart(c) || isDigit(c); }

// Appends each name lowered and followed by a blank.
void appendNames(QByteArray& text, const QStringList& names) {
    for (const QString& name : names) {
        text += name.toLower().toUtf8();
        text += ' ';
    }
}

} // namespace

QsciLexerJEX::QsciLexerJEX(QObject* parent) : QsciLexerCustom(parent) {
    mKeywordList.set(kStatementKeywords, true);
}

QsciLexerJEX::~QsciLexerJEX() = default;

void QsciLexerJEX::setClassNames(const QStringList& names) {
    mClassNames.clear();
    appendNames(mClassNames, names);
    mClassList.set(mClassNames, true);
}

void QsciLexerJEX::setConstantNames(const QSet<QString>& names) {
    mConstantNames.clear();
    addConstantNames(names);
}

void QsciLexerJEX::addConstantNames(const QSet<QString>& names) {
    appendNames(mConstantNames, names.values());
    mConstantList.set(mConstantNames, true);
}

void QsciLexerJEX::setMemberNames(const QSet<QString>& names) {
    mMemberNames.clear();
    appendNames(mMemberNames, names.values());
    mMemberList.set(mMemberNames, true);
}

const char* QsciLexerJEX::blockStart(int* style) const {
    if (style)
        *style = Operator;
    return "{";
}

const char* QsciLexerJEX::blockEnd(int* style) const {
    if (style)
        *style = Operator;
    return "}";
}

const char* QsciLexerJEX::keywords(int set) const {
    switch (set) {
    case 1:
        return kStatementKeywords;
    case 2:
        return mClassNames.constData();
    case 3:
        return mConstantNames.constData();
    case 4:
        return mMemberNames.constData();
    default:
        return nullptr;
    }
}

QColor QsciLexerJEX::defaultColor(int style) const {
    switch (style) {
    case Default:
        return QColor(0x80, 0x80, 0x80);
    case Comment:
    case CommentLine:
        return QColor(0x00, 0x7F, 0x00);
    case Number:
        return QColor(0x00, 0x7F, 0x7F);
    case Keyword:
        return QColor(0x00, 0x00, 0xFF);
    case DoubleQuotedString:
    case SingleQuotedString:
        return QColor(0x7F, 0x00, 0x7F);
    case Operator:
    case UnclosedString:
        return QColor(0x00, 0x00, 0x00);
    case ClassName:
        return QColor(0x7F, 0x00, 0xFF);
    case ConstantName:
        return QColor(0x00, 0x00, 0x7F);
    case MemberName:
        return QColor(0x3F, 0x3F, 0x7F);
    default:
        return QsciLexer::defaultColor(style);
    }
}

bool QsciLexerJEX::defaultEolFill(int style) const {
    switch (style) {
    case 12: case 13: case 14: case 21: case 22: case 76: case 77: case 78: case 85: case 86:
        return true;
    default:
        return false;
    }
}

QColor QsciLexerJEX::defaultPaper(int style) const {
    switch (style) {
    case UnclosedString:
        return QColor(0xE0, 0xC0, 0xE0);
    case 14:
        return QColor(0xE0, 0xF0, 0xFF);
    case ConstantName:
    case MemberName:
        return QColor(0xFF, 0xFF, 0xFF);
    default:
        return QsciLexer::defaultPaper(style);
    }
}

QString QsciLexerJEX::description(int style) const {
    switch (style) {
    case Default: return tr("Default");
    case Comment: return tr("Comment");
    case CommentLine: return tr("Line comment");
    case Number: return tr("Number");
    case Keyword: return tr("Keyword");
    case DoubleQuotedString: return tr("Double-quoted string");
    case SingleQuotedString: return tr("Single-quoted string");
    case Operator: return tr("Operator");
    case Identifier: return tr("Identifier");
    case UnclosedString: return tr("Unclosed string");
    case ClassName: return tr("Class name");
    case ConstantName: return tr("Constant");
    case MemberName: return tr("Method and property");
    default: return QString();
    }
}

const char* QsciLexerJEX::wordCharacters() const {
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_^/:$";
}

QSet<int> QsciLexerJEX::colorStyles(const QString& key) const {
    static const QHash<QString, QSet<int>> table = {
        {QStringLiteral("text_color"), {0, 11, 12}},
        {QStringLiteral("comment_color"), {1, 2, 15}},
        {QStringLiteral("number_color"), {4}},
        {QStringLiteral("string_color"), {6}},
        {QStringLiteral("constant_string_color"), {7}},
        {QStringLiteral("symbol_color"), {10}},
        {QStringLiteral("statement_color"), {5}},
        {QStringLiteral("object_color"), {16}},
        {QStringLiteral("property_color"), {21}},
        {QStringLiteral("constant_color"), {20}},
    };
    return table.value(key);
}

// A finished word's style. `after` is the offset of the character after the word.
int QsciLexerJEX::classify(const QByteArray& word, bool& afterNew, const QByteArray& text, int after) const {
    const QByteArray lowered = asciiLower(word.left(99));
    if (afterNew) {
        afterNew = false;
        return mClassList.contains(lowered) ? ClassName : Identifier;
    }
    if (lowered == "new" || lowered == "extends") {
        afterNew = true;
        return Keyword;
    }
    if (mKeywordList.contains(lowered))
        return Keyword;
    if (mClassList.contains(lowered)) {
        // Used as a class when a member access, a name or a scope operator follows.
        bool isClass = false;
        if (after < text.size() && text[after] == '.') {
            isClass = true;
        } else {
            for (int i = after; i < text.size(); ++i) {
                const int c = text[i] & 0xFF;
                const int next = i + 1 < text.size() ? text[i + 1] & 0xFF : 0;
                if (c >= 0x80 || isLetter(c) || isDigit(c) || c == '_' || c == '$' || c == ':' || c == '@') {
                    isClass = true;
                    break;
                }
                if (c == '"' || c == '\'' || (c == '.' && isDigit(next)) || (c == '/' && next == '*') ||
                    isOperator(c))
                    break;
            }
        }
        if (isClass)
            return ClassName;
    }
    if (mConstantList.contains(lowered))
        return ConstantName;
    if (mMemberList.contains(lowered))
        return MemberName;
    return Identifier;
}

void QsciLexerJEX::styleText(int start, int end) {
    QsciScintilla* sci = editor();
    if (!sci || end <= start)
        return;
    // Whole lines, so that the line ends the passes test are the lines' own.
    const int lastLine = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end - 1));
    end = lastLine + 1 < int(sci->SendScintilla(QsciScintilla::SCI_GETLINECOUNT))
              ? int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine + 1))
              : int(sci->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    QByteArray text(end - start, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, end, text.data());
    QByteArray styles(text.size(), '\0');

    int state = start > 0 ? int(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, start - 1)) : Default;
    if (state == UnclosedString)
        state = Default;
    bool afterNew = false;
    int tokenStart = 0;
    const int n = text.size();
    auto at = [&](int i) { return i >= 0 && i < n ? text[i] & 0xFF : 0; };
    for (int i = 0; i < n; ++i) {
        const int c = at(i);
        const int next = at(i + 1);
        const bool lineStart = i == 0 || at(i - 1) == '\n' || (at(i - 1) == '\r' && c != '\n');
        const bool lineEnd = c == '\n' || (c == '\r' && next != '\n') || i == n - 1;
        // A backslash before a line end continues the line in the current state.
        if (c == '\\' && (next == '\n' || next == '\r')) {
            int skip = next == '\r' && at(i + 2) == '\n' ? 2 : 1;
            for (int k = 0; k <= skip; ++k)
                styles[i + k] = char(state);
            i += skip;
            continue;
        }
        switch (state) {
        case Operator:
            state = Default;
            break;
        case Number:
            if (!isNumberChar(c))
                state = Default;
            break;
        case Identifier:
            if (!isWordChar(c) || c == '.') {
                const int style = classify(text.mid(tokenStart, i - tokenStart), afterNew, text, i);
                for (int k = tokenStart; k < i; ++k)
                    styles[k] = char(style);
                state = Default;
            }
            break;
        case Comment:
            styles[i] = char(Comment);
            if (c == '/' && at(i - 1) == '*' && i - 1 > tokenStart + 1)
                state = Default;
            continue;
        case CommentLine:
            if (lineStart)
                state = Default;
            break;
        case DoubleQuotedString:
        case SingleQuotedString: {
            const char quote = state == DoubleQuotedString ? '"' : '\'';
            // A string continued onto this line keeps its earlier lines' style.
            if (lineStart)
                tokenStart = i;
            if (c == '\\' && (next == '"' || next == '\'' || next == '\\')) {
                styles[i] = styles[i + 1] = char(state);
                ++i;
                continue;
            }
            if (c == quote) {
                styles[i] = char(state);
                state = Default;
                continue;
            }
            if (lineEnd) {
                for (int k = tokenStart; k <= i; ++k)
                    styles[k] = char(UnclosedString);
                state = Default;
                continue;
            }
            styles[i] = char(state);
            continue;
        }
        default:
            break;
        }
        if (state == Default) {
            tokenStart = i;
            if (isDigit(c) || (c == '.' && isDigit(next)))
                state = Number;
            else if (isWordStart(c))
                state = Identifier;
            else if (c == '/' && next == '*') {
                styles[i] = styles[i + 1] = char(Comment);
                state = Comment;
                afterNew = false;
                ++i;
                continue;
            } else if (c == '#')
                state = CommentLine;
            else if (c == '"')
                state = DoubleQuotedString;
            else if (c == '\'')
                state = SingleQuotedString;
            else if (isOperator(c))
                state = Operator;
            if (state != Default && state != Identifier)
                afterNew = false;
            // A string closed by the line end at its own first character.
            if ((state == DoubleQuotedString || state == SingleQuotedString) && lineEnd && i == n - 1 && c != '\n') {
                styles[i] = char(UnclosedString);
                state = Default;
                continue;
            }
        }
        if (state != Identifier)
            styles[i] = char(state);
    }
    if (state == Identifier) {
        const int style = classify(text.mid(tokenStart), afterNew, text, n);
        for (int k = tokenStart; k < n; ++k)
            styles[k] = char(style);
    }

    startStyling(start);
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && styles[j] == styles[i])
            ++j;
        setStyling(j - i, styles[i]);
        i = j;
    }
    fold(start, text, styles);
}

void QsciLexerJEX::fold(int start, const QByteArray& text, const QByteArray& styles) {
    QsciScintilla* sci = editor();
    int line = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    int levelCurrent = QsciScintilla::SC_FOLDLEVELBASE;
    if (line > 0)
        levelCurrent = int(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line - 1)) >> 16;
    int levelMin = levelCurrent;
    int levelNext = levelCurrent;
    int visible = 0;
    int prevStyle = start > 0 ? int(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, start - 1)) : Default;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const int c = text[i] & 0xFF;
        const int next = i + 1 < n ? text[i + 1] & 0xFF : 0;
        const int style = styles[i];
        const int nextStyle = i + 1 < n ? int(styles[i + 1]) : int(Default);
        const bool lineEnd = c == '\n' || (c == '\r' && next != '\n');
        if (mFoldComments && style == Comment) {
            if (prevStyle != Comment)
                ++levelNext;
            else if (nextStyle != Comment && !lineEnd)
                --levelNext;
        } else if (mFoldComments && style == CommentLine) {
            if (c == '/' && next == '/' && i + 2 < n) {
                if (text[i + 2] == '{')
                    ++levelNext;
                else if (text[i + 2] == '}')
                    --levelNext;
            }
        } else if (style == Operator) {
            if (c == '{') {
                levelMin = qMin(levelMin, levelNext);
                ++levelNext;
            } else if (c == '}') {
                --levelNext;
            }
        }
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'))
            ++visible;
        if (lineEnd || i == n - 1) {
            const int used = mFoldAtElse ? levelMin : levelCurrent;
            int level = used | (levelNext << 16);
            if (visible == 0 && mFoldCompact)
                level |= QsciScintilla::SC_FOLDLEVELWHITEFLAG;
            if (used < levelNext)
                level |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
            if (level != int(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line)))
                sci->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, level);
            ++line;
            levelCurrent = levelMin = levelNext;
            visible = 0;
        }
        prevStyle = style;
    }
}

} // namespace jex
