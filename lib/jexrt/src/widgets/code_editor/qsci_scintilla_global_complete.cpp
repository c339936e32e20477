#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <jexrt/widgets/code_editor/qsci_context_apis.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/scintilla_folding.h>

#include "editor_events.h"

#include <QApplication>
#include <QMenu>
#include <QWheelEvent>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace jex {

namespace {
// The editor core's double-click distance, in pixels each way.
constexpr int kDoubleClickDistance = 3;
// The list separator after which QScintilla inserts an entry only up to its first blank.
constexpr char kListSeparator = '\x03';

bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
} // namespace

QsciScintillaGlobalComplete::QsciScintillaGlobalComplete(QWidget* parent) : QsciScintilla(parent) {
    auto* horizontal = new QsciScrollBar(Qt::Horizontal, nullptr);
    auto* vertical = new QsciScrollBar(Qt::Vertical, nullptr);
    for (QsciScrollBar* bar : {horizontal, vertical})
        connect(bar, &QsciScrollBar::zoomRequested, this, [this](QWheelEvent* e) { wheelEvent(e); });
    setHorizontalScrollBar(horizontal);
    setVerticalScrollBar(vertical);
    // The component's own scroll handlers move the text when a bar moves.
    connect(vertical, SIGNAL(valueChanged(int)), this, SLOT(handleVSb(int)));
    connect(horizontal, SIGNAL(valueChanged(int)), this, SLOT(handleHSb(int)));
    // Ctrl+Shift+Z redoes beside Ctrl+Y, as on the design surface and in the property view.
    if (QsciCommand* redo = standardCommands()->find(QsciCommand::Redo))
        redo->setAlternateKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, &QsciScintillaGlobalComplete::onMarginClick);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &QsciScintillaGlobalComplete::onUpdateUi);
}

QsciScintillaGlobalComplete::~QsciScintillaGlobalComplete() = default;

QVariant QsciScintillaGlobalComplete::inputMethodQuery(Qt::InputMethodQuery query, QVariant) const {
    return inputMethodQuery(query);
}

QVariant QsciScintillaGlobalComplete::inputMethodQuery(Qt::InputMethodQuery query) const {
    return QsciScintilla::inputMethodQuery(query);
}

// Keys, wheel, focus and menu

void QsciScintillaGlobalComplete::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (handleUndoKeys(event))
        return;
    if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier) && key == Qt::Key_E) {
        selectToMatchingBrace();
        event->accept();
        return;
    }
    if (mods & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Space:
            if (autoCompletionSource() == AcsAPIs)
                autoCompleteFromAPIs();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (autoCompletionSource() == AcsAPIs)
                autoCompleteFromDocument();
            event->accept();
            return;
        case Qt::Key_I:
            if (callTipsStyle() == CallTipsNoContext)
                callTip();
            event->accept();
            return;
        case Qt::Key_E:
            moveToMatchingBrace();
            event->accept();
            return;
        case Qt::Key_0:
            zoomTo(0);
            event->accept();
            return;
        default:
            break;
        }
    }
    const bool listOpen = SendScintilla(SCI_AUTOCACTIVE) != 0;
    if (!(event->matches(QKeySequence::Cancel) && listOpen) &&
        mEventTriggerKeys.contains(QKeySequence(key | int(mods)))) {
        emit keyPressed(event);
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void QsciScintillaGlobalComplete::wheelEvent(QWheelEvent* event) {
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    if (wheelRotation(event) > 0)
        zoomIn();
    else
        zoomOut();
    event->accept();
    emit zoomRequested();
}

void QsciScintillaGlobalComplete::focusInEvent(QFocusEvent* event) {
    QsciScintilla::focusInEvent(event);
    emit focusIn(event->reason());
}

void QsciScintillaGlobalComplete::contextMenuEvent(QContextMenuEvent* event) {
    if (emit contextMenuRequested(event->pos(), event->modifiers(), event->reason()))
        return;
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Margin double clicks: the press that caused a margin click against the press before it. A
// press is the current one while the component handles it, and the previous one afterwards.
QsciScintillaGlobalComplete::PressRecord::PressRecord(QsciScintillaGlobalComplete* widget, const QMouseEvent* event)
    : mWidget(widget) {
    mWidget->mPressTime = event->timestamp();
    mWidget->mPressPoint = event->pos();
    mWidget->mPressModifiers = event->modifiers();
    mWidget->mPressing = true;
}

QsciScintillaGlobalComplete::PressRecord::~PressRecord() {
    mWidget->mPressing = false;
    mWidget->mLastClickTime = mWidget->mPressTime;
    mWidget->mLastClickPoint = mWidget->mPressPoint;
    mWidget->mHavePreviousClick = true;
}

void QsciScintillaGlobalComplete::mousePressEvent(QMouseEvent* event) {
    const PressRecord record(this, event);
    QsciScintilla::mousePressEvent(event);
}

void QsciScintillaGlobalComplete::mouseDoubleClickEvent(QMouseEvent* event) {
    const PressRecord record(this, event);
    QsciScintilla::mouseDoubleClickEvent(event);
}

void QsciScintillaGlobalComplete::onMarginClick(int position, int modifiers, int margin) {
    if (!mHavePreviousClick)
        return;
    const QPoint moved = mPressPoint - mLastClickPoint;
    if (mPressTime - mLastClickTime >= ulong(QApplication::doubleClickInterval()) ||
        qAbs(moved.x()) > kDoubleClickDistance || qAbs(moved.y()) > kDoubleClickDistance)
        return;
    // The fold margin keeps its double click for folding.
    if (folding() != NoFoldStyle && margin == 2)
        return;
    Qt::KeyboardModifiers state;
    if (modifiers & SCMOD_SHIFT)
        state |= Qt::ShiftModifier;
    if (modifiers & SCMOD_CTRL)
        state |= Qt::ControlModifier;
    if (modifiers & SCMOD_ALT)
        state |= Qt::AltModifier;
    if (modifiers & SCMOD_META)
        state |= Qt::MetaModifier;
    emit marginDoubleClicked(margin, int(SendScintilla(SCI_LINEFROMPOSITION, position)), clickModifiers(state));
}

// Word chains

bool QsciScintillaGlobalComplete::isJexLexer() const { return qobject_cast<QsciLexerJEX*>(lexer()) != nullptr; }

int QsciScintillaGlobalComplete::byteAt(int pos) const {
    if (pos < 0 || pos >= int(SendScintilla(SCI_GETLENGTH)))
        return -1;
    return int(SendScintilla(SCI_GETCHARAT, pos)) & 0xFF;
}

bool QsciScintillaGlobalComplete::isWordByte(int pos) const {
    const int c = byteAt(pos);
    if (c < 0 || isLineEnd(c))
        return false;
    if (c >= 0x80)
        return true;
    const char* chars = wordCharacters();
    if (chars)
        return std::strchr(chars, c) != nullptr;
    return std::isalnum(c) || c == '_';
}

int QsciScintillaGlobalComplete::separatorBefore(int pos) const {
    if (QsciLexer* lex = lexer()) {
        for (const QString& separator : lex->autoCompletionWordSeparators()) {
            const QByteArray s = separator.toUtf8();
            if (s.isEmpty() || pos < s.size())
                continue;
            bool match = true;
            for (int i = 0; i < s.size() && match; ++i) {
                const int c = byteAt(pos - s.size() + i);
                match = c == (s[i] & 0xFF) && !isLineEnd(c);
            }
            if (match)
                return s.size();
        }
    }
    if (isJexLexer() && byteAt(pos - 1) == ':' && byteAt(pos - 2) != ':')
        return 1;
    return 0;
}

int QsciScintillaGlobalComplete::wordStartBefore(int pos) const {
    const bool jex = isJexLexer();
    int p = pos;
    while (p > 0) {
        const int c = byteAt(p - 1);
        if (jex && c == ':') {
            if (byteAt(p - 2) != ':')
                break;
            p -= 2;
            continue;
        }
        if (!isWordByte(p - 1))
            break;
        --p;
    }
    return p;
}

int QsciScintillaGlobalComplete::skipGroupsBack(int pos) const {
    // A group that ends at pos, back to its opening bracket; brackets in strings do not count.
    auto skip = [this](int p, char open, char close) {
        if (byteAt(p - 1) != close)
            return p;
        int depth = 0;
        bool quoted = false;
        for (int q = p - 1; q >= 0; --q) {
            const int c = byteAt(q);
            if (isLineEnd(c))
                return q + 1;
            if (c == '"' && byteAt(q - 1) != '\\') {
                quoted = !quoted;
                continue;
            }
            if (quoted)
                continue;
            if (c == close)
                ++depth;
            else if (c == open && --depth == 0)
                return q;
        }
        return 0;
    };
    return skip(skip(pos, '[', ']'), '(', ')');
}

QStringList QsciScintillaGlobalComplete::apiContext(int pos, int& contextStart, int& lastWordStart) {
    bool valid = true;
    return apiContext(pos, contextStart, lastWordStart, valid);
}

QStringList QsciScintillaGlobalComplete::apiContext(int pos, int& contextStart, int& lastWordStart,
                                                   bool& contextValid) {
    contextValid = true;
    if (pos > 0) {
        const int c = byteAt(pos - 1);
        if (c == ' ' || c == '\t' || isLineEnd(c) ||
            (c < 0x80 && std::ispunct(c) && c != '$' && c != '.' && c != ':' && c != '_'))
            return {};
    }
    lastWordStart = -1;
    QStringList words;
    int p = pos;
    bool first = true;
    bool wantWord = false;
    int chainStart = -1;
    for (;;) {
        if (const int sep = separatorBefore(p)) {
            if (wantWord)
                break;
            p -= sep;
            if (first)
                words.prepend(QString());
            wantWord = true;
        } else {
            if (!first && !wantWord)
                break;
            p = skipGroupsBack(p);
            const int start = wordStartBefore(p);
            QByteArray bytes(p - start, '\0');
            if (p > start)
                SendScintilla(SCI_GETTEXTRANGE, start, p, bytes.data());
            const bool digits =
                !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (bytes.isEmpty() || digits)
                break;
            words.prepend(QString::fromUtf8(bytes));
            if (lastWordStart < 0)
                lastWordStart = start;
            chainStart = start;
            p = start;
            wantWord = false;
        }
        first = false;
        while (p > 0 && isBlank(byteAt(p - 1)))
            --p;
    }
    if (wantWord || chainStart < 0) {
        contextValid = false;
        return {};
    }
    contextStart = chainStart;
    return words;
}

bool QsciScintillaGlobalComplete::getContextAtPos(int pos, QStringList& context, bool& isFunction) {
    if (!lexer() || !lexer()->apis() || pos < 0)
        return false;
    if (!isWordByte(pos)) {
        context.append(QString());
        return false;
    }
    const bool jex = isJexLexer();
    int end = pos;
    for (;;) {
        const int c = byteAt(end);
        if (jex && c == ':') {
            if (byteAt(end + 1) != ':')
                break;
            end += 2;
            continue;
        }
        if (!isWordByte(end))
            break;
        ++end;
    }
    int after = end;
    while (byteAt(after) == ' ' || byteAt(after) == '\t')
        ++after;
    isFunction = byteAt(after) == '(';
    int contextStart = 0;
    bool valid = true;
    context = apiContext(end, contextStart, mCallTipPosition, valid);
    if (!valid) {
        context.clear();
        return false;
    }
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, contextStart));
    if (contextStart > int(SendScintilla(SCI_POSITIONFROMLINE, line))) {
        const int wordEnd = contextStart - 1;
        const int wordStart = wordStartBefore(wordEnd);
        if (wordEnd - wordStart == 3) {
            char word[4] = {};
            SendScintilla(SCI_GETTEXTRANGE, wordStart, wordEnd, word);
            if (qstrcmp(word, "new") == 0)
                isFunction = false;
        }
    }
    context.append(QString());
    return true;
}

// Call and property tips

void QsciScintillaGlobalComplete::callTip() {
    int pos = int(SendScintilla(SCI_GETCURRENTPOS));
    int commas = 0;
    int depth = 0;
    int open = -1;
    while (pos > 0) {
        const int c = byteAt(--pos);
        if (isLineEnd(c))
            break;
        if (c == ')')
            ++depth;
        else if (c == '(') {
            if (depth == 0) {
                open = pos;
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0)
            ++commas;
    }
    SendScintilla(SCI_CALLTIPCANCEL);
    if (open < 0)
        return;
    int contextStart = 0;
    bool valid = true;
    QStringList context = apiContext(open, contextStart, mCallTipPosition, valid);
    if (context.isEmpty())
        return;
    context.append(QString());
    callTipByContext(context, context, commas);
}

void QsciScintillaGlobalComplete::callTipByContext(QStringList context, QStringList contextFull, int commas) {
    QsciAbstractAPIs* apis = lexer() ? lexer()->apis() : nullptr;
    if (!apis)
        return;
    QList<int> shifts;
    auto* contextApis = qobject_cast<QsciContextAPIs*>(apis);
    const QStringList tips = contextApis ? contextApis->callTips(context, contextFull, commas, callTipsStyle(), shifts)
                                         : apis->callTips(context, commas, callTipsStyle(), shifts);
    if (tips.isEmpty())
        return;
    QStringList shown = tips;
    const int max = callTipsVisible();
    QString text;
    if (max > 0 && max < tips.size()) {
        shown = tips.mid(0, max);
        text = shown.join(QLatin1Char('\n'));
    } else if (max < 0 && tips.size() > 1) {
        shown = tips.mid(0, 1);
        text = QLatin1Char('\002') + tips.first();
    } else {
        text = tips.join(QLatin1Char('\n'));
    }
    int shift = 0;
    for (int s : shifts)
        shift = qMax(shift, s);
    showTips({text}, shift);
    if (shown.size() > 1)
        return;
    const QPair<int, int> argument = currentArgumentRange(text.toUtf8(), commas);
    if (argument.first >= 0)
        SendScintilla(SCI_CALLTIPSETHLT, argument.first, argument.second);
}

QPair<int, int> QsciScintillaGlobalComplete::currentArgumentRange(const QByteArray& tip, int commas) {
    int start = -1;
    int seen = 0;
    int depth = 0;
    for (int i = 0; i < tip.size() && start < 0; ++i) {
        const char c = tip[i];
        if (c == '(') {
            if (depth++ == 0 && commas == 0)
                start = i + 1;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 1 && ++seen == commas) {
            start = i + 1;
        }
    }
    if (start < 0)
        return {-1, -1};
    int end = start;
    for (depth = 0; end < tip.size(); ++end) {
        const char c = tip[end];
        if (c == '(')
            ++depth;
        else if ((c == ')' && depth-- == 0) || (c == ',' && depth == 0))
            break;
    }
    // The brackets of optional parameters are not part of the argument.
    while (start < end && (tip[start] == '[' || tip[start] == ']'))
        ++start;
    while (end > start && (tip[end - 1] == '[' || tip[end - 1] == ']'))
        --end;
    return {start, end};
}

void QsciScintillaGlobalComplete::propertyTipByContext(QStringList context, QStringList contextFull, QString scopePath) {
    QsciAbstractAPIs* apis = lexer() ? lexer()->apis() : nullptr;
    auto* contextApis = qobject_cast<QsciContextAPIs*>(apis);
    if (context.isEmpty() || contextFull.isEmpty() || !contextApis)
        return;
    QList<int> shifts;
    const QStringList lines = contextApis->propertyTips(context, contextFull, scopePath, callTipsStyle(), shifts);
    if (lines.isEmpty())
        return;
    int shift = 0;
    for (int s : shifts)
        shift = qMax(shift, s);
    showTips({lines.join(QLatin1Char('\n'))}, shift);
}

void QsciScintillaGlobalComplete::showTips(const QStringList& tips, int shift) {
    int position = mCallTipPosition >= 0 ? mCallTipPosition : int(SendScintilla(SCI_GETCURRENTPOS));
    const int lineStart = int(SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, position)));
    position = qMax(lineStart, position - shift);
    const QByteArray bytes = tips.join(QLatin1Char('\n')).toUtf8();
    SendScintilla(SCI_CALLTIPSHOW, position, bytes.constData());
}

// Auto-completion from the completion source

void QsciScintillaGlobalComplete::autoCompleteFromAPIs() {
    QsciAbstractAPIs* apis = lexer() ? lexer()->apis() : nullptr;
    int contextStart = 0;
    int lastWordStart = -1;
    bool valid = true;
    const QStringList context = apiContext(int(SendScintilla(SCI_GETCURRENTPOS)), contextStart, lastWordStart, valid);
    if (!valid || !apis)
        return;
    const int prefix = context.isEmpty() ? 0 : context.last().toUtf8().size();
    QStringList list;
    apis->updateAutoCompletionList(context, list);
    if (list.isEmpty())
        return;
    const bool cs = lexer()->caseSensitive();
    std::sort(list.begin(), list.end(), [cs](const QString& a, const QString& b) {
        return QString::compare(a, b, cs ? Qt::CaseSensitive : Qt::CaseInsensitive) < 0;
    });
    list.removeDuplicates();
    SendScintilla(SCI_AUTOCSETSEPARATOR, kListSeparator);
    SendScintilla(SCI_AUTOCSETIGNORECASE, !cs);
    const QByteArray bytes = list.join(QLatin1Char(kListSeparator)).toUtf8();
    SendScintilla(SCI_AUTOCSHOW, prefix, bytes.constData());
}

// Folding and deletion

void QsciScintillaGlobalComplete::foldLineExpand(int line) { SendScintilla(SCI_FOLDLINE, line, SC_FOLDACTION_EXPAND); }

void QsciScintillaGlobalComplete::foldLineContract(int line) {
    SendScintilla(SCI_FOLDLINE, line, SC_FOLDACTION_CONTRACT);
}

void QsciScintillaGlobalComplete::foldAllExpand(bool children) { foldAllHeaders(*this, true, children); }

void QsciScintillaGlobalComplete::foldAllContract(bool children) { foldAllHeaders(*this, false, children); }

void QsciScintillaGlobalComplete::deleteChars(int length) {
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    deleteCharsAt(line, index, length);
}

void QsciScintillaGlobalComplete::deleteCharsAt(int line, int index, int length) {
    int pos = int(SendScintilla(SCI_POSITIONFROMLINE, line));
    for (int i = 0; i < index; ++i)
        pos = int(SendScintilla(SCI_POSITIONAFTER, pos));
    const bool readOnly = SendScintilla(SCI_GETREADONLY) != 0;
    SendScintilla(SCI_SETREADONLY, false);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_DELETERANGE, pos, length);
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SETREADONLY, readOnly);
}

void QsciScintillaGlobalComplete::setCaretLineVisibleAlways(bool enable) {
    SendScintilla(SCI_SETCARETLINEVISIBLEALWAYS, enable);
}

} // namespace jex

QsciScrollBar::QsciScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void QsciScrollBar::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        emit zoomRequested(event);
        return;
    }
    QScrollBar::wheelEvent(event);
}
