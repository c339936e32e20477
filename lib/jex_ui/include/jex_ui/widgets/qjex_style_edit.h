#pragma once

// The editor widget of the style editor: a QScintilla editor that never shows a context menu
// of its own (it hands the event to its owner), keeps the wrap value its owner chose (the
// kind in the low two bits goes to the component), and folds the whole text or one line.

#include <QContextMenuEvent>

#include <Qsci/qsciscintilla.h>

namespace jex::objects::ui {

class QJEXStyleEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit QJEXStyleEdit(QWidget* parent = nullptr);

    // Bits 0x3: none, word, character, white space. The layout cache covers the shown page
    // while wrapping, else the caret line.
    void setWrapValue(int value);
    int wrapValue() const { return mWrapValue; }

    void foldAllExpand(bool children);
    void foldAllContract(bool children);
    void foldLineExpand(int line);
    void foldLineContract(int line);
    // Lays the text out again and repaints, after style changes.
    void relayout();

    // Every displayed line of every text line, without the text's own line ends, joined by
    // CR LF: a wrapped line gives one piece per displayed line.
    QString wrappedText();
    // Extra pixels between lines.
    int lineSpacing() const { return mLineSpacing; }
    void setLineSpacing(int spacing);

signals:
    void sigContextMenuEvent(QContextMenuEvent* e);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int mWrapValue = 0;
    int mLineSpacing = 0;
};

} // namespace jex::objects::ui
