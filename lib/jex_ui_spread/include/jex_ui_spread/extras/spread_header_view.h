#pragma once

// The row and column header of every sheet pane. Runs of lines the sheet joins in its header
// are painted and hovered as one section; every left or right press, release and double click
// on a section is reported with the line and the position relative to the cell area; a press
// selects whole lines as the sheet's operation mode and header click actions allow; and
// resizing and moving sections by mouse run as the sheet needs them: a resize reports its end,
// a move reports where the line was dropped instead of reordering the sections (the sheet
// moves the line's data itself).

#include <jex/base.h>
#include <jex/types/symbol.h>

#include <QHeaderView>

namespace jex::objects::spread {

class JEXSpreadModel;
class SpreadHeaderMerge;

class JEXSpreadHeaderView : public QHeaderView {
    Q_OBJECT
public:
    JEXSpreadHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The merged runs of this header's orientation.
    const SpreadHeaderMerge& headerMerge() const;
    // Repaints every section of the run that holds the section.
    void updateMergedSection(int logicalIndex);
    // The section whose resize handle lies at the position along the header, or -1.
    int sectionHandleAt(int pos) const;
    // A mouse resize of a section is in progress.
    bool isSectionResizing() const { return mState == State::Resizing; }

signals:
    void sectionResizeCompleted(int logicalIndex, int width);
    void sectionMoveOperation(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void jexMouseEvent(jex::symbol_t eventName, jex::int_t row, jex::int_t col, jex::int_t x, jex::int_t y,
                       bool shiftKey, bool ctrlKey, bool altKey);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Qt keeps its press state private, so the header runs its own for resizing and moving.
    enum class State { Idle, Resizing, MovePressed, Moving };

    const JEXSpreadModel& spreadModel() const;
    int along(const QPoint& p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }
    int gripMargin() const;
    void report(QMouseEvent* event, const char* left, const char* right, bool press);
    // The press lies in the grip zone just past the frozen part of the main pane's header.
    bool atFrozenBoundary(const QPoint& pos) const;
    // Whole-line selection of a left press; true when the press has been dealt with.
    bool selectLinesOnPress(QMouseEvent* event);

    mutable int mLastPaintedMerge = -1;
    int mHovered = -1;
    State mState = State::Idle;
    int mSection = -1;
    int mTarget = -1;
    int mPressPos = 0;
    int mOriginalSize = 0;
};

} // namespace jex::objects::spread
