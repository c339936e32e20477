// The behaviour of the map: its entries and their index, the script members, the readable and
// JSON texts, iteration over the keys and the copy of entries behind "<<", ">>" and cloning.

#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>
#include <jex/types/text_excerpt.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cstddef>

namespace jex::objects::core {

namespace {

const symbol_t& kIndexWrite() { return symbol_t::fromStringLiteral(u"[]=", 3); }

// The Map the argument of "<<" or ">>" refers to; empty for anything else.
Reference::Local<MapObject> mapArgument(ActorContext& context, const std::vector<Variant>& args) {
    return args.front().toReference(context, TypeInfo()).cast<MapObject>();
}

// The key text of a subscript argument: a text value is used in place, anything else
// converted into `scratch`.
const string_t& keyOf(const Variant& argument, string_t& scratch) {
    if (argument.isString())
        return argument.getPrimitive().getString();
    scratch = argument.toString();
    return scratch;
}

} // namespace

MapObject::MapObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

MapObject::~MapObject() { clearElements(); }

// FNV-1a over the UTF-16 units, then a finishing mix so that the low bits, which pick the
// slot, depend on every unit: keys that differ only in their last digits (as counters make
// them) would otherwise crowd into long probe runs.
std::uint32_t MapObject::hashKey(const string_t& key) noexcept {
    const QString& text = key.q_str();
    const QChar* units = text.constData();
    const int size = text.size();
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < size; ++i) {
        hash ^= units[i].unicode();
        hash *= 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    return hash;
}

std::size_t MapObject::findPosition(const string_t& key, std::uint32_t hash) const noexcept {
    if (mHashMapIndex.empty()) {
        for (std::size_t position = 0; position < mHashMapElements.size(); ++position)
            if (mHashMapElements[position].hash == hash && mHashMapElements[position].key == key)
                return position;
        return kAbsent;
    }
    const std::size_t mask = mHashMapIndex.size() - 1;
    // The table is never full, so every probe sequence meets a free slot. A slot keeps its
    // entry's hash: an entry is read only when the hash matches, as reading one is a cache
    // miss in a large map.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t at = mHashMapIndex[slot];
        if (at == 0)
            return kAbsent;
        if (static_cast<std::uint32_t>(at >> 32) != hash)
            continue;
        const std::size_t position = static_cast<std::uint32_t>(at) - 1;
        if (mHashMapElements[position].key == key)
            return position;
    }
}

std::size_t MapObject::indexSlotsFor(std::size_t count) const noexcept {
    if (count <= kUnindexedEntries && mHashMapIndex.empty())
        return 0;
    std::size_t slotCount = std::max<std::size_t>(16, mHashMapIndex.size());
    while (count * 2 > slotCount)
        slotCount *= 2;
    return slotCount;
}

void MapObject::indexLastEntry() {
    const std::size_t count = mHashMapElements.size();
    JEX_ASSERT(count > 0 && count < 0xFFFFFFFFu);
    const std::size_t slotCount = indexSlotsFor(count);
    if (slotCount != mHashMapIndex.size())
        rebuildIndex(slotCount);
    else if (slotCount != 0)
        placeInIndex(count - 1);
}

void MapObject::rebuildIndex(std::size_t slotCount) {
    mHashMapIndex.assign(slotCount, 0);
    if (slotCount == 0)
        return;
    for (std::size_t position = 0; position < mHashMapElements.size(); ++position)
        placeInIndex(position);
}

void MapObject::placeInIndex(std::size_t position) {
    const std::size_t mask = mHashMapIndex.size() - 1;
    const std::uint32_t hash = mHashMapElements[position].hash;
    std::size_t slot = hash & mask;
    while (mHashMapIndex[slot] != 0)
        slot = (slot + 1) & mask;
    mHashMapIndex[slot] = (std::uint64_t(hash) << 32) | (position + 1);
}

Variant MapObject::getMapElement(const string_t& key) const {
    const std::size_t position = findPosition(key, hashKey(key));
    if (position == kAbsent)
        return Variant();
    return mHashMapElements[position].value.to_variant();
}

bool MapObject::hasMapElement(const string_t& key) const { return findPosition(key, hashKey(key)) != kAbsent; }

void MapObject::setMapElement(const string_t& key, Variant&& value) {
    const std::uint32_t hash = hashKey(key);
    const std::size_t position = findPosition(key, hash);
    if (position != kAbsent) {
        // The entry keeps its place; the previous value's strong reference goes with it.
        mHashMapElements[position].value = makeStrong(std::move(value));
        return;
    }
    mHashMapElements.emplace_back(key, handleId(), std::move(value), hash);
    indexLastEntry();
}

void MapObject::reserveMapElements(std::size_t count) {
    if (count <= mHashMapElements.size())
        return;
    mHashMapElements.reserve(count);
    const std::size_t slotCount = indexSlotsFor(count);
    if (slotCount != mHashMapIndex.size())
        rebuildIndex(slotCount);
}

void MapObject::removeMapElement(const string_t& key) {
    const std::size_t position = findPosition(key, hashKey(key));
    if (position == kAbsent)
        return;
    // The later entries move up one place: the index is laid out again (as costly as the
    // move itself).
    mHashMapElements.erase(mHashMapElements.begin() + static_cast<std::ptrdiff_t>(position));
    rebuildIndex(mHashMapIndex.size());
}

void MapObject::clearElements() {
    mHashMapElements.clear();
    mHashMapIndex.clear();
}

string_t MapObject::toHRString() { return toHRExcerpt(TextExcerpt::kWhole); }

string_t MapObject::toHRExcerpt(int characters) {
    // A map that holds itself, directly or through other maps, shows the inner occurrence
    // shortened instead of recursing without end.
    if (mWritingHRString)
        return string_t(QStringLiteral("{...}"));
    const ExcerptLevel level;
    if (level.elided(characters))
        return string_t(QStringLiteral("{...}"));
    context().throwCppStackOverflowIfNeeded();
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(mWritingHRString);

    TextExcerpt text(characters);
    text.append(u"{");
    // By position: a value's text may run script code that changes this map.
    for (std::size_t i = 0; i < mHashMapElements.size() && !text.full(); ++i) {
        if (i > 0)
            text.append(u", ");
        const string_t key = mHashMapElements[i].key;
        const Variant value = mHashMapElements[i].value.to_variant();
        text.append(key.q_str());
        text.append(u":");
        text.append(value.toHRExcerpt(text.room()).q_str());
    }
    text.append(u"}");
    return string_t(text.text());
}

void MapObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<MapObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Map is a Map");
    cloneElemtnsTo(*clone);
}

void MapObject::cloneElemtnsTo(MapObject& to) const {
    if (&to == this)
        return;
    to.mHashMapIndex = mHashMapIndex;
    to.mHashMapElements.clear();
    to.mHashMapElements.reserve(mHashMapElements.size());
    for (const Entry& entry : mHashMapElements)
        to.mHashMapElements.emplace_back(entry.key, to.handleId(), entry.value.to_variant(), entry.hash);
}

void MapObject::throwIfFrozen() const {
    if (mFrozen)
        throw exceptions::SYS::ArrayAccess_ModifyReadOnlyArray();
}

Variant MapObject::fncErase(std::vector<Variant>&& args) {
    throwIfFrozen();
    if (args.empty())
        clearElements();
    else
        removeMapElement(args.front().toString());
    return Variant();
}

Variant MapObject::fncSubscGet(vm::CallArguments args) const {
    string_t scratch;
    return getMapElement(keyOf(args[0], scratch));
}

Variant MapObject::fncSubscSet(vm::CallArguments args) {
    throwIfFrozen();
    string_t scratch;
    setMapElement(keyOf(args[0], scratch), args.take(1));
    return Variant();
}

Variant MapObject::fncFreeze(std::vector<Variant>&&) {
    mFrozen = true;
    hideMethod(kIndexWrite());
    return Variant();
}

Variant MapObject::fncToString(std::vector<Variant>&&) const {
    // Every value as a JSON string; QJsonObject orders the members by key.
    QJsonObject json;
    // By position: a value's text may run script code that changes this map.
    for (std::size_t i = 0; i < mHashMapElements.size(); ++i) {
        const string_t key = mHashMapElements[i].key;
        const Variant value = mHashMapElements[i].value.to_variant();
        json.insert(key.q_str(), QJsonValue(value.toString().q_str()));
    }
    return Variant(Primitive::String(string_t(QString::fromUtf8(QJsonDocument(json).toJson()))));
}

Variant MapObject::fncCreateIterator(std::vector<Variant>&&) const {
    std::vector<string_t> keys;
    keys.reserve(mHashMapElements.size());
    for (const auto& entry : mHashMapElements)
        keys.push_back(entry.key);
    return Variant(Reference::Local<builtin::StringListIteratorObject>::make(
        context(), Reference::Local<IJEXObject>(self()), std::move(keys)));
}

Variant MapObject::fncInputOperatorMap(std::vector<Variant>&& args) {
    if (const Reference::Local<MapObject> source = mapArgument(context(), args)) {
        source->cloneElemtnsTo(*this);
        return Variant(self());
    }
    return fncInputOperator(std::move(args));
}

Variant MapObject::fncOutputOperatorMap(std::vector<Variant>&& args) const {
    if (const Reference::Local<MapObject> destination = mapArgument(context(), args)) {
        cloneElemtnsTo(*destination);
        return Variant(self());
    }
    return fncOutputOperator(std::move(args));
}

} // namespace jex::objects::core
