// The behaviour of the map: its entries and their index, the script members, the readable and
// JSON texts, iteration over the keys and the copy of entries behind "<<", ">>" and cloning.

#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstddef>

namespace jex::objects::core {

namespace {

const symbol_t& kIndexWrite() { return symbol_t::fromStringLiteral(u"[]=", 3); }

// The Map the argument of "<<" or ">>" refers to; empty for anything else.
Reference::Local<MapObject> mapArgument(ActorContext& context, const std::vector<Variant>& args) {
    return args.front().toReference(context, TypeInfo()).cast<MapObject>();
}

} // namespace

MapObject::MapObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

MapObject::~MapObject() { clearElements(); }

Variant MapObject::getMapElement(const string_t& key) const {
    const auto found = mHashMapIndex.find(key);
    if (found == mHashMapIndex.end())
        return Variant();
    return mHashMapElements[found->second].second.to_variant();
}

bool MapObject::hasMapElement(const string_t& key) const { return mHashMapIndex.find(key) != mHashMapIndex.end(); }

void MapObject::setMapElement(const string_t& key, Variant&& value) {
    const auto found = mHashMapIndex.find(key);
    if (found != mHashMapIndex.end()) {
        // The entry keeps its place; the previous value's strong reference goes with it.
        mHashMapElements[found->second].second = makeStrong(std::move(value));
        return;
    }
    mHashMapElements.emplace_back(key, makeStrong(std::move(value)));
    mHashMapIndex.emplace(key, mHashMapElements.size() - 1);
    JEX_ASSERT(mHashMapElements.size() == mHashMapIndex.size());
}

void MapObject::removeMapElement(const string_t& key) {
    const auto found = mHashMapIndex.find(key);
    if (found == mHashMapIndex.end())
        return;
    const std::uint64_t position = found->second;
    mHashMapElements.erase(mHashMapElements.begin() + static_cast<std::ptrdiff_t>(position));
    mHashMapIndex.erase(found);
    JEX_ASSERT(mHashMapElements.size() == mHashMapIndex.size());
    for (auto& [indexed, at] : mHashMapIndex) {
        if (at > position)
            --at;
    }
}

void MapObject::clearElements() {
    mHashMapElements.clear();
    mHashMapIndex.clear();
}

string_t MapObject::toHRString() {
    // A map that holds itself, directly or through other maps, shows the inner occurrence
    // shortened instead of recursing without end.
    if (mWritingHRString)
        return string_t(QStringLiteral("{...}"));
    struct Writing {
        bool& flag;
        explicit Writing(bool& f) : flag(f) { flag = true; }
        ~Writing() { flag = false; }
    } writing(mWritingHRString);

    QString text = QStringLiteral("{");
    // By position: a value's text may run script code that changes this map.
    for (std::size_t i = 0; i < mHashMapElements.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        const string_t key = mHashMapElements[i].first;
        const Variant value = mHashMapElements[i].second.to_variant();
        text += key.q_str();
        text += QLatin1Char(':');
        text += value.toHRString().q_str();
    }
    text += QLatin1Char('}');
    return string_t(text);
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
    for (const auto& [key, value] : mHashMapElements)
        to.mHashMapElements.emplace_back(key, to.makeStrong(value.to_variant()));
    JEX_ASSERT(to.mHashMapElements.size() == to.mHashMapIndex.size());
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

Variant MapObject::fncSubscGet(std::vector<Variant>&& args) const { return getMapElement(args.front().toString()); }

Variant MapObject::fncSubscSet(std::vector<Variant>&& args) {
    throwIfFrozen();
    setMapElement(args[0].toString(), std::move(args[1]));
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
        const string_t key = mHashMapElements[i].first;
        const Variant value = mHashMapElements[i].second.to_variant();
        json.insert(key.q_str(), QJsonValue(value.toString().q_str()));
    }
    return Variant(Primitive::String(string_t(QString::fromUtf8(QJsonDocument(json).toJson()))));
}

Variant MapObject::fncCreateIterator(std::vector<Variant>&&) const {
    std::vector<string_t> keys;
    keys.reserve(mHashMapElements.size());
    for (const auto& entry : mHashMapElements)
        keys.push_back(entry.first);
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
