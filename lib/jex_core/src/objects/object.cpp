// The behaviour of the base script object: linking, cloning, marshalling and the sub-type
// conversion of assigned values.

#include <jex_core/objects/object.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/types/date.h>

namespace jex::objects::core {

namespace {

// Asked by every link: made once rather than looked up in the literal cache each time.
const symbol_t& kOnInitialized() {
    static const symbol_t name(string_t(u"onInitialized"));
    return name;
}

} // namespace

Object::Object(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SimpleObject(context, cls, subType) {}

Object::~Object() = default;

void Object::onLinked() {
    SimpleObject::onLinked();
    if (context().isCompatMode())
        return;
    // Defined by a script class deriving from this one; most derived definition wins. Every
    // object linked asks: the class remembers its answer.
    if (const Method::Accessor initialized = deepestMethod(kOnInitialized()))
        initialized.invoke({}, true);
}

void Object::onCloning(IJEXObject& target) const {
    SimpleObject::onCloning(target);
    // Every clone of an Object is made by its own class: anything else is a broken invariant.
    JEX_ASSERT_X(dynamic_cast<const Object*>(&target) != nullptr, "the clone of an Object is an Object");
}

Parcel Object::onMarshalling() {
    Parcel parcel = SimpleObject::onMarshalling();
    parcel.writeCheckPoint();
    return parcel;
}

void Object::onUnmarshalling(Parcel& parcel) {
    SimpleObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
}

Primitive Object::variantToSubtype(const Variant& value) const {
    switch (subType()) {
    case Primitive::Type::Number:
        return Primitive::Number(value.toNumber());
    case Primitive::Type::Fixed:
        return Primitive::Fixed(value.toFixed());
    case Primitive::Type::NativeString:
        return Primitive::NativeString(value.toNativeString());
    case Primitive::Type::Date: {
        Primitive primitive = value.toPrimitive();
        if (!primitive.isString())
            return Primitive::Date(primitive.toDate());
        // Texts typed by users: blanks around the date do not make it invalid. A text no
        // accepted form reads gives the invalid (empty) date.
        return Primitive::Date(date_t::fromString(string_t(primitive.toString().q_str().trimmed())));
    }
    default:
        return Primitive::String(value.toString());
    }
}

Variant Object::constructor(std::vector<Variant>&&) { return Variant(); }

} // namespace jex::objects::core
