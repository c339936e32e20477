#pragma once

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

    IJEXObject& host() const noexcept { return mHost; }
    const Class& mixinClass() const noexcept { return mMixinClass; }

private:
    IJEXObject& mHost;
    const Class& mMixinClass;
};

} // namespace jex
