// Changes of many edits at once (Replace All, and undo and redo of such a step) with the
// component's modification notices held back. QScintilla handles every notice by counting the
// characters from the start of the document for its accessibility events, so that tens of
// thousands of edits would cost their number times the document's length; held back, the
// change costs what its edits cost, and what listens hears of it once.

#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QAccessible>
#include <QKeyEvent>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace jex {

void QsciScintillaGlobalComplete::changeQuietly(const std::function<void()>& change) {
    const bool listening = QAccessible::isActive();
    const QString before = listening ? text() : QString();
    const int lines = int(SendScintilla(SCI_GETLINECOUNT));
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0);
    change();
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    // What QScintilla would have said after each edit, said once.
    if (listening) {
        QAccessibleTextUpdateEvent event(this, 0, before, text());
        QAccessible::updateAccessibility(&event);
    }
    emit textChanged();
    if (SendScintilla(SCI_GETLINECOUNT) != lines)
        emit linesChanged();
}

// A read-only document, or one with nothing to take back, does not change.
void QsciScintillaGlobalComplete::undo() {
    if (!isReadOnly() && isUndoAvailable())
        changeQuietly([this] { QsciScintilla::undo(); });
}

void QsciScintillaGlobalComplete::redo() {
    if (!isReadOnly() && isRedoAvailable())
        changeQuietly([this] { QsciScintilla::redo(); });
}

bool QsciScintillaGlobalComplete::handleUndoKeys(QKeyEvent* event) {
    const int pressed = event->key() | int(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                                 Qt::AltModifier | Qt::MetaModifier));
    const auto bound = [this, pressed](QsciCommand::Command command) {
        const QsciCommand* found = standardCommands()->find(command);
        return found && pressed != 0 && (found->key() == pressed || found->alternateKey() == pressed);
    };
    if (bound(QsciCommand::Undo))
        undo();
    else if (bound(QsciCommand::Redo))
        redo();
    else
        return false;
    event->accept();
    return true;
}

} // namespace jex
