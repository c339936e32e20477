#pragma once

// The script class "JEX::Common::UI::Label": a text shown on a form.

#include <jex_ui/objects/display_object.h>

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
    void applyTitle() override;

private:
    QPointer<QLabel> mLabel;

    JEX_CORE_CLASS_GLUE(LabelObject)
};

} // namespace jex::objects::ui
