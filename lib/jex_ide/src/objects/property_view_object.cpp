// The PropertyView: its declaration, what the designer's scripts hand it, the rebuild of the
// rows, and the events that the pane's edits and double clicks become.

#include <jex_ide/objects/property_view_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QPointer>

#include <algorithm>
#include <functional>

namespace jex::objects::ide {

using core::declareMethodSince;
using core::sym;

namespace {

QUuid propertyViewAddress(const Variant& value) { return QUuid(value.toQString()); }

// The texts of a script Array in index order; nothing for anything else.
std::vector<string_t> propertyNameList(const Variant& list) {
    std::vector<string_t> texts;
    if (const auto* array = dynamic_cast<const core::ArrayObject*>(list.object()))
        for (std::int64_t i = 0; array->hasArrayElement(i); ++i)
            texts.push_back(array->getArrayElement(i).toString());
    return texts;
}

Variant propertyEventText(const QString& text) { return Variant(Primitive::String(string_t(text))); }

// A property the object lacks reads as void: the names come from the scripts.
Variant propertyViewValueOf(IJEXObject& object, const symbol_t& name) {
    const Property::Accessor accessor = object.property(name, -1);
    return accessor ? accessor.get() : Variant();
}

bool propertyValueMarshallable(const IJEXObject& object) {
    return (object.cls().features() & ClassFeature::Marshallable) != ClassFeature::None;
}

// The path with the object's own name (after the last ".", up to its subscript) replaced.
string_t renamedObjectPath(const QString& path, const QString& name) {
    const int start = path.lastIndexOf(QLatin1Char('.')) + 1;
    const int bracket = path.indexOf(QLatin1Char('['), start);
    return string_t(path.left(start) + name + (bracket >= 0 ? path.mid(bracket) : QString()));
}

// The path as an array element ("[0]" added) or as a plain object (its last subscript cut).
string_t arrayedObjectPath(const QString& path, bool isArray) {
    if (isArray)
        return string_t(path + QStringLiteral("[0]"));
    const int bracket = path.indexOf(QLatin1Char('['), std::max(0, int(path.lastIndexOf(QLatin1Char('.')))));
    return string_t(bracket >= 0 ? path.left(bracket) : path);
}

} // namespace

PropertyViewObject::PropertyViewObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::DisplayObject(context, cls, subType) {
    mView = new QJEXPropertyView;
    setWidget(mView);
    const Handle::Id id = handleId();
    // Each handler runs in the emitting call inside the actor's scope, and not at all once the
    // actor is shutting down (an answer is then false).
    const auto run = [id](const std::function<bool(PropertyViewObject&)>& handler) {
        const Reference::Local<PropertyViewObject> object(id);
        return object && !object->context().isFinishing() &&
               answerInContext(object->context(), false, [&] { return handler(*object); });
    };
    QObject::connect(mView, &QJEXPropertyView::viewTypeChanged, mView, [run] {
        run([](PropertyViewObject& object) {
            object.buildTree();
            return true;
        });
    });
    QObject::connect(mView, &QJEXPropertyView::itemChanged, mView,
                     [run](bool isRefExpr, const QString& name, const QString& value) {
                         run([&](PropertyViewObject& object) {
                             object.performOnPropertyChanged(isRefExpr, name, value);
                             return true;
                         });
                     });
    QObject::connect(mView, &QJEXPropertyView::eventDoubleClicked, mView,
                     [run](const QString& nameEvent, const QString& nameFunc) {
                         run([&](PropertyViewObject& object) {
                             object.performOnEventDoubleClicked(nameEvent, nameFunc);
                             return true;
                         });
                         return false;
                     });
    QObject::connect(mView, &QJEXPropertyView::propertyDoubleClicked, mView, [run](const QString& name) {
        run([&](PropertyViewObject& object) {
            object.performOnPropertyDoubleClicked(name);
            return true;
        });
        return false;
    });
    QObject::connect(mView, &QJEXPropertyView::editDialogShow, mView, [run](const QString& name) {
        run([&](PropertyViewObject& object) {
            object.performOnEditDialogShow(name);
            return true;
        });
    });
    QObject::connect(mView, &QJEXPropertyView::editDialogAvailable, mView,
                     [run](const QString& name, const Variant& value, const QString& typeName) {
                         return run([&](PropertyViewObject& object) {
                             return object.performOnEditDialogAvailable(name, value, typeName);
                         });
                     });
    for (const auto& [signal, forward] : {std::pair{&QJEXPropertyView::undoRequested, false},
                                          std::pair{&QJEXPropertyView::redoRequested, true}})
        QObject::connect(mView, signal, mView, [id, forward = forward] {
            const Reference::Local<PropertyViewObject> object(id);
            if (object && !object->context().isFinishing())
                object->replayDesignHistory(forward);
        });
    updateFontConfig();
}

// The design surface of the document whose objects the view shows takes its script's last change
// back (or brings it again), as its own Ctrl+Z does; the rebuilt design then shows the view anew.
void PropertyViewObject::replayDesignHistory(bool forward) {
    ActorContext* design = getContext(mContextAddress);
    QWidget* tab = design ? design->shell().baseWidget() : nullptr;
    for (QWidget* w = tab; w; w = w->parentWidget()) {
        if (auto* document = dynamic_cast<IdeUiWidget*>(w)) {
            if (DesignWidget* surface = document->designWidget()) {
                if (forward)
                    surface->redo();
                else
                    surface->undo();
            }
            return;
        }
    }
}

// The display base deletes the view.
PropertyViewObject::~PropertyViewObject() = default;

const ClassSpec& PropertyViewObject::spec() {
    const auto name = [](const char16_t* text) { return qname_t::fromString(string_t(text)); };
    static const ClassSpec spec(
        ApiInfo::hidden(1), name(u"JEX::IDE::PropertyView"), name(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::None, {}, {}, {}, {},
        // The arguments are untyped: the members take what the IDE's scripts hand over.
        {declareMethodSince(1, u"buildSingleObjectList", MethodModifier::None,
                            u"void (_any contextAddress, _any pathName, _any propertyStates, _any handlerNames, "
                            u"_any descriptions)"),
         declareMethodSince(1, u"buildMultipleObjectList", MethodModifier::None,
                            u"void (_any contextAddress, _any pathNames, _any propertyStates, _any differingNames, "
                            u"_any descriptions)"),
         declareMethodSince(1, u"clearAllProperties", MethodModifier::None, u"void ()"),
         declareMethodSince(1, u"updateObjectProperties", MethodModifier::None,
                            u"void (_any propertyNames, _any valueTexts)"),
         declareMethodSince(1, u"updateContext", MethodModifier::None, u"void (_any contextAddress)"),
         declareMethodSince(1, u"setPropertyValue", MethodModifier::None,
                            u"void (_any propertyName, _any value, _any valueText)"),
         declareMethodSince(1, u"updateFontConfig", MethodModifier::None, u"void ()")},
        {EventSpec(ApiInfo(1), sym(u"DoubleClickEvent"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"DoubleClickProperty"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> PropertyViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls =
        Class::make(context, spec(),
                    [](ActorContext& c, const Class& k, const symbol_t& subType) {
                        return Reference::Local<IJEXObject>(Reference::Local<PropertyViewObject>::make(c, k, subType));
                    },
                    {});
    using Member = Variant (PropertyViewObject::*)(std::vector<Variant> &&);
    const std::pair<const char16_t*, Member> methods[] = {
        {u"buildSingleObjectList", &PropertyViewObject::fncBuildSingleObjectList},
        {u"buildMultipleObjectList", &PropertyViewObject::fncBuildMultipleObjectList},
        {u"clearAllProperties", &PropertyViewObject::fncClearAllProperties},
        {u"updateObjectProperties", &PropertyViewObject::fncUpdateObjectProperties},
        {u"updateContext", &PropertyViewObject::fncUpdateContext},
        {u"setPropertyValue", &PropertyViewObject::fncSetPropertyValue},
        {u"updateFontConfig", &PropertyViewObject::fncUpdateFontConfig},
    };
    for (const auto& [name, member] : methods)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [member = member](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<PropertyViewObject*>(o)->*member)(std::move(args));
            },
            NodeType::Normal);
    return cls;
}

ActorContext* PropertyViewObject::getContext(const QUuid& address) const {
    if (address.isNull())
        return nullptr;
    const std::shared_ptr<Actor> actor = context().actorManager().findSameThreadActor(ActorAddress{address});
    return actor ? &actor->context() : nullptr;
}

// --- script methods ---

void PropertyViewObject::forgetObjects() {
    mObjectPathNames.clear();
    mPropertyStates.clear();
    mDifferingPropertyNames.clear();
    mHandlerNames.clear();
    mEditDialogProperties.clear();
    mDescriptions.reset();
}

// Each element holds the children "bool" (whether the value is an expression) and "string"
// (its source text); a key met twice keeps its first entry.
void PropertyViewObject::readStates(const Variant& states) {
    if (!states.isReference() || !states.object())
        return;
    IJEXObject::forEach(Variant(states).getReference(), [this](Variant&& key, Variant&& element) {
        IJEXObject* entry = element.object();
        if (!entry)
            return;
        const LocalReference flag = entry->getChild(sym(u"bool"));
        const LocalReference text = entry->getChild(sym(u"string"));
        PropertyState state;
        if (flag)
            state.isRefExpr = propertyViewValueOf(*flag, sym(u"value")).toInteger() != 0;
        if (text)
            state.valueText = propertyViewValueOf(*text, sym(u"value")).toString();
        mPropertyStates.emplace(symbol_t(key.toString()), std::move(state));
    });
}

Variant PropertyViewObject::fncBuildSingleObjectList(std::vector<Variant>&& args) {
    forgetObjects();
    const QUuid address = propertyViewAddress(args[0]);
    const string_t path = args[1].toString();
    if (args[4].isReference() && args[4].object())
        mDescriptions.assign(handleId(), args[4].object()->handleId());
    mContextAddress = address;
    mObjectPathNames.push_back(path);
    readStates(args[2]);
    for (const string_t& name : propertyNameList(args[3]))
        mHandlerNames.push_back(symbol_t(name));
    buildTree();
    return Variant();
}

Variant PropertyViewObject::fncBuildMultipleObjectList(std::vector<Variant>&& args) {
    forgetObjects();
    const QUuid address = propertyViewAddress(args[0]);
    if (args[4].isReference() && args[4].object())
        mDescriptions.assign(handleId(), args[4].object()->handleId());
    mContextAddress = address;
    mObjectPathNames = propertyNameList(args[1]);
    readStates(args[2]);
    for (const string_t& name : propertyNameList(args[3]))
        mDifferingPropertyNames.push_back(symbol_t(name));
    buildTree();
    return Variant();
}

Variant PropertyViewObject::fncClearAllProperties(std::vector<Variant>&&) {
    if (mView)
        mView->clearView();
    forgetObjects();
    return Variant();
}

Variant PropertyViewObject::fncUpdateContext(std::vector<Variant>&& args) {
    mContextAddress = propertyViewAddress(args[0]);
    return Variant();
}

Variant PropertyViewObject::fncSetPropertyValue(std::vector<Variant>&& args) {
    const symbol_t name(args[0].toString());
    const auto entry = mEditDialogProperties.find(name);
    if (entry == mEditDialogProperties.end())
        return Variant();
    entry->second.value = makeStrong(args[1]);
    if (mView)
        mView->setPropertyText(name, args[2].toQString());
    return Variant();
}

Variant PropertyViewObject::fncUpdateObjectProperties(std::vector<Variant>&& args) {
    const std::vector<string_t> names = propertyNameList(args[0]);
    QMap<QString, QString> texts;
    if (dynamic_cast<core::MapObject*>(args[1].object()))
        IJEXObject::forEach(args[1].getReference(), [&texts](Variant&& key, Variant&& element) {
            const QString text = element.toQString();
            if (!text.isEmpty())
                texts.insert(key.toQString(), text);
        });
    ActorContext* design = getContext(mContextAddress);
    if (!design)
        return Variant();
    if (!mObjectPathNames.empty()) {
        const LocalReference first = DesignUtils::findObjectByPathName(*design, mObjectPathNames.front());
        if (first)
            for (const string_t& name : names) {
                const auto entry = mEditDialogProperties.find(symbol_t(name));
                if (entry == mEditDialogProperties.end())
                    continue;
                const Variant value = propertyViewValueOf(*first, symbol_t(name));
                if (value.isReference() && value.object() && propertyValueMarshallable(*value.object()))
                    entry->second.value = makeStrong(copyIntoOwnActor(design, value));
            }
    }
    for (std::size_t i = 0; i < mObjectPathNames.size(); ++i) {
        const LocalReference object = DesignUtils::findObjectByPathName(*design, mObjectPathNames[i]);
        if (!object)
            return Variant();
        for (const string_t& name : names) {
            const QString key = name.q_str();
            const Variant value = propertyViewValueOf(*object, symbol_t(name));
            if (i == 0) {
                if (value.isPrimitive() && !texts.contains(key))
                    texts.insert(key, value.toQString());
            } else if (texts.contains(key) && !(value.isPrimitive() && value.toQString() == texts.value(key))) {
                texts.remove(key);
            }
        }
    }
    if (mView)
        mView->updatePropertyTexts(texts);
    return Variant();
}

Variant PropertyViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

void PropertyViewObject::updateFontConfig() {
    if (!mView)
        return;
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("property_view"));
    for (QWidget* below : mView->findChildren<QWidget*>())
        below->setFont(font);
}

// --- the rows ---

void PropertyViewObject::buildTree() {
    ActorContext* design = getContext(mContextAddress);
    if (!design || !mView)
        return;
    const Reference::Local<IJEXObject> descriptions = mDescriptions.toLocal();
    const bool events = mView->viewType() == QJEXPropertyView::Event;
    if (mObjectPathNames.size() == 1) {
        const LocalReference object = DesignUtils::findObjectByPathName(*design, mObjectPathNames.front());
        if (!object)
            return;
        if (events)
            mView->buildEventRows(object, mHandlerNames, descriptions);
        else
            mView->buildPropertyRows(object, mPropertyStates, descriptions);
        return;
    }
    if (mObjectPathNames.empty())
        return;
    std::vector<LocalReference> objects;
    for (const string_t& path : mObjectPathNames)
        if (LocalReference object = DesignUtils::findObjectByPathName(*design, path))
            objects.push_back(std::move(object));
    if (objects.empty())
        return;
    if (!events) {
        mView->buildCommonPropertyRows(objects, mPropertyStates, mDifferingPropertyNames, descriptions);
        return;
    }
    mView->clearForSeveralObjects();
}

// --- events ---

void PropertyViewObject::performOnPropertyChanged(bool isRefExpr, const QString& name, const QString& value) {
    if (ActorContext* design = getContext(mContextAddress))
        for (const string_t& path : mObjectPathNames)
            if (!DesignUtils::findObjectByPathName(*design, path))
                Log::w(LogType::Other,
                       string_t(QStringLiteral("performOnPropertyChanged: object not found, name=") + path.q_str()));

    const Reference::Local<IJEXObject> before = context().makeArrayObject();
    auto& pathNames = static_cast<core::ArrayObject&>(*before);
    pathNames.reserveArrayElements(mObjectPathNames.size());
    for (std::size_t i = 0; i < mObjectPathNames.size(); ++i)
        pathNames.setArrayElement(std::int64_t(i), Primitive::String(mObjectPathNames[i]));

    if (name == QLatin1String("<name>")) {
        if (mObjectPathNames.size() > 1) {
            Log::w(LogType::Other, u"performOnPropertyChanged: cannot rename multiple objects");
            return;
        }
        if (!mObjectPathNames.empty()) {
            const QString& path = mObjectPathNames.front().q_str();
            const string_t renamed = renamedObjectPath(path, value);
            // Two objects of one name: the script would declare both, and the form built from it
            // would lose one of them. The object itself found by the new name (its own name in
            // other letters, names being the same word whatever their case) is a rename of it.
            ActorContext* design = getContext(mContextAddress);
            const DesignUtils::Object holder =
                design ? DesignUtils::findObjectByPathName(*design, arrayedObjectPath(renamed.q_str(), false))
                       : DesignUtils::Object();
            if (holder &&
                holder.get() != DesignUtils::findObjectByPathName(*design, arrayedObjectPath(path, false)).get()) {
                // Its box waits for the user outside the actor's handler, as the view's own does.
                QMetaObject::invokeMethod(
                    mView, [view = QPointer<QJEXPropertyView>(mView), value] {
                        if (view)
                            view->refuseName(value, QJEXPropertyView::NameRefusal::Taken);
                    },
                    Qt::QueuedConnection);
                return;
            }
            mObjectPathNames.front() = renamed;
        }
    } else if (name == QLatin1String("<isArray>")) {
        for (string_t& path : mObjectPathNames)
            path = arrayedObjectPath(path.q_str(), isRefExpr);
    }

    const symbol_t key(string_t{name});
    raiseEvent(u"PropertyChanged",
               {{sym(u"pathNames"), Variant(before)},
                {sym(u"refExpr"), Variant(Primitive::Integer(isRefExpr ? 1 : 0))},
                {sym(u"name"), propertyEventText(name)},
                {sym(u"value"), propertyEventText(value)},
                {sym(u"newPathName"),
                 Variant(Primitive::String(mObjectPathNames.size() == 1 ? mObjectPathNames.front() : string_t()))},
                {sym(u"needCallback"), Variant(Primitive::Boolean(mEditDialogProperties.count(key) > 0))}});
}

void PropertyViewObject::performOnEventDoubleClicked(const QString& nameEvent, const QString& nameFunc) {
    if (mObjectPathNames.empty())
        return;
    ActorContext* design = getContext(mContextAddress);
    const string_t& path = mObjectPathNames.front();
    if (!design || !DesignUtils::findObjectByPathName(*design, path)) {
        Log::w(LogType::Other,
               string_t(QStringLiteral("performOnEventDoubleClicked: object not found, name=") + path.q_str()));
        return;
    }
    raiseEvent(u"DoubleClickEvent", {{sym(u"pathName"), Variant(Primitive::String(path))},
                                     {sym(u"nameEvent"), propertyEventText(nameEvent)},
                                     {sym(u"nameFunc"), propertyEventText(nameFunc)}});
    const symbol_t handler(string_t(QStringLiteral("on") + nameEvent));
    if (std::find(mHandlerNames.begin(), mHandlerNames.end(), handler) == mHandlerNames.end())
        mHandlerNames.push_back(handler);
}

void PropertyViewObject::performOnPropertyDoubleClicked(const QString& name) {
    if (mObjectPathNames.size() != 1)
        return;
    ActorContext* design = getContext(mContextAddress);
    const string_t& path = mObjectPathNames.front();
    if (!design || !DesignUtils::findObjectByPathName(*design, path)) {
        Log::w(LogType::Other,
               string_t(QStringLiteral("performOnPropertyDoubleClicked: object not found, name=") + path.q_str()));
        return;
    }
    raiseEvent(u"DoubleClickProperty",
               {{sym(u"pathName"), Variant(Primitive::String(path))}, {sym(u"name"), propertyEventText(name)}});
}

void PropertyViewObject::performOnEditDialogShow(const QString& name) {
    const auto entry = mEditDialogProperties.find(symbol_t(string_t{name}));
    if (entry == mEditDialogProperties.end())
        return;
    raiseEvent(u"EditDialogShow", {{sym(u"name"), propertyEventText(name)},
                                   {sym(u"value"), entry->second.value.to_variant()},
                                   {sym(u"type"), Variant(Primitive::String(entry->second.typeName))}});
}

Variant PropertyViewObject::copyIntoOwnActor(ActorContext* from, const Variant& value) {
    IJEXObject* object = value.object();
    if (!from || !object || !propertyValueMarshallable(*object))
        return Variant();
    Parcel parcel = from->objectManager().marshal(Variant(value).getReference());
    return Variant(context().objectManager().unmarshal(std::move(parcel)));
}

bool PropertyViewObject::performOnEditDialogAvailable(const QString& name, const Variant& value,
                                                      const QString& typeName) {
    Variant sent = value;
    if (value.isReference()) {
        try {
            sent = copyIntoOwnActor(getContext(mContextAddress), value);
        } catch (const jex_exception&) {
            return false;
        }
    }
    const IJEXObject::EventResult result = IJEXObject::sendEvent(
        self(), sym(u"EditDialogAvailable"),
        {{sym(u"name"), propertyEventText(name)}, {sym(u"value"), sent}, {sym(u"type"), propertyEventText(typeName)}},
        nullptr);
    const Variant& answer = result.second;
    const bool offered = result.first && !answer.isVoid() && !answer.isNull() && answer.toBoolean();
    if (!offered)
        return false;
    mEditDialogProperties[symbol_t(string_t{name})] = EditDialogEntry{makeStrong(sent), string_t(typeName)};
    return true;
}

} // namespace jex::objects::ide
