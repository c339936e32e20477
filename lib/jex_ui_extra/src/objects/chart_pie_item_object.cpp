// The pie item: the slice with its label format and border, the label expansion, and the
// script class over the slice.

#include <jex_ui_extra/objects/chart_pie_item_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_series_object.h>

#include "objects/chart_bindings.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>

#include <QPen>
#include <QTextStream>
#include <QtCharts/QPieSeries>

#include <cmath>

namespace jex::objects::charts {

QString formatPieLabel(const QString& format, double value, double percentage) {
    QString label = format;
    const double percent = percentage * 100;
    static const char* const kPlaceholders[] = {"%.0", "%.1", "%.2", "%.3"};
    for (int n = 0; n < 4; ++n) {
        const double k = std::pow(10.0, n);
        const double r = std::round(percent * k);
        label.replace(QLatin1String(kPlaceholders[n]), QString::number(r / k, 'g', 6));
    }
    return label.replace(QLatin1String("%v"), QString::number(value, 'g', 6));
}

QJEXPieSlice::QJEXPieSlice(QObject* parent) : QtCharts::QPieSlice(parent) { initialize(); }

QJEXPieSlice::QJEXPieSlice(const QString& labelFormat, double value, QObject* parent)
    : QtCharts::QPieSlice(labelFormat, 0, parent) {
    initialize();
    setProperty("labelFormat", labelFormat);
    setScriptValue(value);
}

QJEXPieSlice::~QJEXPieSlice() = default;

void QJEXPieSlice::initialize() {
    connect(this, &QtCharts::QPieSlice::percentageChanged, this, &QJEXPieSlice::updateLabel, Qt::DirectConnection);
    const QColor white(255, 255, 255, 255);
    QPen pen(white);
    pen.setWidth(1);
    setProperty("border_size", 1);
    setProperty("border_color", white);
    setPen(pen);
}

void QJEXPieSlice::setLabelFormat(const QString& format) {
    setProperty("labelFormat", format);
    updateLabel();
}

void QJEXPieSlice::updateLabel() {
    setLabel(formatPieLabel(property("labelFormat").toString(), mScriptValue, percentage()));
}

void QJEXPieSlice::setScriptValue(double value) {
    mScriptValue = value;
    const bool size = std::isfinite(value) && value >= 0;
    if (!size)
        Log::w(LogType::ClsLib,
               [&](QTextStream& s) {
                   s << "ChartPieItem: the value " << value << " of the slice \"" << property("labelFormat").toString()
                     << "\" is no size: the slice is not drawn";
               },
               false);
    setValue(size ? value : 0);
    updateLabel();
}

namespace {

ChartPieItemObject& pieItemOf(IJEXObject* o) { return *static_cast<ChartPieItemObject*>(o); }

QJEXPieSlice* liveSlice(IJEXObject* o) {
    pieItemOf(o).checkSlice();
    return pieItemOf(o).slice();
}

QColor borderColor(const QJEXPieSlice* slice) {
    const QVariant stored = slice->property("border_color");
    return stored.userType() == QMetaType::QColor ? stored.value<QColor>() : QColor(stored.toString());
}

} // namespace

ChartPieItemObject::ChartPieItemObject(ActorContext& context, const Class& cls, const symbol_t& name, QJEXPieSlice* slice)
    : core::Object(context, cls, name), mSlice(slice ? slice : new QJEXPieSlice) {}

ChartPieItemObject::~ChartPieItemObject() {
    if (mSlice && !mSlice->parent())
        delete mSlice.data();
}

void ChartPieItemObject::checkSlice() const {
    if (!mSlice)
        throw exceptions::Chart::General_InvalidAccessor();
}

std::unique_ptr<Class> ChartPieItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ChartPieItemObject>::make(c, k, name, nullptr));
        },
        {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    using QtCharts::QPieSlice;
    const bind::Find<QJEXPieSlice> slice = [](IJEXObject* o) { return pieItemOf(o).slice(); };
    bind::number(*cls, u"value", slice, [](QPieSlice* s) { return static_cast<QJEXPieSlice*>(s)->scriptValue(); },
                 [](QPieSlice* s, double v) { static_cast<QJEXPieSlice*>(s)->setScriptValue(v); });
    bind::number(*cls, u"percentage", slice, [](QPieSlice* s) { return s->percentage(); }, nullptr);
    bind::number(*cls, u"startAngle", slice, [](QPieSlice* s) { return s->startAngle(); }, nullptr);
    // The two distances refuse negative factors with the class's and the property's names.
    const auto notNegative = [](const char16_t* name, double factor) {
        if (factor < 0)
            throw exceptions::SYS::PropertyAccess_OutOfRange(spec().name(), symbol_t(string_t(name)));
        return factor;
    };
    bind::number(*cls, u"labelDistance", slice, [](QPieSlice* s) { return s->labelArmLengthFactor(); },
                 [notNegative](QPieSlice* s, double v) { s->setLabelArmLengthFactor(notNegative(u"labelDistance", v)); });
    bind::number(*cls, u"pickUpDistance", slice, [](QPieSlice* s) { return s->explodeDistanceFactor(); },
                 [notNegative](QPieSlice* s, double v) { s->setExplodeDistanceFactor(notNegative(u"pickUpDistance", v)); });
    bind::flag(*cls, u"labelVisible", slice, [](QPieSlice* s) { return s->isLabelVisible(); },
               [](QPieSlice* s, bool v) { s->setLabelVisible(v); });
    bind::flag(*cls, u"pickUp", slice, [](QPieSlice* s) { return s->isExploded(); },
               [](QPieSlice* s, bool v) { s->setExploded(v); });
    reg(u"label",
        [](IJEXObject* o) {
            QJEXPieSlice* s = pieItemOf(o).slice();
            return Variant(Primitive::String(s ? string_t(s->property("labelFormat").toString()) : kEmptyText));
        },
        [](IJEXObject* o, Variant&& v) { liveSlice(o)->setLabelFormat(v.toQString()); }, TypeInfo::String(false));
    reg(u"labelPosition",
        [](IJEXObject* o) {
            QJEXPieSlice* s = pieItemOf(o).slice();
            return Variant(Primitive::Integer(s ? std::int64_t(s->labelPosition()) : 0));
        },
        [](IJEXObject* o, Variant&& v) {
            liveSlice(o)->setLabelPosition(QtCharts::QPieSlice::LabelPosition(v.toInteger()));
        },
        TypeInfo::Integer(false));
    bind::brush(*cls, u"color", slice, [](QPieSlice* s) { return s->brush(); },
                [](QPieSlice* s, const QBrush& v) { s->setBrush(v); });
    bind::color(*cls, u"labelColor", slice, [](QPieSlice* s) { return s->labelColor(); },
                [](QPieSlice* s, const QColor& v) { s->setLabelColor(v); });
    bind::font(*cls, u"labelFont", slice, [](QPieSlice* s) { return s->labelFont(); },
               [](QPieSlice* s, const QFont& v) { s->setLabelFont(v); });
    bind::color(*cls, u"borderColor", slice, [](QJEXPieSlice* s) { return borderColor(s); },
                [](QJEXPieSlice* s, const QColor& color) {
                    s->setProperty("border_color", color);
                    s->setBorderColor(color);
                    requestChartUpdate(s);
                });
    reg(u"borderWidth",
        [](IJEXObject* o) {
            QJEXPieSlice* s = pieItemOf(o).slice();
            return Variant(Primitive::Integer(s ? std::int64_t(s->property("border_size").toDouble()) : 0));
        },
        [](IJEXObject* o, Variant&& v) {
            QJEXPieSlice* s = liveSlice(o);
            const std::int64_t width = v.toInteger();
            QPen pen(borderColor(s));
            s->setProperty("border_size", qlonglong(width));
            // The colour's name drops its transparency.
            s->setProperty("border_color", pen.color().name());
            if (width > 0) {
                pen.setWidth(int(width));
                s->setPen(pen);
            } else {
                s->setPen(QPen(Qt::NoPen));
            }
            requestChartUpdate(s);
        },
        TypeInfo::Integer(false));
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return pieItemOf(o).constructor(std::move(args)); },
        kNode);
    return cls;
}

Reference::Local<ChartPieItemObject> ChartPieItemObject::make(ActorContext& context, QJEXPieSlice* slice) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartPieItemObject>::make(context, cls, symbol_t(), slice);
}

Variant ChartPieItemObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty() && mSlice)
        mSlice->setScriptValue(args[0].toNumber());
    if (args.size() > 1 && mSlice)
        mSlice->setLabelFormat(args[1].toQString());
    return Variant();
}

void ChartPieItemObject::requestChartUpdate(QJEXPieSlice* slice) {
    if (QtCharts::QPieSeries* series = slice->series()) {
        if (const Reference::Local<ChartObject> chart = ChartObject::fromChart(series->chart()))
            ChartObject::seriesObject(chart->context(), series)->requestChartUpdate();
    }
}

} // namespace jex::objects::charts
