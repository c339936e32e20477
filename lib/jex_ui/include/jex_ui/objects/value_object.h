#pragma once

// The value-object protocol shared by the drawing values that hold one payload: equivalence
// (the same runtime class and an equal payload), cloning, marshalling (the payload after a
// check point) and the operators "<<" and ">>", which copy the payload from or into another
// object of the class and yield this object.

#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>
#include <jexrt/runtime/class.h>

#include <jex/types/assert.h>

#include <utility>
#include <vector>

namespace jex::objects::ui {

template <typename Self, typename Payload>
class ValueObject : public core::Object, public IJEXComparableObject {
public:
    ValueObject(ActorContext& context, const Class& cls, const symbol_t& subType) : core::Object(context, cls, subType) {}

    bool equalsEquivalent(const IJEXComparableObject& other) const override {
        const auto* value = dynamic_cast<const Self*>(&other);
        return value && &value->cls() == &cls() && value->mValue == mValue;
    }

protected:
    // A new object of the actor's class for the declaration, holding the payload.
    static Reference::Local<IJEXObject> make(ActorContext& context, const ClassSpec& spec, const Payload& payload) {
        const Reference::Local<IJEXObject> object =
            Class::getClassFromSpec(context, spec).instantiation({}, symbol_t(), symbol_t(), false);
        auto* made = dynamic_cast<Self*>(object.get());
        JEX_ASSERT_X(made != nullptr, "a new value is of its class");
        made->mValue = payload;
        return object;
    }

    void onCloning(IJEXObject& target) const override {
        core::Object::onCloning(target);
        auto* clone = dynamic_cast<Self*>(&target);
        JEX_ASSERT_X(clone != nullptr, "the clone of a value is of its class");
        clone->mValue = mValue;
    }
    Parcel onMarshalling() override {
        Parcel parcel = core::Object::onMarshalling();
        parcel.writeCheckPoint();
        parcel.writeAny(Payload(mValue));
        return parcel;
    }
    void onUnmarshalling(Parcel& parcel) override {
        core::Object::onUnmarshalling(parcel);
        parcel.readCheckPoint();
        mValue = parcel.read<Payload>();
    }
    Variant fncInputOperator(std::vector<Variant>&& args) override {
        if (const auto* value = dynamic_cast<const Self*>(args[0].object())) {
            mValue = value->mValue;
            return Variant(LocalReference(handleId()));
        }
        return core::Object::fncInputOperator(std::move(args));
    }
    Variant fncOutputOperator(std::vector<Variant>&& args) const override {
        if (auto* value = dynamic_cast<Self*>(args[0].object())) {
            value->mValue = mValue;
            return Variant(LocalReference(handleId()));
        }
        return core::Object::fncOutputOperator(std::move(args));
    }

    Payload mValue{};
};

} // namespace jex::objects::ui
