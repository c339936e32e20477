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

#include <map>
#include <utility>
#include <vector>

namespace jex::objects::ui {

// The members of every item's form in the order of Qt's JSON objects, each with the text of
// its key and the whole text of the fresh item's member, made once per save: an item writes
// only what differs, and a member as the fresh item has it in one piece.
class TreeItemObject::JsonForm {
public:
    // `top`'s view gives the selection; a fresh item gives the members every form starts with.
    explicit JsonForm(const TreeItemObject& top) {
        const Class& cls = Class::getClassFromSpec(top.context(), spec());
        const Reference::Local<TreeItemObject> fresh =
            Reference::Local<TreeItemObject>::make(top.context(), cls, symbol_t(), false, static_cast<QTreeWidgetItem*>(nullptr));
        QJsonValue form;
        fresh->core::Object::saveJsonValue(form);
        const QJsonObject freshForm = form.toObject();
        mFreshValue = freshForm.value(QStringLiteral("value"));
        mFreshValueIsText = mFreshValue.isString();
        if (mFreshValueIsText)
            mFreshValueText = mFreshValue.toString();
        mFreshSubType = freshForm.value(QStringLiteral("subType")).toString();
        if (const Reference::Local<TreeViewObject> view = top.getTree(); view && view->treeWidget())
            mSelected = view->treeWidget()->selectedItems();
        mInView = bool(top.getTree());
        static const std::pair<const char16_t*, Member> kOwn[] = {
            {u"id", Member::Id},           {u"title", Member::Title},         {u"toolTip", Member::ToolTip},
            {u"expanded", Member::Expanded}, {u"closeIcon", Member::CloseIcon}, {u"openIcon", Member::OpenIcon},
            {u"checked", Member::Checked}, {u"selected", Member::Selected},   {u"value", Member::Value},
            {u"name", Member::Name},       {u"useChange", Member::UseChange}, {u"subType", Member::SubType},
            {u"TreeItem", Member::Children}};
        std::map<QString, Member> keys;
        for (auto key = freshForm.begin(); key != freshForm.end(); ++key)
            keys.emplace(key.key(), Member::Fresh);
        for (const auto& [name, member] : kOwn)
            keys[QString::fromUtf16(name)] = member;
        // A QString's order is the order of Qt's JSON object keys.
        for (const auto& [name, member] : keys) {
            const auto found = freshForm.constFind(name);
            const QByteArray keyText = core::JsonTextWriter::keyTextOf(name);
            mSlots.push_back({member, keyText, ',' + keyText + QByteArrayLiteral("true"),
                              found == freshForm.constEnd() ? QByteArray()
                                                            : ',' + keyText + core::JsonTextWriter::textOf(*found)});
        }
        const std::size_t count = mSlots.size();
        mRuns.resize((count + 1) * (count + 1));
        for (std::size_t start = 0; start < count; ++start) {
            QByteArray run;
            for (std::size_t end = start + 1; end <= count; ++end) {
                run += mSlots[end - 1].freshText;
                mRuns[start * (count + 1) + end] = run;
            }
        }
    }

    // The item's form with its descendants': one child as itself, more as an array.
    void write(core::JsonTextWriter& writer, const QTreeWidgetItem* item, const Values& values, bool isRoot,
               bool live) const {
        const TreeItemObject* object = values.object;
        writer.beginObject();
        // Fresh members in a row go out as one text, when the first member that differs, or
        // writes nothing, ends the row.
        std::size_t runStart = kNoRun;
        const auto endRun = [this, &writer, &runStart](std::size_t end) {
            if (runStart == kNoRun)
                return;
            if (const QByteArray& run = runText(runStart, end); !run.isEmpty())
                writer.memberText(run);
            runStart = kNoRun;
        };
        for (std::size_t index = 0; index < mSlots.size(); ++index) {
            const Slot& slot = mSlots[index];
            const auto fresh = [&runStart, index] {
                if (runStart == kNoRun)
                    runStart = index;
            };
            const auto text = [&writer, &slot, &endRun, index](const QString& value) {
                endRun(index);
                writer.keyText(slot.keyText);
                writer.string(value);
            };
            const auto number = [&writer, &slot, &endRun, index](double value) {
                endRun(index);
                writer.keyText(slot.keyText);
                writer.number(value);
            };
            const auto yes = [&writer, &slot, &endRun, index] {
                endRun(index);
                writer.memberText(slot.trueText);
            };
            switch (slot.member) {
            case Member::Fresh:
                fresh();
                break;
            case Member::Id:
                number(double(values.id.id()));
                break;
            case Member::Title:
                if (const QString title = live ? item->text(0) : QString(); !title.isEmpty())
                    text(title);
                else
                    fresh();
                break;
            case Member::ToolTip:
                if (const QString tip = live ? item->toolTip(0) : QString(); !tip.isEmpty())
                    text(tip);
                else
                    fresh();
                break;
            case Member::Expanded:
                live && item->isExpanded() ? yes() : fresh();
                break;
            case Member::CloseIcon:
                values.closeIcon != 0 ? number(double(values.closeIcon)) : fresh();
                break;
            case Member::OpenIcon:
                values.openIcon != 0 ? number(double(values.openIcon)) : fresh();
                break;
            case Member::Checked:
                values.checked ? yes() : fresh();
                break;
            case Member::Selected:
                mInView && !isRoot && mSelected.contains(const_cast<QTreeWidgetItem*>(item)) ? yes() : fresh();
                break;
            case Member::Value:
                // A text, the usual value, is compared and written as it is.
                if (values.value.isString() && mFreshValueIsText) {
                    if (const QString value = values.value.toQString(); value != mFreshValueText)
                        text(value);
                    else
                        fresh();
                } else if (QJsonValue value; !core::jsonOfPrimitive(values.value, value)) {
                    endRun(index);
                } else if (value != mFreshValue) {
                    endRun(index);
                    writer.key(QStringLiteral("value"));
                    writer.write(value);
                } else {
                    fresh();
                }
                break;
            // What the runtime keeps for every object can differ only once an object exists.
            case Member::Name:
                object && !object->name().empty() ? text(object->name().str().q_str()) : fresh();
                break;
            case Member::UseChange:
                object && object->useChange() ? yes() : fresh();
                break;
            case Member::SubType:
                if (const QString subType = object ? object->rawSubType().str().q_str() : mFreshSubType;
                    subType != mFreshSubType)
                    text(subType);
                else
                    fresh();
                break;
            case Member::Children:
                endRun(index);
                if (live)
                    writeChildren(writer, slot.keyText, item);
                break;
            }
        }
        endRun(mSlots.size());
        writer.endObject();
    }

private:
    enum class Member { Fresh, Id, Title, ToolTip, Expanded, CloseIcon, OpenIcon, Checked, Selected, Value, Name,
                        UseChange, SubType, Children };
    struct Slot {
        Member member;
        QByteArray keyText;
        // `,"key":true`, for the flags.
        QByteArray trueText;
        // `,"key":value` of the fresh form; null when it has no such member.
        QByteArray freshText;
    };

    void writeChildren(core::JsonTextWriter& writer, const QByteArray& keyText, const QTreeWidgetItem* item) const {
        int count = 0;
        for (int i = 0; i < item->childCount() && count < 2; ++i)
            count += valuesOf(item->child(i)) ? 1 : 0;
        if (count == 0)
            return;
        writer.keyText(keyText);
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

    static constexpr std::size_t kNoRun = std::size_t(-1);
    // The fresh texts of the slots from `start` up to `end`, joined.
    const QByteArray& runText(std::size_t start, std::size_t end) const {
        return mRuns[start * (mSlots.size() + 1) + end];
    }

    std::vector<Slot> mSlots;
    std::vector<QByteArray> mRuns;
    QJsonValue mFreshValue;
    // The fresh value when it is a text; null otherwise.
    QString mFreshValueText;
    bool mFreshValueIsText = false;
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
