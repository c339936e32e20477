// The list view's script methods: a cell's value by item index and column, the header of a
// column, and the two image lists the items' icons index, with the built-in strip of 61 icons
// fetched once per process.

#include <jex_compat/objects/list_view_object.h>

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_sub_item_object.h>

#include "objects/list_view_declaration.h"

#include <jex_ui/objects/image_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/resource_loader.h>

#include <QImage>

#include <algorithm>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

namespace {

// Shared by every list view of the process: written by the first load only. Pixmaps wait for
// the application, so the list is made on first use.
std::vector<QPixmap>& sBuiltinIconList() {
    static std::vector<QPixmap> icons(ListViewObject::cBuiltinIconCount);
    return icons;
}
bool sBuiltinIconLoaded = false;
std::int64_t sBuiltinIconWidth = 16;
std::int64_t sBuiltinIconHeight = 16;

// The last column "GetHeader" makes a header for.
constexpr std::int64_t kMaxColumn = 32767;

[[noreturn]] void invalidArgs(const ListViewObject& view, const char16_t* method) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(view.cls().name(), symbol_t(string_t(method)));
}

} // namespace

Variant ListViewObject::fncGetCell(Args&& args) {
    if (args.size() < 2)
        invalidArgs(*this, u"GetCell");
    const std::int64_t row = args[0].toInteger(), column = args[1].toInteger();
    if (column <= 0) {
        if (const Reference::Local<ListViewItemObject> item = getItem(row))
            return Variant(item->value());
    } else if (const Reference::Local<ListViewSubItemObject> sub = getSubItem(row, column - 1)) {
        return Variant(sub->value());
    }
    ExceptionObject::throwException(context(), string_t(u"PKG"), 31, string_t(), string_t(), string_t(), string_t());
}

Variant ListViewObject::fncSetCell(Args&& args) {
    if (args.size() < 3)
        invalidArgs(*this, u"SetCell");
    const std::int64_t row = args[0].toInteger(), column = args[1].toInteger();
    if (column > 0) {
        if (const Reference::Local<ListViewSubItemObject> sub = getSubItem(row, column - 1))
            sub->setValue(sub->variantToSubtype(args[2]));
    } else if (const Reference::Local<ListViewItemObject> item = getItem(row)) {
        item->setValue(item->variantToSubtype(args[2]), false, true);
    }
    return Variant();
}

Variant ListViewObject::fncGetHeader(Args&& args) {
    if (args.empty())
        invalidArgs(*this, u"GetHeader");
    const std::int64_t n = args[0].toInteger();
    // Every header up to the one asked for is made: a column past any a report can show would
    // make millions of objects, so it is out of range.
    if (n > kMaxColumn)
        ExceptionObject::throwRangeException(context(), name(), sym(u"num"));
    if (n >= std::int64_t(mHeaderRefs.size())) {
        const Class& headerClass = Class::getClassFromSpec(context(), ListViewHeaderObject::spec());
        const std::size_t old = mHeaderRefs.size();
        mHeaderRefs.resize(std::size_t(n) + 1);
        for (std::size_t p = old; p < mHeaderRefs.size(); ++p) {
            const LocalReference made = headerClass.instantiation({}, symbol_t(), symbol_t(), false);
            auto* header = dynamic_cast<ListViewHeaderObject*>(made.get());
            if (!header)
                continue;
            header->setListView(LocalReference(self()));
            mHeaderRefs[p].assign(handleId(), made->handleId());
            appendChild(made, symbol_t(), Handle::Id());
        }
        regSyncHeaderChange();
    }
    const Reference::Local<ListViewHeaderObject> header = getHeader(n);
    return header ? Variant(LocalReference(header)) : Variant(Primitive::Null());
}

std::vector<QPixmap> ListViewObject::getIconList(const Args& args, std::int64_t* outWidth, std::int64_t* outHeight) {
    const char16_t* method = outWidth ? u"SetImage" : u"SetLargeImage";
    if (args.empty() || !args[0].isReference())
        invalidArgs(*this, method);
    IJEXObject* list = args[0].object();
    if (!list || !list->cls().inheritsFrom(lv::className(u"JEX::Compatible::V51::Extension4::ImageList")))
        invalidArgs(*this, method);
    const std::int64_t count = list->property(sym(u"IconCount"), -1).get().toInteger();
    Method::Accessor getImage = list->method(sym(u"GetImage"), -1);
    if (!getImage)
        invalidArgs(*this, method);
    std::vector<QPixmap> icons(std::size_t(std::max<std::int64_t>(count, 0)));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Args index;
        index.emplace_back(Primitive::Integer(std::int64_t(i)));
        const Variant image = getImage.invoke(std::move(index), false);
        if (auto* picture = dynamic_cast<ui::ImageObject*>(image.object()))
            icons[i] = picture->getQPixmap();
    }
    std::int64_t width = 0, height = 0;
    for (const QPixmap& icon : icons) {
        width = std::max<std::int64_t>(width, icon.width());
        height = std::max<std::int64_t>(height, icon.height());
    }
    *outWidth = width ? width : sBuiltinIconWidth;
    *outHeight = height ? height : sBuiltinIconHeight;
    return icons;
}

Variant ListViewObject::fncSetImage(Args&& args) {
    mSmallIcons = getIconList(args, &mSmallIconWidth, &mSmallIconHeight);
    updateGridSize();
    repaint();
    return Variant();
}

Variant ListViewObject::fncSetLargeImage(Args&& args) {
    mLargeIcons = getIconList(args, &mLargeIconWidth, &mLargeIconHeight);
    updateGridSize();
    repaint();
    return Variant();
}

void ListViewObject::copyBuiltinIcons(bool large) {
    (large ? mLargeIcons : mSmallIcons) = sBuiltinIconList();
    (large ? mLargeIconWidth : mSmallIconWidth) = sBuiltinIconWidth;
    (large ? mLargeIconHeight : mSmallIconHeight) = sBuiltinIconHeight;
}

Variant ListViewObject::fncResetImage(Args&&) {
    copyBuiltinIcons(false);
    updateGridSize();
    repaint();
    return Variant();
}

Variant ListViewObject::fncResetLargeImage(Args&&) {
    copyBuiltinIcons(true);
    updateGridSize();
    repaint();
    return Variant();
}

// A strip that cannot be had leaves the null icons of 16 by 16; it is never tried again.
void ListViewObject::loadBuiltinIcon() const {
    if (sBuiltinIconLoaded)
        return;
    sBuiltinIconLoaded = true;
    loader::Request request{QUrl(cBuiltinIconUrl)};
    request.setCacheMode(loader::CacheControl::Cache);
    const loader::Response response = context().resourceLoader().load(std::move(request));
    if (response.statusCode() != 200)
        return;
    const binary_t body = response.body();
    const QImage image = QImage::fromData(*body);
    if (image.isNull())
        return;
    const QPixmap strip = QPixmap::fromImage(image);
    const int cellWidth = strip.width() / cBuiltinIconCount, cellHeight = strip.height();
    sBuiltinIconWidth = cellWidth;
    sBuiltinIconHeight = cellHeight;
    for (int i = 0; i < cBuiltinIconCount; ++i)
        sBuiltinIconList()[std::size_t(i)] = strip.copy(i * cellWidth, 0, cellWidth, cellHeight);
}

} // namespace jex::objects::compatible
