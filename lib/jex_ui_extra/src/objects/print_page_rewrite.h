#pragma once

// The print form's rewrite of one page's SVG read and written as a stream: the same result as
// the form's DOM conversion (marker rectangles gone, the texts between them clipped and scaled
// back, groups without texts lose their font attributes and groups with texts their stroke
// ones, empty groups gone), without building a document tree for every page.

#include <jex_ui_extra/objects/print_form_object.h>

#include <QByteArray>
#include <QString>
#include <QStringRef>

namespace jex::objects::printing {

class PrintPageWriter;

// The rectangles a text field draws around its enlarged text, known by their corner.
enum class PageMarker { None, BeginClip, EndClip, BeginScale, EndScale };
PageMarker pageMarkerAt(int x, int y);

// What the markers met so far say of the next text: the clip's size and the scale.
struct PageMarkerState {
    bool inClip = false;
    QString clipWidth;
    QString clipHeight;
    bool inScale = false;
    double scaleX = 0;
    double scaleY = 0;

    // A marker with its rectangle's width and height.
    void note(PageMarker marker, const QString& width, const QString& height);
    // The transform that scales the text back, made when the scale is noted.
    QString transform;
    const QString& scaleTransform() const { return transform; }
};

// A group holding a text loses its stroke attributes, any other group its font attributes.
bool isDroppedGroupAttribute(const QStringRef& name, bool holdsText);

// The clip path and the clipping (and scaling) group that the text about to be written goes
// in; the text and the group's end follow.
void writeClipGroup(PrintPageWriter& writer, const PageMarkerState& state, PrintFormObject::PrintInfo& info);

// The rewritten page, indented by one space a level; an SVG that cannot be read (also one cut
// short) gives empty bytes. Clip and group numbers go on in info.
QByteArray rewritePageSvg(const QByteArray& svg, PrintFormObject::PrintInfo& info);

} // namespace jex::objects::printing
