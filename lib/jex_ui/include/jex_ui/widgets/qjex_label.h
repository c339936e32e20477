#pragma once

// The Label's widgets: the container that shows the picture and carries the display object's
// filter and style, and the text label laid over it, which wraps its text not at all, at
// word boundaries or anywhere.

#include <QLabel>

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

    // The label's own rules. Unless told they must always apply, they only guard against rules
    // of other sheets (a border of none), so the label carries them only while a sheet above
    // it, an ancestor's or the application's, could style it: a sheet of its own would make
    // Qt parse it and polish the label once more whenever its container is placed.
    void setSheetRules(const QString& rules, bool always);

protected:
    // The repaint Qt posts a shown label marks its container's area instead (show_repaint.h).
    bool event(QEvent* event) override;
    // QLabel knows no wrapping inside words: plain text wrapped anywhere is drawn here.
    void paintEvent(QPaintEvent* event) override;
    // Sheets above the label came, went or changed: its rules follow.
    void changeEvent(QEvent* event) override;

private:
    void applySheetRules();
    bool sheetAboveMayStyle() const;

    std::int64_t mMode = WRAPMODE_NONE;
    QString mSheetRules;
    bool mSheetRulesAlways = false;
};

// The container keeps its text label over its contents rectangle itself (contents_fill.h).
class QJEXCommonUiLabelWidget : public QLabel {
    Q_OBJECT
public:
    // Makes the text label as its child: a label made without a parent would be a window until
    // moved in, and the move resolves its font and palette once more. The same holds for the
    // container, made under the widget it is to sit on where that is known.
    explicit QJEXCommonUiLabelWidget(QWidget* parent = nullptr);

    QJEXWordWrapLabel& text() const { return *mText; }

    // Whether a scrolling container counts this widget in its content rectangle.
    bool isChildrenRectTarget() const { return mChildrenRectTarget; }
    void setChildrenRectTarget(bool target) { mChildrenRectTarget = target; }

protected:
    bool event(QEvent* event) override;
    // Without a picture, a frame or a style sheet the container has nothing of its own to draw
    // (its text label draws the text, the fill is its background): it makes no painter.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A sheet's border or padding moves the contents rectangle.
    void changeEvent(QEvent* event) override;

private:
    QJEXWordWrapLabel* mText;
    bool mChildrenRectTarget = true;
};

} // namespace jex::objects::ui
