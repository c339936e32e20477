#include <jexrt/widgets/base_widget.h>

#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include <jex/types/assert.h>

#include <QLabel>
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

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent), mIndicator(new QLabel(this)) {
    mIndicator->setGeometry(0, 0, 120, 120);
    mIndicator->setAlignment(Qt::AlignCenter);
    mIndicator->setAttribute(Qt::WA_TranslucentBackground);
    mIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    mIndicator->hide();
}

BaseWidget::~BaseWidget() {
    detachRootWidget();
}

void BaseWidget::attachRootWidget(RootWidget* root) {
    QVBoxLayout* box = contentLayout(*this);
    // One actor at a time: a second root widget is no replacement of the first.
    JEX_ASSERT(layout()->count() == 0);
    box->addWidget(root);
    root->show();
}

QLabel* BaseWidget::indicatorWidget() const {
    return mIndicator;
}

RootWidget* BaseWidget::rootWidget() const {
    const QLayout* box = layout();
    if (box == nullptr || box->count() == 0)
        return nullptr;
    return qobject_cast<RootWidget*>(box->itemAt(0)->widget());
}

MainWindow* BaseWidget::mainWindow() const {
    for (QObject* up = parent(); up != nullptr; up = up->parent()) {
        if (auto* window = qobject_cast<MainWindow*>(up))
            return window;
    }
    return nullptr;
}

QMenuBar* BaseWidget::rootMenu() {
    if (!mRootMenu) {
        mRootMenu = new QMenuBar(this);
        contentLayout(*this)->setMenuBar(mRootMenu);
    }
    return mRootMenu;
}

} // namespace jex
