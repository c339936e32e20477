#pragma once

// The Button's push button: with its switches off it draws a disabled button like an enabled
// one, or its icon at a fixed position instead of where the style puts it. It keeps its text
// label over its contents rectangle itself (contents_fill.h).

#include <QPoint>
#include <QPointer>
#include <QPushButton>

namespace jex::objects::ui {

class QJEXButton : public QPushButton {
    Q_OBJECT
public:
    explicit QJEXButton(QWidget& label);

    bool darkenOnInactive() const { return mDarkenOnInactive; }
    void setDarkenOnInactive(bool on) { mDarkenOnInactive = on; }
    bool autoIconPosition() const { return mAutoIconPosition; }
    void setAutoIconPosition(bool on) { mAutoIconPosition = on; }
    const QPoint& imagePos() const { return mImagePos; }
    void setImagePos(const QPoint& pos) { mImagePos = pos; }
    // Keeps `inner` over the contents rectangle instead of the label: for a button that puts
    // its label into a container of its own.
    void fillWith(QWidget& inner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> mFilled;
    bool mDarkenOnInactive = true;
    bool mAutoIconPosition = true;
    QPoint mImagePos;
};

} // namespace jex::objects::ui
