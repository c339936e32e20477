// The scroll area of the choice groups and the declaration parts of groups of items.

#include <jex_ui/objects/choice_group_object.h>

#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <QPalette>

#include <any>
#include <vector>

namespace jex::objects::ui {

ChoiceGroupObject::ChoiceGroupObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                     const QString& contentName)
    : LayoutContainerObject(context, cls, subType), mRootWidget(new QScrollArea()), mContentWidget(new QWidget()) {
    mContentWidget->setPalette(QPalette(Qt::transparent));
    mContentWidget->setAttribute(Qt::WA_TranslucentBackground);
    mContentWidget->setAttribute(Qt::WA_NoSystemBackground);
    mRootWidget->setWidget(mContentWidget);
    mContentWidget->setLayout(new QJEXScalableLayout(mContentWidget));
    mContentWidget->setObjectName(contentName);
    setWidget(mRootWidget);
}

ChoiceGroupObject::~ChoiceGroupObject() = default;

ConnectionRule::ChildrenRuleSet ChoiceGroupObject::itemChildrenRules(const char16_t* itemClass) {
    using namespace ConnectionRule;
    return ChildrenRuleSet(Condition(), {Rule(className(itemClass)), Rule(className(u"JEX::Common::UI::WindowObject")),
                                         Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)});
}

ClassSpec::Metadata ChoiceGroupObject::itemGroupDesignerHints(const char16_t* itemClass) {
    const qname_t item = className(itemClass);
    return {
        {className(u"ide.placeable"), std::any(true)},
        {className(u"ide.child.allow"),
         std::any(std::vector<qname_t>{item, className(u"JEX::Common::UI::WindowObject")})},
        {className(u"ide.child.classname"), std::any(item)},
        {className(u"ide.child.objectname"), std::any(string_t(u"item"))},
        {className(u"ide.child.isarray"), std::any(true)},
        {className(u"ide.child.count"), std::any(std::int64_t(1))},
    };
}

void ChoiceGroupObject::recalcSize(bool now) {
    if (!now) {
        requestSizeRecalc();
        return;
    }
    if (mRootWidget && mContentWidget)
        updateScrollArea(context(), mRootWidget, border(), mContentWidget);
}

} // namespace jex::objects::ui
