// The declaration of "JEX::Common::Core::Math" and its runtime class: thirty constant static
// methods and the enumeration of the mathematical constants.

#include <jex_core/objects/math_object.h>

#include "objects/member_names.h"

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>

#include <string>

namespace jex::objects::core {

namespace {

MethodSpec constantMethod(const char16_t* member, const char16_t* signature) {
    return MethodSpec(ApiInfo(1), symbolOf(member), MethodModifier::Constant,
                      SignatureText{signature, std::char_traits<char16_t>::length(signature)},
                      MethodSpec::ParamCandidates());
}

ConstantSpec mathConstant(const char16_t* constantName, double value) {
    return ConstantSpec(ApiInfo(1), symbolOf(constantName), Primitive::Number(value));
}

} // namespace

MathObject::MathObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

MathObject::~MathObject() = default;

const ClassSpec& MathObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Math")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect,
        {EnumSpec(ApiInfo(1), symbolOf(u"MathConstants"), EnumType::Value,
                  {mathConstant(u"E", 2.718281828459045), mathConstant(u"LN10", 2.302585092994046),
                   mathConstant(u"LN2", 0.6931471805599453), mathConstant(u"LOG2E", 1.4426950408889634),
                   mathConstant(u"LOG10E", 0.4342944819032518), mathConstant(u"PI", 3.141592653589793),
                   mathConstant(u"SQRT1_2", 0.7071067811865476), mathConstant(u"SQRT2", 1.4142135623730951)})},
        {},
        {
            constantMethod(u"abs", u"num  (num x)"),
            constantMethod(u"acos", u"num  (num x)"),
            constantMethod(u"asin", u"num  (num x)"),
            constantMethod(u"atan", u"num  (num x)"),
            constantMethod(u"atan2", u"num  (num y, num x)"),
            constantMethod(u"ceil", u"num  (num x)"),
            constantMethod(u"cos", u"num  (num x)"),
            constantMethod(u"exp", u"num  (num x)"),
            constantMethod(u"floor", u"num  (num x)"),
            constantMethod(u"log", u"num  (num x)"),
            constantMethod(u"max", u"num  (... values)"),
            constantMethod(u"min", u"num  (... values)"),
            constantMethod(u"pow", u"num  (num x, num n)"),
            constantMethod(u"random", u"num  ()"),
            constantMethod(u"round", u"num  (num value[, int digit[, bool JISZ8401Mode]])"),
            constantMethod(u"sin", u"num  (num x)"),
            constantMethod(u"sqrt", u"num  (num x)"),
            constantMethod(u"tan", u"num  (num x)"),
            constantMethod(u"trunc", u"num  (num x)"),
            constantMethod(u"roundup", u"num  (num x[, num n])"),
            constantMethod(u"rounddown", u"num  (num x[, num n])"),
            constantMethod(u"roundm", u"num  (num x, num n[, num mode])"),
            constantMethod(u"sign", u"num  (num x)"),
            constantMethod(u"avg", u"num  (... values)"),
            constantMethod(u"std", u"num  (... values)"),
            constantMethod(u"stds", u"num  (... values)"),
            constantMethod(u"var", u"num  (... values)"),
            constantMethod(u"vars", u"num  (... values)"),
            constantMethod(u"rank", u"int  (num key, int order, ? arg1, ... argN)"),
            constantMethod(u"sum", u"num  (... values)"),
        },
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> MathObject::makeClass(ActorContext& context) {
    // Scripts reach only the static members, so the class makes no instances.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(symbolOf(u"abs"), 1, &MathObject::fncAbs, -1);
    cls->registerStaticMethod(symbolOf(u"acos"), 1, &MathObject::fncAcos, -1);
    cls->registerStaticMethod(symbolOf(u"asin"), 1, &MathObject::fncAsin, -1);
    cls->registerStaticMethod(symbolOf(u"atan"), 1, &MathObject::fncAtan, -1);
    cls->registerStaticMethod(symbolOf(u"atan2"), 1, &MathObject::fncAtan2, -1);
    cls->registerStaticMethod(symbolOf(u"ceil"), 1, &MathObject::fncCeil, -1);
    cls->registerStaticMethod(symbolOf(u"cos"), 1, &MathObject::fncCos, -1);
    cls->registerStaticMethod(symbolOf(u"exp"), 1, &MathObject::fncExp, -1);
    cls->registerStaticMethod(symbolOf(u"floor"), 1, &MathObject::fncFloor, -1);
    cls->registerStaticMethod(symbolOf(u"log"), 1, &MathObject::fncLog, -1);
    cls->registerStaticMethod(symbolOf(u"max"), 1, &MathObject::fncMax, -1);
    cls->registerStaticMethod(symbolOf(u"min"), 1, &MathObject::fncMin, -1);
    cls->registerStaticMethod(symbolOf(u"pow"), 1, &MathObject::fncPow, -1);
    cls->registerStaticMethod(symbolOf(u"random"), 1, &MathObject::fncRandom, -1);
    cls->registerStaticMethod(symbolOf(u"round"), 1, &MathObject::fncRound, -1);
    cls->registerStaticMethod(symbolOf(u"sin"), 1, &MathObject::fncSin, -1);
    cls->registerStaticMethod(symbolOf(u"sqrt"), 1, &MathObject::fncSqrt, -1);
    cls->registerStaticMethod(symbolOf(u"tan"), 1, &MathObject::fncTan, -1);
    cls->registerStaticMethod(symbolOf(u"trunc"), 1, &MathObject::fncTrunc, -1);
    cls->registerStaticMethod(symbolOf(u"roundup"), 1, &MathObject::fncRoundup, -1);
    cls->registerStaticMethod(symbolOf(u"rounddown"), 1, &MathObject::fncRounddown, -1);
    cls->registerStaticMethod(symbolOf(u"roundm"), 1, &MathObject::fncRoundm, -1);
    cls->registerStaticMethod(symbolOf(u"sign"), 1, &MathObject::fncSign, -1);
    cls->registerStaticMethod(symbolOf(u"avg"), 1, &MathObject::fncAvg, -1);
    cls->registerStaticMethod(symbolOf(u"std"), 1, &MathObject::fncStd, -1);
    cls->registerStaticMethod(symbolOf(u"stds"), 1, &MathObject::fncStds, -1);
    cls->registerStaticMethod(symbolOf(u"var"), 1, &MathObject::fncVar, -1);
    cls->registerStaticMethod(symbolOf(u"vars"), 1, &MathObject::fncVars, -1);
    cls->registerStaticMethod(symbolOf(u"rank"), 1, &MathObject::fncRank, -1);
    cls->registerStaticMethod(symbolOf(u"sum"), 1, &MathObject::fncSum, -1);
    return cls;
}

} // namespace jex::objects::core
