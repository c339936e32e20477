// Containers: the declaration of "JEX::Common::UI::ContainerObject", abstract, and what a
// container does for its children's widgets.

#include <jex_ui/objects/container_object.h>

#include <jex_ui/objects/button_object.h>
#include <jex_ui/objects/widget_teardown.h>
#include <jex_ui/widgets/qjex_label.h>
#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace jex::objects::ui {

ContainerObject::ContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {}

ContainerObject::~ContainerObject() = default;

const ClassSpec& ContainerObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::ContainerObject"),
                                className(u"JEX::Common::UI::DisplayObject"), {},
                                ClassFeature::Cloneable | ClassFeature::Abstract, {}, {}, {}, {}, {}, {}, symbol_t(),
                                {});
    return spec;
}

std::unique_ptr<Class> ContainerObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

// A widget still to be made (the root's, in the actor's tab) is not made for this: it is a
// plain widget, which takes no focus either.
void ContainerObject::onInstancing() {
    DisplayObject::onInstancing();
    if (QWidget* own = madeWidget())
        own->setFocusPolicy(Qt::NoFocus);
}

QJEXScalableLayout* ContainerObject::containerLayout() const {
    QWidget* container = containerWidget();
    return container ? qobject_cast<QJEXScalableLayout*>(container->layout()) : nullptr;
}

// A widget made under the container widget already is not moved again: Qt would resolve its
// and its children's font, palette and style once more.
void ContainerObject::addWidget(DisplayObject& child) {
    QWidget* widget = child.widget();
    if (widget->parentWidget() != containerWidget())
        widget->setParent(containerWidget());
    if (QJEXScalableLayout* layout = containerLayout(); layout && !layout->holds(widget))
        layout->addWidget(widget);
}

void ContainerObject::removeWidget(DisplayObject& child) {
    if (QJEXScalableLayout* layout = containerLayout())
        layout->removeWidget(child.widget());
}

// The children leave next, the last first, while the container widget and its layout live on
// until the widget is deleted. Their widgets stay where they are, hidden with the container's,
// and go with it in one step once every child has let go of its own; the layout and the order
// list are emptied at once: searched and moved one by one, each of the n children would cost a
// walk through all of them. A container whose widget is not its own to delete leaves its
// children's widgets hidden in it. A widget never made (the root's of an actor that showed
// nothing) is not made for this.
void ContainerObject::onDestroying() {
    if (madeWidget()) {
        if (QJEXScalableLayout* layout = containerLayout()) {
            std::vector<DisplayObject*> held;
            forEachDisplayChild([&](DisplayObject& child) {
                if (QWidget* widget = child.madeWidget(); widget && layout->holds(widget))
                    held.push_back(&child);
            });
            layout->clear();
            if (ownsWidget()) {
                WidgetTeardown::begin(*this, held);
            } else {
                for (DisplayObject* child : held)
                    child->leaveWidgetInPlace();
            }
        }
    }
    clearTabOrder();
    DisplayObject::onDestroying();
}

void ContainerObject::ensureVisible(const DisplayObject& target) {
    if (ContainerObject* outer = parentContainer())
        outer->ensureVisible(target);
    auto* area = qobject_cast<QScrollArea*>(widget());
    QWidget* content = area ? area->widget() : nullptr;
    QWidget* shown = target.widget();
    if (!content || !shown || !content->isAncestorOf(shown))
        return;
    const QRect caret = shown->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect whole = shown->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QRect wanted = caret == whole ? QRect(shown->mapTo(content, QPoint(0, 0)), shown->size())
                                  : QRect(shown->mapTo(content, caret.topLeft()), caret.size());
    const QSize viewport = area->viewport()->size();
    const QRect visible(-content->pos(), viewport);
    if (visible.contains(wanted))
        return;
    wanted.adjust(-50, -50, 50, 50);
    const auto scroll = [](QScrollBar* bar, int low, int high, int size, int shownLow, int shownHigh, int length) {
        if (!bar->isVisible())
            return;
        if (size > shownHigh - shownLow + 1)
            bar->setValue((low + high) / 2 - length / 2);
        else if (high > shownHigh)
            bar->setValue(high - length);
        else if (low < shownLow)
            bar->setValue(low);
    };
    scroll(area->horizontalScrollBar(), wanted.left(), wanted.right(), wanted.width(), visible.left(), visible.right(),
           viewport.width());
    scroll(area->verticalScrollBar(), wanted.top(), wanted.bottom(), wanted.height(), visible.top(), visible.bottom(),
           viewport.height());
}

void ContainerObject::forEachDisplayChild(const std::function<void(DisplayObject&)>& visit) const {
    enumChildren(
        [&visit](LocalReference&& child) {
            if (auto* display = dynamic_cast<DisplayObject*>(child.get()))
                visit(*display);
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
}

// Children not synced yet would each be polished, given their fonts, sheets and frames and laid
// out while shown, every change posting a layout request whose compression scans all pending
// events (quadratic in the number of children): the container shows once, after them, in the
// same pass. It waits once: a child that never syncs does not keep it hidden.
bool ContainerObject::showWaits() {
    if (mShowWaited) {
        mShowWaited = false;
        return false;
    }
    bool waiting = false;
    forEachDisplayChild([&waiting](DisplayObject& child) { waiting = waiting || child.isBeforeFirstSync(); });
    if (!waiting)
        return false;
    mShowWaited = true;
    regSync();
    return true;
}

void ContainerObject::invalidateDescendantGeometry() {
    forEachDisplayChild([](DisplayObject& child) {
        child.invalidateGeometry();
        if (auto* container = dynamic_cast<ContainerObject*>(&child))
            container->invalidateDescendantGeometry();
    });
}

namespace {

ButtonObject* findAltKeyButton(const ContainerObject& container, std::int64_t functionKey) {
    ButtonObject* found = nullptr;
    container.forEachDisplayChild([&](DisplayObject& child) {
        if (found)
            return;
        if (auto* button = dynamic_cast<ButtonObject*>(&child); button && button->altKey() == functionKey) {
            found = button;
        } else if (auto* inner = dynamic_cast<ContainerObject*>(&child);
                   inner && !flagged(inner->cls().features() & ClassFeature::TopLevelWidget)) {
            found = findAltKeyButton(*inner, functionKey);
        }
    });
    return found;
}

} // namespace

bool ContainerObject::performAltKey(std::int64_t functionKey) {
    ButtonObject* button = findAltKeyButton(*this, functionKey);
    if (!button)
        return false;
    button->click();
    return true;
}

void ContainerObject::invalidateDescendantFonts() {
    forEachDisplayChild([](DisplayObject& child) {
        child.setFont(child.font());
        if (auto* container = dynamic_cast<ContainerObject*>(&child))
            container->invalidateDescendantFonts();
    });
}

void ContainerObject::updateScrollArea(ActorContext& context, QScrollArea* area, const BorderInfo& border,
                                       QWidget* content) {
    const QSize adjuster = border.getElementAreaSizeAdjusterForScroll(context);
    QRect children;
    for (QObject* object : content->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden())
            continue;
        if (const auto* label = qobject_cast<QJEXCommonUiLabelWidget*>(child); label && !label->isChildrenRectTarget())
            continue;
        children |= child->geometry();
    }
    children.setTopLeft(QPoint(0, 0));
    children.setRight(std::max(0, children.right() - adjuster.width()));
    children.setBottom(std::max(0, children.bottom() - adjuster.height()));
    const auto logged = [](const char* what, const QSize& size) {
        Log::v(LogType::ClsLib, [&](QTextStream& s) {
            s << "form::recalcSize - " << what << " : " << size.width() << ", " << size.height();
        });
    };
    logged("children", children.size());
    content->resize(children.size());
    if (area->layout())
        area->layout()->update();
    // The scroll bars are evaluated again for the new content size at once.
    const Qt::ScrollBarPolicy horizontal = area->horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy vertical = area->verticalScrollBarPolicy();
    if (horizontal == Qt::ScrollBarAsNeeded || vertical == Qt::ScrollBarAsNeeded) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(horizontal);
        area->setVerticalScrollBarPolicy(vertical);
    }
    QSize viewport = area->maximumViewportSize();
    if (area->verticalScrollBar()->isVisible())
        viewport.rwidth() -= area->verticalScrollBar()->width();
    if (area->horizontalScrollBar()->isVisible())
        viewport.rheight() -= area->horizontalScrollBar()->height();
    const QRect frame(0, 0, std::max(0, viewport.width()), std::max(0, viewport.height()));
    logged("frame", frame.size());
    const QRect final = children | frame;
    if (final.size() != children.size())
        content->resize(final.size());
    logged("final", final.size());
}

} // namespace jex::objects::ui
