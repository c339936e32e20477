// The font value: its declaration, the script constructor, the attribute properties and the
// conversion of script values to fonts.

#include <jex_ui/objects/font_object.h>

#include "base/ui_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace jex::objects::ui {

namespace {

const qname_t& fontClassName() {
    static const qname_t name = className(u"JEX::Common::UI::Font");
    return name;
}

} // namespace

FontObject::FontObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType), mFont(getDefaultFont()) {}

FontObject::~FontObject() = default;

QFont FontObject::getDefaultFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(10);
    return font;
}

const ClassSpec& FontObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), fontClassName(), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"kind", RW, u"str"),
            declareProperty(ApiInfo(1), u"size", RW, u"num"),
            declareProperty(ApiInfo(1), u"bold", RW, u"bool"),
            declareProperty(ApiInfo(1), u"italic", RW, u"bool"),
            declareProperty(ApiInfo(1), u"underline", RW, u"bool"),
            declareProperty(ApiInfo(1), u"strikeout", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                          {signature(u"void ([str kind[, num size[, bool bold[, bool italic[, bool underline[, bool "
                                     u"strikeout]]]]]])")}),
            declareMethod(ApiInfo(1, 6), u"getWidth", MethodModifier::Constant, {signature(u"int (str text)")}),
            declareMethod(ApiInfo(6), u"getWidth", MethodModifier::Constant,
                          {signature(u"int (str text[, bool mode])")}),
            declareMethod(ApiInfo(1), u"getHeight", MethodModifier::Constant, {signature(u"int ()")}),
        },
        {}, sym(u"kind"), {});
    return spec;
}

std::unique_ptr<Class> FontObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<FontObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> FontObject& { return *static_cast<FontObject*>(object); };
    const auto flag = [&](const char16_t* name, bool (QFont::*get)() const, void (QFont::*set)(bool)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [of, get](IJEXObject* o) { return Variant(Primitive::Boolean((of(o).mFont.*get)())); },
            [of, set](IJEXObject* o, Variant&& v) { (of(o).mFont.*set)(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    };
    cls->registerMemberProperty(
        sym(u"kind"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(string_t(of(o).mFont.family()))); },
        [of](IJEXObject* o, Variant&& v) { of(o).mFont.setFamily(v.toString().q_str()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"size"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mFont.pointSizeF())); },
        [of](IJEXObject* o, Variant&& v) {
            const double size = v.toNumber();
            if (size > 0 || size == 0)
                of(o).mFont.setPointSizeF(size == 0 ? 10.0 : size);
        },
        TypeInfo::Number(false), N);
    flag(u"bold", &QFont::bold, &QFont::setBold);
    flag(u"italic", &QFont::italic, &QFont::setItalic);
    flag(u"underline", &QFont::underline, &QFont::setUnderline);
    flag(u"strikeout", &QFont::strikeOut, &QFont::setStrikeOut);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    using Member = Variant (FontObject::*)(std::vector<Variant>&&) const;
    const auto bind = [&](const char16_t* name, ApiVersion since, Member member) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), since,
            [of, member](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*member)(std::move(args)); }, N);
    };
    bind(u"getWidth", 1, &FontObject::fncGetWidth_v1);
    bind(u"getWidth", 6, &FontObject::fncGetWidth_v2);
    bind(u"getHeight", 1, &FontObject::fncGetHeight);
    return cls;
}

// No argument: the default font. Otherwise the family, the size (0 or none: 10), bold and
// italic make Qt's font, then underline and strike-out are set.
Variant FontObject::constructor(std::vector<Variant>&& args) {
    if (args.empty()) {
        mFont = getDefaultFont();
        return Variant();
    }
    const QString family = args[0].toString().q_str();
    double size = args.size() > 1 ? args[1].toNumber() : 10.0;
    if (size == 0)
        size = 10.0;
    const bool bold = args.size() > 2 && args[2].toBoolean();
    const bool italic = args.size() > 3 && args[3].toBoolean();
    mFont = QFont(family, int(size), bold ? QFont::Bold : -1, italic);
    // Then the size with its fraction; a negative one is ignored.
    mFont.setPointSizeF(size);
    mFont.setUnderline(args.size() > 4 && args[4].toBoolean());
    mFont.setStrikeOut(args.size() > 5 && args[5].toBoolean());
    return Variant();
}

Variant FontObject::fncGetWidth_v1(std::vector<Variant>&& args) const {
    return Variant(Primitive::Integer(QFontMetrics(mFont).horizontalAdvance(args[0].toString().q_str())));
}

Variant FontObject::fncGetWidth_v2(std::vector<Variant>&& args) const {
    const QString text = args[0].toString().q_str();
    const QFontMetrics metrics(mFont);
    int width = metrics.horizontalAdvance(text);
    if (args.size() > 1 && args[1].toBoolean())
        width = std::max(width, metrics.boundingRect(text).width());
    return Variant(Primitive::Integer(width));
}

Variant FontObject::fncGetHeight(std::vector<Variant>&&) const {
    return Variant(Primitive::Integer(QFontMetrics(mFont).height()));
}

Variant FontObject::fncInputOperator(std::vector<Variant>&& args) {
    if (const auto* font = dynamic_cast<const FontObject*>(args[0].object())) {
        mFont = font->mFont;
        return Variant(self());
    }
    return core::Object::fncInputOperator(std::move(args));
}

Variant FontObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (auto* font = dynamic_cast<FontObject*>(args[0].object())) {
        font->mFont = mFont;
        return Variant(self());
    }
    return core::Object::fncOutputOperator(std::move(args));
}

Reference::Local<IJEXObject> FontObject::fromQFont(ActorContext& context, const QFont& font) {
    const Reference::Local<IJEXObject> object =
        context.classManager().get(fontClassName()).instantiation({}, symbol_t(), symbol_t(), false);
    static_cast<FontObject*>(object.get())->mFont = font;
    return object;
}

QFont FontObject::convertToQFont(const Variant& value) {
    if (const auto* font = dynamic_cast<const FontObject*>(value.object()))
        return font->mFont;
    if (value.isPrimitive())
        return QFont(value.toString().q_str(), 10);
    throw exceptions::SYS::PropertyAccess_InvalidValue(fontClassName(), sym(u"font"));
}

bool FontObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* font = dynamic_cast<const FontObject*>(&other);
    return font && &font->cls() == &cls() && font->mFont == mFont;
}

void FontObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<FontObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Font is a Font");
    clone->mFont = mFont;
}

Parcel FontObject::onMarshalling() {
    Parcel parcel = core::Object::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(QFont(mFont));
    return parcel;
}

void FontObject::onUnmarshalling(Parcel& parcel) {
    core::Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mFont = parcel.read<QFont>();
}

} // namespace jex::objects::ui
