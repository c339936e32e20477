#pragma once

// The script class "JEX::Common::UI::Label": a text shown on a form.

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/picture_properties.h>

#include <QPointer>

class QLabel;

namespace jex::objects::ui {

class LabelObject : public DisplayObject {
public:
    LabelObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~LabelObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onSyncing(bool& heavy) override;
    void applyTitle() override;

private:
    // Shows the picture when there is one, else the title.
    void updateImage();

    QPointer<QLabel> mLabel;
    PictureSettings mPicture;
    bool mPictureDirty = false;

    JEX_CORE_CLASS_GLUE(LabelObject)
};

} // namespace jex::objects::ui
