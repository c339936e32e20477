#include <jex_ui/widgets/qlist_box_widget.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/widgets/item_view_support.h>
#include <jex_ui/widgets/list_box_row_delegate.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>

namespace jex::objects::ui {

using namespace constants;

namespace {

// A rule for the rows other than for selected ones (which no size hint asks about) may give
// them a font, padding or border of their own.
bool sheetStylesRows(const QWidget* widget) {
    static const QRegularExpression rowRule(QStringLiteral("::item(?!:selected)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (; widget; widget = widget->parentWidget())
        if (widget->styleSheet().contains(rowRule))
            return true;
    return qApp && qApp->styleSheet().contains(rowRule);
}

} // namespace

QListBoxWidget::QListBoxWidget(QWidget* parent, IListBox* listBox)
    : QListWidget(parent), mListBox(listBox), mRowDelegate(new ListBoxRowDelegate(this)) {
    setItemDelegate(mRowDelegate);
}

int QListBoxWidget::rowWidthLimit() const {
    if (sheetStylesRows(this))
        return 0;
    int limit = viewport()->width() - 2 * spacing();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        limit -= verticalScrollBar()->sizeHint().width();
    return limit;
}

void QListBoxWidget::remember(const QMouseEvent& event) {
    mLastPosition = viewport()->mapTo(this, event.pos());
    mHeldButtons = event.buttons();
    mLastModifiers = event.modifiers();
}

void QListBoxWidget::doItemsLayout() {
    if (count() > 0 && !parentWidget() && !isVisible()) {
        mLayoutSkipped = true;
        return;
    }
    mLayoutSkipped = false;
    // Also when another delegate stands in: the estimates of a layout before it are void.
    mRowDelegate->beginLayout(rowWidthLimit());
    setUniformItemSizes(itemDelegate() == mRowDelegate && mRowDelegate->rowsShareOneSize(*this, viewOptions()));
    QListWidget::doItemsLayout();
}

void QListBoxWidget::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    if (mRowDelegate->widestEstimate() > viewport()->width() - 2 * spacing())
        scheduleDelayedItemsLayout();
}

bool QListBoxWidget::event(QEvent* event) {
    if (mLayoutSkipped && ((event->type() == QEvent::ParentChange && parentWidget()) || event->type() == QEvent::Show))
        scheduleDelayedItemsLayout();
    return QListWidget::event(event);
}

void QListBoxWidget::mousePressEvent(QMouseEvent* event) {
    remember(*event);
    QListWidget::mousePressEvent(event);
}

void QListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    remember(*event);
    QListWidget::mouseDoubleClickEvent(event);
}

void QListBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    remember(*event);
    emit itemReleased(indexAt(event->pos()), event->button());
    QListWidget::mouseReleaseEvent(event);
}

void QListBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    remember(*event);
    emit viewMouseMoved(event->pos(), event->modifiers(), event->buttons());
    QListWidget::mouseMoveEvent(event);
}

void QListBoxWidget::startDrag(Qt::DropActions supportedActions) {
    emit startDragItem(selectedIndexes(), supportedActions);
}

QStringList QListBoxWidget::mimeTypes() const {
    return acceptedDropMimeTypes(QListWidget::mimeTypes(), mListBox ? mListBox->acceptDrop() : DROP_NONE);
}

Qt::DropActions QListBoxWidget::supportedDropActions() const {
    return acceptedDropActions(mListBox ? mListBox->acceptDrop() : DROP_NONE);
}

QPixmap QListBoxWidget::renderToPixmap(const QModelIndexList& indexes, QRect* area) const {
    return renderItemsToPixmap(*this, viewOptions(), indexes, area);
}

namespace {

// The model when the rows may go in quietly, its views told of a layout change to come; null
// otherwise.
QAbstractItemModel* announcedLayoutChange(const QListBoxWidget& widget) {
    if (widget.selectionModel()->hasSelection())
        return nullptr;
    QAbstractItemModel* model = widget.model();
    emit model->layoutAboutToBeChanged();
    return model;
}

} // namespace

// The model keeps its persistent indexes (the current one among them) in step with each row
// that goes in, signals or none.
QListBoxWidget::RowInsertion::RowInsertion(QListBoxWidget& widget)
    : mModel(announcedLayoutChange(widget)), mQuiet(mModel) {}

QListBoxWidget::RowInsertion::~RowInsertion() {
    if (!mModel)
        return;
    mQuiet.unblock();
    emit mModel->layoutChanged();
}

void QListBoxWidget::rowChanged(int row) {
    const QModelIndex index = model()->index(row, 0);
    emit model()->dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
}

} // namespace jex::objects::ui
