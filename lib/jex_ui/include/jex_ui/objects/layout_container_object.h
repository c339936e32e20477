#pragma once

// The script class "JEX::Common::UI::LayoutContainerObject": a container that places its
// children itself. Every change of its settings, its size or its children is a request;
// the requests made before the next sync pass merge into one layout pass, which raises
// "BeforeLayout", arranges the children and raises "AfterLayout" at the following sync.

#include <jex_ui/objects/container_object.h>

#include <QMargins>

#include <cstdint>
#include <map>

namespace jex::objects::ui {

class LayoutContainerObject : public ContainerObject {
public:
    // How many layout passes in a row the container's own layout handlers (and those of
    // the containers they change) may request before further such requests are dropped.
    static constexpr int kMaxChainedLayouts = 16;

    LayoutContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~LayoutContainerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t childLayout() const { return mChildLayout; }
    void setChildLayout(std::int64_t layout);
    std::int64_t horizontalAlign() const { return mHorizontalAlign; }
    void setHorizontalAlign(std::int64_t align);
    std::int64_t horizontalSpacing() const { return mHorizontalSpacing; }
    void setHorizontalSpacing(std::int64_t spacing);
    std::int64_t verticalAlign() const { return mVerticalAlign; }
    void setVerticalAlign(std::int64_t align);
    std::int64_t verticalSpacing() const { return mVerticalSpacing; }
    void setVerticalSpacing(std::int64_t spacing);
    const QMargins& padding() const { return mPadding; }
    void setPadding(const QMargins& padding);

    void setFrame(const QRect& frame) override;

    // A child was linked or unlinked, or its frame changed.
    void childAdded();
    void childRemoved();
    void doLayout(DisplayObject& child);

protected:
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // The layout pass: "BeforeLayout", then the arrangement; "AfterLayout" follows at the
    // next sync.
    virtual void updateLayout();
    // The concrete class recalculates its content size: now, or at the next sync.
    virtual void recalcSize(bool now);

private:
    enum RequestBit : std::uint8_t {
        LayoutPending = 0x01,
        SizePending = 0x02,
        FullRelayout = 0x04,
        ParentUpdate = 0x08,
        AfterLayoutPending = 0x10,
    };
    void regSyncUpdateLayout(bool updateSelf, bool updateParent);
    void storeSetting(std::int64_t& setting, std::int64_t value);

    std::uint8_t mRequests = LayoutPending | FullRelayout | ParentUpdate;
    // Children that asked for a relayout since the last pass, by widget.
    std::map<const QWidget*, Handle::Id> mChangedChildren;
    std::int64_t mChildLayout = 0;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mHorizontalSpacing = 0;
    std::int64_t mVerticalAlign = 0;
    std::int64_t mVerticalSpacing = 0;
    QMargins mPadding;
    // Requests made in a row from inside layout handlers.
    int mChainedRequests = 0;
    bool mChainDropped = false;

    JEX_CORE_CLASS_GLUE(LayoutContainerObject)
};

} // namespace jex::objects::ui
