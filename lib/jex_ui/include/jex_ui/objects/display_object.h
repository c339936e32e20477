#pragma once

// The script class "JEX::Common::UI::DisplayObject": the base of every visible script object.
// It binds the object to one Qt widget that the concrete class makes; the general event
// filter turns the widget's input into script events; setters only store a value, mark it
// dirty and queue the object for the runtime's sync pass, which applies frame, visibility,
// state, texts and the one style sheet of the widget.

#include <jex_ui/objects/border_info.h>
#include <jex_ui/objects/placement_info.h>
#include <jex_ui/objects/tab_order_factor.h>
#include <jex_ui/objects/widget_slot.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>
#include <jex_ui/objects/key_tables.h>

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/scale_factor.h>
#include <jexrt/widgets/event_filter.h>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QScrollEvent>
#include <QSizeF>
#include <QString>
#include <QTemporaryFile>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QDomNode;
class QKeyEvent;
class QMimeData;
class QMenu;
class QScrollBar;
class QMenuBar;

namespace jex {
class QJEXScalableLayout;
}

namespace jex::objects::ui {

class ContainerObject;
class ImageObject;
class LayoutContainerObject;
class WidgetTeardown;

namespace constants {

// Option bits of the display text of a value: 0x1 puts a zero-width space in place of each
// carriage return and each line feed (grid cells, which show one line).
// How the elements of a control array line up from their prototype's top-left corner.
enum LayoutType : std::int64_t { LAYOUT_VERTICAL = 0, LAYOUT_HORIZONTAL = 1, LAYOUT_BLANK = 3, LAYOUT_OPTIMAL = 4 };

// What a display object takes in drops (the kinds, low byte) and with which drop actions.
enum DragDropFlags : std::int64_t {
    DROP_NONE = 0,
    DROP_FILE = 0x001,
    DROP_STRING = 0x002,
    DROP_OBJECT = 0x004,
    DROP_COPYMODE = 0x100,
    DROP_MOVEMODE = 0x200,
};

// The scroll bars a scrolling widget shows; other values (3, 5) act as SCROLL_AUTO.
enum ScrollBarType : std::int64_t {
    SCROLL_AUTO = 0,
    SCROLL_NONE = 1,
    SCROLL_HORIZONTAL = 2,
    SCROLL_VERTICAL = 4,
    SCROLL_STATIC = 6,
};

enum FormatValueOption : std::int64_t {
    FORMAT_VALUE_NONE = 0,
    FORMAT_VALUE_LINE_BREAKS_TO_ZERO_WIDTH_SPACE = 0x1,
};

} // namespace constants

class DisplayObject : public core::Object, public IJEXDisplayObject {
public:
    DisplayObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    // Deletes the widget the object made (with the widgets still below it), as destroying
    // the object does.
    ~DisplayObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // Qt's bound on a widget's size (QWIDGETSIZE_MAX), and so on its place: what the x, y,
    // width and height of a visible object and of the frame window may be (a larger value
    // would be cut to 32 bits without a word).
    static constexpr std::int64_t kFrameLimit = 16777215;

    // --- IJEXDisplayObject ---
    QWidget* widget() const override { return mWidget.data(); }
    // The widget if it is made; a pending one stays pending.
    QWidget* madeWidget() const { return mWidget.made(); }
    // The object's unit scale times its parent display object's total.
    ScaleFactor totalGeometryScale() const override;
    double totalFontScale() const override;
    long long tabOrderIsLessThan(const IJEXDisplayObject& other) const override;

    // The parent display object; null at the top or below something else.
    DisplayObject* parentDisplayObject() const;
    // The parent as a container (a layout container); null when it is none.
    ContainerObject* parentContainer() const;
    LayoutContainerObject* parentLayoutContainer() const;
    // Notes what the new parent is, so that the lookups above need no cast of their own.
    void _setParent(const LocalReference& parent) override;
    // The parent goes and keeps its widget: this object's widget is hidden and stays where it
    // is, for the parent's owner to delete with it, unless the object is linked elsewhere or
    // lets go of it first.
    void leaveWidgetInPlace();

    // --- geometry and state (the unscaled frame the script sees); a class standing for
    // another window may answer with that window's ---
    virtual const QRect& frame() const { return mFrame; }
    virtual void setFrame(const QRect& frame);
    // Stores the frame a layout computed and hands it to the widget at once; the frame is
    // not dirty afterwards, so the parent is not asked for another layout by it.
    void setFrameDirect(const QRect& frame);
    virtual void setWidth(std::int64_t width);
    virtual void setHeight(std::int64_t height);
    virtual bool isVisible() const { return mVisible; }
    virtual void setVisible(bool visible);
    virtual bool isActive() const { return mActive; }
    // "shiftKey", "ctrlKey" and "altKey" of an event's modifiers.
    static IJEXObject::EventArguments modifierArguments(Qt::KeyboardModifiers mods);
    virtual void setActive(bool active);
    std::int64_t tabIndex() const { return mTabIndex; }
    void setTabIndex(std::int64_t index);
    // The layer of the object's class and the object's key among its siblings now.
    TabOrderLayer tabOrderLayer() const;
    TabOrderFactor tabOrderFactor() const;
    // Whether the object takes part in its window's tab chain: visible and active.
    virtual bool tabStoppable() const { return mVisible && mActive; }
    // The object itself or its nearest ancestor whose class is a top-level widget; null
    // when there is none.
    ContainerObject* getTopLevelWidget() const;
    std::int64_t clipLeft() const { return mClipLeft; }
    std::int64_t clipTop() const { return mClipTop; }
    void setClipLeft(std::int64_t value);
    void setClipTop(std::int64_t value);
    // The placement rules the parent layout container applies; a shared unspecified value
    // when none is set.
    const PlacementInfo& placement() const;
    void setPlacement(const PlacementInfo& placement);
    // The scale this object applies to its descendants' geometry and fonts; 1 unless a
    // class (the Form) has its own.
    virtual ScaleFactor unitGeometryScale() const { return ScaleFactor(); }
    virtual double unitFontScale() const { return 1.0; }

    // --- texts ---
    const QString& title() const { return mTitle; }
    virtual void setTitle(const QString& title);
    const QString& toolTip() const { return mToolTip; }
    void setToolTip(const QString& text);
    // How long the tool tip shows, in whole seconds (the widget's duration).
    std::int64_t toolTipDelayTime() const { return mWidget ? mWidget->toolTipDuration() / 1000 : 0; }
    void setToolTipDelayTime(std::int64_t seconds);

    // --- colours and font; an ARGB value of 0 stands for the class's standard colour ---
    const QColor& fgColor() const { return mFgColor; }
    // The background as drawn: the brush given, or the class's standard brush.
    const QBrush& bgBrush() const { return mBgBrush; }
    const QColor& inactiveFgColor() const { return mInactiveFgColor; }
    const QBrush& inactiveBgBrush() const { return mInactiveBgBrush; }
    // The background fragments ("background-color: ...; "), empty while not set.
    const QString& bgColorStyle() const { return mBgColorStyle; }
    const QString& inactiveBgColorStyle() const { return mInactiveBgColorStyle; }
    virtual void setFgColor(const QColor& color);
    // Writes of an animation's frames to the object, while the guard lives: a foreground colour
    // then reaches the widget through its palette instead of a new sheet each frame, where the
    // sheet draws nothing else in that colour (fgColorFitsPalette). The object's sheet text is
    // the same either way; endFrameChanges gives the widget its full sheet again.
    class FrameWrites {
    public:
        explicit FrameWrites(DisplayObject* object) : mObject(object) {
            if (mObject)
                mObject->mWritingFrame = true;
        }
        ~FrameWrites() {
            if (mObject)
                mObject->mWritingFrame = false;
        }
        FrameWrites(const FrameWrites&) = delete;
        FrameWrites& operator=(const FrameWrites&) = delete;

    private:
        DisplayObject* mObject;
    };
    // The run that wrote frames ended: the widget's sheet carries every rule again.
    void endFrameChanges();
    // Whether the widget's colour is carried by its palette now.
    bool fgColorOnPalette() const { return mFgColorOnPalette; }
    // A brush whose colour is Color.STD (ARGB 0) stands for the standard brush.
    virtual void setBgColor(const QBrush& brush);
    virtual void setInactiveFgColor(const QColor& color);
    virtual void setInactiveBgColor(const QBrush& brush);
    // The application's look changed: the colours given as Color.STD take the new look's, and
    // the widget gets its sheet with them at once.
    void followLook();
    // The application palette's colours of the roles: what Color.STD stands for.
    virtual QColor standardFgColor() const;
    virtual QBrush standardBgColor() const;
    virtual QColor standardInactiveFgColor() const;
    virtual QBrush standardInactiveBgColor() const;
    // The border: a border value, or one of the script's border kinds (-1 to 12), whose
    // values the actor's compatibility mode chooses; kBorderStandard leaves the widget's own.
    static constexpr std::int64_t kBorderStandard = 0x10000;
    const BorderInfo& border() const { return mBorder; }
    virtual void setBorder(const BorderInfo& border);
    void setBorder(std::int64_t type);
    static const BorderInfo& borderTypeToBorderInfo(const ActorContext& context, std::int64_t type);
    // What border properties take: a Border object, whose value goes to *border (true), or a
    // primitive read as a border kind, -1 to 12 or kBorderStandard, returned in *kind (false).
    // Another object raises Type_InvalidCast, a kind out of range PropertyAccess_OutOfRange of
    // the owner's property.
    static bool variantToBorder(const IJEXObject& owner, const symbol_t& property, const Variant& value,
                                BorderInfo* border, std::int64_t* kind);
    // The kind whose value equals the border, or -2.
    static std::int64_t borderInfoToBorderType(const ActorContext& context, const BorderInfo& border);
    // The border's fragment at the object's total geometry scale.
    QString borderInfoToStyleSheet(const BorderInfo& border) const;
    // The margins inside the object's frame, drawn as the widget's padding.
    const QMargins& margin() const { return mMargin; }
    void setMargin(const QMargins& margin);
    // Drawn through an opacity effect on the widget, present once an opacity below 1 was set.
    double opacity() const { return mOpacity; }
    virtual void setOpacity(double opacity);
    const QFont& font() const {
        // Made at the first read: the application's font, which a default font copies, asks
        // the font database, whose loading costs more than an actor's whole boot.
        if (!mFont)
            mFont.emplace(defaultFont());
        return *mFont;
    }
    // The font of an object never given one, until it takes another.
    virtual QFont defaultFont() const { return QFont(); }
    // Groups pass their font on to their items.
    virtual void setFont(const QFont& font);
    // The font scaled by the total font scale.
    QFont scaledFont() const;

    // --- style sheet ---
    // The widget's object name and the selector of its rules: the names of the object and
    // of its ancestors below the root, outermost first, or their digest when that is shorter.
    // Computed once the object has a parent and a widget, then kept.
    const QString& styleSheetIdentifier();
    // The identifier once computed; empty before.
    const QString& computedStyleSheetIdentifier() const { return mStyleSheetId; }
    // The sheet of the current fragments under the identifier.
    QString makeStyleSheet();
    void setOptionalStyle(const QString& style);
    // The text a script gave as "_optionalStyle".
    const QString& storedOptionalStyle() const { return mOptionalStyle; }
    // Rebuilds the sheet at the next sync.
    void updateStyleSheet();

    // Which mouse moves raise "MouseMove": bit 1 with the left button held, 2 with the right,
    // 4 with Shift, 8 with Ctrl, 16 with nothing held; bits 4, 8 and 16 track the mouse.
    std::int64_t useMouseMove() const { return mUseMouseMove; }
    virtual void setUseMouseMove(std::int64_t flags);

    // The function key of a key and its modifiers: a built-in key (Shift counts, the other
    // modifiers do not), else the key the root has registered for exactly these modifiers.
    static std::int64_t functionKeyFromKeyCode(ActorContext& context, std::int64_t key, Qt::KeyboardModifiers mods);

    // Marks the frame dirty and queues the object for the sync pass.
    void invalidateGeometry();

    // --- drops ---
    std::int64_t acceptDrop() const { return mAcceptDrop; }
    // Stores the flags; the widget (a scroll area's viewport) takes drops while a kind is set.
    virtual void setAcceptDrop(std::int64_t flags);

    // --- scroll bars ---
    constants::ScrollBarType scroll() const { return mScroll; }
    // Stores the mode; a scroll area's bar policies follow it at once.
    virtual void setScroll(constants::ScrollBarType type);
    // Sets the area's bar policies for a mode, horizontal before vertical. The automatic
    // mode turns both off before making them as-needed, so bars a static mode showed go.
    static void applyScrollBarType(QAbstractScrollArea* area, constants::ScrollBarType type);
    // The bars' thickness in pixels; 0 leaves it to the style.
    std::int64_t scrollBarSize() const { return mScrollBarSize; }
    // Stores the size; a scroll area's bars take it at once.
    virtual void setScrollBarSize(std::int64_t size);
    // Gives the area's bars the size through their own style sheets, which 0 empties; the
    // object's style sheet and its synchronisation are not involved.
    static void applyScrollBarSize(QAbstractScrollArea* area, std::int64_t size);

    // --- kinetic scrolling, asked by the touch scroller and by containers for their children ---
    // Whether the object scrolls a touch drag starting at the point (widget coordinates). With
    // the outputs given, the first child under the point that scrolls itself takes the drag;
    // else they receive the content position, its range and the viewport size.
    virtual bool performOnScrollPrepare(const QPointF& start, QPointF* contentPos, QRectF* contentRange,
                                        QSizeF* viewportSize);
    // Moves the bars to the scroller's content position, keeping a mostly straight drag on
    // its axis; false when there is nothing to scroll.
    virtual bool performOnScroll(const QPointF& contentPos, const QPointF& overshoot, QScrollEvent::ScrollState state);

    // The fragment of a fill, with the temporary picture file it names for a pattern or a
    // texture (null otherwise), which must live as long as the sheet.
    static std::pair<QString, std::unique_ptr<QTemporaryFile>> brushToStyleSheet(const QBrush& brush);
    // The set bits of a mask in the colour, every other pixel transparent.
    static QImage colorizeBitmap(const QImage& mask, const QColor& color);
    // What picture properties take: null gives a new empty Image, an Image is itself, any
    // other value is loaded as a new Image (readable data, a document, a URL text).
    static Reference::Local<ImageObject> variantToImage(ActorContext& context, Variant&& value);

    // Raises a script event on this object (synchronously) and gives the handler's answer
    // as "consumed" (a true result). A source that raises its event on every input keeps the
    // name's record (a function's static symbol); the text form finds the thread's record of
    // the name at each raise.
    bool raiseEvent(const symbol_t& name, IJEXObject::EventArguments&& arguments);
    bool raiseEvent(const char16_t* name, IJEXObject::EventArguments&& arguments);
    // The same without arguments, by a caller that holds a reference to this object: the send
    // is made from a copy of it.
    bool raiseEventFrom(LocalReference&& self, const symbol_t& name);
    // The same by a caller that has just found the raise not known to be heard by nothing
    // (isKnownUnheardInput, asked by a signal before it looks the object up): the send's own
    // walk answers whatever that question could have.
    bool raiseAskedEventFrom(LocalReference&& self, const symbol_t& name);
    // The same, with the arguments `make` gives, made only for a raise that may be heard.
    template <typename MakeArguments>
    bool raiseEventMaking(const symbol_t& name, MakeArguments&& make) {
        return !raiseIsKnownUnheard(name) && sendRaised(name, make());
    }
    // Whether a raise of `name` now is known to be heard by nothing (Engine::sendIsKnownUnheard).
    bool raiseIsKnownUnheard(const symbol_t& name) const;
    // Whether a send of `name` (the record its raise gives) by the object with handle `id` is
    // known to be heard by nothing (Engine::sendIsKnownUnheard) in the actor innermost on this
    // thread, which has no failure held to rethrow on entry. A widget's signal that would only
    // raise that event ends so before it looks its object up or enters its actor: both would
    // change nothing that lasts, as the raise would end at once.
    static bool isKnownUnheardInput(Handle::Id id, const symbol_t& name);

    // When set, the object's mouse (key) events stop at its widget: the filter hands them to
    // the widget itself and they never reach the parent object's widget.
    void setPreventMouseEventPropagation(bool prevent);
    void setPreventKeyEventPropagation(bool prevent);

    // Hands the frame and everything else dirty to the widget now.
    void applyNow() { onSyncingAll(); }

    // --- control arrays (set on the prototype) and hit testing ---
    std::int64_t layoutType() const { return mLayoutType; }
    std::int64_t layoutMargin() const { return mLayoutMargin; }
    std::int64_t layoutSpacing() const { return mLayoutSpacing; }
    // Each stores the value and marks the frame dirty, so the next sync lays the array out.
    // Items of choice groups also mark their array's elements for an optimal layout.
    virtual void setLayoutType(std::int64_t type);
    void setLayoutMargin(std::int64_t margin);
    void setLayoutSpacing(std::int64_t spacing);
    // The child whose widget lies under a point of this object's widget; null for none.
    LocalReference childAt(std::int64_t x, std::int64_t y) const;
    // The chain of nested objects under the point, from the direct child down.
    std::vector<LocalReference> descendantsAt(std::int64_t x, std::int64_t y) const;

    // --- script utilities: timer, cursor, scroll position, snapshot, pickers ---
    // Starts the object's one timer anew (seconds, optional one-shot flag).
    Variant fncSetTimer(std::vector<Variant>&& args);
    Variant fncRemoveTimer(std::vector<Variant>&& args);
    // The Qt id of the running timer; 0 while none runs.
    int timerId() const { return mTimerId; }
    virtual Variant fncSetCursor(std::vector<Variant>&& args);
    virtual Variant fncResetCursor(std::vector<Variant>&& args);
    virtual Variant fncSetScrollPos(std::vector<Variant>&& args);
    virtual Variant fncGetScrollPos(std::vector<Variant>&& args) const;
    Variant fncGrab(std::vector<Variant>&& args) const;
    Variant fncUpdateLayout(std::vector<Variant>&& args);
    Variant fnc_dumpNativeTree(std::vector<Variant>&& args) const;
    static Variant fncShowCalculator(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncShowCalendar(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncShowColorPicker(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncShowFontSelector(ActorContext& context, std::vector<Variant>&& args);

    // --- message box and menus ---
    // A modal message box; the flags hold the button set, the icon and the default button.
    Variant fncMessageBox(std::vector<Variant>&& args);
    // A popup menu at the mouse from a menu document or an item list; the chosen item's number.
    Variant fncPopupMenu(std::vector<Variant>&& args);
    // The menus of a menu document (XML or JSON) appended to a bar, or its items to a menu;
    // false, changing nothing, for a value that is no document or has no document element.
    static bool createMenuBarFromDocument(ActorContext& context, QMenuBar* bar, const Variant& document);
    static bool createMenuFromDocument(ActorContext& context, QMenu* menu, const Variant& document);
    // A window's script method that sets its menu: the bar emptied, then filled from the
    // document unless it is null; a value that is no document raises MethodAccess_InvalidArgs.
    static void setMenuBarDocument(ActorContext& context, QMenuBar* bar, const Variant& document);

    // The display text of a value of a type, through the format text when there is one.
    static string_t formatValue(ActorContext& context, Primitive::Type type, const Primitive& value,
                                const string_t& format, constants::FormatValueOption option);
    static string_t applyFormatValueOption(const string_t& text, constants::FormatValueOption option);

    // The name a key event carries for a Qt key code (the previous generation's in
    // compatibility mode): a key without a row is its decimal code.
    static string_t keyNameFromKeyCode(std::int64_t code, bool compat);
    // The built-in function key of a key; only the Shift state counts.
    static constants::FunctionKeyType builtinFKeyFromKeyCode(std::int64_t key, bool shift);

protected:
    // Appends the items below a document node; nothing is built at level 20 or deeper.
    static void createMenuFromDomNode(const QDomNode& node, QMenu* menu, std::int64_t level);
    // The concrete class's constructor hands over the widget it made; the object owns it.
    void setWidget(QWidget* widget);
    // A class whose widget others find by a name of its own sets that name as the identifier
    // before the object is linked; it is then never computed.
    void storeStyleSheetIdentifier(const QString& id) { mStyleSheetId = id; }
    // Or the maker that gives the widget at its first use (one that is not the object's own,
    // or one made where the object is linked, under its parent's widget), set before the
    // object is instanced: the widget's hooks are installed when it is made.
    void deferWidget(WidgetSlot::Maker&& make);
    QEventFilter* eventFilter() const { return mFilter.data(); }
    // The filter on a scroll area's viewport through which its drags reach this object.
    QDnDEventFilter* viewportDragFilter() const { return mDnDFilter.data(); }

    void onInstancing() override;
    void onLinked() override;
    // The clone takes the visible state, texts, geometry, colours, border, drops, scroll-bar
    // mode and placement; not the timer, the opacity, pending scrolls or the texture files.
    void onCloning(IJEXObject& clone) const override;
    void onUnlinking() override;
    void onDestroying() override;
    void onSyncing(bool& heavy) override;
    void onHeavySyncing() override;

    // Where the widget goes when the object is linked: the parent container's widget for
    // children, or null.
    virtual QWidget* parentWidgetForLink() const;
    // Puts the widget at the scaled, clipped frame; a class whose widget others place
    // (the root) leaves it alone.
    virtual void applyGeometry();
    // The object is to be shown (not to be shown): its widget is shown (hidden). A page of a
    // frame that shows one page at a time leaves both to the frame.
    virtual void onRequestShow() { mWidget->show(); }
    virtual void onRequestHide();
    // Grabs the touch gestures a scroll area takes (its kinetic scrolling), once, at the end of
    // the sync pass that first shows the object (a container lays its children out after its
    // show) and not before touch input exists: Qt hands every event of a widget and of all
    // below it to the recognisers of each gesture grabbed on the way up, and touches reach only
    // shown widgets.
    virtual void grabGestures();
    // True while the widget's first show should wait, later in the same sync pass (the object
    // is queued again); a container waits for its new children.
    virtual bool showWaits() { return false; }
    // The opacity reaches the widget through an opacity effect.
    virtual void applyOpacity();
    // The frame waits for the next sync.
    bool isFrameDirty() const { return mFrameDirty; }
    // Keeps the border without drawing it (a window's border is its window frame).
    void storeBorder(const BorderInfo& border) { mBorder = border; }
    // Keeps the mode `scroll` reads without touching the bars.
    void storeScroll(constants::ScrollBarType type) { mScroll = type; }
    // Declarations a class adds to the object's main rule, and rules it adds after the
    // object's rules (by default the script's optional style).
    virtual QString additionalStyle() const { return QString(); }
    // The optional style with the pictures it names in temporary files of their own.
    virtual QString optionalStyle() const { return mResolvedOptionalStyle.text; }
    // The colour fragments ("color: #aarrggbb; "), empty while not set.
    const QString& fgColorStyle() const { return mFgColorStyle; }
    const QString& inactiveFgColorStyle() const { return mInactiveFgColorStyle; }
    // The colour fragment the widget's own sheets carry: none while the palette carries it.
    QString widgetFgColorStyle() const { return mFgColorOnPalette ? QString() : mFgColorStyle; }
    // Whether a frame's colour may go through the palette: the class draws its text in it
    // alone and no rule (the disabled colour, an optional style of the object or an ancestor)
    // would draw in it or set it otherwise.
    virtual bool fgColorFitsPalette() const { return false; }
    bool sheetDrawsNothingInFgColor() const;
    // Puts the colour into the palettes of the widgets that draw the text.
    virtual void applyFgColorToPalette() {}
    // The colour moved between the sheet and the palette: the class's own sheets follow.
    virtual void onFgColorCarrierChanged() {}
    // The palette roles a sheet's "color" sets in every group, with the colour.
    static void setFgColorRoles(QWidget& widget, const QColor& color);

    // Applied with the texts at sync; classes with a text of their own show it here.
    virtual void applyTitle();
    // Applied at sync after a font change: the font, scaled by the total font scale.
    virtual void updateFont();
    // --- handlers of the widget's input: raise the script events; true consumes ---
    virtual bool performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods);
    virtual bool performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods);
    virtual bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods);
    virtual bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods);
    virtual bool performOnRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods);
    virtual bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason);
    // Raises "MouseMove" when the flags ask for what is held; the move is always consumed.
    virtual bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    virtual void performOnScrolled(bool horizontal);
    virtual bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods);
    // The script's "KeyDown"; true when a handler consumed the key.
    bool sendKeyDownEvent(std::int64_t key, Qt::KeyboardModifiers mods);
    // Clicks the button of the same top-level container whose access key the key is.
    bool performAltKey(std::int64_t key, Qt::KeyboardModifiers mods);
    // Escape that the object and its handlers left is the window's it stands in: a dialog
    // closes, as a dialog's Escape does wherever its focus is.
    bool performCancelKey(std::int64_t key, Qt::KeyboardModifiers mods);
    virtual bool performOnKeyRelease(std::int64_t key, Qt::KeyboardModifiers mods);
    // The same two with the key's event, for classes that hand it on; by default the above.
    virtual bool performOnKeyDown(QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers mods) {
        return performOnKeyPress(key, mods);
    }
    virtual bool performOnKeyUp(QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers mods) {
        return performOnKeyRelease(key, mods);
    }
    virtual void performOnEnter();
    virtual void performOnLeave();
    // --- drops: whether the flags take the payload with the action; the drop raises one
    // "Dropped" per kind taken (text, files, object) ---
    virtual bool performOnDragEnter(const QMimeData* data, Qt::DropAction action);
    virtual void performOnDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                   Qt::MouseButtons buttons, const QPoint& pos);
    virtual void performOnDragLeave();
    virtual void performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                  Qt::MouseButtons buttons, const QPoint& pos);
    // Raises "Dropped" with the kind, the dropped data (null for an object that did not
    // resolve), the mode, position, keys and buttons added to the extra arguments. Item views
    // add the item under the cursor before calling this.
    virtual void sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                  Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                  IJEXObject::EventArguments&& extra);
    // The arguments of "Dropped" (also of events shaped like it) over the extra ones.
    IJEXObject::EventArguments droppedEventArguments(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                                     Qt::KeyboardModifiers mods, Qt::MouseButtons buttons,
                                                     const QPoint& pos, IJEXObject::EventArguments&& extra) const;
    // How far the widget's content is scrolled, in pixels: a scroll area's bar values, none for
    // another widget. A view whose bars count rows rather than pixels answers for itself.
    virtual QPoint scrolledContentOffset() const;
    // The kinetic scroll position and where the current scroll started.
    const QPointF& lastScrollPosition() const { return mScrollPosition; }
    void setLastScrollPosition(const QPointF& position) { mScrollPosition = position; }
    // A bar a touch drag can move: present, visible and with a range.
    static bool isScrollBarUsable(const QScrollBar* bar);
    // Below this many pixels across a mostly straight drag, the other axis does not move.
    static constexpr std::int64_t kAxisLockThreshold = 20;

    // A widget position in script coordinates: divided by the total geometry scale.
    QPoint unscaledPosition(const QPoint& pos) const;
    // The event arguments of a mouse event: "xPos", "yPos" and the modifier flags.
    IJEXObject::EventArguments mouseArguments(const QPoint& pos, Qt::KeyboardModifiers mods) const;

    // Uninstalls the filter and deletes the widget once control has left its handlers (with
    // the torn-down tree it waits in, if any); the object shows nothing afterwards.
    virtual void releaseWidget();

    // The value's display text with the object's declared type choosing the formatter.
    string_t formatValue(const Primitive& value, const string_t& format, constants::FormatValueOption option) const;
    // Moves the vertical (4) or else the horizontal scroll bar of a scrolling widget.
    void setScrollPos(std::int64_t direction, int position);
    // The direction argument at `at` of the scroll methods: vertical (4) when absent, else 2
    // or 4; another raises MethodAccess_InvalidArgs.
    static std::int64_t scrollDirection(const std::vector<Variant>& args, std::size_t at);
    // Moves the elements of the array this object is the prototype of, from the origin.
    void doLayoutArray(std::int64_t type, const QPoint& origin);
    // The arrangement the prototype's class gives an optimal layout: horizontal but for check
    // and option items, which are sized to their content.
    virtual std::int64_t arrayLayoutTypeFor(std::int64_t type) const { return type == 4 ? 1 : type; }
    // Raises "Timer" for the timer that setTimer started; other timers of the widget pass.
    virtual void performOnTimer(std::int64_t id);
    // A scroll position set before the first sync is applied once the widget is laid out.
    void onAfterFirstSync() override;

private:
    // The send of a raise not known to be unheard, from `sender` (this object).
    bool sendRaised(const symbol_t& name, IJEXObject::EventArguments&& arguments);
    bool sendRaised(LocalReference&& sender, const symbol_t& name, IJEXObject::EventArguments&& arguments);
    // A scroll area's gestures are grabbed now or once touch input comes (grabGestures).
    void grabGesturesWhenTouched();
    void onSyncingAll();
    // The sheet of the current fragments with the colour fragment given.
    QString composeStyleSheet(const QString& fgColorStyle);
    void setFgColorOnPalette(bool onPalette);
    // Takes the reports of the object's event filters to its handlers.
    class FilterClient;
    // The object's filters and marks on its widget, once the widget exists.
    void hookWidget();
    void stopTimer();
    void applyStyleSheet();
    // The colours given as Color.STD, one bit each: while any is, the object follows the
    // application's look.
    static constexpr std::uint8_t kStandardFg = 1, kStandardBg = 2, kStandardInactiveFg = 4, kStandardInactiveBg = 8;
    void setStandardColors(std::uint8_t colors);
    void markStandardColor(std::uint8_t color, bool standard);
    // The widget is shown or hidden as the object is.
    void applyShown();
    void writeFrameProperty();
    void applyClip(const ScaleFactor& scale);
    void keepIdentifierDistinct();
    void keepIdentifiersDistinctBelow();
    void applyPendingStyleSheet();

    WidgetSlot mWidget;
    // The torn-down tree the widget waits in, and the object's place among its holders.
    friend class WidgetTeardown;
    WidgetTeardown* mTeardown = nullptr;
    std::uint32_t mTeardownSlot = 0;
    // Left hidden where it stands by a parent that went, whose widget the object does not own.
    bool mLeftInPlace = false;
    // What the parent last given is: a cross cast from the object interface costs hundreds of
    // instructions, and the sync pass asks for the parent many times per object.
    enum class ParentKind : std::uint8_t { Other, Display, Container, LayoutContainer };
    ParentKind mParentKind = ParentKind::Other;
    QPointer<QEventFilter> mFilter;
    // A scroll area's drags arrive at its viewport, watched by this filter.
    QPointer<QDnDEventFilter> mDnDFilter;
    std::int64_t mAcceptDrop = 0;
    constants::ScrollBarType mScroll = constants::SCROLL_AUTO;
    std::int64_t mScrollBarSize = 0;
    QPointF mScrollPosition;
    QPointF mScrollStart;
    QRect mFrame{0, 0, 100, 100};
    // Null while nothing is specified.
    std::unique_ptr<PlacementInfo> mPlacement;
    std::int64_t mTabIndex = 32767;
    std::int64_t mClipLeft = 0;
    std::int64_t mClipTop = 0;
    std::int64_t mUseMouseMove = 0;
    QString mTitle;
    QString mToolTip;
    QColor mFgColor{QColor::fromRgba(0)};
    QBrush mBgBrush{QColor::fromRgba(0)};
    QBrush mInactiveBgBrush{QColor::fromRgba(0)};
    std::unique_ptr<QTemporaryFile> mBgTextureFile;
    std::unique_ptr<QTemporaryFile> mInactiveBgTextureFile;
    BorderInfo mBorder;
    QString mBorderStyle;
    QMargins mMargin;
    QString mMarginStyle;
    double mOpacity = 1.0;
    bool mOpacityDirty = false;
    QColor mInactiveFgColor{QColor::fromRgba(0)};
    QString mFgColorStyle;
    QString mBgColorStyle;
    QString mInactiveFgColorStyle;
    QString mInactiveBgColorStyle;
    QString mStyleSheetId;
    mutable std::optional<QFont> mFont;
    // A font set by the script (a clone takes it over).
    bool mFontSet = false;
    QString mOptionalStyle;
    struct ResolvedStyle {
        QString text;
        std::vector<std::unique_ptr<QTemporaryFile>> files;
    };
    // Each picture the style names loaded as an Image loads it (its errors pass through) and
    // put into a temporary file that the returned text names instead.
    ResolvedStyle resolveStyleResources(const QString& style);
    ResolvedStyle mResolvedOptionalStyle;
    // The sheet last given to the widget: a new sheet is applied only when its text differs
    // (equal hashes of different texts are no reason to keep the old sheet).
    QString mAppliedStyleSheet;
    bool mVisible = true;
    bool mActive = true;
    enum class GestureGrab : std::uint8_t { NotYet, Pending, Done };
    GestureGrab mGestureGrab = GestureGrab::NotYet;
    bool mFrameDirty = true;
    bool mStateDirty = true;
    bool mTextDirty = true;
    bool mFontDirty = false;
    bool mStyleDirty = true;
    bool mWritingFrame = false;
    bool mFgColorOnPalette = false;
    bool mFgPaletteDirty = false;
    std::uint8_t mStandardColors = 0;
    // The frame last written to the widget's property, and that widget.
    QPointer<QWidget> mFrameCarrier;
    QRect mWrittenFrame;
    // Set by a new tab index and by linking: the parent container orders the object again.
    bool mTabIndexDirty = true;
    std::int64_t mLayoutType = 0;
    std::int64_t mLayoutMargin = 0;
    std::int64_t mLayoutSpacing = 0;
    int mTimerId = 0;
    bool mTimerOneShot = false;
    bool mPreventMouseEventPropagation = false;
    bool mPreventKeyEventPropagation = false;
    // A scroll position a script set before the first sync: direction 1 is none.
    std::int64_t mPendingScrollDirection = 1;
    int mPendingScrollPosition = 0;

    JEX_CORE_CLASS_GLUE(DisplayObject)
};

} // namespace jex::objects::ui
