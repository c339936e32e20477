#pragma once

// The script class "JEX::Compatible::V51::Extension4::ListViewHeader": the title, alignments,
// visibility and width of one report column of the list view that made it ("GetHeader").
// Changes reach that list view at its next sync pass; a header without one (a clone) only
// stores them.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>

namespace jex::objects::compatible {

namespace constants {

// Alignment of list view columns and headers: 0 and 1 left, 2 centred, 3 right.
using CompatListHAlign = std::int64_t;

} // namespace constants

class Q_DECL_EXPORT ListViewHeaderObject : public core::Object {
public:
    ListViewHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ListViewHeaderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    constants::CompatListHAlign colHorzAlign() const { return mColHorzAlign; }
    constants::CompatListHAlign horizontalAlign() const { return mHorizontalAlign; }
    bool visible() const { return mVisible; }
    std::int64_t width() const { return mWidth; }
    std::string title() const { return mTitle; }
    const QString& text() const { return mText; }
    const Primitive& value() const { return mValue; }

    // notify: the property-change notification when the value changed; sync: the list view
    // applies its headers at its next sync pass, changed or not.
    void setColHorzAlign(constants::CompatListHAlign align, bool notify, bool sync);
    void setHorizontalAlign(constants::CompatListHAlign align, bool notify, bool sync);
    void setTitle(const std::string& title, bool notify, bool sync);
    void setValue(Primitive value, bool notify, bool sync);
    void setVisible(bool visible, bool notify, bool sync);
    void setWidth(std::int64_t width, bool notify, bool sync);
    // The list view the changes go to; an empty reference ends that.
    void setListView(const Reference::Local<IJEXObject>& listView);

protected:
    void notifyHeaderChanged();
    void onCloning(IJEXObject& clone) const override;

private:
    template <class T>
    void change(T& field, T value, const char16_t* property, bool notify, bool sync);

    Reference::Strong<IJEXObject> mListView;
    QString mText;
    constants::CompatListHAlign mColHorzAlign = 0;
    constants::CompatListHAlign mHorizontalAlign = 0;
    std::string mTitle;
    Primitive mValue;
    bool mVisible = true;
    std::int64_t mWidth = 100;

    friend struct ListViewHeaderBinding;
    JEX_CORE_CLASS_GLUE(ListViewHeaderObject)
};

} // namespace jex::objects::compatible
