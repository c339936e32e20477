#pragma once

// The tab frame's tab widget: a QTabWidget with the frame's tab bar that repeats its change of
// the current tab one turn of the event loop later, when the toolkit has finished switching.

#include <QTabWidget>

namespace jex::objects::ui {

class QJEXTabBarObject;

class QJEXTabWidgetObject : public QTabWidget {
    Q_OBJECT

public:
    explicit QJEXTabWidgetObject(QJEXTabBarObject* tabBar, QWidget* parent = nullptr);

signals:
    void delayedCurrentChanged(int index);

private slots:
    void slotDelayedCurrentChanged(int index);
};

} // namespace jex::objects::ui
