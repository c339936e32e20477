// The margin value: its declaration, the script constructor (left, right, top, bottom) and the
// four margin properties, each keeping the low 32 bits of the integer written.

#include <jex_ui/objects/margin_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jex/types/sys_errors.h>


#include <cstdint>

namespace jex::objects::ui {

namespace {

int low32(const Variant& value) {
    return int(std::int32_t(std::uint32_t(std::uint64_t(value.toInteger()))));
}

} // namespace

MarginObject::MarginObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ValueObject(context, cls, subType) {}

MarginObject::~MarginObject() = default;

const ClassSpec& MarginObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Margin"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"left", RW, u"int"),
            declareProperty(ApiInfo(1), u"right", RW, u"int"),
            declareProperty(ApiInfo(1), u"top", RW, u"int"),
            declareProperty(ApiInfo(1), u"bottom", RW, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                          {signature(u"void ([int left[, int right[, int top[, int bottom]]]])")}),
        },
        {}, sym(u"left"), {});
    return spec;
}

std::unique_ptr<Class> MarginObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<MarginObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> MarginObject& { return *static_cast<MarginObject*>(object); };
    const auto side = [&](const char16_t* name, int (QMargins::*get)() const, void (QMargins::*set)(int)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [of, get](IJEXObject* o) { return Variant(Primitive::Integer((of(o).mValue.*get)())); },
            [of, set](IJEXObject* o, Variant&& v) { (of(o).mValue.*set)(low32(v)); }, TypeInfo::Integer(false), N);
    };
    side(u"left", &QMargins::left, &QMargins::setLeft);
    side(u"right", &QMargins::right, &QMargins::setRight);
    side(u"top", &QMargins::top, &QMargins::setTop);
    side(u"bottom", &QMargins::bottom, &QMargins::setBottom);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    return cls;
}

// The script gives left, right, top, bottom, not the order QMargins keeps them in.
Variant MarginObject::constructor(std::vector<Variant>&& args) {
    void (QMargins::*const setters[])(int) = {&QMargins::setLeft, &QMargins::setRight, &QMargins::setTop,
                                              &QMargins::setBottom};
    for (std::size_t i = 0; i < args.size() && i < std::size(setters); ++i)
        (mValue.*setters[i])(low32(args[i]));
    return Variant();
}

Reference::Local<IJEXObject> MarginObject::fromQMargins(ActorContext& context, const QMargins& margins) {
    return make(context, spec(), margins);
}

QMargins toQMargins(const Variant& value) {
    if (const auto* margin = dynamic_cast<const MarginObject*>(value.object()))
        return margin->getQMargins();
    if (value.object())
        throw exceptions::SYS::Type_InvalidCast(value.object()->cls().name().str(), string_t(u"Margin"));
    const int n = low32(value);
    return QMargins(n, 0, n, 0);
}

} // namespace jex::objects::ui
