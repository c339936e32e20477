#pragma once

// The Label's widget: one QLabel that draws the frame, the picture and the text over it, which
// wraps not at all, at word boundaries or anywhere.

#include <QLabel>
#include <QPixmap>

#include <cstdint>

namespace jex::objects::ui {

enum WordWrapMode : std::int64_t { WRAPMODE_NONE = 0, WRAPMODE_WORD = 1, WRAPMODE_ANYWHERE = 2 };

class QJEXWordWrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit QJEXWordWrapLabel(QWidget* parent = nullptr);

    // A mode other than the three wraps not at all.
    void setWordWrapMode(std::int64_t mode);
    std::int64_t wordWrapMode() const { return mMode; }

protected:
    // The repaint Qt posts a shown label marks its parent's area instead (show_repaint.h).
    bool event(QEvent* event) override;
    // QLabel knows no wrapping inside words: plain text wrapped anywhere is drawn here.
    void paintEvent(QPaintEvent* event) override;
    // Whether the text is shown as rich text, as QLabel decides it.
    bool showsRichText() const;
    // Whether QLabel draws the text: plain text wrapped anywhere is drawn by drawPlainText.
    bool qtDrawsText() const;
    // The plain text as QLabel lays it out, with the wrap mode's flag.
    void drawPlainText(QPainter& painter) const;

private:
    std::int64_t mMode = WRAPMODE_NONE;
};

// The Label's one widget: a picture, if any, lies behind the text.
class QJEXCommonUiLabelWidget : public QJEXWordWrapLabel {
    Q_OBJECT
public:
    // Made under the widget it is to sit on where that is known: moved in later, Qt would resolve
    // its font, palette and style once more.
    explicit QJEXCommonUiLabelWidget(QWidget* parent = nullptr);

    const QPixmap& picture() const { return mPicture; }
    void setPicture(const QPixmap& picture);

    // Whether a scrolling container counts this widget in its content rectangle.
    bool isChildrenRectTarget() const { return mChildrenRectTarget; }
    void setChildrenRectTarget(bool target) { mChildrenRectTarget = target; }

    // A Label's size is its frame's: the text asks for no room of its own, so the widget hints at
    // the picture's size and has no height for a width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

protected:
    // The frame (with a sheet's background), the picture, then the text; without any of them
    // nothing is drawn and no painter made.
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mPicture;
    bool mChildrenRectTarget = true;
};

} // namespace jex::objects::ui
