// Both views report the same way: one definition of the handlers, made for each view. The
// signal comes first, then the base's handling, which may change the selection; a closed
// editor is reported once it is gone, with the item it edited and how it ended.

#include <jex_compat/widgets/qcompat_list_views.h>

#include <QMouseEvent>

namespace jex::objects::compatible {

#define JEX_COMPAT_VIEW_HANDLERS(View, Base)                                                                     \
    View::View(QWidget* parent) : Base(parent) {}                                                                  \
    View::~View() = default;                                                                                       \
    void View::mousePressEvent(QMouseEvent* event) {                                                               \
        emit viewPressed(indexAt(event->pos()));                                                                   \
        Base::mousePressEvent(event);                                                                              \
    }                                                                                                              \
    void View::mouseReleaseEvent(QMouseEvent* event) {                                                             \
        emit viewReleased(indexAt(event->pos()), event->button());                                                 \
        Base::mouseReleaseEvent(event);                                                                            \
    }                                                                                                              \
    void View::mouseDoubleClickEvent(QMouseEvent* event) {                                                         \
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

JEX_COMPAT_VIEW_HANDLERS(QCompatListView, QListView)
JEX_COMPAT_VIEW_HANDLERS(QCompatTableView, QTableView)

} // namespace jex::objects::compatible
