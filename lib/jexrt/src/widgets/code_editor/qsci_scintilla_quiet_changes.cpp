// Changes of many edits at once (Replace All, and undo and redo of such a step) with the
// component's modification notices held back. QScintilla handles every notice by counting the
// characters from the start of the document for its accessibility events, so that tens of
// thousands of edits would cost their number times the document's length; held back, the
// change costs what its edits cost, and what listens hears of it once.

#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <vector>

namespace jex {

// Every editing widget that shows this one's document: the split view's other half holds the
// same document and hears of each of its edits too.
std::vector<QsciScintillaGlobalComplete*> QsciScintillaGlobalComplete::viewsOfDocument() {
    std::vector<QsciScintillaGlobalComplete*> views;
    const long document = SendScintilla(SCI_GETDOCPOINTER);
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = qobject_cast<QsciScintillaGlobalComplete*>(widget))
            if (view->SendScintilla(SCI_GETDOCPOINTER) == document)
                views.push_back(view);
    return views;
}

void QsciScintillaGlobalComplete::changeQuietly(const std::function<void()>& change) {
    const bool listening = QAccessible::isActive();
    const QString before = listening ? text() : QString();
    const int lines = int(SendScintilla(SCI_GETLINECOUNT));
    const std::vector<QsciScintillaGlobalComplete*> views = viewsOfDocument();
    std::vector<long> masks;
    for (QsciScintillaGlobalComplete* view : views) {
        masks.push_back(view->SendScintilla(SCI_GETMODEVENTMASK));
        view->SendScintilla(SCI_SETMODEVENTMASK, 0);
    }
    change();
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i]->SendScintilla(SCI_SETMODEVENTMASK, masks[i]);
    // What QScintilla would have said after each edit, said once to each view.
    const bool linesChangedToo = SendScintilla(SCI_GETLINECOUNT) != lines;
    for (QsciScintillaGlobalComplete* view : views) {
        if (listening) {
            QAccessibleTextUpdateEvent event(view, 0, before, view->text());
            QAccessible::updateAccessibility(&event);
        }
        emit view->textChanged();
        if (linesChangedToo)
            emit view->linesChanged();
    }
}

// A read-only document, or one with nothing to take back, does not change. An open completion
// list and call tip close first: the text they were opened for may go with the step (Ctrl+Z on
// "form1." leaves a list of form1's members over nothing), and the component closes them on
// a typed change only.
void QsciScintillaGlobalComplete::undo() {
    if (!isReadOnly() && isUndoAvailable()) {
        closeCompletion();
        changeQuietly([this] { QsciScintilla::undo(); });
    }
}

void QsciScintillaGlobalComplete::redo() {
    if (!isReadOnly() && isRedoAvailable()) {
        closeCompletion();
        changeQuietly([this] { QsciScintilla::redo(); });
    }
}

void QsciScintillaGlobalComplete::closeCompletion() {
    SendScintilla(SCI_AUTOCCANCEL);
    SendScintilla(SCI_CALLTIPCANCEL);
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
