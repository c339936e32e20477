#pragma once

// Counts the events of one type that reach a widget while it lives, seen by an application-wide
// filter for as long as the counter lives.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace jex::test {

class WidgetEventCount : public QObject {
public:
    WidgetEventCount(QWidget* widget, QEvent::Type type) : mWidget(widget), mType(type) {
        qApp->installEventFilter(this);
    }
    ~WidgetEventCount() override { qApp->removeEventFilter(this); }
    int count() const { return mCount; }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == mType && mWidget && receiver == mWidget)
            ++mCount;
        return false;
    }

private:
    QPointer<QWidget> mWidget;
    const QEvent::Type mType;
    int mCount = 0;
};

} // namespace jex::test
