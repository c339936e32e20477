#pragma once

// A label that draws only its text, turned about its centre: the title of a group box,
// which reads upward on the left side and downward on the right side.

#include <QLabel>

namespace jex::objects::ui {

class QJEXLabelObject : public QLabel {
    Q_OBJECT
public:
    explicit QJEXLabelObject(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QLabel(parent, flags) {}

    double rotation() const { return mRotation; }
    void setRotation(double degrees) { mRotation = degrees; }
    // Whether the style sheet's background is drawn behind the text. Kept here: polishing
    // by an ancestor's new sheet resets the widget's own fill flag.
    bool fillsBackground() const { return mFillBackground; }
    void setFillBackground(bool fill) { mFillBackground = fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double mRotation = 0.0;
    bool mFillBackground = false;
};

} // namespace jex::objects::ui
