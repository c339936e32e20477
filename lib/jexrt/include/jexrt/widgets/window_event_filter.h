#pragma once

// The event filter of top-level windows: it turns the window events of the watched widget
// into signals, so that a window's script object follows moves, resizes, activation and
// state changes. A close request is reported and then refused: the window never closes by
// itself, its owner decides in the slot. Made without a parent; its user owns it.


#include <QObject>

namespace jex {

class QWindowEventFilter : public QObject {
    Q_OBJECT

public:
    QWindowEventFilter() = default;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void close();
    void windowStateChange();
    void windowActivate(bool activate);
    void resize();
    void move();
};

} // namespace jex
