#pragma once

// The script class "JEX::Common::UI::EditBox": a multi-line editor of plain or rich text that
// commits what the user typed through the editor base's decision. Its maximum length counts
// UTF-16 units, or bytes of the local code page for a native-string box; a compatibility
// application gets its line feeds as CR LF.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/qjex_text_edit.h>

#include <QMargins>
#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class EditBoxObject : public EditObject {
public:
    EditBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~EditBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXTextEdit* textEdit() const { return mTextEdit.data(); }

    // A line feed after any character but a carriage return becomes CR LF.
    static QString toCompatLineEnds(const QString& text);

    Variant value() const override { return Variant(mValue); }
    // The value is cut to maxLength and shown at the next sync.
    void setValue(const Variant& value) override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    std::int64_t maxLength() const override { return mMaxLength; }
    void setMaxLength(std::int64_t length) override;
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t pos, std::int64_t len) override;
    string_t editingText() const override;
    void setEditingText(const string_t& text) override;
    void clear() override;
    bool isOverwrite() const override;
    void setOverwrite(bool overwrite) override;
    void setShowCaret(bool shown) override;
    void setTitle(const QString& title) override;

    virtual QMargins contentsMargin() const { return mContentsMargin; }
    virtual void setContentsMargin(const QMargins& margin);
    bool acceptRichText() const;
    void setAcceptRichText(bool on);
    bool wordWrap() const { return mWordWrap; }
    void setWordWrapMode(bool on);

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    void applyTitle() override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    Primitive stringToSubtype(const QString& text) const;
    QString getPlainTextForValue() const;
    // The widget's text as a value holds it: HTML for rich text.
    QString valueText() const;
    std::int64_t getTextLengthForMaxLength() const;
    void performOnTextChanged();

    QPointer<QJEXTextEdit> mTextEdit;
    Primitive mValue;
    std::int64_t mMaxLength = 0;
    bool mWordWrap = true;
    QMargins mContentsMargin;
    QString mPreeditText;
    bool mValuePending = false;
    bool mInTextChanged = false;
    std::int64_t mLastTextLength = 0;
    bool mLastTextLengthValid = false;

    JEX_CORE_CLASS_GLUE(EditBoxObject)
};

} // namespace jex::objects::ui
