#pragma once

// The script class "JEX::Common::Printing::ImageField": the picture cell of print forms. It
// shows its image in a label, sized by its resize mode and the geometry scale of its
// ancestors, and draws that label's look into a page's SVG without rendering the widget.

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/picture_sizing.h>

#include <jex_core/class_glue.h>

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <memory>

class QPainter;

namespace jex::objects::printing {

class ImageFieldObject : public ui::DisplayObject {
public:
    ImageFieldObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ImageFieldObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Draws the label's background, frame and picture at (x, y, width, height); an image cell
    // ignores the suppression.
    virtual void SvgRender(QPainter* painter, std::int64_t passThrough, std::int64_t x, std::int64_t y,
                           std::int64_t width, std::int64_t height, bool suppressText);

    void setWidth(std::int64_t width) override;
    const QPixmap& shownImage() const { return mPicture.shown; }

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    // A change of the geometry scale shows the image at the new scale.
    void applyGeometry() override;

private:
    void setHorizontalAlign(std::int64_t align);
    void setVerticalAlign(std::int64_t align);
    void setImage(Variant&& value);
    void updateImage();
    Variant fncClear(std::vector<Variant>&& args);

    ui::SizedPicture mPicture;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    QPointer<QLabel> mLabel;

    JEX_CORE_CLASS_GLUE(ImageFieldObject)
};

} // namespace jex::objects::printing
