#include <jexrt/widgets/base_widget.h>

#include <jexrt/widgets/root_widget.h>

#include <QMenuBar>
#include <QVBoxLayout>

namespace jex {

namespace {

QVBoxLayout* contentLayout(QWidget& widget) {
    if (auto* layout = qobject_cast<QVBoxLayout*>(widget.layout()))
        return layout;
    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent), mHolderId(QUuid::createUuid()) {}

void BaseWidget::attachRootWidget(RootWidget* root) {
    contentLayout(*this)->addWidget(root);
    root->show();
}

QMenuBar* BaseWidget::rootMenu() {
    if (!mRootMenu) {
        mRootMenu = new QMenuBar(this);
        contentLayout(*this)->setMenuBar(mRootMenu);
    }
    return mRootMenu;
}

} // namespace jex
