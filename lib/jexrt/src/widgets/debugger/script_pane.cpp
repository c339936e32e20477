#include <jexrt/widgets/script_pane.h>

#include "../designer_message.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/ide_script_widget.h>
#include <jexrt/widgets/script_debugging.h>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace jex {

namespace {

using designer_message::operator""_key;

const QKeySequence kToggleKey(Qt::Key_F9);
const QKeySequence kClearKey(Qt::SHIFT + Qt::Key_F9);
const QKeySequence kCommentKey(Qt::Key_F2);
const QKeySequence kUncommentKey(Qt::SHIFT + Qt::Key_F2);

// A missing value fails as a value of another type does.
symbol_t symbolOf(const DesignerMessage& message, const symbol_t& name) {
    const auto found = message.find(name);
    return symbol_t(std::any_cast<const string_t&>(found == message.end() ? std::any() : found->second));
}

} // namespace

ScriptPane::ScriptPane(AppContext& context, IdeEditWidget* owner, IScriptDebugging* debugging, QWidget* parent)
    : EditPane(owner, parent), mContext(context), mScript(nullptr), mDebugging(debugging) {
    // For receivers on other threads and for signal spies.
    qRegisterMetaType<ScriptManager*>();
    ICodeEditor* const views[] = {editorView(), secondEditor()};
    auto each = [&views](auto&& connectOne) {
        connectOne(views[0], views[1]);
        connectOne(views[1], views[0]);
    };
    auto viewOf = [](ICodeEditor* editor) { return static_cast<QCodeEditorScintilla*>(editor->widget()); };
    each([&](ICodeEditor* editor, ICodeEditor*) {
        connect(viewOf(editor), &QCodeEditorScintilla::requestParseDocument, this,
                [this, editor](bool onInit, QDomElement& element, bool& parseSkipped) {
                    return onRequestParseDocument(onInit, element, parseSkipped, editor);
                });
    });
    each([&](ICodeEditor* editor, ICodeEditor* other) {
        connect(viewOf(editor), &QCodeEditorScintilla::requestUpdateDocument, this,
                [this, other] { updateOtherEditor(other); });
    });
    each([&](ICodeEditor* editor, ICodeEditor*) {
        connect(viewOf(editor), &QCodeEditorScintilla::requestRetrieveObjectsAtPosition, this,
                [this](int position, QString& path) { return onRequestRetrieveObjectsAtPosition(position, path); });
    });
    each([&](ICodeEditor* editor, ICodeEditor*) {
        connect(viewOf(editor), &QCodeEditorScintilla::requestRetrieveScopeAtPosition, this,
                [this, editor](int position, QString& path) {
                    return onRequestRetrieveScopeAtPosition(position, path, editor);
                });
    });
    each([&](ICodeEditor* editor, ICodeEditor*) {
        // The editor has toggled the marker itself: report the state it left.
        connect(viewOf(editor), &QCodeEditorScintilla::marginAreaClicked, this, [this](int line, Qt::KeyboardModifiers) {
            if (mDebugging)
                mDebugging->setBreakPoint(line, editorView()->isSetBreakPoint(line));
        });
    });
    each([&](ICodeEditor* editor, ICodeEditor*) {
        connect(viewOf(editor), &QCodeEditorScintilla::getDebugCurrentScope, this,
                [this] { return mDebugging ? mDebugging->getCurrentDebuggerScope().str().q_str() : QString(); });
    });
    each([&](ICodeEditor* editor, ICodeEditor*) {
        connect(viewOf(editor), &QCodeEditorScintilla::getDebugLocalVariable, this, [this](const QString& name) {
            return mDebugging ? mDebugging->getValueFromDebugger(symbol_t(string_t(name))) : QString();
        });
    });

    enableCommentActions();
    for (ICodeEditor* editor : views)
        editor->setMarginClickable(true);
    for (const QKeySequence& trigger : {kToggleKey, kClearKey, kCommentKey, kUncommentKey})
        for (ICodeEditor* editor : views)
            editor->addEventTriggerKey(trigger);

    QToolBar* bar = toolBar();
    bar->addSeparator();
    auto* toggle = new QAction(QIcon(QStringLiteral(":/internal/rt/codeeditor/breakpoint-add.png")),
                               tr("Toggle breakpoint"), this);
    connect(toggle, &QAction::triggered, this, &ScriptPane::onF9KeyPressed);
    bar->addAction(toggle);
    bar->addSeparator();
    auto* tools = new QToolButton(bar);
    tools->setIcon(QIcon(QStringLiteral(":/internal/rt/codeeditor/tool.png")));
    tools->setText(tr("Tools"));
    tools->setToolTip(tr("Tools"));
    tools->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(tools);
    connect(menu->addAction(tr("Brush")), &QAction::triggered, this, &ScriptPane::editBrush);
    connect(menu->addAction(tr("Border")), &QAction::triggered, this, &ScriptPane::editBorder);
    connect(menu->addAction(tr("Font")), &QAction::triggered, this, &ScriptPane::editFont);
    tools->setMenu(menu);
    bar->addWidget(tools);

    mStatusLabel = new QLabel(this);
    QHBoxLayout* row = topRow();
    row->insertWidget(row->count() - 1, mStatusLabel, 1, Qt::AlignRight);
}

ScriptPane::~ScriptPane() = default;

void ScriptPane::onF9KeyPressed() {
    ICodeEditor* editor = activeEditor();
    int line = 0;
    int index = 0;
    editor->getLineIndexFromPosition(editor->position(), line, index);
    editor->breakPointToggle(line);
    // Both views show one document: the main editor carries the markers of both.
    if (mDebugging)
        mDebugging->setBreakPoint(line, editorView()->isSetBreakPoint(line));
}

void ScriptPane::onKeyPressed(QKeyEvent* e) {
    const QKeySequence pressed(static_cast<int>(e->modifiers() & ~Qt::KeypadModifier) | e->key());
    if (pressed == kToggleKey) {
        onF9KeyPressed();
    } else if (pressed == kClearKey) {
        activeEditor()->breakPointDeleteAll();
        if (mDebugging)
            mDebugging->clearBreakPoints();
    } else if (pressed == kCommentKey) {
        activeEditor()->commentSelectedText();
    } else if (pressed == kUncommentKey) {
        activeEditor()->uncommentSelectedText();
    } else {
        EditPane::onKeyPressed(e);
    }
}

void ScriptPane::showSource(const QString& text, int line) {
    ICodeEditor* editor = editorView();
    if (editor->plainText() != text)
        editor->setPlainText(text);
    editor->debugCurrentLineSet(line);
    ensureVisible(line);
}

void ScriptPane::setBreakPoints(const QList<int>& lines) {
    ICodeEditor* editor = editorView();
    editor->breakPointDeleteAll();
    for (int line : lines)
        editor->breakPointAdd(line);
}

void ScriptPane::debugCurrentLineSet(int line) {
    activeEditor()->debugCurrentLineSet(line);
}

void ScriptPane::debugCurrentLineReset() {
    activeEditor()->debugCurrentLineReset();
}

QList<int> ScriptPane::getBreakPointList() const {
    return editorView()->getBreakPointList();
}

void ScriptPane::setClassDescriptions(const QHash<QString, QString>& descriptions) {
    for (ICodeEditor* editor : {editorView(), secondEditor()})
        editor->setClassDescriptions(descriptions);
}

void ScriptPane::prepareEditors() {
    for (ICodeEditor* editor : {editorView(), secondEditor()})
        editor->setJexLexer();
    const std::vector<const ClassSpec*> specs = QCodeEditorFactory::allLibraryClassSpecs(mContext);
    for (ICodeEditor* editor : {editorView(), secondEditor()})
        editor->setClassSpecs(specs);
}

void ScriptPane::loadContextSymbols(ActorContext& context) {
    ClassManager& classes = context.classManager();
    const ClassManager::ConstantMap constants = classes.enumAllNamespaceConstants();
    const std::vector<namespace_t>& usingNamespaces = classes.getUsingNamespaces();
    const QList<namespace_t> usingList(usingNamespaces.begin(), usingNamespaces.end());
    for (ICodeEditor* editor : {editorView(), secondEditor()}) {
        editor->setClassSpecs(classes.getAllClasses());
        editor->setUsingClasses(classes.getUsingClasses());
        editor->setNamespaces(context.objectManager().getAllNamespaceInstances(), constants);
        editor->setUsingNamespaces(usingList);
    }
}

bool ScriptPane::setInterContextMessage(const std::unordered_map<symbol_t, std::any>& message) {
    const auto command = message.find(u"command"_key);
    if (!mScript.isValid() || command == message.end())
        return false;
    const string_t& name = std::any_cast<const string_t&>(command->second);
    if (name == string_t(u"addNamespaceOnScript")) {
        mScript.addNamespace(symbolOf(message, u"namespacePath"_key), symbolOf(message, u"nameToAdd"_key));
        replaceScriptByModel();
        return true;
    }
    if (name == string_t(u"addClassOnScript")) {
        mScript.addClass(symbolOf(message, u"namespacePath"_key), symbolOf(message, u"nameToAdd"_key),
                         symbolOf(message, u"baseClassName"_key));
        replaceScriptByModel();
        return true;
    }
    if (name == string_t(u"browseElementOnScript")) {
        const symbol_t path = symbolOf(message, u"namespacePath"_key);
        const auto concatenated = message.find(u"findConcatenated"_key);
        const bool prefix = concatenated != message.end() && std::any_cast<bool>(concatenated->second);
        const std::int64_t position = mScript.getPositionElement(path, prefix);
        if (position >= 0)
            jumpToPosition(position);
        return true;
    }
    return false;
}

void ScriptPane::replaceScriptByModel() {
    replacePartScript(mScript.toScript(), 0, 0);
    if (auto* document = qobject_cast<IdeScriptWidget*>(owner()))
        document->captureEditorText();
}

} // namespace jex
