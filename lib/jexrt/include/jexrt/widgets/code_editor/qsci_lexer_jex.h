#pragma once

// The script language's lexer: colours the text (keywords, class names used as classes,
// constants, members, comments, strings, numbers, operators) and folds it at braces. The
// statement keywords are fixed; the class, constant and member names are fed from the runtime's
// classes. Words match without regard to case.

#include <jexrt/widgets/code_editor/lexer_word_list.h>
#include <jexrt/widgets/code_editor/qsci_context_apis.h>

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <Qsci/qscilexercustom.h>

namespace jex {

class QsciLexerJEX : public QsciLexerCustom, public LexerColorStyles {
    Q_OBJECT

public:
    enum Style {
        Default = 0,
        Comment = 1,
        CommentLine = 2,
        Number = 4,
        Keyword = 5,
        DoubleQuotedString = 6,
        SingleQuotedString = 7,
        Operator = 10,
        Identifier = 11,
        UnclosedString = 12,
        ClassName = 16,
        ConstantName = 20,
        MemberName = 21,
    };

    explicit QsciLexerJEX(QObject* parent = nullptr);
    ~QsciLexerJEX() override;

    void setClassNames(const QStringList& names);
    void setConstantNames(const QSet<QString>& names);
    void addConstantNames(const QSet<QString>& names);
    void setMemberNames(const QSet<QString>& names);

    bool foldComments() const { return mFoldComments; }
    void setFoldComments(bool fold) { mFoldComments = fold; }
    bool foldCompact() const { return mFoldCompact; }
    void setFoldCompact(bool fold) { mFoldCompact = fold; }
    bool foldAtElse() const { return mFoldAtElse; }
    void setFoldAtElse(bool fold) { mFoldAtElse = fold; }

    const char* language() const override { return "JEX"; }
    QStringList autoCompletionWordSeparators() const override { return {QStringLiteral(".")}; }
    const char* autoCompletionFillups() const override { return "("; }
    const char* blockStart(int* style = nullptr) const override;
    const char* blockEnd(int* style = nullptr) const override;
    int braceStyle() const override { return Operator; }
    bool caseSensitive() const override { return false; }
    const char* keywords(int set) const override;
    QColor defaultColor(int style) const override;
    bool defaultEolFill(int style) const override;
    QColor defaultPaper(int style) const override;
    QString description(int style) const override;
    const char* wordCharacters() const override;
    QSet<int> colorStyles(const QString& key) const override;

    void styleText(int start, int end) override;

private:
    int classify(const QByteArray& word, bool& afterNew, const QByteArray& text, int after) const;
    void fold(int start, const QByteArray& text, const QByteArray& styles);

    QByteArray mClassNames;
    QByteArray mConstantNames;
    QByteArray mMemberNames;
    LexerWordList mKeywordList;
    LexerWordList mClassList;
    LexerWordList mConstantList;
    LexerWordList mMemberList;
    bool mFoldComments = false;
    bool mFoldCompact = true;
    bool mFoldAtElse = false;
};

} // namespace jex
