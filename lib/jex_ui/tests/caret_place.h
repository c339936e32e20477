#pragma once

#include <QLineEdit>
#include <QPoint>

namespace jex::test {

// The point on the screen at which a click puts the caret of `edit` at `position`: the middle
// of the run of pixels that take it there.
inline QPoint caretPlace(QLineEdit& edit, int position) {
    int first = -1, last = -1;
    for (int x = 0; x < edit.width(); ++x) {
        if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == position) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return edit.mapToGlobal(QPoint((first + last) / 2, edit.height() / 2));
}

} // namespace jex::test
