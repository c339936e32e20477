#include "pane_tools.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex::pane_tools {

QString treeItemStyleSheet() {
    return QStringLiteral(
        "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
        "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
        "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
        "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}");
}

Content makeContent(QDockWidget& pane) {
    auto* widget = new QWidget(&pane);
    pane.setWidget(widget);
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(widget);
    tools->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    return {widget, layout, tools};
}

QAction* addClear(QToolBar& tools, const QString& text) {
    return tools.addAction(QIcon(QStringLiteral(":/internal/rt/designer/outputview/clear.png")), text);
}

QAction* addPause(QToolBar& tools, const QString& text, bool checked) {
    QAction* pause = tools.addAction(QIcon(QStringLiteral(":/internal/rt/designer/debugview/pause.png")), text);
    pause->setCheckable(true);
    pause->setChecked(checked);
    return pause;
}

QComboBox* addFilterBox(QToolBar& tools, const QString& placeholder) {
    auto* box = new QComboBox(&tools);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::InsertAtTop);
    box->lineEdit()->setClearButtonEnabled(true);
    box->lineEdit()->setPlaceholderText(placeholder);
    box->setMinimumWidth(200);
    tools.addWidget(box);
    return box;
}

void setFontBelow(QWidget& pane, const QFont& font) {
    for (QWidget* child : pane.findChildren<QWidget*>())
        child->setFont(font);
}

} // namespace jex::pane_tools
