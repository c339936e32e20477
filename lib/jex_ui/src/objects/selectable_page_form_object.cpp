// The pages that frames show one at a time: selection, icon and the refresh of their place.

#include <jex_ui/objects/selectable_page_form_object.h>

#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>

namespace jex::objects::ui {

SelectablePageFormObject::~SelectablePageFormObject() = default;

void SelectablePageFormObject::setSelected(bool selected) {
    if (selected == mSelected)
        return;
    mSelected = selected;
    notifyChange(sym(u"selected"));
}

void SelectablePageFormObject::setTitle(const QString& title) {
    PageFormObject::setTitle(title);
    updateTab();
}

void SelectablePageFormObject::setVisible(bool visible) {
    PageFormObject::setVisible(visible);
    updateTab();
}

bool SelectablePageFormObject::tabStoppable() const {
    return PageFormObject::tabStoppable() && mSelected;
}

void SelectablePageFormObject::onLinked() {
    PageFormObject::onLinked();
    updateTab();
}

void SelectablePageFormObject::onCloning(IJEXObject& clone) const {
    PageFormObject::onCloning(clone);
    auto& page = dynamic_cast<SelectablePageFormObject&>(clone);
    page.setSelected(mSelected);
    page.DisplayObject::setTitle(title());
    page.mIcon = mIcon;
    page.updateTab();
}

void SelectablePageFormObject::registerIconProperty(Class& cls, ApiVersion since) {
    const auto of = [](IJEXObject* object) -> SelectablePageFormObject& {
        return *static_cast<SelectablePageFormObject*>(object);
    };
    cls.registerMemberProperty(
        sym(u"icon"), since,
        [of](IJEXObject* o) {
            const QIcon& icon = of(o).mIcon;
            if (icon.isNull())
                return Variant();
            return Variant(ImageObject::fromQPixmap(o->context(), icon.pixmap(icon.actualSize(QSize(1024, 1024)))));
        },
        [of](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = DisplayObject::variantToImage(o->context(), std::move(v));
            const QPixmap pixmap = image ? image->getQPixmap() : QPixmap();
            of(o).mIcon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
            of(o).updateTab();
        },
        TypeInfo::Unspecified(), NodeType::Normal);
}

} // namespace jex::objects::ui
