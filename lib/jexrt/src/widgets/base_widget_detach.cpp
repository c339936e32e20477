// Taking an actor's widgets out of its tab: when the actor ends, or when a login starts another
// actor in the same tab (lent until that start succeeded).

#include <jexrt/widgets/base_widget.h>

#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>

namespace jex {

void BaseWidget::detachRootWidget() {
    QLayout* box = layout();
    if (box == nullptr)
        return;
    JEX_ASSERT(layout()->count() <= 1);
    if (box->count() == 0)
        return;
    QWidget* rootWidget = box->itemAt(0)->widget();
    JEX_ASSERT(rootWidget);
    box->removeWidget(rootWidget);
    rootWidget->hide();
    rootWidget->setParent(nullptr);
    if (auto* menuBar = qobject_cast<QMenuBar*>(box->menuBar())) {
        menuBar->hide();
        menuBar->clear();
        // The next actor starts with a menu bar nobody listens to.
        QObject::disconnect(menuBar, &QMenuBar::triggered, nullptr, nullptr);
    }
}

BaseWidget::Loan BaseWidget::lendRootWidget() {
    Loan loan{nullptr, nullptr, false, mActorAddress, nullptr, nullptr, std::make_shared<std::vector<TypedKey>>()};
    mTyped = loan.typed;
    QLayout* box = layout();
    if (box == nullptr)
        return loan;
    loan.menu = qobject_cast<QMenuBar*>(box->menuBar());
    loan.menuShown = loan.menu && !loan.menu->isHidden();
    if (box->count() > 0) {
        loan.root = box->itemAt(0)->widget();
        QWidget* focus = window()->focusWidget();
        if (focus && loan.root->isAncestorOf(focus))
            loan.focus = focus;
        box->removeWidget(loan.root);
        loan.root->hide();
        loan.root->setParent(nullptr);
        if (loan.focus)
            loan.focusMovedTo = window()->focusWidget();
    }
    if (loan.menu) {
        box->setMenuBar(nullptr);
        loan.menu->hide();
        mRootMenu = nullptr;
    }
    return loan;
}

void BaseWidget::returnRootWidget(Loan&& loan) {
    detachRootWidget();
    delete mRootMenu.data();
    if (loan.menu) {
        mRootMenu = loan.menu;
        layout()->setMenuBar(mRootMenu);
        mRootMenu->setVisible(loan.menuShown);
    }
    if (loan.root) {
        layout()->addWidget(loan.root);
        loan.root->show();
        restoreFocus(loan);
        replayTyped(loan);
    }
    mActorAddress = loan.actor;
}

void BaseWidget::restoreFocus(const Loan& loan) {
    if (!loan.focus || !loan.root->isAncestorOf(loan.focus) || !loan.focus->isVisible() || !isVisible())
        return;
    QWidget* now = window()->focusWidget();
    if (now == nullptr || now == loan.focusMovedTo || isAncestorOf(now))
        loan.focus->setFocus(Qt::OtherFocusReason);
}

void BaseWidget::keepTyped(TypedKey&& typed) {
    if (const std::shared_ptr<std::vector<TypedKey>> kept = mTyped.lock())
        kept->push_back(std::move(typed));
}

void BaseWidget::replayTyped(const Loan& loan) {
    if (!loan.typed)
        return;
    const std::vector<TypedKey> typed = std::move(*loan.typed);
    loan.typed->clear();
    // Only a field takes them (one for a password too, which takes no input method): a blank
    // would press a button that had the keyboard.
    QWidget* field = loan.focus;
    if (!field || window()->focusWidget() != field ||
        !(field->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QLineEdit*>(field)))
        return;
    // Posted, in the order typed: the field's own handlers see them as keys from the user.
    for (const TypedKey& key : typed) {
        if (key.composed) {
            auto* event = new QInputMethodEvent;
            event->setCommitString(key.text);
            QCoreApplication::postEvent(field, event);
            continue;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(field, new QKeyEvent(type, key.key, key.modifiers, key.text));
    }
}

void BaseWidget::releaseRootWidget(Loan&& loan) {
    // What was typed for the lent page goes with it.
    loan.typed.reset();
    if (loan.menu) {
        loan.menu->clear();
        loan.menu->deleteLater();
    }
}

} // namespace jex
