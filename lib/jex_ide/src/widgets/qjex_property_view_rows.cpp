// The property view's row builders: which properties and events of the selected objects are
// listed, grouped and ordered how, with which value text, R box, editor and tooltip, and how the
// values of several objects merge into one list of their common properties.

#include <jex_ide/widgets/qjex_property_view.h>

#include <jex_ide/objects/property_item.h>

#include <jex_core/objects/map_object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/exception.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <unordered_set>

namespace jex::objects::ide {

namespace {

using PropertyRowObject = Reference::Local<IJEXObject>;
using PropertyNameSet = std::unordered_set<symbol_t>;

const symbol_t& specialPropertyKey(const char16_t* text) {
    return symbol_t::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

bool isBuiltinPropertyClass(const Class& cls) {
    return cls.name().str().q_str().startsWith(QLatin1String("__builtin::"));
}

// The object's own class and its bases found by name in its actor, up to the built-in ones.
std::vector<const Class*> declaredPropertyChain(const IJEXObject& object) {
    std::vector<const Class*> chain;
    for (const Class* cls = &object.cls(); cls && !isBuiltinPropertyClass(*cls);) {
        chain.push_back(cls);
        const qname_t& base = cls->spec().super();
        cls = base.empty() ? nullptr : object.context().classManager().find(base);
    }
    return chain;
}

// The same walk along the classes' own base links.
std::vector<const Class*> basePropertyChain(const IJEXObject& object) {
    std::vector<const Class*> chain;
    for (const Class* cls = &object.cls(); cls && !isBuiltinPropertyClass(*cls);
         cls = cls->hasSuper() ? &cls->super() : nullptr)
        chain.push_back(cls);
    return chain;
}

// Whether a class's declaration of a property lists it for the object; the names handled so
// far hide the declarations of base classes.
bool listsPropertyRow(const PropertySpec& spec, const IJEXObject& object, PropertyNameSet& handled) {
    if (spec.forArrayPrototype() && !object.isArrayElement() && !object.isArrayHolder())
        return false;
    const symbol_t& name = spec.name();
    if (!spec.isWritable() || name.str().q_str().startsWith(QLatin1Char('_')) || handled.count(name))
        return false;
    if (spec.isNoLongerEffective() || spec.apiInfo().isHidden()) {
        handled.insert(name);
        return false;
    }
    const ActorContext& context = object.context();
    if (!spec.apiInfo().isPublishing(context.apiSet(), context.apiVersion(), PlatformInfo::platform()))
        return false;
    handled.insert(name);
    return true;
}

Variant currentPropertyValue(IJEXObject& object, const symbol_t& name) {
    try {
        const Property::Accessor accessor = object.property(name, -1);
        return accessor ? accessor.get() : Variant();
    } catch (const jex_exception&) {
        // A getter that fails shows as no value; the pane stays usable.
        return Variant();
    }
}

// The text of a value without a state from the scripts: primitives as text, strings, native
// strings and dates quoted; anything else none.
QString propertyValueText(const Variant& value) {
    if (!value.isPrimitive() || value.isVoid())
        return QString();
    const Primitive& primitive = value.getPrimitive();
    const QString text = primitive.toQString();
    switch (primitive.type()) {
    case Primitive::Type::String:
    case Primitive::Type::NativeString:
    case Primitive::Type::Date:
        return QLatin1Char('"') + text + QLatin1Char('"');
    default:
        return text;
    }
}

bool declaresSubTypes(const Class& cls) { return DesignUtils::readRule<bool>(cls, u"ide.hassubtype", false); }

} // namespace

void QJEXPropertyView::beginBuild(bool severalObjects) {
    const bool changed = mSeveralObjects != severalObjects;
    mSeveralObjects = severalObjects;
    clearView();
    if (changed)
        mScrollPosition = 0;
    // Rows show in the order they are made until a build sorts them.
    mTree->sortItems(-1, Qt::AscendingOrder);
    mUpdating = true;
}

void QJEXPropertyView::clearForSeveralObjects() {
    beginBuild(true);
    mUpdating = false;
}

void QJEXPropertyView::endBuild() {
    mTree->expandAll();
    mTree->verticalScrollBar()->setValue(mScrollPosition);
    mUpdating = false;
}

QFilterTreeWidgetItem* QJEXPropertyView::addGroupRow(const QString& title) {
    const QSignalBlocker quiet(mTree);
    auto* group = new QFilterTreeWidgetItem(mTree);
    group->setText(RColumn, title);
    group->setFirstColumnSpanned(true);
    return group;
}

void QJEXPropertyView::setRowToolTip(QFilterTreeWidgetItem* row, const QString& prefix, const QString& member,
                                     ActorContext& context, const Reference::Local<IJEXObject>& descriptions) {
    const QString key = prefix + QLatin1Char('.') + member;
    {
        const QSignalBlocker quiet(mTree);
        row->setData(NameColumn, HelpKeyRole, key);
    }
    const auto* map = dynamic_cast<const core::MapObject*>(descriptions.get());
    if (!map)
        return;
    for (int version = int(context.apiVersion()); version >= 1; --version) {
        const QString tried = version > 1 ? key + QStringLiteral(".ApiVer") + QString::number(version) : key;
        const QString tip = map->getMapElement(string_t(tried)).toQString();
        if (!tip.isEmpty()) {
            const QSignalBlocker quiet(mTree);
            row->setToolTip(NameColumn, tip);
            return;
        }
    }
}

void QJEXPropertyView::buildPropertyRows(const Reference::Local<IJEXObject>& object, const PropertyStates& states,
                                         const Reference::Local<IJEXObject>& descriptions) {
    if (!object)
        return;
    beginBuild(false);
    ActorContext& context = object->context();
    const QString name = object->name().str().q_str();
    mNameLabel->setText(name);
    mNameLabel->hide();
    mShownName = name;
    mNameEdit->setText(name);
    mNameEdit->show();

    PropertyNameSet handled;
    const std::vector<const Class*> chain = declaredPropertyChain(*object);
    for (const Class* cls : chain) {
        QFilterTreeWidgetItem* group = mViewType == ByType ? addGroupRow(cls->name().str().q_str()) : nullptr;
        for (const PropertySpec& spec : cls->spec().properties(false)) {
            if (!listsPropertyRow(spec, *object, handled))
                continue;
            const Variant value = currentPropertyValue(*object, spec.name());
            const auto state = states.find(spec.name());
            const bool refExpr = state != states.end() && state->second.isRefExpr;
            const QString text = state != states.end() ? state->second.valueText.q_str() : propertyValueText(value);
            QFilterTreeWidgetItem* row =
                addPropertyRow(group, spec.name(), spec.type(), value.isReference(), refExpr, text);
            const bool checked = row->checkState(RColumn) == Qt::Checked;
            QWidget* editor = createValueEditor(context, cls, spec, value, checked, text, row);
            if (!editor)
                editor = makeTextbox(context, checked, text, this, row);
            if (IPropertyItem* item = dynamic_cast<IPropertyItem*>(editor))
                item->setEditFont(mTree->font());
            placeEditor(row, editor);
            {
                const QSignalBlocker quiet(mTree);
                row->setFont(ValueColumn, mTree->font());
            }
            setRowToolTip(row, cls->name().str().q_str(), spec.name().str().q_str(), context, descriptions);
        }
        if (group)
            group->sortChildren(NameColumn, Qt::AscendingOrder);
    }

    if (const auto comment = states.find(specialPropertyKey(u"<comment>")); comment != states.end())
        mCommentEdit->setPlainText(comment->second.valueText.q_str());
    if (const auto subscript = states.find(specialPropertyKey(u"<initSubsc>"));
        subscript != states.end() && DesignUtils::isArrayable(object)) {
        if (subscript->second.isRefExpr) {
            mOpenBracket->show();
            mIndexEdit->show();
            mCloseBracket->show();
            mIndexEdit->setText(subscript->second.valueText.q_str());
        } else {
            mArrayButton->show();
        }
    }
    if (const auto subType = states.find(specialPropertyKey(u"<subType>"));
        subType != states.end() && declaresSubTypes(object->cls())) {
        mSubTypeLabel->show();
        mSubTypeBox->show();
        mSubTypeBox->setCurrentText(subType->second.valueText.q_str());
    }
    if (mViewType == ByName)
        mTree->sortItems(NameColumn, Qt::AscendingOrder);
    endBuild();
}

void QJEXPropertyView::buildEventRows(const Reference::Local<IJEXObject>& object,
                                      const std::vector<symbol_t>& handlerNames,
                                      const Reference::Local<IJEXObject>& descriptions) {
    if (!object)
        return;
    beginBuild(false);
    ActorContext& context = object->context();
    mNameLabel->setText(object->name().str().q_str());
    PropertyNameSet handled;
    for (const Class* cls : declaredPropertyChain(*object)) {
        for (const EventSpec& spec : cls->spec().events()) {
            const QString name = spec.name().str().q_str();
            if (name.startsWith(QLatin1Char('_')))
                continue;
            const symbol_t handler(string_t(QStringLiteral("on") + name));
            if (!handled.insert(handler).second)
                continue;
            const QSignalBlocker quiet(mTree);
            auto* row = new QFilterTreeWidgetItem(mTree);
            mRows.emplace(spec.name(), row);
            row->setText(NameColumn, name);
            const bool exists = std::find(handlerNames.begin(), handlerNames.end(), handler) != handlerNames.end();
            row->setIcon(NameColumn, exists ? mHandlerIcon : mNoHandlerIcon);
            if (exists)
                row->setText(ValueColumn, handler.str().q_str());
            row->setIcon(JumpColumn, mJumpIcon);
            setRowToolTip(row, cls->name().str().q_str(), name, context, descriptions);
        }
    }
    mTree->sortItems(NameColumn, Qt::AscendingOrder);
    endBuild();
}

void QJEXPropertyView::buildCommonPropertyRows(const std::vector<Reference::Local<IJEXObject>>& objects,
                                               const PropertyStates& states,
                                               const std::vector<symbol_t>& differingNames,
                                               const Reference::Local<IJEXObject>& descriptions) {
    if (objects.empty())
        return;
    beginBuild(true);
    ActorContext& context = objects.front()->context();

    QStringList names;
    for (const PropertyRowObject& object : objects)
        names << object->name().str().q_str();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    mNameLabel->setText(tr("Common properties of %1").arg(names.join(QStringLiteral(", "))));

    struct Entry {
        const PropertySpec* spec;
        bool refExpr;
        Variant value;
    };
    struct Group {
        QString title;
        std::vector<symbol_t> names;
    };
    std::unordered_map<symbol_t, Entry> common;
    std::unordered_map<symbol_t, int> counts;
    PropertyNameSet differing(differingNames.begin(), differingNames.end());
    std::vector<Group> groups{{tr("(Noncommon)"), {}}};
    const Class* commonClass = DesignUtils::getCommonClass(objects);
    bool subTypes = true;

    for (std::size_t i = 0; i < objects.size(); ++i) {
        IJEXObject& object = *objects[i];
        subTypes = subTypes && declaresSubTypes(object.cls());
        PropertyNameSet handled;
        bool atCommon = false;
        for (const Class* cls : basePropertyChain(object)) {
            if (i == 0 && mViewType == ByType && (atCommon || cls == commonClass)) {
                atCommon = true;
                groups.push_back({cls->name().str().q_str(), {}});
            }
            for (const PropertySpec& spec : cls->spec().properties(false)) {
                if (!listsPropertyRow(spec, object, handled))
                    continue;
                const symbol_t& name = spec.name();
                ++counts[name];
                if (i == 0) {
                    groups.back().names.push_back(name);
                    common.emplace(name, Entry{&spec, false, currentPropertyValue(object, name)});
                    continue;
                }
                const auto entry = common.find(name);
                if (entry != common.end() &&
                    (entry->second.spec->type() != spec.type() ||
                     !entry->second.value.equalsEquivalent(currentPropertyValue(object, name))))
                    differing.insert(name);
            }
        }
    }
    for (auto it = common.begin(); it != common.end();)
        it = counts[it->first] == int(objects.size()) ? std::next(it) : common.erase(it);
    for (const auto& [name, state] : states)
        if (const auto entry = common.find(name); entry != common.end())
            entry->second.refExpr = state.isRefExpr;

    const QString firstClass = objects.front()->cls().name().str().q_str();
    for (const Group& group : groups) {
        if (group.names.empty())
            continue;
        QFilterTreeWidgetItem* groupRow = mViewType == ByType ? addGroupRow(group.title) : nullptr;
        for (const symbol_t& name : group.names) {
            const auto entry = common.find(name);
            if (entry == common.end())
                continue;
            const bool differs = differing.count(name) > 0;
            const Variant value = differs ? Variant() : entry->second.value;
            bool refExpr = entry->second.refExpr;
            QString text;
            if (!differs) {
                const auto state = states.find(name);
                text = state != states.end() ? state->second.valueText.q_str() : propertyValueText(value);
                if (state == states.end())
                    refExpr = false;
            }
            QFilterTreeWidgetItem* row = addPropertyRow(groupRow, name, entry->second.spec->type(),
                                                        entry->second.value.isReference(), refExpr, text);
            const bool checked = row->checkState(RColumn) == Qt::Checked;
            QWidget* editor = createValueEditor(context, commonClass, *entry->second.spec, value, checked, text, row);
            if (!editor) {
                const QString shown = value.isReference() ? tr("(Reference)") : text;
                editor = makeTextbox(context, checked, shown, this, row);
            }
            placeEditor(row, editor);
            setRowToolTip(row, mViewType == ByType ? group.title : firstClass, name.str().q_str(), context,
                          descriptions);
        }
        if (groupRow)
            groupRow->sortChildren(NameColumn, Qt::AscendingOrder);
    }
    mTree->expandAll();
    mTree->verticalScrollBar()->setValue(mScrollPosition);
    if (mViewType == ByName)
        mTree->sortItems(NameColumn, Qt::AscendingOrder);

    const auto present = [&](const char16_t* key) {
        const auto state = states.find(specialPropertyKey(key));
        return state != states.end() && !differing.count(specialPropertyKey(key)) ? &state->second : nullptr;
    };
    if (const PropertyState* comment = present(u"<comment>"))
        mCommentEdit->setPlainText(comment->valueText.q_str());
    if (const PropertyState* array = present(u"<isArray>")) {
        if (array->isRefExpr) {
            mOpenBracket->show();
            mIndexEdit->show();
            mCloseBracket->show();
            const PropertyState* subscript = present(u"<initSubsc>");
            mIndexEdit->setText(subscript ? subscript->valueText.q_str() : QString());
        } else {
            mArrayButton->show();
        }
    }
    if (subTypes) {
        mSubTypeLabel->show();
        mSubTypeBox->show();
        mSubTypeBox->setCurrentText(QString());
        if (const PropertyState* subType = present(u"<subType>"))
            mSubTypeBox->setCurrentText(subType->valueText.q_str());
    }
    mUpdating = false;
}

} // namespace jex::objects::ide
