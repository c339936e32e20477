#pragma once

// The script class "JEX::Common::UI::ProgressPopup": a small window of its own with a message
// line, a progress bar and an optional cancel button, centred over the window of the nearest
// shown ancestor (or the main window), modal or modeless. Scripts set its range and value
// while work proceeds and open and close it with "popup" and "popupClose"; with "autoClose"
// it closes when the bar is full. Escape in the pop-up changes nothing. While it is open it
// holds itself: a pop-up made with `new` and kept in no variable stays on the screen until it
// is closed.

#include <jex_ui/objects/progress_bar_object_base.h>
#include <jex_ui/objects/window_object.h>

#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QShortcut>
#include <QString>

namespace jex::objects::ui {

class ProgressPopupObject : public WindowObject, public ProgressBarObjectBase {
public:
    ProgressPopupObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ProgressPopupObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The script value of the bar border: a Border while one is set, else void.
    virtual Variant barBorder() const;
    virtual void resetBarBorder();
    virtual void setBarBorder(const BorderInfo& border);
    virtual void setBarBorder(std::int64_t type);
    virtual const BorderInfo& BarBorderInfo() const { return mBarBorderInfo; }

    // Whether the dialog shows; a script cannot set it.
    bool isPopupVisible() const;
    void setVisible(bool visible) override;

    QProgressDialog* dialog() const { return mProgressDialog.data(); }
    const QString& message() const { return mMessage; }
    const QString& cancelCaption() const { return mCancelCaption; }

protected:
    void onInstancing() override;
    void onUnlinking() override;
    void onDestroying() override;
    QString optionalStyle() const override;
    void updateFont() override;
    void onUpdateWindowFlags() override;
    void performOnResize() override;

    Reference::Local<DisplayObject> displayObject() override;
    Actor::FinishFlag finishFlag() const override;
    void _dataChanged() override;

    void _popup(bool useCancel, bool useMessage, bool modal);
    void _popupClose();
    // The cancel handling without entering the actor's context.
    void _popupCancel();

private:
    Variant fncPopupV1(std::vector<Variant>&& args);
    Variant fncPopupV7(std::vector<Variant>&& args);
    Variant fncPopupClose(std::vector<Variant>&& args);
    Variant fncDelete(std::vector<Variant>&& args);
    // The top-level window of the nearest ancestor with a widget, else the main window.
    QWidget* anchorWindow() const;
    // Gives a pop-up that no parent holds a style-sheet identifier of its own.
    void nameOwnStyleSheet();

    // Keeps the object alive from the actor's permanent handle while the dialog is open, and
    // lets it go when the dialog closes, whoever closes it.
    void holdWhileOpen(bool open);

    QPointer<QProgressDialog> mProgressDialog;
    Reference::Strong<IJEXObject> mOpenHold;
    QPointer<QShortcut> mCancelShortcut;
    QPointer<QLabel> mMessageLabel;
    bool mAutoClose = false;
    QString mMessage;
    QString mCancelCaption;
    bool mCancelEnabled = false;
    QString mDefaultCancelCaption;
    bool mXSet = false;
    bool mYSet = false;
    QString mBarObjectName = QStringLiteral("jex-progress-bar");
    bool mModal = true;
    bool mSizeSet = false;

    JEX_CORE_CLASS_GLUE(ProgressPopupObject)
};

} // namespace jex::objects::ui
