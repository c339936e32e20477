#pragma once

// The filterable tree of the debugger's tool panes whose selected rows the user copies to the
// clipboard as plain text: one line per row, columns separated by tabs, with the copy key or a
// one-entry context menu.

#include <jexrt/widgets/filter_tree_widget.h>

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

namespace jex {

class QCopyableTreeWidget : public QFilterTreeWidget {
    Q_OBJECT

public:
    explicit QCopyableTreeWidget(QWidget* parent = nullptr);
    ~QCopyableTreeWidget() override;

    // The selected rows, in selection order, each ending with a line feed.
    void copy();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace jex
