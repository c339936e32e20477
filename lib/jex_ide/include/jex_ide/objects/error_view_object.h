#pragma once

// The script class "JEX::IDE::ErrorView": the IDE scripts' pane of errors and warnings. Its
// widget lists what the runtime and the IDE log while the pane exists; opening a row, or
// stepping to it, raises "ItemDoubleClicked" with the row's "url", "line" and "index", so the
// script can open the source there. `count` is the number of rows, hidden ones included.

#include <jex_ide/widgets/qjex_error_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <QMetaObject>
#include <QPointer>

#include <vector>

namespace jex::objects::ide {

class ErrorViewObject : public ui::DisplayObject {
public:
    ErrorViewObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ErrorViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXErrorView* view() const { return mView.data(); }
    std::int64_t count() const;

private:
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);
    Variant fncClearFile(std::vector<Variant>&& args);
    Variant fncGoToFirstError(std::vector<Variant>&& args);
    // Every widget inside the view takes the pane font of "error_view"; the view keeps its own.
    void updateFontConfig();
    void performOnItemDoubleClicked(const QString& url, int line, int index);

    QPointer<QJEXErrorView> mView;
    // Cut when the object goes: the view outlives it until control has left its handlers.
    std::vector<QMetaObject::Connection> mConnections;

    JEX_CORE_CLASS_GLUE(ErrorViewObject)
};

} // namespace jex::objects::ide
