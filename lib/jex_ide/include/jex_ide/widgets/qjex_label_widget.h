#pragma once

// The project view's preview: keeps the picture at full size and shows it scaled into the
// label, keeping its aspect, again after every resize.

#include <QLabel>
#include <QPixmap>

namespace jex::objects::ide {

class QJEXLabelWidget : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // An empty path or a file that is no picture leaves the label empty.
    void loadPicture(const QString& path);
    const QPixmap& fullPixmap() const { return mFull; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScaled();

    QPixmap mFull;
};

} // namespace jex::objects::ide
