#pragma once

// The object view's tree: a text-draggable tree that also tells of every key press, after the
// tree has handled it, so a receiver reading the current row after an arrow key sees the new one.

#include <jex_ide/widgets/qtext_draggable_tree_widget.h>

class QKeyEvent;

namespace jex::objects::ide {

class QJEXObjectTreeWidget : public QTextDraggableTreeWidget {
    Q_OBJECT

public:
    explicit QJEXObjectTreeWidget(QWidget* parent = nullptr);
    ~QJEXObjectTreeWidget() override;

signals:
    // The key code (QKeyEvent::key), for every key, used by the tree or not.
    void keyPressed(int);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace jex::objects::ide
