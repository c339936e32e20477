#pragma once

// The script class "JEX::Compatible::V51::Standard::DialogBase": the UI library's dialog as the
// compatibility scripts build the previous generation's dialogs on it: a "modal" switch for
// the window modality, linkable under any parent, and a child form that takes the dialog's
// geometry when the dialog is resized.

#include <jex_core/class_glue.h>

#include <jex_ui/objects/dialog_object.h>

#include <QtGlobal>

#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT DialogBaseObject : public ui::DialogObject {
public:
    DialogBaseObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DialogBaseObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void performOnResize() override;

private:
    JEX_CORE_CLASS_GLUE(DialogBaseObject)
};

} // namespace jex::objects::compatible
