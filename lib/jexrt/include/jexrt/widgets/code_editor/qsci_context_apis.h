#pragma once

// What the editing widget asks of a completion source beyond QScintilla's: call tips for a
// chain together with its full context (the chain resolved against the scope), and tips that
// describe a property, constant, object or class. A plain QScintilla source answers call tips
// with the chain alone and no property tips.

#include <QList>
#include <QStringList>

#include <Qsci/qsciabstractapis.h>
#include <Qsci/qsciscintilla.h>

namespace jex {

class QsciContextAPIs : public QsciAbstractAPIs {
    Q_OBJECT

public:
    using QsciAbstractAPIs::QsciAbstractAPIs;

    virtual QStringList callTips(const QStringList& context, const QStringList& contextFull, int commas,
                                 QsciScintilla::CallTipsStyle style, QList<int>& shifts) = 0;
    virtual QStringList propertyTips(const QStringList& context, const QStringList& contextFull,
                                     const QString& scopePath, QsciScintilla::CallTipsStyle style,
                                     QList<int>& shifts);

    // QScintilla's own call-tip request: the chain is its own full context.
    QStringList callTips(const QStringList& context, int commas, QsciScintilla::CallTipsStyle style,
                         QList<int>& shifts) override;
};

// The colour keys of a lexer ("comment_color", ...) and the styles each covers; lexers that are
// not one of these cover none.
class LexerColorStyles {
public:
    virtual ~LexerColorStyles() = default;
    virtual QSet<int> colorStyles(const QString& key) const = 0;
};

} // namespace jex
