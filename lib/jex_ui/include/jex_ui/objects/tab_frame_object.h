#pragma once

// The script class "JEX::Common::UI::TabFrame": a container that shows its TabForm pages as the
// pages of a tab widget, one at a time. "value" is the current page's index (-1 for none);
// style, position, arrangement and tab size become the tab bar's style sheet at the next sync;
// each page's data reaches its tab at the frame's next sync.

#include <jex_ui/objects/paged_frame_object.h>
#include <jex_ui/widgets/qjex_tab_bar_object.h>
#include <jex_ui/widgets/qjex_tab_widget_object.h>

#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QStackedWidget;
class QTimer;

namespace jex::objects::ui {

class TabFormObject;

namespace constants {

enum TabArrangement : std::int64_t { TAB_ARRANGEMENT_STD = 0, TAB_FIXEDWIDTH = 1, TAB_NOSCROLL = 2, TAB_RAGGEDRIGHT = 3 };
enum TabPosition : std::int64_t { TAB_POSITION_STD = 0, TAB_RIGHT = 1, TAB_BOTTOM = 2, TAB_LEFT = 3 };
// 3 is the script's own style text; it has no script constant.
enum TabStyle : std::int64_t { TAB_FLAT = 0, TAB_NONE = 1, TAB_PUSH = 2, TAB_STYLE_TEXT = 3 };

} // namespace constants

class TabFrameObject : public PagedFrameObject {
public:
    TabFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TabFrameObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void addWidget(DisplayObject& child) override;

    // A page selected by a script becomes the value at once and the current tab at the sync.
    void setValueAndChildSelected(std::int64_t index);
    // The page's tab is refreshed at the next sync (after the first).
    void regSyncUpdateTab(const TabFormObject& page);
    // What a page asks when its title, icon, colours or visibility changed.
    void updateTab(const TabFormObject& page) { regSyncUpdateTab(page); }
    QJEXTabBarObject* tabBar() const { return mTabBar.data(); }
    // Whether the pages have all been shown once after the first sync; until then a user's
    // change of tab is not taken as the value.
    bool isActivated() const { return mActivated; }

protected:
    int pageCount() const override;
    QWidget* pageWidget(int index) const override;
    int indexOfPageWidget(QWidget* widget) const override;
    void removePageAt(int index) override;
    bool isOwnPage(const DisplayObject& child) const override;
    // Focus that was inside the frame when the tab bar announced the change goes to the page.
    void onValueSet(SelectablePageFormObject* page) override;
    void onInstancing() override;
    void onDestroying() override;
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // Every move reaches the tab bar too, so that a movable tab follows the pointer's drag.
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;

private:
    void clear();
    void updateValue();
    void updateTabMain(TabFormObject& page);
    // The tab bar's style sheet as the settings make it.
    QString tabBarStyleSheet() const;
    void updateTabBarStyle();
    void regSyncUpdate();
    void setTabStyle(const QString& text);
    bool hasPages() const;
    // The user's change of tab, one turn of the event loop after it.
    void currentChanged();
    // The tab bar is about to change tabs: the focus leaves the old page.
    void currentChanging();
    // A tab the user dragged elsewhere: the page shown stays, and the value is its new index.
    void tabMoved();
    void activate();

    QPointer<QJEXTabWidgetObject> mTabWidget;
    QPointer<QJEXTabBarObject> mTabBar;
    QPointer<QStackedWidget> mStackedWidget;
    QPointer<QTimer> mActivationTimer;
    std::int64_t mArrangement = 0;
    std::int64_t mTabHeight = 0;
    std::int64_t mTabPosition = 0;
    std::int64_t mTabStyle = 0;
    QString mTabStyleText;
    std::int64_t mTabWidth = 0;
    bool mTabMovable = false;
    std::vector<Handle::Id> mPendingTabs;
    bool mNeedUpdate = false;
    bool mActivated = false;
    bool mFocusWasInside = false;

    JEX_CORE_CLASS_GLUE(TabFrameObject)
};

} // namespace jex::objects::ui
