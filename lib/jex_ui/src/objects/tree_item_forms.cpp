// The JSON and XML forms of an item and its descendants. The JSON form is written from the
// items' values, made or not, in the form the runtime gives an object: every property (a
// tree item has no fresh instance to leave defaults out against) and the children under
// "TreeItem", one child as itself, more as an array.

#include <jex_ui/objects/tree_item_object.h>

#include <jex_ui/objects/tree_view_object.h>

#include <jex_core/objects/json_scalar.h>
#include <jex_core/objects/json_text_writer.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace jex::objects::ui {

class TreeItemObject::JsonForm {
public:
    // `top`'s view gives the selection; a fresh item gives the members every form starts with.
    explicit JsonForm(const TreeItemObject& top) : mKeys() {
        const Class& cls = Class::getClassFromSpec(top.context(), spec());
        const Reference::Local<TreeItemObject> fresh =
            Reference::Local<TreeItemObject>::make(top.context(), cls, symbol_t(), false, static_cast<QTreeWidgetItem*>(nullptr));
        QJsonValue form;
        fresh->core::Object::saveJsonValue(form);
        mFresh = form.toObject();
        mFreshValue = mFresh.value(mKeys.value);
        mFreshSubType = mFresh.value(mKeys.subType).toString();
        if (const Reference::Local<TreeViewObject> view = top.getTree(); view && view->treeWidget())
            mSelected = view->treeWidget()->selectedItems();
        mInView = bool(top.getTree());
    }

    // The item's members without its children.
    QJsonObject members(const QTreeWidgetItem* item, const Values& values, bool isRoot, bool live) const {
        QJsonObject form = mFresh;
        form.insert(mKeys.id, QJsonValue(static_cast<qint64>(values.id.id())));
        if (live) {
            if (const QString title = item->text(0); !title.isEmpty())
                form.insert(mKeys.title, title);
            if (const QString tip = item->toolTip(0); !tip.isEmpty())
                form.insert(mKeys.toolTip, tip);
            if (item->isExpanded())
                form.insert(mKeys.expanded, true);
        }
        if (values.closeIcon != 0)
            form.insert(mKeys.closeIcon, QJsonValue(static_cast<qint64>(values.closeIcon)));
        if (values.openIcon != 0)
            form.insert(mKeys.openIcon, QJsonValue(static_cast<qint64>(values.openIcon)));
        if (values.checked)
            form.insert(mKeys.checked, true);
        if (mInView && !isRoot && mSelected.contains(const_cast<QTreeWidgetItem*>(item)))
            form.insert(mKeys.selected, true);
        if (QJsonValue value; !core::jsonOfPrimitive(values.value, value))
            form.remove(mKeys.value);
        else if (value != mFreshValue)
            form.insert(mKeys.value, value);
        // What the runtime keeps for every object can differ only once an object exists.
        if (const TreeItemObject* object = values.object) {
            if (!object->name().empty())
                form.insert(mKeys.name, object->name().str().q_str());
            if (object->useChange())
                form.insert(mKeys.useChange, true);
            if (const QString subType = object->rawSubType().str().q_str(); subType != mFreshSubType)
                form.insert(mKeys.subType, subType);
        }
        return form;
    }

    // The item's form with its descendants': one child as itself, more as an array; the
    // members in the order of Qt's JSON objects.
    void write(core::JsonTextWriter& writer, const QTreeWidgetItem* item, const Values& values, bool isRoot,
               bool live) const {
        const QJsonObject form = members(item, values, isRoot, live);
        const int count = live ? childrenCount(item) : 0;
        bool childrenDone = count == 0;
        writer.beginObject();
        for (auto member = form.begin(); member != form.end(); ++member) {
            if (!childrenDone && mKeys.children < member.key()) {
                writeChildren(writer, item, count);
                childrenDone = true;
            }
            writer.key(member.key());
            writer.write(member.value());
        }
        if (!childrenDone)
            writeChildren(writer, item, count);
        writer.endObject();
    }

private:
    static int childrenCount(const QTreeWidgetItem* item) {
        int count = 0;
        for (int i = 0; i < item->childCount(); ++i)
            count += valuesOf(item->child(i)) ? 1 : 0;
        return count;
    }

    void writeChildren(core::JsonTextWriter& writer, const QTreeWidgetItem* item, int count) const {
        writer.key(mKeys.children);
        if (count > 1)
            writer.beginArray();
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            if (const Values* childValues = valuesOf(child))
                write(writer, child, *childValues, false, true);
        }
        if (count > 1)
            writer.endArray();
    }

    struct Keys {
        const QString id = QStringLiteral("id");
        const QString title = QStringLiteral("title");
        const QString toolTip = QStringLiteral("toolTip");
        const QString expanded = QStringLiteral("expanded");
        const QString closeIcon = QStringLiteral("closeIcon");
        const QString openIcon = QStringLiteral("openIcon");
        const QString checked = QStringLiteral("checked");
        const QString selected = QStringLiteral("selected");
        const QString value = QStringLiteral("value");
        const QString name = QStringLiteral("name");
        const QString useChange = QStringLiteral("useChange");
        const QString subType = QStringLiteral("subType");
        const QString children = QStringLiteral("TreeItem");
    };
    const Keys mKeys;
    QJsonObject mFresh;
    QJsonValue mFreshValue;
    QString mFreshSubType;
    QList<QTreeWidgetItem*> mSelected;
    bool mInView = false;
};

// Collected for a writer, the form is written straight from the values when the writer
// reaches it; otherwise it is made as a value.
void TreeItemObject::saveJsonValue(QJsonValue& value) const {
    if (core::JsonTextWriter* writer = core::JsonTextWriter::collecting()) {
        const Reference::Local<TreeItemObject> self(handleId());
        value = writer->defer([self](core::JsonTextWriter& to) { self->writeJsonText(to); });
        return;
    }
    core::JsonTextWriter writer;
    writeJsonText(writer);
    value = QJsonDocument::fromJson(writer.text()).object();
}

void TreeItemObject::writeJsonText(core::JsonTextWriter& writer) const {
    const JsonForm form(*this);
    form.write(writer, mItem, values(), mIsRootItem, hasLiveItem());
}

// The object-tree XML form walks the objects: every item of the subtree gets its own first.
void TreeItemObject::saveXmlObject(QDomDocument& document, QDomNode& parent, bool asObject) const {
    const_cast<TreeItemObject*>(this)->bindSubtree();
    core::Object::saveXmlObject(document, parent, asObject);
}

} // namespace jex::objects::ui
