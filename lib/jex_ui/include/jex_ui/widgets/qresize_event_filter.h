#pragma once

// Reports every resize of the object it watches; consumes nothing.

#include <QObject>

class QEvent;

namespace jex::objects::ui {

class QResizeEventFilter : public QObject {
    Q_OBJECT

public:
    explicit QResizeEventFilter(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void resized();
};

} // namespace jex::objects::ui
