#pragma once

// The StyleEdit lexer: colours and folds a document by up to nine expressions its owner sets at
// run time, each a keyword list or a regular expression. Slot N colours with style N + 1. The
// owner configures it with the properties "styleedit.mode.N", "styleedit.regexp.N", "fold",
// "fold.compact" and "fold.at.else" and with keyword sets 0 to 8.

#include <jexrt/widgets/code_editor/style_edit_matcher_cache.h>

#include <QByteArray>
#include <QList>

#include <Qsci/qscilexercustom.h>

#include <array>
#include <vector>

namespace jex {

class QsciLexerStyleEdit : public QsciLexerCustom {
    Q_OBJECT

public:
    static constexpr int kSlots = 9;
    // The bits of a slot's mode word.
    static constexpr int kModeRegExp = 1;
    static constexpr int kModeNoCase = 2;
    static constexpr int kModeHotspot = 4;
    static constexpr int kModeFoldOpen = 8;
    static constexpr int kModeFoldClose = 16;
    // The expression runs on the line's code-page text.
    static constexpr int kModeCodePage = 0x80;

    explicit QsciLexerStyleEdit(QObject* parent = nullptr);
    ~QsciLexerStyleEdit() override;

    // A property of the names above; others are ignored. An empty value takes it out of use.
    void setProperty(const QByteArray& name, const QByteArray& value);
    // Keyword set 0 to 8: words separated by blanks.
    void setKeywords(int set, const QByteArray& words);
    // The mode word of a slot: -1 when the slot is not in use.
    int modeWord(int slot) const;

    const char* language() const override { return "StyleEdit"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

private:
    struct Slot {
        QByteArray mode;
        QByteArray pattern;
        QList<QByteArray> words;
    };
    // Appends the matches of one slot (keyword occurrences or expression matches) in the lines of
    // the text from start, size bytes long; the offsets count from start. Regular expressions
    // take one line at a time.
    void appendSlotMatches(int slot, int mode, const StyleEditMatcher* matcher, const StyleEditText& text,
                           const QByteArray& lowered, int start, int size, StyleEditMatches& out) const;
    void fold(int firstLine, const StyleEditText& text, const QByteArray& lowered, const std::vector<int>& lineStarts,
              const std::array<int, kSlots>& modes, const std::array<const StyleEditMatcher*, kSlots>& matchers);

    std::array<Slot, kSlots> mSlots;
    QByteArray mFold = "0";
    QByteArray mFoldCompact = "1";
    QByteArray mFoldAtElse = "0";
};

} // namespace jex
