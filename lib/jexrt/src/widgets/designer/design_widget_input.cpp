// The surface's mouse and keys: drawing a new object's rectangle, placing a paste, the key
// commands, arrow-key nudging and the context menu.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/runtime/design_utils.h>
#include <jexrt/widgets/inline_edit.h>

#include <jex/logging/log.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>

namespace jex {

bool DesignWidget::event(QEvent* event) {
    // Tab stays on the surface: it walks the objects instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            key->accept();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void DesignWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = (mods & Qt::ControlModifier) && !shift;
    const int sx = mSnapGrid ? mGrid.width() : 1;
    const int sy = mSnapGrid ? mGrid.height() : 1;
    switch (event->key()) {
    case Qt::Key_A: if (ctrl) selectAll(); break;
    case Qt::Key_C: if (ctrl) copy(); break;
    case Qt::Key_V: if (ctrl) paste(); break;
    case Qt::Key_X:
        if (ctrl) {
            copy();
            deleteSelected();
        }
        break;
    case Qt::Key_Y: if (ctrl) redo(); break;
    case Qt::Key_Z:
        // Ctrl+Shift+Z redoes, as it does in the script editor.
        if (ctrl)
            undo();
        else if (shift && (mods & Qt::ControlModifier))
            redo();
        break;
    case Qt::Key_Escape:
        if (mDesignerState == DesignerState::PasteMove) {
            setDesignerState(DesignerState::Normal);
            mPastePreviewItem->hide();
        } else if (mDesignerState == DesignerState::AddObject && mAddPressed) {
            // The rectangle being drawn is given up: the button's release then places nothing.
            mAddPressed = false;
            mAddRectItem->hide();
            setDesignerState(DesignerState::Normal);
        }
        break;
    case Qt::Key_Tab:
        if (shift)
            selectPrev();
        else
            selectNext();
        break;
    case Qt::Key_Backtab: selectPrev(); break;
    case Qt::Key_Return: {
        const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
        if (!selected.isEmpty())
            onItemDoubleClicked(selected.front());
        break;
    }
    case Qt::Key_Delete: deleteSelected(); break;
    case Qt::Key_Left: moveSelectedItems(-sx, 0, shift); break;
    case Qt::Key_Up: moveSelectedItems(0, -sy, shift); break;
    case Qt::Key_Right: moveSelectedItems(sx, 0, shift); break;
    case Qt::Key_Down: moveSelectedItems(0, sy, shift); break;
    case Qt::Key_F2:
        if (!mInlineEdit || !mInlineEdit->isEditing())
            inlineEdit();
        break;
    default: break;
    }
    QGraphicsView::keyPressEvent(event);
}

void DesignWidget::moveSelectedItems(int dx, int dy, bool resize) {
    bool changed = false;
    for (QGraphicsTrackerItem* tracker : getSelectedTrackerItems()) {
        if (!(tracker->flags() & QGraphicsItem::ItemIsMovable) || !(resize ? tracker->isResizable() : tracker->isMovable()))
            continue;
        if (resize) {
            QRectF r = tracker->trackerRect();
            if (r.width() + dx > 0)
                r.setRight(r.right() + dx);
            if (r.height() + dy > 0)
                r.setBottom(r.bottom() + dy);
            tracker->setTrackerRect(r.translated(tracker->pos()));
        } else {
            tracker->setTrackerRect(tracker->trackerRect().translated(tracker->pos() + QPointF(dx, dy)));
        }
        changed = onItemRectChanged(tracker) || changed;
    }
    if (changed)
        onItemRectsChanged();
}

void DesignWidget::mousePressEvent(QMouseEvent* event) {
    emit focusIn(Qt::MouseFocusReason);
    if (mDesignerState == DesignerState::PasteMove)
        return;
    if (mDesignerState == DesignerState::AddObject && !mClassNameToAdd.empty()) {
        mAddPressed = true;
        mAddStartPos = getSnappedPos(event->pos());
        mAddRectItem->setRect(QRectF(mAddStartPos, QSizeF()));
        mAddRectItem->show();
        return;
    }
    if (scene()->itemAt(QPointF(event->pos()), QTransform()))
        QGraphicsView::mousePressEvent(event);
}

// The paste rectangle's top-left when the mouse at `pos` holds its centre, snapped.
namespace {

QPoint pasteTopLeft(const DesignWidget& design, const QPoint& pos, const QRect& pasteRect) {
    const QPoint candidate(pos.x() - pasteRect.width() / 2, pos.y() - pasteRect.height() / 2);
    return design.getSnappedPos(QRectF(candidate, QSizeF())).toPoint();
}

} // namespace

void DesignWidget::mouseMoveEvent(QMouseEvent* event) {
    mLastMousePos = event->pos();
    if (mDesignerState == DesignerState::PasteMove) {
        mPastePreviewItem->setPos(pasteTopLeft(*this, event->pos(), mPasteRect) - mPasteRect.topLeft());
        return;
    }
    if (mDesignerState == DesignerState::AddObject && mAddPressed && mAddRectItem) {
        const QPoint p = getSnappedPos(event->pos());
        const QRect r = QRect(mAddStartPos, p).normalized();
        mAddRectItem->setRect(QGraphicsTrackerItem::outlineRect(QRectF(r)));
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void DesignWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (mDesignerState == DesignerState::AddObject && mAddPressed) {
        mAddRectItem->hide();
        QGraphicsTrackerItem* target = findTrackerItemByPosition(mAddStartPos);
        if (!target)
            target = mDefaultContainerTracker;
        const QRect r = QRect(mAddStartPos, getSnappedPos(event->pos())).normalized();
        const double minimum = minDragDistance();
        mAddPressed = false;
        if (minimum < r.width() && minimum < r.height()) {
            QList<QGraphicsTrackerItem*> targets;
            if (target)
                targets.append(target);
            onItemAdded(mClassNameToAdd, r, targets);
            setDesignerState(DesignerState::Normal);
        }
        return;
    }
    if (mDesignerState == DesignerState::PasteMove && event->button() == Qt::LeftButton) {
        setDesignerState(DesignerState::Normal);
        const QPoint at = pasteTopLeft(*this, event->pos(), mPasteRect);
        QGraphicsTrackerItem* target = findTrackerItemByPosition(event->pos());
        if (!target)
            target = mDefaultContainerTracker;
        QList<QGraphicsTrackerItem*> targets;
        if (target)
            targets.append(target);
        const QPoint offset = at - mPasteRect.topLeft();
        mPastePreviewItem->hide();
        onItemPasted(offset.x(), offset.y(), true, targets, Object());
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void DesignWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (scene()->itemAt(QPointF(event->pos()), QTransform()))
        QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignWidget::resizeEvent(QResizeEvent* event) {
    // Scene and view coordinates coincide.
    scene()->setSceneRect(0, 0, event->size().width(), event->size().height());
}

void DesignWidget::onItemDoubleClicked(const QGraphicsTrackerItem* tracker) {
    emit itemDoubleClicked(getJexObjectFromTrackerItem(tracker));
}

void DesignWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (mDesignerState == DesignerState::PasteMove) {
        setDesignerState(DesignerState::Normal);
        mPastePreviewItem->hide();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto tr = [](const char* text) { return QCoreApplication::translate("jex::DesignWidget", text); };
    const auto add = [&](const char* text, const char* icon, bool enabled, void (DesignWidget::*slot)()) {
        QAction* action = icon ? menu->addAction(QIcon::fromTheme(QLatin1String(icon)), tr(text)) : menu->addAction(tr(text));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool anySelected = !scene()->selectedItems().isEmpty();
    const bool formSelected = mFormTracker && mFormTracker->isSelected();
    const bool cuttable = anySelected && mFormTracker && !formSelected;
    add("&Undo", "edit-undo", isUndoAvailable(), &DesignWidget::undo);
    add("&Redo", "edit-redo", isRedoAvailable(), &DesignWidget::redo);
    menu->addSeparator();
    add("Cu&t", "edit-cut", cuttable, &DesignWidget::cut);
    add("&Copy", "edit-copy", cuttable, &DesignWidget::copy);
    add("&Paste", "edit-paste", isPasteAvailable(Object()), &DesignWidget::paste);
    add("Delete", "edit-delete", anySelected, &DesignWidget::deleteSelected);
    menu->addSeparator();
    add("Select All", nullptr, true, &DesignWidget::selectAll);
    menu->addSeparator();
    add("C&opy object's path", nullptr, anySelected, &DesignWidget::copyObjectPathSelected);
    add("&Go to definition", "go-jump", anySelected, &DesignWidget::browseOnScriptSelected);
    menu->addSeparator();
    bool editable = false;
    const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
    if (selected.size() == 1) {
        if (const Object object = getJexObjectFromTrackerItem(selected.front()))
            editable = DesignUtils::readRule<bool>(object->cls(), u"ide.directedit.allow", false);
        else
            Log::w(LogType::Other, u"contextMenuEvent: Could not find object");
    }
    add("Inline edit", nullptr, editable, &DesignWidget::inlineEdit);
    menu->popup(event->globalPos());
}

} // namespace jex
