#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include "editor_events.h"

#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/code_editor/text_changes.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <Qsci/qsciprinter.h>

namespace jex {

const double QCodeEditorScintilla::mZoomRatioMin = 0.2;
const double QCodeEditorScintilla::mZoomRatioMax = 5.0;

namespace {
const char* const kCompletionImages[] = {"static-prop", "static-method", "member-prop", "member-method", "class",
                                         "object",      "function",      "constant",    "event",         "namespace"};
} // namespace

QCodeEditorScintilla::QCodeEditorScintilla(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout;
    setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    mEditor = new QsciScintillaGlobalComplete(this);
    mEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(mEditor);
    mSearchBar = new QCodeEditorSearchBar;
    mSearchBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mSearchBar->hide();
    layout->addWidget(mSearchBar);
    setFocusProxy(mEditor);
    configureEditingWidget();

    connect(mEditor, &QsciScintilla::textChanged, this, &QCodeEditorScintilla::onTextChanged);
    connect(mEditor, &QsciScintilla::cursorPositionChanged, this, &QCodeEditorScintilla::onCursorPositionChanged);
    connect(mEditor, &QsciScintilla::marginClicked, this, &QCodeEditorScintilla::onMarginClicked);
    connect(mEditor, &QsciScintillaGlobalComplete::marginDoubleClicked, this,
            &QCodeEditorScintilla::onMarginDoubleClicked);
    connect(mEditor, &QsciScintilla::userListActivated, this, &QCodeEditorScintilla::onSelectedUserList);
    connect(mEditor, &QsciScintillaBase::SCN_DWELLSTART, this, &QCodeEditorScintilla::onDwellStart);
    connect(mEditor, &QsciScintillaBase::SCN_DWELLEND, this, &QCodeEditorScintilla::onDwellEnd);
    connect(mEditor, &QsciScintillaGlobalComplete::contextMenuRequested, this,
            &QCodeEditorScintilla::onContextMenuRequested);
    connect(mEditor, &QsciScintillaGlobalComplete::autoCompleteNoContext, this,
            &QCodeEditorScintilla::onRequestAutoCompleteNoContext);
    connect(mEditor, &QsciScintillaGlobalComplete::keyPressed, this, &QCodeEditorScintilla::onKeyPressed);
    connect(mEditor, &QsciScintillaGlobalComplete::focusIn, this, &QCodeEditorScintilla::onFocusIn);
    connect(mEditor, &QsciScintillaGlobalComplete::zoomRequested, this, &QCodeEditorScintilla::onZoom);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedFindPrev, this, &QCodeEditorScintilla::onClickedFindPrev);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedFindNext, this, &QCodeEditorScintilla::onClickedFindNext);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedFindMark, this, &QCodeEditorScintilla::onClickedFindMark);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedReplace, this, &QCodeEditorScintilla::onClickedReplace);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedReplaceAndFindNext, this,
            &QCodeEditorScintilla::onClickedReplaceAndFindNext);
    connect(mSearchBar, &QCodeEditorSearchBar::clickedReplaceAll, this, &QCodeEditorScintilla::onClickedReplaceAll);
    connect(mSearchBar, &QCodeEditorSearchBar::findTextChanged, this, &QCodeEditorScintilla::updateHighlightFind);
    connect(mSearchBar, &QCodeEditorSearchBar::pressedCancel, this, &QCodeEditorScintilla::onPressedCancel);

    mParseTimer = new QTimer(this);
    mParseTimer->setSingleShot(true);
    // The parse request runs on the GUI thread: the IDE's answer and the outline it installs
    // touch the editing widget, which only this thread may use.
    connect(mParseTimer, &QTimer::timeout, this, [this] {
        if (mEditor->SendScintilla(QsciScintilla::SCI_GETREADONLY))
            return;
        onRequestParseDocument();
    });
    mCompleteListTimer = new QTimer(this);
    mCompleteListTimer->setSingleShot(true);
    connect(mCompleteListTimer, SIGNAL(timeout()), this, SLOT(onRequestUpdateCompleteList()));
    setAcceptDrops(true);
}

QCodeEditorScintilla::~QCodeEditorScintilla() = default;

void QCodeEditorScintilla::configureEditingWidget() {
    QsciScintillaGlobalComplete* e = mEditor;
    e->setUtf8(true);
    QFont font(QStringLiteral("Source Han Code JP R"), 9);
    font.setFixedPitch(true);
    e->setFont(font);
    e->setAutoIndent(true);
    e->setTabIndents(true);
    e->setBackspaceUnindents(true);
    e->setTabWidth(4);
    e->setIndentationsUseTabs(true);
    e->setIndentationWidth(4);
    e->setIndentationGuides(true);
    e->setWhitespaceVisibility(QsciScintilla::WsInvisible);
    e->setEdgeMode(QsciScintilla::EdgeLine);
    e->setCaretLineVisible(true);
    e->setCaretLineVisibleAlways(true);
    e->setEolVisibility(false);
    e->setEolMode(QsciScintilla::EolUnix);
    e->setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    e->setMarginsFont(font);
    e->setMarginType(0, QsciScintilla::NumberMargin);
    updateLineNumberArea();
    e->setMarginLineNumbers(0, true);
    e->setMarginSensitivity(0, false);
    e->setMarginType(1, QsciScintilla::SymbolMargin);
    e->setMarginWidth(1, 16);
    e->setMarginSensitivity(1, false);
    const struct {
        int number;
        QsciScintilla::MarkerSymbol symbol;
        QColor fore;
        QColor back;
    } markers[] = {
        {mBookmarkMarker, QsciScintilla::Bookmark, QColor(0x33, 0x66, 0x99), QColor(0x33, 0x66, 0x99)},
        {mBreakPointMarker, QsciScintilla::Circle, QColor(0xCC, 0x00, 0x33), QColor(0xCC, 0x00, 0x33)},
        {mDebugCurrentLineMarker, QsciScintilla::RightArrow, QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00)},
        {mDebugLineBackgroundMarker, QsciScintilla::Background, QColor(0xFF, 0xB8, 0x4D), QColor(0xFF, 0xB8, 0x4D)},
    };
    for (const auto& m : markers) {
        e->markerDefine(m.symbol, m.number);
        e->setMarkerForegroundColor(m.fore, m.number);
        e->setMarkerBackgroundColor(m.back, m.number);
    }
    e->setAutoCompletionSource(QsciScintilla::AcsAPIs);
    e->setAutoCompletionThreshold(0);
    e->setAutoCompletionUseSingle(QsciScintilla::AcusNever);
    e->setAutoCompletionFillupsEnabled(true);
    e->setAutoCompletionFillups("({.");
    e->setAutoCompletionReplaceWord(true);
    e->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    e->setCallTipsStyle(QsciScintilla::CallTipsNoContext);
    e->setCallTipsVisible(0);
    for (int i = 0; i < 10; ++i)
        e->registerImage(i + 1, QPixmap(QStringLiteral(":/internal/rt/codeeditor/%1.png")
                                            .arg(QLatin1String(kCompletionImages[i]))));
    const struct {
        int number;
        QsciScintilla::IndicatorStyle style;
        QColor fore;
        bool under;
    } indicators[] = {
        {mFindMarkIndicator, QsciScintilla::RoundBoxIndicator, QColor(0x40, 0xC0, 0x40), true},
        {mMatchedBraceIndicator, QsciScintilla::RoundBoxIndicator, QColor(0xDF, 0xB3, 0xB3), true},
        {mUnmatchedBraceIndicator, QsciScintilla::SquiggleIndicator, QColor(0xFF, 0x00, 0x00), false},
        {mErrorIndicator, QsciScintilla::SquiggleIndicator, QColor(0xFF, 0x00, 0x00), false},
    };
    for (const auto& i : indicators) {
        e->indicatorDefine(i.style, i.number);
        if (i.number == mMatchedBraceIndicator)
            e->SendScintilla(QsciScintilla::SCI_BRACEHIGHLIGHTINDICATOR, 1, mMatchedBraceIndicator);
        if (i.number == mUnmatchedBraceIndicator)
            e->SendScintilla(QsciScintilla::SCI_BRACEBADLIGHTINDICATOR, 1, mUnmatchedBraceIndicator);
        e->setIndicatorDrawUnder(i.under, i.number);
        e->setIndicatorForegroundColor(i.fore, i.number);
        if (i.number == mMatchedBraceIndicator)
            e->setIndicatorOutlineColor(QColor(0xC8, 0x09, 0x09), i.number);
    }
    e->setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
    e->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 1000);
}

// Text

QString QCodeEditorScintilla::plainText() const { return mEditor->text(); }

void QCodeEditorScintilla::setPlainText(const QString& text) { mEditor->setText(text); }

bool QCodeEditorScintilla::isReadOnly() const { return mEditor->SendScintilla(QsciScintilla::SCI_GETREADONLY) != 0; }

void QCodeEditorScintilla::setReadOnly(bool readOnly) { mEditor->setReadOnly(readOnly); }

bool QCodeEditorScintilla::isModified() const { return mEditor->isModified(); }

void QCodeEditorScintilla::setModified(bool modified) { mEditor->setModified(modified); }

void QCodeEditorScintilla::clear() { mEditor->clear(); }

QString QCodeEditorScintilla::lineText(int line) const { return mEditor->text(line); }

int QCodeEditorScintilla::cursorLine() const {
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    return line;
}

QString QCodeEditorScintilla::charAt(int line, int index) const {
    const QString t = lineText(line);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
    finder.toStart();
    int b = 0;
    for (int i = 0; i < index && b >= 0; ++i)
        b = finder.toNextBoundary();
    if (b < 0 || b >= t.size())
        return QString();
    const ushort c = t[b].unicode();
    if (c >= 0xFF61 && c <= 0xFF9D && b + 1 < t.size() && (t[b + 1].unicode() == 0xFF9E || t[b + 1].unicode() == 0xFF9F))
        return t.mid(b, 2);
    if (t[b].isHighSurrogate())
        return t.mid(b, 2);
    return t.mid(b, 1);
}

QString QCodeEditorScintilla::selectedText() const { return mEditor->selectedText(); }

QString QCodeEditorScintilla::currentWord() const {
    const QString selected = selectedText();
    if (!selected.isEmpty())
        return selected;
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    return mEditor->wordAtLineIndex(line, index);
}

void QCodeEditorScintilla::setFont(const QFont& font) { mEditor->setFont(font); }

int QCodeEditorScintilla::lines() const { return mEditor->lines(); }

int QCodeEditorScintilla::lineLength(int line) const { return mEditor->lineLength(line); }

// The UTF-16 units of the document's UTF-8 bytes from 0 to `end`, counted in place: every byte
// but a continuation byte starts a unit, and a four-byte sequence is a surrogate pair.
int QCodeEditorScintilla::utf16UnitsBefore(int end) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(
        mEditor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    int units = 0;
    for (int i = 0; i < end; ++i) {
        const unsigned char b = bytes[i];
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

int QCodeEditorScintilla::length() const {
    return utf16UnitsBefore(int(mEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH)));
}

void QCodeEditorScintilla::insert(const QString& text) { mEditor->replaceSelectedText(text); }

void QCodeEditorScintilla::changeTextTo(const QString& text) {
    const QByteArray after = text.toUtf8();
    const std::string_view before(
        reinterpret_cast<const char*>(mEditor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER)),
        std::size_t(mEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH)));
    const std::vector<TextChange> changes = textChanges(before, std::string_view(after.constData(), std::size_t(after.size())));
    if (changes.empty())
        return;
    // From the last change back, so that the byte offsets of the earlier ones still hold.
    mEditor->beginUndoAction();
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        mEditor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, c->from);
        mEditor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, c->to);
        mEditor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, c->insertTo - c->insertFrom,
                               after.constData() + c->insertFrom);
    }
    mEditor->endUndoAction();
}

void QCodeEditorScintilla::removeSelected() { mEditor->replaceSelectedText(QString()); }

// Positions

int QCodeEditorScintilla::getPositionFromLineIndex(int line, int index) const {
    // The lines before `line`, each with its terminator; a line past the end counts them all.
    const int before = line <= 0        ? 0
                       : line >= lines() ? int(mEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH))
                                         : int(mEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    return utf16UnitsBefore(before) + index;
}

void QCodeEditorScintilla::getLineIndexFromPosition(int position, int& line, int& index) const {
    int r = position;
    const int n = lines();
    for (int k = 0; k < n; ++k) {
        const int size = lineText(k).size();
        if (r < size) {
            line = k;
            index = r;
            return;
        }
        r -= size;
    }
    line = n - 1;
    index = lineText(n - 1).size();
}

int QCodeEditorScintilla::position() const {
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    return getPositionFromLineIndex(line, index);
}

void QCodeEditorScintilla::setPosition(int position) {
    int line = 0;
    int index = 0;
    getLineIndexFromPosition(position, line, index);
    mEditor->setCursorPosition(line, index);
}

int QCodeEditorScintilla::anchor() const {
    int line = 0;
    int index = 0;
    int lineFrom = -1;
    int indexFrom = -1;
    int lineTo = -1;
    int indexTo = -1;
    mEditor->getCursorPosition(&line, &index);
    mEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0)
        return getPositionFromLineIndex(line, index);
    if (lineFrom == line && indexFrom == index)
        return getPositionFromLineIndex(lineTo, indexTo);
    return getPositionFromLineIndex(lineFrom, indexFrom);
}

void QCodeEditorScintilla::setAnchor(int position) {
    int anchorLine = 0;
    int anchorIndex = 0;
    getLineIndexFromPosition(position, anchorLine, anchorIndex);
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    if (position > getPositionFromLineIndex(line, index))
        mEditor->setSelection(line, index, anchorLine, anchorIndex);
    else
        mEditor->setSelection(anchorLine, anchorIndex, line, index);
}

QPoint QCodeEditorScintilla::getCurrentScrollPosition() const {
    return QPoint(mEditor->horizontalScrollBar()->sliderPosition(), mEditor->verticalScrollBar()->sliderPosition());
}

void QCodeEditorScintilla::setCurrentScrollPosition(const QPoint& position) {
    mEditor->horizontalScrollBar()->setSliderPosition(position.x());
    mEditor->verticalScrollBar()->setSliderPosition(position.y());
}

void QCodeEditorScintilla::ensureVisible(int line) { mEditor->ensureLineVisible(lineOrCursor(line)); }

void QCodeEditorScintilla::expandFold(int line, bool expand) {
    if (line >= 0) {
        if (expand)
            mEditor->foldLineExpand(line);
        else
            mEditor->foldLineContract(line);
    } else if (expand) {
        mEditor->foldAllExpand(false);
    } else {
        mEditor->foldAllContract(false);
    }
}

// Undo

bool QCodeEditorScintilla::isUndoAvailable() const { return mEditor->isUndoAvailable(); }

bool QCodeEditorScintilla::isRedoAvailable() const { return mEditor->isRedoAvailable(); }

void QCodeEditorScintilla::undo() { mEditor->undo(); }

void QCodeEditorScintilla::redo() { mEditor->redo(); }

void QCodeEditorScintilla::beginUndoAction() { mEditor->beginUndoAction(); }

void QCodeEditorScintilla::endUndoAction() { mEditor->endUndoAction(); }

void QCodeEditorScintilla::emptyUndoBuffer() { mEditor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER); }

// Zoom

void QCodeEditorScintilla::zoomIn() { mEditor->zoomIn(); }

void QCodeEditorScintilla::zoomOut() { mEditor->zoomOut(); }

void QCodeEditorScintilla::zoomReset() { mEditor->zoomTo(10); }

void QCodeEditorScintilla::onZoom() { updateLineNumberArea(); }

// Appearance and view switches

static QColor fromScintillaColour(long value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

QColor QCodeEditorScintilla::activeLineFillColor() {
    return fromScintillaColour(mEditor->SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK));
}

void QCodeEditorScintilla::setActiveLineFillColor(QColor color) { mEditor->setCaretLineBackgroundColor(color); }

bool QCodeEditorScintilla::isActiveLineVisible() const {
    return mEditor->SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLE) != 0;
}

void QCodeEditorScintilla::setActiveLineVisible(bool visible) { mEditor->setCaretLineVisible(visible); }

bool QCodeEditorScintilla::isActiveLineVisibleAlways() const {
    return mEditor->SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLEALWAYS) != 0;
}

void QCodeEditorScintilla::setActiveLineVisibleAlways(bool visible) { mEditor->setCaretLineVisibleAlways(visible); }

QColor QCodeEditorScintilla::caretColor() const {
    return fromScintillaColour(mEditor->SendScintilla(QsciScintilla::SCI_GETCARETFORE));
}

void QCodeEditorScintilla::setCaretColor(QColor color) { mEditor->setCaretForegroundColor(color); }

QColor QCodeEditorScintilla::textColor() const {
    return mEditor->lexer() ? mEditor->lexer()->color(0) : mEditor->color();
}

void QCodeEditorScintilla::setTextColor(QColor color) {
    if (!mEditor->lexer())
        mEditor->setColor(color);
}

QColor QCodeEditorScintilla::backgroundColor() const {
    return mEditor->lexer() ? mEditor->lexer()->defaultPaper() : mEditor->paper();
}

void QCodeEditorScintilla::setBackgroudColor(QColor color) {
    if (QsciLexer* lexer = mEditor->lexer())
        lexer->setDefaultPaper(color);
    else
        mEditor->setPaper(color);
}

void QCodeEditorScintilla::setSelectionBackgroundColor(QColor color) { mEditor->setSelectionBackgroundColor(color); }

void QCodeEditorScintilla::setSelectionForegroundColor(QColor color) { mEditor->setSelectionForegroundColor(color); }

bool QCodeEditorScintilla::isEolVisible() const { return mEditor->SendScintilla(QsciScintilla::SCI_GETVIEWEOL) != 0; }

void QCodeEditorScintilla::setEolVisible(bool visible) { mEditor->setEolVisibility(visible); }

void QCodeEditorScintilla::setLineEnd(const QString& lineEnd) {
    // Scintilla converts the line ends of pasted text to this mode as well.
    mEditor->setEolMode(lineEnd == QLatin1String("\r\n") ? QsciScintilla::EolWindows
                        : lineEnd == QLatin1String("\r")  ? QsciScintilla::EolMac
                                                           : QsciScintilla::EolUnix);
}

bool QCodeEditorScintilla::isWhitespaceVisible() const {
    return mEditor->SendScintilla(QsciScintilla::SCI_GETVIEWWS) != 0;
}

void QCodeEditorScintilla::setWhitespaceVisible(bool visible) {
    mEditor->setWhitespaceVisibility(visible ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
}

bool QCodeEditorScintilla::isIndentGuideVisible() const {
    return mEditor->SendScintilla(QsciScintilla::SCI_GETINDENTATIONGUIDES) != 0;
}

void QCodeEditorScintilla::setIndentGuideVisible(bool visible) { mEditor->setIndentationGuides(visible); }

int QCodeEditorScintilla::tabWidth() const { return int(mEditor->SendScintilla(QsciScintilla::SCI_GETTABWIDTH)); }

void QCodeEditorScintilla::setTabWidth(int width) {
    mEditor->setTabWidth(width);
    mEditor->setIndentationWidth(width);
}

bool QCodeEditorScintilla::useTabs() const { return mEditor->SendScintilla(QsciScintilla::SCI_GETUSETABS) != 0; }

void QCodeEditorScintilla::setUseTabs(bool on) { mEditor->setIndentationsUseTabs(on); }

bool QCodeEditorScintilla::isAutoIndent() const { return mEditor->autoIndent(); }

void QCodeEditorScintilla::setAutoIndent(bool on) { mEditor->setAutoIndent(on); }

bool QCodeEditorScintilla::contextMenu() const { return mEditor->contextMenuPolicy() != Qt::NoContextMenu; }

void QCodeEditorScintilla::setContextMenu(bool on) {
    mEditor->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

bool QCodeEditorScintilla::useAutoComplete() const { return mEditor->autoCompletionSource() == QsciScintilla::AcsAPIs; }

void QCodeEditorScintilla::setUseAutoComplete(bool on) {
    mEditor->setAutoCompletionSource(on ? QsciScintilla::AcsAPIs : QsciScintilla::AcsNone);
}

bool QCodeEditorScintilla::useCallTip() const { return mEditor->callTipsStyle() == QsciScintilla::CallTipsNoContext; }

void QCodeEditorScintilla::setUseCallTip(bool on) {
    mEditor->setCallTipsStyle(on ? QsciScintilla::CallTipsNoContext : QsciScintilla::CallTipsNone);
}

ICodeEditor::WordWrapMode QCodeEditorScintilla::wordWrapMode() const {
    switch (mEditor->SendScintilla(QsciScintilla::SCI_GETWRAPMODE)) {
    case QsciScintilla::SC_WRAP_WORD:
    case QsciScintilla::SC_WRAP_WHITESPACE:
        return WrapWord;
    case QsciScintilla::SC_WRAP_CHAR:
        return WrapAnywhere;
    default:
        return WrapNone;
    }
}

void QCodeEditorScintilla::setWordWrapMode(WordWrapMode mode) {
    mEditor->setWrapMode(mode == WrapWord       ? QsciScintilla::WrapWord
                         : mode == WrapAnywhere ? QsciScintilla::WrapCharacter
                                                : QsciScintilla::WrapNone);
}

QMenu* QCodeEditorScintilla::createStandardContextMenu() { return mEditor->createStandardContextMenu(); }

// Lexer

QString QCodeEditorScintilla::lexerLanguageName() const {
    QsciLexer* lexer = mEditor->lexer();
    return lexer ? QString::fromLatin1(lexer->language()) : QString();
}

namespace {
QSet<int> colorStylesOf(QsciLexer* lexer, const QString& name) {
    auto* styles = dynamic_cast<LexerColorStyles*>(lexer);
    return styles ? styles->colorStyles(name) : QSet<int>();
}
} // namespace

bool QCodeEditorScintilla::hasLexerColor(const QString& name) const {
    return mEditor->lexer() && !colorStylesOf(mEditor->lexer(), name).isEmpty();
}

QColor QCodeEditorScintilla::lexerColor(const QString& name) const {
    const QSet<int> styles = colorStylesOf(mEditor->lexer(), name);
    return styles.isEmpty() ? QColor() : mEditor->lexer()->color(*styles.begin());
}

QColor QCodeEditorScintilla::lexerDefaultColor(const QString& name) const {
    const QSet<int> styles = colorStylesOf(mEditor->lexer(), name);
    return styles.isEmpty() ? QColor() : mEditor->lexer()->defaultColor(*styles.begin());
}

void QCodeEditorScintilla::setLexerColor(const QString& name, const QColor& color) {
    QsciLexer* lexer = mEditor->lexer();
    for (int style : colorStylesOf(lexer, name)) {
        lexer->setColor(color, style);
        lexer->setPaper(lexer->defaultPaper(), style);
    }
}

void QCodeEditorScintilla::setLexerFont(const QFont& font) {
    if (QsciLexer* lexer = mEditor->lexer())
        lexer->setFont(font, -1);
}

// Events

bool QCodeEditorScintilla::onContextMenuRequested(QPoint pos, Qt::KeyboardModifiers mods,
                                                  QContextMenuEvent::Reason reason) {
    return emit contextMenuRequested(pos, mods, reason);
}

void QCodeEditorScintilla::onPressedCancel() { setFocus(Qt::OtherFocusReason); }

void QCodeEditorScintilla::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptUrls(event))
        QWidget::dragEnterEvent(event);
}

void QCodeEditorScintilla::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptUrls(event))
        QWidget::dragMoveEvent(event);
}

void QCodeEditorScintilla::dropEvent(QDropEvent* event) {
    if (acceptUrls(event))
        emit fileDropped(firstDroppedPath(event));
    else
        QWidget::dropEvent(event);
}

// Document, printing and keys

void QCodeEditorScintilla::shareDocument(ICodeEditor* other) {
    if (auto* scintilla = dynamic_cast<QCodeEditorScintilla*>(other))
        scintilla->mEditor->setDocument(mEditor->document());
}

bool QCodeEditorScintilla::print(QPrinter* printer) const {
    if (!printer)
        return true;
    auto* qsciPrinter = dynamic_cast<QsciPrinter*>(printer);
    if (!qsciPrinter)
        return false;
    qsciPrinter->printRange(mEditor, -1, -1);
    return true;
}

void QCodeEditorScintilla::addEventTriggerKey(QKeySequence key) { mEditor->addEventTriggerKey(key); }

void QCodeEditorScintilla::removeEventTriggerKey(QKeySequence key) { mEditor->removeEventTriggerKey(key); }

void QCodeEditorScintilla::clearAllEventTriggerKeys() { mEditor->clearEventTriggerKeys(); }

QSet<QKeySequence> QCodeEditorScintilla::getEventTriggerKey() const { return mEditor->eventTriggerKeys(); }

} // namespace jex
