#include <jexrt/objects/builtin_array_holder_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QTextStream>

#include <algorithm>

namespace jex::objects::builtin {

namespace {

constexpr std::uint64_t kAtEnd = ~std::uint64_t(0);

// Erases one element entry when the removal ends, however it ends. Hooks that run during the
// removal may change the list, so the entry is found again by its handle.
class EraseEntryOnExit {
public:
    EraseEntryOnExit(std::vector<Reference::Strong<IJEXObject>>& elements, std::uint64_t index)
        : mElements(elements), mIndex(index), mTarget(elements[index].handleId()) {}
    EraseEntryOnExit(const EraseEntryOnExit&) = delete;
    EraseEntryOnExit& operator=(const EraseEntryOnExit&) = delete;
    ~EraseEntryOnExit() {
        if (mIndex < mElements.size() && mElements[mIndex].handleId() == mTarget) {
            mElements.erase(mElements.begin() + static_cast<std::ptrdiff_t>(mIndex));
            return;
        }
        const auto it = std::find_if(mElements.begin(), mElements.end(),
                                     [this](const auto& entry) { return entry.handleId() == mTarget; });
        if (it != mElements.end())
            mElements.erase(it);
    }

private:
    std::vector<Reference::Strong<IJEXObject>>& mElements;
    const std::uint64_t mIndex;
    const Handle::Id mTarget;
};

} // namespace

std::vector<Handle::Id> ArrayHolderObject::getArrayElementIdList() {
    std::vector<Handle::Id> ids;
    ids.reserve(mElements.size());
    for (const Reference::Strong<IJEXObject>& entry : mElements)
        ids.push_back(entry.handleId());
    return ids;
}

std::int64_t ArrayHolderObject::arrayElementIndexOf(Handle::Id element) const {
    const std::uint64_t serial = element.id();
    for (std::size_t i = 0; i < mElements.size(); ++i)
        if (mElements[i].handleId().id() == serial)
            return static_cast<std::int64_t>(i);
    return -1;
}

Reference::Local<IJEXObject> ArrayHolderObject::getArrayItemAt(std::uint64_t index) {
    if (index >= mElements.size()) {
        Log::d(LogType::Runtime, [&](QTextStream& s) {
            s << "ArrayHolder : '" << makePathName(false) << "' - invalid position [" << index << "]";
        });
        return {};
    }
    if (mElements[index].empty()) {
        // The provider makes copies of the prototype; once that is gone (the actor finishing)
        // the slot stays empty.
        if (!mPrototype.toLocal())
            return {};
        const Reference::Local<IJEXObject> element = adopt(mProvider->provideArrayElement(*this, index));
        // The provider may have changed the list while making the element.
        if (index >= mElements.size() || !mElements[index].empty())
            throw exceptions::SYS::ArrayAccess_InvalidAppendingElement();
        mElements[index].assign(handleId(), element.handleId());
        linkElement(element);
        return element;
    }
    Reference::Local<IJEXObject> element = mElements[index].toLocal();
    if (!element) {
        // Elements disappear by force while the actor finishes; that is no news then.
        const LogLevel level = context().isFinishing() ? LogLevel::Verbose : LogLevel::Debug;
        Log::write(
            level, LogType::Runtime,
            [&](QTextStream& s) {
                s << "ArrayHolder : '" << makePathName(false) << "(" << mClass.name().str() << ")"
                  << "' - empty reference [" << index << "]";
            },
            nullptr, false);
        return {};
    }
    return element;
}

Reference::Local<IJEXObject> ArrayHolderObject::existingArrayItemAt(std::uint64_t index) {
    return index < mElements.size() ? mElements[index].toLocal() : Reference::Local<IJEXObject>();
}

void ArrayHolderObject::appendProvidedArrayItems(std::uint64_t count, IJEXArrayElementProvider* provider) {
    JEX_ASSERT(mPrototype.toLocal());
    if (provider == nullptr) {
        for (std::uint64_t i = 0; i < count; ++i)
            appendArrayItem({}, kAtEnd);
        return;
    }
    mProvider = provider;
    mElements.resize(mElements.size() + count);
    if (count > 0)
        notifyLength();
}

void ArrayHolderObject::provideAll() {
    for (std::uint64_t i = 0; i < mElements.size(); ++i)
        if (mElements[i].empty())
            getArrayItemAt(i);
}

void ArrayHolderObject::appendArrayItem(Reference::Local<IJEXObject>&& item, std::uint64_t index) {
    const std::uint64_t size = mElements.size();
    if (index == kAtEnd)
        index = size;
    else if (index > size)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    const Reference::Local<IJEXObject> element = adopt(std::move(item));
    mElements.emplace(mElements.begin() + static_cast<std::ptrdiff_t>(index), handleId(), element.handleId());
    if (mProvider != nullptr)
        mProvider->arraySlotsMoved(*this, index, 1);
    linkElement(element);
    notifyLength();
}

Reference::Local<IJEXObject> ArrayHolderObject::adopt(Reference::Local<IJEXObject>&& item) {
    const Reference::Local<IJEXObject> p = mPrototype.toLocal();
    JEX_ASSERT(p);

    Reference::Local<IJEXObject> element = std::move(item);
    if (element) {
        // Only a free, ordinary object of exactly the element class and sub type may join;
        // one of another actor could never be held by this one.
        if (element->cls().name() != mClass.name() || element->subType() != subType() ||
            element->nodeType() != NodeType::Normal || element->getParent() ||
            element.handleId().tag() != handleId().tag())
            throw exceptions::SYS::ArrayAccess_InvalidAppendingElement();
    } else {
        element = p->clone();
    }
    element.cast<SimpleObject>()->_switchToArrayElement(self());
    return element;
}

// A linked array links its new element under the same parent.
void ArrayHolderObject::linkElement(const Reference::Local<IJEXObject>& element) {
    if (const Reference::Local<IJEXObject> parent = mPrototype.toLocal()->getParent()) {
        element->validateLinkeableParent(parent);
        element->_setParent(parent);
        element->onLinked();
    }
}

void ArrayHolderObject::removeArrayItem(std::uint64_t index) {
    if (index >= mElements.size())
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    const EraseEntryOnExit erase(mElements, index);
    if (mProvider != nullptr)
        mProvider->arraySlotsMoved(*this, index, -1);

    const Reference::Local<IJEXObject> p = mPrototype.toLocal();
    if (!p)
        return;
    const Reference::Local<IJEXObject> element = mElements[index].toLocal();
    if (element && p->getParent()) {
        try {
            element->onUnlinking();
        } catch (...) {
            element->_setParent({});
            throw;
        }
        element->_setParent({});
    }
    notifyLength();
    // The element keeps its array-element mode; once the entry is gone nothing holds it
    // for the array any more.
}

void ArrayHolderObject::notifyLength() {
    static const symbol_t kLength(u"length");
    if (isMonitorable())
        context().pvo().notify(reflect::Key(this, kLength));
}

void ArrayHolderObject::removeAllArrayItem() {
    for (std::uint64_t i = mElements.size(); i > 0; --i)
        removeArrayItem(i - 1);
}

void ArrayHolderObject::destroy() {
    // The reference manager disposes of the holder here; an element's unlinking hook must
    // not break off the disposal half-way, so its failure is logged and the removal goes on.
    // The provider hears of no slot from here on: the array goes as a whole.
    mProvider = nullptr;
    for (std::uint64_t i = mElements.size(); i > 0; --i) {
        try {
            removeArrayItem(i - 1);
        } catch (const jex_exception& e) {
            Log::w(LogType::Runtime, [&](QTextStream& s) {
                s << "ArrayHolder : exception while destroying element [" << (i - 1) << "] : " << e.what();
            });
        }
    }
    mPrototype.reset();
}

} // namespace jex::objects::builtin
