#pragma once

// The script class "JEX::Common::UI::ToolBox": its ToolBoxForm pages as a vertical stack of
// sections of a QToolBox, one open at a time. "value" is the open section's index (-1 for
// none), mirrored into the pages' "selected"; the headers take a text colour, a background
// and a border.

#include <jex_ui/objects/paged_frame_object.h>

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QTemporaryFile>

#include <memory>

class QToolBox;

namespace jex::objects::ui {

class ToolBoxFormObject;

class ToolBoxObject : public PagedFrameObject {
public:
    ToolBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ToolBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void addWidget(DisplayObject& child) override;

    // A page's data reaches its section: selection both ways, header text, icon and tool tip.
    void updateTab(ToolBoxFormObject& page);

protected:
    int pageCount() const override;
    QWidget* pageWidget(int index) const override;
    int indexOfPageWidget(QWidget* widget) const override;
    void removePageAt(int index) override;
    bool isOwnPage(const DisplayObject& child) const override;
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // The header rule: text colour, background and border.
    QString optionalStyle() const override;

private:
    void clear();
    void updateValue();
    void setTabFgColor(const QColor& colour, bool update);
    void setTabBgColor(const QBrush& brush, bool update);
    void setTabBorder(const BorderInfo& border, bool update);
    // The user opened a section.
    void currentChanged();

    QColor mDefaultTabFgColor;
    QColor mDefaultTabBgColor;
    QPointer<QToolBox> mToolBox;
    QColor mTabFgColor;
    QString mTabFgColorStyle;
    QBrush mTabBgColor;
    QString mTabBgColorStyle;
    BorderInfo mTabBorder;
    QString mTabBorderStyle;
    std::unique_ptr<QTemporaryFile> mTabBgTextureFile;

    JEX_CORE_CLASS_GLUE(ToolBoxObject)
};

} // namespace jex::objects::ui
