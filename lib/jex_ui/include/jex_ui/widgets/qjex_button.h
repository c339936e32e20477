#pragma once

// The Button's push button: with its switches off it draws a disabled button like an enabled
// one, or its icon at a fixed position instead of where the style puts it.

#include <QPoint>
#include <QPushButton>

namespace jex::objects::ui {

class QJEXButton : public QPushButton {
    Q_OBJECT
public:
    QJEXButton() = default;

    bool darkenOnInactive() const { return mDarkenOnInactive; }
    void setDarkenOnInactive(bool on) { mDarkenOnInactive = on; }
    bool autoIconPosition() const { return mAutoIconPosition; }
    void setAutoIconPosition(bool on) { mAutoIconPosition = on; }
    const QPoint& imagePos() const { return mImagePos; }
    void setImagePos(const QPoint& pos) { mImagePos = pos; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mDarkenOnInactive = true;
    bool mAutoIconPosition = true;
    QPoint mImagePos;
};

} // namespace jex::objects::ui
