#pragma once

// The pieces of a main window's tab area: the splitter that holds the two tab groups, a tab
// group, its tab bar with the "+" button after the last tab, and the style that lifts the
// corner button to the top of the group.

#include <QPointer>
#include <QProxyStyle>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

class QToolButton;

namespace jex {

// A button of the tab area ("+", "Menu"): the icon at 30 x 30, raised only under the mouse,
// with its tool tip and a bold 14-point font.
QToolButton* makeTabAreaButton(QWidget* parent, const QString& icon, const QString& toolTip);

// The central widget. Its mask is a sibling (a child of the same window) that covers the tab
// area while input is masked, and follows the splitter's geometry while it is shown.
class QJEXSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit QJEXSplitter(QWidget* parent);

    QWidget* maskWidget() const { return mMask; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> mMask;
};

class QJEXTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit QJEXTabWidget(QWidget* parent) : QTabWidget(parent) {}
    // Public here: the window gives each group its own tab bar.
    using QTabWidget::setTabBar;
};

class QJEXTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit QJEXTabBar(QWidget* parent = nullptr);

    QToolButton* adderButton() const;
    // The width kept free for the "+" at the bar's end while the tabs do not fit.
    int adderReserve() const;
    QSize sizeHint() const override;

signals:
    void addButtonClicked(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void tabLayoutChange() override;
    // Tabs that would just fill the bar, leaving the "+" no room of its own, give up that room
    // between them; tabs that overflow the bar scroll, as QTabBar scrolls them.
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    // Right after the last tab, or at the bar's end, beside the scroll buttons, when the tabs
    // overflow it.
    void placeAdderButton();

    QPointer<QToolButton> mAdderButton;
};

} // namespace jex

class QJEXTabProxyStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit QJEXTabProxyStyle(const QString& baseKey) : QProxyStyle(baseKey) {}
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
};
