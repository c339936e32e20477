// The bar series: the abstract class's items, properties, table loading and legend markers,
// the three kinds' factories, and the forwarding of bar clicks and hovers to the chart.

#include <jex_ui_extra/objects/chart_bar_series_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_bar_item_object.h>

#include "objects/chart_bindings.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QPen>
#include <QPointer>
#include <QtCharts/QBarLegendMarker>

namespace jex::objects::charts {

using QtCharts::QAbstractBarSeries;
using QtCharts::QBarSet;

namespace {

ChartBarSeriesObject& barSeriesOf(IJEXObject* o) { return *static_cast<ChartBarSeriesObject*>(o); }

QAbstractBarSeries* liveBarSeries(IJEXObject* o) {
    barSeriesOf(o).checkSeries();
    return barSeriesOf(o).barSeries();
}

const ChartBarItemObject* itemArgument(const Variant& value) {
    return dynamic_cast<const ChartBarItemObject*>(value.object());
}

} // namespace

std::unique_ptr<Class> ChartBarSeriesObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        sym(u"barWidth"), 1,
        [](IJEXObject* o) {
            QAbstractBarSeries* s = barSeriesOf(o).barSeries();
            return Variant(Primitive::Number(s ? s->barWidth() : 0.0));
        },
        [](IJEXObject* o, Variant&& v) {
            const double width = v.toNumber();
            liveBarSeries(o)->setBarWidth(width);
        },
        TypeInfo::Number(false), kNode);
    cls->registerMemberProperty(
        sym(u"labelsVisible"), 1,
        [](IJEXObject* o) {
            QAbstractBarSeries* s = barSeriesOf(o).barSeries();
            return Variant(Primitive::Boolean(s && s->isLabelsVisible()));
        },
        [](IJEXObject* o, Variant&& v) {
            const bool visible = v.toBoolean();
            liveBarSeries(o)->setLabelsVisible(visible);
        },
        TypeInfo::Boolean(false), kNode);
    cls->registerMemberProperty(
        sym(u"labelsPosition"), 1,
        [](IJEXObject* o) {
            QAbstractBarSeries* s = barSeriesOf(o).barSeries();
            return Variant(Primitive::Integer(s ? std::int64_t(s->labelsPosition()) : 0));
        },
        [](IJEXObject* o, Variant&& v) {
            const std::int64_t position = v.toPrimitive().toInteger();
            liveBarSeries(o)->setLabelsPosition(QAbstractBarSeries::LabelsPosition(position));
        },
        TypeInfo::Integer(false), kNode);
    bind::methods<ChartBarSeriesObject>(*cls, bind::Find<QAbstractBarSeries>([](IJEXObject* o) { return barSeriesOf(o).barSeries(); }),
                                        {{u"addItem", &ChartBarSeriesObject::fncAddItem},
                                         {u"getItem", &ChartBarSeriesObject::fncGetItem},
                                         {u"getItems", &ChartBarSeriesObject::fncGetItems},
                                         {u"truncate", &ChartBarSeriesObject::fncTruncate},
                                         {u"removeItem", &ChartBarSeriesObject::fncRemoveItem}});
    return cls;
}

void ChartBarSeriesObject::append(QBarSet* set) {
    if (auto* own = qobject_cast<QJEXBarSet*>(set))
        own->setSeries(barSeries());
    barSeries()->append(set);
}

Variant ChartBarSeriesObject::fncAddItem(std::vector<Variant>&& args) {
    if (const ChartBarItemObject* item = itemArgument(args[0])) {
        // A set already in this series (or deleted) is left alone.
        if (QBarSet* set = item->barSet(); set && !barSeries()->barSets().contains(set) && !set->parent())
            append(set);
    } else if (args[0].isReference() && IJEXObject::isIterableObject(args[0].getReference())) {
        const QList<qreal> values = barValuesOf(args[0]);
        const QString label = args.size() == 2 ? args[1].toQString()
                                               : QStringLiteral("Data") + QString::number(barSeries()->count());
        auto* set = new QJEXBarSet(label);
        set->append(values);
        append(set);
    }
    onItemsChanged();
    return Variant();
}

Variant ChartBarSeriesObject::fncGetItem(std::vector<Variant>&& args) {
    const Primitive key = args[0].toPrimitive();
    const QList<QBarSet*> sets = barSeries()->barSets();
    QBarSet* found = nullptr;
    if (key.isInteger()) {
        const std::int64_t index = key.getInteger();
        if (index >= 0 && index < sets.size())
            found = sets[int(index)];
    } else if (key.isString()) {
        const QString label = key.toQString();
        for (QBarSet* set : sets) {
            if (set->label() == label) {
                found = set;
                break;
            }
        }
    }
    return Variant(ChartBarItemObject::wrap(context(), found));
}

Variant ChartBarSeriesObject::fncGetItems(std::vector<Variant>&&) {
    std::vector<Variant> items;
    for (QBarSet* set : barSeries()->barSets())
        items.emplace_back(ChartBarItemObject::wrap(context(), set));
    return makeScriptArray(context(), std::move(items));
}

Variant ChartBarSeriesObject::fncTruncate(std::vector<Variant>&&) {
    barSeries()->clear();
    onItemsChanged();
    return Variant(Primitive::Boolean(true));
}

Variant ChartBarSeriesObject::fncRemoveItem(std::vector<Variant>&& args) {
    const ChartBarItemObject* item = itemArgument(args[0]);
    const bool removed = item && item->barSet() && barSeries()->remove(item->barSet());
    onItemsChanged();
    return Variant(Primitive::Boolean(removed));
}

void ChartBarSeriesObject::loadTable(IJEXTableObject& table) {
    checkSeries();
    for (const QStringList& row : readTable(table, true)) {
        auto* set = new QJEXBarSet(row.front());
        for (int c = 1; c < row.size(); ++c)
            set->append(barValue(row[c].toDouble()));
        append(set);
    }
    onItemsChanged();
}

void ChartBarSeriesObject::styleLegendMarker(QtCharts::QLegendMarker& marker) {
    auto* bar = qobject_cast<QtCharts::QBarLegendMarker*>(&marker);
    if (!bar || !bar->barset())
        return;
    QPen pen(QColor(bar->barset()->property("border_color").toString()));
    pen.setWidth(1);
    keepMarkerPen(marker, pen);
}

Reference::Local<ChartSeriesObject> ChartBarSeriesObject::wrapAny(ActorContext& context, QtCharts::QAbstractSeries* series) {
    switch (series->type()) {
    case QtCharts::QAbstractSeries::SeriesTypeStackedBar:
        return ChartStackedBarSeriesObject::wrap(context, series);
    case QtCharts::QAbstractSeries::SeriesTypePercentBar:
        return ChartPercentBarSeriesObject::wrap(context, series);
    default:
        return ChartStandardBarSeriesObject::wrap(context, series);
    }
}

void ChartBarSeriesObject::connectItemSignals(QAbstractBarSeries* series) {
    const QPointer<QAbstractBarSeries> guarded(series);
    const auto arguments = [guarded](int index, QBarSet* set) {
        return [guarded, index, set = QPointer<QBarSet>(set)](ActorContext& context) {
            IJEXObject::EventArguments args;
            args.emplace(sym(u"index"), Variant(Primitive::Integer(index)));
            args.emplace(sym(u"series"), Variant(wrapAny(context, guarded.data())));
            args.emplace(sym(u"item"), Variant(ChartBarItemObject::wrap(context, set.data())));
            return args;
        };
    };
    QObject::connect(series, &QAbstractBarSeries::clicked, series, [guarded, arguments](int index, QBarSet* set) {
        postItemClicked(guarded.data(), arguments(index, set));
    });
    QObject::connect(series, &QAbstractBarSeries::hovered, series,
                     [guarded, arguments](bool state, int index, QBarSet* set) {
                         sendItemHovered(guarded.data(), state, arguments(index, set));
                     });
}

// --- the kinds ---

template <typename Kind, typename QtSeries>
std::unique_ptr<Class> ChartBarSeriesKind<Kind, QtSeries>::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

template <typename Kind, typename QtSeries>
Reference::Local<ChartSeriesObject> ChartBarSeriesKind<Kind, QtSeries>::wrap(ActorContext& context,
                                                                           QtCharts::QAbstractSeries* series) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartSeriesObject>(Reference::Local<Kind>::make(context, cls, symbol_t(), series));
}

template <typename Kind, typename QtSeries>
Reference::Local<ChartSeriesObject> ChartBarSeriesKind<Kind, QtSeries>::create(ActorContext& context) {
    auto* series = new QtSeries;
    connectItemSignals(series);
    return wrap(context, series);
}

template class ChartBarSeriesKind<ChartStandardBarSeriesObject, QtCharts::QBarSeries>;
template class ChartBarSeriesKind<ChartStackedBarSeriesObject, QtCharts::QStackedBarSeries>;
template class ChartBarSeriesKind<ChartPercentBarSeriesObject, QtCharts::QPercentBarSeries>;

} // namespace jex::objects::charts
