#pragma once

// The layout of every container widget whose children scripts place by absolute frames: each
// child widget goes to its unscaled frame (its "jex_frame" property) times the container's
// geometry scale, except in a direction its "jex_ignore_horizontal_scaling" or
// "jex_ignore_vertical_scaling" property keeps unscaled. No flow, spacing or margins. The
// layout keeps each held widget's three properties, following their changes through the
// widget's events: a lookup of a dynamic property by name searches every property of the
// widget's classes first, and the size queries and placements read them for every child.

#include <jexrt/runtime/scale_factor.h>

#include <QHash>
#include <QLayout>
#include <QList>
#include <QRect>

namespace jex {

class QJEXScalableLayout : public QLayout {
    Q_OBJECT
public:
    explicit QJEXScalableLayout(QWidget* parent);
    ~QJEXScalableLayout() override;

    // The widget's geometry for its frame at the scale: each product truncated toward zero.
    static QRect scaledFrame(const QWidget& widget, const ScaleFactor& scale);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(mItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect& rect) override;

    const ScaleFactor& scale() const { return mScale; }
    void setScale(const ScaleFactor& scale);
    // Places the one child widget now; a widget the layout does not hold is left alone.
    void doLayout(QWidget* widget);
    bool holds(const QWidget* widget) const { return mMarks.contains(widget); }
    // Lets go of every item at once, the widgets staying where they are: Qt looks for a child
    // that leaves its parent through the whole list, so a container whose children all leave
    // empties its layout first.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A held widget's frame and opt-outs, as its properties hold them.
    struct Marks {
        QRect frame;
        bool ignoreHorizontal = false;
        bool ignoreVertical = false;
    };
    static Marks marksOf(const QWidget& widget);
    static QRect scaled(const Marks& marks, const ScaleFactor& scale);
    void doLayout();
    void place(QWidget* widget) const;

    QList<QLayoutItem*> mItems;
    QHash<const QWidget*, Marks> mMarks;
    ScaleFactor mScale;
};

} // namespace jex
