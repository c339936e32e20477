#pragma once

// The script class "JEX::Common::UI::DragSource": the dragging side of drag and drop. A script
// (or an item view) fills it with text, files, an image and a script object, then starts the
// drag, which blocks until the drop or the cancellation. A script object travels as a 24-byte
// record of its handle under "application/x-jex-object"; the record names the object only to
// drop targets of the same actor, and only in a payload that a drag source of this process made.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference.h>

#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QMimeData;

namespace jex::objects::ui {

class DragSourceObject : public core::Object {
public:
    DragSourceObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DragSourceObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // --- filling and starting a drag, for native callers as for the script methods ---
    void setString(const QString& text);
    // Appends a local file (a real path) to the payload's URL list.
    void addFile(const QString& path);
    // The object travels in the payload; the drag source keeps it alive until the drag. An
    // empty reference changes nothing.
    void setObject(const LocalReference& object);
    void setImage(const QPixmap& image) { mImage = image; }
    void setHotSpot(const QPoint& hotSpot) { mHotSpot = hotSpot; }
    const QPixmap& image() const { return mImage; }
    const QPoint& hotSpot() const { return mHotSpot; }
    // Runs the drag with copy (0x100) and move (0x200) offered as the flags say (copy alone
    // when neither is set), copy the default where offered; afterwards the payload is empty
    // and the object released, the image kept.
    void doDragDrop(std::int64_t flags);
    // What the next drag carries.
    const QMimeData& payload() const { return *mPayload; }

    // --- the object record ---
    static constexpr int kObjectRecordSize = 24;
    // Handle serial, reference manager number and manager address, each 64 bits in the
    // machine's byte order.
    static QByteArray objectRecord(const Handle::Id& id);
    // The object a payload's record names: none for a short record or serial 0, and none with
    // a warning (category Ref) unless a drag source of this process made the payload and the
    // record names the live reference manager of the context (nothing crosses actors). The
    // record's address is compared, never followed.
    static LocalReference objectFromPayload(ActorContext& context, const QMimeData& data);

private:
    using Args = std::vector<Variant>;

    Variant fncDoDragDrop(Args&& args);
    Variant fncAddFile(Args&& args);
    Variant fncSetString(Args&& args);
    Variant fncSetObject(Args&& args);
    Variant fncSetImage(Args&& args);

    std::unique_ptr<QMimeData> mPayload;
    Reference::Strong<IJEXObject> mObject;
    QPixmap mImage;
    QPoint mHotSpot;

    JEX_CORE_CLASS_GLUE(DragSourceObject)
};

} // namespace jex::objects::ui
