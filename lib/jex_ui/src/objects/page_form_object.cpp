// The pages of frames: the resize watcher that keeps the page's size in step with its widget,
// and the insert forms that put new pages in front of this one.

#include <jex_ui/objects/page_form_object.h>

#include <jex_ui/widgets/qresize_event_filter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <jex/logging/log.h>

#include "base/ui_declaration.h"

#include <QScrollArea>

namespace jex::objects::ui {

PageFormObject::PageFormObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                               const char* logName)
    : FormObject(context, cls, subType), mLogName(logName) {
    JEX_ASSERT_X(qobject_cast<QScrollArea*>(widget()), "mScroll");
}

PageFormObject::~PageFormObject() = default;

void PageFormObject::setOpacity(double) {
    Log::d(LogType::ClsLib, [&](QTextStream& s) { s << mLogName << ": opacity property has no effect"; });
}

void PageFormObject::onInstancing() {
    FormObject::onInstancing();
    QWidget* own = widget();
    if (!own)
        return;
    auto* filter = new QResizeEventFilter(own);
    own->installEventFilter(filter);
    mResizeFilter = filter;
    const Handle::Id id = handleId();
    QObject::connect(
        filter, &QResizeEventFilter::resized, filter,
        inContext<PageFormObject>(id, [](PageFormObject& o) { o.performOnResized(); }),
        Qt::DirectConnection);
}

void PageFormObject::onDestroying() {
    if (mResizeFilter) {
        if (QWidget* own = widget())
            own->removeEventFilter(mResizeFilter);
        delete mResizeFilter.data();
    }
    mResizeFilter.clear();
    FormObject::onDestroying();
}

void PageFormObject::performOnResized() {
    QWidget* own = widget();
    if (!own)
        return;
    const QRect before = frame();
    const ScaleFactor scale = totalGeometryScale();
    QRect now = before;
    now.setWidth(int(double(own->width()) / scale.horizontal));
    now.setHeight(int(double(own->height()) / scale.vertical));
    setFrameDirect(now);
    if (now.width() != before.width())
        notifyChange(sym(u"width"));
    if (now.height() != before.height())
        notifyChange(sym(u"height"));
}

Variant PageFormObject::fncInsertN(std::vector<Variant>&& args) {
    const LocalReference child = std::move(args[0]).toReference(context(), TypeInfo::Unspecified());
    const symbol_t childName = args.size() > 1 ? symbol_t(args[1].toString()) : symbol_t();
    const LocalReference parent = getParent();
    if (!parent)
        return Variant();
    // The parent or one of its ancestors put below it would close a loop in the tree.
    if (child)
        for (LocalReference above = parent; above; above = above->getParent())
            if (above.handleId() == child.handleId())
                throw exceptions::SYS::ObjectAccess_NonChildAppendableObject();
    if (auto* page = dynamic_cast<PageFormObject*>(child.get()))
        page->setInsertIndex(indexInFrame());
    parent->appendChild(child, childName, handleId());
    return Variant();
}

Variant PageFormObject::fncInsertAE(std::vector<Variant>&& args) {
    JEX_ASSERT(isArrayElement());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    const std::int64_t count = args.size() == 1 ? std::int64_t(args[0].toInteger()) : 1;
    const std::int64_t index = ah->arrayElementIndexOf(handleId());
    if (index < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    const LocalReference prototype = ah->getArrayPrototype();
    JEX_ASSERT(prototype);
    for (std::int64_t i = 0; i < count; ++i) {
        LocalReference clone = prototype->clone();
        auto* page = dynamic_cast<PageFormObject*>(clone.get());
        JEX_ASSERT(page);
        page->setInsertIndex(index + i);
        ah->appendArrayItem(std::move(clone), std::uint64_t(index + i));
    }
    return Variant();
}

} // namespace jex::objects::ui
