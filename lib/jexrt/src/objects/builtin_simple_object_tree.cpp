// The generic script object in the object tree: linking children (checks first, then a
// same-named child is replaced), unlinking them, and the hooks of both.

#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/compiled_connection_rule.h>
#include <jexrt/runtime/property_value_observer.h>

#include "runtime/known_cast.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <algorithm>
#include <list>
#include <string>

namespace jex::objects::builtin {

namespace {

// The name index is emptied once until the next lookup rebuilds it: clearing a hash table
// writes its whole bucket array even when it holds nothing, which, for each child of a long
// named list that goes, would cost as much as the list.
template <typename ChildrenInfo>
void staleIndex(ChildrenInfo& info) {
    if (info.indexDirty)
        return;
    info.nameIndex.clear();
    info.indexDirty = true;
}

std::string lifeDetail(const SimpleObject& object, const char* where) {
    return (QStringLiteral("Object : invalid state '") + QString::fromUtf8(SimpleObject::stateText(object.internalState())) +
            QStringLiteral("' ") + QString::fromUtf8(where) + QStringLiteral(" : ") +
            object.cls().name().str().q_str())
        .toStdString();
}

} // namespace

void SimpleObject::validateLinkeableChild(const Reference::Local<IJEXObject>& newChild, const symbol_t& name) const {
    JEX_ASSERT(newChild);
    // Only a limited rule set counts the existing children.
    if (!cls().childrenRulesCount()) {
        ConnectionRule::acceptChild(*this, *newChild, {});
        return;
    }

    // Existing children as a maximum count sees them: array holders stand for their
    // elements, prototypes for nothing.
    std::vector<Reference::Local<IJEXObject>> kept;
    if (mChildrenInfo) {
        bool replacedSeen = name.empty();
        for (const ChildEntry& entry : mChildrenInfo->entries) {
            Reference::Local<IJEXObject> child = entry.child.toLocal();
            if (!child)
                continue;
            // The link replaces the first child of its name: that one no longer counts.
            if (!replacedSeen && child->name() == name) {
                replacedSeen = true;
                continue;
            }
            switch (child->nodeType()) {
            case NodeType::ArrayHolder: {
                auto* ah = dynamic_cast<IJEXArrayHolder*>(child.get());
                JEX_ASSERT(ah);
                for (std::uint64_t index = 0; index < ah->getArraySize(); ++index)
                    if (Reference::Local<IJEXObject> element = ah->getArrayItemAt(index))
                        kept.push_back(std::move(element));
                break;
            }
            case NodeType::ArrayPrototype:
                break;
            default:
                kept.push_back(std::move(child));
                break;
            }
        }
    }
    std::vector<const IJEXObject*> counted;
    counted.reserve(kept.size());
    for (const Reference::Local<IJEXObject>& child : kept)
        counted.push_back(child.get());
    ConnectionRule::acceptChild(*this, *newChild, counted);
}

void SimpleObject::validateLinkeableParent(const Reference::Local<IJEXObject>& newParent) const {
    if (internalState() != ObjectState::Valid)
        assertion_failed(__FILE__, __LINE__, "mState == ObjectState::Valid", lifeDetail(*this, "@onLinking").c_str());
    if (linked())
        assertion_failed(__FILE__, __LINE__, "!flagged(mStateFlags&ObjectStateFlags::HasParent)",
                         lifeDetail(*this, "@onAfterLinking").c_str());
    JEX_ASSERT(newParent);
    ConnectionRule::acceptParent(*this, *newParent);
}

void SimpleObject::appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) {
    if (!child)
        return;
    // Each access through the reference checks it again: the link asks the child a dozen times.
    IJEXObject& linked = *child;
    if (linked.getParent())
        throw exceptions::SYS::ObjectAccess_AlreadyAppendedChild();
    const Reference::Local<IJEXObject> me = self();
    // Every check runs before anything changes, so that a refused child leaves the tree
    // (and a same-named child it would have replaced) as it was.
    linked.validateLinkeableParent(me);
    validateLinkeableChild(child, name);
    // The child may refuse the name too (a class object keeps its own), so it takes the name
    // before a same-named child is removed.
    if (!name.empty())
        linked._setName(name);

    if (SimpleObject::removeChild(name)) {
        logObjectDiagnostic(context().options(ContextOptions::DebuggingEnabled) ? LogLevel::Debug : LogLevel::Verbose,
                            [&] {
                                return QStringLiteral("Object : duplicated child name '") +
                                       makePathName(false).q_str() + QLatin1Char('.') + name.str().q_str() +
                                       QLatin1Char('\'');
                            });
    }

    linked._setParent(me);

    if (!mChildrenInfo)
        mChildrenInfo = std::make_unique<ChildrenInfo>(*this);
    ChildrenInfo& info = *mChildrenInfo;
    auto at = info.entries.end();
    if (!before.empty())
        at = info.entries.begin() + std::ptrdiff_t(findEntry(before));
    if (at == info.entries.end()) {
        info.entries.push_back(ChildEntry{&linked.cls(), Reference::Strong<IJEXObject>(handleId(), child.handleId())});
        if (!info.indexDirty && !linked.name().empty())
            info.nameIndex.emplace(linked.name(), info.entries.size() - 1);
    } else {
        info.entries.insert(at, ChildEntry{&linked.cls(), Reference::Strong<IJEXObject>(handleId(), child.handleId())});
        staleIndex(info);
    }
    // Only a lookup from this object reads its children; one of a name no lookup can match
    // changes nothing. A new parent's chain is counted where the child takes it (_setParent).
    if (!linked.name().empty())
        context().nameCache().nameChanged(handleId(), linked.name());

    linked.onLinked();

    // A child appended to an array prototype (or inside one) is appended to every element;
    // outside every array, there is no element to look for.
    if (!isPropagateTargetEnumeable())
        return;
    std::list<Reference::Local<IJEXObject>> targets;
    if (enumPropagateTarget(targets, false)) {
        for (const Reference::Local<IJEXObject>& target : targets) {
            Reference::Local<IJEXObject> copy = linked.clone();
            if (linked.isRootDirectNode())
                copy->_addRootDirectNodeFlag();
            if (linked.isClassDirectNode())
                copy->_addClassDirectNodeFlag();
            target->appendChild(copy, name, Handle::Id());
        }
    }
}

void SimpleObject::prepareForRemove(const Reference::Local<IJEXObject>& child) {
    if (!child)
        return;
    try {
        child->onUnlinking();
    } catch (const jex_exception& e) {
        const string_t text = AppContext::formatExceptionString(e.info());
        Log::w(LogType::Runtime, [&](QTextStream& s) { s << "Object : Ignored exception " << text; });
    }
    child->context().pvo().removeObserver(child.handleId());
    if (auto* simple = knownCast<SimpleObject>(child.get()); simple && simple->mSpecialInfo &&
                                                                 simple->mSpecialInfo->changeHandlerId != 0) {
        simple->mSpecialInfo->changeHandlerId = 0;
        simple->mSpecialInfo->changeHandlerDropped = true;
    }
    child->_setParent(Reference::Local<IJEXObject>());
}

// Children mostly come and leave near either end of a long list (a script deleting in order
// from the first, a destroyed parent from the last, items made front to back or back to front
// inserted before their next sibling): the search runs from both ends at once, so that filling
// or emptying a list either way is linear, not quadratic. The first entry of the child when it
// is there once; the end when it is not there.
std::size_t SimpleObject::findEntry(const Handle::Id& childId) const {
    const ChildrenInfo& info = *mChildrenInfo;
    std::size_t front = 0;
    std::size_t back = info.entries.size();
    while (front < back) {
        if (info.entries[front].child.handleId() == childId)
            return front;
        ++front;
        if (front < back && info.entries[back - 1].child.handleId() == childId)
            return back - 1;
        --back;
    }
    return info.entries.size();
}

void SimpleObject::removeEntry(const Handle::Id& childId) {
    ChildrenInfo& info = *mChildrenInfo;
    const std::size_t at = findEntry(childId);
    if (at == info.entries.size())
        return;
    // The child keeps its name while it leaves; one that is gone can no longer say it.
    const Reference::Local<IJEXObject> child = info.entries[at].child.toLocal();
    if (!child)
        context().nameCache().namesChanged();
    else if (!child->name().empty())
        context().nameCache().nameChanged(handleId(), child->name());
    info.entries.erase(info.entries.begin() + std::ptrdiff_t(at));
    staleIndex(info);
}

bool SimpleObject::removeChild(const symbol_t& name) {
    if (!mChildrenInfo || mChildrenInfo->entries.empty() || name.empty())
        return false;
    bool removed = false;
    const std::int64_t position = findChildEntry(name);
    if (position >= 0) {
        const Reference::Local<IJEXObject> child = mChildrenInfo->entries[std::size_t(position)].child.toLocal();
        if (child) {
            prepareForRemove(child);
            removeEntry(child.handleId());
            removed = true;
        }
    }
    std::list<Reference::Local<IJEXObject>> targets;
    if (enumPropagateTarget(targets, false))
        for (const Reference::Local<IJEXObject>& target : targets)
            removed = target->removeChild(name) || removed;
    return removed;
}

bool SimpleObject::removeChild(Handle::Id childId) {
    if (!mChildrenInfo || childId.empty())
        return false;
    const std::size_t at = findEntry(childId);
    if (at == mChildrenInfo->entries.size())
        return false;
    const Reference::Local<IJEXObject> child = mChildrenInfo->entries[at].child.toLocal();
    if (!child)
        return false;
    prepareForRemove(child);
    removeEntry(childId);
    return true;
}

void SimpleObject::removeAllChildren() {
    while (mChildrenInfo && !mChildrenInfo->entries.empty()) {
        const ChildEntry& last = mChildrenInfo->entries.back();
        const Handle::Id childId = last.child.handleId();
        if (const Reference::Local<IJEXObject> child = last.child.toLocal())
            prepareForRemove(child);
        removeEntry(childId);
    }
}

void SimpleObject::removeAllChildrenForJEXMethod() {
    if (!mChildrenInfo)
        return;
    // From the last entry to the first; the entries behind a removed one were already seen
    // and stay, so the scan goes on below it.
    std::size_t end = mChildrenInfo->entries.size();
    while (end > 0) {
        const std::size_t i = --end;
        if (i >= mChildrenInfo->entries.size())
            continue;
        const Reference::Local<IJEXObject> child = mChildrenInfo->entries[i].child.toLocal();
        if (child && child->isDeleteChildrenMethodTarget()) {
            prepareForRemove(child);
            removeEntry(child.handleId());
            end = std::min(end, mChildrenInfo->entries.size());
        }
    }
}

void SimpleObject::unlinkFromParent() {
    if (const Reference::Local<IJEXObject> parent = getParent()) {
        // A prototype stands in the tree through its array holder.
        if (mArrayHolder && nodeType() == NodeType::ArrayPrototype)
            parent->removeChild(mArrayHolder->handleId());
        else
            parent->removeChild(handleId());
    }
    const std::int64_t index = getArrayElementIndex();
    if (index >= 0) {
        const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
        if (!ah)
            assertion_failed(__FILE__, __LINE__, "ah.ptr() != nullptr");
        ah->removeArrayItem(std::uint64_t(index));
    }
}

void SimpleObject::_setName(const symbol_t& name) {
    if (linked())
        assertion_failed(__FILE__, __LINE__, "!linked()");
    if (mName == name)
        return;
    // Renamed while unlinked, but a tool may link it back into the same place without a new
    // link (the latest parent finds it under its new name then, not under the old one).
    vm::NameCache& names = context().nameCache();
    if (const Reference::Local<IJEXObject> parent = getLatestParentIfAvailable()) {
        if (!mName.empty())
            names.nameChanged(parent.handleId(), mName);
        if (!name.empty())
            names.nameChanged(parent.handleId(), name);
    }
    mName = name;
    // The name is seen by lookups from this object and from its descendants.
    if (!name.empty())
        names.nameJoinedChains(name);
}

// The tree's generation moves only when some answer of isArrayParts (and so of
// isArrayFragment and isPropagateTargetEnumeable) may change. A normal object answers as its
// parent does, and as no parent does (no) while it has none; everything below it reaches its
// answer through it. So a normal object linked below, or unlinked from, a parent outside every
// array changes no one's answer: a bulk load keeps the answers of the whole tree.
void SimpleObject::_setParent(const Reference::Local<IJEXObject>& parent) {
    const bool followsParent = nodeType() == NodeType::Normal;
    linkChanged();
    if (!parent.empty()) {
        // The parent holds this object strongly, which only an object of the same manager can.
        JEX_ASSERT(parent.handleId().tag() == handleId().tag());
        if (mParent.serial() != parent.handleId().id()) {
            mParent.release(handleId().tag());
            mParent.take(parent.handleId());
            context().nameCache().chainJoined(*parent);
        }
        setObjectStateFlag(ObjectStateFlags::HasParent);
        if (!followsParent || parent->isArrayParts()) {
            treeChanged();
        } else if (const auto* simple = knownCast<SimpleObject>(parent.get()); simple && simple->keepsArrayParts()) {
            // The parent's answer, kept, is this object's now: the first question after the
            // link (a new item's first property write) needs no walk up.
            mArrayParts = false;
            mArrayPartsGeneration = simple->mArrayPartsGeneration;
        }
        if (mSpecialInfo && mSpecialInfo->changeHandlerDropped) {
            mSpecialInfo->changeHandlerDropped = false;
            registerChangeHandler();
        }
        return;
    }
    if (!linked()) {
        treeChanged();
        return;
    }
    const bool changes = !followsParent || isArrayParts();
    // The reference stays: it names the latest parent now.
    resetObjectStateFlag(ObjectStateFlags::HasParent);
    if (changes)
        treeChanged();
}

void SimpleObject::onLinked() {
    IJEXObject::onLinked();
    if (internalState() != ObjectState::Valid)
        assertion_failed(__FILE__, __LINE__, "mState == ObjectState::Valid", lifeDetail(*this, "@onLinked").c_str());
    if (!flagged(internalStateFlags() & ObjectStateFlags::HasParent))
        assertion_failed(__FILE__, __LINE__, "flagged(mStateFlags&ObjectStateFlags::HasParent)",
                         lifeDetail(*this, "@onLinked").c_str());
    if (mParent.empty())
        assertion_failed(__FILE__, __LINE__, "!mParent.empty()");
}

void SimpleObject::onUnlinking() {
    IJEXObject::onUnlinking();
    if (internalState() != ObjectState::Valid)
        assertion_failed(__FILE__, __LINE__, "mState == ObjectState::Valid",
                         lifeDetail(*this, "@onUnlinking").c_str());
    if (!flagged(internalStateFlags() & ObjectStateFlags::HasParent)) {
        const int flags = static_cast<int>(internalStateFlags());
        Log::w(LogType::Runtime, [&](QTextStream& s) {
            s << "Object : invalid state flag '" << flags << "' @onUnlinking : " << cls().name();
        });
    }
    if (!getParent())
        Log::w(LogType::Runtime, u"Object : invalid state : no parent");
    // The object's own hook runs once directly and once as the walk's first visit.
    onUnlinkingFromObjectTree();
    enumDescendant([](const Reference::Local<IJEXObject>& object) { object->onUnlinkingFromObjectTree(); },
                   EnumChildrenMode::WithArrayElements);
}

} // namespace jex::objects::builtin
