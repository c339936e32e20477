#pragma once

// The script class "JEX::Common::UI::TabForm": one page of a tab frame. It carries the data of
// its tab (title, icon, text and background colours, whether it is the selected page); every
// change asks the frame to refresh the tab at its next sync, and the frame decides which page
// is current. Its size follows what the tab widget gives it.

#include <jex_ui/objects/selectable_page_form_object.h>

#include <QColor>

namespace jex::objects::ui {

class TabFormObject : public SelectablePageFormObject {
public:
    TabFormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TabFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // What the frame reads for the tab besides the title, icon and selection.
    const QColor& getTabFgColor() const { return mTabFgColor; }
    const QColor& getTabBgColor() const { return mTabBgColor; }
    // In compatibility mode from profile 4.0.0 a page's size may not be changed.
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;

protected:
    void onCloning(IJEXObject& clone) const override;
    std::int64_t indexInFrame() const override;
    // The frame refreshes the tab at its next sync.
    void updateTab() override;

private:
    // The script's "selected": after the page's first sync a selected page is made current
    // by its frame at once.
    void setSelectedByScript(bool selected);
    // Raises the previous generation's "no changes allowed" error in its compatibility mode.
    void refuseSizeChange(const char16_t* property) const;

    QColor mTabFgColor{0, 0, 0};
    QColor mTabBgColor{Qt::white};

    JEX_CORE_CLASS_GLUE(TabFormObject)
};

} // namespace jex::objects::ui
