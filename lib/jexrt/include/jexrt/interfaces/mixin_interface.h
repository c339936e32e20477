#pragma once

#include <jexrt/runtime/handle.h>

#include <jex/types/non_copy_move.h>

namespace jex {

class Class;
class IJEXObject;

// The state that one mixin class keeps for one host object. The host owns it for its whole
// life; the mixin's member functions reach it through Class::getMixinObjectFromSpec.
class IJEXMixinObject : public non_copy_move {
public:
    IJEXMixinObject(IJEXObject& host, const Class& mixinClass) : mHost(host), mMixinClass(mixinClass) {}
    virtual ~IJEXMixinObject() = default;

    // Copies this part's state into the same mixin's part of a clone of the host.
    virtual void onCloning(IJEXMixinObject* clone) const = 0;

    // The host's handle.
    Handle::Id handleId() const;
    const Class& mixinClass() const noexcept { return mMixinClass; }

protected:
    IJEXObject& host() const noexcept { return mHost; }

private:
    IJEXObject& mHost;
    const Class& mMixinClass;
};

} // namespace jex
