// The series base: the four members every series has, the table reader of
// the loading overrides and the item-event frame of the series kinds.

#include <jex_ui_extra/objects/chart_series_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_handles.h>
#include <jex_ui_extra/objects/chart_object.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <jex/types/assert.h>

#include <QtCharts/QChart>

namespace jex::objects::charts {

Variant makeScriptArray(ActorContext& context, std::vector<Variant>&& elements) {
    Reference::Local<IJEXObject> array = context.makeArrayObject();
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(std::int64_t(i)));
        element.push_back(std::move(elements[i]));
        store.invoke(std::move(element), false);
    }
    return Variant(std::move(array));
}

ChartSeriesObject::ChartSeriesObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                     QtCharts::QAbstractSeries* series)
    : core::Object(context, cls, name), mSeries(series) {
    JEX_ASSERT(series != nullptr);
}

ChartSeriesObject::~ChartSeriesObject() {
    if (mSeries && !mSeries->parent())
        delete mSeries.data();
}

std::unique_ptr<Class> ChartSeriesObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    const auto of = [](IJEXObject* o) -> ChartSeriesObject& { return *static_cast<ChartSeriesObject*>(o); };
    cls->registerMemberProperty(
        sym(u"id"), 1,
        [of](IJEXObject* o) {
            QtCharts::QAbstractSeries* s = of(o).series();
            return Variant(Primitive::Integer(s ? std::int64_t(s->property("id").toInt()) : -1));
        },
        {}, TypeInfo::Integer(false), kNode);
    cls->registerMemberProperty(
        sym(u"opacity"), 1,
        [of](IJEXObject* o) {
            QtCharts::QAbstractSeries* s = of(o).series();
            return Variant(Primitive::Number(s ? s->opacity() : 0.0));
        },
        [of](IJEXObject* o, Variant&& v) {
            ChartSeriesObject& self = of(o);
            self.checkSeries();
            self.series()->setOpacity(v.toNumber());
            self.requestChartUpdate();
        },
        TypeInfo::Number(false), kNode);
    cls->registerMemberProperty(
        sym(u"type"), 1,
        [of](IJEXObject* o) {
            QtCharts::QAbstractSeries* s = of(o).series();
            return Variant(Primitive::Integer(s ? std::int64_t(s->type()) : 0));
        },
        {}, TypeInfo::Integer(false), kNode);
    cls->registerMemberProperty(
        sym(u"visible"), 1,
        [of](IJEXObject* o) {
            QtCharts::QAbstractSeries* s = of(o).series();
            return Variant(Primitive::Boolean(s && s->isVisible()));
        },
        [of](IJEXObject* o, Variant&& v) {
            ChartSeriesObject& self = of(o);
            self.checkSeries();
            self.series()->setVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), kNode);
    cls->registerMemberMethod(
        sym(u"load"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) {
            ChartSeriesObject& self = of(o);
            self.checkSeries();
            auto* table = args.empty() ? nullptr : dynamic_cast<IJEXTableObject*>(args[0].object());
            if (!table)
                throw exceptions::SYS::MethodAccess_InvalidArgs();
            self.loadTable(*table);
            return Variant();
        },
        kNode);
    return cls;
}

void ChartSeriesObject::checkSeries() const {
    if (!mSeries)
        throw exceptions::Chart::General_InvalidAccessor();
}

void ChartSeriesObject::loadTable(IJEXTableObject&) {}

void ChartSeriesObject::setSeriesId(std::int64_t id) {
    if (mSeries)
        mSeries->setProperty("id", QVariant(qlonglong(id)));
}

void ChartSeriesObject::keepMarkerPen(QtCharts::QLegendMarker& marker, const QPen& pen) {
    if (marker.pen() != pen)
        marker.setPen(pen);
}

void ChartSeriesObject::keepMarkerBrush(QtCharts::QLegendMarker& marker, const QBrush& brush) {
    if (marker.brush() != brush)
        marker.setBrush(brush);
}

void ChartSeriesObject::requestChartUpdate() {
    if (!mSeries)
        return;
    if (const Reference::Local<ChartObject> chart = ChartObject::fromChart(mSeries->chart()))
        chart->requestRepaint();
}

std::vector<QStringList> ChartSeriesObject::readTable(const IJEXTableObject& table, bool labels) {
    const std::int64_t rows = table.getRows();
    const std::int64_t columns = table.getColumns();
    if (columns < 2 || rows < 1)
        throw exceptions::Chart::CSV::General_InvalidData();
    std::vector<QStringList> cells;
    cells.reserve(std::size_t(rows));
    table.beginGetCell();
    for (std::int64_t r = 0; r < rows; ++r) {
        QStringList row;
        table.beginGetCellRow(r, columns);
        for (std::int64_t c = 0; c < columns; ++c) {
            string_t text;
            if (labels && c == 0)
                table.getCell(r, c, text);
            else
                table.getCellValue(r, c, text);
            row.push_back(text.q_str());
        }
        table.endGetCellRow(r, columns);
        cells.push_back(std::move(row));
    }
    table.endGetCell();
    return cells;
}

namespace {

void raiseItemEvent(QtCharts::QAbstractSeries* series, const char16_t* event, EventModel model,
                    const ChartSeriesObject::ItemArguments& arguments, const bool* state) {
    if (!series || !series->chart())
        return;
    Reference::Local<ChartObject> chart = ChartObject::fromChart(series->chart());
    if (!chart)
        return;
    runInContext(chart->context(), [&] {
        IJEXObject::EventArguments args = arguments(chart->context());
        if (state)
            args.emplace(sym(u"state"), Variant(Primitive::Boolean(*state)));
        Reference::Local<IJEXObject> target(chart);
        const symbol_t name{string_t(event)};
        if (model == EventModel::Send)
            IJEXObject::sendEvent(std::move(target), name, std::move(args), nullptr);
        else
            IJEXObject::postEvent(std::move(target), name, std::move(args));
    });
}

} // namespace

void ChartSeriesObject::postItemClicked(QtCharts::QAbstractSeries* series, const ItemArguments& arguments) {
    raiseItemEvent(series, u"itemClicked", EventModel::Post, arguments, nullptr);
}

void ChartSeriesObject::sendItemHovered(QtCharts::QAbstractSeries* series, bool state, const ItemArguments& arguments) {
    raiseItemEvent(series, u"itemHovered", EventModel::Send, arguments, &state);
}

} // namespace jex::objects::charts
