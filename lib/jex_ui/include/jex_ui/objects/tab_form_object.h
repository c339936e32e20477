#pragma once

// The script class "JEX::Common::UI::TabForm": one page of a tab frame. It carries the data of
// its tab (title, icon, text and background colours, whether it is the selected page); every
// change asks the frame to refresh the tab at its next sync, and the frame decides which page
// is current. Its size follows what the tab widget gives it.

#include <jex_ui/objects/page_form_object.h>

#include <QColor>
#include <QIcon>

namespace jex::objects::ui {

class TabFormObject : public PageFormObject {
public:
    TabFormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TabFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // What the frame reads for the tab.
    bool getSelected() const { return mSelected; }
    const QIcon& getIcon() const { return mIcon; }
    const QColor& getTabFgColor() const { return mTabFgColor; }
    const QColor& getTabBgColor() const { return mTabBgColor; }
    // The frame's choice: stores the flag and notifies "selected" when it changed.
    void setSelected(bool selected);

    void setTitle(const QString& title) override;
    // Only the flag: the frame shows or hides the tab.
    void setVisible(bool visible) override;
    // Only the current page takes part in the tab order.
    bool tabStoppable() const override;
    // In compatibility mode from profile 4.0.0 a page's size may not be changed.
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;

protected:
    void onLinked() override;
    void onCloning(IJEXObject& clone) const override;
    std::int64_t indexInFrame() const override;
    // The tab widget shows and hides the pages.
    void onRequestShow() override {}
    void onRequestHide() override {}

private:
    // The script's "selected": after the page's first sync a selected page is made current
    // by its frame at once.
    void setSelectedByScript(bool selected);
    void updateTab();
    // Raises the previous generation's "no changes allowed" error in its compatibility mode.
    void refuseSizeChange(const char16_t* property) const;

    bool mSelected = false;
    QColor mTabFgColor{0, 0, 0};
    QColor mTabBgColor{Qt::white};
    QIcon mIcon;

    JEX_CORE_CLASS_GLUE(TabFormObject)
};

} // namespace jex::objects::ui
