// The pie series: its items, angles, recorded sizes, table loading, legend markers and the
// forwarding of slice clicks and hovers to the chart.

#include <jex_ui_extra/objects/chart_pie_series_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_handles.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_pie_item_object.h>
#include <jex_ui_extra/widgets/qjex_chart_view.h>

#include "objects/chart_bindings.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <QPen>
#include <QPointer>
#include <QtCharts/QPieLegendMarker>

#include <algorithm>

namespace jex::objects::charts {

using QtCharts::QPieSeries;
using QtCharts::QPieSlice;

namespace {

ChartPieSeriesObject& pieSeriesOf(IJEXObject* o) { return *static_cast<ChartPieSeriesObject*>(o); }

QPieSeries* livePieSeries(IJEXObject* o) {
    pieSeriesOf(o).checkSeries();
    return pieSeriesOf(o).pieSeries();
}

QJEXPieSlice* sliceArgument(const Variant& value) {
    const auto* item = dynamic_cast<const ChartPieItemObject*>(value.object());
    return item ? item->slice() : nullptr;
}

bool isItem(const Variant& value) { return dynamic_cast<const ChartPieItemObject*>(value.object()) != nullptr; }

// Slice events of a series the chart shows, with the chart's view deciding about clicks.
void connectSliceSignals(QPieSeries* series) {
    const QPointer<QPieSeries> guarded(series);
    const auto arguments = [guarded](QPieSlice* slice) {
        return [guarded, slice = QPointer<QPieSlice>(slice)](ActorContext& context) {
            IJEXObject::EventArguments args;
            args.emplace(sym(u"series"), Variant(ChartPieSeriesObject::make(context, guarded.data())));
            args.emplace(sym(u"item"), Variant(ChartPieItemObject::make(context, qobject_cast<QJEXPieSlice*>(slice.data()))));
            return args;
        };
    };
    QObject::connect(series, &QPieSeries::clicked, series, [guarded, arguments](QPieSlice* slice) {
        if (!guarded || !guarded->chart())
            return;
        // Only a left click counts; a right click's release comes first.
        const Reference::Local<ChartObject> chart = ChartObject::fromChart(guarded->chart());
        if (!chart || !chart->chartView() || !chart->chartView()->lastReleaseWasLeft())
            return;
        ChartSeriesObject::postItemClicked(guarded.data(), arguments(slice));
    });
    QObject::connect(series, &QPieSeries::hovered, series, [guarded, arguments](QPieSlice* slice, bool state) {
        ChartSeriesObject::sendItemHovered(guarded.data(), state, arguments(slice));
    });
}

} // namespace

ChartPieSeriesObject::ChartPieSeriesObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                           QtCharts::QAbstractSeries* series)
    : ChartSeriesObject(context, cls, name, series) {}

std::unique_ptr<Class> ChartPieSeriesObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    const bind::Find<QPieSeries> pie = [](IJEXObject* o) { return pieSeriesOf(o).pieSeries(); };
    bind::number(*cls, u"startAngle", pie, [](QPieSeries* s) { return s->pieStartAngle(); },
                 [](QPieSeries* s, double v) { s->setPieStartAngle(v); });
    bind::number(*cls, u"endAngle", pie, [](QPieSeries* s) { return s->pieEndAngle(); },
                 [](QPieSeries* s, double v) { s->setPieEndAngle(v); });
    bind::number(*cls, u"hPosition", pie, [](QPieSeries* s) { return s->horizontalPosition(); },
                 [](QPieSeries* s, double v) { s->setHorizontalPosition(v); });
    bind::number(*cls, u"vPosition", pie, [](QPieSeries* s) { return s->verticalPosition(); },
                 [](QPieSeries* s, double v) { s->setVerticalPosition(v); });
    // The sizes read back as recorded, not as drawn.
    const auto size = [&](const char16_t* name, const char* property) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [property](IJEXObject* o) {
                QPieSeries* s = pieSeriesOf(o).pieSeries();
                return Variant(Primitive::Number(s ? s->property(property).toDouble() : 0.0));
            },
            [property](IJEXObject* o, Variant&& v) {
                livePieSeries(o)->setProperty(property, v.toNumber());
                pieSeriesOf(o).applySizes();
            },
            TypeInfo::Number(false), kNode);
    };
    size(u"pieSize", "pie_size");
    size(u"holeSize", "hole_size");
    bind::methods<ChartPieSeriesObject>(*cls, pie,
                                        {{u"addItem", &ChartPieSeriesObject::fncAddItem},
                                         {u"getItem", &ChartPieSeriesObject::fncGetItem},
                                         {u"getItems", &ChartPieSeriesObject::fncGetItems},
                                         {u"insertItem", &ChartPieSeriesObject::fncInsertItem},
                                         {u"removeItem", &ChartPieSeriesObject::fncRemoveItem},
                                         {u"truncate", &ChartPieSeriesObject::fncTruncate},
                                         {u"setLabelsVisible", &ChartPieSeriesObject::fncSetLabelsVisible},
                                         {u"setLabelsPosition", &ChartPieSeriesObject::fncSetLabelsPosition}});
    return cls;
}

Reference::Local<ChartSeriesObject> ChartPieSeriesObject::create(ActorContext& context) {
    auto* series = new QPieSeries;
    series->setProperty("pie_size", series->pieSize());
    series->setProperty("hole_size", series->holeSize());
    connectSliceSignals(series);
    return make(context, series);
}

Reference::Local<ChartSeriesObject> ChartPieSeriesObject::make(ActorContext& context, QtCharts::QAbstractSeries* series) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartSeriesObject>(Reference::Local<ChartPieSeriesObject>::make(context, cls, symbol_t(), series));
}

void ChartPieSeriesObject::applySizes() {
    QPieSeries* s = pieSeries();
    const double pie = s->property("pie_size").toDouble();
    const double hole = s->property("hole_size").toDouble();
    if (pie != 0 || hole != 0) {
        s->setHoleSize(hole);
        s->setPieSize(std::max(pie, hole));
    } else {
        s->setPieSize(mMinimumPieSize);
    }
}

void ChartPieSeriesObject::append(QJEXPieSlice* slice) {
    slice->setProperty("series_jex_handle_id", handleVariant(handleId()));
    if (!pieSeries()->append(slice) && !slice->parent())
        delete slice;
}

Variant ChartPieSeriesObject::fncAddItem(std::vector<Variant>&& args) {
    if (args.size() == 1) {
        if (!isItem(args[0]))
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        // A slice that is gone is left alone; Qt refuses one of another series.
        if (QJEXPieSlice* slice = sliceArgument(args[0]); slice && !slice->series()) {
            slice->setProperty("series_jex_handle_id", handleVariant(handleId()));
            pieSeries()->append(slice);
        }
        return Variant();
    }
    append(new QJEXPieSlice(args[0].toQString(), args[1].toNumber()));
    return Variant();
}

Variant ChartPieSeriesObject::fncGetItem(std::vector<Variant>&& args) {
    const Primitive key = args[0].toPrimitive();
    const QList<QPieSlice*> slices = pieSeries()->slices();
    QPieSlice* found = nullptr;
    if (key.isInteger()) {
        const std::int64_t index = key.getInteger();
        if (index < 0 || index >= slices.size())
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        found = slices[int(index)];
    } else if (key.isString()) {
        const QString label = key.toQString();
        const auto match = std::find_if(slices.begin(), slices.end(), [&](QPieSlice* s) { return s->label() == label; });
        found = match == slices.end() ? nullptr : *match;
    }
    return Variant(ChartPieItemObject::make(context(), qobject_cast<QJEXPieSlice*>(found)));
}

Variant ChartPieSeriesObject::fncGetItems(std::vector<Variant>&&) {
    std::vector<Variant> items;
    for (QPieSlice* slice : pieSeries()->slices())
        items.emplace_back(ChartPieItemObject::make(context(), qobject_cast<QJEXPieSlice*>(slice)));
    return makeScriptArray(context(), std::move(items));
}

Variant ChartPieSeriesObject::fncInsertItem(std::vector<Variant>&& args) {
    const std::int64_t index = args[0].toInteger();
    if (index < 0 || index > pieSeries()->count())
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    QJEXPieSlice* slice = sliceArgument(args[1]);
    if (!slice || slice->series())
        return Variant(Primitive::Boolean(false));
    slice->setProperty("series_jex_handle_id", handleVariant(handleId()));
    return Variant(Primitive::Boolean(pieSeries()->insert(int(index), slice)));
}

Variant ChartPieSeriesObject::fncRemoveItem(std::vector<Variant>&& args) {
    QJEXPieSlice* slice = sliceArgument(args[0]);
    return Variant(Primitive::Boolean(slice && pieSeries()->remove(slice)));
}

Variant ChartPieSeriesObject::fncTruncate(std::vector<Variant>&&) {
    pieSeries()->clear();
    return Variant(Primitive::Boolean(true));
}

Variant ChartPieSeriesObject::fncSetLabelsVisible(std::vector<Variant>&& args) {
    pieSeries()->setLabelsVisible(args.empty() || args[0].toBoolean());
    return Variant();
}

Variant ChartPieSeriesObject::fncSetLabelsPosition(std::vector<Variant>&& args) {
    pieSeries()->setLabelsPosition(QPieSlice::LabelPosition(args[0].toInteger()));
    return Variant();
}

void ChartPieSeriesObject::loadTable(IJEXTableObject& table) {
    checkSeries();
    for (const QStringList& row : readTable(table, true))
        append(new QJEXPieSlice(row[0], row[1].toDouble()));
}

void ChartPieSeriesObject::styleLegendMarker(QtCharts::QLegendMarker& marker) {
    auto* pie = qobject_cast<QtCharts::QPieLegendMarker*>(&marker);
    if (!pie || !pie->slice())
        return;
    QPen pen = marker.pen();
    pen.setColor(pie->slice()->borderColor());
    pen.setWidth(1);
    keepMarkerPen(marker, pen);
}

} // namespace jex::objects::charts
