#include <jex_compat/objects/image_object.h>
#include <jex_compat/objects/exception_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QColor>
#include <QTransform>

#include <algorithm>

namespace jex::objects::compatible {

using core::sym;

namespace {

ImageObject& imageOf(IJEXObject* o) {
    return *static_cast<ImageObject*>(o);
}

ConstantSpec numberConstant(const char16_t* name, double value) {
    return ConstantSpec(ApiInfo(5), symbol_t(string_t(name)), Primitive::Number(value));
}

} // namespace

ImageObject::ImageObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::ImageObject(context, cls, name) {}

ImageObject::~ImageObject() = default;

const ClassSpec& ImageObject::spec() {
    using core::declareMethod;
    using core::signature;
    const ApiInfo api = ApiInfo(5);
    const ApiInfo hidden5 = ApiInfo::hidden(5);
    const ApiInfo hidden6 = ApiInfo::hidden(6);
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::Image")),
        ui::ImageObject::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        ClassFeature::Cloneable,
        {EnumSpec(api, sym(u"Direction"), EnumType::Enum,
                  {numberConstant(u"deg90", 0), numberConstant(u"deg180", 1), numberConstant(u"deg270", 2)}),
         EnumSpec(api, sym(u"ImageFormat"), EnumType::Enum,
                  {numberConstant(u"FORMAT_BMP", 0), numberConstant(u"FORMAT_JPEG", 1),
                   numberConstant(u"FORMAT_PNG", 2)})},
        {}, {}, {core::declareProperty(hidden6, u"<hasAutoUpdate>", PropertyModifier::Readable, u"bool")},
        {declareMethod(ApiInfo(8), u"<init>", MethodModifier::None, {signature(u"void ()"), signature(u"void (Image src)")}),
         declareMethod(api, u"LoadImage", MethodModifier::None,
                       {signature(u"void (str url)"), signature(u"void (readable readable_obj)")}),
         declareMethod(api, u"RemoveImage", MethodModifier::None, signature(u"void ()")),
         declareMethod(api, u"Rotate", MethodModifier::None, signature(u"void (int direction)")),
         declareMethod(api, u"ModifyBrightness", MethodModifier::None, signature(u"void (int brightness)")),
         declareMethod(ApiInfo(8), u"Save", MethodModifier::Constant,
                       signature(u"void (writable writable_obj, int format[, int option1[, int option2]])")),
         declareMethod(hidden5, u"<registerAutoUpdate>", MethodModifier::None, signature(u"void (_ref obj, str method)")),
         declareMethod(hidden6, u"<removeAutoUpdate>", MethodModifier::None, signature(u"void (_ref obj, str method)")),
         declareMethod(hidden5, u"<doUpdate>", MethodModifier::None, signature(u"void ()"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ImageObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ImageObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"<hasAutoUpdate>"), 6, [](IJEXObject* o) { return Variant(Primitive::Boolean(imageOf(o).hasAutoUpdate())); },
        {}, TypeInfo::Boolean(false), N);
    using Member = Variant (ImageObject::*)(std::vector<Variant>&&);
    const std::tuple<const char16_t*, ApiVersion, Member> members[] = {
        {u"<init>", 8, &ImageObject::constructor},
        {u"LoadImage", 5, &ImageObject::fncLoadImage},
        {u"RemoveImage", 5, &ImageObject::fncRemoveImage},
        {u"Rotate", 5, &ImageObject::fncRotate},
        {u"ModifyBrightness", 5, &ImageObject::fncModifyBrightness},
        {u"<registerAutoUpdate>", 5, &ImageObject::fncRegisterAutoUpdate},
        {u"<removeAutoUpdate>", 6, &ImageObject::fncRemoveAutoUpdate},
        {u"<doUpdate>", 5, &ImageObject::fncDoUpdate},
    };
    for (const auto& [name, since, member] : members)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), since,
            [member = member](IJEXObject* o, std::vector<Variant>&& args) { return (imageOf(o).*member)(std::move(args)); },
            N);
    cls->registerMemberMethod(
        sym(u"Save"), 8, [](IJEXObject* o, std::vector<Variant>&& args) { return imageOf(o).fncSaveV(std::move(args)); },
        N);
    return cls;
}

// --- the registry ---

ImageObject::AutoUpdateKey ImageObject::keyOf(const std::vector<Variant>& args) const {
    const Reference::Local<IJEXObject> target =
        args.empty() ? Reference::Local<IJEXObject>() : args[0].toReference(context(), TypeInfo::Any());
    return {target ? target->handleId() : Handle::Id(), symbol_t(args.size() > 1 ? args[1].toString() : string_t())};
}

Variant ImageObject::fncRegisterAutoUpdate(std::vector<Variant>&& args) {
    const AutoUpdateKey key = keyOf(args);
    if (key.handle.empty())
        return Variant();
    mRemovedAutoUpdateTargets.erase(key);
    mAutoUpdateTargets.insert(key);
    return Variant();
}

Variant ImageObject::fncRemoveAutoUpdate(std::vector<Variant>&& args) {
    const AutoUpdateKey key = keyOf(args);
    if (mAutoUpdateTargets.count(key))
        mRemovedAutoUpdateTargets.insert(key);
    return Variant();
}

Variant ImageObject::fncDoUpdate(std::vector<Variant>&&) {
    doUpdate();
    return Variant();
}

// The walk goes over a copy of the registry: a callback that changes the image again starts
// a pass of its own, which may drop entries but never ones this walk still stands on.
void ImageObject::doUpdate() {
    for (const AutoUpdateKey& removed : mRemovedAutoUpdateTargets)
        mAutoUpdateTargets.erase(removed);
    mRemovedAutoUpdateTargets.clear();
    const Reference::Local<ImageObject> keep = self();
    const std::set<AutoUpdateKey> walked = mAutoUpdateTargets;
    std::set<std::uint64_t> dead;
    for (const AutoUpdateKey& entry : walked) {
        const Reference::Local<IJEXObject> target(entry.handle);
        if (!target) {
            dead.insert(entry.handle.id());
            continue;
        }
        const Method::Accessor callback = target->method(entry.method, -1);
        if (!callback)
            continue;
        std::vector<Variant> args;
        args.emplace_back(Reference::Local<IJEXObject>(handleId()));
        callback.invoke(std::move(args), false);
    }
    for (auto at = mAutoUpdateTargets.begin(); at != mAutoUpdateTargets.end();)
        at = dead.count(at->handle.id()) ? mAutoUpdateTargets.erase(at) : std::next(at);
}

// --- the picture ---

void ImageObject::replacePicture(const QPixmap& pixmap) {
    setQPixmap(pixmap);
    doUpdate();
}

Variant ImageObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty() && args[0].isReference()) {
        if (const auto* source = dynamic_cast<const ui::ImageObject*>(args[0].object()))
            setQPixmap(source->getQPixmap().copy());
    }
    return Variant();
}

Variant ImageObject::fncLoadImage(std::vector<Variant>&& args) {
    Variant result = superMethod(sym(u"loadImage"), spec()).invoke(std::move(args), false);
    doUpdate();
    return result;
}

Variant ImageObject::fncRemoveImage(std::vector<Variant>&& args) {
    Variant result = superMethod(sym(u"removeImage"), spec()).invoke(std::move(args), false);
    doUpdate();
    return result;
}

Variant ImageObject::fncRotate(std::vector<Variant>&& args) {
    const std::int64_t direction = args.empty() ? -1 : args[0].toInteger();
    if (direction < 0 || direction > 2)
        ExceptionObject::throwException(context(), string_t(u"Ext"), 1, string_t(u"Image: Rotate"), string_t(),
                                        string_t(), string_t());
    QTransform turn;
    turn.rotate(90.0 * double(direction + 1), Qt::ZAxis);
    replacePicture(getQPixmap().transformed(turn, Qt::FastTransformation));
    return Variant();
}

Variant ImageObject::fncModifyBrightness(std::vector<Variant>&& args) {
    const std::int64_t brightness = args.empty() ? 0 : args[0].toInteger();
    if (brightness < -255 || brightness > 255)
        ExceptionObject::throwException(context(), string_t(u"Ext"), 1, string_t(u"Image: ModifyBrightness"),
                                        string_t(), string_t(), string_t());
    QImage image = getQPixmap().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor colour = image.pixelColor(x, y);
            int h = 0, s = 0, v = 0, a = 0;
            colour.getHsv(&h, &s, &v, &a);
            colour.setHsv(h, s, int(std::clamp<std::int64_t>(v + brightness, 0, 255)), a);
            image.setPixelColor(x, y, colour);
        }
    }
    replacePicture(QPixmap::fromImage(image));
    return Variant();
}

// The previous generation's second option has no effect.
Variant ImageObject::fncSaveV(std::vector<Variant>&& args) const {
    if (args.size() > 3)
        args.resize(3);
    const_cast<ImageObject*>(this)->superMethod(sym(u"save"), spec()).invoke(std::move(args), false);
    return Variant();
}

} // namespace jex::objects::compatible
