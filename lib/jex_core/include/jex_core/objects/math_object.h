#pragma once

// The script class "JEX::Common::Core::Math": mathematical functions, the rounding family of
// business arithmetic, simple statistics over values and arrays, random numbers and the
// mathematical constants. Every member is static; scripts never make an instance.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::core {

class MathObject : public Object {
public:
    MathObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~MathObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    using Args = std::vector<Variant>;

    static Variant fncAbs(ActorContext& context, Args&& args);
    static Variant fncAcos(ActorContext& context, Args&& args);
    static Variant fncAsin(ActorContext& context, Args&& args);
    static Variant fncAtan(ActorContext& context, Args&& args);
    static Variant fncAtan2(ActorContext& context, Args&& args);
    static Variant fncCeil(ActorContext& context, Args&& args);
    static Variant fncCos(ActorContext& context, Args&& args);
    static Variant fncExp(ActorContext& context, Args&& args);
    static Variant fncFloor(ActorContext& context, Args&& args);
    static Variant fncLog(ActorContext& context, Args&& args);
    static Variant fncMax(ActorContext& context, Args&& args);
    static Variant fncMin(ActorContext& context, Args&& args);
    static Variant fncPow(ActorContext& context, Args&& args);
    static Variant fncRandom(ActorContext& context, Args&& args);
    static Variant fncRound(ActorContext& context, Args&& args);
    static Variant fncSin(ActorContext& context, Args&& args);
    static Variant fncSqrt(ActorContext& context, Args&& args);
    static Variant fncTan(ActorContext& context, Args&& args);
    static Variant fncTrunc(ActorContext& context, Args&& args);
    static Variant fncRoundup(ActorContext& context, Args&& args);
    static Variant fncRounddown(ActorContext& context, Args&& args);
    static Variant fncRoundm(ActorContext& context, Args&& args);
    static Variant fncSign(ActorContext& context, Args&& args);
    static Variant fncAvg(ActorContext& context, Args&& args);
    static Variant fncStd(ActorContext& context, Args&& args);
    static Variant fncStds(ActorContext& context, Args&& args);
    static Variant fncVar(ActorContext& context, Args&& args);
    static Variant fncVars(ActorContext& context, Args&& args);
    static Variant fncRank(ActorContext& context, Args&& args);
    static Variant fncSum(ActorContext& context, Args&& args);

    // Feeds every value of the arguments, from the given one on, to the callback: an array
    // argument gives its elements (one level deep), any other argument its own number.
    static void seekArgs(const Args& args, std::size_t first, const std::function<void(double)>& callback);

    JEX_CORE_CLASS_GLUE(MathObject)
};

} // namespace jex::objects::core
