// The bar item: the library's bar set with its border properties, and the script class over
// it, its values by position, its styling and its border.

#include <jex_ui_extra/objects/chart_bar_item_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_series_object.h>

#include <jex_ui/objects/border_object.h>

#include "objects/chart_bindings.h"

#include <jexrt/runtime/actor_context.h>

#include <QPen>
#include <QtCharts/QAbstractSeries>

#include <cmath>

namespace jex::objects::charts {

using QtCharts::QBarSet;

QJEXBarSet::QJEXBarSet(const QString& label, QObject* parent) : QBarSet(label, parent) {
    const QColor white(255, 255, 255, 255);
    QPen pen(white);
    pen.setWidth(1);
    setProperty("border_size", 1);
    setProperty("border_color", white);
    setPen(pen);
}

QJEXBarSet::~QJEXBarSet() = default;

namespace {

ChartBarItemObject& barItemOf(IJEXObject* o) { return *static_cast<ChartBarItemObject*>(o); }

QBarSet* liveSet(IJEXObject* o) {
    QBarSet* set = barItemOf(o).barSet();
    if (!set)
        throw exceptions::Chart::General_InvalidAccessor();
    return set;
}

} // namespace

ChartBarItemObject::ChartBarItemObject(ActorContext& context, const Class& cls, const symbol_t& name, QBarSet* set)
    : core::Object(context, cls, name), mBarSet(set ? set : new QJEXBarSet(QStringLiteral("data"))) {}

ChartBarItemObject::~ChartBarItemObject() {
    if (mBarSet && !mBarSet->parent())
        delete mBarSet.data();
}

std::unique_ptr<Class> ChartBarItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ChartBarItemObject>::make(c, k, name, nullptr));
        },
        {});
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    reg(u"length",
        [](IJEXObject* o) {
            QBarSet* set = barItemOf(o).barSet();
            return Variant(Primitive::Integer(set ? set->count() : 0));
        },
        {}, TypeInfo::Integer(false));
    const bind::Find<QBarSet> set = [](IJEXObject* o) { return barItemOf(o).barSet(); };
    bind::brush(*cls, u"barColor", set, [](QBarSet* b) { return b->brush(); },
                [](QBarSet* b, const QBrush& v) { b->setBrush(v); });
    reg(u"title",
        [](IJEXObject* o) {
            QBarSet* set = barItemOf(o).barSet();
            return Variant(Primitive::String(set ? string_t(set->label()) : kEmptyText));
        },
        [](IJEXObject* o, Variant&& v) { liveSet(o)->setLabel(v.toQString()); }, TypeInfo::String(false));
    bind::font(*cls, u"font", set, [](QBarSet* b) { return b->labelFont(); },
               [](QBarSet* b, const QFont& v) { b->setLabelFont(v); });
    bind::color(*cls, u"color", set, [](QBarSet* b) { return b->labelColor(); },
                [](QBarSet* b, const QColor& v) { b->setLabelColor(v); });
    reg(u"border", [](IJEXObject* o) { return barItemOf(o).border(); },
        [](IJEXObject* o, Variant&& v) { barItemOf(o).setBorder(v); }, TypeInfo::Unspecified());
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return barItemOf(o).constructor(std::move(args)); },
        kNode);
    bind::methods<ChartBarItemObject>(*cls, set,
                                      {{u"add", &ChartBarItemObject::fncAdd},
                                       {u"at", &ChartBarItemObject::fncAt},
                                       {u"insert", &ChartBarItemObject::fncInsert},
                                       {u"truncate", &ChartBarItemObject::fncTruncate},
                                       {u"remove", &ChartBarItemObject::fncRemove},
                                       {u"replace", &ChartBarItemObject::fncReplace}});
    return cls;
}

Reference::Local<ChartBarItemObject> ChartBarItemObject::wrap(ActorContext& context, QBarSet* set) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartBarItemObject>::make(context, cls, symbol_t(), set);
}

Variant ChartBarItemObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty() && mBarSet)
        mBarSet->setLabel(args[0].toQString());
    return Variant();
}

void ChartBarItemObject::checkSet() const {
    if (!mBarSet)
        throw exceptions::Chart::General_InvalidAccessor();
}

int ChartBarItemObject::position(std::int64_t index, bool end) const {
    const std::int64_t count = mBarSet->count();
    if (index < 0 || index > count || (index == count && !end))
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    return int(index);
}

qreal barValue(double value) {
    return std::isfinite(value) ? qreal(value) : qreal(0);
}

QList<qreal> barValuesOf(const Variant& iterable) {
    QList<qreal> values;
    IJEXObject::forEach(iterable.getReference(), [&](Variant&&, Variant&& element) { values.push_back(barValue(element.toNumber())); });
    return values;
}

Variant ChartBarItemObject::fncAdd(std::vector<Variant>&& args) {
    Variant& value = args[0];
    if (value.isReference() && IJEXObject::isIterableObject(value.getReference()))
        mBarSet->append(barValuesOf(value));
    else
        mBarSet->append(barValue(value.toNumber()));
    return Variant();
}

Variant ChartBarItemObject::fncAt(std::vector<Variant>&& args) {
    return Variant(Primitive::Number(mBarSet->at(position(args[0].toInteger(), false))));
}

Variant ChartBarItemObject::fncInsert(std::vector<Variant>&& args) {
    const int index = position(args[0].toInteger(), true);
    mBarSet->insert(index, barValue(args[1].toNumber()));
    return Variant();
}

Variant ChartBarItemObject::fncTruncate(std::vector<Variant>&&) {
    mBarSet->remove(0, mBarSet->count());
    return Variant();
}

Variant ChartBarItemObject::fncRemove(std::vector<Variant>&& args) {
    mBarSet->remove(position(std::int64_t(args[0].toNumber()), false), 1);
    return Variant();
}

Variant ChartBarItemObject::fncReplace(std::vector<Variant>&& args) {
    const int index = position(args[0].toInteger(), false);
    mBarSet->replace(index, barValue(args[1].toNumber()));
    return Variant();
}

Variant ChartBarItemObject::border() const {
    ui::BorderInfo border = mBorder;
    if (mBarSet) {
        border.width = mBarSet->property("border_size").toInt();
        border.color.setNamedColor(mBarSet->property("border_color").toString());
    }
    return Variant(ui::BorderObject::fromBorderInfo(context(), border));
}

void ChartBarItemObject::setBorder(const Variant& value) {
    checkSet();
    const auto* object = dynamic_cast<const ui::BorderObject*>(value.object());
    if (!object)
        return;
    const ui::BorderInfo border = object->getBorderInfo();
    mBarSet->setProperty("border_size", qlonglong(border.width));
    mBarSet->setProperty("border_color", border.color.name());
    if (border.width < 1) {
        mBarSet->setPen(QPen(Qt::NoPen));
    } else {
        QPen pen;
        pen.setWidth(int(border.width));
        pen.setColor(border.color);
        mBarSet->setPen(pen);
        mBorder = border;
    }
    // The series' legend markers take the new colour at the chart's next sync pass.
    auto* set = qobject_cast<QJEXBarSet*>(mBarSet.data());
    auto* series = set ? qobject_cast<QtCharts::QAbstractSeries*>(set->series()) : nullptr;
    if (series)
        ChartObject::seriesObject(context(), series)->requestChartUpdate();
}

} // namespace jex::objects::charts
