#pragma once

// The script class "JEX::Compatible::V51::Extension4::Image": the display library's image with
// the previous generation's members (a constructor copying another image, "LoadImage",
// "RemoveImage", "Rotate", "ModifyBrightness", "Save") and an auto-update registry. Another
// object registers one of its script methods with the image; every change of the picture
// then calls it back with the image. The registry holds handle ids, never references, so it
// keeps no object alive; entries of objects gone are dropped by the next pass.

#include <jex_ui/objects/image_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT ImageObject : public ui::ImageObject {
public:
    ImageObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ImageObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Whether anything is registered; pending removals still count.
    bool hasAutoUpdate() const { return !mAutoUpdateTargets.empty(); }

private:
    struct AutoUpdateKey {
        Handle::Id handle;
        symbol_t method;
        bool operator<(const AutoUpdateKey& other) const {
            if (handle.id() != other.handle.id())
                return handle.id() < other.handle.id();
            return method < other.method;
        }
    };

    // Calls every registered method back with the image.
    void doUpdate();
    void replacePicture(const QPixmap& pixmap);

    Variant constructor(std::vector<Variant>&& args);
    Variant fncLoadImage(std::vector<Variant>&& args);
    Variant fncRemoveImage(std::vector<Variant>&& args);
    Variant fncRotate(std::vector<Variant>&& args);
    Variant fncModifyBrightness(std::vector<Variant>&& args);
    Variant fncSaveV(std::vector<Variant>&& args) const;
    Variant fncRegisterAutoUpdate(std::vector<Variant>&& args);
    Variant fncRemoveAutoUpdate(std::vector<Variant>&& args);
    Variant fncDoUpdate(std::vector<Variant>&& args);
    AutoUpdateKey keyOf(const std::vector<Variant>& args) const;

    std::set<AutoUpdateKey> mAutoUpdateTargets;
    std::set<AutoUpdateKey> mRemovedAutoUpdateTargets;

    JEX_CORE_CLASS_GLUE(ImageObject)
};

} // namespace jex::objects::compatible
