// The tab frame's tab bar. Painting follows the toolkit's own tab-bar painting step for step
// through its private state, giving each tab its own background by a rule added to the bar's
// style sheet just before the tab is drawn.

#include <jex_ui/widgets/qjex_tab_bar_object.h>

#include <QtWidgets/private/qtabbar_p.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>

namespace jex::objects::ui {

namespace {

QTabBarPrivate* tabBarPrivate(QTabBar* bar) {
    return static_cast<QTabBarPrivate*>(QObjectPrivate::get(bar));
}

bool isVerticalShape(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

// Restores a flag when the scope ends.
struct TabBarFlagScope {
    TabBarFlagScope(bool& flag, bool value) : mFlag(flag), mOld(flag) { flag = value; }
    ~TabBarFlagScope() { mFlag = mOld; }
    bool& mFlag;
    bool mOld;
};

} // namespace

QJEXTabBarObject::QJEXTabBarObject(QWidget* parent) : QTabBar(parent) {
    connect(this, &QTabBar::tabMoved, this, &QJEXTabBarObject::moveTabExtra);
}

QJEXTabBarObject::~QJEXTabBarObject() = default;

QJEXTabBarObject::TabExtra* QJEXTabBarObject::tabExtra(int index) {
    return index >= 0 && index < mTabExtras.size() ? &mTabExtras[index] : nullptr;
}

bool QJEXTabBarObject::isHiddenTab(int index) const {
    return index >= 0 && index < mTabExtras.size() && !mTabExtras[index].visible;
}

QSize QJEXTabBarObject::tabSizeHint(int index) const {
    return isHiddenTab(index) ? QSize(0, 0) : QTabBar::tabSizeHint(index);
}

QSize QJEXTabBarObject::minimumTabSizeHint(int index) const {
    return isHiddenTab(index) ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
}

void QJEXTabBarObject::tabInserted(int index) {
    if (index < 0 || index >= mTabExtras.size())
        mTabExtras.append(TabExtra());
    else
        mTabExtras.insert(index, TabExtra());
    QTabBar::tabInserted(index);
}

void QJEXTabBarObject::tabRemoved(int index) {
    if (index >= 0 && index < mTabExtras.size())
        mTabExtras.removeAt(index);
    QTabBar::tabRemoved(index);
}

void QJEXTabBarObject::moveTabExtra(int from, int to) {
    if (from >= 0 && from < mTabExtras.size() && to >= 0 && to < mTabExtras.size())
        mTabExtras.move(from, to);
}

void QJEXTabBarObject::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange && mSuppressStyleChange)
        return;
    QTabBar::changeEvent(event);
}

void QJEXTabBarObject::announceNextEnabled(int direction) {
    for (int index = currentIndex() + direction; index >= 0 && index < count(); index += direction) {
        if (isTabEnabled(index)) {
            emit currentChanging(index);
            return;
        }
    }
}

void QJEXTabBarObject::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        announceNextEnabled(event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1);
    QTabBar::keyPressEvent(event);
}

void QJEXTabBarObject::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    announceNextEnabled(delta > 0 ? -1 : 1);
    QTabBar::wheelEvent(event);
}

void QJEXTabBarObject::mousePressEvent(QMouseEvent* event) {
    QTabBarPrivate* d = tabBarPrivate(this);
    const int index = d->indexAtPos(event->pos());
    if (d->validIndex(index) && index != currentIndex()) {
        QStyleOptionTabBarBase option;
        option.initFrom(this);
        option.documentMode = documentMode();
        if (style()->styleHint(QStyle::SH_TabBar_SelectMouseType, &option, this) == event->type())
            emit currentChanging(index);
    }
    QTabBar::mousePressEvent(event);
}

QString QJEXTabBarObject::withBackground(const QString& sheet, const char* selector, const QColor& colour) {
    if (!colour.isValid() || colour.alpha() == 0)
        return sheet;
    return sheet + QLatin1String(" QTabBar::") + QLatin1String(selector) + QLatin1String(" { background-color: ") +
           colour.name(QColor::HexArgb) + QLatin1String("; }");
}

void QJEXTabBarObject::mouseMoveEvent(QMouseEvent* event) {
    QTabBarPrivate* d = tabBarPrivate(this);
    const TabBarFlagScope suppress(mSuppressStyleChange, true);
    const QString sheet = styleSheet();
    if (isMovable() && d->validIndex(d->pressedIndex) && !(d->movingTab && d->movingTab->isVisible())) {
        // The image of the dragged tab is taken with the tab's own colour.
        const TabExtra* extra = tabExtra(d->pressedIndex);
        const QString dragged = withBackground(sheet, "tab:selected", extra ? extra->background : QColor());
        setStyleSheet(dragged == sheet ? sheet + QLatin1String(" QTabBar::tab:selected { background-color: #fff; }")
                                       : dragged);
        QTabBar::mouseMoveEvent(event);
        setStyleSheet(sheet);
        return;
    }
    QTabBar::mouseMoveEvent(event);
}

void QJEXTabBarObject::paintEvent(QPaintEvent*) {
    QTabBarPrivate* d = tabBarPrivate(this);
    const TabBarFlagScope suppress(mSuppressStyleChange, true);
    const QString sheet = styleSheet();

    QStyleOptionTabBarBase optTabBase;
    QTabBarPrivate::initStyleBaseOption(&optTabBase, this, size());
    QStylePainter p(this);
    int cutLeft = -1;
    int cutRight = -1;
    const bool vertical = isVerticalShape(d->shape);
    QStyleOptionTab cutTabLeft;
    QStyleOptionTab cutTabRight;
    int selected = d->currentIndex;
    if (d->dragInProgress)
        selected = d->pressedIndex;
    const QRect scrollRect = d->normalizedScrollRect();

    for (int i = 0; i < d->tabList.count(); ++i)
        optTabBase.tabBarRect |= tabRect(i);
    optTabBase.selectedTabRect = tabRect(selected);
    if (d->drawBase)
        p.drawPrimitive(QStyle::PE_FrameTabBarBase, optTabBase);

    const auto offsetTab = [&](QStyleOptionTab& tab, int i) {
        if (d->paintWithOffsets && d->tabList[i].dragOffset != 0) {
            if (vertical)
                tab.rect.moveTop(tab.rect.y() + d->tabList[i].dragOffset);
            else
                tab.rect.moveLeft(tab.rect.x() + d->tabList[i].dragOffset);
        }
    };
    for (int i = 0; i < d->tabList.count(); ++i) {
        if (!d->at(i)->visible)
            continue;
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        offsetTab(tab, i);
        if (!(tab.state & QStyle::State_Enabled))
            tab.palette.setCurrentColorGroup(QPalette::Disabled);
        // A partly hidden tab gets a tear indicator at its end.
        const QRect rect = d->tabList[i].rect;
        const int tabStart = vertical ? rect.top() : rect.left();
        const int tabEnd = vertical ? rect.bottom() : rect.right();
        if (tabStart < scrollRect.left() + d->scrollOffset) {
            cutLeft = i;
            cutTabLeft = tab;
        } else if (tabEnd > scrollRect.right() + d->scrollOffset) {
            cutRight = i;
            cutTabRight = tab;
        }
        if ((!vertical && (tab.rect.right() < 0 || tab.rect.left() > width())) ||
            (vertical && (tab.rect.bottom() < 0 || tab.rect.top() > height())))
            continue;
        optTabBase.tabBarRect |= tab.rect;
        if (i == selected)
            continue;
        const TabExtra* extra = tabExtra(i);
        setStyleSheet(withBackground(sheet, "tab", extra ? extra->background : QColor()));
        p.drawControl(QStyle::CE_TabBarTab, tab);
    }

    // The selected tab is drawn last, on top.
    if (selected >= 0) {
        QStyleOptionTab tab;
        initStyleOption(&tab, selected);
        offsetTab(tab, selected);
        const TabExtra* extra = tabExtra(selected);
        const QString coloured = withBackground(sheet, "tab:selected", extra ? extra->background : QColor());
        if (coloured != sheet)
            setStyleSheet(coloured);
        else if (d->paintWithOffsets && d->tabList[selected].dragOffset != 0)
            setStyleSheet(sheet + QLatin1String(" QTabBar::tab:selected { background-color: #fff; }"));
        else
            setStyleSheet(sheet);
        if (!d->dragInProgress) {
            p.drawControl(QStyle::CE_TabBarTab, tab);
        } else {
            const int overlap = style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, this);
            if (vertical)
                d->movingTab->setGeometry(tab.rect.adjusted(0, -overlap, 0, overlap));
            else
                d->movingTab->setGeometry(tab.rect.adjusted(-overlap, 0, overlap, 0));
        }
    }

    if (d->leftB->isVisible() && cutLeft >= 0) {
        cutTabLeft.rect = rect();
        cutTabLeft.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &cutTabLeft, this);
        p.drawPrimitive(QStyle::PE_IndicatorTabTearLeft, cutTabLeft);
    }
    if (d->rightB->isVisible() && cutRight >= 0) {
        cutTabRight.rect = rect();
        cutTabRight.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &cutTabRight, this);
        p.drawPrimitive(QStyle::PE_IndicatorTabTearRight, cutTabRight);
    }
    setStyleSheet(sheet);
}

} // namespace jex::objects::ui
