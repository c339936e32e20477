// The generic script object: construction, life states and the per-object records.

#include <jexrt/objects/builtin_simple_object.h>

#include "objects/recycled_nodes.h"

#include "objects/builtin_shared.h"
#include "runtime/known_cast.h"
#include "services/handled_events.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jex::objects::builtin {

namespace {

const namespace_t& emptyNamespace() {
    static const namespace_t empty;
    return empty;
}

// Per-object extras of objects gone, emptied and kept for the next objects of the thread that
// need them: every event with arguments needs one, and making it and its tables' buckets anew
// and freeing them again each time was a good part of an event's cost. Objects live and die on
// their actor's thread.
template <class Info>
class RecycledInfos {
public:
    static std::unique_ptr<Info> take() {
        if (!closed()) {
            std::vector<std::unique_ptr<Info>>& kept = store().kept;
            if (!kept.empty()) {
                std::unique_ptr<Info> info = std::move(kept.back());
                kept.pop_back();
                return info;
            }
        }
        return std::make_unique<Info>();
    }

    // `info` has been emptied. It is kept only while each of its tables has the buckets of a
    // new table or of one that has taken its first entry: such a table fills, grows and so
    // lists its entries exactly as a new one; a table that grew further is freed with it.
    static void give(std::unique_ptr<Info> info) {
        constexpr std::size_t kKept = 16;
        if (closed() || !asNew(info->props) || !asNew(info->methods) || !asNew(info->values))
            return;
        std::vector<std::unique_ptr<Info>>& kept = store().kept;
        if (kept.size() < kKept)
            kept.push_back(std::move(info));
    }

private:
    struct Store {
        ~Store() { closed() = true; }
        std::vector<std::unique_ptr<Info>> kept;
    };
    static Store& store() {
        thread_local Store store;
        return store;
    }
    template <class Table>
    static bool asNew(const Table& table) {
        static const std::size_t firstBuckets = [] {
            Table grown;
            grown.emplace();
            return grown.bucket_count();
        }();
        return table.bucket_count() == 1 || table.bucket_count() == firstBuckets;
    }
    // Trivial, so it may still be read after the store is gone at the thread's end.
    static bool& closed() {
        thread_local bool ended = false;
        return ended;
    }
};

} // namespace

SimpleObject::SimpleObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : IJEXObject(context),
      mClass(&cls),
      mNodeType(static_cast<std::uint8_t>(NodeType::Normal)),
      mState(static_cast<std::uint8_t>(ObjectState::Constructing)),
      mStateFlags(static_cast<std::uint8_t>(ObjectStateFlags::None)),
      mBeforeFirstSync(1),
      mMonitorable(0),
      mRootDirectNode(false),
      mClassDirectNode(false) {
    // The class model refuses abstract classes before a factory is reached.
    const ClassFeature instantable = cls.features() & ClassFeature::KindMask;
    JEX_ASSERT_X(instantable != ClassFeature::Abstract, "Instantiating abstract classes");

    if (!subType.empty())
        specialInfo().subType = subType;

    // One mixin part per mixin class, from this class up through its bases; most classes have
    // none, and their objects are spared the walk.
    if (!cls.hasMixinParts())
        return;
    for (const Class* level = &cls; level; level = level->hasSuper() ? &level->super() : nullptr) {
        for (const Class* mixin : level->mixins()) {
            SpecialInfo& info = specialInfo();
            info.mixined.emplace_back(&mixin->spec(), mixin->mixinFactory()(*this));
        }
    }
}

SimpleObject::~SimpleObject() {
    updateObjectState(ObjectState::Destructing);
    // Children that outlive this object lose their parent without being told.
    if (mChildrenInfo && !mChildrenInfo->entries.empty()) {
        treeChanged();
        linkChanged();
    }
    if (mSpecialInfo) {
        // Emptied as its destruction would, member by member in reverse order, with this
        // object already without it; then it is as a new one.
        std::unique_ptr<SpecialInfo> info = std::move(mSpecialInfo);
        info->changeHandlerDropped = false;
        info->changeHandlerId = 0;
        info->useChangeEnabled = false;
        info->mixined.clear();
        info->instanceNamespace = namespace_t();
        // The entries of values and properties are kept for the thread's next objects, each
        // value released in the order clearing would release it.
        RecycledNodes<decltype(info->values)>::keepAll(info->values,
                                                       [](auto& node) { node.mapped() = StrongVariant(); });
        info->methods.clear();
        RecycledNodes<decltype(info->props)>::keepAll(info->props, [](auto&) {});
        info->subType = symbol_t();
        RecycledInfos<SpecialInfo>::give(std::move(info));
    }
    mChildrenInfo.reset();
    mArrayHolder.reset();
    mParent.release(handleId().tag());
    mName = symbol_t();
}

const symbol_t& SimpleObject::rawSubType() const {
    return mSpecialInfo ? mSpecialInfo->subType : emptySymbol();
}

const char* SimpleObject::stateText(ObjectState state) noexcept {
    switch (state) {
    case ObjectState::Constructing:
        return "<ctor>";
    case ObjectState::Valid:
        return "N";
    case ObjectState::Destroyed:
        return "#";
    case ObjectState::Destructing:
        return "<dtor>";
    }
    return "?";
}

void SimpleObject::onInstancing() {
    IJEXObject::onInstancing();
    updateObjectState(ObjectState::Valid);
}

void SimpleObject::destroy() {
    if (internalState() == ObjectState::Destroyed)
        return;
    onDestroying();
    removeAllChildren();
    unlinkFromParent();
    onDestroyed();
    updateObjectState(ObjectState::Destroyed);
}

void SimpleObject::updateObjectState(ObjectState next) {
    const ObjectState current = internalState();
    bool allowed = false;
    switch (current) {
    case ObjectState::Constructing:
        allowed = next != ObjectState::Constructing;
        break;
    case ObjectState::Valid:
        allowed = next == ObjectState::Destroyed;
        break;
    case ObjectState::Destroyed:
        allowed = next == ObjectState::Destructing;
        break;
    case ObjectState::Destructing:
        break;
    }
    const auto describe = [&](const char* lead) {
        return QString::fromUtf8(lead) + QString::fromUtf8(stateText(current)) + QStringLiteral("' -> '") +
               QString::fromUtf8(stateText(next)) + QStringLiteral("' ") + makePathName(true).q_str() +
               QStringLiteral(" : ") + cls().name().str().q_str();
    };
    if (!allowed)
        assertion_failed(__FILE__, __LINE__, "false", describe("Object : invalid state '").toStdString().c_str());

    // Freed while a living parent still lists it: the tree lost track of this object.
    if (current == ObjectState::Destroyed && linked() && parentReference())
        logObjectDiagnostic(LogLevel::Warning, [&] { return describe("Object : invalid state(hasParent) '"); });

    mState = static_cast<std::uint8_t>(next);
}

void SimpleObject::setObjectStateFlag(ObjectStateFlags flag) {
    const auto detail = [&] {
        QString text = internalState() == ObjectState::Valid
                           ? QStringLiteral("Object : invalid state flag  +'")
                           : QStringLiteral("Object : invalid state flag (no valid state)  +'");
        text += QLatin1Char('[');
        if (flagged(flag & ObjectStateFlags::HasParent))
            text += QLatin1Char('P');
        if (flagged(flag & ObjectStateFlags::HasArrayHolder))
            text += QLatin1Char('A');
        text += QStringLiteral("]' ") + makePathName(true).q_str() + QStringLiteral(" : ") +
                cls().name().str().q_str();
        return text.toStdString();
    };
    const ObjectStateFlags flags = internalStateFlags();
    if (internalState() != ObjectState::Valid)
        assertion_failed(__FILE__, __LINE__, "mState == ObjectState::Valid", detail().c_str());
    if (flagged(flag & ObjectStateFlags::HasParent) && flagged(flags & ObjectStateFlags::HasParent))
        assertion_failed(__FILE__, __LINE__, "!flagged(mStateFlags&ObjectStateFlags::HasParent)", detail().c_str());
    if (flagged(flag & ObjectStateFlags::HasArrayHolder) && flagged(flags & ObjectStateFlags::HasArrayHolder))
        assertion_failed(__FILE__, __LINE__, "!flagged(mStateFlags&ObjectStateFlags::HasArrayHolder)",
                         detail().c_str());
    mStateFlags = static_cast<std::uint8_t>(flags | flag);
}

void SimpleObject::resetObjectStateFlag(ObjectStateFlags flag) noexcept {
    mStateFlags = static_cast<std::uint8_t>(internalStateFlags() & ~flag);
}

SimpleObject::SpecialInfo& SimpleObject::specialInfo() {
    if (!mSpecialInfo)
        mSpecialInfo = RecycledInfos<SpecialInfo>::take();
    return *mSpecialInfo;
}

bool SimpleObject::isNamespaceInstance() const {
    return mSpecialInfo && !mSpecialInfo->instanceNamespace.empty();
}

const namespace_t& SimpleObject::_getInstanceNamespace() const {
    return mSpecialInfo ? mSpecialInfo->instanceNamespace : emptyNamespace();
}

void SimpleObject::_setNamespaceInstance(const namespace_t& ns) {
    specialInfo().instanceNamespace = ns;
    // A namespace instance's constants come before its children.
    context().nameCache().namesChanged();
}

bool SimpleObject::isTemporaryObject() const {
    if (flagged(cls().features() & ClassFeature::AccessorClass))
        return false;
    // A child is held strongly by its parent, so it never counts as temporary; nor does an
    // object that a running frame holds in a variable or as a target, nor the sender of an
    // event being handled, which its event holds for the send.
    const Handle::Id self = handleId();
    const Engine& engine = context().engine();
    return !context().referenceManager().isHeldByReferences(self) && !engine.isReferencedFromStack(self) &&
           !sendsAHandledEvent(engine, self);
}

// A widget asks this for every event it raises (a click asks it three times), and the walk to the
// root passes every ancestor. A walk that met only generic objects, whose parents move only with
// the link generation, holds while that generation stays; the thread keeps its last one.
// Serials are never reused, so a kept walk of an object that has gone is never met again. The
// previous generation's parents (compatibility mode) move otherwise: those walks are not kept.
bool SimpleObject::isValidEventSender() const {
    if (context().isCompatMode())
        return isConnectedToRoot(true);
    struct Walk {
        std::uint64_t serial = 0;
        std::uint64_t links = 0;
    };
    thread_local Walk kept;
    const std::uint64_t links = linkGeneration();
    const std::uint64_t serial = handleId().id();
    if (kept.serial == serial && kept.links == links)
        return true;
    const std::uint64_t root = context().rootObjectId().id();
    bool followed = true;
    bool connected = serial == root;
    for (Reference::Local<IJEXObject> current = getParent(); current && !connected; current = current->getParent()) {
        connected = current.handleId().id() == root;
        followed = followed && knownCast<SimpleObject>(current.get()) != nullptr;
    }
    if (connected && followed)
        kept = {serial, links};
    return connected;
}

bool SimpleObject::holdsNothingOfItsOwn() const noexcept {
    return internalState() == ObjectState::Valid && !mSpecialInfo && mParent.empty() && !mChildrenInfo &&
           mName.empty() && nodeType() == NodeType::Normal && mBeforeFirstSync && !mMonitorable && !mRootDirectNode &&
           !mClassDirectNode;
}

bool SimpleObject::isSyncable() const {
    return isConnectedToRoot(false);
}

bool SimpleObject::setMonitorable() {
    if (flagged(cls().features() & ClassFeature::Volatile))
        return mMonitorable;
    mMonitorable = 1;
    if (Reference::Local<IJEXArrayHolder> holder = getArrayHolder())
        holder->setMonitorable();
    return mMonitorable;
}

void SimpleObject::notifyChange(const symbol_t& propName) {
    if (mMonitorable)
        context().pvo().notify(reflect::Key(this, propName));
}

void SimpleObject::setUseChange(bool on) {
    SpecialInfo& info = specialInfo();
    if (info.useChangeEnabled == on)
        return;
    info.useChangeEnabled = on;
    PropertyValueObserver& observer = context().pvo();
    if (!on) {
        observer.removeObserver(PropertyValueObserver::ChangeObserverId(info.changeHandlerId));
        info.changeHandlerId = 0;
        info.changeHandlerDropped = false;
        return;
    }
    registerChangeHandler();
}

void SimpleObject::registerChangeHandler() {
    SpecialInfo& info = specialInfo();
    const auto warn = [this](const char* reason) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << QString::fromUtf8("Object : 'useChange'はクラス'") << cls().name()
              << QString::fromUtf8("'では効果を持ちません (") << QString::fromUtf8(reason) << ')';
        });
    };
    const symbol_t& defaultProperty = cls().getDefaultPropertyName();
    if (defaultProperty.empty()) {
        warn("デフォルトプロパティが存在しません");
        return;
    }
    static const symbol_t kChangeEvent(u"Change");
    info.changeHandlerId = context().pvo().addChangeHandler(reflect::Key(this, defaultProperty), kChangeEvent).id();
    if (info.changeHandlerId == 0)
        warn("監視不可能プロパティです");
}

IJEXMixinObject& SimpleObject::mixinedObject(const ClassSpec& mixinSpec) const {
    if (mSpecialInfo)
        for (const auto& [spec, mixin] : mSpecialInfo->mixined)
            if (spec == &mixinSpec)
                return *mixin;
    return IJEXObject::mixinedObject(mixinSpec);
}

void SimpleObject::logObjectDiagnostic(LogLevel clsLibLevel, const std::function<QString()>& text) const {
    const bool toClsLib = clsLibLevel >= Log::getLogLevel(LogType::ClsLib);
    const bool toIde = LogLevel::Warning >= Log::getLogLevel(LogType::Ide);
    if (!toClsLib && !toIde)
        return;
    const QString made = text();
    Log::write(clsLibLevel, LogType::ClsLib, [&](QTextStream& s) { s << made; }, nullptr, false);
    Log::w(LogType::Ide, [&](QTextStream& s) {
        s << tr(made.toUtf8().constData()) << '@' << context().getSourceURL().toString();
    });
}

Reference::Local<SimpleObject> SimpleObject::self() const {
    // A live object's manager exists: the reference needs no check of it (every native event
    // a widget raises starts here).
    return Reference::Local<SimpleObject>(handleId(), nullptr);
}

QString SimpleObject::tr(const char* sourceText, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(SimpleObject));
    return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);
}

void SimpleObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex::objects::builtin
