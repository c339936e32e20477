// The chart legend: the alignment code kept on the legend, detaching to a
// floating rectangle, and the copy of a legend's settings into a cloned chart's.

#include <jex_ui_extra/objects/chart_legend_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_handles.h>
#include <jex_ui_extra/objects/chart_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "objects/chart_bindings.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

namespace jex::objects::charts {

using QtCharts::QLegend;

namespace {

QLegend* legendOf(IJEXObject* o) { return static_cast<ChartLegendObject*>(o)->legend(); }

QLegend* liveLegend(IJEXObject* o) { return bind::live<QLegend>(&legendOf, o); }

std::int64_t alignmentCode(const QLegend* legend) {
    if (!legend)
        return constants::AXISALIGN_TOP;
    const QVariant code = legend->property("jex_legend_align");
    if (!code.isValid())
        return constants::AXISALIGN_TOP;
    if (code.userType() == QMetaType::LongLong)
        return code.toLongLong();
    QVariant converted = code;
    return converted.convert(QMetaType::LongLong) ? converted.toLongLong() : 0;
}

} // namespace

ChartLegendObject::ChartLegendObject(ActorContext& context, const Class& cls, const symbol_t& name, QLegend* legend)
    : core::Object(context, cls, name), mLegend(legend) {
    if (legend)
        legend->setProperty("jex_handle_id", handleVariant(handleId()));
}

ChartLegendObject::~ChartLegendObject() = default;

std::unique_ptr<Class> ChartLegendObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        sym(u"alignment"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(alignmentCode(legendOf(o)))); },
        [](IJEXObject* o, Variant&& v) {
            const std::int64_t code = v.toPrimitive().toInteger();
            QLegend* legend = liveLegend(o);
            legend->setProperty("jex_legend_align", QVariant(qlonglong(code)));
            if (!legend->isAttachedToChart())
                legend->attachToChart();
            legend->setAlignment(code == constants::AXISALIGN_LEFT     ? Qt::AlignLeft
                                 : code == constants::AXISALIGN_RIGHT  ? Qt::AlignRight
                                 : code == constants::AXISALIGN_BOTTOM ? Qt::AlignBottom
                                                                       : Qt::AlignTop);
            static_cast<ChartLegendObject*>(o)->notifyChart();
        },
        TypeInfo::Integer(false), kNode);
    const bind::Find<QLegend> legend = &legendOf;
    bind::brush(*cls, u"bgColor", legend, [](QLegend* l) { return l->brush(); },
                [](QLegend* l, const QBrush& v) { l->setBrush(v); });
    bind::flag(*cls, u"bgVisible", legend, [](QLegend* l) { return l->isBackgroundVisible(); },
               [](QLegend* l, bool v) { l->setBackgroundVisible(v); });
    bind::color(*cls, u"borderColor", legend, [](QLegend* l) { return l->borderColor(); },
                [](QLegend* l, const QColor& v) { l->setBorderColor(v); });
    bind::font(*cls, u"font", legend, [](QLegend* l) { return l->font(); }, [](QLegend* l, const QFont& v) { l->setFont(v); });
    cls->registerMemberMethod(
        sym(u"detach"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ChartLegendObject*>(o)->fncDetach(std::move(args));
        },
        kNode);
    return cls;
}

Reference::Local<ChartLegendObject> ChartLegendObject::wrap(ActorContext& context, QLegend* legend) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartLegendObject>::make(context, cls, symbol_t(), legend);
}

void ChartLegendObject::checkLegend() const {
    if (!mLegend)
        throw exceptions::Chart::General_InvalidAccessor();
}

Variant ChartLegendObject::fncDetach(std::vector<Variant>&& args) {
    checkLegend();
    const double x = args[0].toNumber(), y = args[1].toNumber(), width = args[2].toNumber(), height = args[3].toNumber();
    if (width < 0 || height < 0)
        throw exceptions::Core::General_InvalidValue();
    if (mLegend->isAttachedToChart())
        mLegend->detachFromChart();
    // A wide rectangle lays the markers out in a row, a tall one in a column.
    mLegend->setAlignment(width >= height ? Qt::AlignTop : Qt::AlignLeft);
    mLegend->setGeometry(x, y, width, height);
    mFloatingGeometry = QRectF(x, y, width, height);
    notifyChart();
    return Variant();
}

void ChartLegendObject::restoreGeometry() {
    if (mLegend && mFloatingGeometry.isValid())
        mLegend->setGeometry(mFloatingGeometry);
}

void ChartLegendObject::notifyChart() {
    if (!mLegend)
        return;
    const Reference::Local<ChartObject> chart = resolveHandle<ChartObject>(mLegend.data(), "chart_handle_id");
    JEX_ASSERT(chart);
    chart->requestRepaint();
}

void ChartLegendObject::copyLegend(QLegend* from, QLegend* to) {
    JEX_ASSERT(from != nullptr);
    JEX_ASSERT(to != nullptr);
    to->setBrush(from->brush());
    to->setBackgroundVisible(from->isBackgroundVisible());
    to->setBorderColor(from->borderColor());
    to->setFont(from->font());
    if (from->isAttachedToChart()) {
        to->attachToChart();
        to->setAlignment(from->alignment());
    } else {
        to->detachFromChart();
        to->setGeometry(from->geometry());
    }
    to->update(QRectF());
}

} // namespace jex::objects::charts
