#pragma once

// The paint device a print form's page is drawn on: it writes the page straight in its final
// form, the bytes that Qt's SVG generator followed by the page rewrite would give (marker
// rectangles gone, the texts between them clipped and scaled back, groups without texts
// without their font attributes, groups with texts without their stroke ones, empty groups
// gone, indented by one space a level), without writing the generator's text and reading
// it back.
//
// What only the generator writes in a form of its own (gradient and pattern brushes, texts
// without characters, texts and names that are not plain XML text) leaves the page unwritten:
// the form then draws it on the generator and rewrites it.

#include <jex_ui_extra/objects/print_form_object.h>

#include <QByteArray>
#include <QPaintDevice>

#include <memory>

class QSvgGenerator;

namespace jex::objects::printing {

class PrintPageEngine;

class PrintPageDevice : public QPaintDevice {
public:
    // A page with the size, view box, resolution, title and description given to settings;
    // the clip and group numbers go on from info once the page is written.
    PrintPageDevice(const QSvgGenerator& settings, PrintFormObject::PrintInfo& info);
    ~PrintPageDevice() override;

    QPaintEngine* paintEngine() const override;
    int resolution() const;

    // After painting: whether the page could be written, and its bytes.
    bool isWritten() const;
    QByteArray bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PrintPageEngine> mEngine;
};

// The resolution a page is drawn at: that of Qt's generator or of a page device, else 96.
int pageResolution(const QPaintDevice* device);

} // namespace jex::objects::printing
