// The ToolBox: its declaration, its pages as sections of a QToolBox, the open section between
// script, widget and pages, and the headers' style rule.

#include <jex_ui/objects/tool_box_object.h>

#include <jex_ui/objects/border_object.h>
#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/tool_box_form_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jex/types/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <QApplication>
#include <QPalette>
#include <QToolBox>

#include <any>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kToolBoxDefaultBorder = 1; // BORDER_RISED

} // namespace

ToolBoxObject::ToolBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PagedFrameObject(context, cls, subType),
      mDefaultTabFgColor(QApplication::palette().color(QPalette::Active, QPalette::Text)),
      mDefaultTabBgColor(QApplication::palette().color(QPalette::Active, QPalette::Window)) {
    mToolBox = new QToolBox(nullptr, Qt::WindowFlags());
    setWidget(mToolBox);
    const Handle::Id id = handleId();
    QObject::connect(
        mToolBox, &QToolBox::currentChanged, mToolBox,
        inContext<ToolBoxObject>(id, [](ToolBoxObject& o, int) { o.currentChanged(); }),
        Qt::DirectConnection);
    clear();
}

ToolBoxObject::~ToolBoxObject() = default;

const ClassSpec& ToolBoxObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    const qname_t page = className(u"JEX::Common::UI::ToolBoxForm");
    const qname_t window = className(u"JEX::Common::UI::WindowObject");
    static const ClassSpec spec(
        ApiInfo::hidden(5), className(u"JEX::Common::UI::ToolBox"), className(u"JEX::Common::UI::ContainerObject"),
        {}, ClassFeature::Cloneable, {},
        {ChildrenRuleSet(Condition(), {Rule(page), Rule(window),
                                       Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)})},
        {}, {}, {},
        {
            declareProperty(ApiInfo(5), u"value", RW, u"int"),
            declareProperty(ApiInfo(5), u"tabFgColor", RWU, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(5), u"tabBgColor", RWU, u"Brush", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(5), u"tabBorder", RWU, u"Border", Validator(), u"enum:BorderType"),
            declareProperty(ApiInfo(5), u"count", PropertyModifier::Readable, u"int"),
        },
        {declareMethod(ApiInfo(5), u"getForm", MethodModifier::Constant, signature(u"_ref?(int index)"))}, {},
        symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"), std::any(std::vector<qname_t>{page, window})},
            {className(u"ide.child.classname"), std::any(string_t(u"JEX::Common::UI::ToolBoxForm"))},
            {className(u"ide.child.objectname"), std::any(string_t(u"form"))},
            {className(u"ide.child.isarray"), std::any(false)},
            {className(u"ide.child.count"), std::any(std::int32_t(1))},
            {className(u"ide.child.move.allow"), std::any(false)},
            {className(u"ide.child.resize.allow"), std::any(false)},
        });
    return spec;
}

std::unique_ptr<Class> ToolBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ToolBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ToolBoxObject& { return *static_cast<ToolBoxObject*>(object); };
    cls->registerMemberProperty(
        sym(u"value"), 5, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mValue)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"tabFgColor"), 5,
        [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).mTabFgColor)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTabFgColor(ColorObject::convertToQColor(v), true); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"tabBgColor"), 5,
        [of](IJEXObject* o) { return Variant(BrushObject::fromQBrush(o->context(), of(o).mTabBgColor)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTabBgColor(BrushObject::convertToQBrush(v), true); },
        TypeInfo::Unspecified(), N);
    // A Border object, else a primitive as a border kind.
    cls->registerMemberProperty(
        sym(u"tabBorder"), 5,
        [of](IJEXObject* o) { return Variant(BorderObject::fromBorderInfo(o->context(), of(o).mTabBorder)); },
        [of](IJEXObject* o, Variant&& v) {
            BorderInfo border;
            std::int64_t kind = 0;
            if (!DisplayObject::variantToBorder(*o, sym(u"tabBorder"), v, &border, &kind)) {
                // Headers have no border of their own to keep.
                if (kind == DisplayObject::kBorderStandard)
                    throw exceptions::SYS::PropertyAccess_OutOfRange(o->cls().name(), sym(u"tabBorder"));
                border = DisplayObject::borderTypeToBorderInfo(o->context(), kind);
            }
            of(o).setTabBorder(border, true);
        },
        TypeInfo::Unspecified(), N);
    registerPageMembers(*cls, 5);
    return cls;
}

// --- pages ---

void ToolBoxObject::addWidget(DisplayObject& child) {
    PagedFrameObject::addWidget(child);
    auto* page = dynamic_cast<ToolBoxFormObject*>(&child);
    JEX_ASSERT_X(page, "childForm");
    QWidget* childWidget = page->widget();
    JEX_ASSERT_X(childWidget, "childWidget");
    if (page->insertIndex() != -1) {
        mToolBox->insertItem(int(page->insertIndex()), childWidget, QIcon(), page->getTitle());
        page->setInsertIndex(-1);
    } else {
        mToolBox->addItem(childWidget, QIcon(), page->getTitle());
    }
}

int ToolBoxObject::indexOfPageWidget(QWidget* widget) const {
    return mToolBox ? mToolBox->indexOf(widget) : -1;
}

void ToolBoxObject::removePageAt(int index) {
    mToolBox->removeItem(index);
}

bool ToolBoxObject::isOwnPage(const DisplayObject& child) const {
    return dynamic_cast<const ToolBoxFormObject*>(&child);
}

int ToolBoxObject::pageCount() const {
    return mToolBox ? mToolBox->count() : 0;
}

QWidget* ToolBoxObject::pageWidget(int index) const {
    return mToolBox ? mToolBox->widget(index) : nullptr;
}

void ToolBoxObject::updateTab(ToolBoxFormObject& page) {
    if (!mToolBox)
        return;
    const std::int64_t index = getIndex(page);
    const QSignalBlocker blocker(mToolBox);
    if (page.getSelected() && index != mToolBox->currentIndex()) {
        // The page of the section that closes is no longer the selected one.
        setChildSelected(mToolBox->currentIndex(), false);
        mToolBox->setCurrentIndex(int(index));
    } else if (!page.getSelected() && index == mToolBox->currentIndex())
        mToolBox->setCurrentIndex(-1);
    page.setSelected(index == mToolBox->currentIndex());
    if (index >= 0) {
        mToolBox->setItemText(int(index), page.getTitle());
        mToolBox->setItemIcon(int(index), page.getIcon());
        mToolBox->setItemToolTip(int(index), page.toolTip());
    }
}

// --- the open section ---

// The same index can be a new section: the one after a removed open section.
void ToolBoxObject::currentChanged() {
    if (!mToolBox)
        return;
    const std::int64_t index = mToolBox->currentIndex();
    const Reference::Local<SelectablePageFormObject> page = pageAt(index);
    if (index != mValue || (page && !page->getSelected()))
        setValue(index, false);
}

void ToolBoxObject::updateValue() {
    mValuePending = false;
    if (mValue < 0 || !mToolBox || mToolBox->currentIndex() == mValue)
        return;
    if (mValue < mToolBox->count()) {
        setChildSelected(mToolBox->currentIndex(), false);
        mToolBox->setCurrentIndex(int(mValue));
        setChildSelected(mValue, true);
    } else {
        mValue = mToolBox->currentIndex();
    }
    afterValueChange();
}

// --- the headers ---

void ToolBoxObject::setTabFgColor(const QColor& colour, bool update) {
    mTabFgColor = colour;
    mTabFgColorStyle = QStringLiteral("color: ") + colour.name(QColor::HexArgb) + QStringLiteral("; ");
    if (update)
        updateStyleSheet();
}

void ToolBoxObject::setTabBgColor(const QBrush& brush, bool update) {
    mTabBgColor = brush;
    auto [style, file] = brushToStyleSheet(brush);
    mTabBgColorStyle = std::move(style);
    mTabBgTextureFile = std::move(file);
    if (update)
        updateStyleSheet();
}

void ToolBoxObject::setTabBorder(const BorderInfo& border, bool update) {
    mTabBorder = border;
    mTabBorderStyle = borderInfoToStyleSheet(border);
    if (update)
        updateStyleSheet();
}

QString ToolBoxObject::optionalStyle() const {
    const QString rules = ContainerObject::optionalStyle() + mTabFgColorStyle + mTabBgColorStyle + mTabBorderStyle;
    if (rules.isEmpty())
        return rules;
    return QStringLiteral(" QToolBox::tab {") + rules + QStringLiteral("} ");
}

// --- life ---

void ToolBoxObject::clear() {
    setValue(-1, true);
    setTabFgColor(mDefaultTabFgColor, false);
    setTabBgColor(QBrush(mDefaultTabBgColor), false);
    setTabBorder(borderTypeToBorderInfo(context(), kToolBoxDefaultBorder), false);
    regSync();
    updateStyleSheet();
}

void ToolBoxObject::onSyncing(bool& heavy) {
    PagedFrameObject::onSyncing(heavy);
    if (mValuePending)
        updateValue();
}

void ToolBoxObject::onCloning(IJEXObject& clone) const {
    PagedFrameObject::onCloning(clone);
    auto& target = dynamic_cast<ToolBoxObject&>(clone);
    target.setValue(mValue, true);
    target.setTabFgColor(mTabFgColor, false);
    target.setTabBgColor(mTabBgColor, false);
    target.setTabBorder(mTabBorder, false);
    target.regSync();
}

} // namespace jex::objects::ui
