#include <jexrt/widgets/tab_area.h>

#include <QFont>
#include <QIcon>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

namespace jex {

QJEXSplitter::QJEXSplitter(QWidget* parent) : QSplitter(parent), mMask(new QWidget(parent)) {
    mMask->setObjectName(QStringLiteral("inputMask"));
    // It takes the focus while shown, so that keys go nowhere either.
    mMask->setFocusPolicy(Qt::StrongFocus);
    mMask->setAttribute(Qt::WA_NoMousePropagation);
    mMask->setAttribute(Qt::WA_TranslucentBackground);
    mMask->setCursor(Qt::ForbiddenCursor);
    mMask->hide();
}

void QJEXSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (mMask && mMask->isVisible())
        mMask->setGeometry(geometry());
}

QToolButton* makeTabAreaButton(QWidget* parent, const QString& icon, const QString& toolTip) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(30, 30));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    QFont font = button->font();
    font.setPointSize(14);
    font.setWeight(75);
    button->setFont(font);
    return button;
}

QJEXTabBar::QJEXTabBar(QWidget* parent)
    : QTabBar(parent),
      mAdderButton(makeTabAreaButton(this, QStringLiteral(":/internal/rt/home/icons/Browser_plus.png"), tr("New Tab"))) {
    connect(mAdderButton, &QToolButton::clicked, this, &QJEXTabBar::addButtonClicked);
    mAdderButton->setBackgroundRole(QPalette::Window);
    // A tab narrower than its label (the tabs give up the "+"'s room between them) shows it cut
    // short with an ellipsis, not cut off at both ends.
    setElideMode(Qt::ElideRight);
    placeAdderButton();
}

QToolButton* QJEXTabBar::adderButton() const {
    return mAdderButton;
}

QSize QJEXTabBar::sizeHint() const {
    const QSize hint = QTabBar::sizeHint();
    return QSize(hint.width() + (mAdderButton ? mAdderButton->width() : 0) + 4, hint.height());
}

void QJEXTabBar::resizeEvent(QResizeEvent* event) {
    QTabBar::resizeEvent(event);
    placeAdderButton();
}

void QJEXTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    placeAdderButton();
}

QSize QJEXTabBar::tabSizeHint(int index) const {
    QSize hint = QTabBar::tabSizeHint(index);
    if (shape() != QTabBar::RoundedNorth)
        return hint;
    // No tab is wider than the room the scroll buttons leave: scrolled to, a tab then shows
    // whole, its close box too, in a narrow group as well.
    const int scrolled = width() - 2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this) -
                         adderReserve();
    if (scrolled > 0 && hint.width() > scrolled)
        hint.setWidth(scrolled);
    if (!mAdderButton || mAdderButton->isHidden())
        return hint;
    int tabsWidth = 0;
    for (int i = 0; i < count(); ++i)
        tabsWidth += isTabVisible(i) ? QTabBar::tabSizeHint(i).width() : 0;
    const int room = width() - adderReserve();
    if (tabsWidth <= room || tabsWidth > width() || tabsWidth <= 0)
        return hint;
    // Each tab gives up its share of what the "+" lacks, rounded up.
    const int lacking = tabsWidth - room;
    hint.setWidth(hint.width() - (lacking * hint.width() + tabsWidth - 1) / tabsWidth);
    return hint;
}

QSize QJEXTabBar::minimumTabSizeHint(int index) const {
    // Tabs that overflow the bar scroll at their own width instead of shrinking to their elided
    // labels.
    return tabSizeHint(index);
}

int QJEXTabBar::adderReserve() const {
    return mAdderButton && !mAdderButton->isHidden() ? height() : 0;
}

void QJEXTabBar::placeAdderButton() {
    if (!mAdderButton)
        return;
    int tabsWidth = 0;
    for (int i = 0; i < count(); ++i)
        tabsWidth += tabRect(i).width();
    const int h = height();
    // Tabs that do not fit scroll to the left of the scroll buttons, which the style keeps clear
    // of the bar's end. The tab partly hidden there still runs on under the button: the button
    // then paints the bar's own background over it, and stays above that tab's close box.
    const bool atEnd = width() < tabsWidth;
    const int x = atEnd ? width() - h + 1 : tabsWidth;
    mAdderButton->setGeometry(x, geometry().top() + 1, h - 2, h - 2);
    mAdderButton->setAutoFillBackground(atEnd);
    mAdderButton->raise();
}

} // namespace jex

QRect QJEXTabProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_TabWidgetRightCorner) {
        rect.setTop(0);
    } else if (element == SE_TabBarScrollLeftButton || element == SE_TabBarScrollRightButton) {
        // The tabs' scrolled area ends where the scroll buttons begin: both move left by the
        // room of the "+" at the bar's end.
        const auto* bar = qobject_cast<const jex::QJEXTabBar*>(widget);
        if (bar && bar->layoutDirection() == Qt::LeftToRight)
            rect.translate(-bar->adderReserve(), 0);
    }
    return rect;
}
