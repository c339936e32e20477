#pragma once

// The script class "JEX::Common::Charts::ChartBarItem": one named row of values of a bar
// chart, a handle on a bar set. Every bar set the library makes is a QJEXBarSet, which keeps
// its border in dynamic properties ("border_size", "border_color") so that every handle and
// the series' legend markers see one border.

#include <jex_ui/objects/border_info.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QPointer>
#include <QtCharts/QBarSet>

#include <memory>
#include <vector>

namespace jex::objects::charts {

class QJEXBarSet : public QtCharts::QBarSet {
    Q_OBJECT
public:
    // A white one-pixel outline.
    explicit QJEXBarSet(const QString& label, QObject* parent = nullptr);
    ~QJEXBarSet() override;
    // The bar series the set is appended to; null before and once the series is gone.
    QObject* series() const { return mSeries.data(); }
    void setSeries(QObject* series) { mSeries = series; }

private:
    QPointer<QObject> mSeries;
};

// The value a bar takes: a missing one (NaN or infinite, which a bar set would drop, moving the
// later bars a category left) is an empty bar, 0, that keeps its category.
qreal barValue(double value);
// The bar values of the elements of an iterable object, in its order.
QList<qreal> barValuesOf(const Variant& iterable);

class ChartBarItemObject : public core::Object {
public:
    // A null set makes a new one labelled "data".
    ChartBarItemObject(ActorContext& context, const Class& cls, const symbol_t& name, QtCharts::QBarSet* set);
    // Deletes the set when no series has taken it.
    ~ChartBarItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartBarItemObject> wrap(ActorContext& context, QtCharts::QBarSet* set);

    QtCharts::QBarSet* barSet() const { return mBarSet.data(); }

protected:
    virtual Variant constructor(std::vector<Variant>&& args);

private:
    void checkSet() const;
    // A position of the set: 0 <= index < count (+1 with `end`), else ArrayAccess_IndexOutOfBounds.
    int position(std::int64_t index, bool end) const;
    Variant fncAdd(std::vector<Variant>&& args);
    Variant fncAt(std::vector<Variant>&& args);
    Variant fncInsert(std::vector<Variant>&& args);
    Variant fncTruncate(std::vector<Variant>&& args);
    Variant fncRemove(std::vector<Variant>&& args);
    Variant fncReplace(std::vector<Variant>&& args);
    Variant border() const;
    void setBorder(const Variant& value);

    QPointer<QtCharts::QBarSet> mBarSet;
    ui::BorderInfo mBorder;

    JEX_CORE_CLASS_GLUE(ChartBarItemObject)
};

} // namespace jex::objects::charts
