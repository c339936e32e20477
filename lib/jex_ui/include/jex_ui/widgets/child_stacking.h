#pragma once

// Restacks children of one widget in one pass. Qt's raise() and stackUnder() each search the
// parent's child list and shift it, so stacking n new children one by one costs n * n inside
// Qt. Here the moves are made on a linked copy of the list and written back once, with the
// same order, repaints, creation and ZOrderChange events the Qt calls would have given.

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::objects::ui {

class ChildStacking {
public:
    // Not batched: every move goes straight to Qt (one move costs less than the copy).
    explicit ChildStacking(bool batched = true) : mBatched(batched) {}
    ChildStacking(const ChildStacking&) = delete;
    ChildStacking& operator=(const ChildStacking&) = delete;
    ~ChildStacking() { apply(); }

    // As QWidget::raise(): on top of its siblings.
    void raise(QWidget* widget);
    // As QWidget::stackUnder(): directly below the sibling.
    void stackUnder(QWidget* widget, QWidget* above);
    // Writes the order back and lets the moved widgets know; later moves start afresh.
    void apply();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Move {
        QPointer<QWidget> widget;
        QPointer<QWidget> above;
        bool raise;
    };

    // Whether the widget's moves can be made on the copy: a child widget drawn into its
    // parent (a window or a native widget is restacked by the window system, through Qt).
    bool takes(const QWidget* widget) const;
    bool madeByMove(const QWidget& widget) const;
    void begin(QWidget* parent);
    std::size_t indexOf(const QObject* child) const;
    // The widget's index, the parent's moves begun afresh when they are not the current ones
    // or a child joined the parent since the copy was made (a move then ranks it as Qt would).
    std::size_t indexIn(QWidget* parent, const QWidget* widget);
    // Keeps a move (above null: a raise) for the write-back, and makes a widget the move creates.
    void record(QWidget* widget, QWidget* above, bool moved);
    void unlink(std::size_t at);
    void linkBefore(std::size_t at, std::size_t before);
    // A child that leaves the parent while its moves are pending leaves the copy at once, so
    // that the write-back never puts it back and a child made later at its address is new.
    void forget(const QObject* child);

    // Watches the parent for children leaving it.
    struct LeaveWatch : QObject {
        explicit LeaveWatch(ChildStacking& owner) : owner(owner) {}
        bool eventFilter(QObject* watched, QEvent* event) override;
        ChildStacking& owner;
    };

    const bool mBatched;
    LeaveWatch mWatch{*this};
    QPointer<QWidget> mParent;
    std::vector<QObject*> mChildren;                 // the parent's list when the moves began
    std::vector<std::pair<const QObject*, std::size_t>> mIndex; // sorted by address
    std::vector<std::size_t> mPrev;
    std::vector<std::size_t> mNext;
    std::size_t mFirst = kNone;
    std::size_t mLast = kNone;
    std::size_t mKept = 0; // the copy's children still the parent's
    std::vector<Move> mMoves;
};

} // namespace jex::objects::ui
