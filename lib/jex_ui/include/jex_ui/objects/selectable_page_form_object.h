#pragma once

// The base of the pages of frames that show one page at a time (a tab page, a tool-box
// section): the page carries whether it is the selected one and its icon, the frame shows and
// hides the page's widget, only the selected page takes part in the tab order, and every
// change of its title, icon or visibility refreshes the page's place in the frame.

#include <jex_ui/objects/page_form_object.h>

#include <QIcon>

namespace jex::objects::ui {

class SelectablePageFormObject : public PageFormObject {
public:
    ~SelectablePageFormObject() override;

    bool getSelected() const { return mSelected; }
    const QIcon& getIcon() const { return mIcon; }
    // The title the page's tab or section shows.
    const QString& getTitle() const { return title(); }
    // The frame's choice: stores the flag and notifies "selected" when it changed.
    void setSelected(bool selected);

    void setTitle(const QString& title) override;
    // Only the flag: the frame shows the page or not.
    void setVisible(bool visible) override;
    bool tabStoppable() const override;

protected:
    using PageFormObject::PageFormObject;

    // The script's "icon": an Image of the icon, void without one; an Image or what loads as
    // one becomes the icon, anything else clears it.
    static void registerIconProperty(Class& cls, ApiVersion since);

    // The page's data changed: the frame refreshes the page's tab or section.
    virtual void updateTab() = 0;
    void onLinked() override;
    // Selection, title and icon go to the clone, whose place is then refreshed.
    void onCloning(IJEXObject& clone) const override;
    void onRequestShow() override {}
    void onRequestHide() override {}
    void storeSelected(bool selected) { mSelected = selected; }

private:
    bool mSelected = false;
    QIcon mIcon;

    JEX_CORE_CLASS_GLUE(SelectablePageFormObject)
};

} // namespace jex::objects::ui
