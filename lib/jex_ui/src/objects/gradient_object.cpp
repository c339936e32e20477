// The gradient value: its declaration, the kinds with their default geometry, colour points,
// spread and line directions, and the settings that copies carry.

#include <jex_ui/objects/gradient_object.h>

#include <jex_ui/objects/color_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>

#include <limits>

namespace jex::objects::ui {

namespace {

using constants::GradientType;
using constants::SpreadType;

// The start and stop points of the four line directions.
bool directionPoints(std::int64_t direction, QPointF& start, QPointF& stop) {
    switch (direction) {
    case 1: start = {0, 0}; stop = {1, 1}; return true;
    case 2: start = {0, 0}; stop = {0, 1}; return true;
    case 3: start = {1, 0}; stop = {0, 1}; return true;
    case 4: start = {0, 0}; stop = {1, 0}; return true;
    default: return false;
    }
}

std::unique_ptr<QGradient> copyOf(const QGradient* gradient) {
    if (gradient) {
        switch (gradient->type()) {
        case QGradient::LinearGradient:
            return std::make_unique<QLinearGradient>(*static_cast<const QLinearGradient*>(gradient));
        case QGradient::RadialGradient:
            return std::make_unique<QRadialGradient>(*static_cast<const QRadialGradient*>(gradient));
        case QGradient::ConicalGradient:
            return std::make_unique<QConicalGradient>(*static_cast<const QConicalGradient*>(gradient));
        default: break;
        }
    }
    return std::make_unique<QLinearGradient>(QPointF(0, 0), QPointF(1, 1));
}

} // namespace

GradientObject::GradientObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

GradientObject::~GradientObject() = default;

const ClassSpec& GradientObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr MethodModifier N = MethodModifier::None;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Gradient"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue,
        {
            EnumSpec(ApiInfo(1), sym(u"GradientType"), EnumType::Enum,
                     {constant(u"LINE", 1), constant(u"RADIAL", 2), constant(u"CONICAL", 3)}),
            EnumSpec(ApiInfo(1), sym(u"SpreadType"), EnumType::Enum,
                     {constant(u"PAD", 1), constant(u"REFLECT", 2), constant(u"REPEAT", 3)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"type", PropertyModifier::Readable, u"int"),
            declareProperty(ApiInfo(1), u"spread", RW, u"int", Validator::Range(std::int64_t(1), std::int64_t(3)),
                            u"enum:SpreadType"),
            declareProperty(ApiInfo(1), u"lineDirection", RW, u"int",
                            Validator::Range(std::int64_t(1), std::int64_t(4))),
            declareProperty(ApiInfo(1), u"radialSize", RW, u"num",
                            Validator::Range(0.0, std::numeric_limits<double>::max())),
            declareProperty(ApiInfo(1), u"conicalAngle", RW, u"num", Validator::Range(0.0, 360.0)),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", N, {signature(u"void ([int type])")}),
            declareMethod(ApiInfo(1), u"setColorPoint", N, {signature(u"void (num pos, Color col)")}),
            declareMethod(ApiInfo(1), u"setLineStartPoint", N, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"setLineStopPoint", N, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"setRadialStartPoint", N, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"setRadialFocalPoint", N, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"setConicalStartPoint", N, {signature(u"void (num x, num y)")}),
        },
        {}, sym(u"type"), {});
    return spec;
}

std::unique_ptr<Class> GradientObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<GradientObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> GradientObject& { return *static_cast<GradientObject*>(object); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    const auto number = [](double value) { return Variant(Primitive::Number(value)); };
    cls->registerMemberProperty(
        sym(u"type"), 1, [of, integer](IJEXObject* o) { return integer(std::int64_t(of(o).mType)); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"spread"), 1, [of, integer](IJEXObject* o) { return integer(std::int64_t(of(o).mSpread)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSpread(SpreadType(v.toInteger())); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"lineDirection"), 1, [of, integer](IJEXObject* o) { return integer(of(o).lineDirection()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setLineDirection(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"radialSize"), 1, [of, number](IJEXObject* o) { return number(of(o).radialSize()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setRadialSize(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"conicalAngle"), 1, [of, number](IJEXObject* o) { return number(of(o).conicalAngle()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setConicalAngle(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"setColorPoint"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) {
            const double position = args[0].toNumber();
            of(o).mGradient->setColorAt(position, ColorObject::convertToQColor(args[1]));
            return Variant();
        },
        N);
    const auto point = [&](const char16_t* name, QGradient::Type kind, void (*apply)(QGradient&, const QPointF&)) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [of, kind, apply](IJEXObject* o, std::vector<Variant>&& args) {
                of(o).setPoint(args, kind, apply);
                return Variant();
            },
            N);
    };
    point(u"setLineStartPoint", QGradient::LinearGradient,
          [](QGradient& g, const QPointF& p) { static_cast<QLinearGradient&>(g).setStart(p); });
    point(u"setLineStopPoint", QGradient::LinearGradient,
          [](QGradient& g, const QPointF& p) { static_cast<QLinearGradient&>(g).setFinalStop(p); });
    point(u"setRadialStartPoint", QGradient::RadialGradient,
          [](QGradient& g, const QPointF& p) { static_cast<QRadialGradient&>(g).setCenter(p); });
    point(u"setRadialFocalPoint", QGradient::RadialGradient,
          [](QGradient& g, const QPointF& p) { static_cast<QRadialGradient&>(g).setFocalPoint(p); });
    point(u"setConicalStartPoint", QGradient::ConicalGradient,
          [](QGradient& g, const QPointF& p) { static_cast<QConicalGradient&>(g).setCenter(p); });
    return cls;
}

Variant GradientObject::constructor(std::vector<Variant>&& args) {
    if (args.size() == 1) {
        const std::int64_t type = args[0].toInteger();
        if (type < 1 || type > 3)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        mType = GradientType(type);
    }
    initialize();
    return Variant();
}

void GradientObject::initialize() {
    switch (mType) {
    case GradientType::RADIAL: mGradient = std::make_unique<QRadialGradient>(QPointF(0.5, 0.5), 1.0); break;
    case GradientType::CONICAL: mGradient = std::make_unique<QConicalGradient>(QPointF(0.5, 0.5), 0.0); break;
    case GradientType::LINE: mGradient = std::make_unique<QLinearGradient>(QPointF(0, 0), QPointF(1, 1)); break;
    default: JEX_ASSERT_X(false, "mType is LINE, RADIAL or CONICAL");
    }
    mGradient->setColorAt(0, Qt::black);
    mGradient->setColorAt(1, Qt::white);
    mGradient->setCoordinateMode(QGradient::StretchToDeviceMode);
    setLineDirection(mLineDirection);
}

std::int64_t GradientObject::lineDirection() const {
    return mGradient && mGradient->type() == QGradient::LinearGradient ? mLineDirection : 2;
}

void GradientObject::setLineDirection(std::int64_t direction) {
    if (!mGradient || mGradient->type() != QGradient::LinearGradient)
        return;
    mLineDirection = direction;
    auto& linear = static_cast<QLinearGradient&>(*mGradient);
    QPointF start, stop;
    if (directionPoints(direction, start, stop)) {
        linear.setStart(start);
        linear.setFinalStop(stop);
    }
}

double GradientObject::radialSize() const {
    return mGradient && mGradient->type() == QGradient::RadialGradient
               ? static_cast<const QRadialGradient&>(*mGradient).radius()
               : 0.0;
}

void GradientObject::setRadialSize(double size) {
    if (mGradient && mGradient->type() == QGradient::RadialGradient)
        static_cast<QRadialGradient&>(*mGradient).setRadius(size);
}

double GradientObject::conicalAngle() const {
    return mGradient && mGradient->type() == QGradient::ConicalGradient
               ? static_cast<const QConicalGradient&>(*mGradient).angle()
               : 0.0;
}

void GradientObject::setConicalAngle(double angle) {
    if (mGradient && mGradient->type() == QGradient::ConicalGradient)
        static_cast<QConicalGradient&>(*mGradient).setAngle(angle);
}

void GradientObject::setSpread(SpreadType spread) {
    mSpread = spread;
    if (!mGradient)
        return;
    switch (spread) {
    case SpreadType::PAD: mGradient->setSpread(QGradient::PadSpread); break;
    case SpreadType::REFLECT: mGradient->setSpread(QGradient::ReflectSpread); break;
    case SpreadType::REPEAT: mGradient->setSpread(QGradient::RepeatSpread); break;
    default: break;
    }
}

void GradientObject::setPoint(const std::vector<Variant>& args, QGradient::Type kind,
                              void (*apply)(QGradient&, const QPointF&)) {
    const QPointF point(args[0].toNumber(), args[1].toNumber());
    if (mGradient && mGradient->type() == kind)
        apply(*mGradient, point);
}

void GradientObject::copySettingsTo(GradientObject& target) const {
    // A Gradient given to its own "<<" is rebuilt before its radius and angle are read back.
    target.mType = mType;
    target.initialize();
    target.setSpread(mSpread);
    target.setLineDirection(mLineDirection);
    target.setRadialSize(radialSize());
    target.setConicalAngle(conicalAngle());
}

Reference::Local<IJEXObject> GradientObject::fromQGradient(ActorContext& context, const QGradient* gradient) {
    const Reference::Local<IJEXObject> object =
        Class::getClassFromSpec(context, spec()).instantiation({}, symbol_t(), symbol_t(), false);
    auto* wrapped = static_cast<GradientObject*>(object.get());
    wrapped->mGradient = copyOf(gradient);
    switch (wrapped->mGradient->type()) {
    case QGradient::RadialGradient: wrapped->mType = GradientType::RADIAL; break;
    case QGradient::ConicalGradient: wrapped->mType = GradientType::CONICAL; break;
    default: wrapped->mType = GradientType::LINE; break;
    }
    switch (wrapped->mGradient->spread()) {
    case QGradient::ReflectSpread: wrapped->mSpread = SpreadType::REFLECT; break;
    case QGradient::RepeatSpread: wrapped->mSpread = SpreadType::REPEAT; break;
    default: wrapped->mSpread = SpreadType::PAD; break;
    }
    wrapped->mLineDirection = 2;
    return object;
}

bool GradientObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* gradient = dynamic_cast<const GradientObject*>(&other);
    return gradient && &gradient->cls() == &cls() && mGradient && gradient->mGradient &&
           *gradient->mGradient == *mGradient;
}

void GradientObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<GradientObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Gradient is a Gradient");
    copySettingsTo(*clone);
}

// Like copies, a marshalled Gradient carries its settings, not its colour points.
Parcel GradientObject::onMarshalling() {
    Parcel parcel = core::Object::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mType);
    parcel.writeAny(mSpread);
    parcel.writeAny(std::int64_t(mLineDirection));
    parcel.writeAny(radialSize());
    parcel.writeAny(conicalAngle());
    return parcel;
}

void GradientObject::onUnmarshalling(Parcel& parcel) {
    core::Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mType = parcel.read<GradientType>();
    initialize();
    setSpread(parcel.read<SpreadType>());
    setLineDirection(parcel.read<std::int64_t>());
    setRadialSize(parcel.read<double>());
    setConicalAngle(parcel.read<double>());
}

Variant GradientObject::fncInputOperator(std::vector<Variant>&& args) {
    if (const auto* source = dynamic_cast<const GradientObject*>(args[0].object())) {
        source->copySettingsTo(*this);
        return Variant(self());
    }
    return core::Object::fncInputOperator(std::move(args));
}

Variant GradientObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (auto* target = dynamic_cast<GradientObject*>(args[0].object())) {
        copySettingsTo(*target);
        return Variant(self());
    }
    return core::Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::ui
