// The script editor's questions to the IDE: the outline of its text one quiet interval after
// typing, the object and scope paths at the cursor, and the tips where the mouse rests. The
// answers go to the completion source, which belongs to the script-language lexer.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QTimer>

namespace jex {

// Lexer and completion source

void QCodeEditorScintilla::clearLexerApis() {
    // The editing widget keeps no pointer to a lexer or completion source that is deleted.
    if (mEditor->lexer() == mLexer)
        mEditor->setLexer(nullptr);
    if (mApis) {
        mLexer->setAPIs(nullptr);
        delete mApis;
        mApis = nullptr;
    }
    delete mLexer;
    mLexer = nullptr;
}

void QCodeEditorScintilla::installLexer(QsciLexer* lexer) {
    mLexer = lexer;
    lexer->setDefaultFont(mEditor->font());
    mEditor->setLexer(lexer);
}

void QCodeEditorScintilla::setJexLexer() {
    clearLexerApis();
    installLexer(new QsciLexerJEX(this));
    mApis = new QsciAPIsJEX(mLexer);
    connect(mApis, &QsciAPIsJEX::getDebugCurrentScope, this, [this] { return emit getDebugCurrentScope(); });
    connect(mApis, &QsciAPIsJEX::getDebugLocalVariable, this,
            [this](QString name) { return emit getDebugLocalVariable(name); });
}

// Parse and completion requests: debounced by the timers, throttled here.

void QCodeEditorScintilla::onTextChanged() {
    updateLineNumberArea();
    emit textChanged();
    if (mCompleteListTimer->isActive())
        mCompleteListTimer->stop();
    mParseTimer->start(mTimeToRequestParseDocument);
}

void QCodeEditorScintilla::onCursorPositionChanged(int line, int index) {
    emit cursorPositionChanged(line, index);
    if (!mParseTimer->isActive())
        mCompleteListTimer->start(mTimeToRequestUpdateCompleteList);
}

void QCodeEditorScintilla::onRequestParseDocument() {
    const QTime now = QTime::currentTime();
    if (mLastParseRequest.isValid() && now < mLastParseRequest.addMSecs(mTimeToRequestParseDocument))
        return;
    mLastParseRequest = now;
    parseDocument(false);
}

void QCodeEditorScintilla::onRequestUpdateCompleteList() {
    const QTime now = QTime::currentTime();
    if (mLastCompleteListUpdate.isValid() && now < mLastCompleteListUpdate.addMSecs(mTimeToRequestUpdateCompleteList))
        return;
    mLastCompleteListUpdate = now;
    if (mApis)
        updateCompleteList(false);
}

void QCodeEditorScintilla::parseDocument(bool full) {
    if (!mApis)
        return;
    QDomElement element;
    bool parseSkipped = false;
    const bool ok = emit requestParseDocument(full, element, parseSkipped);
    if (!parseSkipped) {
        mDocumentParsed = ok;
        if (ok) {
            mApis->setDocumentElement(element);
            updateCompleteList(full);
            emit requestUpdateDocument();
            return;
        }
    }
    updateCompleteList(full);
    if (ok)
        emit requestUpdateDocument();
}

bool QCodeEditorScintilla::retrievePaths(int position, QString& objectPath, QString& scopePath) {
    return emit requestRetrieveObjectsAtPosition(position, objectPath) &&
           emit requestRetrieveScopeAtPosition(position, scopePath);
}

void QCodeEditorScintilla::updateCompleteList(bool full) {
    const int position = full || mDocumentParsed ? this->position() : mLastCompletePosition;
    QString objectPath;
    QString scopePath;
    if (retrievePaths(position, objectPath, scopePath)) {
        mLastCompletePosition = position;
    } else {
        objectPath.clear();
        scopePath.clear();
        if (!retrievePaths(mLastCompletePosition, objectPath, scopePath))
            return;
    }
    mApis->setObjectPath(objectPath);
    mApis->setScopePath(scopePath);
}

void QCodeEditorScintilla::onRequestUpdateDocument(QDomElement& root) {
    if (!mApis)
        return;
    mApis->setDocumentElement(root);
    mDocumentParsed = true;
    updateCompleteList(false);
}

void QCodeEditorScintilla::onRequestAutoCompleteNoContext(QStringList& list) {
    if (mApis)
        mApis->updateAutoCompletionList(QStringList(), list);
}

// Completion choices and tips

void QCodeEditorScintilla::onSelectedUserList(int, QString string) {
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    const QString word = mEditor->wordAtLineIndex(line, index);
    const QString text = string.startsWith(word) ? string.mid(word.size()) : string;
    mEditor->insert(text);
    mEditor->setCursorPosition(line, index + text.size());
}

void QCodeEditorScintilla::onDwellStart(int position, int, int) {
    if (position < 0)
        return;
    int line = 0;
    int index = 0;
    mEditor->lineIndexFromPosition(position, &line, &index);
    QString objectPath;
    QString scopePath;
    if (!retrievePaths(getPositionFromLineIndex(line, index), objectPath, scopePath))
        return;
    QStringList context;
    bool isFunction = false;
    if (!mEditor->getContextAtPos(position, context, isFunction))
        return;
    const QStringList full = (objectPath == scopePath ? objectPath : scopePath).split(QLatin1Char('.'));
    if (!hasFocus())
        return;
    if (isFunction)
        mEditor->callTipByContext(context, full, 0);
    else
        mEditor->propertyTipByContext(context, full, scopePath);
}

void QCodeEditorScintilla::onDwellEnd(int, int, int) { mEditor->SendScintilla(QsciScintilla::SCI_CALLTIPCANCEL); }

QStringList QCodeEditorScintilla::concatenateContext(const QStringList& base, const QStringList& context) {
    if (context.isEmpty())
        return base;
    const QString& first = context.first();
    if (first == QLatin1String("//"))
        return context;
    if (first == QLatin1String("this"))
        return base + context.mid(1);
    if (first == QLatin1String("^")) {
        QStringList result = base;
        int i = 0;
        for (; i < context.size() && context[i] == QLatin1String("^"); ++i)
            if (!result.isEmpty())
                result.removeLast();
        return result + context.mid(i);
    }
    const int at = base.indexOf(first);
    return (at < 0 ? base : QStringList(base.mid(0, at))) + context;
}

} // namespace jex
