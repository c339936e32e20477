#include <jex_compat/globals.h>
#include <jex_compat/named_constants.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property.h>

#include <jex/types/qname.h>

#include <array>
#include <utility>

namespace jex::objects::compatible {

namespace {

using LocalReference = Reference::Local<IJEXObject>;

constexpr std::uint64_t kColorCount = 116;
constexpr std::uint64_t kFontCount = 8;

const namespace_t& constantsNamespace() {
    static const namespace_t ns = namespace_t::fromString(string_t(u"JEX::Compatible::V51::Constants"));
    return ns;
}

const namespace_t& globalNamespace() {
    static const namespace_t ns = namespace_t::fromString(string_t(u"JEX::Compatible::V51::Global"));
    return ns;
}

symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

// Colour number n (1 to 116) as 0xAARRGGBB.
std::uint32_t colorOf(std::uint64_t number) {
    static const std::array<std::uint32_t, 16> named = {
        0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFFC0C0C0, 0xFF800000, 0xFFFF0000, 0xFF808000, 0xFFFFFF00,
        0xFF008000, 0xFF00FF00, 0xFF008080, 0xFF00FFFF, 0xFF000080, 0xFF0000FF, 0xFF800080, 0xFFFF00FF};
    static const std::array<std::uint32_t, 6> greys = {0xFFFFFFFF, 0xFFCCCCCC, 0xFF999999,
                                                       0xFF666666, 0xFF333333, 0xFF000000};
    if (number <= 16)
        return named[number - 1];
    if (number <= 20)
        return named[number - 17];
    if (number >= 111)
        return greys[number - 111];
    // Six families of fifteen shades (red, yellow, green, cyan, blue, magenta): the family's
    // channels take the pair's first byte, the others its second.
    static const std::array<std::pair<std::uint32_t, std::uint32_t>, 15> shades = {{{0xFF, 0xCC},
                                                                                   {0xFF, 0x99},
                                                                                   {0xFF, 0x66},
                                                                                   {0xFF, 0x33},
                                                                                   {0xFF, 0x00},
                                                                                   {0xCC, 0x00},
                                                                                   {0x99, 0x00},
                                                                                   {0x66, 0x00},
                                                                                   {0x33, 0x00},
                                                                                   {0xCC, 0x33},
                                                                                   {0xCC, 0x66},
                                                                                   {0x99, 0x33},
                                                                                   {0xCC, 0x99},
                                                                                   {0x66, 0x33},
                                                                                   {0x99, 0x66}}};
    // Which of red, green and blue are on, per family.
    static const std::array<std::array<bool, 3>, 6> channels = {
        {{true, false, false}, {true, true, false}, {false, true, false}, {false, true, true}, {false, false, true},
         {true, false, true}}};
    const std::uint64_t offset = number - 21;
    const auto& [on, off] = shades[offset % 15];
    const auto& family = channels[offset / 15];
    std::uint32_t argb = 0xFF000000;
    for (int c = 0; c < 3; ++c)
        argb |= (family[static_cast<std::size_t>(c)] ? on : off) << (16 - 8 * c);
    return argb;
}

struct FontFaces {
    const char16_t* proportional;
    const char16_t* fixedPitch;
};

FontFaces facesOf(std::uint64_t number) {
    if (number == 0)
        return {u"MS PGothic", u"MS Gothic"};
    if (number == 1)
        return {u"MS PMincho", u"MS Mincho"};
    return {u"", u""};
}

LocalReference globalObject(const ActorContext& context) {
    LocalReference global = context.objectManager().findPermanentReference(
        PermanentReferenceType::NamespaceInstance, qname_t::fromString(globalNamespace().str()));
    if (!global)
        throw exceptions::SYS::NamespaceDefinition_NamespaceNotFound(globalNamespace());
    return global;
}

IJEXArrayHolder& table(const LocalReference& global, const char16_t* name, LocalReference& keep) {
    keep = global->getChild(sym(name));
    auto* holder = keep ? dynamic_cast<IJEXArrayHolder*>(keep.get()) : nullptr;
    if (!holder)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    return *holder;
}

LocalReference elementAt(IJEXArrayHolder& holder, std::uint64_t index) {
    return index < holder.getArraySize() ? holder.getArrayItemAt(index) : LocalReference();
}

} // namespace

void registerGlobals(ActorContext& context) {
    if (context.mode() != ContextMode::Window)
        return;
    static const qname_t singleton = qname_t::fromString(string_t(u"__builtin::__Object"));
    ClassManager& classes = context.classManager();
    classes.registerNamespace(constantsNamespace(), singleton, true, true);
    const string_t prefix = constantsNamespace().str() + string_t(u"::");
    for (const NamedConstant* row = namedConstantsBegin(); row != namedConstantsEnd(); ++row)
        classes.registerNamespaceConstant(qname_t::fromString(prefix + string_t(row->name)),
                                          Primitive::Integer(row->value));
    classes.addUsingNamespaceConstants(constantsNamespace(), ClassManager::ConstantType::Both);

    classes.registerNamespace(globalNamespace(), singleton, true, true);
    const LocalReference global = globalObject(context);

    const Reference::Local<IJEXArrayHolder> colors = context.makeNumberArrayObject(kColorCount);
    for (std::uint64_t i = 0; i < kColorCount; ++i)
        colors->getArrayItemAt(i)->property(sym(u"value"), -1).set(
            Variant(Primitive::Integer(static_cast<std::int64_t>(colorOf(i + 1)))), false);
    global->appendChild(LocalReference(colors), sym(u"colorTable"), Handle::Id());

    const Reference::Local<IJEXArrayHolder> fonts = context.makeRecordArrayObject(kFontCount);
    for (std::uint64_t k = 0; k < kFontCount; ++k) {
        const LocalReference record = fonts->getArrayItemAt(k);
        const FontFaces faces = facesOf(k);
        record->appendChild(context.makeStringObject(string_t(faces.proportional)), sym(u"propFont"), Handle::Id());
        record->appendChild(context.makeStringObject(string_t(faces.fixedPitch)), sym(u"monoFont"), Handle::Id());
    }
    global->appendChild(LocalReference(fonts), sym(u"fontTable"), Handle::Id());
}

LocalReference colorTableItem(ActorContext& context, std::uint64_t index) {
    LocalReference keep;
    return elementAt(table(globalObject(context), u"colorTable", keep), index);
}

std::int64_t colorTableValue(ActorContext& context, std::int64_t number) {
    if (number <= 0)
        return 0;
    const LocalReference item = colorTableItem(context, static_cast<std::uint64_t>(number - 1));
    return item ? item->property(sym(u"value"), -1).get().toInteger() : 0;
}

std::int64_t colorTableIndex(ActorContext& context, std::int64_t argb) {
    if (argb == 0)
        return 0;
    LocalReference keep;
    IJEXArrayHolder& colors = table(globalObject(context), u"colorTable", keep);
    const std::uint64_t size = colors.getArraySize();
    for (std::uint64_t i = 0; i < size; ++i) {
        if (colors.getArrayItemAt(i)->property(sym(u"value"), -1).get().toInteger() == argb)
            return static_cast<std::int64_t>(i + 1);
    }
    return 0;
}

LocalReference fontTableItem(ActorContext& context, std::uint64_t number, bool fixedPitch) {
    LocalReference keep;
    const LocalReference record = elementAt(table(globalObject(context), u"fontTable", keep), number);
    return record ? record->getChild(sym(fixedPitch ? u"monoFont" : u"propFont")) : LocalReference();
}

string_t fontTableName(ActorContext& context, std::uint64_t number, bool fixedPitch) {
    const LocalReference item = fontTableItem(context, number, fixedPitch);
    return item ? item->property(sym(u"value"), -1).get().toString() : string_t();
}

LocalReference makeByteArrayObject(ActorContext& context, binary_t&& bytes) {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ByteArray"));
    LocalReference made = context.classManager().get(name).instantiation({}, symbol_t(), symbol_t(), false);
    if (const Property::Accessor value = made->property(sym(u"value"), -1))
        value.set(Variant(Primitive::Binary(std::move(bytes))), false);
    return made;
}

LocalReference makeByteArrayObject(ActorContext& context, const binary_t& bytes) {
    return makeByteArrayObject(context, binary_t(bytes));
}

void postEventNumber(IJEXObject& target, std::int64_t number) {
    std::vector<Variant> args;
    args.emplace_back(Primitive::Integer(number));
    target.method(sym(u"PostEvent"), -1).invoke(std::move(args), false);
}

} // namespace jex::objects::compatible
