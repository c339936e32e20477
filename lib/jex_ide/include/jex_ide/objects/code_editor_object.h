#pragma once

// The script class "JEX::IDE::CodeEditor": the IDE scripts' code-editing control, an edit
// object over the runtime's Scintilla code editor. Scripts read and replace the text, move the
// caret and the anchor, switch display options, comment and indent the selection, set, list
// and visit marks and breakpoints, fold, and convert between lines and positions; margin clicks
// and text changes come back as events. The object answers the editor's requests for the
// document's outline and for the object and scope at a position from a script model of its own.

#include <jex_ui/objects/edit_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/script_manager.h>

#include <QContextMenuEvent>
#include <QDomElement>
#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class QFrame;

namespace jex {
class ICodeEditor;
}

namespace jex::objects::ide {

namespace constants {
// The editor's wrap modes as scripts name them.
enum WordWrapMode : std::int64_t { WRAP_WORD = 1, DRAG_CHAR = 4 };
} // namespace constants

class CodeEditorObject : public ui::EditObject {
public:
    CodeEditorObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~CodeEditorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Never null while the object lives.
    ICodeEditor* editor() const { return mEditor; }

    Variant value() const override;
    void setValue(const Variant& value) override;
    bool isContextMenuEnable() const override;
    void enableContextMenu(bool on) override;
    void clear() override;

    // --- script methods ---
    Variant fncExpandFold(std::vector<Variant>&& args);
    Variant fncUndo(std::vector<Variant>&& args);
    Variant fncRedo(std::vector<Variant>&& args);
    Variant fncCommentSelected(std::vector<Variant>&& args);
    Variant fncUncommentSelected(std::vector<Variant>&& args);
    Variant fncIndent(std::vector<Variant>&& args);
    Variant fncUnIndent(std::vector<Variant>&& args);
    Variant fncEmptyUndoBuffer(std::vector<Variant>&& args);
    Variant fncSetMark(std::vector<Variant>&& args);
    Variant fncUnsetMark(std::vector<Variant>&& args);
    Variant fncIsSetMark(std::vector<Variant>&& args);
    Variant fncGetMarkList(std::vector<Variant>&& args);
    Variant fncJumpNextMark(std::vector<Variant>&& args);
    Variant fncJumpPrevMark(std::vector<Variant>&& args);
    Variant fncSetBreak(std::vector<Variant>&& args);
    Variant fncUnsetBreak(std::vector<Variant>&& args);
    Variant fncIsSetBreak(std::vector<Variant>&& args);
    Variant fncGetBreakList(std::vector<Variant>&& args);
    Variant fncEnsureVisible(std::vector<Variant>&& args);
    Variant fncLineFromPosition(std::vector<Variant>&& args);
    Variant fncPositionFromLine(std::vector<Variant>&& args);

    // --- the two wrap properties: `wordWrapMode` is the mode that switching `wordWrap` on applies ---
    bool wordWrap() const;
    void setWordWrap(bool on);
    std::int64_t wordWrapMode() const { return mWrapMode; }
    void setWordWrapMode(std::int64_t mode);

    Variant caretLineColor() const;
    void setCaretLineColor(Variant&& value);

protected:
    void onCloning(IJEXObject& clone) const override;
    void updateValue(bool force) override;

private:
    // The line of an optional line argument: -1 (the caret's line) without one.
    int optionalLine(const std::vector<Variant>& args, const char16_t* method) const;
    // A line or position argument: an integer, number or fixed-point value.
    int numberArgument(const Variant& arg, const char16_t* method) const;
    Variant lineList(const QList<int>& lines);
    void connectEditor();

    void performOnMarginAreaClicked(int line, Qt::KeyboardModifiers modifiers);
    void performOnMarginAreaDoubleClicked(int line, Qt::KeyboardModifiers modifiers);
    void performOnTextChanged();
    void raiseMarginEvent(const char16_t* name, int line, Qt::KeyboardModifiers modifiers);
    bool onRequestParseDocument(bool full, QDomElement& root);
    bool onRequestRetrieveObjectsAtPosition(int position, QString& path);
    bool onRequestRetrieveScopeAtPosition(int position, QString& path);
    bool parseText(const QString& text);

    QPointer<QFrame> mFrame;
    ICodeEditor* mEditor = nullptr;
    std::int64_t mWrapMode = constants::DRAG_CHAR;
    ScriptManager mScript;
    // Cut when the object goes: the display base deletes the editor only once control has
    // left its handlers, and no signal may reach the object after it.
    std::vector<QMetaObject::Connection> mConnections;

    JEX_CORE_CLASS_GLUE(CodeEditorObject)
};

} // namespace jex::objects::ide
