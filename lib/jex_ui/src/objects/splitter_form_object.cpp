// The SplitterForm: its declaration and the pane count that "insert" keeps to.

#include <jex_ui/objects/splitter_form_object.h>

#include <jex_ui/objects/splitter_frame_object.h>

#include "base/ui_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <any>

namespace jex::objects::ui {

SplitterFormObject::SplitterFormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PageFormObject(context, cls, subType, "SplitterForm") {}

SplitterFormObject::~SplitterFormObject() = default;

const ClassSpec& SplitterFormObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier Gone = PropertyModifier::Readable | PropertyModifier::Writable |
                                      PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    const qname_t frame = className(u"JEX::Common::UI::SplitterFrame");
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::SplitterForm"), className(u"JEX::Common::UI::Form"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), Rule(frame))}, {}, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"x", Gone, u"int"),
            declareProperty(ApiInfo(1), u"y", Gone, u"int"),
            declareProperty(ApiInfo(1), u"width", Gone, u"int"),
            declareProperty(ApiInfo(1), u"height", Gone, u"int"),
        },
        {}, {}, symbol_t(),
        {
            {className(u"ide.parent.allow"), std::any(frame)},
            {className(u"ide.move.allow"), std::any(false)},
            {className(u"ide.resize.allow"), std::any(false)},
            {className(u"ide.naming.allow"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> SplitterFormObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<SplitterFormObject>::make(c, k, subType));
        },
        {});
}

void SplitterFormObject::onLinked() {
    PageFormObject::onLinked();
    auto* splitterFrame = dynamic_cast<SplitterFrameObject*>(parentDisplayObject());
    JEX_ASSERT(splitterFrame);
    splitterFrame->rebuild();
}

void SplitterFormObject::onCloning(IJEXObject& clone) const {
    PageFormObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<SplitterFormObject*>(&clone));
}

std::int64_t SplitterFormObject::indexInFrame() const {
    const auto* splitterFrame = dynamic_cast<const SplitterFrameObject*>(parentDisplayObject());
    return splitterFrame ? splitterFrame->getIndex(*this) : -1;
}

std::uint64_t SplitterFormObject::parentPaneCount() const {
    const LocalReference parent = getParent();
    if (!parent)
        return 0;
    std::uint64_t count = 0;
    parent->enumChildren(
        [&count](LocalReference&& child) {
            if (dynamic_cast<SplitterFrameObject*>(child.get()) || dynamic_cast<SplitterFormObject*>(child.get()))
                ++count;
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return count;
}

void SplitterFormObject::refuseMorePanes(std::uint64_t more) const {
    const LocalReference parent = getParent();
    if (parent && (more > 2 || parentPaneCount() + more > 2))
        throw exceptions::SYS::ObjectAccess_UnsupportedMultipleObject(parent->cls().name(), cls().name().str(),
                                                                      std::int64_t(3));
}

Variant SplitterFormObject::fncInsertN(std::vector<Variant>&& args) {
    refuseMorePanes(1);
    return PageFormObject::fncInsertN(std::move(args));
}

Variant SplitterFormObject::fncInsertAP(std::vector<Variant>&& args) {
    const long long count = args.empty() ? 1 : args[0].toInteger();
    if (count < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    refuseMorePanes(std::uint64_t(count));
    JEX_ASSERT(isArrayPrototype());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    for (long long i = 0; i < count; ++i)
        ah->appendArrayItem(LocalReference(), ~std::uint64_t(0));
    return Variant();
}

Variant SplitterFormObject::fncInsertAE(std::vector<Variant>&& args) {
    const long long count = args.size() == 1 ? args[0].toInteger() : 1;
    // Compared unsigned: a negative count is more than fits.
    refuseMorePanes(std::uint64_t(count));
    if (count < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    return PageFormObject::fncInsertAE(std::move(args));
}

} // namespace jex::objects::ui
