// The pie item: the slice with its label format and border, the label expansion, and the
// script class over the slice.

#include <jex_ui_extra/objects/chart_pie_item_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_series_object.h>

#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <QPen>
#include <QtCharts/QPieSeries>

#include <any>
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
    : QtCharts::QPieSlice(labelFormat, value, parent) {
    initialize();
    setLabelFormat(labelFormat);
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
    setLabel(formatPieLabel(property("labelFormat").toString(), value(), percentage()));
}

namespace {

ChartPieItemObject& itemOf(IJEXObject* o) { return *static_cast<ChartPieItemObject*>(o); }

QJEXPieSlice* liveSlice(IJEXObject* o) {
    itemOf(o).checkSlice();
    return itemOf(o).slice();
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

const ClassSpec& ChartPieItemObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartPieItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Volatile, {}, {}, {},
        {
            declareProperty(u"borderColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"borderWidth", kReadWrite, u"int", Validator::GreaterEqual(std::int64_t(0))),
            declareProperty(u"color", kReadWriteNoCast, u"Brush"),
            declareProperty(u"label", kReadWrite, u"str"),
            declareProperty(u"labelColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"labelDistance", kReadWrite, u"num"),
            declareProperty(u"labelFont", kReadWriteNoCast, u"Font"),
            declareProperty(u"labelPosition", kReadWrite, u"int"),
            declareProperty(u"labelVisible", kReadWrite, u"bool"),
            declareProperty(u"percentage", kRead, u"num"),
            declareProperty(u"pickUp", kReadWrite, u"bool"),
            declareProperty(u"pickUpDistance", kReadWrite, u"num"),
            declareProperty(u"startAngle", kRead, u"num"),
            declareProperty(u"value", kReadWrite, u"num"),
        },
        {declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void ([num value[, str title]])"))}, {},
        symbol_t(), {{className(u"ide.parent.allow"), std::any(className(u"JEX::Common::Charts::Chart"))}});
    return spec;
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
    using NumGet = qreal (QtCharts::QPieSlice::*)() const;
    using NumSet = void (QtCharts::QPieSlice::*)(qreal);
    const auto number = [&](const char16_t* name, NumGet get, NumSet set) {
        reg(name,
            [get](IJEXObject* o) {
                QJEXPieSlice* s = itemOf(o).slice();
                return Variant(Primitive::Number(s ? (s->*get)() : 0.0));
            },
            set ? Property::Setter([set](IJEXObject* o, Variant&& v) { (liveSlice(o)->*set)(v.toNumber()); })
                : Property::Setter(),
            TypeInfo::Number(false));
    };
    number(u"value", &QtCharts::QPieSlice::value, &QtCharts::QPieSlice::setValue);
    number(u"percentage", &QtCharts::QPieSlice::percentage, nullptr);
    number(u"startAngle", &QtCharts::QPieSlice::startAngle, nullptr);
    // The two distances refuse negative factors with the class's and the property's names.
    const auto distance = [&](const char16_t* name, NumGet get, NumSet set) {
        reg(name,
            [get](IJEXObject* o) {
                QJEXPieSlice* s = itemOf(o).slice();
                return Variant(Primitive::Number(s ? (s->*get)() : 0.0));
            },
            [set, name](IJEXObject* o, Variant&& v) {
                QJEXPieSlice* s = liveSlice(o);
                const double factor = v.toNumber();
                if (factor < 0)
                    throw exceptions::SYS::PropertyAccess_OutOfRange(spec().name(), symbol_t(string_t(name)));
                (s->*set)(factor);
            },
            TypeInfo::Number(false));
    };
    distance(u"labelDistance", &QtCharts::QPieSlice::labelArmLengthFactor, &QtCharts::QPieSlice::setLabelArmLengthFactor);
    distance(u"pickUpDistance", &QtCharts::QPieSlice::explodeDistanceFactor,
             &QtCharts::QPieSlice::setExplodeDistanceFactor);
    using BoolGet = bool (QtCharts::QPieSlice::*)() const;
    using BoolSet = void (QtCharts::QPieSlice::*)(bool);
    const auto flag = [&](const char16_t* name, BoolGet get, BoolSet set) {
        reg(name,
            [get](IJEXObject* o) {
                QJEXPieSlice* s = itemOf(o).slice();
                return Variant(Primitive::Boolean(s && (s->*get)()));
            },
            [set](IJEXObject* o, Variant&& v) { (liveSlice(o)->*set)(v.toBoolean()); }, TypeInfo::Boolean(false));
    };
    flag(u"labelVisible", &QtCharts::QPieSlice::isLabelVisible, &QtCharts::QPieSlice::setLabelVisible);
    flag(u"pickUp", &QtCharts::QPieSlice::isExploded, &QtCharts::QPieSlice::setExploded);
    reg(u"label",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(Primitive::String(s ? string_t(s->property("labelFormat").toString()) : kEmptyText));
        },
        [](IJEXObject* o, Variant&& v) { liveSlice(o)->setLabelFormat(v.toQString()); }, TypeInfo::String(false));
    reg(u"labelPosition",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(Primitive::Integer(s ? std::int64_t(s->labelPosition()) : 0));
        },
        [](IJEXObject* o, Variant&& v) {
            liveSlice(o)->setLabelPosition(QtCharts::QPieSlice::LabelPosition(v.toInteger()));
        },
        TypeInfo::Integer(false));
    reg(u"color",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(ui::BrushObject::fromQBrush(o->context(), s ? s->brush() : QBrush()));
        },
        [](IJEXObject* o, Variant&& v) { liveSlice(o)->setBrush(ui::BrushObject::convertToQBrush(v)); },
        TypeInfo::Unspecified());
    reg(u"labelColor",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(ui::ColorObject::fromQColor(o->context(), s ? s->labelColor() : QColor()));
        },
        [](IJEXObject* o, Variant&& v) { liveSlice(o)->setLabelColor(ui::ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified());
    reg(u"labelFont",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(ui::FontObject::fromQFont(o->context(), s ? s->labelFont() : QFont()));
        },
        [](IJEXObject* o, Variant&& v) { liveSlice(o)->setLabelFont(ui::FontObject::convertToQFont(v)); },
        TypeInfo::Unspecified());
    reg(u"borderColor",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
            return Variant(ui::ColorObject::fromQColor(o->context(), s ? borderColor(s) : QColor()));
        },
        [](IJEXObject* o, Variant&& v) {
            QJEXPieSlice* s = liveSlice(o);
            const QColor color = ui::ColorObject::convertToQColor(v);
            s->setProperty("border_color", color);
            s->setBorderColor(color);
            itemOf(o).requestChartUpdate();
        },
        TypeInfo::Unspecified());
    reg(u"borderWidth",
        [](IJEXObject* o) {
            QJEXPieSlice* s = itemOf(o).slice();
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
            itemOf(o).requestChartUpdate();
        },
        TypeInfo::Integer(false));
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return itemOf(o).constructor(std::move(args)); },
        kNode);
    return cls;
}

Reference::Local<ChartPieItemObject> ChartPieItemObject::make(ActorContext& context, QJEXPieSlice* slice) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartPieItemObject>::make(context, cls, symbol_t(), slice);
}

Variant ChartPieItemObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty() && mSlice)
        mSlice->setValue(args[0].toNumber());
    if (args.size() > 1 && mSlice)
        mSlice->setLabelFormat(args[1].toQString());
    return Variant();
}

void ChartPieItemObject::requestChartUpdate() {
    if (QtCharts::QPieSeries* series = mSlice ? mSlice->series() : nullptr)
        ChartObject::seriesObject(context(), series)->requestChartUpdate();
}

} // namespace jex::objects::charts
