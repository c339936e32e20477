// The XY series: the abstract class's points, line colour and width, labels, table loading
// and legend markers, the line, scatter and spline classes and their factories, and the
// forwarding of point clicks and hovers to the chart.

#include <jex_ui_extra/objects/chart_xy_series_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>

#include <jex_ui_extra/objects/chart_object.h>

#include "objects/chart_bindings.h"
#include "objects/chart_point_blocks.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/direct_member.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QPen>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace jex::objects::charts {

using QtCharts::QXYSeries;

// Qt Charts recomputes the whole drawn line for every point appended to, inserted into or
// removed from a shown series, which makes filling a series point by point quadratic. So the
// points a script appends wait here, packed, until something reads the series; a line's or a
// scatter's other changes go into the series quietly; and the chart hears of all of them in
// one replace at its next sync pass. A child of the series, so that every script object of the
// series shares it; each finds it once, so that an append looks nothing up by name.
class ChartPointChanges : public QObject {
public:
    static QString name() { return QStringLiteral("jex_point_changes"); }
    explicit ChartPointChanges(QXYSeries* series) : QObject(series) { setObjectName(name()); }
    ChartPointBlocks appended;
    // The series' points changed since the chart last heard of them.
    bool unannounced = false;
    // A spline's points as the script gave them. Its series holds the finite ones alone: the
    // curve through every point is solved at once, and one point that is no finite number
    // leaves it without a single segment.
    QVector<QPointF> readings;
};

namespace {

ChartPointChanges* findPointChanges(const QXYSeries* series) {
    return static_cast<ChartPointChanges*>(series->findChild<QObject*>(ChartPointChanges::name(), Qt::FindDirectChildrenOnly));
}

// The first change since the chart last heard of the series' points asks for its sync pass.
void expectChange(ChartXYSeriesObject& object, const ChartPointChanges& changes) {
    if (changes.appended.empty() && !changes.unannounced)
        object.requestChartUpdate();
}

bool isSpline(const QXYSeries* series) { return series->type() == QtCharts::QAbstractSeries::SeriesTypeSpline; }

// A spline keeps control points that only the series' signals bring up to date, and redraws
// from them whenever its axes change: its changes are never quiet.
bool changesQuietly(const QXYSeries* series) { return !isSpline(series); }

bool isFinite(const QPointF& point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The series' points as the script gave them, without those still waiting to be appended.
QVector<QPointF> storedPoints(const QXYSeries* series, const ChartPointChanges* changes) {
    return changes && isSpline(series) ? changes->readings : series->pointsVector();
}

// Makes `points` the series' own: quietly, to be announced at the next sync pass, or, for a
// spline, at once and without the points that are no finite numbers.
void store(QXYSeries* series, ChartPointChanges* changes, QVector<QPointF>&& points) {
    if (!changesQuietly(series)) {
        QVector<QPointF> finite;
        finite.reserve(points.size());
        std::copy_if(points.constBegin(), points.constEnd(), std::back_inserter(finite), isFinite);
        changes->readings = std::move(points);
        series->replace(std::move(finite));
        return;
    }
    const QSignalBlocker blocker(series);
    series->replace(std::move(points));
    changes->unannounced = true;
}

// Moves the appended points into the series, after its own.
void settle(QXYSeries* series, ChartPointChanges* changes) {
    if (changes && !changes->appended.empty())
        store(series, changes, changes->appended.takeAfter(storedPoints(series, changes)));
}

ChartXYSeriesObject& xySeriesOf(IJEXObject* o) { return *static_cast<ChartXYSeriesObject*>(o); }

QXYSeries* liveXYSeries(IJEXObject* o) {
    xySeriesOf(o).checkSeries();
    return xySeriesOf(o).xySeries();
}

template <typename T>
Reference::Local<ChartSeriesObject> wrapAs(ActorContext& context, QtCharts::QAbstractSeries* series) {
    const Class& cls = Class::getClassFromSpec(context, T::spec());
    return Reference::Local<ChartSeriesObject>(Reference::Local<T>::make(context, cls, symbol_t(), series));
}

} // namespace

std::unique_ptr<Class> ChartXYSeriesObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    reg(u"color",
        [](IJEXObject* o) {
            QXYSeries* s = xySeriesOf(o).xySeries();
            const QString name = s ? s->property("line_color").toString() : QString();
            return Variant(ui::ColorObject::fromQColor(o->context(), name.isEmpty() ? QColor() : QColor(name)));
        },
        [](IJEXObject* o, Variant&& v) {
            xySeriesOf(o).checkSeries();
            xySeriesOf(o).setLineColor(ui::ColorObject::convertToQColor(v));
        },
        TypeInfo::Unspecified());
    reg(u"width",
        [](IJEXObject* o) {
            QXYSeries* s = xySeriesOf(o).xySeries();
            return Variant(Primitive::Number(s ? s->property("line_width").toDouble() : 0.0));
        },
        [](IJEXObject* o, Variant&& v) {
            xySeriesOf(o).checkSeries();
            xySeriesOf(o).setLineWidth(v.toNumber());
        },
        TypeInfo::Number(false));
    const bind::Find<QXYSeries> xy = [](IJEXObject* o) { return xySeriesOf(o).xySeries(); };
    bind::flag(*cls, u"markerVisible", xy, [](QXYSeries* s) { return s->pointsVisible(); },
               [](QXYSeries* s, bool v) { s->setPointsVisible(v); });
    // The labels' changes restyle the legend too.
    const auto updated = [](QXYSeries* s) { ChartXYSeriesObject::announceChange(s); };
    bind::flag(*cls, u"labelsVisible", xy, [](QXYSeries* s) { return s->pointLabelsVisible(); },
               [updated](QXYSeries* s, bool v) {
                   s->setPointLabelsVisible(v);
                   updated(s);
               });
    bind::color(*cls, u"labelsColor", xy, [](QXYSeries* s) { return s->pointLabelsColor(); },
                [updated](QXYSeries* s, const QColor& v) {
                    s->setPointLabelsColor(v);
                    updated(s);
                });
    bind::font(*cls, u"labelsFont", xy, [](QXYSeries* s) { return s->pointLabelsFont(); },
               [updated](QXYSeries* s, const QFont& v) {
                   s->setPointLabelsFont(v);
                   updated(s);
               });
    reg(u"title",
        [](IJEXObject* o) {
            QXYSeries* s = xySeriesOf(o).xySeries();
            return Variant(Primitive::String(s ? string_t(s->name()) : kEmptyText));
        },
        [](IJEXObject* o, Variant&& v) { liveXYSeries(o)->setName(v.toQString()); }, TypeInfo::String(false));
    // A script calls addItem once a point: it reads its arguments where the caller keeps them.
    cls->registerMemberMethod(sym(u"addItem"), 1, &directMember<ChartXYSeriesObject, &ChartXYSeriesObject::fncAddItem>,
                              kNode);
    bind::methods<ChartXYSeriesObject>(*cls, xy,
                                       {{u"insertItem", &ChartXYSeriesObject::fncInsertItem},
                                        {u"truncate", &ChartXYSeriesObject::fncTruncate},
                                        {u"removeItem", &ChartXYSeriesObject::fncRemoveItem},
                                        {u"getItems", &ChartXYSeriesObject::fncGetItems}});
    return cls;
}

void ChartXYSeriesObject::setLineColor(const QColor& color) {
    QXYSeries* s = xySeries();
    s->setProperty("line_color", color.name());
    // A hidden line (width 0) only records its colour.
    if (s->property("line_width").toDouble() > 0)
        s->setColor(color);
    requestChartUpdate();
}

void ChartXYSeriesObject::setLineWidth(double width) {
    QXYSeries* s = xySeries();
    QPen pen;
    if (s->pen().color() != QColor(0, 0, 0, 0))
        pen = s->pen();
    else
        pen.setColor(QColor(s->property("line_color").toString()));
    s->setProperty("line_width", width);
    s->setProperty("line_color", pen.color().name());
    if (width > 0)
        pen.setWidthF(width);
    else
        pen.setColor(QColor(0, 0, 0, 0));
    s->setPen(pen);
    requestChartUpdate();
}

ChartPointChanges* ChartXYSeriesObject::pointChanges() {
    if (!mPointChanges) {
        QXYSeries* s = xySeries();
        ChartPointChanges* found = findPointChanges(s);
        mPointChanges = found ? found : new ChartPointChanges(s);
    }
    return mPointChanges.data();
}

QVector<QPointF> ChartXYSeriesObject::settledPoints() {
    settle(xySeries(), pointChanges());
    return storedPoints(xySeries(), pointChanges());
}

void ChartXYSeriesObject::replacePoints(QVector<QPointF>&& points) {
    ChartPointChanges* changes = pointChanges();
    if (changesQuietly(xySeries()))
        expectChange(*this, *changes);
    store(xySeries(), changes, std::move(points));
}

Variant ChartXYSeriesObject::fncAddItem(vm::CallArguments args) {
    // The record dies with its series: while this object holds it, the series is alive.
    ChartPointChanges* changes = mPointChanges.data();
    if (!changes) {
        checkSeries();
        changes = pointChanges();
    }
    const double x = args[0].toNumber();
    const double y = args[1].toNumber();
    expectChange(*this, *changes);
    changes->appended.append(x, y);
    return Variant();
}

void ChartXYSeriesObject::announceChange(QXYSeries* series) {
    if (const Reference::Local<ChartObject> chart = ChartObject::fromChart(series->chart()))
        chart->requestRepaint();
}

void ChartXYSeriesObject::announcePoints(QtCharts::QAbstractSeries* series) {
    auto* xy = qobject_cast<QXYSeries*>(series);
    ChartPointChanges* changes = xy ? findPointChanges(xy) : nullptr;
    if (!changes || (changes->appended.empty() && !changes->unannounced))
        return;
    // The appended points go in with the replace that tells the chart of every change; a
    // spline's changes are told as they come.
    if (!changesQuietly(xy)) {
        settle(xy, changes);
        return;
    }
    changes->unannounced = false;
    xy->replace(changes->appended.empty() ? xy->pointsVector() : changes->appended.takeAfter(xy->pointsVector()));
}

QVector<QPointF> ChartXYSeriesObject::pointsOf(QXYSeries* series) {
    ChartPointChanges* changes = findPointChanges(series);
    settle(series, changes);
    return storedPoints(series, changes);
}

Variant ChartXYSeriesObject::fncInsertItem(std::vector<Variant>&& args) {
    QVector<QPointF> points = settledPoints();
    const std::int64_t index = args[0].toInteger();
    if (index < 0 || index > points.size())
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    points.insert(int(index), QPointF(args[1].toNumber(), args[2].toNumber()));
    replacePoints(std::move(points));
    return Variant();
}

Variant ChartXYSeriesObject::fncTruncate(std::vector<Variant>&&) {
    pointChanges()->appended.clear();
    replacePoints({});
    return Variant(Primitive::Boolean(true));
}

Variant ChartXYSeriesObject::fncRemoveItem(std::vector<Variant>&& args) {
    QVector<QPointF> points = settledPoints();
    if (args.size() == 1) {
        const std::int64_t index = args[0].toInteger();
        if (index < 0 || index >= points.size())
            throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
        points.remove(int(index));
    } else {
        const int at = points.indexOf(QPointF(args[0].toNumber(), args[1].toNumber()));
        if (at < 0)
            return Variant(Primitive::Boolean(false));
        points.remove(at);
    }
    replacePoints(std::move(points));
    return Variant(Primitive::Boolean(true));
}

Variant ChartXYSeriesObject::fncGetItems(std::vector<Variant>&&) {
    const QVector<QPointF> points = settledPoints();
    const Reference::Local<IJEXArrayHolder> xs = context().makeNumberArrayObject(std::uint64_t(points.size()));
    const Reference::Local<IJEXArrayHolder> ys = context().makeNumberArrayObject(std::uint64_t(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        xs->getArrayItemAt(std::uint64_t(i))->property(sym(u"value"), -1).set(Variant(Primitive::Number(points[i].x())), false);
        ys->getArrayItemAt(std::uint64_t(i))->property(sym(u"value"), -1).set(Variant(Primitive::Number(points[i].y())), false);
    }
    const Reference::Local<IJEXObject> record = context().makeRecordObject();
    record->appendChild(Reference::Local<IJEXObject>(xs), sym(u"X"), Handle::Id());
    record->appendChild(Reference::Local<IJEXObject>(ys), sym(u"Y"), Handle::Id());
    return Variant(record);
}

void ChartXYSeriesObject::loadTable(IJEXTableObject& table) {
    checkSeries();
    const std::vector<QStringList> rows = readTable(table, false);
    ChartPointChanges* changes = pointChanges();
    expectChange(*this, *changes);
    for (const QStringList& row : rows)
        changes->appended.append(row[0].toDouble(), row[1].toDouble());
}

void ChartXYSeriesObject::styleLegendMarker(QtCharts::QLegendMarker& marker) {
    QPen pen = marker.pen();
    const QString color = marker.series()->property("line_color").toString();
    if (pen != QPen(Qt::NoPen) && !color.isEmpty())
        keepMarkerBrush(marker, QBrush(QColor(color), Qt::SolidPattern));
    pen.setColor(QColor(0, 0, 0, 255));
    pen.setWidth(1);
    keepMarkerPen(marker, pen);
}

Reference::Local<ChartSeriesObject> ChartXYSeriesObject::wrapAny(ActorContext& context, QtCharts::QAbstractSeries* series) {
    switch (series->type()) {
    case QtCharts::QAbstractSeries::SeriesTypeLine:
        return ChartLineSeriesObject::wrap(context, series);
    case QtCharts::QAbstractSeries::SeriesTypeScatter:
        return ChartScatterSeriesObject::wrap(context, series);
    case QtCharts::QAbstractSeries::SeriesTypeSpline:
        return ChartSplineSeriesObject::wrap(context, series);
    default:
        JEX_ASSERT_X(false, "unknown series type");
    }
    return {};
}

void ChartXYSeriesObject::prepare(QXYSeries* series) {
    series->setPointLabelsClipping(false);
    const QPointer<QXYSeries> guarded(series);
    const auto arguments = [guarded](const QPointF& point) {
        return [guarded, point](ActorContext& context) {
            IJEXObject::EventArguments args;
            args.emplace(sym(u"x"), Variant(Primitive::Number(point.x())));
            args.emplace(sym(u"y"), Variant(Primitive::Number(point.y())));
            args.emplace(sym(u"series"), Variant(wrapAny(context, guarded.data())));
            return args;
        };
    };
    QObject::connect(series, &QXYSeries::clicked, series,
                     [guarded, arguments](const QPointF& point) { postItemClicked(guarded.data(), arguments(point)); });
    QObject::connect(series, &QXYSeries::hovered, series, [guarded, arguments](const QPointF& point, bool state) {
        sendItemHovered(guarded.data(), state, arguments(point));
    });
}

// --- line, scatter and spline ---

std::unique_ptr<Class> ChartLineSeriesObject::makeClass(ActorContext& context) { return Class::make(context, spec(), {}, {}); }

Reference::Local<ChartSeriesObject> ChartLineSeriesObject::wrap(ActorContext& context, QtCharts::QAbstractSeries* series) {
    return wrapAs<ChartLineSeriesObject>(context, series);
}

template <typename T>
Reference::Local<ChartSeriesObject> ChartXYSeriesObject::created(ActorContext& context, QXYSeries* series, int lineWidth) {
    series->setProperty("line_width", lineWidth);
    prepare(series);
    return wrapAs<T>(context, series);
}

Reference::Local<ChartSeriesObject> ChartLineSeriesObject::create(ActorContext& context) {
    return created<ChartLineSeriesObject>(context, new QtCharts::QLineSeries, 2);
}

std::unique_ptr<Class> ChartSplineSeriesObject::makeClass(ActorContext& context) { return Class::make(context, spec(), {}, {}); }

Reference::Local<ChartSeriesObject> ChartSplineSeriesObject::wrap(ActorContext& context, QtCharts::QAbstractSeries* series) {
    return wrapAs<ChartSplineSeriesObject>(context, series);
}

Reference::Local<ChartSeriesObject> ChartSplineSeriesObject::create(ActorContext& context) {
    return created<ChartSplineSeriesObject>(context, new QtCharts::QSplineSeries, 2);
}

// The scatter's "width" is its marker size, drawn without outline.
std::unique_ptr<Class> ChartScatterSeriesObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        sym(u"width"), 1,
        [](IJEXObject* o) {
            auto* s = static_cast<QtCharts::QScatterSeries*>(xySeriesOf(o).series());
            return Variant(Primitive::Number(s ? s->markerSize() : 0.0));
        },
        [](IJEXObject* o, Variant&& v) {
            auto* s = static_cast<QtCharts::QScatterSeries*>(liveXYSeries(o));
            s->setPen(QPen(Qt::NoPen));
            s->setMarkerSize(v.toNumber());
            xySeriesOf(o).requestChartUpdate();
        },
        TypeInfo::Number(false), kNode);
    return cls;
}

Reference::Local<ChartSeriesObject> ChartScatterSeriesObject::wrap(ActorContext& context, QtCharts::QAbstractSeries* series) {
    return wrapAs<ChartScatterSeriesObject>(context, series);
}

Reference::Local<ChartSeriesObject> ChartScatterSeriesObject::create(ActorContext& context) {
    auto* series = new QtCharts::QScatterSeries;
    series->setPen(QPen(Qt::NoPen));
    series->setMarkerSize(15.0);
    return created<ChartScatterSeriesObject>(context, series, 15);
}

} // namespace jex::objects::charts
