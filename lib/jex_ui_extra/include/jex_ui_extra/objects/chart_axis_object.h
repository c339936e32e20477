#pragma once

// The script classes of a chart's axes: "JEX::Common::Charts::ChartAxis" (titles, labels,
// line, grid, visibility) and its value, string and field axes. Each object is a handle on a
// Qt Charts axis; state all handles of one axis share lives on the axis as Qt dynamic
// properties ("_min", "_max", "jex_minor_tick_count"). Scripts never create axes: the chart
// makes them and hands out new handles from getAxis.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QPointer>
#include <QStringList>
#include <QtCharts/QAbstractAxis>

#include <memory>

namespace QtCharts {
class QBarCategoryAxis;
}

namespace jex::objects::charts {

class ChartAxisObject : public core::Object {
public:
    ChartAxisObject(ActorContext& context, const Class& cls, const symbol_t& name, QtCharts::QAbstractAxis* axis);
    // Deletes the axis when no chart has taken it.
    ~ChartAxisObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QtCharts::QAbstractAxis* axis() const { return mAxis.data(); }
    // General_InvalidAccessor when the axis is gone.
    void checkAxis() const;

protected:
    // A new handle of class T (by its declared class name) around the axis; ClassAccess_ClassNotFound when
    // that class is not registered.
    template <typename T>
    static Reference::Local<ChartAxisObject> wrapAs(ActorContext& context, QtCharts::QAbstractAxis* axis);

private:
    QPointer<QtCharts::QAbstractAxis> mAxis;

    JEX_CORE_CLASS_GLUE(ChartAxisObject)
};

// Over QValueAxis: range and ticks.
class ChartValueAxisObject : public ChartAxisObject {
public:
    using ChartAxisObject::ChartAxisObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartAxisObject> wrap(ActorContext& context, QtCharts::QAbstractAxis* axis);
    // A new axis with the range 0 to 100, recorded in "_min" and "_max".
    static Reference::Local<ChartAxisObject> create(ActorContext& context);
};

// Over QBarCategoryAxis: the category labels.
class ChartStringAxisObject : public ChartAxisObject {
public:
    using ChartAxisObject::ChartAxisObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartAxisObject> wrap(ActorContext& context, QtCharts::QAbstractAxis* axis);
    static Reference::Local<ChartAxisObject> create(ActorContext& context);

    // Gives the axis a category of its own for each label, in order (a single empty one for
    // none): Qt's category axis takes equal texts for one category, and the columns after it
    // would lose theirs, so a repeated label is drawn as itself with zero-width spaces after it.
    static void setLabels(QtCharts::QBarCategoryAxis* axis, const QStringList& labels);
    // The labels the axis was given, as given.
    static QStringList labelsOf(QtCharts::QBarCategoryAxis* axis);
};

// Over QCategoryAxis: declared only. The class is never registered, so wrapping (and with it
// creating) raises ClassAccess_ClassNotFound and no field axis reaches a script.
class ChartFieldAxisObject : public ChartValueAxisObject {
public:
    using ChartValueAxisObject::ChartValueAxisObject;
    static const ClassSpec& spec();
    static Reference::Local<ChartAxisObject> wrap(ActorContext& context, QtCharts::QAbstractAxis* axis);
    static Reference::Local<ChartAxisObject> create(ActorContext& context);
};

} // namespace jex::objects::charts
