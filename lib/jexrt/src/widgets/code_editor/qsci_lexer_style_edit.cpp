#include <jexrt/widgets/code_editor/qsci_lexer_style_edit.h>

#include <jexrt/widgets/code_editor/lexer_language.h>
#include <jexrt/widgets/code_editor/lexer_word_list.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/style_edit_matcher_cache.h>

#include <Qsci/qsciscintilla.h>

namespace jex {

QsciLexer* createLexer(int language, QObject* parent) {
    switch (constants::LexerLanguage(language)) {
    case constants::LexerLanguage::Jex:
        return new QsciLexerJEX(parent);
    case constants::LexerLanguage::StyleEdit:
        return new QsciLexerStyleEdit(parent);
    }
    return nullptr;
}

namespace {
// An integer property as the editing component reads one: its leading decimal number with an
// optional sign, or 0; an empty text gives the default.
int intProperty(const QByteArray& text, int fallback) {
    if (text.isEmpty())
        return fallback;
    int i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = qMin(value * 10 + (text[i] - '0'), long(INT_MAX));
    return int(negative ? -value : value);
}

constexpr int kRegularExpression = QsciLexerStyleEdit::kModeRegExp;
constexpr int kIgnoreCase = QsciLexerStyleEdit::kModeNoCase;
constexpr int kFoldOpen = QsciLexerStyleEdit::kModeFoldOpen;
constexpr int kFoldClose = QsciLexerStyleEdit::kModeFoldClose;
constexpr int kCodePage = QsciLexerStyleEdit::kModeCodePage;
} // namespace

QsciLexerStyleEdit::QsciLexerStyleEdit(QObject* parent) : QsciLexerCustom(parent) {}

QsciLexerStyleEdit::~QsciLexerStyleEdit() = default;

void QsciLexerStyleEdit::setProperty(const QByteArray& name, const QByteArray& value) {
    static const QByteArray mode = "styleedit.mode.";
    static const QByteArray regexp = "styleedit.regexp.";
    auto slotOf = [&](const QByteArray& prefix) {
        bool ok = false;
        const int n = name.mid(prefix.size()).toInt(&ok);
        return ok && n >= 0 && n < kSlots ? n : -1;
    };
    if (name.startsWith(mode) && slotOf(mode) >= 0)
        mSlots[slotOf(mode)].mode = value;
    else if (name.startsWith(regexp) && slotOf(regexp) >= 0)
        mSlots[slotOf(regexp)].pattern = value;
    else if (name == "fold")
        mFold = value;
    else if (name == "fold.compact")
        mFoldCompact = value;
    else if (name == "fold.at.else")
        mFoldAtElse = value;
}

void QsciLexerStyleEdit::setKeywords(int set, const QByteArray& words) {
    if (set < 0 || set >= kSlots)
        return;
    mSlots[set].words.clear();
    for (const QByteArray& word : words.simplified().split(' '))
        if (!word.isEmpty())
            mSlots[set].words.append(word);
}

int QsciLexerStyleEdit::modeWord(int slot) const { return intProperty(mSlots[slot].mode, -1); }

QString QsciLexerStyleEdit::description(int style) const {
    if (style == 0)
        return tr("Default");
    if (style >= 1 && style <= kSlots)
        return tr("Style %1").arg(style);
    return QString();
}

QList<QPair<int, int>> QsciLexerStyleEdit::slotMatches(int slot, int mode, const StyleEditMatcher* matcher,
                                                       const QByteArray& line, const QByteArray& lowered) const {
    if (mode & kRegularExpression)
        return matcher ? matcher->matches(line) : QList<QPair<int, int>>();
    QList<QPair<int, int>> found;
    const QByteArray& subject = mode & kIgnoreCase ? lowered : line;
    for (const QByteArray& word : mSlots[slot].words)
        for (int at = subject.indexOf(word); at >= 0; at = subject.indexOf(word, at + word.size()))
            found.append({at, word.size()});
    return found;
}

void QsciLexerStyleEdit::styleText(int start, int end) {
    QsciScintilla* sci = editor();
    if (!sci || end <= start)
        return;
    std::array<int, kSlots> modes{};
    std::array<const StyleEditMatcher*, kSlots> matchers{};
    bool inUse = false;
    for (int n = 0; n < kSlots; ++n) {
        modes[n] = modeWord(n);
        inUse = inUse || modes[n] != -1;
        if (modes[n] != -1 && (modes[n] & kRegularExpression))
            matchers[n] = StyleEditMatcherCache::instance().find(mSlots[n].pattern, modes[n] & kIgnoreCase,
                                                                 modes[n] & kCodePage);
    }
    if (!inUse)
        return;
    const int firstLine = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end - 1));
    const int lineCount = int(sci->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    const int from = int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine));
    const int to = lastLine + 1 < lineCount ? int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine + 1))
                                            : int(sci->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    QByteArray text(to - from, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, text.data());
    QList<QByteArray> lines;
    QList<int> lineStarts;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int s = int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line)) - from;
        const int e = line + 1 < lineCount ? int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1)) - from
                                           : text.size();
        lines.append(text.mid(s, e - s));
        lineStarts.append(s);
    }
    QByteArray styles(text.size(), '\0');
    for (int n = 0; n < kSlots; ++n) {
        if (modes[n] == -1)
            continue;
        for (int k = 0; k < lines.size(); ++k) {
            const QByteArray lowered = asciiLower(lines[k]);
            for (const auto& match : slotMatches(n, modes[n], matchers[n], lines[k], lowered)) {
                if (match.second <= 0)
                    continue;
                const int at = lineStarts[k] + match.first;
                for (int i = qMax(at, 0); i < qMin(at + match.second, int(styles.size())); ++i)
                    styles[i] = char(n + 1);
            }
        }
    }
    startStyling(from);
    for (int i = 0; i < styles.size();) {
        int j = i + 1;
        while (j < styles.size() && styles[j] == styles[i])
            ++j;
        setStyling(j - i, styles[i]);
        i = j;
    }
    fold(firstLine, lines, modes, matchers);
}

void QsciLexerStyleEdit::fold(int firstLine, const QList<QByteArray>& lines, const std::array<int, kSlots>& modes,
                              const std::array<const StyleEditMatcher*, kSlots>& matchers) {
    if (intProperty(mFold, 0) == 0)
        return;
    bool folds = false;
    for (int mode : modes)
        folds = folds || (mode != -1 && (mode & (kFoldOpen | kFoldClose)));
    if (!folds)
        return;
    const bool compact = intProperty(mFoldCompact, 1) != 0;
    const bool atElse = intProperty(mFoldAtElse, 0) != 0;
    QsciScintilla* sci = editor();
    int levelCurrent = firstLine == 0 ? QsciScintilla::SC_FOLDLEVELBASE
                                      : int(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, firstLine - 1)) >> 16;
    int levelMin = levelCurrent;
    int levelNext = levelCurrent;
    for (int k = 0; k < lines.size(); ++k) {
        const QByteArray& line = lines[k];
        bool visible = false;
        for (const char c : line)
            visible = visible || !(c == ' ' || (c >= 9 && c <= 13));
        const QByteArray lowered = asciiLower(line);
        QVector<int> deltas(line.size(), 0);
        for (int n = 0; n < kSlots; ++n) {
            if (modes[n] == -1 || !(modes[n] & (kFoldOpen | kFoldClose)))
                continue;
            const int d = modes[n] & kFoldOpen ? 1 : -1;
            for (const auto& match : slotMatches(n, modes[n], matchers[n], line, lowered))
                if (match.second > 0 && match.first >= 0 && match.first < deltas.size())
                    deltas[match.first] += d;
        }
        for (int delta : deltas) {
            if (delta > 0)
                levelMin = qMin(levelMin, levelNext);
            levelNext += delta;
        }
        const int used = atElse ? levelMin : levelCurrent;
        int level = used | (levelNext << 16);
        if (!visible && compact)
            level |= QsciScintilla::SC_FOLDLEVELWHITEFLAG;
        if (used < levelNext)
            level |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
        const int lineNumber = firstLine + k;
        if (level != int(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, lineNumber)))
            sci->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, lineNumber, level);
        levelCurrent = levelMin = levelNext;
    }
}

} // namespace jex
