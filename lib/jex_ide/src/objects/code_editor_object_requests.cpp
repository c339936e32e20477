// What the code editor object does for its editor's signals: margin clicks and text changes
// become script events, context-menu requests go to the display base, and the editor's
// requests for the outline and for the object or scope at a position are answered from the
// object's script model.

#include <jex_ide/objects/code_editor_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jex/types/exception.h>

#include <QUrl>

namespace jex::objects::ide {

void CodeEditorObject::connectEditor() {
    auto* editor = dynamic_cast<QCodeEditorScintilla*>(mEditor);
    JEX_ASSERT(editor != nullptr);
    // Direct connections: the editor reads the answers as soon as its signal returns.
    mConnections = {
        QObject::connect(editor, &QCodeEditorScintilla::requestParseDocument, editor,
                         [this](bool full, QDomElement& root, bool&) { return onRequestParseDocument(full, root); },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::requestRetrieveObjectsAtPosition, editor,
                         [this](int position, QString& path) {
                             return onRequestRetrieveObjectsAtPosition(position, path);
                         },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::requestRetrieveScopeAtPosition, editor,
                         [this](int position, QString& path) {
                             return onRequestRetrieveScopeAtPosition(position, path);
                         },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::contextMenuRequested, editor,
                         [this](QPoint pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason) {
                             if (context().isFinishing())
                                 return false;
                             return performOnContextMenu(pos, mods, int(reason));
                         },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::textChanged, editor,
                         [this] {
                             if (!context().isFinishing())
                                 performOnTextChanged();
                         },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::marginAreaClicked, editor,
                         [this](int line, Qt::KeyboardModifiers mods) {
                             if (!context().isFinishing())
                                 performOnMarginAreaClicked(line, mods);
                         },
                         Qt::DirectConnection),
        QObject::connect(editor, &QCodeEditorScintilla::marginAreaDoubleClicked, editor,
                         [this](int line, Qt::KeyboardModifiers mods) {
                             if (!context().isFinishing())
                                 performOnMarginAreaDoubleClicked(line, mods);
                         },
                         Qt::DirectConnection),
    };
}

// --- events ---

void CodeEditorObject::raiseMarginEvent(const char16_t* name, int line, Qt::KeyboardModifiers modifiers) {
    raiseEvent(name, {{core::sym(u"line"), Variant(Primitive::Integer(line))},
                      {core::sym(u"shiftKey"), Variant(Primitive::Boolean(modifiers.testFlag(Qt::ShiftModifier)))},
                      {core::sym(u"ctrlKey"), Variant(Primitive::Boolean(modifiers.testFlag(Qt::ControlModifier)))},
                      {core::sym(u"altKey"), Variant(Primitive::Boolean(modifiers.testFlag(Qt::AltModifier)))}});
}

// The editor has toggled the line's breakpoint before it reports the click.
void CodeEditorObject::performOnMarginAreaClicked(int line, Qt::KeyboardModifiers modifiers) {
    raiseMarginEvent(u"marginAreaClicked", line, modifiers);
}

void CodeEditorObject::performOnMarginAreaDoubleClicked(int line, Qt::KeyboardModifiers modifiers) {
    raiseMarginEvent(u"marginAreaDoubleClicked", line, modifiers);
}

void CodeEditorObject::performOnTextChanged() { raiseEvent(u"Touch", {}); }

// --- the editor's requests ---

// A text that does not compile leaves the model with its last good tree.
bool CodeEditorObject::parseText(const QString& text) {
    try {
        return mScript.parse(text, QUrl::fromLocalFile(QString()));
    } catch (const jex_exception&) {
        return false;
    }
}

bool CodeEditorObject::onRequestParseDocument(bool full, QDomElement& root) {
    // The editor's own timer asks while typing: a hidden editor is not parsed for it.
    if (!full && !mEditor->widget()->isVisible())
        return false;
    QString text = mEditor->plainText();
    if (!parseText(text)) {
        // Half-typed text often lacks only its closing braces: they are tried at the caret, on
        // a copy.
        const int unclosed = mEditor->getNumLeftBracesGreaterRight();
        if (unclosed > 0) {
            text.insert(mEditor->position(), QString(unclosed, QLatin1Char('}')));
            if (!parseText(text))
                return false;
        }
    }
    root = mScript.getRootElement();
    return true;
}

bool CodeEditorObject::onRequestRetrieveObjectsAtPosition(int position, QString& path) {
    const QDomElement found = mScript.findObjectAtPosition(position);
    if (found.isNull()) {
        path = QStringLiteral("//");
        return false;
    }
    path = mScript.getObjectPath(found).q_str();
    return true;
}

bool CodeEditorObject::onRequestRetrieveScopeAtPosition(int position, QString& path) {
    const QDomElement found = mScript.findScopeAtPosition(position);
    if (found.isNull()) {
        path = QStringLiteral("//");
        return false;
    }
    path = mScript.getObjectPath(found).q_str();
    return true;
}

} // namespace jex::objects::ide
