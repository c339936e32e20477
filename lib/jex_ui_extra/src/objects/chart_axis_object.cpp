// The axis classes: the base's fourteen properties over any Qt axis, the value axis's range
// and ticks, the string axis's labels, and the declared field axis.

#include <jex_ui_extra/objects/chart_axis_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_object.h>

#include "objects/chart_bindings.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QValueAxis>

#include <QSet>

#include <functional>
#include <limits>

namespace jex::objects::charts {

namespace {

using QtCharts::QAbstractAxis;
using QtCharts::QBarCategoryAxis;
using QtCharts::QValueAxis;

template <typename A = QAbstractAxis>
A* axisOf(IJEXObject* o) {
    return static_cast<A*>(static_cast<ChartAxisObject*>(o)->axis());
}

// The axis for a setter: General_InvalidAccessor when it is gone.
template <typename A = QAbstractAxis>
A* liveAxis(IJEXObject* o) {
    return bind::live<A>(&axisOf<A>, o);
}

double doubleProperty(const QObject* axis, const char* name) {
    const QVariant value = axis->property(name);
    return value.isValid() ? value.toDouble() : 0.0;
}

std::int64_t minorTickCount(const QObject* axis) {
    const QVariant value = axis->property("jex_minor_tick_count");
    if (!value.isValid())
        return 0;
    if (value.userType() == QMetaType::LongLong)
        return value.toLongLong();
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

ChartAxisObject::ChartAxisObject(ActorContext& context, const Class& cls, const symbol_t& name, QAbstractAxis* axis)
    : core::Object(context, cls, name), mAxis(axis) {
    JEX_ASSERT(axis != nullptr);
}

ChartAxisObject::~ChartAxisObject() {
    if (mAxis && !mAxis->parent())
        delete mAxis.data();
}

void ChartAxisObject::checkAxis() const {
    if (!mAxis)
        throw exceptions::Chart::General_InvalidAccessor();
}

template <typename T>
Reference::Local<ChartAxisObject> ChartAxisObject::wrapAs(ActorContext& context, QAbstractAxis* axis) {
    const Class& cls = Class::getClassFromSpec(context, T::spec());
    return Reference::Local<ChartAxisObject>(Reference::Local<T>::make(context, cls, symbol_t(), axis));
}

std::unique_ptr<Class> ChartAxisObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    reg(u"alignment",
        [integer](IJEXObject* o) {
            QAbstractAxis* a = axisOf(o);
            return integer(a ? ChartObject::toAxisAlign(a->alignment()) : constants::AXISALIGN_LEFT);
        },
        {}, TypeInfo::Integer(false));
    const bind::Find<QAbstractAxis> axis = [](IJEXObject* o) { return axisOf(o); };
    bind::flag(*cls, u"gridLineVisible", axis, [](QAbstractAxis* a) { return a->isGridLineVisible(); },
               [](QAbstractAxis* a, bool v) { a->setGridLineVisible(v); });
    bind::flag(*cls, u"labelsVisible", axis, [](QAbstractAxis* a) { return a->labelsVisible(); },
               [](QAbstractAxis* a, bool v) { a->setLabelsVisible(v); });
    bind::flag(*cls, u"titleVisible", axis, [](QAbstractAxis* a) { return a->isTitleVisible(); },
               [](QAbstractAxis* a, bool v) { a->setTitleVisible(v); });
    bind::flag(*cls, u"visible", axis, [](QAbstractAxis* a) { return a->isVisible(); },
               [](QAbstractAxis* a, bool v) { a->setVisible(v); });
    bind::color(*cls, u"gridLineColor", axis, [](QAbstractAxis* a) { return a->gridLineColor(); },
                [](QAbstractAxis* a, const QColor& v) { a->setGridLineColor(v); });
    bind::color(*cls, u"lineColor", axis, [](QAbstractAxis* a) { return a->linePenColor(); },
                [](QAbstractAxis* a, const QColor& v) { a->setLinePenColor(v); });
    // The labels' and the title's colour: a Color read, any fill written (its whole brush).
    using BrushSet = void (QAbstractAxis::*)(const QBrush&);
    const auto brushColor = [&](const char16_t* name, QBrush (QAbstractAxis::*get)() const, BrushSet set) {
        reg(name,
            [get](IJEXObject* o) {
                QAbstractAxis* a = axisOf(o);
                return Variant(ui::ColorObject::fromQColor(o->context(), a ? (a->*get)().color() : QColor()));
            },
            [set](IJEXObject* o, Variant&& v) {
                QAbstractAxis* a = liveAxis(o);
                (a->*set)(ui::BrushObject::convertToQBrush(v));
            },
            TypeInfo::Unspecified());
    };
    brushColor(u"labelsColor", &QAbstractAxis::labelsBrush, &QAbstractAxis::setLabelsBrush);
    brushColor(u"titleColor", &QAbstractAxis::titleBrush, &QAbstractAxis::setTitleBrush);
    bind::font(*cls, u"labelsFont", axis, [](QAbstractAxis* a) { return a->labelsFont(); },
               [](QAbstractAxis* a, const QFont& v) { a->setLabelsFont(v); });
    bind::font(*cls, u"titleFont", axis, [](QAbstractAxis* a) { return a->titleFont(); },
               [](QAbstractAxis* a, const QFont& v) { a->setTitleFont(v); });
    reg(u"labelsAngle", [integer](IJEXObject* o) { QAbstractAxis* a = axisOf(o); return integer(a ? a->labelsAngle() : 0); },
        [](IJEXObject* o, Variant&& v) { liveAxis(o)->setLabelsAngle(int(v.toInteger())); }, TypeInfo::Integer(false));
    reg(u"title",
        [](IJEXObject* o) {
            QAbstractAxis* a = axisOf(o);
            return Variant(Primitive::String(a ? string_t(a->titleText()) : kEmptyText));
        },
        [](IJEXObject* o, Variant&& v) { liveAxis(o)->setTitleText(v.toQString()); }, TypeInfo::String(false));
    reg(u"type", [integer](IJEXObject* o) { QAbstractAxis* a = axisOf(o); return integer(a ? std::int64_t(a->type()) : 0); },
        {}, TypeInfo::Integer(false));
    return cls;
}

// --- value axis ---

std::unique_ptr<Class> ChartValueAxisObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    const auto value = [](IJEXObject* o) { return axisOf<QValueAxis>(o); };
    const auto live = [](IJEXObject* o) { return liveAxis<QValueAxis>(o); };
    reg(u"tickCount",
        [value](IJEXObject* o) { QValueAxis* a = value(o); return Variant(Primitive::Integer(a ? a->tickCount() : 0)); },
        [live](IJEXObject* o, Variant&& v) { live(o)->setTickCount(int(v.toInteger())); }, TypeInfo::Integer(false));
    bind::color(*cls, u"minorTickColor", bind::Find<QValueAxis>(&axisOf<QValueAxis>),
                [](QValueAxis* a) { return a->minorGridLineColor(); },
                [](QValueAxis* a, const QColor& v) { a->setMinorGridLineColor(v); });
    // While the minor grid is hidden the axis has no minor ticks; the count asked for waits
    // in "jex_minor_tick_count".
    reg(u"minorTickCount",
        [value](IJEXObject* o) { QValueAxis* a = value(o); return Variant(Primitive::Integer(a ? minorTickCount(a) : 0)); },
        [live](IJEXObject* o, Variant&& v) {
            QValueAxis* a = live(o);
            const std::int64_t n = v.toInteger();
            a->setProperty("jex_minor_tick_count", QVariant(qlonglong(n)));
            a->setMinorTickCount(a->isMinorGridLineVisible() ? int(n) : 0);
        },
        TypeInfo::Integer(false));
    reg(u"minorTickVisible",
        [value](IJEXObject* o) { QValueAxis* a = value(o); return Variant(Primitive::Boolean(a && a->isMinorGridLineVisible())); },
        [live](IJEXObject* o, Variant&& v) {
            QValueAxis* a = live(o);
            const bool visible = v.toBoolean();
            a->setMinorGridLineVisible(visible);
            a->setMinorTickCount(visible ? int(minorTickCount(a)) : 0);
        },
        TypeInfo::Boolean(false));
    // The range a script asked for is kept even when it is empty; it is applied once the
    // minimum lies below the maximum.
    reg(u"max",
        [value](IJEXObject* o) { QValueAxis* a = value(o); return Variant(Primitive::Number(a ? doubleProperty(a, "_max") : 0.0)); },
        [live](IJEXObject* o, Variant&& v) {
            QValueAxis* a = live(o);
            const double x = v.toNumber();
            a->setProperty("_max", x);
            const double low = doubleProperty(a, "_min");
            if (x > low)
                a->setRange(low, x);
        },
        TypeInfo::Number(false));
    reg(u"min",
        [value](IJEXObject* o) { QValueAxis* a = value(o); return Variant(Primitive::Number(a ? doubleProperty(a, "_min") : 0.0)); },
        [live](IJEXObject* o, Variant&& v) {
            QValueAxis* a = live(o);
            const double x = v.toNumber();
            a->setProperty("_min", x);
            const double high = doubleProperty(a, "_max");
            if (high > x)
                a->setRange(x, high);
        },
        TypeInfo::Number(false));
    return cls;
}

Reference::Local<ChartAxisObject> ChartValueAxisObject::wrap(ActorContext& context, QAbstractAxis* axis) {
    return wrapAs<ChartValueAxisObject>(context, axis);
}

Reference::Local<ChartAxisObject> ChartValueAxisObject::create(ActorContext& context) {
    auto* axis = new QValueAxis;
    axis->setMin(0);
    axis->setMax(100);
    axis->setProperty("_min", axis->min());
    axis->setProperty("_max", axis->max());
    return wrap(context, axis);
}

// --- string axis ---

std::unique_ptr<Class> ChartStringAxisObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerMemberProperty(
        sym(u"strings"), 1,
        [](IJEXObject* o) {
            const Reference::Local<IJEXArrayHolder> array = o->context().makeStringArrayObject(0);
            if (QBarCategoryAxis* a = axisOf<QBarCategoryAxis>(o)) {
                for (const QString& label : labelsOf(a))
                    o->context().appendStringArrayItem(*array, string_t(label));
            }
            return Variant(array);
        },
        [](IJEXObject* o, Variant&& v) {
            QBarCategoryAxis* a = liveAxis<QBarCategoryAxis>(o);
            if (!v.isReference() || !v.object() || !IJEXObject::isIterableObject(v.getReference()))
                return;
            QStringList texts;
            IJEXObject::forEach(v.getReference(), [&](Variant&&, Variant&& element) { texts.push_back(element.toQString()); });
            setLabels(a, texts);
        },
        TypeInfo::Unspecified(), kNode);
    return cls;
}

Reference::Local<ChartAxisObject> ChartStringAxisObject::wrap(ActorContext& context, QAbstractAxis* axis) {
    return wrapAs<ChartStringAxisObject>(context, axis);
}

Reference::Local<ChartAxisObject> ChartStringAxisObject::create(ActorContext& context) {
    return wrap(context, new QBarCategoryAxis);
}

namespace {
constexpr char kLabels[] = "_labels";
} // namespace

void ChartStringAxisObject::setLabels(QBarCategoryAxis* axis, const QStringList& labels) {
    // The axis is never left without a category.
    const QStringList given = labels.isEmpty() ? QStringList{QString()} : labels;
    QStringList categories;
    categories.reserve(given.size());
    QSet<QString> taken;
    for (const QString& label : given) {
        // Qt leaves out a null text as well.
        QString category = label.isNull() ? QStringLiteral("") : label;
        while (taken.contains(category))
            category += QChar(0x200B);
        taken.insert(category);
        categories.push_back(category);
    }
    axis->setProperty(kLabels, given);
    axis->setCategories(categories);
}

QStringList ChartStringAxisObject::labelsOf(QBarCategoryAxis* axis) {
    const QStringList categories = axis->categories();
    const QStringList given = axis->property(kLabels).toStringList();
    return given.size() == categories.size() ? given : categories;
}

// --- field axis ---

Reference::Local<ChartAxisObject> ChartFieldAxisObject::wrap(ActorContext& context, QAbstractAxis* axis) {
    return wrapAs<ChartFieldAxisObject>(context, axis);
}

Reference::Local<ChartAxisObject> ChartFieldAxisObject::create(ActorContext& context) {
    // The class lookup fails before the axis would be handed out; the axis goes with it.
    std::unique_ptr<QtCharts::QCategoryAxis> axis(new QtCharts::QCategoryAxis);
    axis->setMin(0);
    axis->setMax(100);
    Reference::Local<ChartAxisObject> object = wrap(context, axis.get());
    axis.release();
    return object;
}

} // namespace jex::objects::charts
