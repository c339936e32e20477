// The byte array's behaviour: building the bytes from constructor arguments, byte access,
// resizing, the hexadecimal text and the value layer of cloning and marshalling.

#include <jex_core/objects/byte_array_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <cstdint>
#include <new>
#include <utility>

namespace jex::objects::core {

namespace {

const symbol_t& kValue() { return symbol_t::fromStringLiteral(u"value", 5); }
const symbol_t& kLength() { return symbol_t::fromStringLiteral(u"length", 6); }

// Whether the index names one of the bytes.
bool holds(const binary_t& bytes, long long index) {
    return index >= 0 && static_cast<unsigned long long>(index) < bytes.size();
}

} // namespace

ByteArrayObject::ByteArrayObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PrimitiveObject(context, cls, subType) {}

ByteArrayObject::~ByteArrayObject() = default;

Primitive ByteArrayObject::toPrimitive() const { return Primitive::Binary(mBytes); }

void ByteArrayObject::clear() {
    mBytes.clear();
    markAsDirty();
}

bool ByteArrayObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* bytes = dynamic_cast<const ByteArrayObject*>(&other);
    return bytes && &bytes->cls() == &cls() && bytes->mBytes == mBytes;
}

void ByteArrayObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    auto* clone = dynamic_cast<ByteArrayObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a ByteArray is a ByteArray");
    clone->mBytes = mBytes;
}

Parcel ByteArrayObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mBytes);
    return parcel;
}

void ByteArrayObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mBytes = parcel.read<binary_t>();
}

void ByteArrayObject::setValue(binary_t bytes) {
    mBytes = std::move(bytes);
    markAsDirty();
}

void ByteArrayObject::markAsDirty() {
    notifyChange(kValue());
    notifyChange(kLength());
}

// Each argument adds its own bytes; an object argument gives its default property's value.
Variant ByteArrayObject::constructor(std::vector<Variant>&& args) {
    binary_t bytes;
    for (Variant& arg : args)
        bytes.append(binary_t::fromByteArrayConstructorParam(std::move(arg).toPrimitive()));
    mBytes = std::move(bytes);
    return Variant();
}

// Out of range is no error here: -1 cannot be a byte, so callers can tell.
Variant ByteArrayObject::fncByteAt(std::vector<Variant>&& args) const {
    const long long index = args[0].toInteger();
    return Variant(Primitive::Integer(holds(mBytes, index) ? mBytes[static_cast<std::size_t>(index)] : -1));
}

Variant ByteArrayObject::fncSetAt(std::vector<Variant>&& args) {
    const long long index = args[0].toInteger();
    if (!holds(mBytes, index))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mBytes[static_cast<std::size_t>(index)] = static_cast<unsigned char>(args[1].toInteger());
    markAsDirty();
    return Variant();
}

// The low 32 bits are the size, as a signed number: 0 or less empties. Added bytes are zero,
// so no stale memory shows through; a size the storage cannot hold is the caller's error,
// not the end of the actor.
Variant ByteArrayObject::fncResize(std::vector<Variant>&& args) {
    const auto size = static_cast<std::int32_t>(static_cast<std::uint32_t>(args[0].toInteger()));
    if (size <= 0) {
        mBytes.clear();
    } else {
        try {
            mBytes.resize(static_cast<std::size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        }
    }
    markAsDirty();
    return Variant();
}

Variant ByteArrayObject::fncToHexString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(strings::from_utf8(mBytes->toHex(' '))));
}

} // namespace jex::objects::core
