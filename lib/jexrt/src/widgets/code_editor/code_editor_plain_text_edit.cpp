#include <jexrt/widgets/code_editor/code_editor_plain_text_edit.h>

#include "editor_events.h"

#include <jex/logging/log.h>

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>

namespace jex {

QLineNumberArea::QLineNumberArea(QCodeEditorPlainTextEdit* editor) : QWidget(editor), mEditor(editor) {}

QSize QLineNumberArea::sizeHint() const { return QSize(mEditor->lineNumberAreaWidth(), 0); }

void QLineNumberArea::paintEvent(QPaintEvent* event) { mEditor->lineNumberAreaPaintEvent(event); }

QFoldingArea::QFoldingArea(QCodeEditorPlainTextEdit* editor) : QWidget(editor), mEditor(editor) {}

QSize QFoldingArea::sizeHint() const { return QSize(mEditor->foldingAreaWidth(), 0); }

void QFoldingArea::paintEvent(QPaintEvent* event) { mEditor->foldingAreaPaintEvent(event); }

QCodeEditorPlainTextEdit::QCodeEditorPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), mLineNumberArea(new QLineNumberArea(this)), mFoldingArea(new QFoldingArea(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QCodeEditorPlainTextEdit::updateViewportMargins);
    connect(this, &QPlainTextEdit::updateRequest, this, &QCodeEditorPlainTextEdit::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QCodeEditorPlainTextEdit::highlightCurrentLine);
    updateViewportMargins(0);
    highlightCurrentLine();
}

QCodeEditorPlainTextEdit::~QCodeEditorPlainTextEdit() = default;

bool QCodeEditorPlainTextEdit::isModified() const { return document()->isModified(); }

void QCodeEditorPlainTextEdit::setModified(bool modified) { document()->setModified(modified); }

QString QCodeEditorPlainTextEdit::selectedText() const { return textCursor().selectedText(); }

void QCodeEditorPlainTextEdit::storeColor(QColor& field, const QColor& color) {
    if (field == color)
        return;
    field = color;
    viewport()->update();
    mLineNumberArea->update();
    mFoldingArea->update();
}

void QCodeEditorPlainTextEdit::setEdgeAreaColumnCount(int count) {
    if (mEdgeAreaColumnCount == count)
        return;
    mEdgeAreaColumnCount = count;
    viewport()->update();
}

void QCodeEditorPlainTextEdit::setIndentStaces(int spaces) {
    if (mIndentSpaces == spaces)
        return;
    mIndentSpaces = spaces;
    viewport()->update();
}

// Zoom

void QCodeEditorPlainTextEdit::setZoomRatio(double ratio) {
    if (qFuzzyCompare(1 + ratio, 1 + mZoomRatio))
        return;
    mZoomRatio = ratio;
    QFont f = font();
    f.setPointSizeF(mBasePointSize * mZoomRatio);
    setFont(f);
    emit zoomRatioChanged(mZoomRatio);
}

void QCodeEditorPlainTextEdit::zoomIn() { setZoomRatio(qMin(mZoomRatio + 0.1, kZoomRatioMax)); }

void QCodeEditorPlainTextEdit::zoomOut() { setZoomRatio(qMax(mZoomRatio - 0.1, kZoomRatioMin)); }

void QCodeEditorPlainTextEdit::zoomReset() { setZoomRatio(1.0); }

void QCodeEditorPlainTextEdit::wheelEvent(QWheelEvent* event) {
    QPlainTextEdit::wheelEvent(event);
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
        return;
    if (wheelRotation(event) > 0)
        zoomIn();
    else
        zoomOut();
}

// Side areas

int QCodeEditorPlainTextEdit::lineNumberAreaWidth() {
    const int count = qMax(1, blockCount());
    return QString::number(count).size() * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

bool QCodeEditorPlainTextEdit::isLineNumberAreaVisible() { return mLineNumberArea->isVisible(); }

void QCodeEditorPlainTextEdit::setLineNumberAreaVisible(bool visible) { mLineNumberArea->setVisible(visible); }

bool QCodeEditorPlainTextEdit::isFoldingAreaVisible() { return mFoldingArea->isVisible(); }

void QCodeEditorPlainTextEdit::setFoldingAreaVisible(bool visible) { mFoldingArea->setVisible(visible); }

void QCodeEditorPlainTextEdit::updateViewportMargins(int) {
    int margin;
    if (isVisible())
        margin = (mLineNumberArea->isVisible() ? lineNumberAreaWidth() : 0) +
                 (mFoldingArea->isVisible() ? kFoldingAreaWidth : 0);
    else
        margin = lineNumberAreaWidth() + kFoldingAreaWidth;
    setViewportMargins(margin, 0, 0, 0);
}

void QCodeEditorPlainTextEdit::updateLineNumberArea(const QRect& rect, int dy) {
    if (dy != 0)
        mLineNumberArea->scroll(0, dy);
    else
        mLineNumberArea->update(0, rect.y(), mLineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateViewportMargins(0);
}

void QCodeEditorPlainTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    mLineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
    mFoldingArea->setGeometry(
        QRect(mLineNumberArea->geometry().left() + mLineNumberArea->width(), cr.top(), kFoldingAreaWidth, cr.height()));
}

// Painting

void QCodeEditorPlainTextEdit::paintEvent(QPaintEvent* event) {
    const int a = mLineNumberArea->isVisible() ? lineNumberAreaWidth() : 0;
    const int b = mFoldingArea->isVisible() ? kFoldingAreaWidth : 0;
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    const int x = a + b + w * mEdgeAreaColumnCount;
    const QRect r = event->rect();
    {
        QPainter painter(viewport());
        const QRect edge(x, r.top(), r.width() - w * mEdgeAreaColumnCount - a - b, r.height());
        painter.fillRect(edge, mEdgeAreaFillColor);
        painter.setPen(mEdgeAreaLineColor);
        painter.drawLine(x, edge.top(), x, edge.top() + edge.height());
    }
    QPlainTextEdit::paintEvent(event);
}

void QCodeEditorPlainTextEdit::lineNumberAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(mLineNumberArea);
    const QRect r = event->rect();
    painter.fillRect(r, mLineNumberAreaFillColor);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    painter.setPen(mLineNumberAreaColor);
    while (block.isValid() && top <= r.bottom()) {
        if (block.isVisible() && bottom >= r.top())
            painter.drawText(0, top, mLineNumberArea->width(), fontMetrics().height(), Qt::AlignRight,
                             QString::number(number + 1));
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

void QCodeEditorPlainTextEdit::foldingAreaPaintEvent(QPaintEvent* event) {
    QPainter painter(mFoldingArea);
    const QRect r = event->rect();
    painter.fillRect(r, mFoldingAreaFillColor);
    painter.fillRect(QRect(r.left(), r.top(), 6, r.height()), mLineNumberAreaFillColor);
}

void QCodeEditorPlainTextEdit::highlightCurrentLine() {
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        QColor fill = mActiveLineFillColor;
        fill.setAlpha(128);
        selection.format.setBackground(QBrush(fill, Qt::SolidPattern));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    setExtraSelections(selections);
}

// Editing settings

QCodeEditorPlainTextEdit::WordWrapMode QCodeEditorPlainTextEdit::wordWrapMode() const {
    switch (QPlainTextEdit::wordWrapMode()) {
    case QTextOption::WordWrap:
    case QTextOption::WrapAtWordBoundaryOrAnywhere:
        return WrapWord;
    case QTextOption::WrapAnywhere:
        return WrapAnywhere;
    default:
        return WrapNone;
    }
}

void QCodeEditorPlainTextEdit::setWordWrapMode(WordWrapMode mode) {
    switch (mode) {
    case WrapWord:
        QPlainTextEdit::setWordWrapMode(QTextOption::WordWrap);
        break;
    case WrapAnywhere:
        QPlainTextEdit::setWordWrapMode(QTextOption::WrapAnywhere);
        break;
    default:
        QPlainTextEdit::setWordWrapMode(QTextOption::NoWrap);
        break;
    }
}

int QCodeEditorPlainTextEdit::tabWidth() const {
    return int(tabStopDistance() / fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

void QCodeEditorPlainTextEdit::setTabWidth(int width) {
    setTabStopDistance(width * fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// Keys

void QCodeEditorPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
        indent();
        return;
    case Qt::Key_Backtab:
        if (textCursor().hasSelection())
            unindentSelection();
        else
            moveBackByIndent();
        return;
    case Qt::Key_Return:
        newLineWithIndent();
        return;
    case Qt::Key_Backspace: {
        const QTextCursor c = textCursor();
        if (c.position() > 0 && document()->characterAt(c.position() - 1) == QLatin1Char(' ')) {
            deleteBackToTabStop();
            return;
        }
        break;
    }
    case Qt::Key_Slash:
        if (event->modifiers() & Qt::ControlModifier) {
            toggleLineComments();
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QCodeEditorPlainTextEdit::indent() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        QTextCursor lineStart = cursor;
        lineStart.movePosition(QTextCursor::StartOfLine);
        const int col = cursor.position() - lineStart.position();
        cursor.insertText(QString(mIndentSpaces - col % mIndentSpaces, QLatin1Char(' ')));
        return;
    }
    const QString spaces(mIndentSpaces, QLatin1Char(' '));
    const int s = cursor.selectionStart();
    int e = cursor.selectionEnd();
    const int lastBlock = document()->findBlock(e).blockNumber();
    cursor.beginEditBlock();
    cursor.setPosition(s);
    cursor.insertText(spaces);
    e += mIndentSpaces;
    for (QTextBlock block = cursor.block().next(); block.isValid() && block.blockNumber() <= lastBlock;
         block = block.next()) {
        cursor.setPosition(block.position());
        cursor.insertText(spaces);
        e += mIndentSpaces;
    }
    cursor.setPosition(s);
    cursor.setPosition(e, QTextCursor::KeepAnchor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void QCodeEditorPlainTextEdit::unindentSelection() {
    static const QRegularExpression leading(QStringLiteral("^ +"));
    QTextCursor cursor = textCursor();
    const int s = cursor.selectionStart();
    int e = cursor.selectionEnd();
    const int firstBlock = document()->findBlock(s).blockNumber();
    const int lastBlock = document()->findBlock(e).blockNumber();
    cursor.beginEditBlock();
    for (int i = firstBlock; i <= lastBlock; ++i) {
        const QTextBlock block = document()->findBlockByNumber(i);
        const QRegularExpressionMatch match = leading.match(block.text());
        if (!match.hasMatch())
            continue;
        const int n = qMin(int(match.capturedLength()), mIndentSpaces);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + n, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        e -= n;
    }
    cursor.setPosition(s);
    cursor.setPosition(e, QTextCursor::KeepAnchor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void QCodeEditorPlainTextEdit::moveBackByIndent() {
    QTextCursor cursor = textCursor();
    const int target = cursor.position() - mIndentSpaces;
    if (target < 0)
        return;
    cursor.setPosition(target);
    setTextCursor(cursor);
}

void QCodeEditorPlainTextEdit::deleteBackToTabStop() {
    static const QRegularExpression notSpace(QStringLiteral("[^\\ ]"));
    QTextCursor cursor = textCursor();
    const int pos = cursor.position();
    cursor.beginEditBlock();
    // The nearest character before pos - 1 that is not a space; the one at pos - 1 is a space.
    int b = -1;
    if (pos - 1 > 0) {
        const QTextCursor found =
            document()->find(notSpace, pos - 1, QTextDocument::FindBackward);
        if (!found.isNull() && found.selectionStart() < pos - 1)
            b = found.selectionEnd();
    }
    QTextCursor lineStart = cursor;
    lineStart.movePosition(QTextCursor::StartOfLine);
    const int ls = lineStart.position();
    const int n = mIndentSpaces;
    int t = ls + n * ((n + pos - ls - 1) / n - 1);
    Log::w(LogType::Other, [&](QTextStream& s) {
        s << "code_editor_plain_text_edit:" << __LINE__ << " - curPos: " << pos << ", newPos: " << t;
    });
    t = qMax(t, qMax(b, ls));
    cursor.setPosition(pos);
    cursor.setPosition(t, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void QCodeEditorPlainTextEdit::newLineWithIndent() {
    static const QRegularExpression leading(QStringLiteral("^ *"));
    static const QRegularExpression open(QStringLiteral("\\{"));
    static const QRegularExpression close(QStringLiteral("\\}"));
    QTextCursor cursor = textCursor();
    const QTextBlock line = cursor.block();
    int lead = int(leading.match(line.text()).capturedLength());
    const bool opens = open.match(line.text()).hasMatch();
    if (opens)
        lead += mIndentSpaces;
    cursor.beginEditBlock();
    cursor.insertBlock();
    cursor.insertText(QString(lead, QLatin1Char(' ')));
    const QTextBlock after = cursor.block().next();
    if (opens && !close.match(after.text()).hasMatch()) {
        cursor.insertBlock();
        cursor.insertText(QString(qMax(0, lead - mIndentSpaces), QLatin1Char(' ')) + QLatin1Char('}'));
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void QCodeEditorPlainTextEdit::toggleLineComments() {
    QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    const int c = first.position();
    int d = last.position() + last.length() - 1;
    cursor.beginEditBlock();
    for (int i = first.blockNumber(); i <= last.blockNumber(); ++i) {
        const QTextBlock block = document()->findBlockByNumber(i);
        cursor.setPosition(block.position());
        if (block.text().startsWith(QLatin1String("//"))) {
            cursor.setPosition(block.position() + 2, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            d -= 2;
        } else {
            cursor.insertText(QStringLiteral("//"));
            d += 2;
        }
    }
    cursor.setPosition(c);
    cursor.setPosition(d, QTextCursor::KeepAnchor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Drag and drop

void QCodeEditorPlainTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptUrls(event))
        QPlainTextEdit::dragEnterEvent(event);
}

void QCodeEditorPlainTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptUrls(event))
        QPlainTextEdit::dragMoveEvent(event);
}

void QCodeEditorPlainTextEdit::dropEvent(QDropEvent* event) {
    if (acceptUrls(event))
        emit fileDropped(firstDroppedPath(event));
    else
        QPlainTextEdit::dropEvent(event);
}

} // namespace jex
