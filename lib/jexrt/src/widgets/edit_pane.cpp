#include <jexrt/widgets/edit_pane.h>

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_jump_to_line_dialog.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QSettings>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace jex {

namespace {

const QString kEditorFont = QStringLiteral("Source Han Code JP R");

} // namespace

EditPane::EditPane(IdeEditWidget* owner, QWidget* parent) : QWidget(parent), mOwner(owner) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    mToolBarRow = new QHBoxLayout;
    mToolBarRow->setSpacing(0);
    mToolBarRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(mToolBarRow);

    mToolBar = new QToolBar(this);
    auto action = [this](const char* icon, const QString& text, bool checkable) {
        auto* made = new QAction(QIcon(QPixmap(QStringLiteral(":/internal/rt/codeeditor/") + QLatin1String(icon))),
                                 text, this);
        made->setCheckable(checkable);
        mToolBar->addAction(made);
        return made;
    };
    connect(action("find.png", tr("Find"), false), &QAction::triggered, this, &EditPane::find);
    mToolBar->addSeparator();
    mCommentAction = action("toComment.png", tr("to comment"), false);
    mCommentAction->setEnabled(false);
    connect(mCommentAction, &QAction::triggered, this, &EditPane::toComment);
    mUncommentAction = action("toUnComment.png", tr("to uncomment"), false);
    mUncommentAction->setEnabled(false);
    connect(mUncommentAction, &QAction::triggered, this, &EditPane::toUnComment);
    mToolBar->addSeparator();
    connect(action("bookmark-add.png", tr("Toggle bookamrk"), false), &QAction::triggered, this,
            &EditPane::bookmarkAdd);
    connect(action("bookmark-prev.png", tr("Previous bookmark"), false), &QAction::triggered, this,
            &EditPane::bookmarkPrev);
    connect(action("bookmark-next.png", tr("Next bookmark"), false), &QAction::triggered, this,
            &EditPane::bookmarkNext);
    connect(action("bookmark-delete.png", tr("Delete all bookmarks"), false), &QAction::triggered, this,
            &EditPane::bookmarkDeleteAll);
    mToolBar->addSeparator();
    mSplitHorzAction = action("splitHorizontal.png", tr("Split Horizontal"), true);
    connect(mSplitHorzAction, &QAction::triggered, this, &EditPane::splitHorz);
    mSplitVertAction = action("splitVertical.png", tr("Split Vertical"), true);
    connect(mSplitVertAction, &QAction::triggered, this, &EditPane::splitVert);
    mUpperCaseAction = action("upperCase.png", tr("Upper case"), false);
    connect(mUpperCaseAction, &QAction::triggered, this, &EditPane::upperCase);
    mLowerCaseAction = action("lowerCase.png", tr("Lower case"), false);
    connect(mLowerCaseAction, &QAction::triggered, this, &EditPane::lowerCase);
    mWrapAction = action("toggleWrap.png", tr("Toggle wrap"), true);
    connect(mWrapAction, &QAction::triggered, this, &EditPane::toggleWrap);
    mJumpAction = action("jumpToLine.png", tr("Jump to line"), false);
    connect(mJumpAction, &QAction::triggered, this, &EditPane::jumpToLine);
    mToolBarRow->addWidget(mToolBar, 0);

    mPosition = new QLabel(this);
    mPosition->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    mPosition->setTextFormat(Qt::PlainText);
    mPosition->setText(QStringLiteral("    1:   1 [0000]"));
    mPosition->setFont(QFont(kEditorFont, 9));
    mToolBarRow->addWidget(mPosition, 0, Qt::AlignRight);

    mSplitter = new QSplitter;
    column->addWidget(mSplitter);
    mPrimary = makeEditor();
    mActive = mPrimary;
    mSplitter->addWidget(mPrimary->widget());
    mSecondary = makeEditor();
    mPrimary->shareDocument(mSecondary);
    mSecondary->widget()->hide();
    mSplitter->addWidget(mSecondary->widget());
    setFocusProxy(mPrimary->widget());
    connectEditor(mPrimary);
    connectEditor(mSecondary);
    connect(mPrimary->widget(), SIGNAL(textChanged()), this, SIGNAL(textChanged()));

    mJumpDialog = new QCodeEditorJumpToLineDialog(this);
    connect(mJumpDialog, &QCodeEditorJumpToLineDialog::lineNumberEntered, this, [this](int line) {
        ICodeEditor* editor = activeEditor();
        editor->setPosition(editor->getPositionFromLineIndex(line, 0));
    });
}

ICodeEditor* EditPane::makeEditor() {
    ICodeEditor* editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, this);
    editor->setFont(QFont(kEditorFont));
    if (!mPrimary) {
        // A yellow tint: the caret's line shows, quieter than the debugger's.
        editor->setActiveLineFillColor(QColor(0xFF, 0xFF, 0x00, 0x40));
        editor->setTabWidth(4);
        editor->setWordWrapMode(ICodeEditor::WrapNone);
    }
    for (const QKeySequence& key : {QKeySequence(QKeySequence::Find), QKeySequence(QKeySequence::Print),
                                    QKeySequence(QKeySequence::Cancel), QKeySequence(Qt::CTRL + Qt::Key_J)})
        editor->addEventTriggerKey(key);
    return editor;
}

void EditPane::connectEditor(ICodeEditor* editor) {
    auto* view = dynamic_cast<QCodeEditorScintilla*>(editor);
    connect(view, &QCodeEditorScintilla::onKeyPressed, this, &EditPane::onKeyPressed);
    connect(view, &QCodeEditorScintilla::onFocusIn, this, [this, editor](Qt::FocusReason reason) {
        mActive = editor;
        emit focusIn(reason);
    });
    connect(view, &QCodeEditorScintilla::cursorPositionChanged, this, &EditPane::onCursorPositionChanged);
    connect(view, &QCodeEditorScintilla::contextMenuRequested, this,
            [this, editor](QPoint pos, Qt::KeyboardModifiers, QContextMenuEvent::Reason) {
                return performOnContextMenu(editor, pos);
            });
}

ICodeEditor* EditPane::activeEditor() const {
    const QWidget* focused = QApplication::focusWidget();
    for (ICodeEditor* editor : {mPrimary, mSecondary}) {
        if (focused && (editor->widget() == focused || editor->widget()->isAncestorOf(focused)))
            return editor;
    }
    return mActive && mActive->widget()->isVisible() ? mActive : mPrimary;
}

QToolBar* EditPane::toolBar() const {
    return mToolBar;
}

QHBoxLayout* EditPane::topRow() const {
    return mToolBarRow;
}

IdeEditWidget* EditPane::owner() const {
    return mOwner;
}

void EditPane::enableCommentActions() {
    for (QAction* action : {mCommentAction.data(), mUncommentAction.data()})
        if (action)
            action->setEnabled(true);
}

QString EditPane::selectedText() const {
    return activeEditor()->selectedText();
}

QString EditPane::currentWord() const {
    return activeEditor()->currentWord();
}

QString EditPane::helpKey() const {
    return activeEditor()->helpKey();
}

void EditPane::replacePartScript(const QString& text, int start, int length) {
    // The whole text, as the designer writes it back: only what differs is replaced, so that
    // breakpoints and bookmarks stay on the lines they were set on.
    if (start == 0 && length == 0) {
        mPrimary->changeTextTo(text);
        return;
    }
    mPrimary->beginUndoAction();
    if (length == 0)
        length = mPrimary->length();
    mPrimary->setPosition(start + length);
    mPrimary->setAnchor(start);
    mPrimary->insert(text);
    mPrimary->endUndoAction();
}

void EditPane::setTextFileForm(const TextFileForm& form) {
    mForm = form;
    for (ICodeEditor* editor : {mPrimary, mSecondary})
        editor->setLineEnd(form.newLineEnd());
}

void EditPane::jumpToPosition(qint64 position) {
    activeEditor()->setPosition(static_cast<int>(position));
}

void EditPane::ensureVisible(int line) {
    mPrimary->ensureVisible(line);
}

bool EditPane::print(QPrinter* printer) const {
    return activeEditor()->print(printer);
}

void EditPane::setEditorLexerByFileName(const QString& fileName) {
    for (ICodeEditor* editor : {mPrimary, mSecondary})
        editor->setLexerByFileName(fileName);
}

void EditPane::setFont(const QFont& font) {
    const bool lexer = !mPrimary->lexerLanguageName().isEmpty();
    for (ICodeEditor* editor : {mPrimary, mSecondary}) {
        if (lexer)
            editor->setLexerFont(font);
        else
            editor->setFont(font);
    }
}

bool EditPane::onGotCurrent() {
    updateEditorColorConfig();
    updateEditorFontConfig();
    return true;
}

bool EditPane::setInterContextMessage(const std::unordered_map<symbol_t, std::any>&) {
    return false;
}

QString EditPane::positionText(int line, int index, const QString& character) {
    QStringList units;
    for (const QChar unit : character)
        units << QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    return QStringLiteral("%1:%2 [").arg(line + 1, 5).arg(index + 1, 4) +
           (units.isEmpty() ? QStringLiteral("----") : units.join(QLatin1Char(' '))) + QLatin1Char(']');
}

void EditPane::onCursorPositionChanged(int, int) {
    if (!mPosition)
        return;
    const ICodeEditor* editor = activeEditor();
    int line = 0;
    int index = 0;
    editor->getLineIndexFromPosition(editor->position(), line, index);
    // The line break at a line's end is no character of the line.
    QString character = editor->charAt(line, index);
    if (character == QLatin1String("\n") || character == QLatin1String("\r") || character == QLatin1String("\r\n"))
        character.clear();
    mPosition->setText(positionText(line, index, character));
}

void EditPane::find() {
    const bool primary = activeEditor() == mPrimary;
    mPrimary->setShowFindBar(primary);
    mSecondary->setShowFindBar(!primary);
}

void EditPane::findNext() {
    activeEditor()->findNext();
}

void EditPane::findPrevious() {
    activeEditor()->findPrevious();
}

void EditPane::bookmarkAdd() {
    activeEditor()->bookmarkToggle(-1);
}

void EditPane::bookmarkPrev() {
    activeEditor()->bookmarkPrev();
}

void EditPane::bookmarkNext() {
    activeEditor()->bookmarkNext();
}

void EditPane::bookmarkDeleteAll() {
    activeEditor()->bookmarkDeleteAll();
}

void EditPane::toComment() {
    activeEditor()->commentSelectedText();
}

void EditPane::toUnComment() {
    activeEditor()->uncommentSelectedText();
}

void EditPane::upperCase() {
    activeEditor()->upperCaseSelectedText();
}

void EditPane::lowerCase() {
    activeEditor()->lowerCaseSelectedText();
}

void EditPane::toggleWrap(bool checked) {
    for (ICodeEditor* editor : {mPrimary, mSecondary})
        editor->setWordWrapMode(checked ? ICodeEditor::WrapAnywhere : ICodeEditor::WrapNone);
}

void EditPane::split(bool checked, Qt::Orientation orientation, QAction* other) {
    if (!mSplitter)
        return;
    if (!checked) {
        mSplitter->widget(1)->hide();
        return;
    }
    if (other)
        other->setChecked(false);
    mSplitter->setOrientation(orientation);
    mSplitter->widget(1)->show();
    const int w = orientation == Qt::Horizontal ? mSplitter->width() : mSplitter->height();
    mSplitter->setSizes({w / 2, w - w / 2});
}

void EditPane::splitHorz(bool checked) {
    split(checked, Qt::Horizontal, mSplitVertAction);
}

void EditPane::splitVert(bool checked) {
    split(checked, Qt::Vertical, mSplitHorzAction);
}

void EditPane::jumpToLine() {
    if (!mJumpDialog)
        return;
    const ICodeEditor* editor = activeEditor();
    int line = 0;
    int index = 0;
    editor->getLineIndexFromPosition(editor->position(), line, index);
    mJumpDialog->setCurrentLine(line);
    mJumpDialog->setLastLine(editor->lines());
    mJumpDialog->exec();
}

void EditPane::save() {
    if (mOwner)
        mOwner->save(false);
}

void EditPane::onKeyPressed(QKeyEvent* e) {
    if (e->matches(QKeySequence::Find)) {
        find();
    } else if (e->matches(QKeySequence::Print)) {
        if (MainWindow* window = mOwner ? IdeWidget::findMainWindow(mOwner) : nullptr)
            window->printDialog();
    } else if (e->matches(QKeySequence::Cancel)) {
        ICodeEditor* editor = activeEditor();
        if (editor->getShowFindBar())
            editor->setShowFindBar(false);
    } else if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_J) {
        jumpToLine();
    }
}

bool EditPane::performOnContextMenu(ICodeEditor* editor, const QPoint& pos) {
    QMenu* menu = editor->createStandardContextMenu();
    if (!menu)
        return false;
    menu->addSeparator();
    QMenu* encodings = menu->addMenu(tr("Text encoding"));
    struct Choice {
        const char* text;
        void (EditPane::*slot)();
        const char* encoding;
    };
    const Choice choices[] = {
        {"UTF-8", &EditPane::performSetTextEncodingUtf8, "UTF-8"},
        {"ShiftJIS", &EditPane::performSetTextEncodingSjis, "Shift-JIS"},
        {"JIS(ISO-2022JP)", &EditPane::performSetTextEncodingJis, "ISO 2022-JP"},
        {"EUC-JP", &EditPane::performSetTextEncodingEucjp, "EUC-JP"},
        {"Unicode(UTF-16LE)", &EditPane::performSetTextEncodingUtf16le, "UTF-16LE"},
        {"UTF-16BE", &EditPane::performSetTextEncodingUtf16be, "UTF-16BE"},
    };
    for (const Choice& choice : choices) {
        QAction* item = encodings->addAction(QString::fromLatin1(choice.text));
        item->setCheckable(true);
        item->setChecked(mForm.encoding == QLatin1String(choice.encoding));
        connect(item, &QAction::triggered, this, choice.slot);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(editor->widget()->mapToGlobal(pos));
    return true;
}

void EditPane::chooseEncoding(const char* slotName, const QString& encoding) {
    Log::w(LogType::Other, [slotName](QTextStream& s) { s << "EditPane::" << slotName << "()"; });
    if (encoding != mForm.encoding)
        emit textEncodingChanged(encoding);
}

void EditPane::performSetTextEncodingUtf8() {
    chooseEncoding("performSetTextEncodingUtf8", QStringLiteral("UTF-8"));
}

void EditPane::performSetTextEncodingSjis() {
    chooseEncoding("performSetTextEncodingSjis", QStringLiteral("Shift-JIS"));
}

void EditPane::performSetTextEncodingJis() {
    chooseEncoding("performSetTextEncodingJis", QStringLiteral("ISO 2022-JP"));
}

void EditPane::performSetTextEncodingEucjp() {
    chooseEncoding("performSetTextEncodingEuc", QStringLiteral("EUC-JP"));
}

void EditPane::performSetTextEncodingUtf16le() {
    chooseEncoding("performSetTextEncodingUtf16le", QStringLiteral("UTF-16LE"));
}

void EditPane::performSetTextEncodingUtf16be() {
    chooseEncoding("performSetTextEncodingUtf16be", QStringLiteral("UTF-16BE"));
}

void EditPane::updateEditorColorConfig() {
    const std::unique_ptr<QSettings> store =
        AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
    if (!store)
        return;
    QString language = mPrimary->lexerLanguageName().toLower();
    static const QStringList known = {"jex", "javascript", "html", "xml", "css"};
    if (!known.contains(language))
        language = QStringLiteral("etc");
    const QString prefix = QStringLiteral("editor.") + language + QLatin1Char('.');
    // A value that is not a stored primitive reads as the void value: 0, false, empty.
    auto read = [&store, &prefix](const char* key, const std::function<void(const Primitive&)>& apply) {
        const QVariant value = store->value(prefix + QLatin1String(key));
        if (value.isNull())
            return;
        apply(value.userType() == qMetaTypeId<Primitive>() ? value.value<Primitive>() : Primitive());
    };
    auto both = [this](const std::function<void(ICodeEditor*)>& apply) {
        apply(mPrimary);
        apply(mSecondary);
    };
    auto colour = [](const Primitive& value) { return QColor(value.toString().q_str()); };
    read("tab_columns", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setTabWidth(int(v.toInteger())); }); });
    read("show_line_number", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setLineNumberAreaVisible(v.toBoolean()); }); });
    read("highlight_current_line", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setActiveLineVisible(v.toBoolean()); }); });
    read("use_tab_char", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setUseTabs(v.toBoolean()); }); });
    read("show_whitespace_symbol", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setWhitespaceVisible(v.toBoolean()); }); });
    read("show_linebreak_symbol", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setEolVisible(v.toBoolean()); }); });
    read("show_indent_guide", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setIndentGuideVisible(v.toBoolean()); }); });
    read("enable_auto_indent", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setAutoIndent(v.toBoolean()); }); });
    read("enable_auto_complete", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setUseAutoComplete(v.toBoolean()); }); });
    read("enable_parameter_hint", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setUseCallTip(v.toBoolean()); }); });
    read("enable_annotation", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setUseAnnotation(v.toBoolean()); }); });
    read("selected_foreground_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setSelectionForegroundColor(colour(v)); }); });
    read("selected_background_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setSelectionBackgroundColor(colour(v)); }); });
    if (language == QLatin1String("jex") || language == QLatin1String("javascript")) {
        for (const char* token : {"text_color", "comment_color", "number_color", "string_color", "constant_string_color",
                                  "symbol_color", "statement_color", "object_color", "property_color", "constant_color"}) {
            read(token, [&](const Primitive& v) {
                both([&](ICodeEditor* e) { e->setLexerColor(QString::fromLatin1(token), colour(v)); });
            });
        }
    }
    read("text_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setTextColor(colour(v)); }); });
    read("background_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setBackgroudColor(colour(v)); }); });
    read("caret_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setCaretColor(colour(v)); }); });
    read("current_line_color", [&](const Primitive& v) { both([&](ICodeEditor* e) { e->setActiveLineFillColor(colour(v)); }); });
}

void EditPane::updateEditorFontConfig() {
    setFont(ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("edit_pane")));
    setStyleSheet(QStringLiteral("QToolTip {") +
                  ViewPaneFontConfigUtils::getViewPaneFontStyleSheet(QStringLiteral("edit_pane")) + QLatin1Char('}'));
}

} // namespace jex
