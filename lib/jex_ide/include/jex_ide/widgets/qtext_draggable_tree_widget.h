#pragma once

// The filter tree of the IDE's panes out of which the user drags something as plain text. The
// tree knows nothing about its rows: once the mouse has moved past the start-drag distance with
// the left button held, it asks its owner for the text (`requestDragText`, answered inside the
// emit) and drags only a text that is not empty. It sets nothing of the tree's look; the owner
// does.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QPoint>
#include <QString>

class QMouseEvent;
class QWidget;

namespace jex::objects::ide {

class QTextDraggableTreeWidget : public QFilterTreeWidget {
    Q_OBJECT

public:
    explicit QTextDraggableTreeWidget(QWidget* parent = nullptr);
    ~QTextDraggableTreeWidget() override;

signals:
    // At most once per left-button press; an empty answer (or no receiver) drags nothing.
    QString requestDragText();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Drags the text as "text/plain" only, with the move action only; returns when it is dropped.
    void dragText(const QString& text);

    // A left press was seen and neither a release nor a move past the drag distance since.
    bool mDragArmed = false;
    QPoint mPressPosition;
};

} // namespace jex::objects::ide
