#pragma once

// The script class "JEX::Common::UI::GroupBox": a layout container that draws a border about
// its children and a one-line title on or beside that border, on any side. The border is the
// frame's style sheet; the title is a label floating over the frame, placed by the style
// computation, which also makes room for it with margins and paddings.

#include <jex_ui/objects/layout_container_object.h>
#include <jex_ui/widgets/qjex_label_object.h>

#include <QFrame>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace jex::objects::ui {

namespace constants {

enum BoxStyle : std::int64_t { GROUPBOX_BOX = 0, GROUPBOX_ROUND = 1, GROUPBOX_HORZLINE = 2, GROUPBOX_VERTLINE = 3 };
enum TitleAlign : std::int64_t { GROUPBOX_ALIGN_STD = 0, GROUPBOX_LEFT = 1, GROUPBOX_CENTER = 2, GROUPBOX_RIGHT = 3 };
enum TitlePosition : std::int64_t {
    GROUPBOX_POSITION_STD = 0,
    GROUPBOX_TOP = 1,
    GROUPBOX_LEFTSIDE = 2,
    GROUPBOX_BOTTOM = 3,
    GROUPBOX_RIGHTSIDE = 4,
};
enum TitlePlacement : std::int64_t { GROUPBOX_PLACEMENT_STD = 0, GROUPBOX_OUTSIDE = 1, GROUPBOX_ONBORDER = 2 };

} // namespace constants

class GroupBoxObject : public LayoutContainerObject {
public:
    GroupBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~GroupBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* containerWidget() const override { return mContent.data(); }
    // The border also decides whether the title sits on it or outside it.
    void setBorder(const BorderInfo& border) override;
    void setUseMouseMove(std::int64_t flags) override;

    // The title shows on one line: line feeds are dropped.
    void setTitle(const QString& title) override;
    void setScroll(constants::ScrollBarType type) override;
    std::int64_t boxStyle() const { return mBoxStyle; }
    std::int64_t titleAlign() const { return mTitleAlign; }
    std::int64_t titlePosition() const { return mTitlePosition; }
    std::int64_t titlePlacement() const { return mTitlePlacement; }
    // The label that shows the title.
    QJEXLabelObject* titleLabel() const { return mTitleLabel.data(); }

protected:
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // Makes room for the title and places it.
    QString additionalStyle() const override;

private:
    void storeStyleSetting(std::int64_t& setting, std::int64_t value);
    void setTitlePlacementByBorder(std::int64_t borderType);
    // The title placement, or the one the border implies while it is the standard one.
    std::int64_t effectivePlacement() const;
    QString titleStyleSheet(std::int64_t placement) const;
    // The background behind a title on the border: the nearest coloured one at or above the
    // group box, else the application palette's.
    QString titleBackground(bool disabled) const;

    QPointer<QFrame> mFrame;
    QPointer<QWidget> mContent;
    QPointer<QJEXLabelObject> mTitleLabel;
    std::int64_t mBoxStyle = constants::GROUPBOX_BOX;
    std::int64_t mTitleAlign = constants::GROUPBOX_LEFT;
    std::int64_t mTitlePosition = constants::GROUPBOX_TOP;
    std::int64_t mTitlePlacement = constants::GROUPBOX_PLACEMENT_STD;
    std::int64_t mBorderTitlePlacement = constants::GROUPBOX_ONBORDER;
    // What the title's place was last computed from: a change of either computes it again.
    QFont mStyledFont;
    QSize mStyledSize;
    ScaleFactor mStyledScale;

    JEX_CORE_CLASS_GLUE(GroupBoxObject)
};

} // namespace jex::objects::ui
