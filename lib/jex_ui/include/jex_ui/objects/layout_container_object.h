#pragma once

// The script class "JEX::Common::UI::LayoutContainerObject": a container that places its
// children itself. Every change of its settings, its size or its children is a request;
// the requests made before the next sync pass merge into one layout pass, which raises
// "BeforeLayout", arranges the children and raises "AfterLayout" at the following sync.

#include <jex_ui/objects/container_object.h>

#include <QMargins>

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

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
    // The bars change the room the content has: its size is recalculated at the next sync.
    void setScroll(constants::ScrollBarType type) override;

    // The child layout values.
    enum ChildLayoutType : std::int64_t {
        CHILD_STD = 0,
        CHILD_HORIZONTAL = 1,
        CHILD_VERTICAL = 2,
        CHILD_GRID = 3,
        CHILD_GRIDROW = 4,
        CHILD_STACK = 6,
        CHILD_FLOW = 7,
    };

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
    // Asks for recalcSize(true) at the next sync.
    void requestSizeRecalc();

private:
    // Children in the tree's order, held while an arrangement runs.
    using Children = std::vector<Reference::Local<DisplayObject>>;
    // What the docking step takes from each side of the area.
    struct DockTotals {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t right = 0;
        std::int64_t bottom = 0;
    };
    // The inputs every arrangement takes: the area (unscaled), the origin of the inner area,
    // the automatic dimensions (measuring when either is set) and the content extent outputs.
    struct Area {
        ScaleFactor scale;
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::int64_t originX = 0;
        std::int64_t originY = 0;
        bool autoWidth = false;
        bool autoHeight = false;
        int* outWidth = nullptr;
        int* outHeight = nullptr;
        bool measuring() const { return autoWidth || autoHeight; }
        // Grows the outputs to the frame's right and bottom edges.
        void report(const QRect& frame) const;
    };

    Children displayChildren() const;
    // The area to lay out, unscaled, and the scale of the container layout.
    void getLayoutSize(ScaleFactor* scale, std::int64_t* width, std::int64_t* height) const;
    // Whether the child's width and height follow its content.
    void getUpdateWidthHeight(const DisplayObject& child, bool* autoWidth, bool* autoHeight) const;
    // Measurement cache and dispatch to the arrangement of the child layout.
    void updateLayoutMain(const ScaleFactor& scale, std::int64_t width, std::int64_t height, bool autoWidth,
                          bool autoHeight, int* outWidth, int* outHeight);
    // A child's frame from its placement: `frame` holds the current frame and receives the
    // result; `resolveLater` leaves percentage sizes to the caller, `position` applies anchors.
    void calculateFrameFromPlacement(const ScaleFactor& scale, std::int64_t width, std::int64_t height,
                                     DisplayObject& child, QRect* frame, bool resolveLater, bool position) const;
    void setChildFrame(DisplayObject& child, const QRect& frame);

    void updateLayoutStd(const Area& area);
    DockTotals updateLayoutFixed(const Area& area, const Children& children);
    void updateLayoutLinear(const Area& area, bool vertical);
    void updateLayoutFlow(const Area& area);
    void updateLayoutStack(const Area& area);
    void updateLayoutGrid(const Area& area);
    void updateLayoutGridRow();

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
    // The full-relayout request of the pass running now (its bits are cleared as it starts).
    bool mPassFullRelayout = false;
    // Content sizes measured per area and automatic dimensions; emptied by every request.
    std::map<std::tuple<std::int64_t, std::int64_t, bool, bool>, std::pair<int, int>> mMeasureCache;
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
