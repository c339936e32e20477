// Both views report the same way: one definition of the handlers, made for each view. The
// signal comes first, then the base's handling, which may change the selection; a closed
// editor is reported once it is gone, with the item it edited and how it ended.

#include <jex_compat/widgets/qcompat_list_views.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace jex::objects::compatible {

#define JEX_COMPAT_VIEW_HANDLERS(View, Base)                                                                     \
    View::View(QWidget* parent) : Base(parent) {}                                                                  \
    View::~View() = default;                                                                                       \
    void View::mousePressEvent(QMouseEvent* event) {                                                               \
        mHeld = event->buttons();                                                                                  \
        emit viewPressed(indexAt(event->pos()));                                                                   \
        Base::mousePressEvent(event);                                                                              \
    }                                                                                                              \
    void View::mouseReleaseEvent(QMouseEvent* event) {                                                             \
        mHeld = event->buttons();                                                                                  \
        emit viewReleased(indexAt(event->pos()), event->button());                                                 \
        Base::mouseReleaseEvent(event);                                                                            \
    }                                                                                                              \
    void View::mouseDoubleClickEvent(QMouseEvent* event) {                                                         \
        mHeld = event->buttons();                                                                                  \
        emit viewDoubleClicked(indexAt(event->pos()));                                                             \
        Base::mouseDoubleClickEvent(event);                                                                        \
    }                                                                                                              \
    void View::mouseMoveEvent(QMouseEvent* event) {                                                                \
        emit viewMouseMoved(event->pos(), event->modifiers(), event->buttons());                                   \
        Base::mouseMoveEvent(event);                                                                               \
    }                                                                                                              \
    bool View::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {                                \
        const bool opened = Base::edit(index, trigger, event);                                                     \
        if (opened)                                                                                                \
            mEditing = index;                                                                                      \
        return opened;                                                                                             \
    }                                                                                                              \
    void View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {                             \
        Base::closeEditor(editor, hint);                                                                           \
        emit closeItemEditor(mEditing, hint);                                                                      \
        mEditing = QModelIndex();                                                                                  \
    }

namespace {

// Ctrl+Space on a valid current index outside single selection: its row's first cell changes
// its selection, with the whole row in a view that selects rows.
bool toggledCurrent(QAbstractItemView& view, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Space || !(event.modifiers() & Qt::ControlModifier))
        return false;
    const QModelIndex current = view.currentIndex();
    const QItemSelectionModel::SelectionFlags rows =
        view.selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    if (view.selectionMode() != QAbstractItemView::SingleSelection && current.isValid())
        view.selectionModel()->select(current.sibling(current.row(), 0), QItemSelectionModel::Toggle | rows);
    return true;
}

} // namespace

void QCompatListView::keyPressEvent(QKeyEvent* event) {
    if (!toggledCurrent(*this, *event))
        QAbstractItemView::keyPressEvent(event);
    event->accept();
}

// Ctrl+'+' fits every column to its contents unless the columns are fixed.
void QCompatTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus && (event->modifiers() & Qt::ControlModifier)) {
        if (horizontalHeader()->sectionResizeMode(0) != QHeaderView::Fixed)
            resizeColumnsToContents();
    } else if (!toggledCurrent(*this, *event)) {
        QAbstractItemView::keyPressEvent(event);
    }
    event->accept();
}

#define JEX_COMPAT_VIEW_KEY_RELEASE(View)                                                                          \
    void View::keyReleaseEvent(QKeyEvent* event) {                                                                 \
        QWidget::keyReleaseEvent(event);                                                                           \
        event->accept();                                                                                           \
    }
JEX_COMPAT_VIEW_KEY_RELEASE(QCompatListView)
JEX_COMPAT_VIEW_KEY_RELEASE(QCompatTableView)

JEX_COMPAT_VIEW_HANDLERS(QCompatListView, QListView)
JEX_COMPAT_VIEW_HANDLERS(QCompatTableView, QTableView)

} // namespace jex::objects::compatible
