#pragma once

// The design surface of a UI document: a transparent graphics view laid over the live widgets
// of the document's design-time actor. It draws only trackers that follow the objects, their
// frames and handles, guide lines and the previews of adding and pasting; every change made on
// it is an edit of the document's script model followed by a statement run in that actor.
// GUI thread only.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/script_manager.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/widgets/design_widget_host.h>

#include <jex/base.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QDataStream;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QPrinter;
class QRubberBand;
class QTimer;

namespace jex {

class ActorContext;
class Class;
class DesignWidget;
class QInlineEdit;
class RootWidget;

enum class DesignerState : std::int64_t {
    Normal = 0,
    AddObject = 1,
    PasteMove = 2,
};

// The tracker of one design-visible object: it lies exactly over the object's widget, and
// while selected shows a dotted frame and the handles that resize it.
class QGraphicsTrackerItem : public QGraphicsItem {
public:
    // One of the eight resize handles; its kind is a set of edge bits.
    class QGraphicsHandleItem : public QGraphicsItem {
    public:
        enum Edge { Top = 1, Bottom = 2, Left = 4, Right = 8 };

        QGraphicsHandleItem(int kind, QGraphicsTrackerItem* tracker);
        ~QGraphicsHandleItem() override;

        int kind() const { return mKind; }
        QGraphicsTrackerItem* tracker() const;

        QRectF boundingRect() const override;
        void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    protected:
        void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
        void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
        void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
        QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    private:
        int mKind;
        QPointF mPressPos;
        QPointF mPressOffset;
        float mDragDistance = 0;
    };

    // The object must not be null; `rect` is in the parent item's coordinates.
    QGraphicsTrackerItem(const Reference::Local<IJEXObject>& object, const QRectF& rect, QGraphicsItem* parent);
    ~QGraphicsTrackerItem() override;

    // The outline of a rectangle: 2 units outside its top-left, 1 unit inside its bottom-right.
    static QRectF outlineRect(const QRectF& rect);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Moves the tracker to the rectangle's top-left and sizes it (parent coordinates).
    void setTrackerRect(const QRectF& rect);
    QRectF trackerRect() const { return mRect; }
    void updateHandlePositions();

    Handle::Id handleId() const;
    const QList<QGraphicsHandleItem*>& handles() const { return mHandles; }
    QGraphicsRectItem* frameItem() const { return mFrame; }
    // The 8-unit band inside the outline.
    QRegion frameBand() const;

    bool isMovable() const { return mMovable; }
    bool isResizable() const { return mResizable; }
    bool isRubberbandAvailable() const { return mRubberbandAvailable; }
    QPointF lastPos() const { return mLastPos; }
    void setLastPos(const QPointF& pos) { mLastPos = pos; }
    void setKeepHandles(bool keep) { mKeepHandles = keep; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    friend class QGraphicsHandleItem;
    friend class DesignWidget;

    QList<QGraphicsHandleItem*> mHandles;
    QGraphicsRectItem* mFrame = nullptr;
    QRectF mRect;
    QPointF mPressPos;
    QPointF mLastPos;
    float mDragDistance = 0;
    QPointer<QRubberBand> mRubberBand;
    QPoint mBandOrigin;
    bool mMovable = false;
    bool mResizable = false;
    bool mRubberbandAvailable = false;
    bool mKeepHandles = false;
};

class DesignWidget : public QGraphicsView {
    Q_OBJECT
public:
    using Object = Reference::Local<IJEXObject>;
    using Message = std::unordered_map<symbol_t, std::any>;
    using SelectionInfo = std::unordered_map<string_t, string_t>;

    // One copied object in the copy buffer.
    struct CopyObjectInfo {
        symbol_t name;
        qname_t className;
        QRect rect;
        QString propertyText;
        QList<CopyObjectInfo> children;
    };

    // The clipboard format of the copy buffer.
    static const char* copyBufferMimeType();
    // The reader's limits: a buffer beyond them is refused as a whole.
    static constexpr int maxCopyBufferRecords = 10000;
    static constexpr int maxCopyBufferDepth = 64;

    explicit DesignWidget(QWidget* parent);
    ~DesignWidget() override;

    // The design widget that shows the scene of a tracker or handle (fatal when there is none).
    static DesignWidget* designWidgetOf(const QGraphicsItem* item);

    // --- set-up ---
    void setup(DesignWidgetHost* host, bool notify);
    void setup(bool notify) { setup(nullptr, notify); }
    void delayedSetup(DesignWidgetHost* host, bool notify);
    void delayedSetup(bool notify) { delayedSetup(nullptr, notify); }
    DesignWidgetHost* host() const;
    // The document is being destroyed: the surface and its scene, which may outlive its own
    // parts while its children go, ask it nothing more.
    void forgetHost();
    // The design-time actor was replaced: its objects, which the trackers stand for, went with it.
    // The trackers go too until the next set-up; the selection's path names stay for it.
    void forgetTrackers();
    ScriptManager& scriptManager() { return mScriptManager; }
    const ScriptManager& scriptManager() const { return mScriptManager; }
    // The design-time actor's context; null without a host or actor.
    ActorContext* designContext() const;

    // --- settings ---
    QSize grid() const { return mGrid; }
    QPoint gridOffset() const { return mGridOffset; }
    bool showGrid() const { return mShowGrid; }
    bool enabledShowGrid() const { return mEnabledShowGrid; }
    bool snapGrid() const { return mSnapGrid; }
    bool snapObject() const { return mSnapObject; }
    bool editLock() const { return mEditLock; }
    void setGridSize(const QSize& size);
    void setShowGrid(bool on);
    void setEnabledShowGrid(bool on);
    void setSnapGrid(bool on);
    void setSnapObject(bool on);
    void setEditLock(bool on);
    void updateShowGrid();
    // The settings a document stored ("setDesignConfig"), applied without telling the document
    // back; the caller brings its tool bar in step.
    void applyDesignConfig(bool showGrid, bool snapGrid, bool snapObject, const QSize& grid, bool editLock);
    // The minimum length of a mouse drag that changes anything ("settings/ide/designer/min_drag_distance").
    static double minDragDistance();

    DesignerState designerState() const { return mDesignerState; }
    void setDesignerState(DesignerState state);
    string_t classNameToAdd() const { return mClassNameToAdd; }
    void setClassNameToAdd(const string_t& name);
    // Name prefixes per class (qualified class name -> prefix), first number and digit count.
    void setObjectNaming(const QHash<QString, QVariant>& prefixes, int startNumber, int digits);

    // --- the tracker tree ---
    QGraphicsTrackerItem* rootTracker() const { return mFormTracker; }
    QGraphicsTrackerItem* defaultContainerTracker() const { return mDefaultContainerTracker; }
    QGraphicsTrackerItem* createTrackerItem(int dx, int dy, Object parent, QGraphicsItem* parentItem,
                                            const PasteObjectInfo& info);
    QGraphicsTrackerItem* findTrackerItemByHandleId(Handle::Id id, QGraphicsTrackerItem* start = nullptr) const;
    QGraphicsTrackerItem* findTrackerItemByPosition(const QPoint& pos) const;
    Object getJexObjectFromTrackerItem(const QGraphicsTrackerItem* tracker) const;
    QList<QGraphicsTrackerItem*> getSelectedTrackerItems() const;
    QGraphicsTrackerItem* findFormObjectTrackerItemFromSelectedObject(const QList<QGraphicsTrackerItem*>& trackers,
                                                                     const std::vector<qname_t>& classNames) const;
    QGraphicsTrackerItem* findFormObjectTrackerItemFromSelectedObject(QGraphicsTrackerItem* start,
                                                                     const std::vector<qname_t>& classNames) const;
    QRectF selectedBoundingRect() const { return mSelectedBoundingRect; }
    const std::set<int>& snapColumns() const { return mSnapColumns; }
    const std::set<int>& snapRows() const { return mSnapRows; }
    const std::vector<string_t>& selectedPathNames() const { return mSelectedPathNames; }
    void updateTrackerClipping();

    // --- snapping ---
    // A value snapped to the nearest member of the set within the threshold: (snapped, distance),
    // distance -1 when none is near.
    static std::pair<int, int> getSnappedValue(const std::set<int>& values, int value, int threshold);
    QPointF getSnappedPos(const QRectF& rect) const;
    QPoint getSnappedPos(const QPoint& point) const;

    // --- selection ---
    Object getSelectedObject() const;
    std::vector<Handle::Id> selectedObjectHandles() const;
    void restoreSelectPropertyValue();
    std::int64_t getSelectedObjectsInfo(SelectionInfo& info) const;

    // --- script positions and availability ---
    std::int64_t getPositionFunction(const Object& object, const symbol_t& name) const;
    std::int64_t getPositionProperty(const Object& object, const symbol_t& name) const;
    std::int64_t getPositionReference(const Object& object) const;
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    bool isCopyAvailable(const std::vector<Object>& objects) const;
    bool isDeleteAvailable(const std::vector<Object>& objects) const;
    bool isMoveAvailable(const Object& object) const;
    bool isResizeAvailable(const Object& object) const;
    bool isPasteAvailable(const Object& target) const;
    bool isPasteMovable() const;
    bool isInlineEditAvailable(const Object& object) const;

    // --- script changes ---
    void addFunction(const Object& object, const string_t& name, const std::vector<string_t>& argumentNames);
    void setPropertyValue(const QList<Object>& objects, bool byReference, const string_t& propertyName,
                          const string_t& value);
    // The path with the subscript of its last segment removed ("a.b[1][2]" -> "a.b").
    static QString trimLastArrayElement(const QString& path);
    // The statements wrapped so that they run for every element of the arrays on the path.
    QString getJexArrayExtracted(const QString& pathName, const QString& statements) const;
    // Sends a designer message down to the design-time actor through the host.
    void sendDownStreamMessage(Message&& message);
    // Runs the IDE core's command (its "command", matched exactly); false when not handled.
    bool setInterContextMessage(const Message& message);

    // --- copy buffer ---
    // The copy buffer's bytes, and their reading (false, and nothing taken, for a bad buffer).
    static QByteArray encodeCopyBuffer(const QRect& rect, const QList<CopyObjectInfo>& objects,
                                       const QDomDocument& document);
    static bool decodeCopyBuffer(const QByteArray& bytes, QRect& rect, QList<CopyObjectInfo>& objects,
                                 QDomDocument& document);

    bool print(QPrinter* printer) const;

    // --- for the designer messages of the document ---
    // The object named by "pathName", the objects named by "vecPathNames" or "pathNames", and
    // the tracker of the first; empty without a document.
    Object getObjectFromParam(const Message& message) const;
    std::vector<Object> getObjectsFromParam(const Message& message) const;
    QGraphicsTrackerItem* getTrackerItemFromParam(const Message& message) const;
    TypeInfo getPropertyTypeInfo(const Object& object, const string_t& name) const;
    // Declares up to `count` objects of the class in the parent, without geometry.
    void onItemAdded(Object parent, const string_t& className, int count);
    // Pastes the copy buffer read last, moved by (dx, dy), into the target or the container
    // found from the trackers.
    void onItemPasted(int dx, int dy, bool atMouse, const QList<QGraphicsTrackerItem*>& trackers, Object target);
    // Writes the script model into the script pane; with `rebuild` the script runs again.
    void syncFromScriptManager(bool rebuild);
    void updateSelectedPathNames();

signals:
    void itemDoubleClicked(jex::Reference::Local<jex::IJEXObject> ref);
    void browseOnScript(jex::int_t pos, bool switchToScript);
    void compileFailed();
    void focusIn(Qt::FocusReason reason);
    // The design was rebuilt from the script.
    void scriptRebuilt();

public slots:
    void undo();
    void redo();
    void paste();
    void select(jex::QGraphicsTrackerItem* item);
    void select(QList<jex::QGraphicsTrackerItem*> items);
    void selectObject(jex::Reference::Local<jex::IJEXObject> ref);
    void selectAll();
    void selectNext();
    void selectPrev();
    void deselectAll();
    void cut();
    void cutObject(std::vector<jex::Reference::Local<jex::IJEXObject>> refs);
    void copy();
    void copyObject(std::vector<jex::Reference::Local<jex::IJEXObject>> refs);
    void deleteSelected();
    void deleteObject(std::vector<jex::Reference::Local<jex::IJEXObject>> refs);
    void copyObjectPathSelected();
    void browseOnScriptSelected();
    void titleAlignSelectedLeft(bool on);
    void titleAlignSelectedCenter(bool on);
    void titleAlignSelectedRight(bool on);
    void titleAlignSelectedTop(bool on);
    void titleAlignSelectedMiddle(bool on);
    void titleAlignSelectedBottom(bool on);
    void fontSelectedBold(bool on);
    void fontSelectedItalic(bool on);
    void fontSelectedUnderline(bool on);
    void layoutSelectedLeft();
    void layoutSelectedCenter();
    void layoutSelectedRight();
    void layoutSelectedTop();
    void layoutSelectedMiddle();
    void layoutSelectedBottom();
    void layoutSelectedWidth(bool adjustToMin = false);
    void layoutSelectedHeight(bool adjustToMin = false);
    void layoutSelectedHPosition();
    void layoutSelectedVPosition();
    void layoutSelectedHSpacing();
    void layoutSelectedVSpacing();
    void inlineEdit();
    void inlineEditConfirmed(QString str);
    void inlineEditCancelled();
    // Reports the selection to the document and the design-time actor.
    void onItemSelectionChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void showDragGuide(bool top, bool bottom, bool left, bool right);
    void setDragGuidePos(const QPointF& offset);
    void setDragGuidePos(const QRectF& rect, bool several);

private:
    friend class QGraphicsTrackerItem;
    friend class QGraphicsTrackerItem::QGraphicsHandleItem;

    // Answers the core's "requestDesigner" with "responseDesignWidget"; false for an unknown request.
    bool respondToRequest(const string_t& requestName, const Message& parameters);

    void buildTrackers(const Object& object, QGraphicsTrackerItem* tracker);
    // Deletes every tracker of the scene.
    void deleteTrackers();
    void addSnapEdges(const QGraphicsTrackerItem* tracker);
    void updateObjectSnap();
    void updateSelectedBoundingRect();
    void updateTracker(const Object& object);
    void setEditLockTrackerItems(bool lock, QGraphicsTrackerItem* tracker, int depth);
    void selectTrackerItemsByPathNames(const std::vector<string_t>& pathNames);
    // The form renamed in the script: the selection's path names below its old name follow it.
    void followRenamedForm(const Object& form);
    void onRebuiltScript();
    // Undoes (or redoes) the script pane's last edit and rebuilds the design from the text.
    void replayEditorHistory(bool forward);
    // The path names, as the selection names them, of the objects the surface shows.
    std::set<string_t> designedPathNames() const;
    bool executeJex(const string_t& code, bool showErrors);
    void clearAllObjects();
    void moveSelectedItems(int dx, int dy, bool resize);
    bool onItemRectChanged(QGraphicsTrackerItem* tracker);
    void onItemRectsChanged();
    void onItemDoubleClicked(const QGraphicsTrackerItem* tracker);
    void onItemAdded(const string_t& className, const QRect& rect, const QList<QGraphicsTrackerItem*>& trackers);
    symbol_t namingBase(const qname_t& className) const;
    void declareBroughtChildren(const Class& cls, const QDomElement& node);

    QList<Object> getSelectedObjects() const;
    QList<QPair<Object, QRect>> getSelectedObjectsWithRect() const;
    symbol_t getObjectNameNotUsed(const Object& parent, const symbol_t& name, symbol_t base,
                                  const std::unordered_set<symbol_t>& usedNames) const;
    QPoint getObjectPositionNotOccupied(const Object& parent, int dx, int dy, const std::vector<QPoint>& topLefts) const;

    bool getCopyBufferFromClipboard(QRect& rect, QList<CopyObjectInfo>& objects, QDomDocument& document) const;
    bool getRectFromClipboard(QRect& rect) const;
    bool hasCopyBufferInClipboard() const;
    void setCopyBufferToClipboard(const QRect& rect, const QList<CopyObjectInfo>& objects,
                                  const QDomDocument& document);

    void fontSelectedBase(const qname_t& allowRule, const qname_t& propertyRule, const string_t& attribute,
                          const string_t& value);
    void titleAlignSelectedBase(const qname_t& allowKey, const qname_t& propertyKey, const qname_t& valueKey);
    void titleAlignSelected(bool vertical, const char16_t* word, bool on);
    void fontSelectedStyle(const char16_t* attribute, bool on);
    // The one selected object when its class allows editing in place; empty otherwise.
    Object inlineEditTarget() const;
    // Each tracker to its new rectangle (parent coordinates), committed; true when any changed.
    bool applyTrackerRects(const std::vector<std::pair<QGraphicsTrackerItem*, QRectF>>& moves);
    void lineUpSelected(bool vertical);
    void sizeSelectedAlike(bool vertical, bool adjustToMin);
    void spaceSelectedEvenly(bool vertical);
    void layoutSelectedBaseWidthViewport(const string_t& propertyName,
                                         const std::function<std::int64_t(const QRect&, const QRect&)>& value);
    void layoutSelectedBaseWidthoutViewport(const string_t& propertyName, const string_t& value);

    QPointer<QObject> mHostObject;
    DesignWidgetHost* mHost = nullptr;
    QSize mGrid{8, 8};
    QPoint mGridOffset;
    ScriptManager mScriptManager;
    QGraphicsTrackerItem* mFormTracker = nullptr;
    QGraphicsTrackerItem* mDefaultContainerTracker = nullptr;
    DesignerState mDesignerState = DesignerState::Normal;
    string_t mClassNameToAdd;
    std::vector<string_t> mSelectedPathNames;
    QPoint mLastMousePos;
    QGraphicsRectItem* mPastePreviewItem = nullptr;
    QRect mPasteRect;
    QList<CopyObjectInfo> mCopyObjects;
    QDomDocument mPasteDocument;
    QPoint mAddStartPos;
    QGraphicsRectItem* mAddRectItem = nullptr;
    std::array<QGraphicsLineItem*, 8> mGuideLines{};
    std::set<int> mSnapColumns;
    std::set<int> mSnapRows;
    int mSelectedCount = 0;
    QRectF mSelectedBoundingRect;
    bool mSelectionMovable = false;
    bool mAddPressed = false;
    bool mShowGrid = false;
    bool mEnabledShowGrid = false;
    bool mSnapGrid = false;
    bool mSnapObject = false;
    bool mEditLock = false;
    QHash<qname_t, symbol_t> mObjectNaming;
    int mNamingStartNumber = 1;
    int mNamingDigits = 0;
    QPointer<QInlineEdit> mInlineEdit;
    QTimer* mSetupTimer = nullptr;
};

QDataStream& operator<<(QDataStream& stream, const DesignWidget::CopyObjectInfo& info);
QDataStream& operator>>(QDataStream& stream, DesignWidget::CopyObjectInfo& info);

} // namespace jex

Q_DECLARE_METATYPE(jex::Handle::Id)
