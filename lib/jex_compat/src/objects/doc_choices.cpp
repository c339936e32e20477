// The compatible print document's choice controls: check boxes and option buttons with their
// items, list boxes as bands of rows, and tab frames showing their selected tab.

#include <jex_compat/objects/doc_object.h>

#include "objects/doc_properties.h"

#include <jexrt/runtime/class.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace jex::objects::compatible {

namespace {

// The display objects among the children (array children expanded) whose class inherits the
// one named.
std::vector<Reference::Local<ui::DisplayObject>> childrenOf(const IJEXObject& parent, const char16_t* cls) {
    const qname_t name = qname_t::fromString(string_t(cls));
    std::vector<Reference::Local<ui::DisplayObject>> found;
    parent.enumChildren(
        [&](IJEXObject::LocalReference&& child) {
            if (Reference::Local<ui::DisplayObject> display = child.cast<ui::DisplayObject>())
                if (display->cls().inheritsFrom(name))
                    found.push_back(std::move(display));
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    return found;
}

} // namespace

void DocObject::renderCheckOption(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                                  int w, int h, const char16_t* itemClass, bool circular) {
    renderBorderBg(*control, painter, x, y, w, h, BORDER_FRAME, 0);
    for (const Reference::Local<ui::DisplayObject>& item : childrenOf(*control, itemClass)) {
        const QRect& f = item->frame();
        const int ix = x + f.x(), iy = y + f.y(), ih = f.height();
        const bool selected = controlProperty(*item, u"Selected").toInteger() != 0;
        const int half = ih / 2;
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(QPen(Qt::black, 1));
        // A selected item is filled solid black; an unselected one stays white inside.
        painter->setBrush(selected ? Qt::black : Qt::white);
        const QRectF mark(ix + 2.5, iy + half - 6 + 0.5, 11, 11);
        if (circular) {
            painter->drawEllipse(mark);
            painter->drawEllipse(QRectF(ix + 4.5, iy + half - 4 + 0.5, 7, 7));
        } else {
            painter->drawRect(mark);
        }
        painter->setPen(pen);
        painter->setBrush(brush);
        renderClippedText(painter, QRect(ix + 16, iy, f.width() - 16, ih),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, controlProperty(*item, u"Title").toQString(),
                          0);
    }
}

void DocObject::renderListBox(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                              int w, int h) {
    renderBorderBg(*control, painter, x, y, w, h, BORDER_FRAME, 0);
    struct Item {
        QString title;
        bool selected;
    };
    // The rows are the list box's items, which are no display objects of their own.
    std::vector<Item> items;
    const qname_t itemClass = qname_t::fromString(string_t(u"JEX::Common::UI::ListItem"));
    control->enumChildren(
        [&](IJEXObject::LocalReference&& child) {
            if (child && child->cls().inheritsFrom(itemClass))
                items.push_back(
                    {controlProperty(*child, u"Title").toQString(), controlProperty(*child, u"Selected").toBoolean()});
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    const QFontMetrics metrics(control->font(), painter->device());
    int rowHeight = std::max(0, metrics.size(0, QStringLiteral("I")).height() + 2);
    for (const Item& item : items)
        rowHeight = std::max(rowHeight, metrics.size(Qt::TextSingleLine, item.title).height() + 2);
    rowHeight += 2;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setBrush(Qt::NoBrush);
    int top = y, remaining = h;
    for (const Item& item : items) {
        const int rh = std::min(rowHeight, remaining);
        painter->fillRect(QRect(x, top, w + 1, rh), item.selected ? Qt::black : Qt::white);
        painter->setPen(item.selected ? Qt::white : Qt::black);
        renderClippedText(painter, QRect(x + 1, top, w - 1, rh), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          item.title, 0);
        top += rh;
        remaining -= rowHeight;
        if (remaining <= 0)
            break;
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}

void DocObject::renderTabFrame(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, std::int64_t page,
                               int x, int y, int w, int h) {
    renderBorderBg(*control, painter, x, y, w, h, BORDER_FRAME, 0);
    // Only the selected tab's controls, at the frame's own origin.
    for (const Reference::Local<ui::DisplayObject>& tab : childrenOf(*control, u"JEX::Compatible::V51::Extension3::TabForm")) {
        if (controlProperty(*tab, u"Selected").toInteger() == 0)
            continue;
        tab->enumChildren(
            [&](IJEXObject::LocalReference&& child) {
                if (Reference::Local<ui::DisplayObject> display = child.cast<ui::DisplayObject>())
                    renderObject(display, painter, page, x, y);
            },
            IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    }
}

} // namespace jex::objects::compatible
