#include <jexrt/widgets/code_editor/qsci_lexer_style_edit.h>

#include <jexrt/widgets/code_editor/lexer_language.h>
#include <jexrt/widgets/code_editor/lexer_word_list.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/style_edit_matcher_cache.h>

#include <Qsci/qsciscintilla.h>

#include <string_view>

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

// A keyword holds no blank or line end, so its occurrences in a run of whole lines are those
// found line by line.
void QsciLexerStyleEdit::appendSlotMatches(int slot, int mode, const StyleEditMatcher* matcher,
                                           const StyleEditText& text, const QByteArray& lowered, int start, int size,
                                           StyleEditMatches& out) const {
    if (mode & kRegularExpression) {
        if (matcher)
            matcher->appendMatches(text, start, size, out);
        return;
    }
    const QByteArray& bytes = mode & kIgnoreCase ? lowered : text.bytes();
    const std::string_view subject(bytes.constData() + start, std::size_t(size));
    for (const QByteArray& word : mSlots[slot].words) {
        const std::string_view w(word.constData(), std::size_t(word.size()));
        for (std::size_t at = subject.find(w); at != std::string_view::npos; at = subject.find(w, at + w.size()))
            out.emplace_back(int(at), word.size());
    }
}

void QsciLexerStyleEdit::styleText(int start, int end) {
    QsciScintilla* sci = editor();
    if (!sci || end <= start)
        return;
    std::array<int, kSlots> modes{};
    std::array<const StyleEditMatcher*, kSlots> matchers{};
    bool inUse = false;
    bool lowers = false;
    for (int n = 0; n < kSlots; ++n) {
        modes[n] = modeWord(n);
        inUse = inUse || modes[n] != -1;
        if (modes[n] != -1 && (modes[n] & kRegularExpression))
            matchers[n] = StyleEditMatcherCache::instance().find(mSlots[n].pattern, modes[n] & kIgnoreCase,
                                                                 modes[n] & kCodePage);
        lowers = lowers || (modes[n] != -1 && (modes[n] & kIgnoreCase) && !(modes[n] & kRegularExpression));
    }
    if (!inUse)
        return;
    const int firstLine = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end - 1));
    const int lineCount = int(sci->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    const int from = int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine));
    const int to = lastLine + 1 < lineCount ? int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine + 1))
                                            : int(sci->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    QByteArray bytes(to - from, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
    const StyleEditText text(bytes);
    // Where each line starts in the text, and the text's end after the last.
    std::vector<int> lineStarts;
    lineStarts.reserve(std::size_t(lastLine - firstLine + 2));
    for (int line = firstLine; line <= lastLine; ++line)
        lineStarts.push_back(int(sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line)) - from);
    lineStarts.push_back(bytes.size());
    const QByteArray lowered = lowers ? asciiLower(bytes) : QByteArray();
    QByteArray styles(bytes.size(), '\0');
    StyleEditMatches found;
    const auto paint = [&](int n, int at) {
        for (const auto& [offset, length] : found) {
            if (length <= 0)
                continue;
            const int first = at + offset;
            for (int i = qMax(first, 0); i < qMin(first + length, int(styles.size())); ++i)
                styles[i] = char(n + 1);
        }
        found.clear();
    };
    for (int n = 0; n < kSlots; ++n) {
        if (modes[n] == -1)
            continue;
        if (!(modes[n] & kRegularExpression)) {
            appendSlotMatches(n, modes[n], nullptr, text, lowered, 0, bytes.size(), found);
            paint(n, 0);
            continue;
        }
        for (std::size_t k = 0; k + 1 < lineStarts.size(); ++k) {
            appendSlotMatches(n, modes[n], matchers[n], text, lowered, lineStarts[k], lineStarts[k + 1] - lineStarts[k],
                              found);
            paint(n, lineStarts[k]);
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
    fold(firstLine, text, lowered, lineStarts, modes, matchers);
}

void QsciLexerStyleEdit::fold(int firstLine, const StyleEditText& text, const QByteArray& lowered,
                              const std::vector<int>& lineStarts, const std::array<int, kSlots>& modes,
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
    StyleEditMatches found;
    std::vector<int> deltas;
    for (std::size_t k = 0; k + 1 < lineStarts.size(); ++k) {
        const int lineStart = lineStarts[k];
        const int size = lineStarts[k + 1] - lineStart;
        bool visible = false;
        for (int i = lineStart; i < lineStart + size; ++i) {
            const char c = text.bytes()[i];
            visible = visible || !(c == ' ' || (c >= 9 && c <= 13));
        }
        deltas.assign(std::size_t(size), 0);
        for (int n = 0; n < kSlots; ++n) {
            if (modes[n] == -1 || !(modes[n] & (kFoldOpen | kFoldClose)))
                continue;
            const int d = modes[n] & kFoldOpen ? 1 : -1;
            appendSlotMatches(n, modes[n], matchers[n], text, lowered, lineStart, size, found);
            for (const auto& [offset, length] : found)
                if (length > 0 && offset >= 0 && offset < size)
                    deltas[std::size_t(offset)] += d;
            found.clear();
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
        const int lineNumber = firstLine + int(k);
        if (level != int(sci->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, lineNumber)))
            sci->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, lineNumber, level);
        levelCurrent = levelMin = levelNext;
    }
}

} // namespace jex
