#pragma once

// The tab bar of a tab frame: a QTabBar whose tabs can be hidden (they take no room) and have
// background colours of their own, which announces with currentChanging that the user is
// about to change the current tab, before the change, and keeps the style sheets it sets
// while painting from laying the bar out again.

#include <QColor>
#include <QList>
#include <QTabBar>

namespace jex::objects::ui {

class QJEXTabBarObject : public QTabBar {
    Q_OBJECT

public:
    // What the frame keeps for each tab, in tab order.
    struct TabExtra {
        QColor background;
        bool visible = true;
    };

    explicit QJEXTabBarObject(QWidget* parent = nullptr);
    ~QJEXTabBarObject() override;

    int tabExtraCount() const { return mTabExtras.size(); }
    // Null for an index outside the records.
    TabExtra* tabExtra(int index);

    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

signals:
    void currentChanging(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private slots:
    void moveTabExtra(int from, int to);

private:
    bool isHiddenTab(int index) const;
    // Announces the first enabled tab from the current one in the direction.
    void announceNextEnabled(int direction);
    // The sheet with a background rule for the selector when the colour shows, else as it is.
    static QString withBackground(const QString& sheet, const char* selector, const QColor& colour);

    bool mSuppressStyleChange = false;
    QList<TabExtra> mTabExtras;
};

} // namespace jex::objects::ui
