#pragma once

// The script class "JEX::Common::UI::TextBox": the single-line text entry of a form. It holds a
// value of its sub-type; unfocused it shows the value through its format, focused the raw
// value as editing text filtered by the input mode (character classes, a regular expression
// or an input mask) and cut to maxLength, counted in UTF-16 units or, for a native-string box,
// in bytes of the local code page. Committed values can be offered again from a table of
// candidates.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/pattern_validator.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <QCompleter>
#include <QPointer>
#include <QRegularExpression>
#include <QStringListModel>

#include <cstdint>

namespace jex::objects::ui {

namespace constants {
enum SelectMode : std::int64_t { SELECT_STD = 0, SELECT_NONE = 1 };
enum AutoCompleteMode : std::int64_t {
    AUTOCOMP_NONE = 0,
    AUTOCOMP_POPUP = 1,
    AUTOCOMP_INLINE = 2,
    AUTOCOMP_UNFILTERED_POPUP = 3,
    AUTOCOMP_IGNORECASE = 16,
    AUTOCOMP_AUTOINSERT = 32,
};
} // namespace constants

// Repaints the widget that had the focus before complete() moved it into the box, once the
// completion list closes.
class QPopupEventFilter : public QObject {
    Q_OBJECT

public:
    explicit QPopupEventFilter(QObject* parent) : QObject(parent) {}
    void setFocusBeforePopup(QWidget* widget) { mFocusBeforePopup = widget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mFocusBeforePopup;
};

class TextBoxObject : public EditObject {
public:
    // The input mode of a regular expression; no script constant names it.
    static constexpr std::int64_t kRegexMode = 0x10000;
    // The largest maxLength, and the widget's own safety margin above the box's limit.
    static constexpr std::int64_t kMaxLengthLimit = 0x7FFF;
    static constexpr int kWidgetLengthMargin = 4096;

    TextBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TextBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXTextBox* textBox() const { return mWidget.data(); }

    Variant value() const override { return Variant(mValue); }
    void setValue(const Variant& value) override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    void setImeMode(constants::ImeMode mode) override;
    void setHorizontalAlign(std::int64_t align) override;
    void setVerticalAlign(std::int64_t align) override;
    std::int64_t maxLength() const override { return mMaxLength; }
    // Above 32767 raises PropertyAccess_OutOfRange and keeps the limit.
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

    bool password() const;
    void setPassword(bool on);
    const string_t& format() const { return mFormat; }
    void setFormat(const string_t& format);
    // A RegexPattern object in the regular-expression mode, else the mode number.
    Variant inputMode() const;
    void setInputMode(InputMode mode);
    // An invalid expression raises PropertyAccess_InvalidValue and changes nothing.
    void setInputMode(const QRegularExpression& expression);
    std::int64_t autoComplete() const { return mAutoComplete; }
    void setAutoComplete(std::int64_t mode);
    QCompleter* completer() const { return mCompleter.data(); }

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    void applyTitle() override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    Primitive stringToSubtype(const QString& text) const;
    // The value the widget text stands for: in the mask mode empty until the mask is filled.
    Primitive widgetValue() const;
    void activateValidator();
    // The text shown for editing: the raw value cleaned by the validator, cut to the limit.
    QString editingPresentation();
    std::int64_t getTextLengthForMaxLength() const;
    std::int64_t countedLength(const QString& text) const;
    void performOnFocusIn(std::int64_t reason);
    void performOnTextChanged();
    void requestMaskSync();
    // The reading of an input-method composition mirrored into the reading box.
    void performOnInputMethod(const QString& preedit, const QString& commit);
    Reference::Local<TextBoxObject> readingBox() const;
    Variant fncImeCompObject(std::vector<Variant>&& args);
    Variant fncSetCandidates(std::vector<Variant>&& args);
    Variant fncComplete(std::vector<Variant>&& args);
    // The candidates: the non-empty texts of the table's first column.
    QStringList candidateTexts() const;
    void autoInsert();

    QPointer<QJEXTextBox> mWidget;
    Primitive mValue;
    string_t mFormat;
    std::int64_t mInputMode = INPUT_STD;
    std::int64_t mSelectAllOnFocus = constants::SELECT_STD;
    QPatternValidator mRegexValidator{"TextBox.inputMode"};
    std::int64_t mAutoComplete = constants::AUTOCOMP_NONE;
    Reference::Weak<IJEXObject> mCandidates;
    Reference::Weak<IJEXObject> mImeCompObject;
    QString mImeBaseText;
    std::int64_t mImeKanaMode = INPUT_DKANA;
    bool mImeComposing = false;
    bool mImeReadingFrozen = false;
    QString mImeLastReading;
    QRegularExpression mImeStripPattern;
    std::int64_t mMaxLength = 0;
    bool mMaskSyncPending = false;
    // The box's one completer and its list, children of the widget, set on it while in use.
    QPointer<QCompleter> mCompleter;
    QPointer<QStringListModel> mCompletionList;
    QPointer<QPopupEventFilter> mPopupFilter;
    bool mInTextChanged = false;
    std::int64_t mLastTextLength = 0;
    bool mLastTextLengthValid = false;
    // The box shows a text that Validate refused when the focus left: the text the user is to
    // correct, which the focus coming back (after a message box, say) must not replace.
    bool mShowsRefusedText = false;

    JEX_CORE_CLASS_GLUE(TextBoxObject)
};

} // namespace jex::objects::ui
