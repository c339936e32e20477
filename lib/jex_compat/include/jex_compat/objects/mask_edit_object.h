#pragma once

// The script class "JEX::Compatible::V51::Extension4::MaskEdit": the previous generation's
// masked edit. Its text follows a mask pattern whose input positions take classes of
// characters (converting full-width digits and letters, changing case) and whose other
// characters are literals shown in place; an input mode filters characters further. The value
// (input positions only) is decided apart from the text: a text that does not fit the mask
// decides to the empty value and is marked in colour until corrected. Text, value, positions
// and lengths are bytes of the local code page.

#include <jex_compat/widgets/qjex_line_edit.h>

#include <jex_ui/objects/edit_object.h>

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>

namespace jex::objects::compatible {

class MaskPattern;
struct MaskEditInfo;
class QEditStyle;

class Q_DECL_EXPORT MaskEditObject : public ui::EditObject {
public:
    MaskEditObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~MaskEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXLineEdit* lineEdit() const { return mLineEdit.data(); }

    Variant value() const override;
    void setValue(const Variant& value) override;
    void clear() override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    // The mask alone limits the text.
    std::int64_t maxLength() const override;
    void setMaxLength(std::int64_t) override {}
    std::int64_t selection(bool lengthMode) const override;
    void setSelection(std::int64_t start, std::int64_t length) override;
    void setMask(const std::string& mask);

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    // The marking of a text that does not fit, after the colour fragments.
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    MaskEditInfo snapshot() const;
    // Shows the snapshot's text, its literals included, as the widget text.
    void writeBack(const MaskEditInfo& info);
    void selectPosition(const MaskEditInfo& info, std::uint64_t pos);
    void selectFirstInputFrom(MaskEditInfo& info, std::uint64_t pos);
    // Reads and tests the widget text: the value it decides to, empty when it does not fit.
    std::string editGetWindowData();
    void setMarkMode(std::int64_t mode);
    void performOnFocusIn(std::int64_t reason);
    void updateCaretWidth(bool focusIn);
    bool performOnInputMethod(const QString& preedit, const QString& commit);

    // --- editing ---
    bool enterCharacter(QKeyEvent* event, std::int64_t key);
    bool onBackspace();
    bool onDelete();
    bool onMoveHome();
    bool onMoveEnd();
    bool onMoveLeft();
    bool onMoveRight();
    bool onCopy();
    bool onCut();
    bool onPaste();
    bool onClear();
    bool editOnCopy(std::string& copied);
    bool editOnCut(std::string& cut);
    bool editOnPaste(const std::string& source);
    bool editOnClear();
    void editSelectAll();
    void moveFocusOn();

    std::unique_ptr<MaskPattern> mPattern;
    QPointer<QJEXLineEdit> mLineEdit;
    QPointer<QEditStyle> mStyle;
    std::string mValue;
    std::int64_t mUndecidedColor = 0;
    bool mInvalidText = false;
    std::string mEditText;
    std::int64_t mSelectAllOnFocus = 0;
    std::int64_t mInputMode = 0;
    std::string mMask;
    bool mCleared = false;
    std::int64_t mMarkMode = 0;
    std::int64_t mImeSelLength = 0;

    JEX_CORE_CLASS_GLUE(MaskEditObject)
};

} // namespace jex::objects::compatible
