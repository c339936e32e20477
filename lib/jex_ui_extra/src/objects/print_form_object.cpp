// The print form: its widgets, the paper arithmetic, the page count from
// its regions and the designer's dot grid.

#include <jex_ui_extra/objects/print_form_object.h>

#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/printing_declaration.h"


#include <jexrt/runtime/actor_context.h>
#include <jex_ui/widgets/scalable_layout.h>

#include <jex/types/assert.h>

#include <QPainter>
#include <QPalette>

#include <cmath>

namespace jex::objects::printing {

using namespace constants;

QGridScrollArea::QGridScrollArea(QWidget* parent) : QScrollArea(parent) {}

// The dots continue the grid of the outermost form around the area.
void QGridScrollArea::paintEvent(QPaintEvent* event) {
    QAbstractScrollArea::paintEvent(event);
    if (!mShowGrid || mGridSize.width() <= 0 || mGridSize.height() <= 0)
        return;
    QWidget* anchor = this;
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->inherits("jex::objects::ui::QJEXScrollAreaObject"))
            anchor = w;
    const QPoint area = mapToGlobal(QPoint(0, 0));
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    const int offX = (area.x() - origin.x()) % mGridSize.width();
    const int offY = (area.y() - origin.y()) % mGridSize.height();
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black));
    const QRect geometry = viewport()->geometry();
    for (int x = mGridSize.width() - offX; x < geometry.right(); x += mGridSize.width())
        for (int y = mGridSize.height() - offY; y < geometry.bottom(); y += mGridSize.height())
            painter.drawPoint(x, y);
}

PrintFormObject::PrintFormObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : LayoutContainerObject(context, cls, name), mPageFrame(new QFrame), mScrollArea(new QGridScrollArea) {
    mPageFrame->setPalette(QPalette(QColor(Qt::transparent)));
    mPageFrame->setAttribute(Qt::WA_TranslucentBackground);
    mPageFrame->setAttribute(Qt::WA_NoSystemBackground);
    mScrollArea->setWidget(mPageFrame);
    mScrollArea->setAttribute(Qt::WA_AcceptTouchEvents);
    new QJEXScalableLayout(mPageFrame);
    setWidget(mScrollArea);
    setBgColor(QBrush(QColor(255, 255, 255, 255)));
    LayoutContainerObject::setScroll(ui::constants::SCROLL_NONE);
}

PrintFormObject::~PrintFormObject() = default;

std::unique_ptr<Class> PrintFormObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintFormObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> PrintFormObject& { return *static_cast<PrintFormObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set) {
        cls->registerMemberProperty(symbol_t(string_t(name)), kPrintApi, std::move(get), std::move(set),
                                    TypeInfo::Integer(false), kNode);
    };
    reg(u"pageCount", [of](IJEXObject* o) { return integerValue(of(o).mPageCount); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPageCount(v.toInteger()); });
    reg(u"paperSize", [of](IJEXObject* o) { return integerValue(of(o).mPaperSize); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPaperSize(PrintPaperSize(v.toPrimitive().toInteger())); });
    reg(u"paperWidth", [of](IJEXObject* o) { return integerValue(of(o).mPaperWidth); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPaperWidth(v.toInteger()); });
    reg(u"paperHeight", [of](IJEXObject* o) { return integerValue(of(o).mPaperHeight); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPaperHeight(v.toInteger()); });
    cls->registerMemberProperty(
        sym(u"documentTitle"), kPrintApi, [of](IJEXObject* o) { return textValue(of(o).mDocumentTitle); },
        [of](IJEXObject* o, Variant&& v) { of(o).setDocumentTitle(v.toString()); }, TypeInfo::String(false), kNode);
    reg(u"marginTop", [of](IJEXObject* o) { return integerValue(of(o).mMarginTop); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMarginTop(v.toInteger()); });
    reg(u"marginLeft", [of](IJEXObject* o) { return integerValue(of(o).mMarginLeft); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMarginLeft(v.toInteger()); });
    reg(u"orientation", [of](IJEXObject* o) { return integerValue(of(o).mOrientation); },
        [of](IJEXObject* o, Variant&& v) { of(o).setOrientation(PrintOrientation(v.toPrimitive().toInteger())); });
    cls->registerMemberMethod(
        sym(u"printDocument"), kPrintApi,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncPrintDocument(std::move(args)); }, kNode);
    return cls;
}

// --- paper ---

void PrintFormObject::setPaperSize(PrintPaperSize size) {
    if (size == mPaperSize)
        return;
    mPaperSize = size;
    std::int64_t w = 0;
    std::int64_t h = 0;
    switch (size) {
    case PAPERSIZE_A3:
        w = 2970, h = 4200;
        break;
    case PAPERSIZE_A4:
        w = 2100, h = 2970;
        break;
    case PAPERSIZE_B4:
        w = 2570, h = 3640;
        break;
    default:
        return;
    }
    if (mOrientation == ORIENTATION_LANDSCAPE)
        std::swap(w, h);
    mPaperWidth = w;
    mPaperHeight = h;
}

void PrintFormObject::setOrientation(PrintOrientation orientation) {
    if (orientation == mOrientation)
        return;
    const bool swap = (orientation == ORIENTATION_LANDSCAPE) != (mOrientation == ORIENTATION_LANDSCAPE);
    mOrientation = orientation;
    if (swap)
        std::swap(mPaperWidth, mPaperHeight);
}

void PrintFormObject::setPaperWidth(std::int64_t width) {
    if (width == mPaperWidth)
        return;
    mPaperWidth = width;
    mPaperSize = PAPERSIZE_UNKNOWN;
}

void PrintFormObject::setPaperHeight(std::int64_t height) {
    if (height == mPaperHeight)
        return;
    mPaperHeight = height;
    mPaperSize = PAPERSIZE_UNKNOWN;
}

void PrintFormObject::setDocumentTitle(const string_t& title) { mDocumentTitle = title; }
void PrintFormObject::setDocumentTitle(string_t&& title) { mDocumentTitle = std::move(title); }
void PrintFormObject::setMarginTop(std::int64_t margin) { mMarginTop = margin; }
void PrintFormObject::setMarginLeft(std::int64_t margin) { mMarginLeft = margin; }

// --- pages ---

std::int64_t PrintFormObject::splitCount(std::int64_t (PrintRegionObject::*count)() const) const {
    std::int64_t result = 1;
    enumChildren(
        [&](LocalReference&& child) {
            if (auto* region = dynamic_cast<PrintRegionObject*>(child.get()))
                result = std::max(result, (region->*count)());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return result;
}

std::int64_t PrintFormObject::calculateHorizontalSplitCount() const {
    return splitCount(&PrintRegionObject::calculateHorizontalSplitCount);
}

std::int64_t PrintFormObject::calculateVerticalSplitCount() const {
    return splitCount(&PrintRegionObject::calculateVerticalSplitCount);
}

std::int64_t PrintFormObject::calculatePageCount() const {
    return mPageCount > 0 ? mPageCount : calculateVerticalSplitCount() * calculateHorizontalSplitCount();
}

// --- scales, size and cloning ---

void PrintFormObject::setUnitGeometryScale(const ScaleFactor& scale) {
    if (!(scale.horizontal == mGeometryScale.horizontal) || !(scale.vertical == mGeometryScale.vertical)) {
        mGeometryScale = scale;
        mScaleChanged |= 1;
        regSync();
    }
}

void PrintFormObject::setUnitFontScale(double scale) {
    if (!(scale == mFontScale)) {
        mFontScale = scale;
        mScaleChanged |= 2;
        regSync();
    }
}

void PrintFormObject::onSyncing(bool& heavy) {
    LayoutContainerObject::onSyncing(heavy);
    if (mScaleChanged & 1) {
        invalidateDescendantGeometry();
        mScaleChanged &= ~1;
    }
    if (mScaleChanged & 2) {
        invalidateDescendantFonts();
        mScaleChanged &= ~2;
    }
}

void PrintFormObject::recalcSize(bool now) {
    if (!now) {
        requestSizeRecalc();
        return;
    }
    if (mPageFrame) {
        const QRect children = mPageFrame->childrenRect();
        mPageFrame->resize(children.isNull() ? QSize(0, 0) : QSize(children.right() + 1, children.bottom() + 1));
    }
}

void PrintFormObject::setFrame(const QRect& frame) { LayoutContainerObject::setFrame(frame); }

void PrintFormObject::onCloning(IJEXObject& clone) const {
    LayoutContainerObject::onCloning(clone);
    auto* target = dynamic_cast<PrintFormObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mGeometryScale = mGeometryScale;
    target->mFontScale = mFontScale;
    target->mScaleChanged = 3;
    target->mPageCount = mPageCount;
    target->mPaperSize = mPaperSize;
    target->mPaperWidth = mPaperWidth;
    target->mPaperHeight = mPaperHeight;
    target->mDocumentTitle = mDocumentTitle;
    target->mMarginTop = mMarginTop;
    target->mMarginLeft = mMarginLeft;
    target->mOrientation = mOrientation;
}

} // namespace jex::objects::printing
