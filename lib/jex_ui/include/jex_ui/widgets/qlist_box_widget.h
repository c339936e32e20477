#pragma once

// The list widget of a list box: it reports releases (with the row under them) and moves over
// its rows, and keeps the position, buttons and modifiers of the mouse event it handles last,
// which the list box's item events report. A drag of its rows is handed to the list box,
// which runs it as a script drag source; Qt never drags the rows itself.

#include <jex_ui/widgets/ilist_box.h>

#include <QListWidget>
#include <QModelIndexList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSignalBlocker>

namespace jex::objects::ui {

class ListBoxRowDelegate;

class QListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    explicit QListBoxWidget(QWidget* parent = nullptr, IListBox* listBox = nullptr);

    using QListWidget::indexFromItem;
    using QListWidget::itemFromIndex;

    // Of the mouse event handled last: its position in this widget's coordinates, the
    // buttons held after it and its modifiers.
    const QPoint& lastMousePosition() const { return mLastPosition; }
    Qt::MouseButtons heldButtons() const { return mHeldButtons; }
    Qt::KeyboardModifiers lastModifiers() const { return mLastModifiers; }
    // How far the content is scrolled, in pixels (the bars count rows when they scroll per item).
    QPoint contentOffset() const { return QPoint(horizontalOffset(), verticalOffset()); }

    // The visible rows of the indexes painted selected, at the window's device pixel ratio;
    // *area (unless null) receives the painted rectangle in viewport coordinates. Null when none
    // is visible.
    QPixmap renderToPixmap(const QModelIndexList& indexes, QRect* area) const;

    // What the row shows changed, for rows that keep no data of their own: its model tells
    // the views as a row's setData would.
    void rowChanged(int row);

    // While one lives, rows go in (insertItem) without the model's signals for each row: the
    // views are told once, when it ends, as of a change of the rows' layout. Only while no row
    // is selected: a selection must hear of each insertion to keep rows around it apart.
    class RowInsertion {
    public:
        explicit RowInsertion(QListBoxWidget& widget);
        ~RowInsertion();
        RowInsertion(const RowInsertion&) = delete;
        RowInsertion& operator=(const RowInsertion&) = delete;

    private:
        QAbstractItemModel* mModel;
        QSignalBlocker mQuiet;
    };

    // Rows taken out of every window (the list box leaving its Form, which unparents and
    // restyles the widget) are not laid out while they stay out: that would measure every row
    // of a list about to go. They are laid out once the widget has a parent again or is shown.
    // Rows of plain text are sized without laying out their text (ListBoxRowDelegate), within
    // the narrowest viewport the view can take without a relayout: the width of its viewport
    // less a vertical scroll bar that may still come. When every row is, one row's size stands
    // for all of them (uniform item sizes), so that the layout asks no row for its size.
    void doItemsLayout() override;

signals:
    void itemReleased(const QModelIndex& index, Qt::MouseButton button);
    void viewMouseMoved(const QPoint& position, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // A drag of the selected rows starts (with the actions Qt offers).
    void startDragItem(const QModelIndexList& indexes, Qt::DropActions actions);

protected:
    bool event(QEvent* event) override;
    // A viewport narrower than a row's estimated width lays the rows out again: that row could
    // be wider than the viewport now.
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The base types, then those of the kinds the list box accepts.
    QStringList mimeTypes() const override;
    // Copy and move as the list box accepts them; copy when it names neither.
    Qt::DropActions supportedDropActions() const override;

private:
    void remember(const QMouseEvent& event);

    // The widest width the rows may take without being measured: none when a style sheet
    // gives the rows a look of their own.
    int rowWidthLimit() const;

    // Before the delegate: making it, a child, sends this widget an event, which reads it.
    bool mLayoutSkipped = false;
    IListBox* mListBox;
    ListBoxRowDelegate* mRowDelegate;

    QPoint mLastPosition;
    Qt::MouseButtons mHeldButtons = Qt::NoButton;
    Qt::KeyboardModifiers mLastModifiers = Qt::NoModifier;
};

} // namespace jex::objects::ui
