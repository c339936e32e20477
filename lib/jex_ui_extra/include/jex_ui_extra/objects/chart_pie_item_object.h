#pragma once

// The script class "JEX::Common::Charts::ChartPieItem": one slice of a pie, a handle on a
// QJEXPieSlice. The slice keeps a label format ("labelFormat", with the placeholders %.0 to
// %.3 for the share in percent and %v for the value) that it expands into its label whenever
// its share changes, and its border ("border_size", "border_color").

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QPointer>
#include <QString>
#include <QtCharts/QPieSlice>

#include <memory>
#include <vector>

namespace jex::objects::charts {

// The expansion of a label format for a value and a share (0 to 1).
QString formatPieLabel(const QString& format, double value, double percentage);

class QJEXPieSlice : public QtCharts::QPieSlice {
    Q_OBJECT
public:
    explicit QJEXPieSlice(QObject* parent = nullptr);
    QJEXPieSlice(const QString& labelFormat, double value, QObject* parent = nullptr);
    ~QJEXPieSlice() override;
    void setLabelFormat(const QString& format);
    void updateLabel();

    // The value as the script gave it, which its label shows. The pie draws a slice of it only
    // when it is a size (a number, 0 or more): Qt would draw a negative value's magnitude, so
    // one that is none is drawn as no slice, told in a W line.
    double scriptValue() const { return mScriptValue; }
    void setScriptValue(double value);

private:
    void initialize();

    double mScriptValue = 0;
};

class ChartPieItemObject : public core::Object {
public:
    ChartPieItemObject(ActorContext& context, const Class& cls, const symbol_t& name, QJEXPieSlice* slice);
    // Deletes the slice when no series has taken it.
    ~ChartPieItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A null slice makes a new one.
    static Reference::Local<ChartPieItemObject> make(ActorContext& context, QJEXPieSlice* slice);

    QJEXPieSlice* slice() const { return mSlice.data(); }
    void checkSlice() const;

private:
    Variant constructor(std::vector<Variant>&& args);
    // Asks the chart of the slice's series to restyle its legend.
    static void requestChartUpdate(QJEXPieSlice* slice);

    QPointer<QJEXPieSlice> mSlice;

    JEX_CORE_CLASS_GLUE(ChartPieItemObject)
};

} // namespace jex::objects::charts
