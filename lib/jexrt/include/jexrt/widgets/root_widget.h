#pragma once

// The top widget of a window actor's content: the actor's shell makes one per window
// context and attaches it to the base widget that hosts the actor. Holders reach the actor
// context and the base widget through it; it reports its resizes to the shell.

#include <QFrame>

class QResizeEvent;

namespace jex {

class ActorContext;
class BaseWidget;

class RootWidget : public QFrame {
    Q_OBJECT

public:
    explicit RootWidget(ActorContext& context);
    // Cuts every signal connection of the processes below it first, so no handler runs for
    // what a process emits while it is destroyed with its parent.
    ~RootWidget() override;

    ActorContext& context() const noexcept { return mContext; }
    // Null while the root widget is not attached to a base widget.
    BaseWidget* baseWidget() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ActorContext& mContext;
};

} // namespace jex
