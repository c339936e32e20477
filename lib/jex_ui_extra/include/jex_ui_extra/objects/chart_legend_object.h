#pragma once

// The script class "JEX::Common::Charts::ChartLegend": a handle on a chart's legend, which
// places it on a side, floats it at a rectangle of its own and styles it. The alignment code
// lives on the legend ("jex_legend_align"), so every handle of one legend sees the same code;
// "jex_handle_id" on the legend names the handle made last, whose floating rectangle the
// chart puts back.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QPointer>
#include <QRectF>
#include <QtCharts/QLegend>

#include <memory>
#include <vector>

namespace jex::objects::charts {

class ChartLegendObject : public core::Object {
public:
    ChartLegendObject(ActorContext& context, const Class& cls, const symbol_t& name, QtCharts::QLegend* legend);
    ~ChartLegendObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartLegendObject> wrap(ActorContext& context, QtCharts::QLegend* legend);
    // Null once the chart has deleted the legend.
    QtCharts::QLegend* legend() const { return mLegend.data(); }
    // The clone pass's copy: brush, background, border colour, font and placement.
    static void copyLegend(QtCharts::QLegend* from, QtCharts::QLegend* to);
    // Puts a floating legend back at the rectangle of this handle's last detach.
    void restoreGeometry();
    virtual void notifyChart();

private:
    Variant fncDetach(std::vector<Variant>&& args);
    void checkLegend() const;

    QPointer<QtCharts::QLegend> mLegend;
    QRectF mFloatingGeometry;

    JEX_CORE_CLASS_GLUE(ChartLegendObject)
};

} // namespace jex::objects::charts
