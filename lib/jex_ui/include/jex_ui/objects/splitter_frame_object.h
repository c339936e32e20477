#pragma once

// The script class "JEX::Common::UI::SplitterFrame": two panes side by side or above each
// other with a handle between them that the user can drag. The QSplitter owns the panes'
// geometry; the frame turns its split position (logical units from either edge, or percent)
// with its bounds into pane sizes at each sync, and a drag back into a position.

#include <jex_ui/objects/container_object.h>

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>

class QSplitter;

namespace jex::objects::ui {

namespace constants {

enum SplitDirection : std::int64_t { SPLIT_VERTICAL = 0, SPLIT_HORIZONTAL = 1 };
// 2 counts from the second pane's edge; it has no script constant.
enum SplitPolicy : std::int64_t { SPLIT_ABSOLUTE = 0, SPLIT_RELATIVE = 1, SPLIT_FROM_SECOND = 2 };
enum ThumbStyle : std::int64_t { SPLIT_STD = 0, SPLIT_GRIP = 1, SPLIT_ETCHED = 2, SPLIT_STYLE = 3 };

} // namespace constants

class SplitterFrameObject : public ContainerObject {
public:
    SplitterFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SplitterFrameObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void addWidget(DisplayObject& child) override;
    void removeWidget(DisplayObject& child) override;
    // The splitter index of a pane's widget; -1 while it is not in the splitter.
    std::int64_t getIndex(const DisplayObject& pane) const;
    // Applies every setting again: a setting such as resize reaches the handle only once two
    // panes exist.
    void rebuild();
    // The panes recalculate their sizes: now, or at their next sync.
    void recalcChildren(bool now);

    std::int64_t splitPosition() const { return mSplitPosition; }
    // The texture brush of the grip style: 8 x 8 diagonal dots in light and dark shades of
    // the thumb colour.
    QBrush createGripBrush() const;

protected:
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;
    // The handle's rule: its look and its thickness.
    QString optionalStyle() const override;

private:
    void clear();
    void setResize(bool enabled);
    void setThumbColor(const QColor& color, bool updateStyle);
    void setThumbSize(std::int64_t size, bool updateStyle);
    void setThumbStyle(std::int64_t style, bool updateStyle);
    void setThumbStyle(const QString& text, bool updateStyle);
    void setSplitDirection(std::int64_t direction, bool updateStyle);
    void setSplitPolicy(std::int64_t policy);
    void storePosition(std::int64_t& position, std::int64_t value);
    // The geometry scale along the split direction.
    double scale() const;
    std::int64_t scaledPosition(std::int64_t value) const;
    // The pixels of both panes together; 0 with fewer than two panes.
    std::int64_t range() const;
    // The stored position with its bounds as pane sizes.
    void updatePosition();
    // The user dragged the handle to pos pixels.
    void setScaledSplitPosition(std::int64_t pos);
    QString styleEtched() const;
    void updateTexture();
    // Before the first sync two panes follow their tab indexes.
    void orderPanesByTabIndex();

    QPointer<QSplitter> mSplitter;
    bool mResize = true;
    QColor mThumbColor;
    std::int64_t mThumbSize = 1;
    std::int64_t mThumbStyle = constants::SPLIT_STD;
    QString mThumbStyleText;
    QString mGripStyle;
    std::int64_t mSplitDirection = constants::SPLIT_VERTICAL;
    std::int64_t mSplitPolicy = constants::SPLIT_RELATIVE;
    std::int64_t mSplitPosition = 50;
    std::int64_t mMinPosition = 0;
    std::int64_t mMaxPosition = 0;
    // The picture the grip style names; lives as long as the style text does.
    std::unique_ptr<QTemporaryFile> mGripTextureFile;

    JEX_CORE_CLASS_GLUE(SplitterFrameObject)
};

} // namespace jex::objects::ui
