// The script pane's answers to its editors: the parse behind their completion (a second trial
// on a repaired copy of the text, the syntax error of that trial marked in the editor), the
// status icon, and the object and scope at a text position.

#include <jexrt/widgets/script_pane.h>

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_script_widget.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QRegExp>
#include <QRegularExpression>
#include <QStyle>

namespace jex {

namespace {

void logLine(const char* text) {
    Log::v(LogType::Other, [text](QTextStream& s) { s << text; });
}

} // namespace

QString ScriptPane::repairedForSecondParse(const QString& text, int position, int unclosedBraces) {
    QString repaired = text;
    static const QRegExp separator(QStringLiteral("[;\\s\\{\\}]"), Qt::CaseSensitive, QRegExp::RegExp);
    if (position >= 1 && position <= repaired.size() && !separator.exactMatch(repaired.mid(position - 1, 1))) {
        const int found = repaired.lastIndexOf(separator, position - 1);
        if (found >= 0)
            repaired.replace(found + 1, position - found - 1, QString(position - found - 1, QLatin1Char(' ')));
    }
    if (unclosedBraces > 0)
        repaired.insert(position, QString(unclosedBraces, QLatin1Char('}')));
    return repaired;
}

ScriptPane::ErrorPlace ScriptPane::errorPlaceOf(const QString& message) {
    static const QRegularExpression place(QStringLiteral("([^\\[]+)\\[([^,]+),([^\\]]+).+"));
    static const QRegularExpression quoted(QStringLiteral("'(.+?)'|\"(.+?)\""));
    ErrorPlace found;
    const QRegularExpressionMatch match = place.match(message);
    if (!match.hasMatch())
        return found;
    found.text = match.captured(1);
    const QRegularExpressionMatch token = quoted.match(found.text);
    if (token.hasMatch())
        found.length = token.captured(1).isEmpty() ? token.captured(2).size() : token.captured(1).size();
    found.line = match.captured(2).toInt();
    found.column = match.captured(3).toInt();
    return found;
}

void ScriptPane::markSyntaxError(const QString& message) {
    const ErrorPlace place = errorPlaceOf(message);
    if (place.line == 0)
        return;
    QWidget* view = activeEditor()->widget();
    QMetaObject::invokeMethod(view, "annotate", Qt::DirectConnection, Q_ARG(int, place.line - 1),
                              Q_ARG(QString, place.text));
    QMetaObject::invokeMethod(view, "fillErrorIndicator", Qt::DirectConnection, Q_ARG(int, place.line - 1),
                              Q_ARG(int, place.column - 1), Q_ARG(int, place.line - 1),
                              Q_ARG(int, place.column + place.length - 1));
}

void ScriptPane::showStatus(int standardPixmap) {
    if (!mStatusLabel)
        return;
    const QIcon icon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap));
    mStatusLabel->setPixmap(icon.pixmap(icon.actualSize(QSize(16, 16))));
}

bool ScriptPane::onRequestParseDocument(bool onInit, QDomElement& element, bool& parseSkipped, ICodeEditor* editor) {
    ICodeEditor* active = activeEditor();
    QMetaObject::invokeMethod(active->widget(), "clearAnnotations", Qt::DirectConnection, Q_ARG(int, -1));
    QMetaObject::invokeMethod(active->widget(), "clearErrorIndicator", Qt::DirectConnection);
    if ((!onInit && !isVisible()) || editor != active) {
        parseSkipped = true;
        return false;
    }
    showStatus(QStyle::SP_BrowserReload);
    const QUrl url = owner() ? IdeScriptWidget::scriptUrl(owner()->filePath())
                             : QUrl(QStringLiteral("norvane://ide/debugview"), QUrl::TolerantMode);
    const QString text = editorView()->plainText();
    auto succeeded = [&](const char* line) {
        logLine(line);
        element = mScript.getRootElement();
        emit documentParsed(&mScript);
        showStatus(QStyle::SP_DialogApplyButton);
        return true;
    };
    try {
        if (mScript.parse(text, url))
            return succeeded("ScriptPane::onRequestParseDocument(): Parse succeeded at 1st time.");
    } catch (const jex_exception&) {
        // The first trial's error is not shown: the text is half typed.
    }
    logLine("ScriptPane::onRequestParseDocument(): Parse failed at 1st time.");
    const int braces = editorView()->getNumLeftBracesGreaterRight();
    logLine(braces != 0 ? "ScriptPane::onRequestParseDocument(): Braces are not matching Trying to fix it.."
                        : "ScriptPane::onRequestParseDocument(): Braces are matching. Cannot do anything.");
    const QString repaired = repairedForSecondParse(text, active->position(), braces);
    try {
        if (mScript.parse(repaired, url))
            return succeeded("ScriptPane::onRequestParseDocument(): Parse succeeded at 2nd trial.");
    } catch (const jex_exception& e) {
        markSyntaxError(e.message().q_str());
    }
    logLine("ScriptPane::onRequestParseDocument(): Parse failed at 2nd trial.");
    showStatus(QStyle::SP_DialogCancelButton);
    return false;
}

namespace {

// The dotted path of the element, "//" outside every element, with the log line of the request.
QString pathOf(const ScriptManager& model, const QDomElement& found, const char* request, const char* name) {
    if (found.isNull()) {
        Log::v(LogType::Other, [&](QTextStream& s) {
            s << "ScriptPane::" << request << "(): failed to find " << name << '.';
        });
        return QStringLiteral("//");
    }
    const QString path = model.getObjectPath(found).q_str();
    Log::v(LogType::Other, [&](QTextStream& s) { s << "ScriptPane::" << request << "(): " << name << '=' << path; });
    return path;
}

} // namespace

bool ScriptPane::onRequestRetrieveObjectsAtPosition(int position, QString& objectPath) {
    if (!isVisible())
        return false;
    objectPath = pathOf(mScript, mScript.findObjectAtPosition(position), "onRequestRetrieveObjectsAtPosition",
                        "objectPath");
    return true;
}

bool ScriptPane::onRequestRetrieveScopeAtPosition(int position, QString& scopePath, ICodeEditor* editor) {
    if (!isVisible())
        return false;
    scopePath =
        pathOf(mScript, mScript.findScopeAtPosition(position), "onRequestRetrieveScopeAtPosition", "scopePath");
    if (scopePath != mCurrentScopePath) {
        mCurrentScopePath = scopePath;
        // A change found for the other view is kept without a word.
        if (editor == activeEditor())
            emit currentScopeChanged(scopePath);
    }
    return true;
}

void ScriptPane::updateOtherEditor(ICodeEditor* other) {
    QDomElement root = mScript.getRootElement();
    QMetaObject::invokeMethod(other->widget(), "onRequestUpdateDocument", Qt::DirectConnection,
                              Q_ARG(QDomElement&, root));
}

} // namespace jex
